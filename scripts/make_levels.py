#!/usr/bin/env python3
"""Writes the level scenes content/scenes/Level-N.json from the layouts below.

Each level: a walkable field, the army registry, the player's leader at the bottom, the
rival leaders at the top, buildings (each leader's starting one of health 5 closest to it,
the others stronger), and groups of neutral soldiers. Placement markers (each leader's spawn
point, each building's trigger volume) show while a scene is edited and hide in play. Edit a layout, run this script, and
check the result with `vantle --check-content`.
"""
import json
import math
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes"

# x runs left to right on screen, z away from the camera (up the screen).
LEVELS = [
    {  # 1: one rival, plenty of soldiers on the player's side
        "field": (30, 48),
        "player": (0, -19),
        "rivals": [("RED", (0, 19))],
        "buildings": [((0, -13), 5), ((0, 13), 5), ((-9, -1), 6), ((9, -1), 8)],
        "groups": [((-5, -8), 6), ((5, -8), 6), ((-10, -14), 4), ((0, 2), 5), ((7, 8), 3), ((-7, 9), 3)],
    },
    {  # 2: one rival, a strong building in the middle
        "field": (30, 50),
        "player": (0, -20),
        "rivals": [("RED", (0, 20))],
        "buildings": [((0, -14), 5), ((0, 14), 5), ((-9, -3), 7), ((9, -3), 7), ((0, 3), 12)],
        "groups": [((-5, -9), 5), ((6, -9), 5), ((-11, -15), 4), ((11, -15), 4), ((-6, 9), 4), ((6, 9), 4),
                   ((0, -3), 4)],
    },
    {  # 3: two rivals
        "field": (34, 52),
        "player": (0, -21),
        "rivals": [("RED", (-10, 21)), ("YELLOW", (10, 21))],
        "buildings": [((0, -15), 5), ((-10, 15), 5), ((10, 15), 5), ((-11, -3), 7), ((11, -3), 7),
                      ((0, 5), 12)],
        "groups": [((-5, -10), 6), ((5, -10), 6), ((-13, -14), 4), ((13, -14), 4), ((0, -4), 5),
                   ((-10, 8), 4), ((10, 8), 4)],
    },
    {  # 4: two rivals on a wider field, more to take
        "field": (38, 56),
        "player": (0, -23),
        "rivals": [("RED", (-12, 23)), ("GREEN", (12, 23))],
        "buildings": [((0, -17), 5), ((-12, 17), 5), ((12, 17), 5), ((-13, -6), 7), ((13, -6), 7),
                      ((-7, 5), 9), ((7, 5), 9), ((0, 15), 14)],
        "groups": [((-5, -12), 6), ((5, -12), 6), ((-15, -16), 4), ((15, -16), 4), ((0, -5), 5),
                   ((-13, 8), 4), ((13, 8), 4), ((0, 8), 4)],
    },
    {  # 5: three rivals
        "field": (40, 60),
        "player": (0, -25),
        "rivals": [("RED", (-14, 24)), ("YELLOW", (14, 24)), ("GREEN", (0, 10))],
        "buildings": [((0, -19), 5), ((-14, 18), 5), ((14, 18), 5), ((0, 16), 5), ((-14, -7), 7),
                      ((14, -7), 7), ((-7, 3), 9), ((7, 3), 9), ((0, -8), 10)],
        "groups": [((-6, -14), 6), ((6, -14), 6), ((-16, -18), 4), ((16, -18), 4), ((-12, 2), 4),
                   ((12, 2), 4), ((-7, 11), 4), ((7, 11), 4), ((0, 24), 4), ((0, 0), 5)],
    },
]


def at(x, z, y=0):
    return {"position": [x, y, z]}


def facing_centre(x, z):
    """A rotation that turns a building's front (+z) towards the middle of the field."""
    if abs(x) < 1e-6 and abs(z) < 1e-6:
        return {"euler": [0, 180, 0]}
    return {"euler": [0, round(math.degrees(math.atan2(-x, -z)), 1), 0]}


def ground(width, length):
    return [
        {"name": "Surroundings", "transform": at(0, 0, -0.02), "components": [
            {"type": "Renderer", "fields": {"primitive": "Plane", "size": [width + 60, 1, length + 60],
                                            "castShadows": False, "material": {"asset": "Meadow"}}}]},
        {"name": "Field", "components": [
            {"type": "Renderer", "fields": {"primitive": "Plane", "size": [width, 1, length],
                                            "castShadows": False, "material": {"asset": "Grass"}}},
            {"type": "NavMeshSurface", "fields": {"size": [width, 0, length], "agentRadius": 0.4,
                                                  "cellSize": 0.25}}]},
    ]


# The building template's trigger volume, which its marker outlines.
TRIGGER_CENTRE, TRIGGER_SIZE = [0, 1, 0], [6.6, 2, 6.6]


def marker(name, transform, primitive, size):
    """A placement mesh drawn while the scene is edited; HideMeshOnAwake turns it off in play."""
    return {"name": name, "transform": transform, "components": [
        {"type": "Renderer", "fields": {"primitive": primitive, "size": size, "castShadows": False,
                                        "material": {"asset": "Marker"}}},
        {"type": "HideMeshOnAwake"}]}


def spawn_point(name, x, z):
    return marker(name, at(x, z, 0.03), "Cylinder", [1.6, 0.06, 1.6])


def group(centre, count, first):
    cx, cz = centre
    nodes = []
    for i in range(count):
        if count == 1:
            x, z = cx, cz
        else:
            angle = 2 * math.pi * i / count
            radius = 1.1 if count <= 6 else 1.6
            x, z = cx + radius * math.cos(angle), cz + radius * math.sin(angle)
        nodes.append({"template": "Soldier", "name": f"Soldier {first + i}",
                      "transform": {"position": [round(x, 2), 0, round(z, 2)],
                                    "rotation": {"euler": [0, 180, 0]}}})
    return nodes


# The camera frames each field for a phone held upright: the leader stands in the lower
# middle (LEADER_HEIGHT of the screen from the bottom) and the camera stands farther back
# on a longer field, so the fight ahead shows; the rest is pointed at by the edge markers.
CAMERA_FOV = 50  # the vertical view angle of the world scene's camera
LEADER_HEIGHT = 0.3


def camera_framing(length):
    pitch = 50 + (length - 48) / 6
    below = math.degrees(math.atan((0.5 - LEADER_HEIGHT) * 2 * math.tan(math.radians(CAMERA_FOV / 2))))
    angle = math.radians(pitch + below)  # from the camera down to the leader
    distance = 0.62 * length
    offset = [0, round(distance * math.sin(angle), 2), round(-distance * math.cos(angle), 2)]
    return {"name": "Camera Framing", "components": [
        {"type": "CameraFraming", "fields": {"offset": offset, "pitch": round(pitch, 2)}}]}


def level(number, layout):
    width, length = layout["field"]
    rival_ids = [f"rival{i + 1}" for i in range(len(layout["rivals"]))]
    objects = ground(width, length)
    objects.append({"name": "Army", "components": [{"type": "AiManager"}]})
    objects.append(camera_framing(length))
    px, pz = layout["player"]
    spawns = [spawn_point("Player Spawn", px, pz)]
    spawns += [spawn_point(f"Rival {color.title()} Spawn", x, z) for color, (x, z) in layout["rivals"]]
    objects.append({"name": "Spawn Points", "children": spawns})
    objects.append({"template": "Leader", "id": "player", "name": "Player", "transform": at(px, pz),
                    "overrides": [{"component": "MyPlayer", "fields": {
                        "enemyAis": [{"object": r, "component": "EnemyAI"} for r in rival_ids]}}]})
    for rival_id, (color, (x, z)) in zip(rival_ids, layout["rivals"]):
        objects.append({"template": "Rival", "id": rival_id, "name": f"Rival {color.title()}",
                        "transform": {"position": [x, 0, z], "rotation": {"euler": [0, 180, 0]}},
                        "overrides": [{"component": "EnemyAI", "fields": {"currentColor": color}}]})
    for i, ((x, z), health) in enumerate(layout["buildings"]):
        objects.append({"template": "Building", "name": f"Building {i + 1}",
                        "transform": {"position": [x, 0, z], "rotation": facing_centre(x, z)},
                        "overrides": [{"component": "Building", "fields": {"currentHealth": health}},
                                      {"child": "Label", "component": "TextLabel",
                                       "fields": {"text": str(health)}}],
                        "children": [marker("Trigger Volume", {"position": TRIGGER_CENTRE}, "Box",
                                            TRIGGER_SIZE)]})
    count = 1
    for centre, size in layout["groups"]:
        objects.extend(group(centre, size, count))
        count += size
    return {"objects": objects}


def main():
    for number, layout in enumerate(LEVELS, start=1):
        path = SCENES / f"Level-{number}.json"
        path.write_text(json.dumps(level(number, layout), indent=1) + "\n")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
