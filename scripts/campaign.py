"""The campaign's shape, shared by the level scripts: the play order (battles with a run level
after every two) and the look of each stretch of ten levels.

`python3 scripts/campaign.py` writes the play order into content/build.json and the world
scene's `LevelManager`, and the themes' materials into content/assets/.
"""
import json
import pathlib
import re

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

LEVELS = 60  # places in the play order: 40 battles and 20 run levels


def is_run(place):
    """A run after every two battles; from the 28th place on the stretch is shifted by one, so
    three battles in a row (28 to 30) make the middle's peak, and the last place is a run."""
    if place <= 27:
        return place % 3 == 0
    return place == LEVELS or (place >= 31 and (place - 31) % 3 == 0)


def play_order(count=LEVELS):
    """Scene names in play order: Level-1, Level-2, Run-1, Level-3, Level-4, Run-2, ..."""
    names, battles, runs = [], 0, 0
    for place in range(1, count + 1):
        if is_run(place):
            runs += 1
            names.append(f"Run-{runs}")
        else:
            battles += 1
            names.append(f"Level-{battles}")
    return names


def place_of(scene):
    """The place (from 1) of a scene name in the play order."""
    return play_order().index(scene) + 1


# One look for every ten places. Ground and surroundings are materials of the level's own
# renderers; the light and sky are the level's LevelLook (none: the world's own).
THEMES = [
    {"name": "Spring", "ground": ("Grass", "#7BCB5A", "#5FA844"), "around": ("Meadow", "#9BD36A", "#7FB452"),
     "rock": ("Stone", "#9AA3A8", "#7C858A"), "look": None},
    {"name": "Summer", "ground": ("Summer", "#A9C94F", "#8CAB3A"), "around": ("Wheat", "#E2C766", "#C4A84C"),
     "rock": ("Stone", "#9AA3A8", "#7C858A"),
     "look": {"sunColor": "#FFE9B8", "sunIntensity": 1.1, "ambientColor": "#C8DCEC", "ambientIntensity": 0.55,
              "skyColor": "#9CD2F2"}},
    {"name": "Autumn", "ground": ("Autumn", "#C2A14E", "#A3843A"), "around": ("Leaves", "#D9823B", "#B8672A"),
     "rock": ("Bark", "#8A6B50", "#6E533C"),
     "look": {"sunColor": "#FFD2A0", "sunIntensity": 1.0, "ambientColor": "#E0C8B0", "ambientIntensity": 0.55,
              "skyColor": "#F2C99A"}},
    {"name": "Desert", "ground": ("Dune", "#E8C98A", "#CBA96C"), "around": ("Sand", "#E9CF8E", "#C9AE6E"),
     "rock": ("Sandstone", "#C98D5A", "#A87246"),
     "look": {"sunColor": "#FFF6E8", "sunIntensity": 1.15, "ambientColor": "#F0DCC0", "ambientIntensity": 0.5,
              "skyColor": "#BFE0F5"}},
    {"name": "Snow", "ground": ("Snow", "#DDE7EF", "#BCCAD6"), "around": ("Ice", "#B7D2E6", "#98B6CC"),
     "rock": ("Granite", "#7F8C99", "#65717D"),
     "look": {"sunColor": "#E8F0FF", "sunIntensity": 0.95, "ambientColor": "#B8C8E0", "ambientIntensity": 0.6,
              "skyColor": "#C9DCEB"}},
    {"name": "Dusk", "ground": ("Heath", "#8E9A5B", "#717C45"), "around": ("Lavender", "#9C86B8", "#7F6A9A"),
     "rock": ("Basalt", "#5E5A66", "#48444F"),
     "look": {"sunColor": "#FFC49A", "sunIntensity": 0.95, "ambientColor": "#B8A8D8", "ambientIntensity": 0.6,
              "skyColor": "#E7A98F"}},
]


def theme_of(place):
    return THEMES[min((place - 1) // 10, len(THEMES) - 1)]


def look_object(theme):
    """The level's LevelLook object, or nothing for the world's own look."""
    if not theme["look"]:
        return []
    return [{"name": "Level Look", "components": [{"type": "LevelLook", "fields": dict(theme["look"])}]}]


WATER = ("Water", "#4FA9D9", "#3B8CBB")


def write_materials():
    for theme in THEMES + [{"ground": WATER, "around": WATER, "rock": WATER}]:
        for name, base, dim in (theme["ground"], theme["around"], theme["rock"]):
            text = json.dumps({"type": "Material", "fields": {"colors": {"_BaseColor": base, "_ColorDim": dim}}})
            (CONTENT / "assets" / f"{name}.json").write_text(text + "\n")


def write_play_order():
    """Only scenes that exist are listed, so a half-written campaign still loads."""
    names = [name for name in play_order() if (CONTENT / "scenes" / f"{name}.json").exists()]
    if len(names) < LEVELS:
        print(f"warning: {LEVELS - len(names)} scenes of the play order are not written yet")
    build = CONTENT / "build.json"
    data = json.loads(build.read_text())
    data["scenes"] = data["scenes"][:2] + names  # the loading and world scenes first
    build.write_text(json.dumps(data, indent=2) + "\n")
    # The world scene is edited in place: only its list of levels changes.
    world = CONTENT / "scenes" / "World-1.json"
    text = world.read_text()
    found = re.search(r'("levels": \[)(.*?)(\n\s*\])', text, re.S)
    indent = re.search(r'\n(\s*)"', found.group(2)).group(1)
    listed = ",".join(f'\n{indent}"{name}"' for name in names)
    world.write_text(text[:found.start(2)] + listed + text[found.end(2):])


if __name__ == "__main__":
    write_materials()
    write_play_order()
    print(f"wrote the play order ({LEVELS} levels) and {len(THEMES)} themes' materials")
