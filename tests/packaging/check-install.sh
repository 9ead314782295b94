#!/usr/bin/env bash
# Installs the build to a temporary prefix and checks what a distribution would ship: a stripped
# program, a desktop entry and AppStream data that the desktop's validators accept without a
# remark, a manual page that man shows, the icon and the licence.
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" || fail "install: $(cat "$prefix/install.log")"

exe="$prefix/bin/sorvane"
[ -x "$exe" ] || fail "no program in bin/"
if readelf -S "$exe" | grep -qE '\.(debug_info|symtab)'; then fail "the program is not stripped"; fi
[ "$("$exe" --version)" = "Sorvane 1.0.0" ] || fail "the installed program does not run"

desktop="$prefix/share/applications/sorvane.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
grep -qx 'MimeType=text/plain;' "$desktop" || fail "the desktop entry opens no text file"
grep -q '^Exec=sorvane %f$' "$desktop" || fail "the desktop entry passes no file"

metainfo="$prefix/share/metainfo/fr.sorvane.Sorvane.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metainfo"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo without the licence"

page="$prefix/share/man/man1/sorvane.1"
[ -f "$page" ] || fail "no manual page"
shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2> "$prefix/man.err") || fail "man -l failed"
[ ! -s "$prefix/man.err" ] || fail "man warns: $(cat "$prefix/man.err")"
grep -q 'sorvane - découper un long texte' <<< "$shown" || fail "the manual page shows no name line"
! grep -qE '@[A-Z_]+@' "$page" || fail "the manual page keeps a name CMake should have filled in"
# The page names the data folder of the prefix the build was configured for.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
grep -qF "$configured/share/sorvane/Documentation.rtf" <<< "$shown" ||
  fail "the manual page does not name $configured/share/sorvane"

[ -f "$prefix/share/icons/hicolor/scalable/apps/sorvane.svg" ] || fail "no icon"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/share/doc/sorvane/LICENSE" || fail "no licence text"
[ -f "$prefix/share/sorvane/Documentation.rtf" ] && [ -f "$prefix/share/sorvane/URL.txt" ] || fail "no data files"
echo "packaging: ok"
