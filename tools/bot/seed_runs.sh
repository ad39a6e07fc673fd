#!/usr/bin/env bash
# Headless runs with the bot (ten minutes at 60 frames a second unless told otherwise) on seeds 1 to
# SEEDS (10), each on a fresh data folder, a few at a time: passes when at least MIN_CLEAN of them end
# still playing without a crash.
# Usage: seed_runs.sh <game binary> <resources folder> [frames] [min clean] [frames a second] [seeds]
set -uo pipefail
game=$1 resources=$2 frames=${3:-36000} min_clean=${4:-9} fps=${5:-60} seeds=${6:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run_seed() {
    local data
    data=$(mktemp -d "$out/data.XXXX")
    "$game" --resources "$resources" --headless --autoplay --bot --frames "$frames" --fps "$fps" --seed "$1" \
        --data-dir "$data" >"$out/seed$1.log" 2>&1
}
export -f run_seed
export game resources frames fps out
seq 1 "$seeds" | xargs -P 5 -I{} bash -c 'run_seed {}'
clean=0
for s in $(seq 1 "$seeds"); do
    line=$(grep '^summary:' "$out/seed$s.log" | tail -1)
    echo "seed $s: ${line:-no summary}"
    if [[ " $line " == *" state=Playing "* && " $line " == *" crashes=0 "* ]]; then clean=$((clean + 1)); fi
done
echo "$clean of $seeds seeds ran $frames frames at $fps frames a second without a crash"
[[ $clean -ge $min_clean ]]
