#!/bin/sh
# Screenshots of every track at several moments of an autopilot race, for looking at the road
# picture (crests, bends, bridges, the finish): out/slotNN_fFFFF.png and out/slotNN_finish.png.
#
#   tools/shots/race_shots.sh [OUT_DIR] [SLOTS] [FRAMES]
#     OUT_DIR  default shots/            SLOTS   default "1 2 ... 15"
#     FRAMES   default "150 260 450 750 1100 1500 2000 2600 3300"
# Runs build/motorcycle headless with seed 1; a frame past the end of a race is skipped.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
bin="$here/build/motorcycle"
out=${1:-shots}
slots=${2:-"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"}
frames=${3:-"150 260 450 750 1100 1500 2000 2600 3300"}
[ -x "$bin" ] || { echo "race_shots: build the game first ($bin is missing)" >&2; exit 1; }
mkdir -p "$out"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
for slot in $slots; do
    tag=$(printf 'slot%02d' "$slot")
    set --
    for f in $frames; do set -- "$@" --screenshot-at "$f" "$out/${tag}_f$(printf '%04d' "$f").png"; done
    "$bin" --headless --race "$slot" --autopilot --seed 1 --save-dir "$save/$slot" \
        --until racePhase=results --screenshot "$out/${tag}_finish.png" "$@" >/dev/null 2>&1 ||
        echo "race_shots: slot $slot failed" >&2
done
echo "race_shots: pictures in $out"
