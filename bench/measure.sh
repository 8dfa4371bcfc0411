#!/usr/bin/env bash
# Measures the whole program under Xvfb and prints the figures: first frame against a bare Qt window, peak memory, take and drawing time, CPU use idle and with music.
#
#   bench/measure.sh <builddir> [first-frame-runs] [cpu-runs]
#
# Needs the build's rimbelo, rimbelo_bare_window, rimbelo_first_frame_bench and
# rimbelo_take_bench (ninja -C <builddir>), and Xvfb and xdotool. Sound goes to
# SDL's dummy driver unless SDL_AUDIODRIVER says otherwise. Every figure is the
# median of repeated runs. A busy machine inflates the wall-clock figures; the
# take bench prints CPU time beside them.
set -euo pipefail

build=$(realpath "${1:?usage: bench/measure.sh <builddir> [first-frame-runs] [cpu-runs]}")
frame_runs=${2:-11}
cpu_runs=${3:-3}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is not installed" >&2; exit 1; }
done
for f in rimbelo bench/rimbelo_bare_window bench/rimbelo_first_frame_bench bench/rimbelo_take_bench; do
  [ -x "$build/$f" ] || { echo "measure.sh: $build/$f is missing (ninja -C $build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-measure.XXXXXX")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
xvfb_pid=""
game_pid=""
cleanup() {
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# ---- A private X server ----
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

median() { sort -g | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]}'; }

# ---- Start to first frame, and peak memory then ----
echo "== start to first complete frame (median of $frame_runs runs)"
# first_frame NAME PROGRAM: sets <NAME>_ms and <NAME>_hwm (KiB).
first_frame() {
  mkdir -p "$work/frame-$1"
  "$build/bench/rimbelo_first_frame_bench" "$frame_runs" "$work/frame-$1" "$2" \
    >"$work/frame-$1.txt" 2>"$work/frame-$1.err" || { cat "$work/frame-$1.err" >&2; exit 1; }
  printf -v "${1}_ms" '%s' "$(awk '/^median_ms/{print $2}' "$work/frame-$1.txt")"
  printf -v "${1}_hwm" '%s' "$(awk '/^median_hwm_kib/{print $2}' "$work/frame-$1.txt")"
}
first_frame game "$build/rimbelo"
first_frame bare "$build/bench/rimbelo_bare_window"
echo "rimbelo                          $game_ms ms   peak resident $((game_hwm / 1024)) MiB"
echo "bare Qt window                   $bare_ms ms   peak resident $((bare_hwm / 1024)) MiB"
if [ -x "$build/bench/rimbelo_bare_window_sdl" ]; then
  first_frame baresdl "$build/bench/rimbelo_bare_window_sdl"
  echo "bare Qt window + SDL2_mixer libs $baresdl_ms ms   peak resident $((baresdl_hwm / 1024)) MiB"
fi
ratio=$(awk -v a="$game_ms" -v b="$bare_ms" 'BEGIN{printf "%.2f", a / b}')
echo "ratio rimbelo / bare             $ratio"

# ---- CPU use over 10 s idle and 10 s with the game tune, peak memory in play ----
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v d="$1" -v t="$ticks" 'BEGIN{printf "%.2f", 100 * d / t / 10}'; }
hwm_kib() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }

echo "== CPU over 10 s idle and 10 s with the game tune (median of $cpu_runs runs)"
: >"$work/idle.txt"
: >"$work/music.txt"
: >"$work/hwm.txt"
for run in $(seq "$cpu_runs"); do
  folder="$work/cpu-$run"
  mkdir -p "$folder"
  cp "$build"/*.mid "$folder"/ 2>/dev/null || echo "   (no tunes in $build: the game plays silent)"
  (cd "$folder" && exec "$build/rimbelo") >"$work/game-$run.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^rimbelo$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "measure.sh: no window" >&2; exit 1; }
  sleep 2  # let the start-up work (audio warm-up) finish before measuring
  a=$(cpu_ticks "$game_pid"); sleep 10; b=$(cpu_ticks "$game_pid")
  idle=$(percent $((b - a)))
  xdotool mousemove --window "$window" 91 513 click --delay 0 1  # START
  sleep 2  # the tune is opened and starts
  a=$(cpu_ticks "$game_pid"); sleep 10; b=$(cpu_ticks "$game_pid")
  music=$(percent $((b - a)))
  hwm=$(hwm_kib "$game_pid")
  echo "run $run: idle $idle %, with music $music %, peak resident $((hwm / 1024)) MiB"
  echo "$idle" >>"$work/idle.txt"
  echo "$music" >>"$work/music.txt"
  echo "$hwm" >>"$work/hwm.txt"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
idle_cpu=$(median <"$work/idle.txt")
music_cpu=$(median <"$work/music.txt")
play_hwm=$(median <"$work/hwm.txt")
grep -hi -m 3 -e warn -e missing -e cannot "$work"/game-*.log 2>/dev/null | sort -u | sed 's/^/   program says: /' || true

# ---- One take and one hairetsu ----
echo "== one take and one hairetsu (offscreen, recorded sound)"
"$build/bench/rimbelo_take_bench" 2>/dev/null | tee "$work/take.txt"
take_ms=$(awk '/^take \(game goes on\)/{for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1)}' "$work/take.txt")
last_take_ms=$(awk '/^take that ends the game/{for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1)}' "$work/take.txt")
hairetsu_ms=$(awk '/^hairetsu/{for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1)}' "$work/take.txt")

# ---- Sound latency and loop gap, from the sound bench when it is built ----
for audio in "$build/bench/rimbelo_audio_bench" "$build/bench/audio_bench"; do
  if [ -x "$audio" ]; then
    echo "== sound ($(basename "$audio"))"
    (cd "$work" && "$audio") || echo "   (the sound bench failed)"
    break
  fi
done

# ---- Summary against the targets ----
verdict() { awk -v v="$1" -v t="$2" 'BEGIN{print (v <= t) ? "ok" : "MISSED"}'; }
echo "== summary"
printf '%-38s %12s %14s  %s\n' figure measured target verdict
printf '%-38s %12s %14s  %s\n' "first frame / bare window" "$ratio" "<= 1.6" "$(verdict "$ratio" 1.6)"
printf '%-38s %12s %14s  %s\n' "first frame (rimbelo)" "$game_ms ms" "~150 ms" "$(verdict "$game_ms" 150)"
printf '%-38s %12s %14s  %s\n' "peak resident, idle table" "$((game_hwm / 1024)) MiB" "< 60 MiB" "$(verdict $((game_hwm / 1024)) 59.999)"
printf '%-38s %12s %14s  %s\n' "peak resident, 10 s of play with music" "$((play_hwm / 1024)) MiB" "< 60 MiB" "$(verdict $((play_hwm / 1024)) 59.999)"
printf '%-38s %12s %14s  %s\n' "one take (game goes on)" "$take_ms ms" "<= 2 ms" "$(verdict "$take_ms" 2)"
printf '%-38s %12s %14s  %s\n' "one take that ends the game" "$last_take_ms ms" "<= 2 ms" "$(verdict "$last_take_ms" 2)"
printf '%-38s %12s %14s  %s\n' "one hairetsu" "$hairetsu_ms ms" "-" "-"
printf '%-38s %12s %14s  %s\n' "CPU, 10 s idle" "$idle_cpu %" "< 1 %" "$(verdict "$idle_cpu" 0.999)"
printf '%-38s %12s %14s  %s\n' "CPU, 10 s with the game tune" "$music_cpu %" "< 1.5 %" "$(verdict "$music_cpu" 1.499)"
