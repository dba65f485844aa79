#!/usr/bin/env bash
# Runs a game program on the player's display, or on a virtual X screen where
# there is none it can open: no DISPLAY, or one whose X server does not answer
# or does not let us in (a closed SSH connection or desktop, another user's
# session), and no Wayland compositor.
set -euo pipefail
program=$1
shift

# An X server that lets us in, or a Wayland compositor's socket.
can_open_display() {
  if [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket="${XDG_RUNTIME_DIR:-}/$socket"
    [ -S "$socket" ] && return 0
  fi
  return 1
}

if can_open_display; then
  exec "$program" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
  echo "The display \"$DISPLAY\" cannot be opened: running on a virtual X screen instead (close with Ctrl+C)."
else
  echo "No display found: running on a virtual X screen (close with Ctrl+C)."
fi
QUARROW_HEADLESS=1 exec env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$@"
