#!/usr/bin/env bash
# The page against the program, side by side in one run: each case once
# in the page (headless Chromium, the page's own timer of the command, on
# the worker's one thread) and in the program pinned to one CPU (the best
# of five runs). Needs the page built (cmake --preset web && cmake --build
# build-web) and the program (build/toothset), Node and Chromium.
#   bench/web_speed.sh
set -euo pipefail
cd "$(dirname "$0")/.."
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
mini="gears=mini-lathe&p.module=1&p.centres=82%20mm&p.studs=1&p.stud-reach=44%20to%20110%20mm&p.shaft=12%20mm&p.axle-shaft=16%20mm&p.clearance=1%20mm"
cases=(
  "chart metric-coarse,unc, mini lathe, --fit|$mini&command=chart&series=metric-coarse,unc&fit=1|chart -g mini-lathe.gears --profile mini-lathe.profile -s metric-coarse,unc --fit --csv"
  "find, 30 gears, 3 pairs|gears=teeth&teeth=$gears30&leadscrew=8tpi&target=1.5mm&pairs=3|find --teeth $gears30 -l 8tpi -t 1.5mm -p 3 --csv"
)

best_native() {
  local best=
  for _ in 1 2 3 4 5; do
    local s e
    s=$(date +%s.%N)
    (cd "$work" && taskset -c 0 "$OLDPWD/$program" "$@" >/dev/null)
    e=$(date +%s.%N)
    best=$(echo "$s $e ${best:-1e9}" | awk '{d = $2 - $1; print (d < $3 ? d : $3)}')
  done
  echo "$best"
}

printf '%-40s %10s %10s %7s\n' case "page s" "native s" ratio
for c in "${cases[@]}"; do
  IFS='|' read -r name fragment args <<<"$c"
  rm -rf "$work/out" "$work/profile"
  node web/page_driver.js "file://$work/toothset.html#$fragment" 1280 900 "$work/out" \
    "$(command -v chromium)" "${flags[@]}" --user-data-dir="$work/profile" >/dev/null
  in_page=$(cat "$work/out/seconds.txt")
  # shellcheck disable=SC2086
  native=$(best_native $args)
  printf '%-40s %10.3f %10.3f %7.1f\n' "$name" "$in_page" "$native" \
    "$(echo "$in_page $native" | awk '{print $1 / $2}')"
done
printf 'page file: %d bytes\n' "$(stat -c %s "$page")"
