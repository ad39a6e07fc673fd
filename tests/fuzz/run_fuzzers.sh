#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a while each, from its seed corpus, and stops at the
# first finding (its input is kept in <build>/fuzz-findings/).
#   tests/fuzz/run_fuzzers.sh [BUILD_DIR] [SECONDS]     (defaults: build/fuzz, 30)
# A fuzzer is any program named <name>_fuzz below the build folder; its seeds are
# tests/fuzz/corpus/<name>/ (the inputs it finds on the way go to a scratch folder, so the
# tree is left as it was).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/fuzz}"
seconds="${2:-30}"
mapfile -t fuzzers < <(find "$build" -type f -perm -u+x -name '*_fuzz' | sort)
if [ "${#fuzzers[@]}" -eq 0 ]; then
  echo "run_fuzzers: no *_fuzz programs below $build (build the fuzz preset first)" >&2
  exit 1
fi
findings="$build/fuzz-findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer" _fuzz)"
  seeds="tests/fuzz/corpus/$name"
  mkdir -p "$scratch/$name"
  args=("$scratch/$name")
  [ -d "$seeds" ] && args+=("$seeds")
  echo "== fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "${args[@]}" >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "== fuzz: $name found a fault; the input is in $findings/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov: ' "$scratch/$name.log" | tail -n 3
done
echo "== fuzz: ${#fuzzers[@]} fuzzers ran ${seconds}s each without a finding"
