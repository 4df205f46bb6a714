#!/usr/bin/env bash
# The code rules, run by the build targets `format` and `naming` (cmake/Checks.cmake):
#   CheckCode.sh format CLANG_FORMAT             every C++ source formatted as .clang-format says
#   CheckCode.sh naming CLANG_TIDY BUILD_DIR     clang-tidy's naming rule (.clang-tidy) on engine/,
#                                                app/ and front/, whose names are ours; framework/
#                                                keeps its published names
# Run from the source tree; LFRAME_JOBS (default: every core) checks that many files at a time.
set -euo pipefail
what="$1"
root="$(pwd)"
jobs="${LFRAME_JOBS:-$(nproc)}"

sources() {  # tracked sources matching the given pathspecs, or every file on disk outside git
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "$@"
  else
    find engine framework front app tests bench -name '*.h' -o -name '*.cpp'
  fi
}

case "$what" in
  format)
    clang_format="$2"
    start=$(date +%s%N)
    if ! sources '*.h' '*.cpp' | xargs -P "$jobs" -n 20 "$clang_format" --dry-run -Werror; then
      echo "check: the files above are not formatted; clang-format -i them" >&2
      exit 1
    fi
    echo "check: formatting clean ($(( ($(date +%s%N) - start) / 1000000 )) ms)"
    ;;
  naming)
    clang_tidy="$2"
    build="$3"
    start=$(date +%s%N)
    # GCC's own headers come last, for the libbacktrace header clang does not ship.
    gcc_include="$(gcc -print-file-name=include)"
    # Headers are checked through the sources that include them; the engine's and the front's are
    # reached through their include roots in the build tree.
    filter="^$root/(engine|app|front)/|/include/lframe_(engine|front)/"
    log="$(mktemp)"
    trap 'rm -f "$log"' EXIT
    # The project `lframe new` writes is a game's code, built against the installed package, not
    # part of this build: it follows the framework's names where it derives from its classes.
    if ! sources 'engine/*.cpp' 'app/*.cpp' 'front/*.cpp' ':!app/cli/new-project/*' |
        xargs -P "$jobs" -n 2 "$clang_tidy" -p "$build" --quiet \
          --checks='-*,readability-identifier-naming' --warnings-as-errors='*' \
          "--extra-arg=-idirafter$gcc_include" "--header-filter=$filter" >"$log" 2>/dev/null; then
      grep -E 'warning:|error:' "$log" | sort -u >&2 || cat "$log" >&2
      echo "check: names break the naming rule (see .clang-tidy)" >&2
      exit 1
    fi
    echo "check: naming clean ($(( ($(date +%s%N) - start) / 1000000 )) ms)"
    ;;
  *)
    echo "usage: CheckCode.sh format CLANG_FORMAT | naming CLANG_TIDY BUILD_DIR" >&2
    exit 2
    ;;
esac
