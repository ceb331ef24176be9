#!/usr/bin/env bash
# Drives the real program on a private X display as a user would: types with the keyboard, copies
# a double-clicked word to the desktop clipboard, pastes what another program put there, saves
# with Ctrl+S through the real Save dialog and compares the bytes on disk; then removes a line with
# Home, Shift+End and Delete and saves again.
#   xdotool_input_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]
# Needs xvfb-run, xdotool and xclip; re-runs itself under xvfb-run when no display is given.
set -euo pipefail
program=$(readlink -f "${1:?usage: xdotool_input_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]}")
shots=${2:-}
check_name=xdotool_input_check
# shellcheck source=tests/app/x11_common.sh
source "$(dirname "$(readlink -f "$0")")/x11_common.sh"

x11_need_tools xvfb-run xdotool xclip
x11_on_private_display PENNIX_XDOTOOL_DISPLAY "$program" "$shots"
x11_setup

mkdir -p "$tmp/home/Desktop" "$tmp/home/Documents" "$tmp/app"
# The working folder exists, so the first start asks nothing.
mkdir -p "$tmp/home/Documents/Pennix"
x11_start_program
x11_wait_for_main_window
shot 1-started

# Line 1 is one long word, so a double click anywhere on it selects the whole of it.
xdotool type --delay 40 'copy_me_please_this_is_one_word'
xdotool key --delay 40 Return
xdotool type --delay 40 'if x:'
xdotool key --delay 40 Return Tab
xdotool type --delay 40 'y = "a" # (b) [c] {d} @ ~'
xdotool key --delay 40 Return
shot 2-typed

# Double click on the word of line 1, Ctrl+C: another program reads it from the clipboard.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 160 57 click --repeat 2 --delay 60 1
sleep 0.3
xdotool key ctrl+c
copied=
read_clip() { copied=$(xclip -o -selection clipboard 2>/dev/null) && [[ -n $copied ]]; }
wait_for read_clip || fail "nothing on the clipboard after Ctrl+C"
[[ $copied == copy_me_please_this_is_one_word ]] || fail "the clipboard holds '$copied'"

# Another program puts text with LF line ends on the clipboard; Ctrl+V pastes it at the end.
xdotool mousemove --window "$window" 600 120 click 1
printf 'pasted 1\npasted 2' | xclip -selection clipboard -i
sleep 0.3
xdotool key ctrl+v
shot 3-pasted

# Ctrl+S on the untitled document opens the Save dialog; the file name goes into its name field.
xdotool key ctrl+s
dialog=
find_dialog() { dialog=$(xdotool search --onlyvisible --name 'Save File As' 2>/dev/null | head -n1) && [[ -n $dialog ]]; }
wait_for find_dialog || fail "Ctrl+S showed no Save dialog"
sleep 0.5
shot 4-dialog
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 "$tmp/saved.py"
xdotool key Return
wait_for test -s "$tmp/saved.py" || fail "Ctrl+S wrote no file"
sleep 0.3

expected=$'copy_me_please_this_is_one_word\r\nif x:\r\n    y = "a" # (b) [c] {d} @ ~\r\npasted 1\r\npasted 2'
actual=$(cat "$tmp/saved.py"; printf x)
actual=${actual%x}
if [[ $actual != "$expected" ]]; then
  printf 'expected: %q\nsaved:    %q\n' "$expected" "$actual" >&2
  fail "the saved bytes differ"
fi
echo "xdotool_input_check: typed, copied, pasted and saved bytes match"

# The keys every editor has: line 2 goes with Home, Shift+End, Delete (its text), Delete (its line
# end); Ctrl+End and Page Up/Down move without changing text; Ctrl+S writes the result.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --delay 60 ctrl+Home Down Home shift+End Delete Delete Page_Down Page_Up ctrl+End
xdotool type --delay 40 '#end'
shot 5-line-removed
xdotool key ctrl+s
expected=$'copy_me_please_this_is_one_word\r\n    y = "a" # (b) [c] {d} @ ~\r\npasted 1\r\npasted 2#end'
saved_again() { actual=$(cat "$tmp/saved.py"; printf x); actual=${actual%x}; [[ $actual == "$expected" ]]; }
if ! wait_for saved_again; then
  printf 'expected: %q\nsaved:    %q\n' "$expected" "$actual" >&2
  fail "Home, Shift+End, Delete did not remove the line"
fi
echo "xdotool_input_check: Home, Shift+End, Delete removed the line"
