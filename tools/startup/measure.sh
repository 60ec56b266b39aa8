#!/usr/bin/env bash
# measure.sh [GAME] [RUNS]
# Time from the program's start to its first presented frame in a real window (the preloader),
# under Xvfb with the SDL probe of ../shared/tools/sdl-probe. Prints every run's figure and the
# median, in milliseconds. Needs Xvfb, gcc, pkg-config and SDL2's headers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/motorcycle}
runs=${2:-5}
probe=${PROBE_DIR:-$here/../../../shared/tools/sdl-probe}
[ -f "$probe/shim.c" ] || { echo "measure.sh: no SDL probe at $probe (set PROBE_DIR)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "measure.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
out=$(mktemp -d)
gcc -O2 -shared -fPIC -o "$out/probe.so" "$probe/shim.c" $(pkg-config --cflags sdl2) -ldl
gcc -O2 -o "$out/launch" "$probe/launch.c"
disp=:$((100 + RANDOM % 50))
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$out"' EXIT
sleep 1
times=()
for i in $(seq "$runs"); do
  rm -rf "$out/save"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy SHIM_WIN_W=640 SHIM_WIN_H=480 SHIM_OUT="$out/probe.txt" SHIM_PRELOAD="$out/probe.so" \
    "$out/launch" "$game" --windowed --frames 10 --save-dir "$out/save" >/dev/null 2>&1
  t=$(sed -n 's/^T *\([0-9.]*\) ms .*first SDL_RenderPresent.*/\1/p' "$out/probe.txt" | head -1)
  times+=("$t")
  echo "run $i: first present at $t ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median first present: " a[int((NR+1)/2)] " ms"}'
