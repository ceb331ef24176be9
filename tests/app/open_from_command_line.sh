#!/bin/sh
# The real program started with a file on its command line opens it: the file becomes the first
# recent file in Pennix.ini. A folder and a missing file beside it do not stop the start.
set -u
program="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home/Documents" "$root/app"
printf 'print(6*7)\r\n' > "$root/prog.py"
HOME="$root/home" PENNIX_APP_DIR="$root/app" QT_QPA_PLATFORM=offscreen \
    "$program" "$root" "$root/missing.py" "$root/prog.py" >"$root/out.txt" 2>&1 &
pid=$!
found=""
i=0
while [ $i -lt 100 ]; do
    if grep -q "prog.py" "$root/app/Pennix.ini" 2>/dev/null; then found=yes; break; fi
    sleep 0.1
    i=$((i + 1))
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
if [ -n "$found" ] && grep -q "^File1=$root/prog.py" "$root/app/Pennix.ini"; then
    echo opened-from-command-line
else
    cat "$root/app/Pennix.ini" "$root/out.txt" 2>/dev/null
    exit 1
fi
