#!/usr/bin/env bash
# Runs a command on a display of its own (Xvfb, 1280x1024, or the screens X_DESKTOP_SCREENS gives
# in Xvfb's words), bare or managed by openbox:
#
#   x_desktop.sh bare|openbox COMMAND ARGUMENT...
#
# Bare, no window manager hands the focus on when a window closes: only the program does. With
# openbox, the command starts once the manager has announced itself on the root window.
set -euo pipefail

if [ -z "${X_DESKTOP_DISPLAY_OWNED:-}" ]; then
  X_DESKTOP_DISPLAY_OWNED=1 exec xvfb-run -a -s "${X_DESKTOP_SCREENS:--screen 0 1280x1024x24}" "$0" "$@"
fi

mode=$1
shift
wm_pid=
wm_log=$(mktemp)
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  rm -f "$wm_log"
}
trap cleanup EXIT

wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

case $mode in
  bare)
    if wm_announced; then echo "x_desktop: a window manager runs on the fresh display" >&2; exit 1; fi
    ;;
  openbox)
    openbox --sm-disable >"$wm_log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do wm_announced && break; sleep 0.1; done
    if ! wm_announced; then
      echo "x_desktop: openbox did not start within 20 s" >&2
      sed 's/^/  openbox: /' "$wm_log" >&2
      exit 1
    fi
    ;;
  *)
    echo "x_desktop: bare or openbox, not \"$mode\"" >&2
    exit 2
    ;;
esac

"$@"
