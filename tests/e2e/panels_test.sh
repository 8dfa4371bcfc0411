# End to end: HELP opens the help panel and its OK area closes it; RECORD shows the record panel over face-down cards and its OK turns them up.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art
start_game
expect_idle_table 10 blank-clock

note "HELP on the idle table shows the help panel and hides the buttons"
click "${HELP_AT[@]}"
screen match "$(shot)" help_panel@32,16 "${BUTTONS_HIDDEN[@]}" --wait 5 || fail "the help panel is not shown"
note "the help panel's OK area closes it"
click "${HELP_OK_AT[@]}"
screen match "$(shot)" "${BUTTONS_SHOWN[@]}" --wait 5 || fail "the buttons are not back after the help panel"
expect_idle_table 5 blank-clock

codes=$(deal)
note "RECORD during play: the record panel over face-down cards, the buttons hidden"
click "${RECORD_AT[@]}"
screen match "$(shot)" "${RECORD_PANEL_SHOWN[@]}" "${BUTTONS_HIDDEN[@]}" --wait 5 ||
  fail "the record panel is not shown"
screen differ "$(shot)" "${RECORD_LINES_WRITTEN[@]}" || fail "the record panel shows no lines"
screen expect-cells "$(shot)" "$ALL_BACKS" --skip "$RECORD_PANEL_RECT" --wait 5 >/dev/null ||
  fail "the cards around the record panel are not face down"

note "the record panel's OK turns the same cards face up again"
click "${RECORD_OK_AT[@]}"
screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "the dealt cards are not back in their cells"
screen match "$(shot)" "${BUTTONS_SHOWN[@]}" --wait 5 || fail "the buttons are not back after the record panel"

note "HELP during play covers the table; its OK shows the same table"
click "${HELP_AT[@]}"
screen match "$(shot)" help_panel@32,16 "${BUTTONS_HIDDEN[@]}" --wait 5 || fail "the help panel is not shown in play"
click "${HELP_OK_AT[@]}"
screen match "$(shot)" "${BUTTONS_SHOWN[@]}" --wait 5 || fail "the buttons are not back after the help panel"
screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "the table changed under the help panel"
note "passed"
