# End to end: a window manager cannot resize the window; under one (openbox) the framed window is centred and stays put after a game-over OK unless the player moved it.
source "$(dirname "$0")/e2e_lib.sh"

# Saves a screenshot of the whole screen as NAME.png into $E2E_KEEP_SHOTS, when that is set.
keep_shot() {
  [ -n "${E2E_KEEP_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_KEEP_SHOTS"
  screen grab "window:$(xwininfo -root | awk '/Window id:/{print $4}')" "$E2E_KEEP_SHOTS/$1.png" || true
}

client_size() { xwininfo -id "$1" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h}'; }
is_client_size() { [ "$(client_size "$1")" = "$2" ]; }
moved_from() { ! is_at "$1" "$2"; }

# Lets the robot play the dealt game to a dead end, answers the no-moves box
# and waits for the game-over record panel. With a name, keeps a screenshot of the box.
play_to_game_over() {
  local log box
  log=$(screen play "$GAME_WINDOW" lose) || {
    echo "$log"
    fail "the robot's game went wrong"
  }
  if [ "$(sed -n 's/^end //p' <<<"$log")" = stuck ]; then
    box=$(wait_box Rimbelo)
    [ -z "${1:-}" ] || keep_shot "$1"
    answer_box "$box" Return
  fi
  screen match "$(shot)" "${RECORD_PANEL_SHOWN[@]}" --wait 10 || fail "no game-over record panel"
}

start_xvfb
dump_art

note "without a window manager, a resize from outside is undone at once"
start_game
expect_idle_table 10 blank-clock
xdotool windowsize "$GAME_WINDOW" 900 700
wait_for 10 "the window to be 792 x 541 again" is_client_size "$GAME_WINDOW" 792x541
expect_idle_table 10 blank-clock
python3 "$E2E_HERE/close_request.py" "$GAME_WINDOW" || fail "cannot send the close request"
expect_game_ends 10

start_openbox
start_game
wait_for 10 "the window manager's frame" frame_extents "$GAME_WINDOW"
read -r l r t b < <(frame_extents "$GAME_WINDOW")
note "frame margins: left $l right $r top $t bottom $b"
[ $((l + r + t + b)) -gt 0 ] || fail "openbox gave the window no frame"
wait_for 10 "the framed window to be centred" is_centred "$GAME_WINDOW"
placed=$(framed_rect "$GAME_WINDOW")
note "the framed window is centred at $placed"
expect_idle_table 10 blank-clock
[ "$(client_size "$GAME_WINDOW")" = 792x541 ] || fail "the client area is $(client_size "$GAME_WINDOW") under openbox"
keep_shot idle-under-openbox

note "the abandon question under the window manager"
deal >/dev/null
click_beside "${START_AT[@]}"
box=$(wait_box 確認)
keep_shot abandon-question
answer_box "$box" Escape
screen expect-cells "$(shot)" "$ALL_FACE_UP" --wait 10 >/dev/null || fail "No did not turn the cards face up"
is_at "$GAME_WINDOW" "$placed" || fail "the window moved during play: $(framed_rect "$GAME_WINDOW"), not $placed"

note "a game to its end; the game-over OK leaves the window where it is"
play_to_game_over no-moves-message
click "${RECORD_OK_AT[@]}"
expect_idle_table 10
is_at "$GAME_WINDOW" "$placed" || fail "the game-over OK moved the window to $(framed_rect "$GAME_WINDOW") from $placed"

note "moved by the player, the window goes back to the centre at the game-over OK"
xdotool windowmove "$GAME_WINDOW" 20 30
wait_for 10 "the window to move" moved_from "$GAME_WINDOW" "$placed"
deal >/dev/null
play_to_game_over
if is_centred "$GAME_WINDOW"; then fail "the window is centred before the game-over OK; the move did not take"; fi
click "${RECORD_OK_AT[@]}"
expect_idle_table 10
wait_for 10 "the window back in the centre" is_at "$GAME_WINDOW" "$placed"
note "passed"
