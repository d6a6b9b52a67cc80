"""The run levels' track pieces, for scripts/make_run_levels.py: their paths, the loose bricks on
them, the houses and the finish rows, and the templates (content/prefabs/Chunk-*.json) made of
them.

A piece's path starts at its origin heading +z (away from the camera) and ends where the next
piece begins; its last stretch is straight and level, so the next piece joins without a kink.
Every piece is a causeway whose top is the walkable ground at the path's height: 6 m wide, but
the bridge (narrower, over a pond) and the finish (as wide as its row of steps).
"""
import math

WIDTH = 6.0        # track width, m
DEPTH = 2.0        # the causeway's depth below its top, m
RAIL = 0.25        # side rails, m wide
BRICK = [0.5, 0.28, 0.26]
HOUSE_BONUS = 30

LEAD = 2.0         # straight stretch before and after a bend
TURN_STEP = 7.5    # degrees of bend between two path points: the slabs' joints stay closed
RAMP_RISE = 1.2
BRIDGE_WIDTH = 3.2  # 2.4 m of it walkable, the leader's clearance off each side
BRIDGE_DEPTH = 0.5
POND_LEVEL = -0.27  # the pond's top, just above the surroundings (at -0.3): a bridge stands on the ground


def course(*moves, origin=(0, 0, 0)):
    """A path from `origin` heading +z. ("on", metres, rise) runs straight; ("turn", degrees,
    radius) bends, to the right for degrees above 0, one point every TURN_STEP degrees. Runs
    straight on keep the numbers as given."""
    x, y, z = origin
    heading = 0
    points = [origin]
    for kind, amount, arg in moves:
        if kind == "on":
            if heading:
                x, z = x + math.sin(heading) * amount, z + math.cos(heading) * amount
            else:
                z += amount
            y += arg
            points.append((x, y, z))
            continue
        turn = 1 if amount > 0 else -1
        right = (math.cos(heading), -math.sin(heading))
        cx, cz = x + turn * right[0] * arg, z + turn * right[1] * arg
        steps = max(1, round(abs(amount) / TURN_STEP))
        start = heading
        for i in range(1, steps + 1):
            heading = start + math.radians(amount * i / steps)
            x, z = cx - turn * math.cos(heading) * arg, cz + turn * math.sin(heading) * arg
            points.append((x, y, z))
    return points


def bend(degrees, radius):
    return course(("on", LEAD, 0), ("turn", degrees, radius), ("on", LEAD, 0), origin=(0.0, 0.0, 0.0))


def chicane(turn, radius=10.0, degrees=30.0):
    """An S-bend: off to one side and back to the same heading, 2.7 m aside."""
    return course(("on", LEAD, 0), ("turn", turn * degrees, radius), ("turn", -turn * degrees, radius),
                  ("on", LEAD, 0), origin=(0.0, 0.0, 0.0))


# Track shapes: path, and what else the piece carries. A Left/Right pair mirrors one shape.
SHAPES = {
    "Start": {"path": course(("on", 4, 0), ("on", 4, 0))},
    "Straight": {"path": course(("on", 6, 0), ("on", 6, 0))},
    "CurveLeft": {"path": bend(-30, 12)},
    "CurveRight": {"path": bend(30, 12)},
    "LongCurveLeft": {"path": bend(-60, 14)},
    "LongCurveRight": {"path": bend(60, 14)},
    "ChicaneLeft": {"path": chicane(-1)},
    "ChicaneRight": {"path": chicane(1)},
    "Ramp": {"path": course(("on", 2, 0), ("on", 4, RAMP_RISE / 2), ("on", 4, RAMP_RISE / 2), ("on", 2, 0))},
    "RampDown": {"path": course(("on", 2, 0), ("on", 4, -RAMP_RISE / 2), ("on", 4, -RAMP_RISE / 2),
                                ("on", 2, 0))},
    "Bridge": {"path": course(("on", 6, 0), ("on", 6, 0)), "width": BRIDGE_WIDTH, "depth": BRIDGE_DEPTH,
               "material": "Plank", "pond": True},
}

# Loose bricks per shape: pattern name -> (bricks as (x to the right, metres along the path),
# whether they lie off the racing line, so picking them takes steering). The pattern "" is the
# plain piece. A Right shape has its Left twin's patterns mirrored.
PATTERNS = {
    "Start": {"": ([(-1.2, 5.5), (1.2, 5.5)], False)},
    "Straight": {
        "": ([(-1.5, 3), (1.5, 3), (0, 7), (-1.8, 10.5)], False),
        "Bare": ([], False),
        "Line": ([(0, 3), (0, 6), (0, 9)], False),
        "Diagonal": ([(-1.9, 3), (-0.6, 5), (0.6, 7), (1.9, 9)], True),
        "Slalom": ([(-2.0, 2.5), (2.0, 5.5), (-2.0, 8.5), (2.0, 11.5)], True),
        "Rails": ([(-2.2, 3.0), (-2.2, 4.4), (2.2, 8.2), (2.2, 9.6)], True),
    },
    "CurveLeft": {
        "": ([(0.8, 4.5), (-0.6, 7.5)], False),
        "Bare": ([], False),
        "Outside": ([(2.1, 3.0), (2.2, 5.5), (2.1, 8.0)], True),
        "Inside": ([(-2.1, 3.5), (-2.1, 6.8)], True),
    },
    "LongCurveLeft": {
        "": ([], False),
        "Line": ([(0, 5), (0, 9.5), (0, 14)], False),
        "Outside": ([(2.1, 4), (2.2, 8), (2.2, 12), (2.1, 16)], True),
        "Inside": ([(-2.1, 5), (-2.1, 10), (-2.1, 15)], True),
    },
    "ChicaneLeft": {
        "": ([], False),
        "Line": ([(0, 4), (0, 7.2), (0, 10.5)], False),
        "Apex": ([(-2.0, 4.6), (2.0, 9.9)], True),
    },
    "Ramp": {
        "": ([], False),
        "Top": ([(-1.2, 11), (1.2, 11)], False),
        "Sides": ([(-1.9, 4.5), (1.9, 8.0)], True),
    },
    "RampDown": {
        "": ([], False),
        "Foot": ([(-1.2, 11), (1.2, 11)], False),
        "Sides": ([(1.9, 4.5), (-1.9, 8.0)], True),
    },
    "Bridge": {
        "": ([], False),
        "Line": ([(0, 2.5), (0, 6), (0, 9.5)], False),
        "Weave": ([(-0.8, 3), (0.8, 6), (-0.8, 9)], True),
    },
}

# Houses: bricks along the front wall and rows of them; each fills in child order.
HOUSES = {"House": (4, 3), "House-Small": (4, 2), "House-Big": (5, 3), "House-Grand": (6, 3)}

# Rows of multiplier steps across the end of the track, left to right: (number, width m,
# colour). The track arrives in the middle of the row. The top is x6 everywhere: the coin
# flight pool holds 150 sprites, 20 x 6 + the house's 30.
COLOURS = {2: "#3FC1A0", 3: "#8CCB3F", 4: "#F2C230", 5: "#F28A30", 6: "#EE4B5A"}
ROWS = {
    # the higher, the narrower; walking straight on earns x3
    "Finish": [(2, 2.6), (3, 2.4), (4, 2.0), (5, 1.6), (6, 1.0)],
    # the same, the top on the left
    "Finish-Mirror": [(6, 1.0), (5, 1.6), (4, 2.0), (3, 2.4), (2, 2.6)],
    # a wider bottom and a top step hardly wider than the leader
    "Finish-Narrow": [(2, 2.8), (3, 2.6), (4, 2.2), (5, 1.6), (6, 0.7)],
    # x2 straight on, x6 at both edges
    "Finish-Twin": [(6, 0.8), (4, 1.6), (3, 2.0), (2, 2.4), (3, 2.0), (4, 1.6), (6, 0.8)],
}


def piece_names():
    """Every piece a level may use: shape-pattern names ("Straight", "Straight-Slalom"), the
    houses and the finish rows."""
    names = []
    for shape in SHAPES:
        for pattern in patterns_of(shape):
            names.append(f"{shape}-{pattern}" if pattern else shape)
    return names + list(HOUSES) + list(ROWS)


def patterns_of(shape):
    if shape in PATTERNS:
        return PATTERNS[shape]
    twin = PATTERNS[shape.replace("Right", "Left")]
    return {name: ([(-x, z) for x, z in bricks], off) for name, (bricks, off) in twin.items()}


def spec_of(name):
    """The piece a name stands for: its path, bricks and what else it carries."""
    if name in HOUSES:
        return {"path": course(("on", 7, 0), ("on", 7, 0)), "bricks": [], "house": HOUSES[name]}
    if name in ROWS:
        steps = [(n, w, COLOURS[n]) for n, w in ROWS[name]]
        # as wide as the row of steps, so every step can be reached
        width = max(10.0, round(sum(w for _, w, _ in steps) + 0.4, 2))
        return {"path": course(("on", 7, 0), ("on", 7, 0)), "bricks": [], "finish": steps, "width": width}
    shape, _, pattern = name.partition("-")
    bricks, off = patterns_of(shape)[pattern]
    return dict(SHAPES[shape], bricks=bricks, off=off)


def r2(v):
    return [round(c, 4) for c in v]


def renderer(primitive, size, material, shadows=True):
    fields = {"primitive": primitive, "size": r2(size), "material": {"asset": material}}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "Renderer", "fields": fields}


def segments(path):
    """Straight stretches between the path's points: (start, end) pairs."""
    return list(zip(path[:-1], path[1:]))


def heading_of(a, b):
    return math.atan2(b[0] - a[0], b[2] - a[2])


def slab(name, a, b, extra=0.0, width=WIDTH, depth=DEPTH, material="Track"):
    """The causeway under one stretch: a box whose top runs from a to b, with its walkable top
    and two rails."""
    ax, ay, az = a
    bx, by, bz = b
    dx, dy, dz = bx - ax, by - ay, bz - az
    run = math.hypot(dx, dz)
    length = math.hypot(run, dy) + extra
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, run))
    mid = ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2)
    rails = [{"name": f"Rail {side}", "transform": {"position": r2([s * (width / 2 + RAIL / 2), 0.15, 0])},
              "components": [renderer("Box", [RAIL, 0.3, length], "Rail", False)]}
             for side, s in (("L", -1), ("R", 1))]
    return {
        "name": name,
        "transform": {"position": r2(mid), "rotation": {"euler": r2([pitch, yaw, 0])}},
        "components": [
            {"type": "NavMeshSurface", "fields": {"size": r2([width, 0, length]), "agentRadius": 0.4,
                                                  "cellSize": 0.25}},
        ],
        "children": [{"name": "Causeway", "transform": {"position": [0, -depth / 2, 0]},
                      "components": [renderer("Box", [width, depth, length], material, False)]}] + rails,
    }


def point_on(path, along):
    """The path's point `along` metres from its start, and the heading there (radians)."""
    for a, b in segments(path):
        d = math.dist(a, b)
        if along <= d or (a, b) == segments(path)[-1]:
            t = min(1.0, along / d) if d else 0.0
            p = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            return p, heading_of(a, b)
        along -= d
    return list(path[-1]), 0.0


def length_of(path):
    return sum(math.dist(a, b) for a, b in segments(path))


def brick_instance(path, index, x, z):
    p, heading = point_on(path, z)
    right = (math.cos(heading), -math.sin(heading))
    pos = [p[0] + right[0] * x, p[1] + BRICK[1] / 2, p[2] + right[1] * x]
    return {"template": "Brick", "name": f"Brick {index}",
            "transform": {"position": r2(pos), "rotation": {"euler": [0, round(math.degrees(heading) + 90, 2), 0]}}}


HOUSE_X = WIDTH / 2 + 2.5  # the house's centre, right of the track


def house_extent(cols, rows):
    """The house's ground (width, depth) and how much wider and taller than the 4 x 3 house
    its walls are: a column is a brick and a gap, a row a brick and a gap."""
    wider, taller = (cols - 4) * (BRICK[0] + 0.04), (rows - 3) * (BRICK[1] + 0.02)
    return (4.2 + wider, 3.0), wider, taller


def house(cols, rows):
    """A house on the right of the track, its brick places a front wall facing the camera, and
    a drop zone on the track beside it."""
    places = []
    for row in range(rows):
        for col in range(cols):
            x = (col - (cols - 1) / 2) * (BRICK[0] + 0.04) + (0.14 if row % 2 else 0)
            places.append({"name": f"Place {len(places) + 1}",
                           "transform": {"position": r2([x, BRICK[1] / 2 + row * (BRICK[1] + 0.02), 0])}})
    ground, wider, taller = house_extent(cols, rows)
    return [
        {"name": "House", "id": "house", "transform": {"position": [HOUSE_X, 0, 6]},
         "components": [{"type": "House", "fields": {"positionsParent": {"object": "places"}}}],
         "children": [
             {"name": "Ground", "transform": {"position": [0, -0.02, 0.9]},
              "components": [renderer("Box", [ground[0], 0.08, ground[1]], "Sand", False)]},
             {"name": "Back Wall", "transform": {"position": r2([0, 0.55 + taller / 2, 2.0])},
              "components": [renderer("Box", [2.6 + wider, 1.1 + taller, 0.26], "Clay")]},
             {"name": "Places", "id": "places", "transform": {"position": [0, 0, 0]}, "children": places},
             {"name": "Roof", "id": "roof", "active": False, "transform": {"position": r2([0, 1.5 + taller, 1.0])},
              "components": [renderer("Cone", [3.4 + wider, 1.2, 3.0], "Red")]},
             {"name": "Bonus", "transform": {"position": r2([0, 2.5 + taller, 1.0])},
              "components": [{"type": "TextLabel", "fields": {"text": f"+{HOUSE_BONUS}", "fontSize": 80,
                                                              "color": "#FFD54A"}},
                             {"type": "LookAtCamera"}]},
         ]},
        {"name": "Drop Zone", "transform": {"position": [WIDTH / 4, 0.02, 7]},
         "components": [
             renderer("Box", [WIDTH / 2 - 0.3, 0.04, 3.2], "DropZone", False),
             {"type": "BoxCollider", "fields": {"isTrigger": True, "isStatic": True, "size": [WIDTH / 2 - 0.3, 3, 3.2],
                                                "center": [0, 1.5, 0]}},
             {"type": "HouseTrigger", "fields": {"house": {"object": "house", "component": "House"}}},
         ]},
    ]


def finish(steps, width):
    """The finish: the steps across the track and the confetti over them."""
    total = sum(w for _, w, _ in steps)
    gate = width / 2 + 0.6
    step = {"name": "Step", "id": "step", "components": [
        {"type": "EndLevelStep", "fields": {
            "topRenderer": {"object": "step", "component": "Renderer"},
            "multiplierText": {"object": "stepText", "component": "TextLabel"},
            "curve": {"keys": [[0, 0, 0, 0], [0.5, 0.85, 0, 0], [1, 0, 0, 0]]}}},
        {"type": "EndLevelStepTrigger"},
        renderer("Box", [1, 1, 1], "Step", False),
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.98, 8, 0.9],
                                           "center": [0, 4, 0]}},
    ], "children": [
        {"name": "Text", "id": "stepText", "transform": {"position": [0, 0.7, 0], "rotation": {"euler": [90, 0, 0]}},
         "components": [{"type": "TextLabel", "fields": {"text": "x 1", "fontSize": 20}}]}]}
    # the text lies on the step, a little above its top
    return [
        {"name": "Finish Line", "transform": {"position": r2([-(2 + total / 2), -0.13, 9])},
         "components": [{"type": "FinishLine", "fields": {
             "endLevelSteps": [{"object": "step", "component": "EndLevelStep"}],
             "count": len(steps),
             "endLevelConfigs": [{"color": c, "number": n, "scale": w} for n, w, c in steps]}}],
         "children": [step]},
        {"name": "Confetti", "id": "confetti", "transform": {"position": [0, 0.3, 9.5], "rotation": {"euler": [-90, 0, 0]}},
         "components": [{"type": "ParticleSystem", "fields": {
             "playOnAwake": False, "loop": False, "emissionRate": 0, "burstCount": 160, "duration": 0.05,
             "shape": "Cone", "angle": 30, "radius": 3.5, "startSpeed": 11, "startLifetime": 2.2,
             "startSize": 0.22, "gravityModifier": 0.8, "startColor": "#FFD23F",
             "startColors": ["#FFD23F", "#EE4B5A", "#3FC1A0", "#4A8CF2", "#FFFFFF"], "maxParticles": 400}}]},
        {"name": "Banner", "transform": {"position": [0, 3.6, 11.5]},
         "components": [{"type": "TextLabel", "fields": {"text": "FINISH", "fontSize": 110, "color": "#FFFFFF"}},
                        {"type": "LookAtCamera"}]},
        {"name": "Gate L", "transform": {"position": r2([-gate, 1.6, 11.5])},
         "components": [renderer("Box", [0.35, 3.2, 0.35], "Rail")]},
        {"name": "Gate R", "transform": {"position": r2([gate, 1.6, 11.5])},
         "components": [renderer("Box", [0.35, 3.2, 0.35], "Rail")]},
    ]


def pond(path):
    """Water under a bridge, as long as the bridge less a metre at each end."""
    middle, _ = point_on(path, length_of(path) / 2)
    return {"name": "Pond", "transform": {"position": r2([middle[0], POND_LEVEL - 0.02, middle[2]])},
            "components": [renderer("Box", [WIDTH + 8, 0.04, length_of(path) - 2], "Water", False)]}


def bends(path):
    return len({round(heading_of(a, b), 6) for a, b in segments(path)}) > 1


def template(name):
    """A piece's template."""
    spec = spec_of(name)
    path = spec["path"]
    extra = 0.45 if bends(path) else 0.0  # overlapping slabs close the outer corners of a bend
    width = spec.get("width", WIDTH)
    children = [slab(f"Stretch {i + 1}", a, b, extra, width, spec.get("depth", DEPTH), spec.get("material", "Track"))
                for i, (a, b) in enumerate(segments(path))]
    children += [brick_instance(path, i + 1, x, z) for i, (x, z) in enumerate(spec["bricks"])]
    if spec.get("pond"):
        children.append(pond(path))
    if spec.get("house"):
        children += house(*spec["house"])
    if spec.get("finish"):
        children += finish(spec["finish"], width)
    chunk_type = "FinishChunk" if spec.get("finish") else "Chunk"
    fields = {"SplineComputer": {"object": "path", "component": "Spline"}}
    if spec.get("finish"):
        fields["ConfettiFx"] = {"object": "confetti", "component": "ParticleSystem"}
    return {
        "name": f"Chunk-{name}",
        "id": "path",
        "components": [
            {"type": chunk_type, "fields": fields},
            {"type": "Spline", "fields": {"points": [r2(p) for p in path]}},
        ],
        "children": children,
    }


def brick_template():
    return {"name": "Brick", "id": "brick", "components": [
        {"type": "Brick"},
        renderer("Box", BRICK, "Clay"),
    ], "children": [
        {"name": "Pick Up", "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.75, "center": [0, 0.3, 0]}},
            {"type": "ItemTrigger", "fields": {"brick": {"object": "brick", "component": "Brick"}}}]}]}


def backpack_template():
    slots = [{"name": f"Slot {i + 1}", "transform": {"position": [x, 0, 0]}} for i, x in enumerate((-0.27, 0.27))]
    return {"name": "Backpack", "id": "backpack", "transform": {"position": [0, 0.55, -0.5]},
            "components": [{"type": "Backpack", "fields": {
                "positionsParent": {"object": "slots"}, "heightOffset": BRICK[1] + 0.02, "capacity": 0}}],
            "children": [
                {"name": "Pack", "transform": {"position": [0, 0.25, 0.12]},
                 "components": [renderer("Box", [0.72, 0.6, 0.26], "Pack")]},
                {"name": "Slots", "id": "slots", "transform": {"position": [0, 0.7, -0.05]}, "children": slots}]}
