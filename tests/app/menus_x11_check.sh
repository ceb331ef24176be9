#!/usr/bin/env bash
# The real program's menus on a private X display, used with the mouse and keyboard as a user does:
# the frame's menu button opens the menu bar, "Color Scheme" > "Light Mode" writes ColorScheme=1;
# right-clicks on the text, a tab, the title bar and the Terminal open their menus.
#   menus_x11_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]
# Needs xvfb-run and xdotool (and import for screenshots); re-runs itself under xvfb-run.
set -euo pipefail
program=$(readlink -f "${1:?usage: menus_x11_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]}")
shots=${2:-}
check_name=menus_x11_check
# shellcheck source=tests/app/x11_common.sh
source "$(dirname "$(readlink -f "$0")")/x11_common.sh"

x11_need_tools xvfb-run xdotool
x11_on_private_display PENNIX_MENUS_DISPLAY "$program" "$shots"
x11_setup

mkdir -p "$tmp/home/Desktop" "$tmp/home/Documents/Pennix" "$tmp/app"
printf '[Startup]\r\nFast=y\r\n' >"$tmp/app/Pennix.ini"
x11_start_program
x11_wait_for_main_window
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the window
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }

xdotool type --delay 30 'import math'
# The menu button sits in the title bar right of the caption; the bar opens under it at (92, 22).
at 104 10; xdotool click 1; sleep 0.5
at 110 32; xdotool click 1; sleep 0.5   # "File"
shot menu-bar-file
xdotool key Right Right Right; sleep 0.5  # over to "Color Scheme", its first item active
shot menu-bar-schemes
xdotool key Down Return; sleep 1         # "Light Mode"
grep -q 'ColorScheme=1' "$tmp/app/Pennix.ini" || fail "Light Mode did not write ColorScheme=1"
shot light-mode

at 200 120; xdotool click 3; sleep 0.7
shot popup-editor
xdotool key Escape; sleep 0.3
at 40 30; xdotool click 3; sleep 0.7
shot popup-tab
xdotool key Escape; sleep 0.3
at 400 10; xdotool click 3; sleep 0.7
shot popup-frame
xdotool key Down Down Down Down Return; sleep 1.5   # "Show Terminal"
terminal=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n1 || true)
[[ -n $terminal ]] || fail "the frame menu's Show Terminal opened no Terminal"
eval "$(xdotool getwindowgeometry --shell "$terminal" | sed 's/^/T/')"
xdotool mousemove --sync $((TX + 60)) $((TY + 80)); xdotool click 3; sleep 0.7
shot popup-terminal
xdotool key Escape
echo "menus-x11-ok"
