# End to end: the first screenshot in which "もう取れません" or the abandon question shows already has the table the game drew before it.
source "$(dirname "$0")/e2e_lib.sh"

E2E_WATCH="$E2E_BUILD/tests/e2e/e2e_box_watch"
[ -x "$E2E_WATCH" ] || fail "no box watcher at $E2E_WATCH (target e2e_box_watch)"

start_xvfb
dump_art
cp "$E2E_BUILD"/*.mid "$E2E_RUN"/ 2>/dev/null || note "no tunes in $E2E_BUILD: the game plays silent"
start_game
expect_idle_table 10 blank-clock

WATCH_PID=""
watcher_done() { ! is_running "$WATCH_PID"; }
# watch_box TITLE: from now on, the first screenshot with a box of that title is taken.
watch_box() {
  rm -f "$E2E_WORK/box.png" "$E2E_WORK/watch.txt"
  "$E2E_WATCH" "$GAME_WINDOW" "$1" "$E2E_WORK/box.png" >"$E2E_WORK/watch.txt" 2>>"$E2E_WORK/game.log" &
  WATCH_PID=$!
  wait_for 10 "the box watcher" grep -q '^watching' "$E2E_WORK/watch.txt"
}

# expect_first_box_shows PATTERN WHAT: the watcher's screenshot shows PATTERN
# around the box, and nothing on the table changed between the box's appearance
# and that screenshot (so it is the first screenshot in which the box shows).
# Sets BOX to the box's window id.
expect_first_box_shows() {
  local pattern=$1 what=$2 status=0 rect changed
  # The box is due now that the play that brings it is over: a bounded wait from here.
  poll 10 watcher_done || { stop_pid "$WATCH_PID"; WATCH_PID=""; fail "no box appeared while waiting for $what"; }
  wait "$WATCH_PID" || status=$?
  WATCH_PID=""
  [ "$status" -eq 0 ] || fail "the box watcher failed while waiting for $what"
  rect=$(sed -n 's/^box //p' "$E2E_WORK/watch.txt")
  changed=$(sed -n 's/^changed-after //p' "$E2E_WORK/watch.txt")
  note "box at $rect; table changes after it appeared: $changed"
  [ "$changed" = 0 ] || fail "the table changed $changed times after the box appeared: $what came late"
  screen expect-cells "$E2E_WORK/box.png" "$pattern" --skip "$rect" >/dev/null ||
    fail "the first screenshot with the box does not show $what"
}

note "a game played to a dead end: the closed-up table is on the screen when the message opens"
stuck=""
for attempt in 1 2 3; do
  deal >/dev/null
  watch_box Rimbelo
  log=$(screen play "$GAME_WINDOW" lose) || { echo "$log"; fail "the robot's game went wrong"; }
  end=$(sed -n 's/^end //p' <<<"$log")
  after=$(sed -n 's/^after //p' <<<"$log")
  if [ "$end" = stuck ]; then
    expect_first_box_shows "$after" "the closed-up final table"
    answer_box "$(find_window Rimbelo)" Return
    stuck=yes
  else
    note "the robot won this deal; another one"
    stop_pid "$WATCH_PID"
    WATCH_PID=""
  fi
  screen match "$(shot)" "${RECORD_PANEL_SHOWN[@]}" --wait 10 || fail "no record panel after the game"
  click "${RECORD_OK_AT[@]}"
  expect_idle_table 10
  [ -z "$stuck" ] || break
done
[ -n "$stuck" ] || fail "three deals in a row were won; no dead end to look at"

note "the abandon question: the face-down cards are on the screen when it opens"
codes=$(deal)
records=$(cat "$E2E_RUN/kiroku.rbl")
for asker in START END close; do
  watch_box 確認
  case $asker in
    START) click_beside "${START_AT[@]}" ;;  # not paired with the dealing press into a double click
    END) click "${END_AT[@]}" ;;
    close) python3 "$E2E_HERE/close_request.py" "$GAME_WINDOW" || fail "cannot send the close request" ;;
  esac
  expect_first_box_shows "$ALL_BACKS" "the face-down table (asked by $asker)"
  answer_box "$(find_window 確認)" Escape
  screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "No did not turn the same cards face up ($asker)"
done
[ "$(cat "$E2E_RUN/kiroku.rbl")" = "$records" ] || fail "a question answered No changed the record file"
note "passed"
