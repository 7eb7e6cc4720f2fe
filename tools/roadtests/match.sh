#!/bin/sh
# Matches each road-tested car of docs/ACCELERATION.md on its quarter mile and prints, per car,
# the fitted drive loss and grip, the 0-60 mph before and after, and the road test's 0-60.
# Usage: tools/roadtests/match.sh [path of korvalt-render]   (default: build/korvalt-render)
set -eu
render=${1:-build/korvalt-render}
here=$(dirname "$0")
echo "car,driveloss,grip,t60_before,t60_after,t60_road,t_quarter_after,v_quarter_after"
# file, the road test's 0-60 mph, quarter-mile time and trap (rounded, about)
while read -r file t60 quarter trap; do
  csv=$("$render" --ini "$here/$file" --config 1 --match "t_quarter=$quarter,v_quarter=$trap")
  before=$(echo "$csv" | grep '^before,')
  after=$(echo "$csv" | grep '^after,')
  echo "$after" | awk -F, -v car="${file%.ini}" -v b="$before" -v road="$t60" \
    '{ split(b, x, ","); print car "," $2 "," $3 "," x[5] "," $5 "," road "," $8 "," $9 }'
done <<'LIST'
z3.ini 6.3 14.9 94
corvette-c6.ini 4.2 12.6 114
corvette-z06.ini 3.7 11.7 125
m3-e46.ini 4.9 13.4 106
330ci-e46.ini 6.4 14.9 95
mx5-nb.ini 7.8 16.1 86
s2000.ini 5.4 14.0 100
boxster-s-986.ini 5.5 14.0 100
350z.ini 5.5 14.0 101
911-996.ini 4.9 13.4 106
LIST
