#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts Pennix.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target pennix
# Pennix keeps Pennix.ini and run.py in its program folder; when the build folder cannot be
# written, give it a private one instead.
if [[ -z ${PENNIX_APP_DIR:-} && ! -w build ]]; then
  export PENNIX_APP_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/pennix-app"
  mkdir -p "$PENNIX_APP_DIR"
fi
exec build/pennix "$@"
