#!/bin/sh
# Runs a command on an X server of its own, whose display number the server picks itself:
#   run-on-private-x.sh "SERVER ARGUMENTS" COMMAND [ARGUMENTS...]
# xvfb-run -a picks the first number without a lock file before its server starts, so that two
# test programmes starting together pick the same one: one server fails, and its command meets the
# other's server or none. Xvfb -displayfd takes a free number and names it once it accepts clients.
set -u
server_args=$1
shift
dir=$(mktemp -d) || exit 1
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -noreset $server_args 3>"$dir/display" 2>"$dir/log" &
server=$!
waited=0
# One more tenth of a second of waiting; after a minute, or when the server ended, the run ends
# with the message given and the server's log.
wait_or_give_up() {
  if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 600 ]; then
    echo "$1" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
}
until [ -n "$(sed -n '1{/^[0-9][0-9]*$/p}' "$dir/display")" ]; do
  wait_or_give_up "the X server did not start:"
done
DISPLAY=":$(sed -n 1p "$dir/display")"
export DISPLAY
# The server named its number; its first client is let in once a connection goes through.
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  wait_or_give_up "the X server on $DISPLAY takes no clients:"
done
"$@"
status=$?
# A command that failed gets the server's words beside its own (a server that ended meanwhile).
if [ "$status" -ne 0 ]; then
  kill -0 "$server" 2>/dev/null || echo "the X server on $DISPLAY ended while the command ran:" >&2
  cat "$dir/log" >&2
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
