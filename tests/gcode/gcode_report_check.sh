#!/bin/sh
# gcode_report on the sample program: the values the rules give, and the same bytes under a
# decimal-comma locale when the machine has one.
tool="$1"
sample="$2"
out=$(LC_ALL=C "$tool" "$sample") || exit 1
for want in \
  'comment_lines=2' \
  'moves=6' \
  'extents=0.0000 14.0000 0.0000 4.0000 -1.0000 5.0000' \
  'feed_range=100.0000 300.0000' \
  'feeds=300.0000 100.0000' \
  'speeds=1000' \
  'g=0:2 1:2 2:1 3:1 21:1 90:1' \
  'm=3:1 30:1' \
  'table=G00:2 G01:2 G02:1 G03:1 G21:1 G90:1' \
  'error=5 7 X2  Duplicated word in line' \
  'move=2 3 4.0000 4.0000 -1.0000 4.0000 0.0000 100.0000 6.2832 3.7699' \
  'move=3 4 14.0000 4.0000 -1.0000 5.0000 0.0000 100.0000 15.7080 9.4248'
do
  printf '%s\n' "$out" | grep -qxF -- "$want" || { echo "missing: $want"; printf '%s\n' "$out"; exit 1; }
done
if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\{0,1\}8'; then
  de=$(LC_ALL=de_DE.UTF-8 "$tool" "$sample") || exit 1
  [ "$de" = "$out" ] || { echo "output differs under de_DE.UTF-8"; exit 1; }
  echo "locale checked"
else
  echo "de_DE.UTF-8 not installed: locale half skipped"
fi
echo report-ok
