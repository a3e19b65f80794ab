"""Bomb fuses: the fewest turns each bomb of a level needs for a win without boosters, and a
setting of that plus some slack, so that a bomb is beaten by sound play and not only by the
one perfect sequence.

    python3 tools/bombs.py tight FILE            the fewest turns per bomb (others as they are)
    python3 tools/bombs.py tune FILE --slack N   set each bomb to its fewest turns + N
    python3 tools/bombs.py pick TEMPLATE --out FILE [--tries N] [--target R]
        deal candidates from a gen.py template and write the one whose bomb needs about R (0.5) of the
        level's shortest win: a bomb to deal with early, not one that only the last move beats
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yard  # noqa: E402


def bombs(level):
    out = []
    for i, s in enumerate(level["sidings"]):
        for k, c in enumerate(s.get("railcars", [])):
            if isinstance(c, dict) and "bomb" in c:
                out.append((i, k))
    return out


def solvable(level):
    st = yard.stats_of(level, max_states=400000)
    if st.get("moves") is None and not st.get("complete", False):
        # Out of bound is no answer: taken as "unsolvable" it would mislead the search for the fewest.
        raise SystemExit("the search ran out of its bound: %s" % st.get("line", st.get("error", "")))
    return st.get("moves") is not None


def fewest(level, where):
    """The fewest turns of the bomb at `where` with the level still solvable (others as set)."""
    i, k = where
    original = level["sidings"][i]["railcars"][k]["bomb"]
    lo, hi = 1, max(original, 1)
    level["sidings"][i]["railcars"][k]["bomb"] = hi
    while not solvable(level):
        if hi >= 99:
            level["sidings"][i]["railcars"][k]["bomb"] = original
            return None
        hi = min(hi * 2, 99)  # the most turns a level file allows
        level["sidings"][i]["railcars"][k]["bomb"] = hi
    while lo < hi:
        mid = (lo + hi) // 2
        level["sidings"][i]["railcars"][k]["bomb"] = mid
        if solvable(level):
            hi = mid
        else:
            lo = mid + 1
    level["sidings"][i]["railcars"][k]["bomb"] = original
    return lo


def pick(a):
    import gen
    with open(a.file) as f:
        template = __import__("json").load(f)
    good, _ = gen.search(template, a.tries, a.seed, 300000)
    rows = []
    for level, st in good[:25]:
        need = [fewest(level, w) for w in bombs(level)]
        if None in need:
            continue
        rows.append((abs(max(need) / st["moves"] - a.target), need, st["moves"], level))
    if not rows:
        raise SystemExit("no candidate")
    rows.sort(key=lambda r: r[0])
    _, need, moves, level = rows[0]
    print("fewest turns %s in a %d-move level" % (need, moves))
    yard.save(level, a.out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["tight", "tune", "pick"])
    ap.add_argument("file")
    ap.add_argument("--slack", type=int, default=2)
    ap.add_argument("--out")
    ap.add_argument("--tries", type=int, default=1000)
    ap.add_argument("--target", type=float, default=0.5)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    if a.command == "pick":
        pick(a)
        return
    level = yard.load(a.file)
    places = bombs(level)
    if a.command == "tight":
        for where in places:
            print("bomb at %s rail %d: fewest turns %s" % (level["sidings"][where[0]]["id"], where[1],
                                                            fewest(level, where)))
        return
    # Each bomb with the others generous first, then set in turn.
    for i, k in places:
        level["sidings"][i]["railcars"][k]["bomb"] = 99
    for where in places:
        f = fewest(level, where)
        if f is None:
            raise SystemExit("no fuse makes the level solvable")
        i, k = where
        turns = min(f + a.slack, 99)
        level["sidings"][i]["railcars"][k]["bomb"] = turns
        print("bomb at %s rail %d: fewest %d, set %d" % (level["sidings"][i]["id"], k, f, turns))
    yard.save(level, a.file)


if __name__ == "__main__":
    main()
