#!/usr/bin/env bash
# The screen reader test's world: an X server, a session bus with the
# accessibility bus and registry that AT-SPI clients find through it, and the
# game started in its folder as a player starts it. Usage:
#   run_screen_reader.sh GAME_PROGRAM GAME_DIR VELMORA_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${1:-}" != --inside ]]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' dbus-run-session -- "$0" --inside "$@"
fi
shift
program=$1 game=$2 tool=$3
# Qt speaks AT-SPI when asked to, as when a screen reader has switched
# accessibility on for the desktop.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
export OMP_WAIT_POLICY=PASSIVE
(cd "$game" && exec "$program") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
/usr/bin/python3 "$here/screen_reader.py" "$game" "$tool"
