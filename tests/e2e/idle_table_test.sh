# End to end: the program starts on the idle table in a fixed, centred window of its own, and creates a fresh record file.
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
dump_art
start_game

[ "$(xdotool getwindowname "$GAME_WINDOW")" = rimbelo ] ||
  fail "the window is titled '$(xdotool getwindowname "$GAME_WINDOW")', not rimbelo"

geometry=$(xwininfo -id "$GAME_WINDOW")
width=$(awk '/Width:/{print $NF}' <<<"$geometry")
height=$(awk '/Height:/{print $NF}' <<<"$geometry")
[ "$width x $height" = "792 x 541" ] || fail "the client area is $width x $height, not 792 x 541"
hints=$(xprop -id "$GAME_WINDOW" WM_NORMAL_HINTS)
grep -q 'minimum size: 792 by 541' <<<"$hints" && grep -q 'maximum size: 792 by 541' <<<"$hints" ||
  fail "the window can be resized: $hints"

# Centred on the 1024 x 768 screen; with no window manager there is no frame.
left=$(awk '/Absolute upper-left X/{print $NF}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/{print $NF}' <<<"$geometry")
[ $((left - 116)) -ge -1 ] && [ $((left - 116)) -le 1 ] && [ $((top - 113)) -ge -1 ] && [ $((top - 113)) -le 1 ] ||
  fail "the window is at $left,$top, not centred at 116,113"

note "the idle table: 54 backs, four buttons, a blank clock"
expect_idle_table 10 blank-clock

note "a record file was made for the first start"
wait_for 10 "the record file" test -s "$E2E_RUN/kiroku.rbl"
expect_record 0 0 0 0 9999
note "passed"
