#!/usr/bin/env python3
"""Writes the run levels: the track pieces (content/prefabs/Chunk-*.json), the brick, backpack
and house templates, the level descriptions (content/assets/LevelsData.json and Run-N.json)
and the run level scenes (content/scenes/Run-N.json).

A piece's path starts at its origin heading +z (away from the camera) and ends where the next
piece begins; its last stretch is straight and level, so the next piece joins without a kink.
Every piece is a causeway 6 m wide whose top is the walkable ground at the path's height.
Edit the tables below, run this script, and check with `vantle --check-content`.
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"

WIDTH = 6.0        # track width, m
DEPTH = 2.0        # the causeway's depth below its top, m
RAIL = 0.25        # side rails, m wide
BRICK = [0.5, 0.28, 0.26]
HOUSE_PLACES = (4, 3)   # bricks along each wall and rows of them
HOUSE_BONUS = 30

# Per piece: name, path (points, local), bricks (x, z offsets along it).
CURVE_RADIUS = 12.0
CURVE_DEGREES = 30.0
LEAD = 2.0


def arc(turn):
    """Lead-in, an arc of CURVE_DEGREES turning `turn` (-1 left, +1 right), lead-out."""
    points = [(0.0, 0.0, 0.0), (0.0, 0.0, LEAD)]
    steps = 4
    for i in range(1, steps + 1):
        phi = math.radians(CURVE_DEGREES * i / steps)
        x = turn * (CURVE_RADIUS - CURVE_RADIUS * math.cos(phi))
        z = LEAD + CURVE_RADIUS * math.sin(phi)
        points.append((x, 0.0, z))
    phi = math.radians(CURVE_DEGREES)
    end = points[-1]
    points.append((end[0] + turn * math.sin(phi) * LEAD, 0.0, end[2] + math.cos(phi) * LEAD))
    return points


RAMP_RISE = 1.2
PIECES = {
    "Start": {"path": [(0, 0, 0), (0, 0, 4), (0, 0, 8)], "bricks": [(-1.2, 5.5), (1.2, 5.5)], "pad": True},
    "Straight": {"path": [(0, 0, 0), (0, 0, 6), (0, 0, 12)],
                 "bricks": [(-1.5, 3), (1.5, 3), (0, 7), (-1.8, 10.5)]},
    "CurveLeft": {"path": arc(-1), "bricks": [(0.8, 4.5), (-0.6, 7.5)]},
    "CurveRight": {"path": arc(1), "bricks": [(-0.8, 4.5), (0.6, 7.5)]},
    "Ramp": {"path": [(0, 0, 0), (0, 0, 2), (0, RAMP_RISE / 2, 6), (0, RAMP_RISE, 10), (0, RAMP_RISE, 12)],
             "bricks": []},
    "House": {"path": [(0, 0, 0), (0, 0, 7), (0, 0, 14)], "bricks": [], "house": True},
    # as wide as the row of steps, so every step can be reached
    "Finish": {"path": [(0, 0, 0), (0, 0, 7), (0, 0, 14)], "bricks": [], "finish": True, "width": 10.0},
}

# Multiplier steps across the end of the track, left to right: the higher, the narrower, and
# the track's middle falls on x3, so the top steps take steering.
STEPS = [(2, 2.6, "#3FC1A0"), (3, 2.4, "#8CCB3F"), (4, 2.0, "#F2C230"), (5, 1.6, "#F28A30"), (6, 1.0, "#EE4B5A")]

LEVELS = {
    "Run-1": ["Straight", "CurveLeft", "Straight", "CurveRight", "House", "Ramp"],
    "Run-2": ["CurveRight", "Straight", "Ramp", "CurveLeft", "Straight", "CurveRight", "House"],
}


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


def slab(name, a, b, extra=0.0, width=WIDTH):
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
        "children": [{"name": "Causeway", "transform": {"position": [0, -DEPTH / 2, 0]},
                      "components": [renderer("Box", [width, DEPTH, length], "Track", False)]}] + rails,
    }


def point_on(path, along):
    """The path's point `along` metres from its start, and the heading there (radians)."""
    for a, b in segments(path):
        d = math.dist(a, b)
        if along <= d or (a, b) == segments(path)[-1]:
            t = min(1.0, along / d) if d else 0.0
            p = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            return p, math.atan2(b[0] - a[0], b[2] - a[2])
        along -= d
    return list(path[-1]), 0.0


def brick_instance(path, index, x, z):
    p, heading = point_on(path, z)
    right = (math.cos(heading), -math.sin(heading))
    pos = [p[0] + right[0] * x, p[1] + BRICK[1] / 2, p[2] + right[1] * x]
    return {"template": "Brick", "name": f"Brick {index}",
            "transform": {"position": r2(pos), "rotation": {"euler": [0, round(math.degrees(heading) + 90, 2), 0]}}}


def house(path):
    """A house on the right of the track, its brick places a front wall facing the camera, and
    a drop zone on the track beside it."""
    cols, rows = HOUSE_PLACES
    places = []
    for row in range(rows):
        for col in range(cols):
            x = (col - (cols - 1) / 2) * (BRICK[0] + 0.04) + (0.14 if row % 2 else 0)
            places.append({"name": f"Place {len(places) + 1}",
                           "transform": {"position": r2([x, BRICK[1] / 2 + row * (BRICK[1] + 0.02), 0])}})
    return [
        {"name": "House", "id": "house", "transform": {"position": [WIDTH / 2 + 2.5, 0, 6]},
         "components": [{"type": "House", "fields": {"positionsParent": {"object": "places"}}}],
         "children": [
             {"name": "Ground", "transform": {"position": [0, -0.02, 0.9]},
              "components": [renderer("Box", [4.2, 0.08, 3.0], "Sand", False)]},
             {"name": "Back Wall", "transform": {"position": [0, 0.55, 2.0]},
              "components": [renderer("Box", [2.6, 1.1, 0.26], "Clay")]},
             {"name": "Places", "id": "places", "transform": {"position": [0, 0, 0]}, "children": places},
             {"name": "Roof", "id": "roof", "active": False, "transform": {"position": [0, 1.5, 1.0]},
              "components": [renderer("Cone", [3.4, 1.2, 3.0], "Red")]},
             {"name": "Bonus", "transform": {"position": [0, 2.5, 1.0]},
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


def finish():
    """The finish: the steps across the track and the confetti over them."""
    total = sum(w for _, w, _ in STEPS)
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
             "count": len(STEPS),
             "endLevelConfigs": [{"color": c, "number": n, "scale": w} for n, w, c in STEPS]}}],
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
        {"name": "Gate L", "transform": {"position": [-5.6, 1.6, 11.5]},
         "components": [renderer("Box", [0.35, 3.2, 0.35], "Rail")]},
        {"name": "Gate R", "transform": {"position": [5.6, 1.6, 11.5]},
         "components": [renderer("Box", [0.35, 3.2, 0.35], "Rail")]},
    ]


def piece(name, spec):
    path = spec["path"]
    extra = 0.45 if name.startswith("Curve") else 0.0
    width = spec.get("width", WIDTH)
    children = [slab(f"Stretch {i + 1}", a, b, extra, width) for i, (a, b) in enumerate(segments(path))]
    bricks = [brick_instance(path, i + 1, x, z) for i, (x, z) in enumerate(spec["bricks"])]
    children += bricks
    if spec.get("house"):
        children += house(path)
    if spec.get("finish"):
        children += finish()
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
    }, len(bricks)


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


def run_scene(name, chunks_total_length):
    return {"objects": [
        {"name": "Surroundings", "transform": {"position": [0, -0.3, 60]},
         "components": [renderer("Plane", [160, 1, 220], "Meadow", False)]},
        {"name": "Run Level", "components": [{"type": "RunLevel", "fields": {"levels": {"asset": "LevelsData"},
                                                                             "levelId": name,
                                                                             "houseBonus": HOUSE_BONUS}}]},
        # closer than over a battlefield: the track ahead and the bricks beside it
        {"name": "Camera Framing", "components": [{"type": "CameraFraming", "fields": {"offset": [0, 18, -12.5],
                                                                                      "pitch": 46}}]},
        {"template": "Leader", "id": "player", "name": "Player", "transform": {"position": [0, 0, 1.5]},
         "overrides": [{"child": "Label Holder/Label", "component": "TextLabel", "enabled": False},
                       {"child": "Emblem Holder/Emblem", "component": "SpriteRenderer", "enabled": False}],
         "children": [{"template": "Backpack"}]},
    ]}


def write(path, value):
    path.write_text(json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def main():
    for name, spec in PIECES.items():
        template, _ = piece(name, spec)
        write(ROOT / "prefabs" / f"Chunk-{name}.json", template)
    write(ROOT / "prefabs" / "Brick.json", brick_template())
    write(ROOT / "prefabs" / "Backpack.json", backpack_template())
    chunk = lambda n: {"ChunkObject": {"template": f"Chunk-{n}"}}
    for name, pieces in LEVELS.items():
        write(ROOT / "assets" / f"{name}.json", {"type": "LevelData", "fields": {
            "Id": name, "Chunks": [chunk(p) for p in pieces]}})
        write(ROOT / "scenes" / f"{name}.json", run_scene(name, 0))
    write(ROOT / "assets" / "LevelsData.json", {"type": "LevelsData", "fields": {
        "_levelsToPlay": [{"_id": n} for n in LEVELS],
        "_levelsData": [{"asset": n} for n in LEVELS],
        "_startPrefab": chunk("Start"),
        "_finishPrefab": chunk("Finish")}})
    materials = {"Track": ("#E7E2D6", "#C9C2B2"), "Rail": ("#FFFFFF", "#D9D9D9"), "Clay": ("#D9663A", "#B04E2A"),
                 "Pack": ("#6B4A2E", "#4E3520"), "Step": ("#FFFFFF", "#CCCCCC"), "DropZone": ("#FFD54A", "#E0B530")}
    for name, (base, dim) in materials.items():
        (ROOT / "assets" / f"{name}.json").write_text(
            json.dumps({"type": "Material", "fields": {"colors": {"_BaseColor": base, "_ColorDim": dim}}}) + "\n")


if __name__ == "__main__":
    main()
