#!/usr/bin/env bash
# measure.sh [GAME] [RUNS]
# Time from the program's start to its first frames in a real window under Xvfb, with the SDL
# probe of ../shared/tools/sdl-probe: the first present (the window cleared as soon as the
# renderer exists) and the second, the first game frame (the preloader). Prints every run's
# figures and the medians, in milliseconds. Needs Xvfb, gcc, pkg-config and SDL2's headers.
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
for i in $(seq "$runs"); do
  rm -rf "$out/save"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy SHIM_WIN_W=640 SHIM_WIN_H=480 SHIM_OUT="$out/probe.txt" SHIM_PRELOAD="$out/probe.so" \
    "$out/launch" "$game" --windowed --frames 10 --save-dir "$out/save" >/dev/null 2>&1
  # The probe logs the second present only when it came late (over a frame after the first); an
  # unlogged one came within a frame, so the first present plus a frame bounds it.
  python3 - "$out/probe.txt" "$i" <<'PY' >>"$out/runs.txt"
import re, sys
p = open(sys.argv[1]).read()
first = float(re.search(r"^T\s+([\d.]+) ms .*first SDL_RenderPresent", p, re.M).group(1))
late = re.search(r"^late present #1 at ([\d.]+) ms", p, re.M)
game = float(late.group(1)) if late else first + 1000 / 30
print(f"{first:.0f} {game:.0f}")
print(f"run {sys.argv[2]}: first present {first:.0f} ms, first game frame {game:.0f} ms", file=sys.stderr)
PY
done
sort -n -k2 "$out/runs.txt" | awk '{f[NR]=$1; g[NR]=$2} END {m=int((NR+1)/2); print "median first game frame: " g[m] " ms"}'
sort -n -k1 "$out/runs.txt" | awk '{f[NR]=$1} END {m=int((NR+1)/2); print "median first present: " f[m] " ms"}'
