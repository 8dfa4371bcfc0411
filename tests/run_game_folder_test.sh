# run-game.sh's record folder: made under XDG_DATA_HOME or HOME (a relative XDG_DATA_HOME passed over), the tunes copied in; a folder that cannot be made or written is told once and never stops the start.
# Usage: bash tests/run_game_folder_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/rimbelo-folder-test.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$here/tools/record-folder.sh" "$work/"
mkdir "$work/tunes"
for t in rimbelo.mid yatta.mid dameda.mid; do echo "$t" >"$work/tunes/$t"; done
chmod -R a+rX "$work"

failures=0
fail() {
  echo "FAIL: $case_name: $*" >&2
  failures=$((failures + 1))
}

# Runs the folder choice as run-game.sh does (same shell options), as the
# player or as the unprivileged user, in the environment given as NAME=VALUE
# words ("-HOME" unsets HOME); then reports where it ended up: the folder, or
# "nowhere" when it is in a folder that no longer exists, and whether a file
# can be made there; or that it stopped before the game would have started. Standard error goes to $work/said.
choose() {
  local as=$1
  shift
  local unset=(-u XDG_DATA_HOME) set=() a
  for a in "$@"; do
    if [ "${a:0:1}" = - ]; then unset+=(-u "${a:1}"); else set+=("$a"); fi
  done
  [[ " ${unset[*]} " == *" HOME "* ]] || set=(HOME="$work/home" "${set[@]}")
  local env_args=(env "${unset[@]}" "${set[@]}")
  local script='set -euo pipefail
    cd /
    source "$1/record-folder.sh"
    enter_record_folder "$1/tunes/rimbelo.mid" "$1/tunes/yatta.mid" "$1/tunes/dameda.mid"
    if [ -d "$PWD" ]; then echo "$PWD"; else echo nowhere; fi
    if (: >probe) 2>/dev/null; then rm -f probe; echo writable; else echo unwritable; fi'
  if [ "$as" = player ]; then
    "${env_args[@]}" bash -c "$script" _ "$work" 2>"$work/said" || echo "stopped before the game"
  else
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${env_args[@]}" bash -c "$script" _ "$work" \
      2>"$work/said" || echo "stopped before the game"
  fi
}

# expect WHERE WRITABLE SAID: the outcome of the last choice; SAID is "silent"
# or a text that the one line on standard error must hold.
expect() {
  local outcome=$1 lines
  [ "$(sed -n 1p <<<"$outcome")" = "$2" ] || fail "entered $(sed -n 1p <<<"$outcome"), not $2"
  [ "$(sed -n 2p <<<"$outcome")" = "$3" ] || fail "the folder is $(sed -n 2p <<<"$outcome"), not $3"
  lines=$(wc -l <"$work/said")
  if [ "$4" = silent ]; then
    [ "$lines" -eq 0 ] || fail "said: $(cat "$work/said")"
  else
    [ "$lines" -eq 1 ] || fail "said $lines lines, not one: $(cat "$work/said")"
    grep -qF -- "$4" "$work/said" || fail "said \"$(cat "$work/said")\", not about $4"
  fi
}

fresh() {
  chmod -R u+rwx "$work/home" "$work/data" "$work/plain" 2>/dev/null || true
  rm -rf "$work/home" "$work/data" "$work/plain" "$work/rel"
  mkdir -p "$work/home"
  chmod 777 "$work/home"
}

case_name="XDG_DATA_HOME absolute: the folder is made there with the tunes"
fresh
out=$(choose player XDG_DATA_HOME="$work/data")
expect "$out" "$work/data/rimbelo" writable silent
for t in rimbelo.mid yatta.mid dameda.mid; do
  cmp -s "$work/tunes/$t" "$work/data/rimbelo/$t" || fail "$t was not copied"
done

case_name="XDG_DATA_HOME unset: under HOME"
fresh
out=$(choose player)
expect "$out" "$work/home/.local/share/rimbelo" writable silent

case_name="XDG_DATA_HOME relative: passed over for HOME's"
fresh
out=$(cd "$work" && choose player XDG_DATA_HOME=rel/data)
expect "$out" "$work/home/.local/share/rimbelo" writable silent
[ ! -e "$work/rel" ] && [ ! -e /rel ] || fail "a folder was made under the relative name"

case_name="XDG_DATA_HOME names a file: told, started from nowhere"
fresh
echo notes >"$work/plain"
out=$(choose player XDG_DATA_HOME="$work/plain")
expect "$out" nowhere unwritable "$work/plain/rimbelo"
[ "$(cat "$work/plain")" = notes ] || fail "the file was changed"

case_name="HOME unset and no XDG_DATA_HOME: told, started from nowhere"
fresh
out=$(choose player -HOME)
expect "$out" nowhere unwritable "HOME is not set"

if [ "$(id -u)" -eq 0 ] && ! command -v setpriv >/dev/null; then
  echo "SKIP: the unwritable folders need setpriv to run as an unprivileged user" >&2
else
  as=player
  [ "$(id -u)" -ne 0 ] || as=nobody

  case_name="an unwritable parent: told, started from nowhere"
  fresh
  mkdir -p "$work/data"
  chmod 555 "$work/data"
  out=$(choose "$as" XDG_DATA_HOME="$work/data")
  expect "$out" nowhere unwritable "$work/data/rimbelo"

  case_name="a read-only folder with its record file: told, started there"
  fresh
  mkdir -p "$work/data/rimbelo"
  printf ' 1             2             0             0             50 \r\n' >"$work/data/rimbelo/kiroku.rbl"
  chmod 444 "$work/data/rimbelo/kiroku.rbl"
  chmod 555 "$work/data/rimbelo"
  out=$(choose "$as" XDG_DATA_HOME="$work/data")
  expect "$out" "$work/data/rimbelo" unwritable "cannot be written"

  case_name="a read-only folder whose record file may be written: started there, nothing to tell"
  chmod 666 "$work/data/rimbelo/kiroku.rbl"
  out=$(choose "$as" XDG_DATA_HOME="$work/data")
  expect "$out" "$work/data/rimbelo" unwritable silent
fi

case_name="run-game.sh starts the game through this folder choice"
grep -q 'source "$src/tools/record-folder.sh"' "$here/run-game.sh" && grep -q '^enter_record_folder ' "$here/run-game.sh" ||
  fail "run-game.sh does not use tools/record-folder.sh"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "passed"
