# Shared by the checks that drive the real program on a private X display. A check sets
# check_name (for its messages) and program (the program's full path), sources this file, then:
#   x11_need_tools TOOL...            stop unless each tool is installed
#   x11_on_private_display VAR ARG... run the check again under xvfb-run (VAR marks the second run)
#   x11_setup                         scratch folder $tmp; the program is ended and $tmp removed at exit
#   x11_start_program [VAR=VALUE...]  the program on a fresh home in $tmp (app_pid), output in $tmp/log
#   x11_wait_for_main_window          waits for the main window ($window) and gives it the keyboard
# and may use fail, shot (needs $shots) and wait_for.

x11_need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$check_name: needs $tool (scripts/setup.sh installs it)" >&2; exit 1; }
  done
}

x11_on_private_display() {
  local marker=$1
  shift
  if [[ -z ${!marker:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" env "$marker=1" "$0" "$@"
  fi
}

x11_setup() {
  tmp=$(mktemp -d)
  app_pid=
  trap x11_cleanup EXIT
}

x11_cleanup() {
  if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
    # A document left unsaved by a failure would make the program ask before it goes.
    kill "$app_pid" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}

fail() {
  echo "$check_name: $*" >&2
  [[ -f $tmp/log ]] && { echo "--- program output ---" >&2; cat "$tmp/log" >&2; }
  exit 1
}

shot() { [[ -n $shots ]] && import -window root "$shots/$1.png" 2>/dev/null || true; }

# Waits up to 20 s for a condition given as a command.
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  return 1
}

x11_start_program() {
  env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
    PENNIX_APP_DIR="$tmp/app" QT_QPA_PLATFORM=xcb "$@" "$program" >"$tmp/log" 2>&1 &
  app_pid=$!
}

window=
find_window() { window=$(xdotool search --onlyvisible --pid "$app_pid" --class pennix 2>/dev/null | head -n1) && [[ -n $window ]]; }

x11_wait_for_main_window() {
  wait_for find_window || fail "no window appeared"
  sleep 1.5  # the start-up splash closes by itself
  find_window || fail "the window went away"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}
