#!/usr/bin/env python3
"""Writes the run levels: the track pieces (content/prefabs/Chunk-*.json, see run_pieces.py),
the brick, backpack and house templates, the tables of levels (content/assets/LevelsData*.json,
one per finish row), the level descriptions (content/assets/Run-N.json) and the run level
scenes (content/scenes/Run-N.json).

Run-1 and Run-2 are made by hand (HANDMADE); every later run is drawn from its seed (SEEDS)
by `draw`: a new seed draws a new level, and no level depends on another. Edit the tables,
run this script, and check with `vantle --check-content`.
"""
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import campaign  # noqa: E402
from run_pieces import (HOUSE_BONUS, HOUSE_X, HOUSES, WIDTH, backpack_template, brick_template,  # noqa: E402
                        house_extent, length_of, patterns_of, piece_names, spec_of, template)

ROOT = campaign.CONTENT
RUNS = 20

HANDMADE = {
    "Run-1": (["Straight", "CurveLeft", "Straight", "CurveRight", "House", "Ramp"], "Finish"),
    "Run-2": (["CurveRight", "Straight", "Ramp", "CurveLeft", "Straight", "CurveRight", "House"], "Finish"),
}
SEEDS = {f"Run-{n}": 7100 + n for n in range(3, RUNS + 1)}


# --- drawing a level ----------------------------------------------------------------------

def progress(number):
    """0 at the first drawn run, 1 at the last."""
    return (number - 3) / (RUNS - 3)


def shape_weights(number):
    """The shapes a run may use, by weight: new ones join as the campaign goes on."""
    weights = {"Straight": 3.0, "Curve": 2.5, "Ramp": 1.0, "RampDown": 1.0}
    if number >= 5:
        weights["LongCurve"] = 1.5
    if number >= 7:
        weights["Chicane"] = 1.5
    if number >= 9:
        weights["Bridge"] = 1.2
    return weights


def house_of(number):
    """Houses grow over the campaign, in turns within each stretch."""
    stage = ["House-Small", "House"] if number <= 6 else ["House", "House-Big"] if number <= 13 else \
        ["House-Big", "House-Grand"]
    return stage[number % 2]


def row_of(number):
    """The finish row: the first one early on, then the others in turns."""
    if number <= 6:
        return "Finish"
    stage = ["Finish-Mirror", "Finish-Narrow", "Finish"] if number <= 11 else \
        ["Finish-Twin", "Finish-Mirror", "Finish-Narrow"]
    return stage[(number - (7 if number <= 11 else 12)) % 3]


TURNS = {"Curve": 30, "LongCurve": 60}
# degrees off the first heading: the track runs up the portrait screen, where the leader sees
# far ahead; a track across it shows a few metres at a time
MAX_HEADING = 30


def draw_shapes(rng, number, count):
    """`count` shapes walked from the start: the heading within MAX_HEADING of straight on (a
    long curve swings from one side to the other), the track on the ground or one ramp up, at
    most two bridges and only on the ground, no shape thrice running."""
    heading, high, shapes, families = 0, False, [], []
    weights = shape_weights(number)
    while len(shapes) < count:
        family = rng.choices(list(weights), list(weights.values()))[0]
        if families[-2:] == [family] * 2:
            continue
        if family == "Ramp" and high or family == "RampDown" and not high:
            continue
        if family == "Bridge" and (high or families.count(family) >= 2):
            continue
        if family in TURNS or family == "Chicane":
            turn = TURNS.get(family, 0)
            sides = [side for side in (-1, 1) if abs(heading + side * turn) <= MAX_HEADING]
            if not sides:
                continue
            side = rng.choice(sides)
            heading += side * turn
            shapes.append(family + ("Right" if side > 0 else "Left"))
        else:
            high = family == "Ramp" or high and family != "RampDown"
            shapes.append(family)
        families.append(family)
    return shapes


HOUSE_CALL = 5.5  # metres before the house from where the leader heads for the drop zone


def clear_before_house(shape, bricks):
    """Whether no brick lies off the racing line on the last stretch before the house, where
    the leader, bricks on its back, already heads for the drop zone (the bot does, and a
    person walking to the house passes it by)."""
    length = length_of(spec_of(shape)["path"])
    return all(abs(x) <= 1 or z < length - HOUSE_CALL for x, z in bricks)


def fill_bricks(rng, shapes, target, hardness):
    """A pattern for each shape before the house, their bricks adding up to `target`; None
    when no mix does. Off-line patterns weigh more as `hardness` (0..1) grows."""
    options = []
    for i, shape in enumerate(shapes):
        choices = [(name, len(bricks), (0.3 + 1.2 * hardness) if off else (1.3 - hardness) if bricks else 0.4)
                   for name, (bricks, off) in patterns_of(shape).items()
                   if i < len(shapes) - 1 or clear_before_house(shape, bricks)]
        options.append(choices)
    picks = [rng.choices(c, [w for _, _, w in c])[0] for c in options]
    for _ in range(4000):
        total = sum(n for _, n, _ in picks)
        if total == target:
            return [name for name, _, _ in picks]
        i = rng.randrange(len(picks))
        better = [c for c in options[i] if (c[1] - picks[i][1]) * (target - total) > 0]
        if better:
            picks[i] = rng.choices(better, [w for _, _, w in better])[0]
    return None


def bare(shape):
    """The shape's pattern without bricks."""
    return next(name for name, (bricks, _) in patterns_of(shape).items() if not bricks)


def piece(shape, pattern):
    return f"{shape}-{pattern}" if pattern else shape


def draw(name):
    """A run level from its seed: its pieces (the house among them) and its finish row.

    Tracks grow from 7 pieces at Run-3 to 12 at Run-20; the house stands one or two pieces
    before the finish and is bigger later on; the bricks before it are just enough early on
    and up to eight more later, and lie more and more off the racing line."""
    number = int(name.split("-")[1])
    rng = random.Random(SEEDS[name])
    t = progress(number)
    count = 7 + round(5 * t)
    house, row = house_of(number), row_of(number)
    places = math.prod(HOUSES[house])
    start_bricks = len(spec_of("Start")["bricks"])
    for _ in range(200):
        after = rng.choice([1, 1, 2] if t < 0.5 else [1, 2, 2])
        shapes = draw_shapes(rng, number, count - 1)
        before, rest = shapes[:-after], shapes[-after:]
        surplus = max(0, round(8 * t) + rng.randint(-1, 1))
        patterns = fill_bricks(rng, before, places + surplus - start_bricks, t)
        if patterns is None:
            continue
        pieces = [piece(s, p) for s, p in zip(before, patterns)] + [house] + [piece(s, bare(s)) for s in rest]
        if not crossings(pieces, row):
            return pieces, row
    raise SystemExit(f"{name}: no track drawn from seed {SEEDS[name]}; try another")


# --- the track in the world ---------------------------------------------------------------

def world_outline(pieces, row):
    """Points of the track as LevelCreator lays it out from the origin (the start piece first,
    the finish last), each with its distance along the track: the centre line, the edges and
    a house's outer corners."""
    x = z = heading = along = 0.0
    out = []
    for name in ["Start"] + pieces + [row]:
        spec = spec_of(name)
        path = spec["path"]
        half = spec.get("width", WIDTH) / 2
        cos, sin = math.cos(heading), math.sin(heading)
        place = lambda lx, lz: (x + lx * cos + lz * sin, z - lx * sin + lz * cos)  # noqa: E731
        walked = 0.0
        for a, b in zip(path[:-1], path[1:]):
            step = math.dist(a, b)
            side = math.atan2(b[0] - a[0], b[2] - a[2])
            for i in range(max(1, math.ceil(step))):
                f = i / max(1, math.ceil(step))
                px, pz = a[0] + (b[0] - a[0]) * f, a[2] + (b[2] - a[2]) * f
                for off in (-half, 0, half):
                    out.append((place(px + off * math.cos(side), pz - off * math.sin(side)), along + walked))
                walked += step / max(1, math.ceil(step))
        if spec.get("house"):
            (w, d), _, _ = house_extent(*spec["house"])
            for lx in (HOUSE_X - w / 2, HOUSE_X + w / 2):
                for lz in (6.9 - d / 2, 6.9 + d / 2):
                    out.append((place(lx, lz), along + 7))
        end, last = path[-1], path[-2]
        x, z = place(end[0], end[2])
        heading += math.atan2(end[0] - last[0], end[2] - last[2])
        along += length_of(path)
    return out


def crossings(pieces, row, apart=25.0, clear=3.0):
    """Whether two parts of the track far apart along it come within `clear` metres."""
    points = world_outline(pieces, row)
    for i, ((ax, az), sa) in enumerate(points):
        for (bx, bz), sb in points[i + 1:]:
            if sb - sa > apart and math.hypot(ax - bx, az - bz) < clear:
                return True
    return False


def surroundings(pieces, row, aside=40, ahead=70):
    """The ground plane round the track: at least the first runs' 160 x 220 m from 50 m behind
    the start, `aside` metres to either side of the track and `ahead` past its end (the camera
    looks far up the track, and little to the sides)."""
    outline = [p for p, _ in world_outline(pieces, row)]
    xs, zs = [x for x, _ in outline], [z for _, z in outline]
    left, right = min(-80, math.floor(min(xs) - aside)), max(80, math.ceil(max(xs) + aside))
    back, front = -50, max(170, math.ceil(max(zs) + ahead))
    return [(left + right) / 2, -0.3, (back + front) / 2], [right - left, 1, front - back]


# --- files --------------------------------------------------------------------------------

def table_name(row):
    return "LevelsData" if row == "Finish" else f"LevelsData-{row.split('-')[1]}"


def run_scene(name, table, ground, look):
    position, size = ground
    position = [int(c) if float(c).is_integer() else c for c in position]
    return {"objects": [
        {"name": "Surroundings", "transform": {"position": position},
         "components": [{"type": "Renderer", "fields": {"primitive": "Plane", "size": size,
                                                        "material": {"asset": look["around"][0]},
                                                        "castShadows": False}}]},
        {"name": "Run Level", "components": [{"type": "RunLevel", "fields": {"levels": {"asset": table},
                                                                             "levelId": name,
                                                                             "houseBonus": HOUSE_BONUS}}]},
        # closer than over a battlefield: the track ahead and the bricks beside it
        {"name": "Camera Framing", "components": [{"type": "CameraFraming", "fields": {"offset": [0, 18, -12.5],
                                                                                      "pitch": 46}}]},
        {"template": "Leader", "id": "player", "name": "Player", "transform": {"position": [0, 0, 1.5]},
         "overrides": [{"child": "Label Holder/Label", "component": "TextLabel", "enabled": False},
                       {"child": "Emblem Holder/Emblem", "component": "SpriteRenderer", "enabled": False}],
         "children": [{"template": "Backpack"}]},
    ] + campaign.look_object(look)}


def write(path, value):
    path.write_text(json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def levels():
    """Every run level in order: name -> (pieces, finish row)."""
    out = dict(HANDMADE)
    for number in range(len(HANDMADE) + 1, RUNS + 1):
        out[f"Run-{number}"] = draw(f"Run-{number}")
    return out


def describe(name, pieces, row):
    before = pieces[:next(i for i, p in enumerate(pieces) if p in HOUSES)]
    bricks = sum(len(spec_of(p)["bricks"]) for p in ["Start"] + before)
    house = next(p for p in pieces if p in HOUSES)
    track = sum(length_of(spec_of(p)["path"]) for p in ["Start"] + pieces + [row])
    return (f"{name}: {len(pieces)} pieces, {track:.0f} m, {bricks} bricks before a {math.prod(HOUSES[house])}-place "
            f"house, {row}: {' '.join(pieces)}")


def main():
    runs = levels()
    used = {"Start"} | {p for pieces, row in runs.values() for p in pieces + [row]}
    for old in (ROOT / "prefabs").glob("Chunk-*.json"):
        if old.stem[len("Chunk-"):] not in used:
            old.unlink()
    for name in piece_names():
        if name in used:
            write(ROOT / "prefabs" / f"Chunk-{name}.json", template(name))
    write(ROOT / "prefabs" / "Brick.json", brick_template())
    write(ROOT / "prefabs" / "Backpack.json", backpack_template())
    chunk = lambda n: {"ChunkObject": {"template": f"Chunk-{n}"}}  # noqa: E731
    tables = {}
    for name, (pieces, row) in runs.items():
        tables.setdefault(row, []).append(name)
        write(ROOT / "assets" / f"{name}.json", {"type": "LevelData", "fields": {
            "Id": name, "Chunks": [chunk(p) for p in pieces]}})
        look = campaign.theme_of(campaign.place_of(name))
        write(ROOT / "scenes" / f"{name}.json", run_scene(name, table_name(row), surroundings(pieces, row), look))
        print(describe(name, pieces, row))
    for old in (ROOT / "assets").glob("LevelsData-*.json"):
        old.unlink()
    # One table per finish row: a table frames all its levels with the same finish piece.
    for row, names in tables.items():
        write(ROOT / "assets" / f"{table_name(row)}.json", {"type": "LevelsData", "fields": {
            "_levelsToPlay": [{"_id": n} for n in names],
            "_levelsData": [{"asset": n} for n in names],
            "_startPrefab": chunk("Start"),
            "_finishPrefab": chunk(row)}})
    materials = {"Track": ("#E7E2D6", "#C9C2B2"), "Rail": ("#FFFFFF", "#D9D9D9"), "Clay": ("#D9663A", "#B04E2A"),
                 "Pack": ("#6B4A2E", "#4E3520"), "Step": ("#FFFFFF", "#CCCCCC"), "DropZone": ("#FFD54A", "#E0B530"),
                 "Plank": ("#C29A6B", "#9E7A50"), "Water": ("#5DB8E6", "#3F95C4")}
    for name, (base, dim) in materials.items():
        (ROOT / "assets" / f"{name}.json").write_text(
            json.dumps({"type": "Material", "fields": {"colors": {"_BaseColor": base, "_ColorDim": dim}}}) + "\n")


if __name__ == "__main__":
    main()
