#!/usr/bin/env bash
# tools/lint.sh --format passes a file laid out as .clang-format says and fails, naming it, on one that
# is not.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$root/.clang-format" "$dir/"
printf 'int Add(int a, int b) {\n    return a + b;\n}\n' >"$dir/Good.cpp"
printf '#pragma once\nint Add(int a,int b);\n' >"$dir/Bad.h"

"$root/tools/lint.sh" --format "$dir/Good.cpp" || { echo "FAIL: a formatted file was refused"; exit 1; }
if out="$("$root/tools/lint.sh" --format "$dir/Good.cpp" "$dir/Bad.h" 2>&1)"; then
    echo "$out"
    echo "FAIL: a mis-formatted file passed"
    exit 1
fi
echo "$out"
grep -q 'Bad.h:2:.*clang-format-violations' <<<"$out" || { echo "FAIL: the mis-formatted file is not named"; exit 1; }
if grep -q 'Good.cpp:' <<<"$out"; then echo "FAIL: the formatted file was named"; exit 1; fi
echo "ok"
