#!/usr/bin/env bash
# The whole program, as a user runs it, built from a base commit and from
# this tree, timed side by side in one run on the cases that matter for
# speed, with `cat` copying each case's report into the same directory as
# the floor. Both builds must write the same report bytes.
#
#   bench/compare.sh [BASE [RUNS]]     BASE: a commit (default HEAD), RUNS: rounds (default 10)
#
# The three run in turn, round after round (bench/interleaved.py), so that
# they meet the same moments of a busy machine. Needs python3, cmake, ninja
# and taskset. Builds into a temporary
# directory that it removes at the end; nothing is left in the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-HEAD}
runs=${2:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/old-src"
git -C "$root" archive "$base" | tar -x -C "$tmp/old-src"
for side in old new; do
  src=$tmp/old-src
  [ "$side" = new ] && src=$root
  cmake -S "$src" -B "$tmp/$side" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOTHSET_TESTS=OFF \
    -DTOOTHSET_BENCH=OFF >/dev/null
  cmake --build "$tmp/$side" -j4 >/dev/null
done

run=$tmp/run
mkdir "$run"
{
  echo STARTOFDATA
  for t in 20 24 25 28 30 32 33 35 36 38 40 42 44 45 46 48 50 52 54 55 56 57 60 63 65 70 72 75 80 127; do
    echo "$t"
  done
  echo ENDOFDATA
} >"$run/TOOTHSET.DAT"

# name | answers | the old build's answers, when not the same | how it runs
# (5 pairs are set against the old build's 4: it takes 200 times as long
# for 5.)
cases=(
  "S30 0.472441 0.0001 % 4 pairs, 2 CPUs|0.472441\n0.0001\n4\n||taskset -c 0,1"
  "S30 0.472441 0.1 % 3 pairs, all CPUs|0.472441\n0.1\n3\n||"
  "S30 0.472441 0.0001 % 4 pairs, all CPUs|0.472441\n0.0001\n4\n||"
  "S30 0.472441 0.000001 % 4 pairs, all CPUs|0.472441\n0.000001\n4\n||"
  "S30 0.472441 0.000001 % 5 pairs (old: 4), all CPUs|0.472441\n0.000001\n5\n|0.472441\n0.000001\n4\n|"
  "S30 0.472441 0.000001 % 5 pairs (old: 4), 2 CPUs|0.472441\n0.000001\n5\n|0.472441\n0.000001\n4\n|taskset -c 0,1"
)
cd "$run"
for c in "${cases[@]}"; do
  IFS='|' read -r name answers old_answers how <<<"$c"
  printf "$answers" >new.answers
  printf "${old_answers:-$answers}" >old.answers
  echo "== $name"
  for side in old new; do
    $how "$tmp/$side/toothset" <$side.answers >/dev/null
    mv TOOTHSET.OUT "$side.out"
  done
  if [ -n "$old_answers" ]; then
    echo "report $(stat -c %s new.out) bytes (old: $(stat -c %s old.out))"
  elif cmp -s old.out new.out; then
    echo "same report, $(stat -c %s new.out) bytes"
  else
    echo "REPORTS DIFFER"
    exit 1
  fi
  python3 "$root/bench/interleaved.py" "$runs" "old=$how $tmp/old/toothset <old.answers" \
    "new=$how $tmp/new/toothset <new.answers" "cat=$how cat new.out >copy.out"
  rm -f old.out copy.out
done
