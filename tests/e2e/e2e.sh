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

# Waits until CONDITION (a shell command) holds, looking every tenth of a second for at most
# TIMEOUT seconds; false when it never held.
wait_for() {
  local condition=$1 tries=$(( $2 * 10 )) try
  for (( try = 0; try < tries; try++ )); do
    eval "$condition" && return 0
    sleep 0.1
  done
  eval "$condition"
}

# Gives the window the keyboard, and checks that it has it.
activate() {
  local window=$1
  timeout 5 xdotool windowactivate "$window" > /dev/null 2>&1 || true
  wait_for '[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]' 5 || fail "window $window ($2) not active"
}

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
shown() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }

# Puts TEXT on the X clipboard from another process, and waits until it is there.
set_clipboard() {
  local text=$1
  printf '%s' "$text" | xclip -selection clipboard
  wait_for '[ "$(clipboard)" = "$text" ]' 5 || fail "the clipboard never took '$text'"
}

# Copies the whole text of the editor at X Y of window WID and prints it. A mark put on the
# clipboard first tells the copy apart from what was there before.
copy_editor() {
  set_clipboard "(marque e2e)"
  xdotool mousemove --window "$1" "$2" "$3" click 1
  xdotool key ctrl+a ctrl+c
  wait_for '[ "$(clipboard)" != "(marque e2e)" ]' 5 || fail "nothing copied from the editor at $2,$3"
  clipboard
}

# A display of our own, whatever else runs on the machine.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for '[ -s "$work/display" ]' 10 || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
# Never the real home: the settings file the program makes at its first close lands here. Each
# run of the program gets a data folder of its own, so a session journal left by one run is not
# offered to the next.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/data1" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Without a window manager no window gets the keyboard focus.
openbox > "$work/wm.log" 2>&1 &
pids+=($!)
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 10 || fail "openbox did not start"

# A copy of the program in a folder of its own, without a settings file beside it. Its sites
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
activate "$wid" "main window"

# Space before anything else: the focus starts in the source editor, so it types a space there
# and never presses a tool-bar button (the first quits).
xdotool key space
got=$(copy_editor "$wid" 300 180)
[ "$got" = " " ] || fail "after Space at start the source editor holds '$got'"
shown '^Sorvane v 1\.0\.0$' || fail "Space at start closed the main window"
xdotool key BackSpace
echo "e2e: Space right after start typed a space in the source editor"

# Into the source editor, then type. The X server hands the program its events in order: the
# click has been taken when the first key comes.
xdotool mousemove --window "$wid" 300 180 click 1
xdotool type --delay 20 "Bonjour tout le monde. Reste"

# The capture button, just under the tool bar.
xdotool mousemove --window "$wid" 336 76 click 1

box=$(timeout 10 xdotool search --sync --onlyvisible --name '^22 caractères capturés$' | head -n1) || fail "no capture box"
activate "$box" "capture box"
xdotool key Return
wait_for "! shown '^22 caractères capturés\$'" 5 || fail "the capture box stayed open"

wait_for '[ "$(clipboard)" = "Bonjour tout le monde." ]' 5 || fail "clipboard holds '$(clipboard)'"

echo "e2e: captured block read back from the X clipboard"

# The sites button, then the template line: the browser is asked for the block's address.
xdotool mousemove --window "$wid" 107 33 click 1
xdotool mousemove --window "$wid" 250 94 click 1
wait_for '[ -s "$work/opened" ]' 5 || fail "xdg-open was never run"
want='https://translate.google.com/?sl=auto&tl=fr&text=Bonjour%20tout%20le%20monde.&op=translate'
got=$(cat "$work/opened" 2>/dev/null || true)
[ "$got" = "$want" ] || fail "xdg-open was given '$got'"
echo "e2e: a URL.txt template line opened with the captured block in its address"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
wait_for "! shown '^Sorvane v 1\.0\.0\$'" 5 || fail "the first copy's window stayed"

# Mode Vadel: another copy whose settings file chooses the mode and blocks of at most 25
# characters, so the text below makes two blocks.
mkdir "$work/vadel"
cp "$exe" "$work/vadel/sorvane"
printf '[FONT]\r\nSizeCapt=14\r\n[BLOCK]\r\nSize=25\r\n[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\nFullScreen=0\r\nSeparatorS=1\r\nSeparatorU=0\r\n' \
  > "$work/vadel/Sorvane.ini"
(cd "$work/vadel" && export XDG_DATA_HOME="$work/home/data2" && exec ./sorvane > "$work/app.log" 2>&1) &
pids+=($!)

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (Mode Vadel)"
activate "$wid" "main window, Mode Vadel"
# An earlier result pasted into the result editor, which the accepted blocks follow.
set_clipboard 'Résultat antérieur. '
xdotool mousemove --window "$wid" 300 540 click 1
xdotool key ctrl+v
xdotool mousemove --window "$wid" 300 180 click 1
xdotool type --delay 20 "Bonjour tout le monde. Encore une phrase. Reste"
xdotool mousemove --window "$wid" 336 76 click 1

cap=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sorvane - Mode Vadel$' | head -n1) || fail "no capture window"
activate "$cap" "capture window"
# Into the capture editor, at the end of the block; a word typed; Enter accepts.
xdotool mousemove --window "$cap" 300 200 click 1
xdotool key ctrl+End
xdotool type --delay 20 " Salut"
xdotool key Return
wait_for '[ "$(clipboard)" = "Bonjour tout le monde. Salut" ]' 5 ||
  fail "accepted block on the clipboard is '$(clipboard)'"
shown '^Sorvane - Mode Vadel$' || fail "capture window closed after the first block"

# Escape closes the window; the block on show goes back to the head of the source editor.
xdotool key Escape
wait_for "! shown '^Sorvane - Mode Vadel\$'" 5 || fail "Escape left the capture window open"
activate "$wid" "main window, after the capture window"
got=$(copy_editor "$wid" 300 180)
[ "$got" = " Encore une phrase. Reste" ] || fail "source editor holds '$got' after Escape"

echo "e2e: Mode Vadel block edited, accepted with Enter, read back; Escape put the next one back"

# "Annuler" in the result editor's menu does not take back the accepted block: the source no
# longer holds it, so it would be in neither editor.
got=$(copy_editor "$wid" 300 540)
[ "$got" = "Résultat antérieur. Bonjour tout le monde. Salut" ] || fail "result editor holds '$got'"
xdotool mousemove --window "$wid" 300 540 click 3
# Enregistrer sous..., then Annuler: the menu opens while the click is taken, before the keys.
xdotool key Down Down Return
got=$(copy_editor "$wid" 300 540)
[ "$got" = "Résultat antérieur. Bonjour tout le monde. Salut" ] || fail "after Annuler the result editor holds '$got'"
got=$(copy_editor "$wid" 300 180)
[ "$got" = " Encore une phrase. Reste" ] || fail "after Annuler the source editor holds '$got'"

echo "e2e: Mode Vadel: Annuler kept the accepted block, which the source no longer holds"

# The capture window again, and Enter at once, with no click: its focused button accepts.
activate "$wid" "main window, before the second capture window"
xdotool mousemove --window "$wid" 336 76 click 1
cap=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sorvane - Mode Vadel$' | head -n1) || fail "no second capture window"
activate "$cap" "second capture window"
xdotool key Return
wait_for '[[ "$(clipboard)" == *"Encore une phrase." ]]' 5 ||
  fail "Enter in the freshly opened window left '$(clipboard)' on the clipboard"
# The rest, " Reste", has no full stop: the next cut is refused with a box of its own, and the
# window closes once it is answered. Keys sent before the box has the focus would reach the
# blocked capture window and be lost, so the box is waited for first.
refusal=$(timeout 10 xdotool search --sync --onlyvisible --name '^Mode Vadel$' | head -n1) ||
  fail "no refusal box after the last block"
activate "$refusal" "refusal box"
xdotool key Return
wait_for "! shown '^Mode Vadel\$'" 5 || fail "the refusal box stayed open"
wait_for "! shown '^Sorvane - Mode Vadel\$'" 5 || fail "the refusal left the second capture window open"
echo "e2e: Enter in a freshly opened capture window accepted its block; the refusal that followed closed it"
# Mode Trad again: a block that begins with a blank line, its translation copied without it,
# the paste button: the result editor keeps the blank line.
kill "${pids[-1]}" 2>/dev/null || true
wait_for "! shown '^Sorvane v 1\.0\.0\$'" 5 || fail "the Mode Vadel copy's window stayed"
mkdir "$work/spacing"
cp "$exe" "$work/spacing/sorvane"
# Folders of its own: no journal of a killed run offered back, no settings of an earlier run.
(cd "$work/spacing" && export XDG_DATA_HOME="$work/home/data3" XDG_CONFIG_HOME="$work/home/config3" &&
  exec ./sorvane > "$work/app.log" 2>&1) &
pids+=($!)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (spacing)"
activate "$wid" "main window, spacing"
xdotool mousemove --window "$wid" 300 180 click 1
xdotool key Return Return
xdotool type --delay 20 "Bonjour tout le monde. Reste"
xdotool mousemove --window "$wid" 336 76 click 1
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^26 caractères capturés$' | head -n1) || fail "no capture box (spacing)"
activate "$box" "capture box, spacing"
xdotool key Return
wait_for "! shown '^26 caractères capturés\$'" 5 || fail "the capture box stayed open (spacing)"
activate "$wid" "main window, spacing, after the box"
set_clipboard 'Hello everyone.'
# The paste button, just above the result editor.
xdotool mousemove --window "$wid" 336 451 click 1
# No mark on the clipboard here: the paste may not have read it yet. The copy comes after the
# paste all the same, and the program's copy replaces what xclip holds.
xdotool mousemove --window "$wid" 300 540 click 1
xdotool key ctrl+a ctrl+c
wait_for '[ "$(clipboard)" != "Hello everyone." ]' 5 || fail "nothing copied from the result editor"
got=$(clipboard)
[ "$got" = $'\r\n\r\nHello everyone.' ] || fail "result editor holds '$got' after the paste"

echo "e2e: the translation pasted without its blank line got it back"

# Two copies at once: A pastes the copied translations by itself, B only captures. B's block on
# the clipboard, and the same translation copied twice, are never pasted into A.
kill "${pids[-1]}" 2>/dev/null || true
wait_for "! shown '^Sorvane v 1\.0\.0\$'" 5 || fail "the spacing copy's window stayed"
start_copy() {
  mkdir "$work/$1"
  cp "$exe" "$work/$1/sorvane"
  printf '[BLOCK]\r\nSize=40\r\n[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=0\r\nFullScreen=0\r\nSeparatorS=1\r\nSeparatorU=0\r\n[OPTIONS]\r\nCollerAuto=%s\r\n' \
    "$2" > "$work/$1/Sorvane.ini"
  printf '%s' "$3" > "$work/$1/text.txt"
  (cd "$work/$1" && export XDG_DATA_HOME="$work/home/data-$1" && exec ./sorvane text.txt > "$work/app.log" 2>&1) &
  pids+=($!)
}
# F5, then the box's OK.
capture_block() {
  activate "$1" "main window, $2"
  xdotool key F5
  box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$3\$" | head -n1) || fail "no capture box ($2)"
  activate "$box" "capture box, $2"
  xdotool key Return
  wait_for "! shown '^$3\$'" 5 || fail "the capture box stayed open ($2)"
}
# The result editor's whole text, copied by the program itself: A's own copy, which its watch
# leaves alone. The keys reach A after every clipboard change before them. The caret goes back
# to the end, where the next translation goes in.
copy_result() {
  local before
  before=$(clipboard)
  activate "$1" "main window, result"
  xdotool mousemove --window "$1" 300 540 click 1
  xdotool key ctrl+a ctrl+c ctrl+End
  wait_for '[ "$(clipboard)" != "$before" ]' 5 || fail "nothing copied from the result editor"
  clipboard
}
start_copy first 1 "Uno dos tres. Cuatro cinco seis siete ocho nueve. Diez once doce trece catorce. Quince dieciséis diecisiete."
wa=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (first)"
capture_block "$wa" first "13 caractères capturés"
wait_for '[ "$(clipboard)" = "Uno dos tres." ]' 5 || fail "clipboard holds '$(clipboard)' after the first capture"
# Every block goes out with the mark, beside its text.
timeout 5 xclip -o -selection clipboard -t TARGETS | grep -qx 'application/x-sorvane-block' ||
  fail "the captured block carries no mark"
set_clipboard 'Un deux trois.'
# The next capture's key comes after the copy: the translation is in when the block goes.
capture_block "$wa" first "36 caractères capturés"
start_copy second 0 "Alpha beta gamma. Delta epsilon zeta eta theta iota kappa."
wait_for '[ -n "$(xdotool search --onlyvisible --name "^Sorvane v 1\.0\.0\$" | grep -vx "$wa")" ]' 20 ||
  fail "main window not shown (second)"
wb=$(xdotool search --onlyvisible --name '^Sorvane v 1\.0\.0$' | grep -vx "$wa" | head -n1)
capture_block "$wb" second "17 caractères capturés"
wait_for '[ "$(clipboard)" = "Alpha beta gamma." ]' 5 || fail "clipboard holds '$(clipboard)' after the second capture"
got=$(copy_result "$wa")
[ "$got" = "Un deux trois." ] || fail "the other copy's block went into the result: '$got'"
echo "e2e: a block captured by another copy of the program is not taken as a translation"
# A's second block still waits: the last answer copied again, then the real one.
set_clipboard 'Un deux trois. '
set_clipboard 'Quatre cinq six sept huit neuf.'
got=$(copy_result "$wa")
[ "$got" = "Un deux trois. Quatre cinq six sept huit neuf." ] || fail "after a double copy the result holds '$got'"
echo "e2e: the same translation copied twice is pasted once"

# A late answer: the next block captured, then F5 again before its answer came (the question,
# Oui), then both answers in turn: each goes in for its own block.
capture_block "$wa" first "30 caractères capturés"
activate "$wa" "main window, before the early capture"
xdotool key F5
question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Mode Trad$' | head -n1) || fail "no question before an early capture"
activate "$question" "question before an early capture"
xdotool key alt+o
wait_for "! shown '^Mode Trad\$'" 5 || fail "the question stayed open"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^29 caractères capturés$' | head -n1) || fail "no capture box (early capture)"
activate "$box" "capture box, early capture"
xdotool key Return
wait_for "! shown '^29 caractères capturés\$'" 5 || fail "the capture box stayed open (early capture)"
set_clipboard 'Dix onze douze treize quatorze.'
set_clipboard 'Quinze seize dix-sept.'
got=$(copy_result "$wa")
[ "$got" = "Un deux trois. Quatre cinq six sept huit neuf. Dix onze douze treize quatorze. Quinze seize dix-sept." ] ||
  fail "after a late answer the result holds '$got'"
echo "e2e: a late answer is pasted for its own block, the next one after it"

# A crash, then a start that names a file (as a file manager does): the restore question comes
# first, and after "Oui" the restored text stays; the file waits for Ctrl+O.
kill "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
wait_for "! shown '^Sorvane v 1\.0\.0\$'" 5 || fail "the two copies' windows stayed"
mkdir "$work/crash"
cp "$exe" "$work/crash/sorvane"
printf 'Le livre entier.' > "$work/crash/livre.txt"
crash_home() { export XDG_DATA_HOME="$work/home/data-crash" XDG_CONFIG_HOME="$work/home/config-crash"; }
(cd "$work/crash" && crash_home && exec ./sorvane > "$work/app.log" 2>&1) &
victim=$!
pids+=($victim)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (crash)"
activate "$wid" "main window, before the crash"
# Pasted, so the journal holds it in one piece; the focus starts in the source editor.
set_clipboard 'Ma note'
xdotool key ctrl+v
wait_for 'grep -qaP "M\x00a\x00 \x00n\x00o\x00t\x00e\x00" "$work"/home/data-crash/Sorvane/journal/*.journal' 10 ||
  fail "the note never reached the journal"
kill -9 "$victim"
wait_for "! shown '^Sorvane v 1\.0\.0\$'" 5 || fail "the killed copy's window stayed"
(cd "$work/crash" && crash_home && exec ./sorvane livre.txt > "$work/app.log" 2>&1) &
pids+=($!)
question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Restauration$' | head -n1) || fail "no restore question"
activate "$question" "restore question"
xdotool key Return
wait_for "! shown '^Restauration\$'" 5 || fail "the restore question stayed open"
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v 1\.0\.0$' | head -n1) || fail "main window not shown (restored)"
activate "$wid" "main window, restored"
got=$(copy_editor "$wid" 300 180)
[ "$got" = "Ma note" ] || fail "after the restore the source editor holds '$got'"
echo "e2e: after a crash, a start naming a file gives the texts back first and leaves the file closed"
echo "11 passed, 0 failed"
