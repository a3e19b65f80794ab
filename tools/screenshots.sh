#!/bin/sh
# Makes the README's screenshots with the game itself: each one is the game in an offscreen window,
# playing a level (and a script of taps) with a fixed frame time, and writing the frame on which the
# script ends. Run from the repository root after building the release game:
#
#   cmake --preset release && cmake --build build/release --target yardmaster
#   tools/screenshots.sh            # writes docs/screenshots/*.png
#
# BUILD=build/debug tools/screenshots.sh uses another build; SIZE=720x1600 another window size.
set -eu

BUILD=${BUILD:-build/release}
SIZE=${SIZE:-540x1200}
OUT=docs/screenshots
GAME="$BUILD/src/app/yardmaster"
[ -x "$GAME" ] || { echo "screenshots: no game at $GAME (build it first)" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0

# shot NAME LEVEL SCRIPT [PROFILE]: LEVEL is a number or a level file; SCRIPT a yardmaster-sim
# script; PROFILE the player's saved profile (the game reads it from its data folder).
shot() {
    name=$1 level=$2 script=$3 profile=${4:-}
    data="$WORK/$name"
    mkdir -p "$data/Yardmaster/yardmaster"
    [ -z "$profile" ] || printf '{"USER":"%s"}' "$profile" > "$data/Yardmaster/yardmaster/profile.json"
    printf '%s' "$script" > "$WORK/$name.json"
    XDG_DATA_HOME="$data" "$GAME" --level "$level" --script "$WORK/$name.json" --size "$SIZE" \
        --dt 0.0166667 --frames 3000 --quit-after-script --screenshot "$OUT/$name.png"
    echo "$OUT/$name.png"
}

RICH='{\"level\":3,\"money\":740,\"gift_progress\":10,\"gift_level\":1,\"undo\":2,\"rail\":1,\"swap\":1,\"unlock\":3}'

# A level in play: a railcar on its way from siding D to the empty siding C, which flashes green.
shot play 20 '[{"tap":"D"},{"tap":"C"},{"wait":0.3}]'
# Hidden railcars: black, with a question mark, until they come to the open end.
shot hidden 6 '[{"wait":0.6}]'
# Passengers: a red railcar stops at their rail; they board and each pays a coin that flies to the counter.
shot passengers docs/showcase/passengers.json '[{"tap":"A"},{"tap":"B"},{"wait":1.7}]'
# Locks and keys: the green train leaves, and its key flies to the green padlock chained to a railcar.
shot locks 11 '[{"tap":"C"},{"tap":"D"},{"waitIdle":true},{"tap":"A"},{"tap":"D"},{"waitIdle":true},{"tap":"B"},{"tap":"A"},{"waitIdle":true},{"tap":"B"},{"tap":"C"},{"wait":1.66}]'
# A barrier and its floor button: the red railcars roll over the button and the purple barrier lifts.
shot barrier 16 '[{"tap":"B"},{"tap":"C"},{"waitIdle":true},{"tap":"A"},{"tap":"B"},{"wait":0.6}]'
# A points lever: the red railcar threw it on its way out of A, and the cyan barrier has turned.
shot switch 21 '[{"tap":"A"},{"tap":"C"},{"wait":0.8}]'
# A bomb counting down the moves, with its fuse and clock.
shot bomb 26 '[{"wait":0.6}]'
# ... and going off when its count runs out.
shot explosion docs/showcase/bomb.json \
    '[{"tap":"B"},{"tap":"D"},{"waitIdle":true},{"tap":"D"},{"tap":"B"},{"wait":1.55}]'
# The extra-rail booster lays its piece below the lead; a railcar has been sent into it.
shot extra-rail 30 '[{"booster":"rail"},{"waitIdle":true},{"tap":"C"},{"tap":"piece1"},{"waitIdle":true},{"wait":0.3}]' "$RICH"
# Trains leave in a burst of confetti; a won level ends in fireworks.
shot fireworks docs/showcase/finale.json '[{"tap":"A"},{"tap":"B"},{"waitIdle":true},{"tap":"A"},{"tap":"C"},{"wait":3.6}]'
# The gift screen, once ten trains have left.
shot gift 3 '[{"tapGift":true},{"wait":1.0}]' "$RICH"
# The settings screen.
shot settings 3 '[{"tapSettings":true},{"wait":1.0}]' "$RICH"
# Other screen shapes: the yard fills the width between the HUD and the boosters on each.
SIZE=450x1000 shot play-450x1000 43 '[{"wait":0.6}]'
SIZE=1080x1920 shot play-1080x1920 43 '[{"wait":0.6}]'
# When the yard is stuck, at a phone's size. B's blues fill C and no send is left: "No moves left",
# and the hand points at undo (the yard before was winnable), with the undo and retry buttons lit.
STUCK='{\"level\":26,\"money\":0,\"gift_progress\":0,\"gift_level\":1,\"undo\":2,\"rail\":0,\"swap\":0,\"unlock\":0}'
SIZE=390x844 shot stuck-no-moves 26 '[{"tap":"B"},{"tap":"C"},{"waitIdle":true},{"hint":true},{"wait":0.62}]' "$STUCK"
# D to C: moves are left, but the solver proves that none wins; the warning fades in.
SIZE=390x844 shot stuck-dead-end 30 '[{"tap":"D"},{"tap":"C"},{"waitIdle":true},{"wait":1.0}]'
# Thirty seconds without a move: the hand taps the siding to take from (then the one to send to).
SIZE=390x844 shot stuck-hint 38 '[{"wait":30.62}]'
