# Shared part of the end-to-end scripts: a private Xvfb, a fresh folder, the game started, driven and watched from outside.
# Sourced by every tests/e2e/*_test.sh, which are run as: bash SCRIPT <path-to-rimbelo> <builddir>.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: bash $0 <path-to-rimbelo> <builddir>" >&2
  exit 2
fi
E2E_PROGRAM=$(realpath "$1")
E2E_BUILD=$(realpath "$2")
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SCREEN="$E2E_BUILD/tests/e2e/e2e_screen"
E2E_ARTDUMP="$E2E_BUILD/tools/rimbelo_artdump"

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-$(basename "$0" .sh).XXXXXX")
E2E_RUN="$E2E_WORK/run"          # the program's current directory
mkdir -p "$E2E_RUN" "$E2E_WORK/runtime"
chmod 700 "$E2E_WORK/runtime"
export E2E_ART="$E2E_WORK/art"     # the art dump: the exact pictures the program shows
export E2E_SHOTS="$E2E_WORK/shots" # screenshots of failed checks
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset WAYLAND_DISPLAY SESSION_MANAGER

XVFB_PID=""
WM_PID=""
GAME_PID=""
GAME_WINDOW=""

# ---- Places on the window ----
# From the window's own layout header, through the screen tool: CLIENT_SIZE,
# CELL_RECTS, START/HELP/RECORD/END_RECT and _AT, BORDER, CLOCK_RECT,
# RECORD_PANEL_RECT, RECORD_PANEL_INSIDE, RECORD_PANEL_FACE, RECORD_LINE_RECTS,
# RECORD_OK_AT, HELP_OK_AT.
E2E_LAYOUT=$("$E2E_SCREEN" layout) || { echo "the screen tool $E2E_SCREEN gave no layout" >&2; exit 2; }
eval "$E2E_LAYOUT"
BUTTON_RECTS=("$START_RECT" "$HELP_RECT" "$RECORD_RECT" "$END_RECT")
ALL_BACKS=$(printf '54 %.0s' {1..54})
ALL_FACE_UP=$(printf 'c %.0s' {1..54})

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "-- $*"; }

# Stops a process of ours: politely, then for good; bounded.
stop_pid() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for i in $(seq 100); do
    is_running "$pid" || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

game_gone() { ! is_running "$GAME_PID"; }

# True while the process runs (a finished child not yet waited for does not count).
is_running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

e2e_cleanup() {
  local status=$?
  set +e
  stop_pid "$GAME_PID"
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  if [ "$status" -eq 0 ]; then
    rm -rf "$E2E_WORK"
  else
    echo "---- program output (game.log) ----" >&2
    tail -n 40 "$E2E_WORK/game.log" 2>/dev/null >&2
    echo "---- kept for a look: $E2E_WORK ----" >&2
  fi
  exit "$status"
}
trap e2e_cleanup EXIT

# Every wait below is bounded but ends as soon as its condition holds, so it can be
# generous: the scripts' seconds are multiplied by E2E_PATIENCE, for a busy machine
# or a sanitizer build that is many times slower than the one the scripts were written on.
E2E_PATIENCE=${E2E_PATIENCE:-4}

# poll SECONDS COMMAND...: runs COMMAND until it succeeds (status 0) or SECONDS
# (times the patience) have passed (status 1).
poll() {
  local deadline=$((SECONDS + $1 * E2E_PATIENCE + 1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# wait_for SECONDS WHAT COMMAND...: as poll, failing the test on time-out.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  poll "$seconds" "$@" || fail "timed out after $((seconds * E2E_PATIENCE)) s waiting for $what"
}

need_tools() {
  local t
  for t in Xvfb xdotool xwininfo xprop python3; do
    command -v "$t" >/dev/null || fail "$t is not installed (tools/install-deps.sh test)"
  done
  [ -x "$E2E_PROGRAM" ] || fail "no program at $E2E_PROGRAM"
  [ -x "$E2E_SCREEN" ] || fail "no screen tool at $E2E_SCREEN (target e2e_screen)"
  [ -x "$E2E_ARTDUMP" ] || fail "no art dump tool at $E2E_ARTDUMP (target rimbelo_artdump)"
}

# A private X server on a free display; DISPLAY is set for everything after.
start_xvfb() {
  need_tools
  local fd
  exec {fd}>"$E2E_WORK/display"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  wait_for 20 "Xvfb to take a display" test -s "$E2E_WORK/display"
  export DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
  wait_for 10 "Xvfb to answer" xwininfo -root
  note "Xvfb on $DISPLAY"
}

# The pictures the program draws, as PNG files in $E2E_ART.
dump_art() {
  QT_QPA_PLATFORM=offscreen "$E2E_ARTDUMP" "$E2E_ART" >/dev/null 2>"$E2E_WORK/artdump.log" ||
    fail "the art dump failed: $(cat "$E2E_WORK/artdump.log")"
}

# The visible window of our program with exactly this title; prints its id.
# The title is read as xdotool getwindowname reads it, from _NET_WM_NAME (UTF-8)
# before WM_NAME: xdotool's name search reads only WM_NAME through the locale,
# which in the POSIX locale cannot hold 確認 (and ignores case, while "Rimbelo"
# boxes sit beside the "rimbelo" window).
find_window() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Starts the program in $E2E_RUN and waits for its window; sets GAME_WINDOW.
start_game() {
  (cd "$E2E_RUN" && exec "$E2E_PROGRAM") >>"$E2E_WORK/game.log" 2>&1 &
  GAME_PID=$!
  wait_for 20 "the window titled rimbelo" find_window rimbelo
  GAME_WINDOW=$(find_window rimbelo)
  note "program $GAME_PID shows window $GAME_WINDOW"
}

# Waits for the program to end by itself; fails unless it ends with status 0.
expect_game_ends() {
  local seconds=$1 status=0
  wait_for "$seconds" "the program to end" game_gone
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# The screen tool on our window; its waits get the same patience.
screen() {
  local args=() previous=""
  for a in "$@"; do
    if [ "$previous" = --wait ] && [[ "$a" =~ ^[0-9]+$ ]]; then a=$((a * E2E_PATIENCE)); fi
    args+=("$a")
    previous=$a
  done
  "$E2E_SCREEN" "${args[@]}"
}
shot() { echo "window:$GAME_WINDOW"; }

# click X Y [BUTTON]: a real pointer move and click at a point of the client area.
click() {
  xdotool mousemove --window "$GAME_WINDOW" "$1" "$2" click --delay 0 "${3:-1}"
}

# A message box of the program with this title; waits for it and prints its id.
wait_box() {
  wait_for 10 "a message box titled $1" find_window "$1"
  find_window "$1"
}

# answer_box ID KEY: once the box has the keyboard (the program gives it focus
# when it shows it; without a window manager that is not a given, so failing
# that the box is given it here), presses KEY; waits until the box has gone.
# A key that arrives before the box is ready for it is lost, so it is pressed again.
answer_box() {
  local box=$1 key=$2 attempt
  E2E_PATIENCE=1 poll 3 has_focus "$box" || xdotool windowfocus "$box"  # not a check: no need to wait long
  for attempt in 1 2 3 4 5; do
    xdotool key "$key"
    poll 2 window_gone "$box" && return 0
    note "the box is still open after $key (attempt $attempt)"
  done
  fail "the message box did not close on $key"
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# The rectangle X,Y,W,H of a window relative to the game's window.
rect_in_game() {
  local gx gy
  read -r gx gy < <(xwininfo -id "$GAME_WINDOW" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
  xwininfo -id "$1" | awk -v gx="$gx" -v gy="$gy" '
    /Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
    END{print x-gx "," y-gy "," w "," h}'
}

# The rectangle X,Y,W,H of a table cell on the window.
cell_rect() { echo "${CELL_RECTS[$1]}"; }

# The pattern of the given cell codes with one cell shown tinted.
with_tinted() {
  local address=$1
  shift
  local codes=($@)
  codes[$address]="${codes[$address]}*"
  echo "${codes[*]}"
}

# The 52 cards once each and the joker twice (both jokers read as 52).
expect_full_pack() {
  local sorted wanted
  sorted=$(tr ' ' '\n' <<<"$1" | grep . | sort -n | tr '\n' ' ')
  wanted="$(seq -s ' ' 0 51) 52 52 "
  [ "$sorted" = "$wanted" ] || fail "the deal is not one pack with two jokers: $1"
}

# ---- Whole-window expectations ----

# Each button: its face inside a black frame; hidden, the table art in its place.
BUTTONS_SHOWN=()
BUTTONS_HIDDEN=()
e2e_words=(start help record end)
for e2e_i in 0 1 2 3; do
  IFS=, read -r e2e_x e2e_y e2e_w e2e_h <<<"${BUTTON_RECTS[$e2e_i]}"
  BUTTONS_SHOWN+=("button_${e2e_words[$e2e_i]}@$((e2e_x + BORDER)),$((e2e_y + BORDER))" "frame#000000:$e2e_w,$e2e_h@$e2e_x,$e2e_y")
  BUTTONS_HIDDEN+=("table:$e2e_x,$e2e_y,$e2e_w,$e2e_h@$e2e_x,$e2e_y")
done
# The record panel's border and artwork around its four lines of text (the
# band from the first line's top left to the last line's bottom right).
IFS=, read -r e2e_x e2e_y e2e_w e2e_h <<<"$RECORD_PANEL_RECT"
IFS=, read -r e2e_ix e2e_iy <<<"$RECORD_PANEL_INSIDE"
IFS=, read -r e2e_fw e2e_fh <<<"$RECORD_PANEL_FACE"
IFS=, read -r e2e_lx e2e_ly e2e_lw e2e_lh <<<"${RECORD_LINE_RECTS[0]}"
IFS=, read -r _ e2e_last_y _ _ <<<"${RECORD_LINE_RECTS[-1]}"
e2e_band_right=$((e2e_lx + e2e_lw))
e2e_band_bottom=$((e2e_last_y + e2e_lh))
RECORD_PANEL_SHOWN=("frame#000000:$e2e_w,$e2e_h@$e2e_x,$e2e_y"
                    "record_panel:0,0,$e2e_fw,$e2e_ly@$e2e_ix,$e2e_iy"
                    "record_panel:0,$e2e_band_bottom,$e2e_fw,$((e2e_fh - e2e_band_bottom))@$e2e_ix,$((e2e_iy + e2e_band_bottom))"
                    "record_panel:0,$e2e_ly,$e2e_lx,$((e2e_band_bottom - e2e_ly))@$e2e_ix,$((e2e_iy + e2e_ly))"
                    "record_panel:$e2e_band_right,$e2e_ly,$((e2e_fw - e2e_band_right)),$((e2e_band_bottom - e2e_ly))@$((e2e_ix + e2e_band_right)),$((e2e_iy + e2e_ly))")
# The four lines: something is written over the panel's art.
RECORD_LINES_WRITTEN=()
for e2e_line in "${RECORD_LINE_RECTS[@]}"; do
  IFS=, read -r e2e_lx e2e_ly _ _ <<<"$e2e_line"
  RECORD_LINES_WRITTEN+=("record_panel:$e2e_line@$((e2e_ix + e2e_lx)),$((e2e_iy + e2e_ly))")
done

# The idle table: 54 backs, the four buttons, the table art everywhere else; with
# "blank-clock" the clock shows no time (after a game it keeps that game's time).
expect_idle_table() {
  local seconds=$1 clock=()
  [ "${2:-}" != blank-clock ] || clock=("clock_panel@$(cut -d, -f1,2 <<<"$CLOCK_RECT")")
  screen expect-cells "$(shot)" "$ALL_BACKS" --wait "$seconds" >/dev/null ||
    fail "the table does not show 54 card backs"
  screen match "$(shot)" "${BUTTONS_SHOWN[@]}" "${clock[@]}" --wait 5 ||
    fail "the buttons (or the blank clock) are not as drawn"
  screen diff "$(shot)" "$E2E_ART/table_idle.png" --ignore "$START_RECT" --ignore "$HELP_RECT" \
    --ignore "$RECORD_RECT" --ignore "$END_RECT" --ignore "$CLOCK_RECT" ||
    fail "the idle table differs from the table art"
}

# START on the idle table; prints the 54 dealt codes.
deal() {
  click "${START_AT[@]}"
  local codes
  codes=$(screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10) || fail "START did not deal 54 face-up cards"
  expect_full_pack "$codes"
  echo "$codes"
}

# ---- The record file ----

# The bytes of a record line: four 14-column fields and the fastest time, then CR LF.
record_bytes() {
  printf '%-14s%-14s%-14s%-14s %s \r\n' " $1 " " $2 " " $3 " " $4 " "$5"
}

# expect_record WINS LOSSES BEST STREAK TIME: the record file holds exactly that line.
expect_record() {
  local file="$E2E_RUN/kiroku.rbl"
  [ -f "$file" ] || fail "there is no record file"
  if ! cmp -s <(record_bytes "$@") "$file"; then
    echo "expected:" >&2
    record_bytes "$@" | od -c >&2
    echo "found:" >&2
    od -c "$file" >&2
    fail "the record file does not hold $*"
  fi
}

# ---- A window manager ----

# Starts openbox on our display, with its own settings folders; waits until it
# manages the screen.
start_openbox() {
  command -v openbox >/dev/null || fail "openbox is not installed (tools/install-deps.sh test)"
  mkdir -p "$E2E_WORK/wm-config" "$E2E_WORK/wm-cache"
  XDG_CONFIG_HOME="$E2E_WORK/wm-config" XDG_CACHE_HOME="$E2E_WORK/wm-cache" \
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
  WM_PID=$!
  wait_for 20 "openbox to manage the screen" wm_running
  note "openbox $WM_PID manages the screen"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# The frame margins LEFT RIGHT TOP BOTTOM that the window manager reports for a window.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p' | grep .
}

# The outer rectangle X,Y,W,H of a window with its frame (its client area
# without a window manager).
framed_rect() {
  local geometry x y w h l=0 r=0 t=0 b=0
  geometry=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/{print $NF}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/{print $NF}' <<<"$geometry")
  w=$(awk '/Width:/{print $NF}' <<<"$geometry")
  h=$(awk '/Height:/{print $NF}' <<<"$geometry")
  if [ -n "$WM_PID" ]; then read -r l r t b < <(frame_extents "$1") || return 1; fi
  echo "$((x - l)),$((y - t)),$((w + l + r)),$((h + t + b))"
}

# True when the outer rectangle of the window is centred on the screen, to the pixel.
is_centred() {
  local rect x y w h sw sh
  rect=$(framed_rect "$1") || return 1
  IFS=, read -r x y w h <<<"$rect"
  read -r sw sh < <(xwininfo -root | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
  [ $((x - (sw - w) / 2)) -ge -1 ] && [ $((x - (sw - w) / 2)) -le 1 ] &&
    [ $((y - (sh - h) / 2)) -ge -1 ] && [ $((y - (sh - h) / 2)) -le 1 ]
}

# True when the window's outer rectangle is exactly RECT.
is_at() { [ "$(framed_rect "$1")" = "$2" ]; }

# click_beside X Y [BUTTON]: a click 12 pixels right of the point, which a click
# just made at the point cannot pair with into a double click.
click_beside() { click $(($1 + 12)) "$2" "${3:-1}"; }

# double_click X Y: a real double click at a point of the client area.
double_click() {
  xdotool mousemove --window "$GAME_WINDOW" "$1" "$2" click --repeat 2 --delay 30 1
}
