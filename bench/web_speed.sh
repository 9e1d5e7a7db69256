#!/usr/bin/env bash
# The page against the program, side by side in one run. Each case in the
# page (headless Chromium, the page's own timer from handing the command
# to its worker to the answer, on the worker's one thread): the first run,
# with the module just compiled, then RUNS more with Run pressed again,
# whose median is the page's figure; and the program pinned to one CPU
# (taskset -c 0), the median wall time of RUNS runs, its start included.
# Needs the page built (cmake --preset web && cmake --build build-web),
# the program (build/toothset), Node and Chromium.
#   bench/web_speed.sh [RUNS]     RUNS: default 9
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
page=build-web/toothset.html
program=build/toothset
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$page" "$work/toothset.html"
cp examples/mini-lathe.gears examples/profiles/mini-lathe.profile "$work/"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync)
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)

gears30=20,24,25,28,30,32,33,35,36,38,40,42,44,45,46,48,50,52,54,55,56,57,60,63,65,70,72,75,80,90
# Each case: its name, the page's setup, the program's command line (the
# page runs it with its own file names, and writes its rows as JSON). The
# last one is long enough for the search to outweigh the program's start.
cases=(
  "chart metric-coarse,unc, mini lathe, --fit|lathe=mini-lathe&command=chart&series=metric-coarse,unc|chart -g mini-lathe.gears --profile mini-lathe.profile -s metric-coarse,unc --fit"
  "find, 30 gears, 3 pairs|lathe=mine&gears=teeth&teeth=$gears30&leadscrew=8tpi&thread=1.5mm&pairs=3|find --teeth $gears30 -l 8tpi -t 1.5mm -p 3"
  "find, 30 gears, 6 pairs|lathe=mine&gears=teeth&teeth=$gears30&leadscrew=8tpi&thread=1.5mm&pairs=6|find --teeth $gears30 -l 8tpi -t 1.5mm -p 6"
)

# The page's steps: Run pressed again `runs` times, each time's seconds
# kept once the run has finished.
steps='[{"save": "first.txt", "value": "document.body.dataset.lastSeconds"}'
for ((i = 2; i <= runs + 1; ++i)); do
  steps+=","
  steps+="{\"do\": \"document.getElementById('run').click()\"},"
  steps+="{\"until\": \"document.body.dataset.runs === '$i'\"},"
  steps+="{\"append\": \"warm.txt\", \"value\": \"document.body.dataset.lastSeconds\"}"
done
steps+=']'
echo "$steps" >"$work/steps.json"

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

native_seconds() {
  for ((i = 0; i < runs; ++i)); do
    local s e
    s=$(date +%s.%N)
    (cd "$work" && taskset -c 0 "$OLDPWD/$program" "$@" >/dev/null)
    e=$(date +%s.%N)
    echo "$s $e" | awk '{print $2 - $1}'
  done | median
}

printf '%-40s %9s %9s %9s %7s\n' case "page 1st" "page s" "native s" ratio
for c in "${cases[@]}"; do
  IFS='|' read -r name fragment args <<<"$c"
  rm -rf "$work/out" "$work/profile"
  node tests/page_driver.js --steps "$work/steps.json" "file://$work/toothset.html#$fragment" \
    1280 900 "$work/out" "$(command -v chromium)" "${flags[@]}" --user-data-dir="$work/profile" \
    >/dev/null
  first=$(cat "$work/out/first.txt")
  in_page=$(median <"$work/out/warm.txt")
  # shellcheck disable=SC2086
  native=$(native_seconds $args)
  printf '%-40s %9.3f %9.3f %9.3f %7.1f\n' "$name" "$first" "$in_page" "$native" \
    "$(echo "$in_page $native" | awk '{print $1 / $2}')"
done
printf 'page file: %d bytes\n' "$(stat -c %s "$page")"
