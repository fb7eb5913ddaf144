#!/usr/bin/env bash
# Runs drive_desktop.py in a D-Bus session of its own (it starts its own X server), so that it needs no
# desktop and disturbs none: run_end_to_end.sh PYTHON VELMORA VELMORA_DESKTOP AT_SPI_BUS_LAUNCHER
set -euo pipefail
python=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-end-to-end.XXXXXX")
trap 'rm -rf "$work"' EXIT
dbus-run-session -- "$python" "$(dirname "$0")/drive_desktop.py" "$@" "$work"
