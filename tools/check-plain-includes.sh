#!/usr/bin/env bash
# Fails when a plain library reaches beyond its own folders and the C++ and C
# standard libraries (with POSIX): every header the preprocessor actually opens
# for each source is checked, so an indirect include counts as much as a direct one.
# Usage: check-plain-includes.sh STAMP SOURCE_ROOT ALLOWED_FOLDERS -- COMPILER [FLAGS...] -- SOURCES...
#   ALLOWED_FOLDERS: comma-separated folders of SOURCE_ROOT the library may include from.
set -euo pipefail
stamp=$1 root=$(realpath "$2") allowed=$3
shift 3
[ "$1" = -- ] || { echo "usage: $0 STAMP ROOT ALLOWED -- COMPILER FLAGS -- SOURCES" >&2; exit 2; }
shift
compile=()
while [ "$1" != -- ]; do compile+=("$1"); shift; done
shift

IFS=, read -r -a folders <<<"$allowed"

# Headers outside the source tree: the compiler's own and libstdc++'s, and the C
# library's (top-level headers and its system folders). Anything else (SDL2/,
# qt6/, ...) is a third-party library.
system_header_ok() {
  case "$1" in
    /usr/include/c++/* | /usr/include/*-linux-gnu/c++/* | /usr/lib/gcc/*/include/*) return 0 ;;
  esac
  local rest
  case "$1" in
    /usr/include/*-linux-gnu/*) rest=${1#/usr/include/*-linux-gnu/} ;;
    /usr/include/*) rest=${1#/usr/include/} ;;
    *) return 1 ;;
  esac
  case "$rest" in
    */*)
      case "${rest%%/*}" in bits | sys | gnu | asm | asm-generic | linux | net | netinet | arpa) return 0 ;; esac
      return 1 ;;
    *.h) return 0 ;;
  esac
  return 1
}

status=0
for source in "$@"; do
  deps=$("${compile[@]}" -M -MT x "$source" 2>&1) || { echo "$deps" >&2; exit 1; }
  foreign=()
  for header in $(sed -e 's/^x://' -e 's/\\$//' <<<"$deps"); do
    path=$(realpath -m "$header")
    if [ "${path#"$root"/}" != "$path" ]; then
      inside=0
      for folder in "${folders[@]}"; do
        [ "${path#"$root/$folder"/}" = "$path" ] || inside=1
      done
      [ "$inside" -eq 1 ] || foreign+=("${path#"$root"/}")
    elif ! system_header_ok "$path"; then
      foreign+=("$path")
    fi
  done
  if [ ${#foreign[@]} -gt 0 ]; then
    echo "error: $source includes ${foreign[0]}$([ ${#foreign[@]} -eq 1 ] || echo " (and ${#foreign[@]} more headers)");" \
         "this library may include only from its folders ($allowed) and the C and C++ standard libraries" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && touch "$stamp"
exit "$status"
