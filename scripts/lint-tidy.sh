#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over our own sources in a build's
# compile_commands.json, in parallel. Fails on any finding; one line each.
# Usage: lint-tidy.sh BUILD_DIR [SOURCE_ROOT [FILE...]]
# With FILEs, only those of them that the build compiles are checked.
set -euo pipefail
build=$(realpath "${1:?usage: lint-tidy.sh BUILD_DIR [SOURCE_ROOT [FILE...]]}")
root=$(realpath "${2:-$(dirname "$0")/..}")
shift $(($# < 2 ? $# : 2))
[ -f "$build/compile_commands.json" ] || { echo "lint-tidy: no $build/compile_commands.json" >&2; exit 1; }
command -v run-clang-tidy >/dev/null || { echo "lint-tidy: run-clang-tidy is not installed" >&2; exit 1; }

# All of our code; headers are checked through the files that include them,
# also where they are reached through a library's folder of exported headers
# in the build tree (cmake/PublicHeaders.cmake).
ours="^$root/(engine|host|Classes|server|desktop|tools|tests|bench)/"
headers="^($root/(engine|host|Classes|server|desktop|tools|tests|bench)|$build/include)/"
files=$ours
if [ $# -gt 0 ]; then
  files=$(for f in "$@"; do realpath -m "$f"; done | sed 's/[.[\*^$()+?{|]/\\&/g' | paste -sd'|')
  files="^($files)\$"
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
# -Wno-error: clang warns of things the build's compiler does not, and the
# build's -Werror would make those errors here; clang-tidy's checks decide.
run-clang-tidy -p "$build" -j "${LINT_JOBS:-$(nproc)}" -quiet -header-filter="$headers" \
  -extra-arg=-Wno-error "$files" \
  >"$out" 2>&1 || status=$?

# run-clang-tidy colours its output; a header's finding comes once per file
# that includes it.
sed -i 's/\x1b\[[0-9;]*m//g' "$out"
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$out" |
  sed -e "s|^$build/include/[^/]*/||" -e "s|^$root/||" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "lint-tidy: $(grep -c . <<<"$findings") finding(s)" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  grep -v '^clang-tidy-' "$out" | head -n 20 >&2
  echo "lint-tidy: run-clang-tidy failed (exit $status)" >&2
  exit 1
fi
echo "lint-tidy: no findings in our sources"
