#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program (clang and its
# runtime libraries build the fuzz targets; the translation engine's tests drive apertium).
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ make ccache
  qt6-base-dev libqt6svg6 qt6-translations-l10n
  xvfb xauth xdotool xclip openbox x11-utils
  fonts-dejavu-core
  unrtf
  desktop-file-utils appstream man-db
  x11-apps netpbm
  clang libclang-rt-14-dev
  apertium apertium-fr-es
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
