#!/bin/sh
# Runs a test program with a home and XDG folders of its own, empty at the start and removed
# at the end, so no test reads or writes the user's own files.
home=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-test-home.XXXXXX") || exit 1
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/Documents"
chmod 700 "$home/runtime"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" "$@"
status=$?
rm -rf "$home"
exit $status
