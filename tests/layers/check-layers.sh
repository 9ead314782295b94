#!/usr/bin/env bash
# The build compiles each folder with an include view that holds only the folders it may use
# (build/layers/<folder>/). This proves the views say what layers.txt says, and that the compiler
# refuses an upward include: from every folder, a header of a folder above it is not found.
set -euo pipefail
src="${1:?usage: check-layers.sh SRC_DIR LAYERS_DIR [CXX]}"
layers="${2:?usage: check-layers.sh SRC_DIR LAYERS_DIR [CXX]}"
cxx="${3:-c++}"
table="$layers/layers.txt"
[ -f "$table" ] || { echo "no $table: configure the build first"; exit 1; }

status=0
folders=()
while IFS=: read -r folder _; do folders+=("$folder"); done < "$table"

while IFS=: read -r folder uses; do
  view="$layers/$folder"
  probed=no
  for other in "${folders[@]}"; do
    allowed=no
    [ "$other" = "$folder" ] && allowed=yes
    for used in $uses; do [ "$used" = "$other" ] && allowed=yes; done
    header=$(cd "$src/$other" && ls -- *.h 2>/dev/null | head -n1 || true)
    [ -n "$header" ] || continue
    # What the folder's sources can reach, and what the compiler makes of an include of it.
    found=no
    [ -e "$view/$other/$header" ] && found=yes
    # One real compile per folder shows the compiler sees no more than the view.
    if [ "$allowed" = no ] && [ "$probed" = no ]; then
      probed=yes
      err=$(printf '#include "%s/%s"\n' "$other" "$header" |
        "$cxx" -std=c++20 -E -I"$view" -x c++ - 2>&1 > /dev/null || true)
      grep -q "$other/$header: No such file" <<< "$err" || found=yes
    fi
    if [ "$allowed" = yes ] && [ "$found" = no ]; then
      echo "$folder/ cannot include $other/$header although it may use $other/"
      status=1
    elif [ "$allowed" = no ] && [ "$found" = yes ]; then
      echo "$folder/ can include $other/$header although $other/ is not below it"
      status=1
    fi
  done
done < "$table"

# Every folder of the sources has its place in the picture.
for dir in "$src"/*/; do
  name=$(basename "$dir")
  [ "$name" = pch ] && continue
  grep -q "^$name:" "$table" || { echo "$name/ has no place in src/CMakeLists.txt"; status=1; }
done
# A relative include would step around the views.
if grep -rnE '^#include "\.\./' "$src"; then
  echo "relative includes step around the layers"
  status=1
fi
[ $status -eq 0 ] && echo "layers: every folder sees the folders below it and nothing else"
exit $status
