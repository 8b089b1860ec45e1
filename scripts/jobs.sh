# Sourced by the scripts: SLAU_JOBS, the job count of every build and test
# step. When it is not set, the CPUs this process may run on, as the program
# counts them: nproc's affinity mask, capped by the cgroup's CPU quota.
if [ -z "${SLAU_JOBS:-}" ]; then
  SLAU_JOBS=$(nproc)
  group=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null)
  quota=$(cat "/sys/fs/cgroup${group}/cpu.max" 2>/dev/null ||
    echo "$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us 2>/dev/null) $(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us 2>/dev/null)")
  read -r limit period <<<"$quota"
  if [[ "$limit" =~ ^[0-9]+$ && "$period" =~ ^[0-9]+$ && "$limit" -gt 0 && "$period" -gt 0 ]]; then
    granted=$(((limit + period - 1) / period))
    if [ "$granted" -lt "$SLAU_JOBS" ]; then SLAU_JOBS=$granted; fi
  fi
  unset group quota limit period granted
fi
export SLAU_JOBS
