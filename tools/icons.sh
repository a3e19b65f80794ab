#!/bin/sh
# Makes the browser build's app icons with the game itself (yardmaster --icon, in an offscreen
# window), at the sizes the web app manifest names. Run from the repository root after building
# the release game:
#
#   cmake --preset release && cmake --build build/release --target yardmaster
#   tools/icons.sh            # writes web/icons/icon-192.png and icon-512.png
#
# BUILD=build/debug tools/icons.sh uses another build.
set -eu

BUILD=${BUILD:-build/release}
OUT=web/icons
GAME="$BUILD/src/app/yardmaster"
[ -x "$GAME" ] || { echo "icons: no game at $GAME (build it first)" >&2; exit 1; }
mkdir -p "$OUT"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0
for size in 192 512; do
    "$GAME" --icon --size "${size}x$size" --frames 3 --screenshot "$OUT/icon-$size.png"
    echo "$OUT/icon-$size.png"
done
