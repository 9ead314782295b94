#!/usr/bin/env bash
# Installs the missing Debian packages, with sudo when not run as root. Without options, what
# building and running the program needs; the options add what the tests or the README's
# picture need. Does nothing when they are all present already.
#   bash scripts/install-deps.sh [--tests] [--screenshot]
set -euo pipefail

# Building, and running the program: the SVG plugins draw the icons, the translations put
# Qt's own dialogs in French, the font is the one the help and the about box ask for; the
# clipboard is read on X through libxcb, found with pkg-config, on the display Xlib names;
# the zip and PDF libraries read (and the zip library writes) documents of other kinds than text:
# the PDF library's text classes come with its private headers, its Qt binding is the
# benchmark's bare call; the spelling library and its French dictionary check the result and
# capture editors.
packages=(
  cmake ninja-build g++ make ccache
  qt6-base-dev libxcb1-dev libx11-dev pkg-config
  libqt6svg6 qt6-translations-l10n fonts-dejavu-core
  libzip-dev libpoppler-private-dev libpoppler-qt6-dev
  libhunspell-dev hunspell-fr
)
# The tests: the end-to-end run under Xvfb (a window manager, keys sent with xdotool, the
# clipboard read with xclip, xprop), the help's reader checked against unrtf, the packaging
# test's validators and man, clang with its runtime libraries for the fuzz targets, lld (the
# faster linker of the sanitizer and fuzz builds), the offline engine the translation tests
# drive, and the XML validator that checks an exported translation memory against its structure.
test_packages=(
  xvfb openbox xdotool xclip x11-utils
  unrtf
  desktop-file-utils appstream man-db
  clang libclang-rt-14-dev lld
  apertium apertium-fr-es
  libxml2-utils
)
# scripts/screenshot.sh: the program under Xvfb, the screen dumped with xwd, turned into PNG.
screenshot_packages=(
  xvfb openbox xdotool xclip
  x11-apps netpbm
)

for option in "$@"; do
  case $option in
    --tests) packages+=("${test_packages[@]}") ;;
    --screenshot) packages+=("${screenshot_packages[@]}") ;;
    -h | --help)
      echo "usage: bash scripts/install-deps.sh [--tests] [--screenshot]"
      exit 0
      ;;
    *)
      echo "install-deps.sh: unknown option $option (--tests, --screenshot)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # A package named by two groups is installed once.
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
