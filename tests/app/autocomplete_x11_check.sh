#!/usr/bin/env bash
# The real program on a private X display: "x = math." typed with the keyboard opens the auto-complete
# pair after the delay, Enter inserts the highlighted function, and Ctrl+S through the real Save
# dialog writes "x = math.sin(".
#   autocomplete_x11_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]
# Needs xvfb-run and xdotool (import from imagemagick for screenshots); re-runs itself under
# xvfb-run when no display is given.
set -euo pipefail
program=$(readlink -f "${1:?usage: autocomplete_x11_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]}")
shots=${2:-}
check_name=autocomplete_x11_check
# shellcheck source=tests/app/x11_common.sh
source "$(dirname "$(readlink -f "$0")")/x11_common.sh"

x11_need_tools xvfb-run xdotool
x11_on_private_display PENNIX_AC_DISPLAY "$program" "$shots"
x11_setup

mkdir -p "$tmp/home/Desktop" "$tmp/home/Documents/Pennix" "$tmp/app"
x11_start_program
x11_wait_for_main_window

xdotool type --delay 60 'x = math.'
list_shown() { [[ $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Auto Complete$' 2>/dev/null | wc -l) -ge 2 ]]; }
wait_for list_shown || fail "the two Auto Complete windows did not open"
list_focused() { [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "Auto Complete" ]]; }
wait_for list_focused || fail "the list did not take the keyboard"
sleep 1  # painted
shot autocomplete-pair
xdotool key Return
list_closed() { ! list_shown; }
wait_for list_closed || fail "the Auto Complete windows stayed open after Enter"

xdotool key ctrl+s
dialog=
find_dialog() { dialog=$(xdotool search --onlyvisible --name 'Save File As' 2>/dev/null | head -n1) && [[ -n $dialog ]]; }
wait_for find_dialog || fail "Ctrl+S showed no Save dialog (the keyboard did not come back to the text)"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 "$tmp/saved.py"
xdotool key Return
wait_for test -s "$tmp/saved.py" || fail "Ctrl+S wrote no file"
sleep 0.3
actual=$(cat "$tmp/saved.py"; printf x)
actual=${actual%x}
[[ $actual == 'x = math.sin(' ]] || { printf 'saved: %q\n' "$actual" >&2; fail "the saved text differs"; }
echo "autocomplete_x11_check: math. then Enter saved as x = math.sin("
