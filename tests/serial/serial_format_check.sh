#!/bin/sh
# serial_format end to end: rows, stamps across chunks and ticks, and the bytes a Send writes.
tool="$1"
fail() { echo "$1"; exit 1; }
check() {  # expected-text command...
  want="$1"; shift
  got=$("$@") || fail "failed: $*"
  [ "$got" = "$want" ] || { printf 'for: %s\nwant: [%s]\ngot:  [%s]\n' "$*" "$want" "$got"; exit 1; }
}
abc=$(printf 'ABC\r\n' | "$tool" --format 2) || exit 1
[ "$abc" = "41 42 43 0D 0A" ] || fail "hex row: [$abc]"
two=$(printf 'AB\nC' | "$tool" --format 0 --stamp time --chunks 2) || exit 1
# "AB" waits for the tick (no line end, the next message follows on its line); the LF ends one; C waits.
[ "$two" = "$(printf '000 14:03:27.000  AB001 14:03:27.010  \n002 14:03:27.010  C')" ] || fail "stamped chunks: [$two]"
delta=$(printf 'A!B!' | "$tool" --format 0 --stamp delta --term 4 --chunks 2) || exit 1
[ "$delta" = "$(printf '000 00.000  A!\n001 00.010  B!')" ] || fail "delta stamps: [$delta]"
check "41424320" "$tool" --send "ABC " --trans none --txterm none
check "4142430d0a" "$tool" --send "41 066 01000011" --trans values --txterm crlf
check "41411f0a" "$tool" --send "4 41 0x41 256 1F" --trans values --txterm lf
check "0d" "$tool" --send "   " --trans values --txterm cr
"$tool" --format 9 </dev/null 2>/dev/null && fail "format 9 accepted"
echo serial-format-ok
