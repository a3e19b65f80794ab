"""Passengers for a level: where railcars stop in its shortest solution, and a check in the real
headless game that every passenger of a level boards when that solution is played.

    python3 tools/passengers.py spots FILE           the stops of the shortest solution
    python3 tools/passengers.py add FILE K [--seed S] give FILE K passenger groups at final stops
    python3 tools/passengers.py check FILE...        play each solution in yardmaster-sim

A railcar's final stop is the rail it leaves the yard from, so passengers there always board.
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yard  # noqa: E402


def sim_path():
    return os.path.join(os.path.dirname(yard.tool_path()), "yardmaster-sim")


def final_stops(level, moves):
    stops, won = yard.replay(level, moves)
    if not won:
        raise SystemExit("the solution does not win")
    last = {}
    # A stop is final when no later stop takes a railcar away from there before it departs: the
    # latest stop per (siding, rail) in each stretch is taken.
    for (n, siding, rail, colour) in stops:
        last[(siding, rail)] = (n, colour)
    return stops, last


def cmd_spots(path):
    level = yard.load(path)
    moves = yard.solve(path)
    stops, last = final_stops(level, moves)
    for (n, siding, rail, colour) in stops:
        final = last.get((siding, rail)) == (n, colour)
        print("move %2d: %s rail %d %s%s" % (n + 1, siding, rail, colour, "  (last stop there)" if final else ""))


def cmd_add(path, k, seed):
    rng = random.Random(seed)
    level = yard.load(path)
    moves = yard.solve(path)
    stops, last = final_stops(level, moves)
    # Passengers wait for trains: only sidings with a locomotive.
    loco = {sd["id"] for sd in level["sidings"] if sd.get("locomotive", True)}
    spots = sorted({(s, r, c) for (s, r), (n, c) in last.items() if s in loco})
    # Spread over sidings and colours: one group per (siding, colour) first.
    rng.shuffle(spots)
    chosen, used = [], set()
    for s, r, c in spots:
        if (s, c) in used:
            continue
        used.add((s, c))
        chosen.append((s, r, c))
        if len(chosen) == k:
            break
    for s, r, c in spots:
        if len(chosen) >= k:
            break
        if (s, r, c) not in chosen:
            chosen.append((s, r, c))
    order = {sd["id"]: i for i, sd in enumerate(level["sidings"])}
    chosen.sort(key=lambda x: (order[x[0]], x[1]))
    level["passengers"] = [{"color": c, "siding": s, "rail": r, "count": rng.randint(1, 3)} for s, r, c in chosen]
    yard.save(level, path)
    print("%s: %d passenger groups" % (path, len(chosen)))


def boarded(path):
    """Plays the shortest solution in yardmaster-sim; returns (boarded, waiting, game). A fare is
    10 coins; the profile keeps the coins over the next level's load, which the last move's wait
    runs into, so they are counted there."""
    moves = yard.solve(path)
    if moves is None:
        return None
    level = yard.load(path)
    total = sum(p.get("count", 1) for p in level.get("passengers", []))
    actions = []
    for a, b in moves:
        actions += [{"tap": a}, {"tap": b}, {"waitIdle": True}]
    actions.append({"wait": 3.0})
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "s.json")
        with open(script, "w") as f:
            json.dump(actions, f)
        out = subprocess.run([sim_path(), "--level", path, "--script", script], capture_output=True, text=True)
    report = json.loads(out.stdout)
    on = report["profile"]["money"] // 10
    won = report["profile"]["level"] == 2
    return on, total - on, "won" if won else "not won"


def cmd_check(paths):
    bad = 0
    for p in paths:
        r = boarded(p)
        if r is None:
            print("%s: no solution" % p)
            bad += 1
            continue
        on, waiting, game = r
        print("%s: %d boarded, %d left waiting, game %s" % (p, on, waiting, game))
        bad += waiting > 0
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["spots", "add", "check"])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    if a.command == "spots":
        cmd_spots(a.files[0])
    elif a.command == "add":
        cmd_add(a.files[0], int(a.files[1]), a.seed)
    else:
        sys.exit(cmd_check(a.files))


if __name__ == "__main__":
    main()
