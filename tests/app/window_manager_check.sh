#!/usr/bin/env bash
# Runs the real program on a private X display as a user's desktop would.
#   window_manager_check.sh PENNIX_PROGRAM alert
#     Under openbox: an unsaved document's Close asks "Save Document?"; a click on the main window's
#     tab strip must leave that alert above the main window (a window manager raises a clicked
#     window above everything not marked as its transient).
#   window_manager_check.sh PENNIX_PROGRAM display-loss
#     A run whose program starts a long sleep, then the X server goes away: once the program has
#     ended, no process of the run's group may be left.
# Needs xvfb-run (and its Xvfb), xdotool and xprop, and openbox for the first; re-runs itself under
# xvfb-run.
set -euo pipefail
program=$(readlink -f "${1:?usage: window_manager_check.sh PENNIX_PROGRAM alert|display-loss}")
mode=${2:?usage: window_manager_check.sh PENNIX_PROGRAM alert|display-loss}
[[ $mode == alert || $mode == display-loss ]] || { echo "window_manager_check: unknown check '$mode'" >&2; exit 2; }

tools=(xvfb-run xdotool xprop)
[[ $mode == alert ]] && tools+=(openbox)
check_name=window_manager_check
# shellcheck source=tests/app/x11_common.sh
source "$(dirname "$(readlink -f "$0")")/x11_common.sh"
x11_need_tools "${tools[@]}"
x11_on_private_display PENNIX_WM_CHECK_DISPLAY "$program" "$mode"
tmp=$(mktemp -d)
app_pid=
wm_pid=
run_group=
xserver=
cleanup() {
  if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  # A failed check must not leave the run's sleep behind either.
  [[ -n $run_group ]] && kill -9 -- "-$run_group" 2>/dev/null || true
  if [[ -n $wm_pid ]]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  [[ -n $xserver ]] && kill "$xserver" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "window_manager_check ($mode): $*" >&2
  [[ -f $tmp/log ]] && { echo "--- program output ---" >&2; cat "$tmp/log" >&2; }
  exit 1
}

if [[ $mode == display-loss ]]; then
  # A display of its own, which this check may end without upsetting xvfb-run.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  xserver=$!
  display_known() { [[ -s $tmp/display ]]; }
  wait_for display_known || fail "no private X server started"
  export DISPLAY=:$(head -n1 "$tmp/display")
  unset XAUTHORITY
fi
if [[ $mode == alert ]]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for wm_running || fail "openbox did not start"
fi

mkdir -p "$tmp/home/Desktop" "$tmp/home/Documents/Pennix" "$tmp/app"
# The interpreter is named, so F5 starts a run on any machine; no start-up splash.
printf '[General]\r\nPythonPath=/usr/bin/python3\r\n\r\n[Startup]\r\nFast=y\r\n' >"$tmp/app/Pennix.ini"
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
  PENNIX_APP_DIR=$tmp/app QT_QPA_PLATFORM=xcb "$program" >"$tmp/log" 2>&1 &
app_pid=$!

window=
# Every window of the program is named after what it shows; the main window is the first.
find_window() { window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Pennix$' 2>/dev/null | head -n1) && [[ -n $window ]]; }
alert=
find_alert() { alert=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Alert' 2>/dev/null | head -n1) && [[ -n $alert ]]; }
wait_for find_window || fail "no window appeared"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

if [[ $mode == alert ]]; then
  xdotool type --delay 30 'x = 1'
  # The tab's own menu: Save, Save As..., Close.
  xdotool mousemove --window "$window" 40 30 click 3
  sleep 0.5
  xdotool key --delay 80 Down Down Down Return
  wait_for find_alert || fail "Close on an unsaved document asked nothing"
  # Lists the managed windows from the bottom up, as decimal ids.
  stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr -c '0-9a-fx\n' ' ' | grep -o '0x[0-9a-f]*' |
      while read -r id; do printf '%d\n' "$id"; done
  }
  above_owner() {
    local order alert_at owner_at
    order=$(stacking)
    alert_at=$(grep -nx "$alert" <<<"$order" | cut -d: -f1)
    owner_at=$(grep -nx "$window" <<<"$order" | cut -d: -f1)
    [[ -n $alert_at && -n $owner_at && $alert_at -gt $owner_at ]]
  }
  wait_for above_owner || fail "the alert was not above the main window when shown"
  # The user clicks the main window's tab strip, as one does when a program seems stuck.
  xdotool mousemove --window "$window" 300 30 click 1
  sleep 1
  above_owner || fail "the main window rose above the alert: $(stacking | tr '\n' ' ') (alert $alert, owner $window)"
  echo "window_manager_check: the alert stays above its owner under openbox"
  exit 0
fi

# display-loss: a program that starts a long sleep and waits for it.
marker=$RANDOM$RANDOM
xdotool type --delay 20 "import subprocess; subprocess.run(['sleep', '$((600 + marker % 300)).$marker'])"
xdotool key F5
# The untitled document asks whether to save it first: "No.  Just run it".
wait_for find_alert || fail "F5 on an untitled document asked nothing"
sleep 0.3
xdotool mousemove --window "$alert" 312 189 click 1
sleeper=
find_sleeper() { sleeper=$(pgrep -f "^sleep $((600 + marker % 300)).$marker\$" | head -n1) && [[ -n $sleeper ]]; }
wait_for find_sleeper || fail "F5 started no run"
run_group=$(ps -o pgid= -p "$sleeper" | tr -d ' ')
[[ -n $run_group && $run_group != "$(ps -o pgid= -p $$ | tr -d ' ')" ]] || fail "the run has no group of its own"
kill "$xserver"
xserver=
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for ended || fail "the program outlived its display"
wait "$app_pid" 2>/dev/null || true
app_pid=
group_gone() { ! pgrep -g "$run_group" >/dev/null; }
wait_for group_gone || fail "processes of the run are left: $(pgrep -a -g "$run_group" | tr '\n' ';')"
run_group=
echo "window_manager_check: losing the display ended the run's processes"
