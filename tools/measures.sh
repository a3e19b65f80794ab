#!/bin/sh
# Takes the README's measures on this machine, from the release build (run from the repository root
# after `cmake --preset release && cmake --build build/release`):
#  - BM_Measures: Level 49 and an empty frame at 720x1600, drawn in every frame, and Level 49 standing
#    still: draw calls by pass, triangles, CPU time per frame;
#  - the game's peak memory (RSS) after 300 and after 3,000 frames of Level 49 at 720x1600, with and
#    without shadows; --fps has every frame drawn, as if the yard never stood still;
#  - the CPU the game takes while Level 49 stands still: ten seconds, from four seconds after its
#    start (when the level has loaded and its ambient clips have come to rest).
# It takes about a quarter of an hour on the software renderer. BUILD=build/debug uses another build.
set -eu

BUILD=${BUILD:-build/release}
GAME="$BUILD/src/app/yardmaster"
BENCH="$BUILD/bench/yardmaster-bench"
for exe in "$GAME" "$BENCH"; do
    [ -x "$exe" ] || { echo "measures: no $exe (build it first)" >&2; exit 1; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA"

"$BENCH" --benchmark_filter=BM_Measures

# peak FRAMES [OPTIONS]: the game's largest resident size over FRAMES drawn frames, in MB.
peak() {
    frames=$1
    shift
    /usr/bin/time -f "%M" "$GAME" --level 49 --size 720x1600 --fps --frames "$frames" "$@" 2>&1 >/dev/null |
        tail -n 1 | awk '{printf "%.0f", $1 / 1024}'
}
for shadows in "" --no-shadows; do
    label=${shadows:-"--shadows"}
    echo "RSS $label: $(peak 300 $shadows) MB after 300 frames, $(peak 3000 $shadows) MB after 3000"
done

"$GAME" --level 49 --size 720x1600 >/dev/null 2>&1 &
pid=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 4
before=$(cpu)
sleep 10
after=$(cpu)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "still yard: $(echo "$before $after $ticks" | awk '{printf "%.3f", ($2 - $1) / $3 / 10}') of one core over ten seconds"
