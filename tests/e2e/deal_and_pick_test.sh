# End to end: START deals 54 face-up cards; a left click tints the picked cell only; a right click takes the tint away.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art
start_game
expect_idle_table 10 blank-clock

note "START deals one pack and two jokers, face up"
codes=$(deal)
screen match "$(shot)" "${BUTTONS_SHOWN[@]}" --wait 5 || fail "the buttons are not as drawn after START"

screen grab "$(shot)" "$E2E_WORK/before.png"
for address in 27 0 53; do
  note "a left click on cell $address shows it tinted, and nothing else changes"
  rect=$(cell_rect "$address")
  IFS=, read -r cx cy _ _ <<<"$rect"
  click $((cx + 31)) $((cy + 43)) 1
  screen expect-cells "$(shot)" "$(with_tinted "$address" $codes)" --wait 5 >/dev/null ||
    fail "cell $address is not shown in the picked look"
  screen diff "$E2E_WORK/before.png" "$(shot)" --ignore "$rect" --ignore "$CLOCK_RECT" ||
    fail "picking cell $address changed the window outside that cell"

  note "a right click takes the tint away"
  click $((cx + 31)) $((cy + 43)) 3
  screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "the right click left a tinted cell"
  screen diff "$E2E_WORK/before.png" "$(shot)" --ignore "$CLOCK_RECT" ||
    fail "the table is not as dealt after the right click"
done
note "passed"
