#!/usr/bin/env bash
# The QML ticker's CPU load against the widget ticker's, side by side in one X server:
# examples/qml-ticker (Qt Quick's software renderer) and tickertape, each moving its
# text a column every 10 ms on 120 x 7 LEDs in a window of 1200 x 160 pixels, take
# turns for several rounds; the lower figure of each is kept, so that a moment of load
# from elsewhere on the machine counts against neither. The X server's CPU is read over
# the same seconds.
# Usage: qml_ticker_vs_widget.sh TICKERTAPE QML_TICKER QML_IMPORT_DIR [ROUNDS] [SECONDS]
# The X server takes the first free display of BENCH_DISPLAYS (default 200 to 209).
set -euo pipefail
ticker=$1
qml_ticker=$2
qml_dir=$3
rounds=${4:-3}
seconds=${5:-8}
size=1200x160
goal=1.5

source "$(dirname "$0")/support/side_by_side.sh"
side_by_side_env=(QT_QUICK_BACKEND=software QML_IMPORT_PATH="$qml_dir")
side_by_side_start

results=$work/results
: >"$results"
for round in $(seq "$rounds"); do
    # Turns alternate from round to round, so neither always runs first.
    if [ $((round % 2)) = 1 ]; then order=(widget qml); else order=(qml widget); fi
    for who in "${order[@]}"; do
        if [ "$who" = widget ]; then
            line=$(side_by_side_measure "QX-Glimmra-Laufschrift" "$size" "$ticker")
        else
            line=$(side_by_side_measure "QML-Laufschrift" "$size" "$qml_ticker")
        fi
        [ -n "$line" ] || exit 1
        echo "$round $who $line" | tee -a "$results" >&2
    done
done

awk -v goal="$goal" -v size="$size" '
{ if (!($2 in app) || $3 < app[$2]) app[$2] = $3
  if (!($2 in srv) || $4 < srv[$2]) srv[$2] = $4 }
END {
  r = app["widget"] > 0 ? app["qml"] / app["widget"] : 0
  printf "| window | QML ticker | widget ticker | ratio | X server (QML) | X server (widget) |\n"
  printf "|---|---|---|---|---|---|\n"
  printf "| %s | %.2f %% | %.2f %% | %.2f | %.2f %% | %.2f %% |\n", size, app["qml"], app["widget"], r, srv["qml"], srv["widget"]
  printf "goal: ratio at most %.2f: %s\n", goal, r <= goal ? "met" : "NOT met"
  exit r <= goal ? 0 : 2
}' "$results"
