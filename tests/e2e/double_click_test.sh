# End to end: a real double click on START deals one game and asks nothing; a double click on a card is one pick.
source "$(dirname "$0")/e2e_lib.sh"

# The address of a cell's neighbour pair with the same rank (no jokers): prints "A B".
same_rank_neighbours() {
  local codes=($1) a b ca cb ra rb
  for ((a = 0; a < 54; a++)); do
    for ((b = a + 1; b < 54; b++)); do
      [ "${codes[a]}" -lt 52 ] && [ "${codes[b]}" -lt 52 ] || continue
      [ $((codes[a] % 13)) -eq $((codes[b] % 13)) ] || continue
      ca=$((a / 5)) cb=$((b / 5))
      ra=$((ca % 2 == 0 ? a % 5 : 4 - a % 5)) rb=$((cb % 2 == 0 ? b % 5 : 4 - b % 5))
      if [ $((ca - cb)) -ge -1 ] && [ $((ca - cb)) -le 1 ] && [ $((ra - rb)) -ge -1 ] && [ $((ra - rb)) -le 1 ]; then
        echo "$a $b"
        return 0
      fi
    done
  done
  return 1
}

# The table after taking the cards at A and B: the others close up, two empty cells at the end.
closed_up() {
  local codes=($1) out=() i
  for i in "${!codes[@]}"; do
    [ "$i" -eq "$2" ] || [ "$i" -eq "$3" ] || out+=("${codes[i]}")
  done
  echo "${out[*]} 55 55"
}

cell_centre() {
  local x y
  IFS=, read -r x y _ _ <<<"$(cell_rect "$1")"
  echo "$((x + 31)) $((y + 43))"
}

start_xvfb
dump_art
start_game
expect_idle_table 10 blank-clock

note "a double click on START on the idle table deals one game and asks nothing"
double_click "${START_AT[@]}"
codes=$(screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10) || fail "the double click on START did not show a face-up deal (a question over the table?)"
expect_full_pack "$codes"
# A click on a card comes after the double click: it picks only if no question holds the window.
click $(cell_centre 27)
screen expect-cells "$(shot)" "$(with_tinted 27 $codes)" --wait 10 >/dev/null ||
  fail "a click after the double click on START did not pick: was a question asked?"
! find_window 確認 >/dev/null || fail "the double click on START asked the abandon question"
click $(cell_centre 27) 3
screen expect-cells "$(shot)" "$codes" --wait 5 >/dev/null || fail "the right click left a tinted cell"

note "a double click that completes a take is one pick"
for attempt in 1 2 3 4 5; do
  pair=$(same_rank_neighbours "$codes") && break
  note "no two neighbours of the same rank in this deal: START again, Yes"
  click_beside "${START_AT[@]}"
  answer_box "$(wait_box 確認)" Return
  codes=$(screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10) || fail "START did not deal again"
done
[ -n "${pair:-}" ] || fail "five deals without two neighbours of the same rank"
read -r first second <<<"$pair"
note "cells $first and $second hold the same rank"
click $(cell_centre "$first")
screen expect-cells "$(shot)" "$(with_tinted "$first" $codes)" --wait 5 >/dev/null || fail "cell $first was not picked"
double_click $(cell_centre "$second")
after=$(closed_up "$codes" "$first" "$second")
# Had the second press been a pick, this click would be a second pick and leave its cell plain.
third=$([ "$second" -ne 0 ] && [ "$first" -ne 0 ] && echo 0 || echo 40)
click $(cell_centre "$third")
screen expect-cells "$(shot)" "$(with_tinted "$third" $after)" --wait 10 >/dev/null ||
  fail "after the take by a double click, a click on cell $third was not a first pick"
note "passed"
