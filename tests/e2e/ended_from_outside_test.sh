# End to end: a result still waiting to be written when SIGTERM, SIGINT or SIGHUP ends the program, or its X server goes away, is written on the way out, or its loss is told on standard error; the game in play is not booked.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art

# Starts the program as start_game does, with SIGINT at its default (a
# background job of a script is started ignoring it).
start_game_listening() {
  (cd "$E2E_RUN" && exec env --default-signal=INT "$E2E_PROGRAM") >>"$E2E_WORK/game.log" 2>&1 &
  GAME_PID=$!
  wait_for 20 "the window titled rimbelo" find_window rimbelo
  GAME_WINDOW=$(find_window rimbelo)
  note "program $GAME_PID shows window $GAME_WINDOW"
}

# A folder stands where the record file belongs, so a result cannot be written:
# a game is dealt and given up (START, Yes), and its loss waits in memory while
# the next game is dealt.
book_waiting_loss() {
  rm -rf "$E2E_RUN/kiroku.rbl"
  mkdir "$E2E_RUN/kiroku.rbl"
  : >"$E2E_WORK/game.log"
  start_game_listening
  expect_idle_table 10 blank-clock
  local first second
  first=$(deal)
  click_beside "${START_AT[@]}"
  local box
  box=$(wait_box 確認)
  answer_box "$box" Return
  second=$(screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10) || fail "Yes did not deal a new game"
  [ "$first" != "$second" ] || fail "the same cards after giving the game up"
  grep -q "record file" "$E2E_WORK/game.log" || fail "nothing said about the record file that cannot be written"
  ! grep -q "results lost" "$E2E_WORK/game.log" || fail "results lost before the end"
}

# expect_ended_by HOW: the program has ended, as HOW (a signal's name, or "exit 1") says.
expect_ended_by() {
  local status=0
  wait_for 20 "the program to end" game_gone
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  case $1 in
    TERM) [ "$status" -eq 143 ] || fail "status $status after SIGTERM, not the signal's 143" ;;
    INT) [ "$status" -eq 130 ] || fail "status $status after SIGINT, not the signal's 130" ;;
    HUP) [ "$status" -eq 129 ] || fail "status $status after SIGHUP, not the signal's 129" ;;
    *) [ "$status" -ne 0 ] || fail "status 0 after losing the X server" ;;
  esac
}

# how: a signal's name or "display" (the X server is stopped under the program);
# then: "freed" (the folder in the record file's place is removed before the end,
# so the last write can succeed) or "kept" (it stays, and the loss is told).
cases=(
  "TERM freed"
  "INT freed"
  "HUP kept"
  "display freed"
  "display kept"
)
for case in "${cases[@]}"; do
  read -r how then <<<"$case"
  note "a loss waiting in memory, then $how with the way to the file $then"
  book_waiting_loss
  [ "$then" = kept ] || rmdir "$E2E_RUN/kiroku.rbl"
  if [ "$how" = display ]; then
    stop_pid "$XVFB_PID"
    XVFB_PID=""
  else
    kill -s "$how" "$GAME_PID"
  fi
  expect_ended_by "$how"
  if [ "$then" = freed ]; then
    expect_record 0 1 0 0 9999  # the given-up game only: the one in play is not booked
    ! grep -q "results lost" "$E2E_WORK/game.log" || fail "results said lost although they were written"
  else
    [ -d "$E2E_RUN/kiroku.rbl" ] || fail "the folder in the record file's place was touched"
    grep -q "results lost" "$E2E_WORK/game.log" || fail "the lost loss was not told on standard error"
  fi
  [ -n "$XVFB_PID" ] || start_xvfb
done

note "a signal during the question ends the program; the game in play is not booked"
rm -rf "$E2E_RUN/kiroku.rbl"
start_game_listening
expect_idle_table 10 blank-clock
wait_for 10 "the record file" test -s "$E2E_RUN/kiroku.rbl"
deal >/dev/null
click_beside "${START_AT[@]}"
wait_box 確認 >/dev/null
kill -TERM "$GAME_PID"
expect_ended_by TERM
expect_record 0 0 0 0 9999
note "passed"
