#!/usr/bin/env bash
# Fails when a file of the window (window/, window/art/ and below) includes a
# header of platform/ other than platform/platform.h, the one contract through
# which the window reaches the system.
# Usage: check-window-includes.sh STAMP SOURCE_ROOT FILES...
#
# Every #include line is read as the compiler would find it (beside the file
# first for "...", then from the source root, the only project include folder),
# with "." and ".." taken out, so a relative path is no way round it. An include
# of a macro cannot be read here, so the window may not use one.
set -euo pipefail
stamp=$1 root=$(realpath "$2")
shift 2
contract="$root/platform/platform.h"

failed=0
report() {
  echo "$1:$2: $3" >&2
  failed=1
}

for file in "$@"; do
  dir=$(dirname "$(realpath "$file")")
  number=0
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] || continue
    rest=${BASH_REMATCH[1]}
    if [[ $rest =~ ^\"([^\"]+)\" ]]; then
      name=${BASH_REMATCH[1]}
      candidates=("$dir/$name" "$root/$name")
    elif [[ $rest =~ ^\<([^\>]+)\> ]]; then
      name=${BASH_REMATCH[1]}
      candidates=("$root/$name")
    else
      report "$file" "$number" "an include the check cannot read: $rest"
      continue
    fi
    # The first candidate that exists is the one the compiler opens; when none
    # does, every candidate is held to the rule.
    found=()
    for candidate in "${candidates[@]}"; do
      if [ -e "$candidate" ]; then
        found=("$candidate")
        break
      fi
    done
    [ ${#found[@]} -gt 0 ] || found=("${candidates[@]}")
    for candidate in "${found[@]}"; do
      path=$(realpath -m "$candidate")
      case "$path" in
        "$contract") ;;
        "$root"/platform/*)
          report "$file" "$number" "includes ${path#"$root"/}: the window reaches the platform only through platform/platform.h"
          ;;
      esac
    done
  done <"$file"
done

[ "$failed" -eq 0 ] || exit 1
touch "$stamp"
