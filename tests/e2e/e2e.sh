#!/usr/bin/env bash
# End-to-end run: the real executable in a real X server, driven from outside like a user
# would, the captured block read back from the X clipboard by another process.
set -euo pipefail

exe=$(readlink -f "$1")
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$work/app.log" ] && cat "$work/app.log" >&2; exit 1; }

# A display of our own, whatever else runs on the machine.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

# Without a window manager no window gets the keyboard focus.
openbox > "$work/wm.log" 2>&1 &
pids+=($!)
sleep 0.5

# A copy of the program in a folder of its own: no settings file is read or written. Its sites
# file holds a line with the block in the address; a stand-in xdg-open records what it is given.
cp "$exe" "$work/sorvane"
printf 'https://translate.google.com/?sl=auto&tl=fr&text={bloc}&op=translate\n' > "$work/URL.txt"
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
(cd "$work" && PATH="$work/bin:$PATH" exec ./sorvane > "$work/app.log" 2>&1) &
app=$!
pids+=($app)

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown"
xdotool windowactivate --sync "$wid" || true

# Into the source editor, then type.
xdotool mousemove --window "$wid" 300 180 click 1
sleep 0.3
xdotool type --delay 20 "Bonjour tout le monde. Reste"
sleep 0.3

# The capture button, just under the tool bar.
xdotool mousemove --window "$wid" 336 76 click 1

box=$(timeout 10 xdotool search --sync --onlyvisible --name '^22 caractères capturés$' | head -n1) || fail "no capture box"
xdotool windowactivate --sync "$box" || true
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^22 caractères capturés$' > /dev/null 2>&1 || break
  sleep 0.1
done

got=$(timeout 5 xclip -o -selection clipboard || true)
[ "$got" = "Bonjour tout le monde." ] || fail "clipboard holds '$got'"

echo "e2e: captured block read back from the X clipboard"

# The sites button, then the template line: the browser is asked for the block's address.
xdotool mousemove --window "$wid" 107 33 click 1
sleep 0.5
xdotool mousemove --window "$wid" 250 94 click 1
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
want='https://translate.google.com/?sl=auto&tl=fr&text=Bonjour%20tout%20le%20monde.&op=translate'
got=$(cat "$work/opened" 2>/dev/null || true)
[ "$got" = "$want" ] || fail "xdg-open was given '$got'"
echo "e2e: a URL.txt template line opened with the captured block in its address"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Sorvane v 1\.0\.0$' > /dev/null 2>&1 || break
  sleep 0.1
done

# Mode Vadel: another copy whose settings file chooses the mode and blocks of at most 25
# characters, so the text below makes two blocks.
mkdir "$work/vadel"
cp "$exe" "$work/vadel/sorvane"
printf '[FONT]\r\nSizeCapt=14\r\n[BLOCK]\r\nSize=25\r\n[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\nFullScreen=0\r\nSeparatorS=1\r\nSeparatorU=0\r\n' \
  > "$work/vadel/Sorvane.ini"
(cd "$work/vadel" && exec ./sorvane > "$work/app.log" 2>&1) &
pids+=($!)

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (Mode Vadel)"
xdotool windowactivate --sync "$wid" || true
xdotool mousemove --window "$wid" 300 180 click 1
sleep 0.3
xdotool type --delay 20 "Bonjour tout le monde. Encore une phrase. Reste"
sleep 0.3
xdotool mousemove --window "$wid" 336 76 click 1

cap=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sorvane - Mode Vadel$' | head -n1) || fail "no capture window"
xdotool windowactivate --sync "$cap" || true
# Into the capture editor, at the end of the block; a word typed; Enter accepts.
xdotool mousemove --window "$cap" 300 200 click 1
sleep 0.2
xdotool key ctrl+End
xdotool type --delay 20 " Salut"
xdotool key Return
sleep 0.5
got=$(timeout 5 xclip -o -selection clipboard || true)
[ "$got" = "Bonjour tout le monde. Salut" ] || fail "accepted block on the clipboard is '$got'"
xdotool search --onlyvisible --name '^Sorvane - Mode Vadel$' > /dev/null 2>&1 || fail "capture window closed after the first block"

# Escape closes the window; the block on show goes back to the head of the source editor.
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Sorvane - Mode Vadel$' > /dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Sorvane - Mode Vadel$' > /dev/null 2>&1 && fail "Escape left the capture window open"
xdotool windowactivate --sync "$wid" || true
xdotool mousemove --window "$wid" 300 180 click 1
sleep 0.2
xdotool key ctrl+a ctrl+c
sleep 0.3
got=$(timeout 5 xclip -o -selection clipboard || true)
[ "$got" = " Encore une phrase. Reste" ] || fail "source editor holds '$got' after Escape"

echo "e2e: Mode Vadel block edited, accepted with Enter, read back; Escape put the next one back"
echo "3 passed, 0 failed"
