# End to end: started beside a malformed record file, the program starts all the same and the bad bytes survive.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art

printf 'garbage 12,\000\377\376 7\r\n' >"$E2E_RUN/kiroku.rbl"
cp "$E2E_RUN/kiroku.rbl" "$E2E_WORK/first_bad"

note "a first malformed file: the idle table, the bad bytes kept as kiroku.rbl.bad, a fresh record"
start_game
expect_idle_table 10 blank-clock
wait_for 10 "kiroku.rbl.bad" test -f "$E2E_RUN/kiroku.rbl.bad"
cmp -s "$E2E_WORK/first_bad" "$E2E_RUN/kiroku.rbl.bad" || fail "kiroku.rbl.bad does not hold the bad bytes"
wait_for 10 "a fresh record file" test -s "$E2E_RUN/kiroku.rbl"
expect_record 0 0 0 0 9999
click "${END_AT[@]}"
expect_game_ends 10

note "a second malformed file: the first kept copy stays, the new bad bytes are kept too"
printf '1 2 3\r\n' >"$E2E_RUN/kiroku.rbl"
cp "$E2E_RUN/kiroku.rbl" "$E2E_WORK/second_bad"
start_game
expect_idle_table 10 blank-clock
cmp -s "$E2E_WORK/first_bad" "$E2E_RUN/kiroku.rbl.bad" || fail "the first kept copy was changed"
kept_second() {
  local f
  for f in "$E2E_RUN"/kiroku.rbl.bad*; do
    cmp -s "$E2E_WORK/second_bad" "$f" && return 0
  done
  return 1
}
wait_for 10 "the second bad bytes kept beside the first" kept_second
expect_record 0 0 0 0 9999
note "passed"
