#!/usr/bin/env bash
# Fails when a source folder includes a folder it may not use. The allowed uses point down only,
# so the folders can form no cycle, and nothing but app/ reaches into app/.
set -euo pipefail
src="${1:?usage: check-layers.sh SRC_DIR}"

allowed() {
  case "$1" in
    platform|text|widgets) echo "" ;;
    settings) echo "text platform" ;;
    workspace) echo "settings text widgets platform" ;;
    update) echo "settings text widgets platform" ;;
    info) echo "settings text widgets platform" ;;
    cutting) echo "workspace settings text widgets platform" ;;
    capture) echo "translation cutting workspace settings text widgets platform" ;;
    journal) echo "workspace settings text widgets platform" ;;
    sites) echo "workspace settings text widgets platform" ;;
    preferences) echo "update workspace settings text widgets platform" ;;
    translation) echo "cutting workspace settings text widgets platform" ;;
    app) echo "*" ;;
    *) echo "?" ;;
  esac
}

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  ok=$(allowed "$folder")
  if [ "$ok" = "?" ]; then
    echo "unknown folder $folder: give it a place in tests/layers/check-layers.sh"
    status=1
    continue
  fi
  [ "$ok" = "*" ] && continue
  while IFS= read -r line; do
    file=${line%%:*}
    used=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")
    [ "$used" = "$folder" ] && continue
    if ! grep -qw "$used" <<<"$ok"; then
      echo "$file includes $used/, which $folder/ may not use"
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$dir" || true)
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
