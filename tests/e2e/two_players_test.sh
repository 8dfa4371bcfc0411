# End to end: two copies of the game in one folder give up a game each in turn, A, B, A, and the record file counts all three losses.
source "$(dirname "$0")/e2e_lib.sh"

PID_A=""
WINDOW_A=""
PID_B=""
WINDOW_B=""
trap 'status=$?; set +e; stop_pid "$PID_A"; stop_pid "$PID_B"; (exit $status); e2e_cleanup' EXIT

# The copy that the next steps drive: its window on top, where the clicks land.
drive() {
  GAME_PID=$1
  GAME_WINDOW=$2
  xdotool windowraise "$GAME_WINDOW"
}

# START during play, answered Yes: the game is given up and a new one dealt.
# Beside the press that dealt, which it would otherwise pair with into a double
# click on a quick machine.
give_up_with_start() {
  click_beside "${START_AT[@]}"
  answer_box "$(wait_box 確認)" Return
  screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10 >/dev/null || fail "no new deal after giving up"
}

# END during play, answered Yes: the game is given up and the program ends.
give_up_with_end() {
  click "${END_AT[@]}"
  answer_box "$(wait_box 確認)" Return
  expect_game_ends 20
}

start_xvfb
dump_art

note "two copies start in one folder"
start_game
PID_A=$GAME_PID
WINDOW_A=$GAME_WINDOW
wait_for 10 "the record file" test -s "$E2E_RUN/kiroku.rbl"
start_game
PID_B=$GAME_PID
WINDOW_B=$GAME_WINDOW
expect_record 0 0 0 0 9999

note "A gives up a game with START"
drive "$PID_A" "$WINDOW_A"
deal >/dev/null
give_up_with_start
expect_record 0 1 0 0 9999

note "B gives up a game with END"
drive "$PID_B" "$WINDOW_B"
deal >/dev/null
give_up_with_end
PID_B=""
expect_record 0 2 0 0 9999

note "A gives up its second game with END: all three losses count"
drive "$PID_A" "$WINDOW_A"
give_up_with_end
PID_A=""
expect_record 0 3 0 0 9999
ls "$E2E_RUN" | grep -qv '^kiroku\.rbl$' && fail "something beside the record file: $(ls "$E2E_RUN")"
note "passed"
