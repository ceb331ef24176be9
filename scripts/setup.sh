#!/usr/bin/env bash
# Installs, without questions, every Debian 12 package Pennix needs to build, test and run.
# Runs as root, or through sudo when it is not root. Installs only what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool xclip imagemagick openbox desktop-file-utils
  fonts-dejavu-core fonts-liberation
  # A desktop's usual extra fonts: the tests must pass with them as without them.
  fonts-urw-base35 fonts-noto-mono fonts-droid-fallback
  python3
  # Linked pseudo-terminal pairs for the serial connection tests.
  socat
  # Fuzzing (scripts/fuzz.sh, the fuzz preset): clang with libFuzzer; a decimal-comma locale for
  # the G-code report's locale check.
  clang libclang-rt-14-dev locales
)

as_root=()
if ((EUID != 0)); then
  command -v sudo >/dev/null && as_root=(sudo)
fi
# de_DE.UTF-8, generated once the locales package is there.
ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf-\{0,1\}8' && return 0
  [[ -f /etc/locale.gen ]] || return 0
  echo "setup: generating de_DE.UTF-8"
  "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: every package is installed"
  ensure_locale
  exit 0
fi

echo "setup: installing ${missing[*]}"
if ((EUID != 0)) && ((${#as_root[@]} == 0)); then
  echo "setup: not root and no sudo; install these by hand: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
ensure_locale
