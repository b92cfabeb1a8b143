#!/usr/bin/env bash
# A sweep spread over N shards with GNU parallel, on this machine or others (--sshlogin),
# then the shards joined into the bytes one whole run writes.
#
#   tools/sweep-parallel.sh [-n SHARDS] [--jobs J] [--sshlogin LOGINS] -o all.csv -- SCENE SWEEP-OPTIONS...
#
# Each shard runs `sugarcorn sweep SCENE ... --shard I/N --out shard-I.csv -j 1`; with
# --sshlogin the other machines need the same sugarcorn binary and the scene at the same paths
# (a shared folder, or the same checkout), and the shard files come back with --return.
# SUGARCORN names the binary (default: sugarcorn on PATH, else build/sugarcorn here).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shards=4 jobs="" logins="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) shards="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --sshlogin) logins="$2"; shift 2 ;;
    -o) out="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "sweep-parallel: unknown option $1 (options go before --, the sweep's after it)" >&2; exit 2 ;;
  esac
done
if [ -z "$out" ] || [ $# -eq 0 ]; then
  echo "usage: tools/sweep-parallel.sh [-n SHARDS] [--jobs J] [--sshlogin LOGINS] -o all.csv -- SCENE SWEEP-OPTIONS..." >&2
  exit 2
fi
command -v parallel >/dev/null || { echo "sweep-parallel: GNU parallel is not installed (apt-get install parallel)" >&2; exit 2; }
bin="${SUGARCORN:-$(command -v sugarcorn || echo "$root/build/sugarcorn")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
popts=(--halt now,fail=1 --jobs "${jobs:-$(nproc)}")
[ -n "$logins" ] && popts+=(--sshlogin "$logins" --return "$work/shard-{}.csv" --cleanup)
# Each shard is one process making its runs one after another: the shards are the parallelism.
parallel "${popts[@]}" "$bin" sweep "$@" --shard "{}/$shards" -j 1 --out "$work/shard-{}.csv" \
  ::: $(seq 0 $((shards - 1)))
files=()
for i in $(seq 0 $((shards - 1))); do files+=("$work/shard-$i.csv"); done
"$bin" sweep-merge "${files[@]}" > "$out"
