"""Random level candidates from a template, measured by the level tool and filtered on the
shortest solution and the dead-end share; used to find the fillings of the harder levels.

    python3 tools/gen.py TEMPLATE.json [--tries N] [--seed S] [--show K]

A template holds:
  "sidings": [{"id", "rails", "locomotive", "fill": railcars (default all free rails of the pool),
               "cars": a fixed list from the head, with "?" for a random railcar of the pool}]
  "pool": {"red": 4, ...}           railcars dealt at random into the "?" places and the fills
  "hidden": N                      random railcars made hidden (never a siding's open-end railcar)
  "locks": [{"lock": c, "key": c}] a random railcar gets the lock, one in another siding the key
  "bombs": [turns, ...]            random railcars get bombs
  "keep": {...}                    keys copied into every candidate (name, barriers, buttons, ...)
  "moves": [lo, hi], "dead": [lo, hi], "explored": [lo, hi]   the filter
  "matters": true                  keep only levels that take more moves than without their obstacles
"""

import argparse
import json
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yard  # noqa: E402


def deal(template, rng):
    pool = []
    for colour, n in template["pool"].items():
        pool += [colour] * n
    rng.shuffle(pool)
    sidings = []
    for s in template["sidings"]:
        out = {"id": s["id"], "rails": s["rails"]}
        if "locomotive" in s:
            out["locomotive"] = s["locomotive"]
        cars = list(s.get("cars", []))
        if not cars and "fill" in s:
            cars = ["?"] * s["fill"]
        out["railcars"] = cars
        sidings.append(out)
    # Sidings without a fill or cars share what is left, at random.
    free = [i for i, s in enumerate(template["sidings"]) if "fill" not in s and "cars" not in s]
    for s in sidings:
        for k, c in enumerate(s["railcars"]):
            if c == "?":
                if not pool:
                    return None
                s["railcars"][k] = pool.pop()
    while pool and free:
        i = rng.choice(free)
        if len(sidings[i]["railcars"]) < sidings[i]["rails"]:
            sidings[i]["railcars"].append(pool.pop())
        elif all(len(sidings[j]["railcars"]) >= sidings[j]["rails"] for j in free):
            return None
    if pool:
        return None
    return sidings


def decorate(template, sidings, rng):
    places = [(i, k) for i, s in enumerate(sidings) for k in range(len(s["railcars"]))]

    def obj(i, k):
        c = sidings[i]["railcars"][k]
        if isinstance(c, str):
            c = {"color": c}
            sidings[i]["railcars"][k] = c
        return c

    def plain(i, k):
        c = sidings[i]["railcars"][k]
        return isinstance(c, str)

    for _ in range(template.get("hidden", 0)):
        options = [(i, k) for (i, k) in places
                   if plain(i, k) and k < len(sidings[i]["railcars"]) - 1]
        if not options:
            return False
        i, k = rng.choice(options)
        obj(i, k)["hidden"] = True
    for lk in template.get("locks", []):
        options = [(i, k) for (i, k) in places if plain(i, k)]
        if not options:
            return False
        i, k = rng.choice(options)
        obj(i, k)["lock"] = lk["lock"]
        options = [(j, m) for (j, m) in places if plain(j, m) and j != i]
        if not options:
            return False
        j, m = rng.choice(options)
        obj(j, m)["key"] = lk["key"]
    for turns in template.get("bombs", []):
        options = [(i, k) for (i, k) in places if plain(i, k)]
        if not options:
            return False
        i, k = rng.choice(options)
        obj(i, k)["bomb"] = turns
    return True


def already_complete(sidings):
    for s in sidings:
        cars = s["railcars"]
        if s.get("locomotive", True) and len(cars) == s["rails"]:
            colours = {c if isinstance(c, str) else c["color"] for c in cars}
            if len(colours) == 1:
                return True
    return False


def candidates(template, tries, rng):
    out = []
    seen = set()
    while len(out) < tries:
        sidings = deal(template, rng)
        if sidings is None or not decorate(template, sidings, rng) or already_complete(sidings):
            continue
        level = dict(template.get("keep", {}))
        level["sidings"] = sidings
        key = json.dumps(sidings, sort_keys=True)
        if key in seen:
            continue
        seen.add(key)
        out.append(level)
    return out


def strip(level):
    """The level without its obstacles (barriers, buttons, switches, locks, keys, bombs)."""
    out = {"sidings": []}
    for s in level["sidings"]:
        t = dict(s)
        cars = []
        for c in s["railcars"]:
            if isinstance(c, dict):
                c = {k: v for k, v in c.items() if k in ("color", "hidden")}
                if len(c) == 1:
                    c = c["color"]
            cars.append(c)
        t["railcars"] = cars
        out["sidings"].append(t)
    return out


def plain_moves(level, max_states=None):
    st = yard.stats_of(strip(level), max_states=max_states)
    return st.get("moves") or 10 ** 6


def search(template, tries=200, seed=1, max_states=None):
    rng = random.Random(seed)
    levels = candidates(template, tries, rng)
    with tempfile.TemporaryDirectory() as d:
        paths = []
        for i, level in enumerate(levels):
            p = os.path.join(d, "C%04d.json" % i)
            yard.save(level, p)
            paths.append(p)
        measured = yard.stats(paths, max_states=max_states)
        results = []
        for p, level in zip(paths, levels):
            st = measured.get(p)
            if st and "error" not in st:
                results.append((level, st))
    lo, hi = template.get("moves", [0, 999])
    dlo, dhi = template.get("dead", [0.0, 1.0])
    elo, ehi = template.get("explored", [0, 10 ** 12])
    good = [(lv, st) for lv, st in results
            if st["moves"] is not None and lo <= st["moves"] <= hi and dlo <= st["dead"] <= dhi
            and elo <= st["explored"] <= ehi]
    if template.get("matters"):
        good = [(lv, st) for lv, st in good if plain_moves(lv, max_states) < st["moves"]]
    # The most branching first: more reachable states per move of the solution.
    good.sort(key=lambda x: (-x[1]["moves"], -x[1]["dead"], -x[1]["reachable"]))
    return good, results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("template")
    ap.add_argument("--tries", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--show", type=int, default=3)
    ap.add_argument("--max-states", type=int)
    ap.add_argument("--pick", type=int, help="write the Nth candidate shown (from 1) to --out")
    ap.add_argument("--out", help="the level file to write")
    ap.add_argument("--passengers", type=int, default=0, help="passenger groups to add to --out")
    a = ap.parse_args()
    with open(a.template) as f:
        template = json.load(f)
    good, results = search(template, a.tries, a.seed, a.max_states)
    solved = [st["moves"] for _, st in results if st["moves"] is not None]
    print("measured %d, solved %d, in range %d; moves seen %s" %
          (len(results), len(solved), len(good), sorted(set(solved))), file=sys.stderr)
    for level, st in good[:a.show]:
        print(st["line"].split(": ", 1)[1], file=sys.stderr)
        print(yard.dumps(level))
    if a.pick and a.out:
        yard.save(good[a.pick - 1][0], a.out)
        if a.passengers:
            import passengers
            passengers.cmd_add(a.out, a.passengers, a.seed)
        print("wrote %s" % a.out, file=sys.stderr)


if __name__ == "__main__":
    main()
