#!/bin/sh
# toolpath_snapshot and gcode_report --summary/--code-list on the fixtures: the values the fit,
# zoom, pan, side view and stepping rules give for the sample program (X 0..14, Y 0..4, Z -1..5)
# in a 600 x 400 window (a 594 x 272 picture: 504 x 182 to fit into).
snap="$1"
report="$2"
fixtures="$3"
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/home/Documents" "$d/app"
export HOME="$d/home" PENNIX_APP_DIR="$d/app"

expect() {  # expect "ARGS" "LINES..." : every line must appear in the tool's output
  args="$1"; shift
  # shellcheck disable=SC2086
  out=$("$snap" --open $args --out "$d/shot.png" 2>/dev/null) || { echo "failed: $args"; exit 1; }
  [ -s "$d/shot.png" ] || { echo "no picture: $args"; exit 1; }
  for want in "$@"; do
    printf '%s\n' "$out" | grep -qxF -- "$want" || { echo "missing for $args: [$want]"; printf '%s\n' "$out"; exit 1; }
  done
  rm -f "$d/shot.png"
}

s="$fixtures/sample.nc --size 600x400"
expect "$s" picture_width=594 picture_height=272 scale=36.0000 origin_x=45.0000 origin_y=208.0000 moves=6 \
  current_move=0 'block_text=G00 X 0.000 Y 0.000 Z+1.000 '
# Z -1..5 replaces Y in the fit and the origin: min(504 / 14, 182 / 6).
expect "$s --side" scale=30.3333 origin_x=84.6667 origin_y=196.0000
expect "$s --zoom-in 2" scale=54.0000 origin_x=-81.0000 origin_y=244.0000
expect "$s --zoom-out 6" scale=11.9880 origin_x=213.0840 origin_y=159.0000
# A new drag replaces the earlier one's offset.
expect "$s --pan 30,-20 --pan -10,5" origin_x=35.0000 origin_y=213.0000
expect "$s --end" current_move=5 'block_text=G00 X+1.500 Y+4.000 Z+5.000 '
expect "$s --move 2 --tool 5" current_move=2 'block_text=G02 X+4.000 Y+4.000 Z-1.000 I+4.000 J 0.000 '
expect "$fixtures/KWT.nc" picture_width=394 picture_height=172 moves=34
# The program's numbers keep "." under a decimal-comma locale.
if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\{0,1\}8'; then
  (export LC_ALL=de_DE.UTF-8; expect "$s --side" scale=30.3333 origin_x=84.6667 origin_y=196.0000) || exit 1
fi
printf '(nothing)\r\n' > "$d/empty.nc"
expect "$d/empty.nc" moves=0 current_move=0 'block_text='

out=$("$report" --summary --code-list 0 "$fixtures/sample.nc") || exit 1
want=$(printf 'Xmin=0.0000 Xmax=14.0000   Ymin=0.0000 Ymax=4.0000   Zmin=-1.0000 Zmax=5.0000\r\nFeedmin=100.000 Feedmax=300.000   Path Length=34.491  Path Time(min)=0.34\r\nSpeeds:  1000\r\nFeeds:  300.0  100.0\r\nG-Codes: G00 G01 G02 G03 G21 G90\r\nM-Codes: M3 M30\nG00  Rapid Move                         Calls:2\r\nG01  Linear Feed Move                   Calls:2\r\nG02  Clockwise Arc Feed Move            Calls:1\r\nG03  Counter Clockwise Arc Feed Move    Calls:1\r\nG21  Millimeter                         Calls:1\r\nG90  Absolute Position Mode             Calls:1\r')
[ "$out" = "$want" ] || { echo "report differs"; printf '%s\n' "$out"; exit 1; }
rows=$("$report" --code-list 1 "$fixtures/sample.nc" | grep -c 'Calls:')
[ "$rows" = 73 ] || { echo "code list 1 has $rows rows"; exit 1; }
"$report" --code-list 2 "$fixtures/sample.nc" >/dev/null 2>&1 && { echo "bad option accepted"; exit 1; }
echo toolpath-ok
