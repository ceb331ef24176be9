#!/bin/sh
# `cmake --install` into a throw-away prefix: the program, the icon and a desktop entry that
# desktop-file-validate accepts, pointing at the installed program's name and icon.
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/pennix"
test -s "$prefix/share/icons/hicolor/scalable/apps/pennix.svg"
test -s "$prefix/share/mime/packages/pennix.xml"
entry="$prefix/share/applications/pennix.desktop"
desktop-file-validate "$entry"
grep -qx 'Exec=pennix %F' "$entry"
grep -qx 'Icon=pennix' "$entry"
echo installed-and-valid
