#!/usr/bin/env python3
"""Writes the battle scenes content/scenes/Level-N.json: the hand-made layouts below, then
generated ones (battle_layouts.py, one seed per level) up to the campaign's count.

Each level: a walkable field, the army registry, the player's leader at the bottom, the
rival leaders at the top, buildings (each leader's starting one of health 5 closest to it,
the others stronger), groups of neutral soldiers and, from the fourth battle on, obstacles
the navigation mesh bakes around. Placement markers (each leader's spawn point, each
building's trigger volume) show while a scene is edited and hide in play. Edit a layout or
the generator, run this script, and check the result with `vantle --check-content`.
"""
import json
import math
import pathlib

import battle_layouts
import campaign

SCENES = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes"

# x runs left to right on screen, z away from the camera (up the screen).
LEVELS = [
    {  # 1: one slow rival with a small army far up the field, plenty to take near the player
        "field": (28, 42),
        "player": (0, -16),
        "rivals": [("RED", (0, 16), {"speed": 0.5, "start": 1})],
        "buildings": [((0, -10), 5), ((0, 10), 5, 5), ((-8, -3), 3), ((8, -3), 4)],
        "groups": [((-5, -12), 5), ((5, -12), 5), ((-9, -8), 4), ((9, -8), 4), ((0, -4), 4), ((-7, 6), 2)],
    },
    {  # 2: one rival, a strong building in the middle
        "field": (30, 50),
        "player": (0, -20),
        "rivals": [("RED", (0, 20))],
        "buildings": [((0, -14), 5), ((0, 14), 5), ((-9, -3), 7), ((9, -3), 7), ((0, 3), 12)],
        "groups": [((-5, -9), 5), ((6, -9), 5), ((-11, -15), 4), ((11, -15), 4), ((-6, 9), 4), ((6, 9), 4),
                   ((0, -3), 4)],
    },
]


def at(x, z, y=0):
    return {"position": [x, y, z]}


def facing_centre(x, z):
    """A rotation that turns a building's front (+z) towards the middle of the field."""
    if abs(x) < 1e-6 and abs(z) < 1e-6:
        return {"euler": [0, 180, 0]}
    return {"euler": [0, round(math.degrees(math.atan2(-x, -z)), 1), 0]}


# Ground behind the player's start: the camera keeps its whole view on the field, and this
# lets it stand back far enough at the start that the leader stands clear of the thumb.
APRON = 4


def field_box(width, length):
    """The walkable field's centre z and length along z, the apron behind the start included."""
    return -APRON / 2, length + APRON


def ground(width, length, theme):
    centre, along = field_box(width, length)
    return [
        {"name": "Surroundings", "transform": at(0, 0, -0.02), "components": [
            {"type": "Renderer", "fields": {"primitive": "Plane", "size": [width + 60, 1, along + 60],
                                            "castShadows": False, "material": {"asset": theme["around"][0]}}}]},
        {"name": "Field", "transform": at(0, centre), "components": [
            {"type": "Renderer", "fields": {"primitive": "Plane", "size": [width, 1, along],
                                            "castShadows": False, "material": {"asset": theme["ground"][0]}}},
            {"type": "NavMeshSurface", "fields": {"size": [width, 0, along], "agentRadius": 0.4,
                                                  "cellSize": 0.25}}]},
    ]


# Obstacles: rocks and walls stand up out of the ground, ponds lie in it; all are cut out of
# the navigation mesh, so everyone walks round them.
OBSTACLE_HEIGHT = {"rock": 1.4, "wall": 1.0, "pond": 0.5}


def obstacle(number, kind, centre, size, theme):
    (x, z), (sx, sz) = centre, size
    height = OBSTACLE_HEIGHT[kind]
    material = "Water" if kind == "pond" else theme["rock"][0]
    drawn_height = 0.06 if kind == "pond" else height
    return {"name": f"{kind.title()} {number}", "transform": at(x, z, drawn_height / 2), "components": [
        {"type": "Renderer", "fields": {"primitive": "Box", "size": [sx, drawn_height, sz],
                                        "castShadows": kind != "pond", "material": {"asset": material}}},
        {"type": "NavMeshObstacle", "fields": {"center": [0, height / 2 - drawn_height / 2, 0],
                                               "size": [sx, height, sz]}}]}


def reach_apron(kind, centre, size, length):
    """A lake that reaches the field's bottom edge still does once the apron is added."""
    (x, z), (sx, sz) = centre, size
    if kind == "pond" and abs(z - sz / 2 + length / 2) < 0.2:
        return (x, z - APRON / 2), (sx, sz + APRON)
    return centre, size


def hint(key, text):
    return {"name": "Level Hint", "components": [{"type": "LevelHint", "fields": {"key": key, "text": text}}]}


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


# The camera frames each field for a phone held upright from 0.62 x the field's length,
# looking down 50 degrees on a 48 m field and a degree more for every 6 m longer; the game
# fits the view to the field and the screen's shape (FieldView), so the fight ahead shows
# and the rest is pointed at by the edge markers.
CAMERA_FOV = 50  # the vertical view angle of the world scene's camera
LEADER_HEIGHT = 0.3  # where the offset alone would put the leader; with a field the game uses only its length


def camera_framing(width, length):
    pitch = 50 + (length - 48) / 6
    below = math.degrees(math.atan((0.5 - LEADER_HEIGHT) * 2 * math.tan(math.radians(CAMERA_FOV / 2))))
    angle = math.radians(pitch + below)  # from the camera down to the leader
    distance = 0.62 * length
    offset = [0, round(distance * math.sin(angle), 2), round(-distance * math.cos(angle), 2)]
    centre, along = field_box(width, length)
    return {"name": "Camera Framing", "components": [
        {"type": "CameraFraming", "fields": {"offset": offset, "pitch": round(pitch, 2),
                                             "fieldCenter": [0, centre], "fieldSize": [width, along]}}]}


def rival_fields(color, rival):
    fields = {"currentColor": color}
    if rival.get("speed", 1) != 1:
        fields["speedFactor"] = rival["speed"]
    if rival.get("start", 4) != 4:
        fields["startingSoldiers"] = rival["start"]
    return fields


def level(number, layout):
    width, length = layout["field"]
    theme = campaign.theme_of(campaign.place_of(f"Level-{number}"))
    rivals = [r if len(r) == 3 else (*r, {}) for r in layout["rivals"]]
    rival_ids = [f"rival{i + 1}" for i in range(len(rivals))]
    objects = ground(width, length, theme)
    objects += campaign.look_object(theme)
    army = {"type": "AiManager"}
    if "perBuilding" in layout:
        army["fields"] = {"soldiersPerBuilding": layout["perBuilding"]}
    objects.append({"name": "Army", "components": [army]})
    objects.append(camera_framing(width, length))
    if "hint" in layout:
        objects.append(hint(*layout["hint"]))
    px, pz = layout["player"]
    spawns = [spawn_point("Player Spawn", px, pz)]
    spawns += [spawn_point(f"Rival {color.title()} Spawn", x, z) for color, (x, z), _ in rivals]
    objects.append({"name": "Spawn Points", "children": spawns})
    objects.append({"template": "Leader", "id": "player", "name": "Player", "transform": at(px, pz),
                    "overrides": [{"component": "MyPlayer", "fields": {
                        "enemyAis": [{"object": r, "component": "EnemyAI"} for r in rival_ids]}}]})
    for rival_id, (color, (x, z), tuning) in zip(rival_ids, rivals):
        objects.append({"template": "Rival", "id": rival_id, "name": f"Rival {color.title()}",
                        "transform": {"position": [x, 0, z], "rotation": {"euler": [0, 180, 0]}},
                        "overrides": [{"component": "EnemyAI", "fields": rival_fields(color, tuning)}]})
    for i, ((x, z), health, *tuning) in enumerate(layout["buildings"]):
        fields = {"currentHealth": health}
        if tuning:  # seconds between soldiers, where the template's pace does not suit
            fields["timeToProduceSoldier"] = tuning[0]
        objects.append({"template": "Building", "name": f"Building {i + 1}",
                        "transform": {"position": [x, 0, z], "rotation": facing_centre(x, z)},
                        "overrides": [{"component": "Building", "fields": fields},
                                      {"child": "Label", "component": "TextLabel",
                                       "fields": {"text": str(health)}}],
                        "children": [marker("Trigger Volume", {"position": TRIGGER_CENTRE}, "Box",
                                            TRIGGER_SIZE)]})
    for i, (kind, centre, size) in enumerate(layout.get("obstacles", []), start=1):
        objects.append(obstacle(i, kind, *reach_apron(kind, centre, size, length), theme))
    count = 1
    for centre, size in layout["groups"]:
        objects.extend(group(centre, size, count))
        count += size
    return {"objects": objects}


SEEDS = pathlib.Path(__file__).resolve().parent / "battle_seeds.json"


def picked():
    """The generator's seed and hardness bias of each battle, as the tuning script picked them."""
    return {int(k): v for k, v in json.loads(SEEDS.read_text()).items()} if SEEDS.exists() else {}


def layouts():
    """Every battle of the campaign in order: the hand-made ones, then generated ones."""
    battles = [name for name in campaign.play_order() if name.startswith("Level-")]
    made = [dict(layout) for layout in LEVELS]
    for number, layout in enumerate(made, start=1):
        if number in battle_layouts.INTRODUCTIONS:
            layout["hint"] = battle_layouts.INTRODUCTIONS[number][1:]
    seeds = picked()
    for number in range(len(made) + 1, len(battles) + 1):
        made.append(battle_layouts.generate(number, *seeds.get(number, (1, 0.0))))
    return made


def main():
    for number, layout in enumerate(layouts(), start=1):
        path = SCENES / f"Level-{number}.json"
        path.write_text(json.dumps(level(number, layout), indent=1) + "\n")
    print(f"wrote {number} battle scenes to {SCENES}")


if __name__ == "__main__":
    main()
