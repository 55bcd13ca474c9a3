#!/bin/sh
# What a plugin library takes from the program that loads it: the symbols it leaves undefined that
# none of the libraries it depends on defines. Written twice for the program's link:
#   <list>    a dynamic list, so that the program exports them to the library;
#   <script>  a linker script of one EXTERN, so that the link keeps them (and pulls them out of the
#             static libraries) though nothing of the program itself may call them.
# Each file is rewritten only when its text changes, so the program relinks only then.
# Usage: plugin-imports.sh <plugin.so> <list> <script>
set -eu
plugin=$1 list=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm -D --undefined-only "$plugin" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u >"$work/wanted"
# ldd lists "name => path (address)" for each dependency and "path (address)" for the loader.
ldd "$plugin" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' | sort -u >"$work/libraries"
: >"$work/provided"
while read -r library; do
    nm -D --defined-only "$library" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' >>"$work/provided"
done <"$work/libraries"
sort -u -o "$work/provided" "$work/provided"
comm -23 "$work/wanted" "$work/provided" >"$work/ours"

{ echo "{"; sed 's/.*/  &;/' "$work/ours"; echo "};"; } >"$work/list"
{ echo "EXTERN("; sed 's/.*/  &/' "$work/ours"; echo ")"; } >"$work/script"
mkdir -p "$(dirname "$list")" "$(dirname "$script")"
cmp -s "$work/list" "$list" || cp "$work/list" "$list"
cmp -s "$work/script" "$script" || cp "$work/script" "$script"
