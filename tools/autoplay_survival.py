#!/usr/bin/env python3
"""How long the --autoplay bot survives: plays seeds 1..50 headless from the gameplay scene and
prints how many survive 60 s of game time and the median survival time.

usage: tools/autoplay_survival.py [PATH/TO/penguin-shaft] [--seeds N] [--jobs J]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

GOAL = 60.0
# 60 s of game time, the doors' second and some slack for the lava mode's double speed.
FRAMES = 4300


def survival(binary, seed):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        script.write("every 6 dump\n")
        path = script.name
    try:
        out = subprocess.run([binary, "--headless", "--start-scene", "5", "--autoplay", "--seed", str(seed),
                              "--frames", str(FRAMES), "--script", path],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    finally:
        os.unlink(path)
    time = 0.0
    for line in out.splitlines():
        state = json.loads(line)
        if state["state"] != "playing" and state["frame"] > 60:
            return state["time"], False
        time = state["time"]
        if time >= GOAL:
            return time, True
    return time, time >= GOAL


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/play/penguin-shaft")
    parser.add_argument("--seeds", type=int, default=50)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary}: not an executable (build the game first, e.g. scripts/play --version)")
    seeds = range(1, args.seeds + 1)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda s: survival(args.binary, s), seeds))
    survived = sum(1 for _, ok in results if ok)
    times = [min(t, GOAL) for t, _ in results]
    for seed, (t, ok) in zip(seeds, results):
        if not ok:
            print(f"seed {seed}: died after {t:.2f} s")
    print(f"survived {GOAL:.0f} s of game time: {survived} of {len(results)} seeds")
    print(f"median survival time: {statistics.median(times):.2f} s (capped at {GOAL:.0f} s)")


if __name__ == "__main__":
    main()
