# The folder run-game.sh starts the game in: the player's record folder, made when missing, with the tunes beside the records.
# Sourced by run-game.sh and by tests/run_game_folder_test.sh.

# enter_record_folder TUNE...: enters ${XDG_DATA_HOME:-$HOME/.local/share}/rimbelo
# (a relative XDG_DATA_HOME is not a folder to use and is passed over), made
# when missing, with the given tunes copied into it. Nothing here stops the
# game from starting: a folder that cannot be written is entered all the same
# (the game reads the records it holds, and writes the record file when that
# file itself is writable); when there is no folder at all (it cannot be made,
# or HOME is not set) the game starts in an empty folder that is removed at
# once, so it plays from fresh records in memory, and silently. Either way one
# line on standard error says what is wrong.
enter_record_folder() {
  local base="" data="" why="" nowhere
  if [[ "${XDG_DATA_HOME:-}" == /* ]]; then
    base=$XDG_DATA_HOME
  elif [ -n "${HOME:-}" ]; then
    base=$HOME/.local/share
  fi
  if [ -z "$base" ]; then
    why="no record folder: HOME is not set"
  else
    data=$base/rimbelo
    if ! why=$(mkdir -p -- "$data" 2>&1); then
      why="cannot make the record folder $data (${why##*: })"
    elif ! cd -- "$data" 2>/dev/null; then
      why="cannot enter the record folder $data"
    else
      why=""
      if [ -w . ]; then
        local tune
        for tune in "$@"; do
          if [ -f "$tune" ]; then cp -f -- "$tune" . || true; fi
        done
      elif ! { [ -f kiroku.rbl ] && [ -w kiroku.rbl ]; }; then
        echo "rimbelo: the record folder $data cannot be written; results will not be kept" >&2
      fi
      return 0
    fi
  fi
  echo "rimbelo: $why; the game starts with fresh records that are not kept, and without its music" >&2
  if nowhere=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-no-records.XXXXXX" 2>/dev/null) && cd -- "$nowhere"; then
    rmdir -- "$nowhere"
  else
    cd /
  fi
}
