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
# A pop-up menu is a window of its own with its top-left corner at the pointer; its height is
# remembered in popup_height to tell the menus apart by their number of entries.
popup_height=0
popup_at() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [[ $id == "$window" ]] && continue
    eval "$(xdotool getwindowgeometry --shell "$id" | sed 's/^/P/')"
    if [[ $PX == "$1" && $PY == "$2" ]]; then popup_height=$PHEIGHT; return 0; fi
  done
  return 1
}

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

at 200 120; xdotool click 3
wait_for popup_at $((X + 200)) $((Y + 120)) || fail "a right-click on the text opened no menu"
editor_height=$popup_height
shot popup-editor
xdotool key Escape; sleep 0.3
at 40 30; xdotool click 3
wait_for popup_at $((X + 40)) $((Y + 30)) || fail "a right-click on the tab opened no menu"
tab_height=$popup_height
shot popup-tab
xdotool key Escape; sleep 0.3
at 400 10; xdotool click 3
wait_for popup_at $((X + 400)) $((Y + 10)) || fail "a right-click on the title bar opened no menu"
frame_height=$popup_height
shot popup-frame
xdotool key Down Down Down Down Return; sleep 1.5   # "Show Terminal"
terminal=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n1 || true)
[[ -n $terminal ]] || fail "the frame menu's Show Terminal opened no Terminal"
eval "$(xdotool getwindowgeometry --shell "$terminal" | sed 's/^/T/')"
xdotool mousemove --sync $((TX + 60)) $((TY + 80)); xdotool click 3
wait_for popup_at $((TX + 60)) $((TY + 80)) || fail "a right-click on the Terminal opened no menu"
terminal_height=$popup_height
shot popup-terminal
xdotool key Escape
# 26 entries in the text's menu, 13 in the title bar's, 9 in a tab's, 3 in the Terminal's.
((editor_height > frame_height && frame_height > tab_height && tab_height > terminal_height)) ||
  fail "the menus' heights $editor_height, $frame_height, $tab_height, $terminal_height do not follow their entries"
echo "menus-x11-ok"
