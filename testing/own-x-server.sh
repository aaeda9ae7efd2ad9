#!/usr/bin/env bash
# own-x-server.sh COMMAND [ARGS...]
# Runs COMMAND on an X server of its own: an Xvfb of 1280x1024 (or the
# WIDTHxHEIGHTxDEPTH that QM_X_SCREEN names) on a display
# number that is free (the server picks it), gone when the command ends. Test
# programs that move the pointer or take the focus run side by side this way
# without reaching each other's windows. Exits with the command's status.
set -euo pipefail

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    # The server is ours alone and holds nothing worth keeping: one that has
    # not gone after ten seconds is stuck in its own exit, and waiting on it
    # would hold the command's result (and a test run) until a timeout.
    for _ in $(seq 100); do
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$server" 2>/dev/null; then
      echo "own-x-server.sh: Xvfb did not end on TERM; killed" >&2
      kill -KILL "$server" 2>/dev/null || true
    fi
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server writes the display number it took to the pipe once it accepts
# clients; if it fails to start, the pipe ends empty.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${QM_X_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
  3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
display=
read -r display <"$work/display" || true
if [ -z "$display" ]; then
  echo "own-x-server.sh: Xvfb did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

export DISPLAY=":$display"
status=0
"$@" || status=$?
exit "$status"
