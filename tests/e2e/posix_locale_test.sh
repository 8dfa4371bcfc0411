# End to end: in the POSIX locale (no LANG at all, as after a bare login or in a minimal container) the game
# shows exactly what it shows in a UTF-8 locale: the help panel's Japanese text, and the abandon question with
# its title 確認 as the window system reads it, its text and its Japanese buttons.
source "$(dirname "$0")/e2e_lib.sh"
unset LANG LANGUAGE $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')

start_xvfb
dump_art

# settled_grab WINDOW FILE: the window's picture once two grabs half a second apart agree.
settled_grab() {
  local i next=${2%.png}.next.png
  screen grab "window:$1" "$2" || return 1
  for i in $(seq $((20 * E2E_PATIENCE))); do
    sleep 0.5
    screen grab "window:$1" "$next" || return 1
    if screen diff "$2" "$next" >/dev/null 2>&1; then return 0; fi
    mv "$next" "$2"
  done
  return 1
}

# look LOCALE: runs the game with LC_ALL=LOCALE and keeps its help panel and its abandon question in
# $E2E_WORK/LOCALE-help.png and LOCALE-question.png; each must look as REFERENCE's already kept, if given.
look() {
  local locale=$1 reference=${2:-} box
  note "the game with LC_ALL=$locale"
  LC_ALL=$locale start_game
  expect_idle_table 10 blank-clock
  click "${HELP_AT[@]}"
  screen match "$(shot)" help_panel@32,16 "${BUTTONS_HIDDEN[@]}" --wait 5 || fail "the help panel is not shown"
  settled_grab "$GAME_WINDOW" "$E2E_WORK/$locale-help.png" || fail "the help panel does not settle"
  if [ -n "$reference" ]; then
    screen diff "$E2E_WORK/$reference-help.png" "$E2E_WORK/$locale-help.png" ||
      fail "the help panel with LC_ALL=$locale differs from the one with LC_ALL=$reference"
  fi
  click "${HELP_OK_AT[@]}"
  screen match "$(shot)" "${BUTTONS_SHOWN[@]}" --wait 5 || fail "the buttons are not back after the help panel"
  deal >/dev/null
  click "${END_AT[@]}"
  box=$(wait_box 確認)
  E2E_PATIENCE=1 poll 3 has_focus "$box" || true  # shown and ready, as far as the window system tells
  settled_grab "$box" "$E2E_WORK/$locale-question.png" || fail "the question box does not settle"
  if [ -n "$reference" ]; then
    screen diff "$E2E_WORK/$reference-question.png" "$E2E_WORK/$locale-question.png" ||
      fail "the question box with LC_ALL=$locale differs from the one with LC_ALL=$reference"
  fi
  answer_box "$box" Return
  expect_game_ends 10
}

look C.UTF-8
look POSIX C.UTF-8
note "passed"
