#!/usr/bin/env bash
# Runs a command in an X server of its own (1280 x 1024 unless --screen WxH comes first), with a
# window manager, on Qt's X platform: the tests that need real X windows, a real X clipboard and
# other X clients beside them.
set -euo pipefail

screen=1280x1024
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The window manager reads its settings from a home of its own.
HOME="$work" XDG_CONFIG_HOME="$work/.config" openbox > "$work/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
