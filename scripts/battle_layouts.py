"""Generated battle layouts, one seed per battle, in the form make_levels.py writes.

Difficulty follows a saw-tooth: it climbs over four battles and drops after each peak, on a
slope that rises over the campaign. New things come one at a time, each with a hint on the
battle that brings it (INTRODUCTIONS), and that battle is an easy one of its stretch.
"""
import math
import random

RIVAL_COLORS = ["RED", "YELLOW", "GREEN"]

# battle number: (what it brings, the hint's key, its text)
INTRODUCTIONS = {
    2: ("strong", "StrongBuilding", "The big building needs a big army: gather first, then send it in!"),
    4: ("obstacles", "Obstacles", "Rocks and ponds are in the way: walk around them."),
    6: ("second rival", "SecondRival", "Two rivals now! Beat both of them to win."),
    10: ("faster", "FasterRivals", "These rivals are quicker: take the buildings near you first!"),
    13: ("third rival", "ThirdRival", "Three rivals! Let them fight each other while you grow."),
    17: ("walls", "Walls", "Walls split the field: find the gaps."),
    22: ("bigger armies", "BigArmies", "Rivals start with bigger armies: hit their buildings early."),
}


def introduced(number, what):
    return any(n <= number and entry[0] == what for n, entry in INTRODUCTIONS.items())


def rival_count(number):
    return 3 if introduced(number, "third rival") else 2 if introduced(number, "second rival") else 1


def hardness(number):
    """0 (gentle) to about 1: a rising slope with a four-battle saw-tooth on it; a battle that
    brings something new sits at the bottom of its tooth."""
    slope = (number - 1) / 39
    tooth = 0 if number in INTRODUCTIONS else [0.0, 0.08, 0.16, 0.24][(number - 1) % 4]
    return min(1.0, 0.65 * slope + tooth)


class Field:
    """Free places on the field: each placed thing keeps a disc clear around it."""

    def __init__(self, width, length, rng):
        self.width, self.length, self.rng = width, length, rng
        self.taken = []

    def free(self, x, z, radius):
        if abs(x) > self.width / 2 - max(radius, 3) or abs(z) > self.length / 2 - max(radius, 3):
            return False
        return all(math.hypot(x - tx, z - tz) >= radius + tr for tx, tz, tr in self.taken)

    def take(self, x, z, radius):
        self.taken.append((x, z, radius))
        return round(x, 1), round(z, 1)

    def place(self, radius, xs, zs, tries=200):
        """A free spot with x in `xs` and z in `zs` (ranges), or None."""
        for _ in range(tries):
            x, z = self.rng.uniform(*xs), self.rng.uniform(*zs)
            if self.free(x, z, radius):
                return self.take(x, z, radius)
        return None


def leaders(number, width, length, rng, h):
    half_w, half_l = width / 2, length / 2
    player = (0, -half_l + 5)
    count = rival_count(number)
    if count == 1:
        spots = [(round(rng.uniform(-4, 4), 1), half_l - 5)]
    elif count == 2:
        spots = [(-(half_w - 6), half_l - 5), (half_w - 6, half_l - 5)]
    else:
        # all along the top, so the rivals meet each other before they meet the player
        spots = [(-(half_w - 5), half_l - 7), (0, half_l - 4), (half_w - 5, half_l - 7)]
    # three rivals share the field's top, each a little weaker than a rival alone
    crowd = 0.85 if count == 3 else 1.0
    speed = crowd * (0.75 + 0.3 * h + (0.1 if introduced(number, "faster") else 0))
    start = 2 + round(2 * h) + (1 if introduced(number, "bigger armies") else 0) - (1 if count == 3 else 0)
    start = max(1, min(6, start))
    brings = INTRODUCTIONS.get(number, ("",))[0]
    if brings == "faster":  # the battle that says so shows it, whatever its bias
        speed = max(speed, 1.0)
    if brings == "bigger armies":
        start = max(start, 4)
    rivals = [(color, spot, {"speed": round(speed, 2), "start": start})
              for color, spot in zip(RIVAL_COLORS, spots)]
    return player, rivals


def walls(field, rng):
    """Walls across the middle with gaps to pass: one in the middle, or one from each side."""
    z = round(rng.uniform(-0.12, 0.12) * field.length, 1)
    span = field.width
    if rng.random() < 0.5:
        length = round(span * rng.uniform(0.3, 0.4), 1)
        pieces = [(0.0, length)]
    else:
        length = round(span * rng.uniform(0.22, 0.3), 1)
        pieces = [(-(span / 2 - length / 2), length), (span / 2 - length / 2, length)]
    out = []
    for x, length in pieces:
        discs = [(x - length / 2 + along * 2, z) for along in range(int(length // 2) + 1)]
        if not all(field.free(dx, dz, 1.6) or abs(dx) > field.width / 2 - 3 for dx, dz in discs):
            continue  # it would stand on something placed already
        out.append(("wall", (round(x, 1), z), (length, 1.2)))
        for dx, dz in discs:
            field.take(dx, dz, 1.6)
    return out


def shape(field, rng):
    """The field's outline: a plain rectangle, lakes in two corners, or a waist of rocks."""
    kind = rng.choice(["plain", "lakes", "waist"])
    out = []
    hw, hl = field.width / 2, field.length / 2
    if kind == "lakes":
        sx, sz = round(rng.uniform(6, 9), 1), round(rng.uniform(6, 10), 1)
        z = rng.choice([-1, 1])
        for x in (-1, 1):
            centre = (x * (hw - sx / 2), z * (hl - sz / 2))
            # the lake reaches the field's edge, so only its inner corner needs room
            inner = (centre[0] - x * sx / 2, centre[1] - z * sz / 2)
            if all(math.hypot(inner[0] - tx, inner[1] - tz) >= tr + 1 for tx, tz, tr in field.taken):
                field.taken.append((*centre, max(sx, sz) / 2))
                out.append(("pond", centre, (sx, sz)))
    elif kind == "waist":
        sx, sz = round(field.width * rng.uniform(0.18, 0.24), 1), round(rng.uniform(3, 5), 1)
        z = round(rng.uniform(-0.08, 0.08) * field.length, 1)
        for x in (-1, 1):
            centre = (round(x * (hw - sx / 2), 1), z)
            out.append(("rock", centre, (sx, sz)))
            for along in range(int(sx // 2) + 1):
                field.take(centre[0] - sx / 2 + along * 2, z, sz / 2 + 1.2)
    return out


def obstacles(field, number, rng):
    if not introduced(number, "obstacles"):
        return []
    out = shape(field, rng)
    brings = INTRODUCTIONS.get(number, ("",))[0]
    if brings == "walls" or (introduced(number, "walls") and rng.random() < 0.7):
        out += walls(field, rng)
    count = 1 + round(3 * hardness(number)) + rng.randint(0, 1)
    for _ in range(count):
        kind = rng.choice(["rock", "rock", "pond"])
        size = (round(rng.uniform(2, 4), 1), round(rng.uniform(2, 4), 1)) if kind == "rock" else \
            (round(rng.uniform(4, 7), 1), round(rng.uniform(3, 5), 1))
        radius = math.hypot(*size) / 2 + 1.5
        spot = field.place(radius, (-field.width / 2, field.width / 2), (-field.length / 2 + 10, field.length / 2 - 10))
        if spot:
            out.append((kind, spot, size))
    return out


def generate(number, seed=1, bias=0.0):
    """Battle `number` from the generator's seed `seed`; `bias` moves its hardness (the
    level tuning script picks both, see tune-levels)."""
    rng = random.Random(7919 * number + 104729 * (seed - 1))
    count = rival_count(number)
    h = max(-0.6, hardness(number) + bias)  # below 0: gentler than any battle's slope
    width = 30 + 5 * (count - 1) + rng.choice([0, 2, 4])
    length = 46 + 6 * (count - 1) + rng.choice([0, 2, 4, 6])
    field = Field(width, length, rng)
    player, rivals = leaders(number, width, length, rng, h)
    layout = {"field": (width, length), "player": player, "rivals": rivals, "buildings": [], "groups": []}
    if number in INTRODUCTIONS:
        layout["hint"] = INTRODUCTIONS[number][1:]
    if count == 3:
        layout["perBuilding"] = 6

    # Each leader's home (health 5, the nearest one to it); every other building is stronger,
    # so no leader claims another's.
    for x, z in [player] + [spot for _, spot, _ in rivals]:
        field.take(x, z, 2.5)
        towards = 6 if z < 0 else -6
        layout["buildings"].append((field.take(x, z + towards, 4.5), 5))
    if introduced(number, "strong") and number % 3 == 2:
        layout["buildings"].append((field.take(0, round(rng.uniform(-3, 3), 1), 5), 10 + round(4 * h)))
    layout["obstacles"] = obstacles(field, number, rng)
    for _ in range(2 + count + rng.randint(0, 1) + round(2 * h)):
        spot = field.place(4.5, (-width / 2, width / 2), (-length / 2 + 9, length / 2 - 9))
        if spot:
            layout["buildings"].append((spot, rng.randint(6, max(6, 7 + round(3 * h)))))

    # Neutral soldiers, more of them on the player's side while the campaign is young.
    total = 22 + 4 * count + rng.randint(0, 6)
    near = 0.75 if count == 3 else min(0.8, 0.65 - 0.2 * h)
    while total > 0:
        size = min(total, rng.randint(3, 6))
        mine = rng.random() < near
        zs = (-length / 2 + 4, 2) if mine else (-2, length / 2 - 4)
        spot = field.place(2.2, (-width / 2, width / 2), zs)
        if not spot:
            break
        layout["groups"].append((spot, size))
        total -= size
    return layout
