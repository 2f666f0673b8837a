#!/usr/bin/env python3
"""Writes a race track level file: a path of gates along +z inside a straight corridor.

    tools/make_track.py OUT.json [--name NAME] [--seed N] [--length 6000] [--training]

The path weaves gently inside the corridor (45 wide, 35 high); the same arguments give the same
file. The grid of six start positions sits just before the first gate.
"""
import argparse
import json
import math
import random

WIDTH = 45.0
HEIGHT = 35.0
SPACING = 200.0
# Walls are thick: ships drift by setting their position, and the physics engine pushes a ship
# back out of a wall toward its nearest face, so a thin wall could be crossed in a few steps.
WALL = 20.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--name", default="Track")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--length", type=float, default=6000.0)
    parser.add_argument("--training", action="store_true")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    phase_x, phase_y = rng.uniform(0, math.tau), rng.uniform(0, math.tau)
    period_x, period_y = rng.uniform(900, 1500), rng.uniform(1200, 2000)
    count = int(round(args.length / SPACING)) + 1
    waypoints = []
    for i in range(count):
        z = i * SPACING
        # Start and finish on the centre line; full weave in between.
        fade = min(1.0, i / 3.0, (count - 1 - i) / 3.0)
        x = 11.0 * fade * math.sin(z / period_x * math.tau + phase_x)
        y = 7.0 * fade * math.sin(z / period_y * math.tau + phase_y)
        roll = round(8.0 * fade * math.sin(z / period_x * math.tau + phase_x + 1.0), 2)
        waypoints.append([round(x, 2), round(y, 2), z, roll])

    starts = [[x, y, -45.0 - 25.0 * row] for row, y in enumerate((2.0, -2.0)) for x in (-10.0, 0.0, 10.0)]
    z0, z1 = -300.0, args.length + 400.0
    zc, zl = (z0 + z1) / 2, z1 - z0
    side_tag = "rigth" if args.training else "right"
    walls = [
        {"tag": "left", "center": [-WIDTH / 2 - WALL / 2, 0, zc], "size": [WALL, HEIGHT + 2 * WALL, zl]},
        {"tag": side_tag, "center": [WIDTH / 2 + WALL / 2, 0, zc], "size": [WALL, HEIGHT + 2 * WALL, zl]},
        {"tag": "down", "center": [0, -HEIGHT / 2 - WALL / 2, zc], "size": [WIDTH + 2 * WALL, WALL, zl]},
        # The lid over the corridor: a silent surface, like the ground below the grid.
        {"tag": "bottom", "center": [0, HEIGHT / 2 + WALL / 2, zc], "size": [WIDTH + 2 * WALL, WALL, zl]},
        {"tag": "bottom", "center": [0, 0, z0 - WALL / 2], "size": [WIDTH + 2 * WALL, HEIGHT + 2 * WALL, WALL]},
    ]
    obstacles = []
    for i in range(10):
        z = 700.0 + i * 520.0 + rng.uniform(-60, 60)
        side = -1 if i % 2 == 0 else 1
        obstacles.append({"position": [round(side * rng.uniform(14, 19), 2), round(rng.uniform(-12, 12), 2), round(z, 1)],
                          "size": round(rng.uniform(2.5, 4.0), 2)})

    level = {
        "name": args.name,
        "trainingMode": args.training,
        "path": {"looped": False, "waypoints": waypoints},
        "startPositions": starts,
        "walls": walls,
        "gates": {"checkpoint": {"size": [40, 30, 2]}, "boost": {"size": [40, 30, 2]}, "finish": {"size": [45, 35, 2]}},
        "obstacles": obstacles,
    }
    with open(args.out, "w") as out:
        json.dump(level, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
