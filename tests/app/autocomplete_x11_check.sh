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

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "autocomplete_x11_check: needs $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done
if [[ -z ${PENNIX_AC_DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" env PENNIX_AC_DISPLAY=1 "$0" "$program" "$shots"
fi

tmp=$(mktemp -d)
app_pid=
cleanup() {
  if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "autocomplete_x11_check: $*" >&2
  [[ -f $tmp/log ]] && { echo "--- program output ---" >&2; cat "$tmp/log" >&2; }
  exit 1
}
shot() { [[ -n $shots ]] && import -window root "$shots/$1.png" 2>/dev/null || true; }
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$tmp/home/Desktop" "$tmp/home/Documents/Pennix" "$tmp/app"
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
  PENNIX_APP_DIR=$tmp/app QT_QPA_PLATFORM=xcb "$program" >"$tmp/log" 2>&1 &
app_pid=$!

window=
find_window() { window=$(xdotool search --onlyvisible --pid "$app_pid" --class pennix 2>/dev/null | head -n1) && [[ -n $window ]]; }
wait_for find_window || fail "no window appeared"
sleep 1.5  # the start-up splash closes by itself
find_window || fail "the window went away"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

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
