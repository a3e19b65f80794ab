"""The extra-rail booster's level: how much one more rail (the booster's first piece is a one-rail
siding without a locomotive) eases a yard, and a short sequence of moves into a jam that has no
win without it but has one with it.

    python3 tools/booster.py ease FILE          moves and dead ends with 0, 1 and 2 extra rails
    python3 tools/booster.py jam FILE [--tries N]   the shortest found jam the extra rail rescues

Only for yards of plain railcars without barriers (the booster's level is one).
"""

import argparse
import copy
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yard  # noqa: E402


def with_extra(level, rails):
    out = copy.deepcopy(level)
    out.pop("passengers", None)
    if rails:
        out["sidings"].append({"id": "X", "rails": rails, "locomotive": False, "railcars": []})
    return out


def ease(level):
    for rails in (0, 1, 2):
        st = yard.stats_of(with_extra(level, rails), max_states=300000)
        print("%d extra rails: moves %s, dead ends %.1f%%" % (rails, st.get("moves"), 100 * st.get("dead", 1)))


def jam(level, tries, seed):
    ids = [s["id"] for s in level["sidings"]]
    rails = {s["id"]: s["rails"] for s in level["sidings"]}
    loco = {s["id"]: s.get("locomotive", True) for s in level["sidings"]}

    def legal(y):
        out = []
        for a in ids:
            if not y[a]:
                continue
            for b in ids:
                if a != b and len(y[b]) < rails[b] and (not y[b] or y[b][-1] == y[a][-1]):
                    out.append((a, b))
        return out

    def apply(y, m):
        a, b = m
        y = copy.deepcopy(y)
        c = y[a][-1]
        run = 0
        while run < len(y[a]) and y[a][-1 - run] == c:
            run += 1
        for _ in range(min(run, rails[b] - len(y[b]))):
            y[b].append(y[a].pop())
        if loco[b] and len(y[b]) == rails[b] and len(set(y[b])) == 1:
            y[b] = []
        return y

    def as_level(y, extra):
        sidings = [{"id": i, "rails": rails[i], "locomotive": loco[i], "railcars": list(y[i])} for i in ids]
        return with_extra({"sidings": sidings}, extra)

    rng = random.Random(seed)
    start = {s["id"]: list(s.get("railcars", [])) for s in level["sidings"]}
    best = None
    for _ in range(tries):
        y, moves = start, []
        for _ in range(rng.randint(2, 5)):
            options = legal(y)
            if not options:
                break
            moves.append(rng.choice(options))
            y = apply(y, moves[-1])
        if not any(y.values()) or (best and len(moves) >= len(best[0])):
            continue
        if yard.stats_of(as_level(y, 0)).get("moves") is not None:
            continue
        rescue = yard.stats_of(as_level(y, 1)).get("moves")
        if rescue is not None:
            best = (moves, rescue)
    if not best:
        raise SystemExit("no jam found")
    print("moves %s jam the yard; with one extra rail it is won in %d more" % (best[0], best[1]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["ease", "jam"])
    ap.add_argument("file")
    ap.add_argument("--tries", type=int, default=300)
    ap.add_argument("--seed", type=int, default=5)
    a = ap.parse_args()
    level = yard.load(a.file)
    if a.command == "ease":
        ease(level)
    else:
        jam(level, a.tries, a.seed)


if __name__ == "__main__":
    main()
