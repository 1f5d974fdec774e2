#!/usr/bin/env bash
# Runs cppcheck (warning, performance and portability checks) over our own
# sources in a build's compile_commands.json. Fails on any finding; one line
# each. A false positive is silenced at its line with
#   // cppcheck-suppress <id> -- <why>
# Usage: lint-cppcheck.sh BUILD_DIR [SOURCE_ROOT [FILE...]]
# With FILEs, only those of them that the build compiles are checked.
set -euo pipefail
build=$(realpath "${1:?usage: lint-cppcheck.sh BUILD_DIR [SOURCE_ROOT [FILE...]]}")
root=$(realpath "${2:-$(dirname "$0")/..}")
shift $(($# < 2 ? $# : 2))
[ -f "$build/compile_commands.json" ] || { echo "lint-cppcheck: no $build/compile_commands.json" >&2; exit 1; }
command -v cppcheck >/dev/null || { echo "lint-cppcheck: cppcheck is not installed" >&2; exit 1; }

filters=()
if [ $# -gt 0 ]; then
  for f in "$@"; do filters+=("--file-filter=$(realpath -m "$f")"); done
else
  for dir in engine host Classes server desktop tools tests bench; do
    filters+=("--file-filter=$root/$dir/*")
  done
fi

status=0
out=$(cppcheck --project="$build/compile_commands.json" "${filters[@]}" \
  --enable=warning,performance,portability --std=c++20 --inline-suppr --library=googletest \
  --suppress=missingIncludeSystem --suppress="*:/usr/*" \
  --error-exitcode=1 -q -j "${LINT_JOBS:-$(nproc)}" \
  --template='{file}:{line}:{column}: {severity}: {message} [{id}]' 2>&1) || status=$?

findings=$(grep -E '^/.*:[0-9]+:[0-9]+: ' <<<"$out" |
  sed -e "s|^$build/include/[^/]*/||" -e "s|^$root/||" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "lint-cppcheck: $(grep -c . <<<"$findings") finding(s)" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  head -n 20 <<<"$out" >&2
  echo "lint-cppcheck: cppcheck failed (exit $status)" >&2
  exit 1
fi
echo "lint-cppcheck: no findings in ours"
