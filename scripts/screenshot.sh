#!/usr/bin/env bash
# Makes docs/sorvane.png, the README's picture of the main window, from the real program under
# Xvfb: a document opened from the command line, one block captured with F5, its translation
# pasted back with F6. Run it again after a change to the window.
#   bash scripts/screenshot.sh [path/to/sorvane] [out.png]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(readlink -f "${1:-$root/build/sorvane}")
out=$(readlink -f "${2:-$root/docs/sorvane.png}")
[ -x "$exe" ] || { echo "no program at $exe: build it first (make build)" >&2; exit 1; }
for tool in Xvfb openbox xdotool xclip xwd xwdtopnm pnmtopng; do
  command -v "$tool" > /dev/null || { echo "missing $tool: run bash scripts/install-deps.sh --screenshot" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
# A fresh home of its own, with no settings file: the picture shows the default settings, and
# neither the user's settings, sites nor journal are read or written.
mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" "$work/home/runtime"
chmod 700 "$work/home/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/home/runtime"

openbox > "$work/wm.log" 2>&1 &
pids+=($!)
sleep 0.5

# The first three paragraphs make the first block of the default 500 characters: the fourth's
# first sentence would pass that size.
printf '%s\r\n' \
  "The lighthouse keeper climbed the stairs every evening at dusk. He lit the lamp, wound the clockwork and wrote the weather in his book." \
  "" \
  "Ships passed far out at sea. Some nights he counted a dozen lights; on others, only the fog and the slow sound of the horn." \
  "" \
  "When the storm came in November, the keeper did not sleep. At dawn the sea was calm again, and the lamp was still burning." \
  "" \
  "In the spring a small boat came round the point with oil for the lamp, flour, a crate of apples and a bundle of letters that his sister had written to him over the whole of the long winter. He read them twice, by the window." \
  "" \
  "Years later, when the light was made automatic, the keeper left the island with his book under his arm." \
  > "$work/phare.txt"

"$exe" "$work/phare.txt" > "$work/app.log" 2>&1 &
pids+=($!)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane v ' | head -n1)
xdotool windowactivate --sync "$wid" 2> /dev/null || true
sleep 1

# Into the source editor, then capture the first block, answer its box, paste its translation.
xdotool mousemove --window "$wid" 300 300 click 1
sleep 0.3
xdotool key F5
box=$(timeout 10 xdotool search --sync --onlyvisible --name 'caractères capturés$' | head -n1)
xdotool windowactivate --sync "$box" 2> /dev/null || true
xdotool key Return
sleep 0.5
printf '%s\n\n%s\n\n%s' \
  "Le gardien du phare montait l'escalier chaque soir au crépuscule. Il allumait la lampe, remontait le mécanisme et notait le temps dans son livre." \
  "Des navires passaient au large. Certaines nuits, il comptait une douzaine de feux ; d'autres, seulement le brouillard et le son lent de la corne." \
  "Quand la tempête arriva en novembre, le gardien ne dormit pas. À l'aube, la mer était de nouveau calme, et la lampe brûlait toujours." \
  | xclip -selection clipboard
sleep 0.3
xdotool windowactivate --sync "$wid" 2> /dev/null || true
xdotool key F6
sleep 1

mkdir -p "$(dirname "$out")"
xwd -silent -frame -id "$wid" | xwdtopnm 2> /dev/null | pnmtopng > "$out"
echo "wrote $out"
