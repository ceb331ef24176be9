#!/usr/bin/env bash
# A brand-new program folder and home with /usr/bin/python3 on PATH: the program finds the
# interpreter by itself, so typing print(6*7), F5 and "No.  Just run it" runs it with no settings
# edited by hand. Checks that PythonPath names an existing python3 and that the program's output
# shows in green in the Terminal; with a SCREENSHOT_FOLDER it saves what the screen showed.
#   first_start_run_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]
set -euo pipefail
program=$(readlink -f "${1:?usage: first_start_run_check.sh PENNIX_PROGRAM [SCREENSHOT_FOLDER]}")
shots=${2:-}
check_name=first_start_run_check
# shellcheck source=tests/app/x11_common.sh
source "$(dirname "$(readlink -f "$0")")/x11_common.sh"
x11_on_private_display PENNIX_FIRST_START_DISPLAY "$program" "$shots"
x11_setup
# A failure also keeps what the screen showed.
fail() { echo "$check_name: $*" >&2; shot failed; cat "$tmp/log" >&2 2>/dev/null; exit 1; }

# The display may take a moment to take connections.
wait_for xdpyinfo >/dev/null 2>&1 || fail "no X display"
mkdir -p "$tmp/home" "$tmp/app"
x11_start_program PATH=/usr/bin:/bin
wait_for find_window || fail "no window appeared"
stored() { grep -q '^PythonPath=/.*python3' "$tmp/app/Pennix.ini" 2>/dev/null; }
wait_for stored || fail "PythonPath was not stored"
python=$(sed -n 's/^PythonPath=//p' "$tmp/app/Pennix.ini" | tr -d '\r')
[[ -x $python ]] || fail "PythonPath names '$python', no program"
sleep 1  # the start-up splash
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool type --delay 40 'print(6*7)'
xdotool key F5
message=
find_message() { message=$(xdotool search --onlyvisible --name "Alert: No document name" 2>/dev/null | head -n1) && [[ -n $message ]]; }
wait_for find_message || fail "F5 asked nothing"
xdotool mousemove --window "$message" 314 190 click 1  # "No.  Just run it"
# The program's output is the only bright green (#00FF00) text in the Terminal's text area.
green_output() {
  import -window root "$tmp/screen.png" 2>/dev/null || return 1
  local n
  n=$(convert "$tmp/screen.png" -crop 370x490+856+66 +repage txt:- 2>/dev/null | grep -ci '#00FF00 ') || return 1
  ((n >= 10))
}
wait_for green_output || fail "no green output in the Terminal"
sleep 0.5
shot first-start-run
echo "first-start-run-ok $python"
