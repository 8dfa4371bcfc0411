#!/usr/bin/env bash
# Fails when a plain library's objects use a symbol from outside the library and
# the C and C++ standard libraries. Every undefined symbol of the library's
# archive must be one of:
#   - defined by the library itself or by the plain libraries it may use;
#   - exported by the compiler's libstdc++ (the C++ standard library with its ABI
#     runtime: operator new, __cxa_*, typeinfo), GNU extensions (__gnu_cxx::) aside;
#   - defined by the compiler's own runtime, libgcc (arithmetic helpers and the
#     unwinder that C++ exceptions run on);
#   - a function or object of the C standard library named in
#     tools/c-standard-library.txt, also in the fortified (__NAME_chk) and
#     versioned (__isoc99_NAME, __isoc23_NAME) forms glibc's headers turn calls into;
#     that file also names the glibc functions behind the standard macros (errno,
#     assert, <ctype.h>) and the few threads functions that libstdc++'s own headers
#     call inline for std::mutex and its kin;
#   - called by code the compiler makes itself: _GLOBAL_OFFSET_TABLE_, __dso_handle,
#     __cxa_atexit (the C library's half of the C++ ABI: static objects' destructors),
#     __stack_chk_fail, __tls_get_addr, and the sanitizers' hooks
#     (__asan_*, __ubsan_*, __tsan_*, __lsan_*, __sanitizer_*) in a sanitizer build.
# So POSIX (open, close, read, mmap, dlopen, ...), glibc's own extensions and any
# other library fail the game's build, wherever the header declaring them came from.
# Usage: check-plain-symbols.sh STAMP NAMES_FILE COMPILER NM -- ARCHIVE [ARCHIVES OF LIBRARIES IT MAY USE...]
set -euo pipefail
export LC_ALL=C  # one collation for sort and join
stamp=$1 names_file=$2 compiler=$3 nm=$4
shift 4
[ "$1" = -- ] || { echo "usage: $0 STAMP NAMES_FILE COMPILER NM -- ARCHIVE [ARCHIVES...]" >&2; exit 2; }
shift
archive=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Defined (global) names of the library and the libraries it may use.
"$nm" -g --defined-only --format=posix "$@" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' >"$work/allowed"

# libstdc++'s exports, without the GNU extensions.
libstdcxx=$("$compiler" -print-file-name=libstdc++.so)
"$nm" -D --defined-only --format=posix "$libstdcxx" | awk 'NF >= 2 {sub(/@.*/, "", $1); print $1}' | sort -u >"$work/stdcxx"
c++filt <"$work/stdcxx" >"$work/stdcxx.demangled"
paste "$work/stdcxx" "$work/stdcxx.demangled" |
  awk -F'\t' '$2 !~ /^((vtable|typeinfo|typeinfo name|VTT|construction vtable|guard variable) for )?__gnu_cxx::/ {print $1}' \
  >>"$work/allowed"

# libgcc: its static archive and the exception handling part.
for runtime in "$("$compiler" -print-libgcc-file-name)" "$("$compiler" -print-file-name=libgcc_eh.a)"; do
  [ -f "$runtime" ] && "$nm" -g --defined-only --format=posix "$runtime" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' >>"$work/allowed"
done

# The C standard library, by name, with glibc's forms of each name.
sed -e 's/#.*//' -e 's/^[^:]*://' "$names_file" | tr -s ' \t' '\n\n' | grep . |
  while read -r name; do
    case "$name" in
      *\*) base=${name%\*}; printf '%s\n' "$base" "${base}f" "${base}l" ;;
      *) printf '%s\n' "$name" ;;
    esac
  done |
  while read -r name; do
    printf '%s\n' "$name" "__${name}_chk" "__isoc99_$name" "__isoc23_$name"
  done >>"$work/allowed"
printf '%s\n' _GLOBAL_OFFSET_TABLE_ __dso_handle __cxa_atexit __stack_chk_fail __tls_get_addr >>"$work/allowed"
sort -u -o "$work/allowed" "$work/allowed"

# Every undefined symbol of the library's objects, with the object that uses it.
"$nm" -A -u --format=posix "$archive" |
  awk 'NF >= 2 {where = $1; sub(/:$/, "", where); print $2, where}' |
  awk '$1 !~ /^(__asan_|__ubsan_|__tsan_|__lsan_|__sanitizer_)/' | sort -k1,1 >"$work/used"
join -v 1 "$work/used" "$work/allowed" >"$work/foreign" || true

if [ -s "$work/foreign" ]; then
  while read -r symbol where; do
    echo "error: $where uses $(c++filt "$symbol"), which is not in the C or C++ standard libraries" >&2
  done <"$work/foreign"
  echo "error: $(basename "$archive") may use only its own code, the plain libraries it builds on and the C and C++ standard libraries" >&2
  exit 1
fi
touch "$stamp"
