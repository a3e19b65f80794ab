"""Writes resources/levels/README.md: the table of the game's levels with the figures of
`yardmaster-levels stats`, and checks on the way that the shortest wins grow on the whole.

    python3 tools/readme.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yard  # noqa: E402

LEVELS = 49

# What each level teaches or combines.
TEACHES = {
    1: "Tutorial: tap a siding, then the siding its railcar goes to; a full siding of one colour leaves",
    2: "Tutorial: a run of one colour moves together",
    3: "Tutorial: a siding without a locomotive parks railcars and never leaves",
    4: "Three colours through one small buffer",
    5: "**Hidden railcars** (the tutorial's move uncovers one)",
    6: "Hidden railcars two deep",
    7: "Plain play: three colours rotated through one empty siding",
    8: "**Passengers** (the tutorial sets a pink railcar down beside its passengers)",
    9: "Hidden railcars with passengers",
    10: "Plain play on longer sidings",
    11: "**Locks and keys**: the locked train waits for the key's train",
    12: "A locked railcar at a siding's head",
    13: "Breather: hidden railcars",
    14: "Locks with hidden railcars on five sidings",
    15: "Six-rail sidings",
    16: "**Barriers and floor buttons** (the tutorial drives over the button)",
    17: "A barrier splits the lead until a move at A presses its button",
    18: "Breather: hidden railcars",
    19: "The lock sits behind a gate",
    20: "Plain play: five sidings of five",
    21: "**Lever switches** (the tutorial throws the lever); each pass toggles the gate",
    22: "A lever on a buffer: every park or pick-up there flips the gate; two small buffers",
    23: "Breather: a lock among hidden railcars",
    24: "A button gate and a lever gate together",
    25: "Sidings of two lengths (a short train can strand railcars) with a lock",
    26: "**Bombs**: clear the bomb's siding before the count runs out",
    27: "A bomb to defuse first, then the rest",
    28: "Breather: hidden railcars",
    29: "A bomb among hidden railcars",
    30: "**The extra-rail booster**: a tight yard where two hasty moves jam it for good, unless "
        "the booster adds a rail",
    31: "Two trains of one colour",
    32: "Two locks whose keys wait behind a gate",
    33: "Breather: hidden railcars",
    34: "The buffer sits behind a lever gate; hidden railcars",
    35: "A bomb and a lock",
    36: "Breather: six short sidings, five colours",
    37: "Hidden railcars, a button gate and a lever gate",
    38: "Sidings of odd lengths: every short train can strand railcars",
    39: "Breather: a lock among hidden railcars",
    40: "A bomb with a lever gate",
    41: "Two locks, hidden railcars and a button gate",
    42: "Breather: six sidings, hidden railcars",
    43: "Seven sidings, six colours",
    44: "A bomb, a lock and hidden railcars",
    45: "Breather: six-rail sidings",
    46: "Two lever gates and a lock on six sidings",
    47: "Every mechanic at once",
    48: "Breather before the finale",
    49: "Finale: seven sidings, five colours, hidden railcars, a lock and a gate",
}

HEAD = """# Levels

`Level_1.json` to `Level_49.json` are the game's levels in the order the player meets them (the
level file format, every key with an example, is in `docs/LEVEL_FORMAT.md`; levels from 50 on
replay levels 3 to 49 at random). Every level is solvable without boosters:
`tests/solver/AllLevelsTest.cpp` solves each one and plays the shortest win through the headless
game.

The figures come from `yardmaster-levels stats resources/levels/Level_*.json`: *moves* is the
shortest win (with the tutorial's moves where there is one), *dead ends* the share of the reachable
yards from which no win is left. Mechanics in **bold** are met for the first time there.

| # | Name | Teaches or combines | Sidings | Railcars | Colours | Mechanics | Moves | Dead ends |
|---|------|---------------------|---------|----------|---------|-----------|-------|-----------|
"""

TAIL = """
## How the difficulty goes

- **Levels 1 to 3** teach the taps with tutorials, two or three moves on three sidings; level 4
  is the first one played freely, in five moves.
- **Each mechanic arrives alone**, in a small yard of three to six moves (levels 5, 8, 11, 16, 21
  and 26), often with a tutorial move that shows it, and is combined with the others only after a
  level or two of plain play. From level 8 on most levels have passengers, whose fares buy the
  boosters; the levels that bring a new mechanic leave them out.
- **The middle** (levels 17 to 33) mostly takes 9 to 15 moves on four or five sidings, with the
  new mechanics and the breathers below that; **the end** (34 to 49) climbs to 20 and more on six
  and seven sidings, with the finale at 23. On average the three thirds of the game take about
  MEANS moves.
- **Breathers** follow the hard levels: 13, 18, 23, 28, 33, 36, 39, 42, 45 and 48 drop back by a
  few moves and have few dead ends.
- **Dead ends** stay low while the yards have room; they jump where sidings of different lengths
  meet (levels 25 and 38: a short siding full of one colour leaves at once and can strand the rest
  of that colour) and on the booster's level 30, where two reachable yards in five are dead ends and
  almost none are with one more rail.
- **Bombs** always leave turns to spare: every bomb level is still won with each fuse two turns
  shorter (the test checks it), and the fuses were set three or four turns above the fewest that
  win.

## Tools

The levels were made with the scripts in `tools/` (Python 3, for authoring only): `gen.py` deals
random fillings of a yard template and keeps those whose shortest win and dead-end share fall in a
range, `passengers.py` puts passengers where the shortest win stops railcars of their colour and
checks in `yardmaster-sim` that they all board, `bombs.py` picks yards whose bomb must be dealt
with early and sets each fuse to the fewest turns that win plus some slack, `booster.py` measures
how much one extra rail eases a yard and finds the jam it rescues, and `readme.py` writes this
file. `tools/yards/` keeps the yard template each generated level was dealt from; the pick among the
candidates and the level's name were made by hand, and levels 1, 2, 3, 5 and 7 were laid out by
hand.
"""


def main():
    paths = [yard.level_file(n) for n in range(1, LEVELS + 1)]
    figures = yard.stats(paths)
    rows = []
    moves = []
    for n, p in enumerate(paths, start=1):
        st = figures[p]
        if "error" in st or st["moves"] is None:
            raise SystemExit("%s: %s" % (p, st.get("error", "not solved")))
        level = yard.load(p)
        mechanics = st["mechanics"].replace(" ", ", ")
        dead = ("%.1f%%" if st["complete"] else "at most %.1f%%") % (st["dead"] * 100)
        rows.append("| %d | %s | %s | %d | %d | %d | %s | %d | %s |" % (
            n, level["name"], TEACHES[n], st["sidings"], st["railcars"], st["colours"], mechanics,
            st["moves"], dead))
        moves.append(st["moves"])
    # The thirds the level test compares: 1-16, 17-33, 34-49.
    means = [sum(moves[a - 1:b]) / (b - a + 1) for a, b in ((1, 16), (17, 33), (34, LEVELS))]
    print("mean moves by thirds: %s" % ", ".join("%.1f" % m for m in means))
    if not means[0] < means[1] < means[2]:
        raise SystemExit("the moves do not grow on the whole")
    with open(os.path.join(yard.LEVELS, "README.md"), "w") as f:
        tail = TAIL.replace("MEANS", ", ".join("%.0f" % m for m in means[:-1]) + " and %.0f" % means[-1])
        f.write(HEAD + "\n".join(rows) + "\n" + tail)


if __name__ == "__main__":
    main()
