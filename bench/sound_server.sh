#!/usr/bin/env bash
# Sound on a real sound server: a private PipeWire (pipewire, wireplumber, pipewire-pulse)
# with a null sink, the game under Xvfb on SDL's pulseaudio and pipewire drivers. Prints,
# each beside the same figure with no game running: CPU and wake-ups of the server and the
# game on the idle table and with the game tune; effect call to the first sample heard at
# the sink's monitor; the silence at each loop seam heard there. Then the server is killed
# under a playing game and started again, and what the game does is printed.
#
#   bench/sound_server.sh <builddir> [seconds]
#
# Needs the build's rimbelo and bench/rimbelo_audio_bench (ninja -C <builddir>); installs
# the server, Xvfb and xdotool when they are missing (through sudo when not root).
set -euo pipefail

build=$(realpath "${1:?usage: bench/sound_server.sh <builddir> [seconds]}")
secs=${2:-10}
for f in rimbelo bench/rimbelo_audio_bench; do
  [ -x "$build/$f" ] || { echo "sound_server.sh: $build/$f is missing (ninja -C $build)" >&2; exit 1; }
done

packages=(pipewire pipewire-pulse wireplumber pulseaudio-utils dbus xvfb xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-server.XXXXXX")
mkdir -m 700 "$work/runtime" "$work/run"
export XDG_RUNTIME_DIR="$work/runtime"
unset PULSE_SERVER PIPEWIRE_REMOTE WAYLAND_DISPLAY SESSION_MANAGER SDL_AUDIODRIVER
export QT_QPA_PLATFORM=xcb
cp "$build"/*.mid "$work/run"/
pids=()
server_pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}" "${server_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "== $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores; load average $(load) (1, 5, 15 min)"

# ---- The private server: its own session bus, PipeWire, its session manager, its pulse server ----
bus_pid=$(dbus-daemon --session --fork --print-pid=1 --address="unix:path=$XDG_RUNTIME_DIR/bus")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
start_server() {
  server_pids=()
  pipewire >"$work/pipewire.log" 2>&1 &
  server_pids+=($!)
  sleep 0.5
  wireplumber >"$work/wireplumber.log" 2>&1 &
  server_pids+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  server_pids+=($!)
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl load-module module-null-sink sink_name=rimbelo_bench >/dev/null
  pactl set-default-sink rimbelo_bench 2>/dev/null || true
  sleep 1
}
stop_server() {
  local pid
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}
start_server
sink_state() { pactl list short sinks 2>/dev/null | awk '$2 == "rimbelo_bench" {print $NF}'; }
# Waits until the sink has suspended; prints the seconds it took (or "never" after 60 s).
wait_suspended() {
  local start=$SECONDS
  while [ "$(sink_state)" != SUSPENDED ]; do
    [ $((SECONDS - start)) -ge 60 ] && { echo never; return; }
    sleep 0.2
  done
  echo $((SECONDS - start))
}

# ---- A private X server for the game ----
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {fd}>&-
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

# CPU (ns on a CPU, from schedstat) and context switches (each one a wake-up or a preemption)
# of every thread of the given processes, a line per thread.
snapshot() {
  local pid task a b
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*; do
      { read -r a _ < "$task/schedstat"; } 2>/dev/null || continue  # a thread that has just ended
      b=$(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null || echo 0)
      echo "${task##*/} $a $b"
    done
  done
}
# Over $secs seconds: "<cpu % of a core> <wake-ups a second>" for each group of processes
# given as comma-separated pids, measured over the same seconds. Threads are matched by id:
# one that ends in between counts for nothing, one that starts counts from zero.
measure() {
  local group i=0
  for group in "$@"; do snapshot ${group//,/ } >"$work/before.$i"; i=$((i + 1)); done
  sleep "$secs"
  i=0
  for group in "$@"; do snapshot ${group//,/ } >"$work/after.$i"; i=$((i + 1)); done
  i=0
  for group in "$@"; do
    awk -v s="$secs" 'FNR == NR {ns[$1] = $2; sw[$1] = $3; next}
                      {c += $2 - ns[$1]; w += $3 - sw[$1]}
                      END {printf "%.2f %.0f\n", c / 1e7 / s, w / s}' "$work/before.$i" "$work/after.$i"
    i=$((i + 1))
  done
}
row() { printf '  %-44s %8s %% %8s /s    %8s %% %8s /s\n' "$1" "$2" "$3" "$4" "$5"; }
server_group() { local IFS=,; echo "${server_pids[*]}"; }

echo "== idle: the server alone with no client, after its sink has suspended ($secs s)"
echo "   sink suspended $(wait_suspended) s after the server started"
read -r alone_cpu alone_wake < <(measure "$(server_group)")
printf '  %-44s %10s %12s\n' "" "CPU" "wake-ups"
row "server alone (pipewire, wireplumber, pipewire-pulse)" "$alone_cpu" "$alone_wake" "" ""

start_game() {  # $1: SDL audio driver
  (cd "$work/run" && SDL_AUDIODRIVER="$1" exec "$build/rimbelo") >"$work/game-$1.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
}
press_start() {
  local window
  window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^rimbelo$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && xdotool mousemove --window "$window" 91 513 click --delay 0 1 || echo "   (could not press START)"
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}

for driver in pulseaudio pipewire; do
  echo "== the game on SDL's $driver driver ($secs s each; beside it the same with no game)"
  start_game "$driver"
  sleep 3
  echo "   idle table: the sink suspended $(wait_suspended) s after the game's audio warmed up"
  read -r s_cpu s_wake < <(measure "$(server_group)")
  read -r g_cpu g_wake < <(measure "$game_pid")
  read -r b_cpu b_wake < <(measure "$(server_group),$game_pid")
  printf '  %-44s %10s %12s    %10s %12s\n' "" "CPU" "wake-ups" "no game" ""
  row "idle table: server + game" "$b_cpu" "$b_wake" "$alone_cpu" "$alone_wake"
  row "idle table: server" "$s_cpu" "$s_wake" "$alone_cpu" "$alone_wake"
  row "idle table: game" "$g_cpu" "$g_wake" "0.00" "0"
  press_start
  sleep 2
  echo "   game tune: sink $(sink_state)"
  mapfile -t tune < <(measure "$game_pid" "$(server_group)" "$(server_group),$game_pid")
  row "game tune: game" ${tune[0]} "0.00" "0"
  row "game tune: server" ${tune[1]} "$alone_cpu" "$alone_wake"
  row "game tune: server + game" ${tune[2]} "$alone_cpu" "$alone_wake"
  grep -h . "$work/game-$driver.log" 2>/dev/null | sort -u | sed 's/^/   game says: /' || true

  # The server goes away under the playing game, and comes back.
  if [ "$driver" = pulseaudio ]; then
    echo "== the server killed under the game tune, then started again"
    stop_server
    sleep 2
    read -r l_cpu l_wake < <(measure "$game_pid")
    row "game, server gone" "$l_cpu" "$l_wake" "$g_cpu" "$g_wake"
    grep -h . "$work/game-$driver.log" 2>/dev/null | sort -u | sed 's/^/   game says: /' || true
    start_server
    # The next effect: a right click on the table cancels nothing but a pick; a pick sounds.
    window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^rimbelo$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && xdotool mousemove --window "$window" 60 60 click --delay 0 1
    sleep 2
    echo "   after the server came back and a card was picked: sink $(sink_state)" \
         "(RUNNING: the game plays on it again)"
  fi
  stop_game
  echo "   load average $(load)"
done

echo "== effects and seams heard at the sink's monitor (the recording keeps the sink awake; SDL's pulseaudio driver)"
SDL_AUDIODRIVER=pulseaudio "$build/bench/rimbelo_audio_bench" sink rimbelo_bench.monitor
echo "== done $(date -u '+%H:%M UTC'); load average $(load)"
