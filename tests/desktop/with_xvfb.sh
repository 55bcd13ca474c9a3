#!/usr/bin/env bash
# Runs a command on a private Xvfb server. The server picks a free display itself and tells its
# number (-displayfd), so several runs at once never race for one display as with xvfb-run -a.
# It never resets (-noreset): by default the server resets whenever its last client goes, and a
# test that connects during that reset (the tests open and close their windows one after the
# other) cannot reach the display.
#   with_xvfb.sh <screen geometry> <command> [args ...]
set -euo pipefail
screen="$1"
shift
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
if ! read -r -t 30 number <"$fifo_dir/display"; then
  echo "Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
if [ "$status" != 0 ] && [ -s "$fifo_dir/xvfb.log" ]; then
  echo "Xvfb said:" >&2
  cat "$fifo_dir/xvfb.log" >&2
fi
exit "$status"
