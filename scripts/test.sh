#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, the lint checks among them (compiler warnings fail the
# build). Then builds the tests that run worker threads (the HTTP client's and
# the server's) with ThreadSanitizer and runs them. Any sanitizer report
# fails the run. Arguments go to the first ctest run; with arguments the
# ThreadSanitizer run is left out (set GRAZ_TSAN=1 to keep it).
#
# --quick [AREA]: the inner loop. Builds only AREA's test programs (all when
# no AREA is given), runs AREA's tests (every test but the lint steps when no
# AREA), and lints only the C++ files changed against the merge base with
# origin/main (HEAD~1 when there is none), uncommitted changes included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=build/test
# The benchmarks are built (never run) so that they compile and are linted.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRAZ_SANITIZE=ON -DGRAZ_WERROR=ON \
  -DGRAZ_BENCH=ON >/dev/null
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

if [ "${1:-}" = --quick ]; then
  area=${2:-}
  if [ -n "$area" ]; then
    areas=$(ninja -C "$BUILD" -t targets all | sed -n 's/^tests_\([a-z]*\): phony.*/\1/p')
    if ! grep -qx "$area" <<<"$areas"; then
      echo "test: no test area '$area' (areas: $(paste -sd' ' <<<"$areas"))" >&2
      exit 2
    fi
    cmake --build "$BUILD" -j "$(nproc)" --target "tests_$area"
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -R "^$area\." -E '_NOT_BUILT$'
  else
    cmake --build "$BUILD" -j "$(nproc)"
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -E '^lint\.'
  fi
  base=$(git merge-base HEAD origin/main 2>/dev/null || git rev-parse HEAD~1)
  mapfile -t changed < <({ git diff --name-only "$base"; git ls-files --others --exclude-standard; } |
    sort -u | grep -E '\.(cpp|h)$' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  if [ ${#changed[@]} -eq 0 ]; then
    echo "test: no C++ file changed since $(git rev-parse --short "$base"), nothing to lint"
    exit 0
  fi
  echo "test: linting ${#changed[@]} changed file(s)"
  bash scripts/lint-format.sh . "${changed[@]}"
  bash scripts/lint-tidy.sh "$BUILD" . "${changed[@]}"
  bash scripts/lint-cppcheck.sh "$BUILD" . "${changed[@]}"
  exit 0
fi

cmake --build "$BUILD" -j "$(nproc)"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"

[ $# -eq 0 ] || [ "${GRAZ_TSAN:-0}" = 1 ] || exit 0
TSAN_BUILD=build/tsan
cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRAZ_TSAN=ON -DGRAZ_WERROR=ON \
  -DGRAZ_BENCH=OFF >/dev/null
# Only the test programs of the HTTP client and of the server are built.
mapfile -t TSAN_TARGETS < <(ninja -C "$TSAN_BUILD" -t targets all |
  grep -oE '^(engine_platform_http_test|services_[a-z_]+_test|server_[a-z_]+_tests): phony' |
  cut -d: -f1)
cmake --build "$TSAN_BUILD" -j "$(nproc)" --target "${TSAN_TARGETS[@]}"
# Reports go to files, so that a race in a server the tests start as a
# process fails the run too.
TSAN_REPORTS="$PWD/$TSAN_BUILD/tsan-reports"
rm -rf "$TSAN_REPORTS" && mkdir -p "$TSAN_REPORTS"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$TSAN_REPORTS/report"
status=0
ctest --test-dir "$TSAN_BUILD" --output-on-failure -j "$(nproc)" \
  -R '^(engine\.Http|services\.|server\.)' -E '_NOT_BUILT$' || status=$?
if compgen -G "$TSAN_REPORTS/report*" >/dev/null; then
  cat "$TSAN_REPORTS"/report*
  echo "test: ThreadSanitizer reported the races above" >&2
  exit 1
fi
exit $status
