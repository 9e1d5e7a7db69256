#!/bin/sh
# Runs the classic program RUNS times under each address space limit given
# (in KB, as ulimit -v takes them) on 30 gears, 0.472441 within 0.0001 % in
# up to 4 pairs (a report of 117 MB), and counts how the runs ended: done
# with the whole report, RUN FAILED, or by a signal.
#
#   bench/limit_runs.sh BINARY [RUNS [LIMIT...]]
#
# TOOTHSET_THREADS and taskset pass through to the program.
set -eu
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-10}
shift $(($# < 2 ? $# : 2))
[ $# -gt 0 ] || set -- 500000 200000
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
{
  echo STARTOFDATA
  for g in 20 24 25 28 30 32 33 35 36 38 40 42 44 45 46 48 50 52 54 55 56 57 60 63 65 70 72 75 80 127; do
    echo "$g"
  done
} >TOOTHSET.DAT
printf '0.472441\n0.0001\n4\n' | "$binary" >/dev/null
whole=$(cksum <TOOTHSET.OUT)
for limit in "$@"; do
  done_=0 failed=0 signalled=0 other=0
  i=0
  while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    status=0
    printf '0.472441\n0.0001\n4\n' | (ulimit -v "$limit" && exec "$binary") >console.txt 2>&1 || status=$?
    if [ "$status" -eq 0 ] && [ "$(cksum <TOOTHSET.OUT)" = "$whole" ]; then
      done_=$((done_ + 1))
    elif [ "$status" -eq 1 ] && grep -q 'RUN FAILED' console.txt; then
      failed=$((failed + 1))
    elif [ "$status" -gt 128 ]; then
      signalled=$((signalled + 1))
    else
      other=$((other + 1))
    fi
  done
  echo "ulimit -v $limit: $runs runs, $done_ whole, $failed RUN FAILED, $signalled by a signal, $other other"
done
