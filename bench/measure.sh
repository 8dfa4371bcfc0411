#!/usr/bin/env bash
# Measures the whole program under Xvfb and prints every figure with its verdict: first paint against bare Qt windows, clicks to the last change on the table, CPU, memory, takes, sound.
#
#   bench/measure.sh <builddir> [rounds] [click-runs] [click-games]
#
# Needs the build's programs (ninja -C <builddir>): rimbelo, and in bench/
# rimbelo_bare_window, rimbelo_bare_window_sdl, rimbelo_first_frame_bench,
# rimbelo_click_bench, rimbelo_take_bench and rimbelo_audio_bench; and Xvfb and xdotool.
# Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#
# The programs compared are run by turns, round after round (game, bare
# window, bare window linking our audio libraries, game, ...), so that a
# change in the machine's load falls on all of them alike; each figure is a
# median, and each ratio the median of the round-by-round ratios. A busy
# machine still inflates the wall-clock figures: the load is printed first.
set -euo pipefail

build=$(realpath "${1:?usage: bench/measure.sh <builddir> [rounds] [click-runs] [click-games]}")
rounds=${2:-11}
click_runs=${3:-5}
click_games=${4:-3}  # games played to their end in each fresh start
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is not installed" >&2; exit 1; }
done
for f in rimbelo bench/rimbelo_bare_window bench/rimbelo_bare_window_sdl bench/rimbelo_first_frame_bench \
         bench/rimbelo_click_bench bench/rimbelo_take_bench; do
  [ -x "$build/$f" ] || { echo "measure.sh: $build/$f is missing (ninja -C $build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-measure.XXXXXX")
mkdir -m 700 "$work/runtime" "$work/run"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$build"/*.mid "$work/run"/ 2>/dev/null || echo "   (no tunes in $build: the game plays silent)"
xvfb_pid=""
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}" $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "== $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(uname -sr); load average $(load) (1, 5, 15 min)"

# ---- A private X server ----
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

median() { sort -g | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]}'; }
frame_of() { awk -v ms="$1" 'BEGIN{printf "%.2f", ms / (1000 / 60)}'; }

# ---- Start to first complete frame, by turns ----
echo "== start to first complete frame: rimbelo, bare Qt window, bare Qt window + our audio libraries ($rounds rounds)"
"$build/bench/rimbelo_first_frame_bench" "$rounds" "$work/run" "$build/rimbelo" \
  "$build/bench/rimbelo_bare_window" "$build/bench/rimbelo_bare_window_sdl" | tee "$work/frame.txt"
field() { awk -v k="$1" -v i="$2" '$1 == k && $2 == i {print $3}' "$work/frame.txt"; }
game_ms=$(field median_ms 1)
bare_ms=$(field median_ms 2)
floor_ms=$(field median_ms 3)
game_hwm=$(field median_hwm_kib 1)
ratio_bare=$(field median_ratio 1/2)
ratio_floor=$(field median_ratio 1/3)
echo "rimbelo $game_ms ms, bare window $bare_ms ms, bare window + audio libraries $floor_ms ms;" \
     "paired ratios $ratio_bare and $ratio_floor"

# ---- Clicks in the real window ----
echo "== clicks: XTest press (START: release) to the last XDamage inside the table ($click_runs fresh starts, $click_games games each)"
"$build/bench/rimbelo_click_bench" "$build/rimbelo" "$work/run" "$click_runs" "$click_games" >"$work/click.txt" 2>"$work/click.err" ||
  { cat "$work/click.err" >&2; echo "measure.sh: the click bench failed" >&2; }
sed -n '/^== click/,$p' "$work/click.txt" | tail -n +2
click_column() { awk -v k="$1" -v c="$2" '{kind = $1; for (i = 2; i <= NF - 4; ++i) kind = kind " " $i} kind == k {print $(NF - c)}' "$work/click.txt"; }

# ---- CPU side by side: the game and a bare Qt window of the same size ----
echo "== CPU over 10 s: the idle table, then the game tune playing; a bare Qt window beside it over the same seconds"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v d="$1" -v t="$ticks" 'BEGIN{printf "%.2f", 100 * d / t / 10}'; }
hwm_kib() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }
(cd "$work/run" && exec "$build/rimbelo") >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
"$build/bench/rimbelo_bare_window" >/dev/null 2>&1 &
bare_pid=$!
pids+=("$bare_pid")
sleep 3  # both windows up, the game's audio warmed up
g0=$(cpu_ticks "$game_pid"); b0=$(cpu_ticks "$bare_pid"); sleep 10
g1=$(cpu_ticks "$game_pid"); b1=$(cpu_ticks "$bare_pid")
idle_cpu=$(percent $((g1 - g0)))
bare_idle_cpu=$(percent $((b1 - b0)))
window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^rimbelo$' 2>/dev/null | head -n 1) || true
[ -n "$window" ] && xdotool mousemove --window "$window" 91 513 click --delay 0 1 || echo "   (could not press START)"
sleep 2  # the tune is opened and starts
g0=$(cpu_ticks "$game_pid"); b0=$(cpu_ticks "$bare_pid"); sleep 10
g1=$(cpu_ticks "$game_pid"); b1=$(cpu_ticks "$bare_pid")
music_cpu=$(percent $((g1 - g0)))
bare_music_cpu=$(percent $((b1 - b0)))
play_hwm=$(hwm_kib "$game_pid")
kill "$game_pid" "$bare_pid" 2>/dev/null || true
wait "$game_pid" "$bare_pid" 2>/dev/null || true
pids=()
printf '%-34s %10s %12s\n' "" rimbelo "bare window"
printf '%-34s %8s %% %10s %%\n' "idle table" "$idle_cpu" "$bare_idle_cpu"
printf '%-34s %8s %% %10s %%\n' "game tune playing" "$music_cpu" "$bare_music_cpu"
echo "peak resident after 10 s of play: $((play_hwm / 1024)) MiB"
grep -hi -m 3 -e warn -e missing -e cannot "$work/game.log" 2>/dev/null | sort -u | sed 's/^/   program says: /' || true

# ---- One take and one hairetsu, offscreen; the record file on the build's disk ----
echo "== one take, one hairetsu and one record file write (offscreen, recorded sound, record file in $build)"
(cd "$build" && QT_QPA_PLATFORM=offscreen "$build/bench/rimbelo_take_bench" 600 "$build") 2>/dev/null | tee "$work/take.txt"
take_field() { awk -v k="$1" 'index($0, k) == 1 {for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1)}' "$work/take.txt"; }
take_ms=$(take_field "take (game goes on)")
last_take_ms=$(take_field "take that ends the game")
hairetsu_ms=$(take_field "hairetsu")
write_ms=$(take_field "record file write")

# ---- Sound: the sound bench's own figures ----
effect_ms="" added_ms="" stop_ratio="" game_seam_mean="" game_seam_max="" win_seam_mean="" win_seam_max=""
if [ -x "$build/bench/rimbelo_audio_bench" ]; then
  echo "== sound (rimbelo_audio_bench)"
  (cd "$work" && "$build/bench/rimbelo_audio_bench") >"$work/audio.txt" 2>&1 || echo "   (the sound bench failed)"
  cat "$work/audio.txt"
  # Medians of each effect from the idle open output and over a running one; the worst stop;
  # each looping tune's seam (mean and worst).
  effect_median() { awk -v how="$1" -v name="$2" 'index($0, name ", call to sound (" how ")") {for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1)}' "$work/audio.txt"; }
  for name in sentaku.wav toru.wav torikesi.wav; do
    held=$(effect_median "output open, idle" "$name")
    running=$(effect_median "output running" "$name")
    [ -n "$held" ] && [ -n "$running" ] || continue
    effect_ms=$(awk -v a="$held" -v b="${effect_ms:-0}" 'BEGIN{print (a > b) ? a : b}')
    added_ms=$(awk -v a="$held" -v r="$running" -v b="${added_ms:--1000}" 'BEGIN{d = a - r; print (d > b) ? d : b}')
  done
  stop_ratio=$(awk '/stop step \/ normal step \(worst case\):/{print $NF}' "$work/audio.txt")
  seam_of() { awk -v t="$1" -v k="$2" 'index($0, "  " t " (") == 1 {for (i = 1; i <= NF; i++) if ($i == k) print $(i + 1)}' "$work/audio.txt"; }
  game_seam_mean=$(seam_of rimbelo.mid mean) game_seam_max=$(seam_of rimbelo.mid max)
  win_seam_mean=$(seam_of yatta.mid mean) win_seam_max=$(seam_of yatta.mid max)
else
  echo "== sound: $build/bench/rimbelo_audio_bench is not built"
fi
echo "== (on a real sound server: bash bench/sound_server.sh $build)"

# ---- Summary against the targets ----
verdict() {
  [ -n "$1" ] || { echo "not measured"; return; }
  awk -v v="$1" -v t="$2" 'BEGIN{print (v <= t) ? "ok" : "MISSED"}'
}
row() { printf '%-46s %14s %12s  %s\n' "$1" "$2" "$3" "$4"; }
echo "== summary ($(date -u '+%Y-%m-%d %H:%M UTC'), load average now $(load))"
row figure measured target verdict
row "first frame / bare window + audio libraries" "$ratio_floor" "<= 1.2" "$(verdict "$ratio_floor" 1.2)"
row "first frame / bare window" "$ratio_bare" "<= 1.6" "$(verdict "$ratio_bare" 1.6)"
row "first frame (rimbelo)" "$game_ms ms" "-" "(bare $bare_ms, with audio libs $floor_ms)"
row "peak resident, first frame" "$((game_hwm / 1024)) MiB" "< 60 MiB" "$(verdict $((game_hwm / 1024)) 59.999)"
row "peak resident, 10 s of play with music" "$((play_hwm / 1024)) MiB" "< 60 MiB" "$(verdict $((play_hwm / 1024)) 59.999)"
for kind in "first START" "later START" "pick" "cancel" "take" "game-ending take" "game-ending take (win)"; do
  ms=$(click_column "$kind" 2)
  n=$(click_column "$kind" 3)
  row "click to last change: $kind" "${ms:--} ms" "<= 16.7 ms" \
      "$(verdict "$ms" 16.7)${ms:+ ($(frame_of "$ms") frame, median of $n)}"
done
# The winning take's tail: one click in ten may take this long.
win_p90=$(click_column "game-ending take (win)" 1)
row "click to last change: winning take, 90th pct" "${win_p90:--} ms" "<= 16.7 ms" \
    "$(verdict "$win_p90" 16.7)${win_p90:+ ($(frame_of "$win_p90") frame)}"
row "one take (game goes on), offscreen" "$take_ms ms" "<= 2 ms" "$(verdict "$take_ms" 2)"
row "one take that ends the game, offscreen" "$last_take_ms ms" "<= 2 ms" "$(verdict "$last_take_ms" 2)"
row "record file write (sabe, on the build's disk)" "${write_ms:--} ms" "-" "-"
row "one hairetsu" "$hairetsu_ms ms" "-" "-"
# CPU is counted in the kernel's ticks: 0.1 % of 10 s is one tick, the finest step there is.
row "CPU, 10 s idle (bare window: $bare_idle_cpu %)" "$idle_cpu %" "<= bare + 0.1 %" \
    "$(verdict "$idle_cpu" "$(awk -v b="$bare_idle_cpu" 'BEGIN{print b + 0.1}')")"
row "CPU, 10 s game tune (bare window: $bare_music_cpu %)" "$music_cpu %" "< 1.5 %" "$(verdict "$music_cpu" 1.499)"
row "sound effect, call to first sample (slowest)" "${effect_ms:--} ms" "<= 30 ms" "$(verdict "$effect_ms" 30)"
row "  added by the idle output (idle - running)" "${added_ms:--} ms" "<= 5 ms" "$(verdict "$added_ms" 5)"
row "largest step at a stop / the sound's normal" "${stop_ratio:--}" "<= 1" "$(verdict "$stop_ratio" 1)"
row "silent seam, game tune: mean / worst" "${game_seam_mean:--} / ${game_seam_max:--} s" "~0.5 / <= 1.0 s" "$(verdict "$game_seam_max" 1.0)"
row "silent seam, win tune: mean / worst" "${win_seam_mean:--} / ${win_seam_max:--} s" "~0.5 / <= 1.0 s" "$(verdict "$win_seam_max" 1.0)"
