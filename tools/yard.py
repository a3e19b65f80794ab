"""Level-authoring helpers: read and write level files in the house style, run the level tool
(yardmaster-levels) on them, replay a solution to see where each railcar stops, and place
passengers where the railcars of their colour will come to rest.

Only for authoring: the game and its tests never run Python.
"""

import json
import os
import re
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "resources", "levels")
COLOURS = ["blue", "brown", "cyan", "green", "pink", "purple", "yellow", "red", "turquoise"]


def tool_path():
    """The level tool: $YM_LEVELS_TOOL, else the release build, else the debug build."""
    env = os.environ.get("YM_LEVELS_TOOL")
    if env:
        return env
    for preset in ("release", "debug"):
        path = os.path.join(ROOT, "build", preset, "src", "app", "yardmaster-levels")
        if os.path.exists(path):
            return path
    raise SystemExit("no yardmaster-levels: build it first (cmake --build build/release)")


def level_file(n):
    return os.path.join(LEVELS, "Level_%d.json" % n)


# --- Files ---------------------------------------------------------------------------------

def _compact(value):
    return json.dumps(value, separators=(", ", ": "))


def dumps(level):
    """The house style: one siding, passenger, element or tutorial step per line."""
    order = ["name", "sidings", "tutorial", "passengers", "barriers", "buttons", "switches",
             "firework", "gift", "boosters"]
    keys = [k for k in order if k in level] + [k for k in level if k not in order]
    lines = []
    for k in keys:
        v = level[k]
        if isinstance(v, list) and v:
            inner = ",\n".join("    " + _compact(x) for x in v)
            lines.append('  "%s": [\n%s\n  ]' % (k, inner))
        else:
            lines.append('  "%s": %s' % (k, _compact(v)))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def load(path):
    with open(path) as f:
        return json.load(f)


def save(level, path):
    with open(path, "w") as f:
        f.write(dumps(level))


# --- The level tool ------------------------------------------------------------------------

STATS = re.compile(
    r"^(?P<file>.*?): sidings (?P<sidings>\d+), rails (?P<rails>\d+), railcars (?P<railcars>\d+), "
    r"colours (?P<colours>\d+), mechanics (?P<mechanics>.*?), moves (?P<moves>.*?), "
    r"states explored (?P<explored>\d+), reachable (?P<reachable>\d+)(?P<more>\+?), "
    r"dead ends (?P<atmost>at most )?(?P<dead>[\d.]+)%")


def stats(paths, max_states=None, max_seconds=None):
    """Runs `stats` on the files; returns {path: dict} with moves None when unsolved."""
    args = [tool_path(), "stats"] + list(paths)
    if max_states:
        args += ["--max-states", str(max_states)]
    if max_seconds:
        args += ["--max-seconds", str(max_seconds)]
    out = subprocess.run(args, capture_output=True, text=True)
    result = {}
    for line in out.stdout.splitlines():
        m = STATS.match(line)
        if not m:
            continue
        d = m.groupdict()
        moves = int(d["moves"]) if d["moves"].isdigit() else None
        result[d["file"]] = {
            "line": line,
            "sidings": int(d["sidings"]), "rails": int(d["rails"]), "railcars": int(d["railcars"]),
            "colours": int(d["colours"]), "mechanics": d["mechanics"], "moves": moves,
            "explored": int(d["explored"]), "reachable": int(d["reachable"]),
            "complete": d["more"] == "" and d["atmost"] is None, "dead": float(d["dead"]) / 100.0,
        }
    for err in out.stderr.splitlines():
        for p in paths:
            if err.startswith(os.path.basename(p)) or err.startswith(p):
                result.setdefault(p, {"error": err})
    return result


def solve(path, ignore_tutorial=False):
    """The shortest solution as a list of (from, to) siding ids, or None."""
    args = [tool_path(), "solve", path]
    if ignore_tutorial:
        args.append("--ignore-tutorial")
    out = subprocess.run(args, capture_output=True, text=True)
    if out.returncode != 0:
        return None
    taps = [a["tap"] for a in json.loads(out.stdout) if "tap" in a]
    return list(zip(taps[0::2], taps[1::2]))


def stats_of(level, **kw):
    """Stats of a level given as a dict (written to a temporary file)."""
    with tempfile.TemporaryDirectory() as d:
        p = os.path.join(d, "L.json")
        save(level, p)
        return stats([p], **kw).get(p, {"error": "no output"})


def solve_of(level, **kw):
    with tempfile.TemporaryDirectory() as d:
        p = os.path.join(d, "L.json")
        save(level, p)
        return solve(p, **kw)


# --- A replay of a known solution ------------------------------------------------------------
# Barriers, buttons and bombs only decide which moves are allowed, and the moves come from the
# solver, so the replay leaves them out: it only tracks where the railcars are.

def _car(c):
    if isinstance(c, str):
        return {"color": c}
    return dict(c)


def replay(level, moves):
    """Plays the moves; returns the list of stops: (move index, siding id, rail, colour), with the
    revealed hidden railcars too (passengers board those where they stand)."""
    sid = {s["id"]: s for s in level["sidings"]}
    yard = {s["id"]: [_car(c) for c in s.get("railcars", [])] for s in level["sidings"]}
    stops = []
    # As in the game, every key opens the first lock of its colour in the level's order, chosen
    # once at the start: a second lock of that colour never opens.
    first_lock = {}
    for s in level["sidings"]:
        for c in yard[s["id"]]:
            if "lock" in c:
                first_lock.setdefault(c["lock"], c)

    def complete(i):
        s = sid[i]
        cars = yard[i]
        if not s.get("locomotive", True) or len(cars) != s["rails"]:
            return False
        return all(c["color"] == cars[0]["color"] and not c.get("hidden") for c in cars)

    def depart(first):
        queue = [first]
        done = {first}
        while queue:
            i = queue.pop(0)
            keys = [c["key"] for c in yard[i] if "key" in c]
            yard[i] = []
            for k in keys:
                lock = first_lock.get(k)
                if lock is None or "lock" not in lock:
                    continue
                for j in [s["id"] for s in level["sidings"]]:
                    if any(c is lock for c in yard[j]):
                        del lock["lock"]
                        lock.pop("hidden", None)
                        if j not in done and complete(j):
                            done.add(j)
                            queue.append(j)
                        break

    for n, (a, b) in enumerate(moves):
        src, dst = yard[a], yard[b]
        colour = src[-1]["color"]
        run = 0
        while run < len(src):
            c = src[-1 - run]
            if c["color"] != colour or c.get("hidden") or c.get("lock"):
                break
            run += 1
        sent = min(run, sid[b]["rails"] - len(dst))
        moved = [src.pop() for _ in range(sent)]
        # Reveal the hidden railcars of one colour behind the run.
        k = len(src) - 1
        if k >= 0:
            behind = src[k]["color"]
            while k >= 0 and src[k].get("hidden") and src[k]["color"] == behind:
                del src[k]["hidden"]
                stops.append((n, a, k, behind))
                k -= 1
        for c in moved:
            dst.append(c)
            stops.append((n, b, len(dst) - 1, c["color"]))
        if complete(b) and not any(c.get("lock") for c in dst):
            depart(b)
    won = all(not cars for cars in yard.values())
    return stops, won


def place_passengers(level, moves, count=3, per_group=(1, 3), prefer_late=True):
    """Passengers for `count` spots where railcars of a colour stop during the solution: each spot
    gets one group of 1..3 of that colour. Spots on a siding's head rails are skipped when the
    same siding starts with cars there (they never stop there)."""
    stops, won = replay(level, moves)
    if not won:
        raise ValueError("the moves do not win the level")
    seen = set()
    spots = []
    for (n, siding, rail, colour) in stops:
        key = (siding, rail, colour)
        if key in seen:
            continue
        seen.add(key)
        spots.append((n, siding, rail, colour))
    return spots
