#!/usr/bin/env bash
# Fails when a plain library includes anything but its own folders and the C and
# C++ standard headers. Two checks, both on every file of the library:
#   - each #include in the library's own files names a standard header by its
#     standard name (the list below: C++20's headers and C17's), or, in quotes,
#     a file in one of the library's folders; an include written any other way
#     (through a macro, #include_next) is refused too;
#   - every header the preprocessor actually opens for a source lies in the
#     library's folders or among the compiler's and the C library's own headers,
#     so a folder added to the include path cannot stand in for a standard header.
# The standard headers themselves pull in the C library's system headers
# (bits/, sys/, ...); only the library's own files are held to the list.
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

# C++20's headers, its C headers in both spellings, and the rest of C17's headers.
standard_headers=" \
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts \
  condition_variable coroutine deque exception execution filesystem format forward_list fstream \
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list \
  locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges \
  ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack \
  stdexcept stop_token streambuf string string_view strstream syncstream system_error thread tuple \
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version \
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef \
  cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype \
  assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h \
  setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h \
  stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h "

in_folders() {  # PATH (absolute): true when it lies in one of the library's folders
  local folder
  for folder in "${folders[@]}"; do
    [ "${1#"$root/$folder"/}" = "$1" ] || return 0
  done
  return 1
}

# The compiler's and libstdc++'s headers, and the C library's (the top of
# /usr/include and its system folders). Anything else (SDL2/, qt6/, ...) is a
# third-party library.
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
      case "${rest%%/*}" in bits | sys | gnu | asm | asm-generic | linux) return 0 ;; esac
      return 1 ;;
    *.h) return 0 ;;
  esac
  return 1
}

status=0
refuse() {
  echo "error: $1; this library may include only from its folders ($allowed) and the C and C++ standard headers" >&2
  status=1
}

# The #include lines of the library's own files, wherever the preprocessor would
# take them (both sides of every #if are read).
own_files=()
for source in "$@"; do own_files+=("$source"); done
for source in "$@"; do
  deps=$("${compile[@]}" -M -MT x "$source" 2>&1) || { echo "$deps" >&2; exit 1; }
  for header in $(sed -e 's/^x://' -e 's/\\$//' <<<"$deps"); do
    path=$(realpath -m "$header")
    if [ "${path#"$root"/}" != "$path" ]; then
      if in_folders "$path"; then
        own_files+=("$path")
      else
        refuse "$source includes ${path#"$root"/}"
      fi
    elif ! system_header_ok "$path"; then
      refuse "$source includes $path"
    fi
  done
done

mapfile -t own_files < <(printf '%s\n' "${own_files[@]}" | sort -u)
for file in "${own_files[@]}"; do
  line_number=0
  while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    [[ "$line" =~ ^[[:space:]]*#[[:space:]]*(include|include_next|import)([^_[:alnum:]]|$) ]] || continue
    where="${file#"$root"/}:$line_number"
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]*)\> ]]; then
      name=${BASH_REMATCH[1]}
      [[ "$standard_headers" == *" $name "* ]] || refuse "$where includes <$name>, which is not a C or C++ standard header"
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
      name=${BASH_REMATCH[1]}
      found=""
      for candidate in "$(dirname "$file")/$name" "$root/$name"; do
        if [ -f "$candidate" ]; then found=$(realpath "$candidate"); break; fi
      done
      if [ -z "$found" ] || ! in_folders "$found"; then
        refuse "$where includes \"$name\", which is not a file of its folders"
      fi
    else
      refuse "$where has an include that does not name its header plainly: ${line#"${line%%[![:space:]]*}"}"
    fi
  done <"$file"
done
[ "$status" -eq 0 ] && touch "$stamp"
exit "$status"
