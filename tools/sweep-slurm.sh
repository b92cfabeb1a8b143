#!/usr/bin/env bash
# A sweep as a Slurm array job: task I of N makes shard I/N, and a last job, started once the
# whole array has ended well, joins the shards into the bytes one whole run writes.
#
#   tools/sweep-slurm.sh [-n SHARDS] [--dir FOLDER] [--sbatch 'MORE SBATCH OPTIONS'] -o all.csv -- SCENE SWEEP-OPTIONS...
#
# FOLDER (default: ./sweep-slurm-<time>) must be one every node sees; the sugarcorn binary
# (SUGARCORN, default sugarcorn on PATH, else build/sugarcorn here) and the scene too. Prints
# the two job ids; `--wait` makes it wait for the join and exit with its status.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shards=4 dir="" out="" more="" wait=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) shards="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    --sbatch) more="$2"; shift 2 ;;
    --wait) wait="--wait"; shift ;;
    -o) out="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "sweep-slurm: unknown option $1 (options go before --, the sweep's after it)" >&2; exit 2 ;;
  esac
done
if [ -z "$out" ] || [ $# -eq 0 ]; then
  echo "usage: tools/sweep-slurm.sh [-n SHARDS] [--dir FOLDER] [--wait] -o all.csv -- SCENE SWEEP-OPTIONS..." >&2
  exit 2
fi
bin="${SUGARCORN:-$(command -v sugarcorn || echo "$root/build/sugarcorn")}"
dir="$(realpath -m "${dir:-sweep-slurm-$(date +%s)}")"
out="$(realpath -m "$out")"
mkdir -p "$dir"
args=""
for a in "$@"; do args+=" $(printf '%q' "$a")"; done
# shellcheck disable=SC2086
array=$(sbatch --parsable $more --array="0-$((shards - 1))" --job-name=sweep \
  --output="$dir/task-%a.log" --chdir="$PWD" \
  --wrap="exec $(printf '%q' "$bin") sweep$args --shard \$SLURM_ARRAY_TASK_ID/$shards --out $dir/shard-\$SLURM_ARRAY_TASK_ID.csv --resume")
files=""
for i in $(seq 0 $((shards - 1))); do files+=" $dir/shard-$i.csv"; done
# shellcheck disable=SC2086
join=$(sbatch --parsable $wait $more --dependency="afterok:$array" --job-name=sweep-merge \
  --output="$dir/merge.log" --chdir="$PWD" \
  --wrap="exec $(printf '%q' "$bin") sweep-merge$files > $(printf '%q' "$out")")
echo "sweep-slurm: array job $array ($shards tasks), merge job $join; logs in $dir"
