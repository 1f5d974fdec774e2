#!/usr/bin/env bash
# Fails when a C++ file of ours differs from what clang-format makes of it
# (.clang-format at the root). One line per place that drifts; fix them with
#   clang-format -i FILE...
# Usage: lint-format.sh [SOURCE_ROOT [FILE...]]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
shift $(($# < 1 ? $# : 1))
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done
cd "$root"

dirs=(engine host Classes server desktop tools tests bench)
if [ ${#files[@]} -eq 0 ]; then
  mapfile -d '' files < <(find "${dirs[@]}" -type f \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) -print0 2>/dev/null | sort -z)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "lint-format: no C++ files found under $(pwd)" >&2
  exit 1
fi

command -v clang-format >/dev/null || { echo "lint-format: clang-format is not installed" >&2; exit 1; }

# clang-format prints each finding with the source line and a caret under
# it; only the "file:line:col: error: ..." line is kept. It exits non-zero on
# findings too, so a failure without findings means it could not run.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror >"$out" 2>&1 || status=$?
findings=$(grep -E '^[^ ].*: error: ' "$out" | sort || true)
if [ $status -ne 0 ] && [ -z "$findings" ]; then
  head -n 20 "$out" >&2
  echo "lint-format: clang-format failed (exit $status)" >&2
  exit 1
fi

if [ -n "$findings" ]; then
  echo "$findings"
  count=$(grep -c . <<<"$findings")
  echo "lint-format: $count place(s) in $(cut -d: -f1 <<<"$findings" | sort -u | wc -l) file(s)" \
    "differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi
echo "lint-format: ${#files[@]} files match .clang-format"
