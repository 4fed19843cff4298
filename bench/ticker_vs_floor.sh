#!/usr/bin/env bash
# The ticker's CPU load against the toolkit's own floor, side by side in one X server:
# tickertape and bench_repaint_floor take turns at each window size and text length,
# for several rounds, and the lower figure of each is kept, so that a moment of load
# from elsewhere on the machine counts against neither. The X server's CPU is read
# over the same seconds.
# Usage: ticker_vs_floor.sh TICKERTAPE BENCH_REPAINT_FLOOR [ROUNDS] [SECONDS]
# The X server takes the first free display of BENCH_DISPLAYS (default 200 to 209).
set -euo pipefail
ticker=$1
floor=$2
rounds=${3:-3}
seconds=${4:-8}
sizes=(601x80 1200x160 1600x300)
lengths=(22 1000)
goal=1.05

source "$(dirname "$0")/support/side_by_side.sh"
side_by_side_env=()
side_by_side_start

# The long text: the title over and over, one line, so it repeats as the title does.
title="QX-Glimmra-Laufschrift"
long=""
while [ ${#long} -lt 1000 ]; do long="$long$title"; done
printf '%s\n' "${long:0:1000}" >"$work/long.txt"

results=$work/results
: >"$results"
for round in $(seq "$rounds"); do
    for size in "${sizes[@]}"; do
        for length in "${lengths[@]}"; do
            args=("$ticker")
            [ "$length" = 22 ] || args+=("$work/long.txt")
            # Turns alternate from round to round, so neither always runs first.
            if [ $((round % 2)) = 1 ]; then order=(floor ticker); else order=(ticker floor); fi
            for who in "${order[@]}"; do
                if [ "$who" = floor ]; then
                    line=$(side_by_side_measure "Repaint floor" "$size" "$floor")
                else
                    line=$(side_by_side_measure "QX-Glimmra-Laufschrift" "$size" "${args[@]}")
                fi
                [ -n "$line" ] || exit 1
                echo "$round $size $length $who $line" | tee -a "$results" >&2
            done
        done
    done
done

# The lower figure of each over the rounds, and the ratio.
awk -v goal="$goal" '
{ key = $2 " " $3 " " $4
  if (!(key in app) || $5 < app[key]) app[key] = $5
  if (!(key in srv) || $6 < srv[key]) srv[key] = $6
  if (!($2 " " $3 in seen)) { seen[$2 " " $3] = 1; order[++n] = $2 " " $3 } }
END {
  printf "| window, text | tickertape | floor | ratio | X server (ticker) | X server (floor) |\n"
  printf "|---|---|---|---|---|---|\n"
  bad = 0
  for (i = 1; i <= n; ++i) {
    split(order[i], p, " ")
    t = app[order[i] " ticker"]; f = app[order[i] " floor"]
    xt = srv[order[i] " ticker"]; xf = srv[order[i] " floor"]
    r = f > 0 ? t / f : 0
    if (r > goal || xt > xf) bad = 1
    printf "| %s, %s chars | %.2f %% | %.2f %% | %.2f | %.2f %% | %.2f %% |\n", p[1], p[2], t, f, r, xt, xf
  }
  printf "goal: ratio at most %.2f and the X server no busier for the ticker: %s\n", goal, bad ? "NOT met" : "met"
}' "$results"
