# End to end: a robot reads the table from the screen and plays two games to their end, one for a win and one for a loss.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art
# The tunes play in the current directory (silently, through the dummy audio driver).
cp "$E2E_BUILD"/*.mid "$E2E_RUN"/ 2>/dev/null || note "no tunes in $E2E_BUILD: the game plays silent"
start_game
expect_idle_table 10 blank-clock

# The counters the record file should hold.
wins=0 losses=0 best_streak=0 streak=0 best_time=9999

# play_game AIM: deals, lets the robot play until the game ends, checks the
# game-over panel and the record file, and closes the panel. Sets RESULT.
play_game() {
  local aim=$1 log end after box started_at played
  # The game's clock starts when START is handled, so the count starts before the click.
  started_at=$SECONDS
  deal >/dev/null
  # The robot reads the table, clicks takes and checks every pick and close-up.
  log=$(screen play "$GAME_WINDOW" "$aim") || {
    echo "$log"
    find_window Rimbelo >/dev/null && fail "the program ended the game while the robot still saw a take"
    fail "the robot's game went wrong"
  }
  grep '^take' <<<"$log" | sed 's/^/-- /'
  end=$(sed -n 's/^end //p' <<<"$log")
  after=$(sed -n 's/^after //p' <<<"$log")
  if [ "$end" = stuck ]; then
    box=$(wait_box Rimbelo)
    screen expect-cells "$(shot)" "$after" --skip "$(rect_in_game "$box")" --wait 5 >/dev/null ||
      fail "the table behind the no-moves message is not the closed-up table"
    note "no take left: the no-moves message is answered"
    answer_box "$box" Return
    RESULT=loss
  else
    RESULT=win
  fi
  # Whole seconds on both readings, so up to one more than they differ by.
  played=$((SECONDS - started_at + 1))

  note "the game-over record panel over the last table, the buttons hidden ($RESULT)"
  screen match "$(shot)" "${RECORD_PANEL_SHOWN[@]}" "${BUTTONS_HIDDEN[@]}" --wait 10 ||
    fail "the record panel is not shown after the $RESULT"
  screen differ "$(shot)" "${RECORD_LINES_WRITTEN[@]}" || fail "the record panel shows no lines"
  screen expect-cells "$(shot)" "$after" --skip "$RECORD_PANEL_RECT" >/dev/null ||
    fail "the table behind the record panel is not the last table"

  if [ "$RESULT" = loss ]; then
    losses=$((losses + 1))
    streak=0
  else
    wins=$((wins + 1))
    streak=$((streak + 1))
    [ "$streak" -le "$best_streak" ] || best_streak=$streak
    # The game's own time is between 0 and the seconds this script saw it played.
    # A load only makes its clock lag; its one-second timer may fire up to 5 %
    # early (Qt's coarse timers), hence the allowance of one tick in twenty.
    local time
    time=$(cut -c57- "$E2E_RUN/kiroku.rbl" | tr -d ' \r\n')
    [[ "$time" =~ ^[0-9]+$ ]] && [ "$time" -le "$best_time" ] &&
      { [ "$time" -eq "$best_time" ] || [ $((time * 19)) -le $((played * 20)) ]; } ||
      fail "the fastest win '$time' is neither the old $best_time nor a time within the $played s played"
    best_time=$time
  fi
  expect_record "$wins" "$losses" "$best_streak" "$streak" "$best_time"

  note "the record panel's OK returns to the idle table"
  click "${RECORD_OK_AT[@]}"
  expect_idle_table 10
}

note "game 1: the robot plays for a win"
play_game win
note "game 2: the robot plays for a dead end"
play_game lose
note "passed"
