#!/bin/sh
# Runs a command on a private virtual X display (Xvfb picks a free display number itself, so
# parallel tests never collide), drawn by Mesa's software renderer, with OpenAL's silent driver
# unless the caller chose another.
set -u
workdir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
server=$!
tries=0
while [ ! -s "$workdir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "with_display: Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    rm -rf "$workdir"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$workdir/display")"
export DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$workdir"
exit "$status"
