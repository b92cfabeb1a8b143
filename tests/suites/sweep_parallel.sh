#!/usr/bin/env bash
# tools/sweep-parallel.sh, four shards through GNU parallel, joins into the very bytes of
# one sweep in one process. Skipped (77) where parallel is not installed.
set -euo pipefail
bin="$1" root="$2"
command -v parallel >/dev/null || { echo "GNU parallel is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sweep=("$root/scenes/farm.json" --vary 'Player:CharacterMover.speed=2,4,8'
       --vary 'Player:CharacterMover.turnSpeed=360,720' --seeds 2 --seconds 5)
SUGARCORN="$bin" "$root/tools/sweep-parallel.sh" -n 4 --jobs 4 -o "$work/spread.csv" -- "${sweep[@]}"
"$bin" sweep "${sweep[@]}" -j 1 --out "$work/one.csv"
cmp "$work/spread.csv" "$work/one.csv"
[ "$(wc -l < "$work/one.csv")" -eq 13 ]
