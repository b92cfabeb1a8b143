#!/usr/bin/env bash
# A single-node Slurm on this machine (munged, slurmctld and slurmd on localhost, their files
# in a temporary folder), a sweep submitted through tools/sweep-slurm.sh as a 4-task array,
# and the merged CSV checked against the same sweep in one process, byte for byte.
# Exit 0 passed, 1 the files differ or a job failed, 77 skipped (Slurm or munge cannot start
# here: the reason is printed).
set -euo pipefail
bin="$1" root="$2"
skip() { echo "sugarcorn test-cluster: skipped: $*" >&2; exit 77; }
for t in munged slurmctld slurmd sbatch; do
  command -v "$t" >/dev/null || skip "$t is not installed (Debian: slurm-wlm, munge)"
done
[ "$(id -u)" -eq 0 ] || skip "slurmd must run as root to start jobs for other users; run as root"
dir="$(mktemp -d /tmp/sugarcorn-cluster-XXXXXX)"
chmod 755 "$dir"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 1
  rm -rf "$dir"
}
trap cleanup EXIT
host="$(hostname -s)"
mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
chmod 700 "$dir/munge"
dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$dir/munge/munge.key"
munged --force --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munge/munged.pid" --log-file="$dir/munge/munged.log" \
  --seed-file="$dir/munge/munge.seed" || skip "munged would not start: $(tail -3 "$dir/munge/munged.log" 2>/dev/null)"
sleep 0.5
pids+=("$(cat "$dir/munge/munged.pid")")
cat > "$dir/slurm.conf" <<CONF
ClusterName=sugarcorn
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$dir/slurm.conf"
slurmctld -i || skip "slurmctld would not start: $(tail -3 "$dir/slurmctld.log" 2>/dev/null)"
sleep 1
[ -f "$dir/slurmctld.pid" ] && pids+=("$(cat "$dir/slurmctld.pid")")
slurmd -N "$host" || skip "slurmd would not start: $(tail -3 "$dir/slurmd.log" 2>/dev/null)"
sleep 1
[ -f "$dir/slurmd.pid" ] && pids+=("$(cat "$dir/slurmd.pid")")
for _ in $(seq 1 30); do
  sinfo -h -o %T 2>/dev/null | grep -qE '^(idle|mixed|allocated)' && break
  sleep 1
done
sinfo -h -o %T 2>/dev/null | grep -qE '^(idle|mixed|allocated)' ||
  skip "the node never came up: $(sinfo 2>&1 | tail -2); $(tail -3 "$dir/slurmd.log" 2>/dev/null)"

sweep=("$root/scenes/farm.json" --vary 'Player:CharacterMover.speed=2,4,8'
       --vary 'Player:CharacterMover.turnSpeed=360,720' --seeds 2 --seconds 5)
SUGARCORN="$bin" timeout 300 "$root/tools/sweep-slurm.sh" -n 4 --wait --dir "$dir/jobs" \
  -o "$dir/cluster.csv" -- "${sweep[@]}"
"$bin" sweep "${sweep[@]}" -j 1 --out "$dir/one.csv" 2>/dev/null
if cmp "$dir/cluster.csv" "$dir/one.csv"; then
  echo "sugarcorn test-cluster: passed: 4 array tasks merged give the one-process sweep's $(wc -l < "$dir/one.csv") lines, byte for byte"
else
  echo "sugarcorn test-cluster: FAILED: the merged CSV differs from the one-process sweep" >&2
  cat "$dir/jobs/"*.log >&2 || true
  exit 1
fi
