#!/usr/bin/env bash
# Lint and format checks over the tracked C++ sources (app, bench, editor, engine, foundation, menus,
# player, run, services, tests, tools).
#   tools/lint.sh [file...]          clang-tidy (.clang-tidy) over every .cpp, or the files named
#   tools/lint.sh --changed [base]   clang-tidy over the .cpp files changed since the merge base with
#                                    base (default HEAD^), and those that include a changed header
#   tools/lint.sh --format [file...] clang-format --dry-run -Werror over every .cpp and .h, or the
#                                    files named
# clang-tidy reads the compile database of the ci build (build/ci/compile_commands.json, written by
# ./test); LINT_BUILD_DIR names another, LINT_JOBS the parallel runs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
here="$PWD"
cd "$root"
folders=(app bench editor engine foundation menus player run services tests tools)
build="${LINT_BUILD_DIR:-build/ci}"
jobs="${LINT_JOBS:-$(nproc)}"

relative() {  # the named files as paths from the top of the tree
    local f
    for f in "$@"; do
        case "$f" in /*) ;; *) f="$here/$f" ;; esac
        f="$(realpath -m "$f")"
        case "$f" in "$root"/*) echo "${f#"$root"/}" ;; *) echo "$f" ;; esac
    done
}

tracked() {  # the tracked files of our folders with the given extensions
    local patterns=() f e
    for f in "${folders[@]}"; do
        for e in "$@"; do patterns+=("$f/*.$e"); done
    done
    git ls-files -- "${patterns[@]}"
}

format_check() {
    local files=("$@")
    [ ${#files[@]} -gt 0 ] || mapfile -t files < <(tracked cpp h)
    echo "== lint: clang-format over ${#files[@]} files"
    if ! printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 25 clang-format --dry-run -Werror; then
        echo "lint: files differ from .clang-format (clang-format -i <file> mends them)" >&2
        return 1
    fi
    echo "lint: format clean"
}

changed_sources() {  # .cpp files changed since the merge base, and the direct includers of changed headers
    local base="$1" mb f changed
    if ! mb="$(git merge-base HEAD "$base" 2>/dev/null)"; then
        echo "lint: no merge base with $base (shallow clone?): checking the whole tree" >&2
        tracked cpp
        return
    fi
    mapfile -t changed < <(git diff --name-only --diff-filter=d "$mb" HEAD -- "${folders[@]}")
    for f in "${changed[@]}"; do
        case "$f" in
            *.cpp) echo "$f" ;;
            *.h) git grep -l -F "#include \"$f\"" -- '*.cpp' || true ;;
        esac
    done | sort -u
}

tidy_check() {
    local files=("$@") db="$build/compile_commands.json"
    if [ ! -f "$db" ]; then
        echo "lint: no compile database at $db: build first (./test or cmake --preset ci)" >&2
        return 1
    fi
    # Only what the build compiles: a file the database does not know has no flags to parse with.
    local known=()
    mapfile -t known < <(printf '%s\n' "${files[@]}" | grep -x -F -f <(grep -o '"file": "[^"]*"' "$db" |
        sed -e 's/^"file": "//' -e 's/"$//' -e "s|^$root/||") || true)
    echo "== lint: clang-tidy over ${#known[@]} files (-j $jobs)"
    [ ${#known[@]} -gt 0 ] || { echo "lint: nothing to check"; return 0; }
    # clang's own warnings are the GCC build's business (-Werror in the database would make each an
    # error here): only the checks of .clang-tidy report. Output is shown for failing files only.
    local filter
    filter="^$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')/($(IFS='|'; echo "${folders[*]}"))/"
    if ! printf '%s\0' "${known[@]}" | xargs -0 -P "$jobs" -I{} sh -c \
        'out=$(clang-tidy -p "$1" --quiet --header-filter="$2" --extra-arg=-Wno-error "$3" 2>&1) ||
         { printf "%s\n" "$out" | grep -v "^[0-9]* warnings* generated\.$"; exit 1; }' _ "$build" "$filter" {}; then
        echo "lint: clang-tidy found faults (see above)" >&2
        return 1
    fi
    echo "lint: clang-tidy clean"
}

case "${1:-}" in
    --format)
        shift
        mapfile -t files < <(relative "$@")
        format_check "${files[@]}"
        ;;
    --changed)
        mapfile -t files < <(changed_sources "${2:-HEAD^}")
        if [ ${#files[@]} -eq 0 ]; then echo "lint: no C++ sources changed"; exit 0; fi
        tidy_check "${files[@]}"
        ;;
    -*) echo "usage: tools/lint.sh [--changed [base] | --format] [file...]" >&2; exit 2 ;;
    *)
        mapfile -t files < <(relative "$@")
        [ ${#files[@]} -gt 0 ] || mapfile -t files < <(tracked cpp)
        tidy_check "${files[@]}"
        ;;
esac
