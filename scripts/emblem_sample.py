#!/usr/bin/env python3
"""Writes a copy of content/ whose first level shows every team's emblem side by side.

One building per team in a row (the leaders claim theirs when the level starts; the neutral
one is stronger, so nobody does), the three rivals in front of theirs and the player's leader
below. Look at it with:

  scripts/emblem_sample.py /tmp/emblems
  build/debug/vantle --content /tmp/emblems --show-screen ingame --frames 40 --size 1100x700 \\
      --screenshot /tmp/emblems.png --data-dir "$(mktemp -d)"
"""
import json
import pathlib
import shutil
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
ROW = [("NEUTRAL", -12), ("RED", -6), ("BLUE", 0), ("YELLOW", 6), ("GREEN", 12)]
RIVALS = ["RED", "YELLOW", "GREEN"]


def sample_level(level):
    objects = [o for o in level["objects"] if o.get("name") in ("Surroundings", "Field", "Army")]
    objects.append({"template": "Leader", "name": "Player", "transform": {"position": [0, 0, -19]},
                    "overrides": [{"component": "MyPlayer", "fields": {
                        "enemyAis": [{"object": f"rival{c}", "component": "EnemyAI"} for c in RIVALS]}}]})
    x_of = dict(ROW)
    for color in RIVALS:
        objects.append({"template": "Rival", "id": f"rival{color}", "name": f"Rival {color.title()}",
                        "transform": {"position": [x_of[color], 0, -15]},
                        "overrides": [{"component": "EnemyAI", "fields": {"currentColor": color}}]})
    for color, x in ROW:
        health = 8 if color == "NEUTRAL" else 5  # a leader claims the nearest one of health 5
        objects.append({"template": "Building", "name": f"Building {color.title()}",
                        "transform": {"position": [x, 0, -10], "rotation": {"euler": [0, 180, 0]}},
                        "overrides": [{"component": "Building", "fields": {"currentHealth": health}}]})
    return {"objects": objects}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: emblem_sample.py OUTPUT_DIR")
    out = pathlib.Path(sys.argv[1])
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(CONTENT, out)
    path = out / "scenes" / "Level-1.json"
    path.write_text(json.dumps(sample_level(json.loads(path.read_text())), indent=2) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
