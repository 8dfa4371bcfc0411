# End to end: the close request ends an idle program at once; during a game END and the close request ask first, and Yes books a loss.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art

note "the close request on the idle table ends the program at once"
start_game
expect_idle_table 10 blank-clock
wait_for 10 "the record file" test -s "$E2E_RUN/kiroku.rbl"
python3 "$E2E_HERE/close_request.py" "$GAME_WINDOW" || fail "cannot send the close request"
expect_game_ends 10
expect_record 0 0 0 0 9999

note "during a game the close request asks; No goes on with the same cards"
start_game
expect_idle_table 10 blank-clock
codes=$(deal)
python3 "$E2E_HERE/close_request.py" "$GAME_WINDOW" || fail "cannot send the close request"
box=$(wait_box 確認)
screen expect-cells "$(shot)" "$ALL_BACKS" --skip "$(rect_in_game "$box")" --wait 5 >/dev/null ||
  fail "the cards are not face down while the question is asked"
answer_box "$box" Escape
screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "No did not turn the same cards face up"
is_running "$GAME_PID" || fail "the program ended although the question was answered No"
expect_record 0 0 0 0 9999

note "END during the game asks; Yes books a loss and ends the program"
click "${END_AT[@]}"
box=$(wait_box 確認)
screen expect-cells "$(shot)" "$ALL_BACKS" --skip "$(rect_in_game "$box")" --wait 5 >/dev/null ||
  fail "the cards are not face down while END asks"
answer_box "$box" Return
expect_game_ends 10
expect_record 0 1 0 0 9999
note "passed"
