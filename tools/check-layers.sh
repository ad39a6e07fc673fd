#!/usr/bin/env bash
# Fails when a game folder includes a header of a folder above it (layer order: engine, foundation,
# player, run, menus, services, editor, app) and docs/LAYERS.md does not list that include, or when
# the list names an include that is no longer there. The list is the design's own cycles; anything
# else goes downward through a hook (see docs/LAYERS.md).
#   tools/check-layers.sh           check the tree this script lives in
#   tools/check-layers.sh --list    print the upward includes found, in the list's format
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(engine foundation player run menus services editor app)
list=docs/LAYERS.md

found=$(
    for dir in "${layers[@]}"; do
        [ -d "$dir" ] && grep -rHE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inl' \
            '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$dir" || true
    done | awk -v order="${layers[*]}" '
        BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
        {
            file = $0; sub(/:.*/, "", file)
            header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
            from = file; sub(/\/.*/, "", from)
            to = header; sub(/\/.*/, "", to)
            if ((to in rank) && rank[to] > rank[from]) print file " -> " header
        }' | sort -u
)

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "$found"
    exit 0
fi

if [ ! -f "$list" ]; then
    echo "check-layers: $list is missing" >&2
    exit 1
fi
# The entries are the lines of the fenced block that follows the marker line.
allowed=$(awk '
    /^<!-- upward includes -->$/ { marked = 1; next }
    marked && /^```/ { if (inside) exit; inside = 1; next }
    inside && NF && $0 !~ /^#/ { print }
' "$list" | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' | sort -u)

new=$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$allowed" | sed '/^$/d'))
gone=$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$allowed" | sed '/^$/d'))

status=0
if [ -n "$new" ]; then
    echo "check-layers: upward includes not listed in $list (route them through a hook, or list a" >&2
    echo "cycle the design has, with its reason):" >&2
    sed 's/^/  /' <<<"$new" >&2
    status=1
fi
if [ -n "$gone" ]; then
    echo "check-layers: $list lists includes that are gone (take them off the list):" >&2
    sed 's/^/  /' <<<"$gone" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "check-layers: $(printf '%s\n' "$found" | sed '/^$/d' | wc -l) upward includes, all listed"
exit "$status"
