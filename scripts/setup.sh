#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Idempotent: only missing packages are installed; sudo is used only when not root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    clang-14 libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev alsa-utils
    libcli11-dev nlohmann-json3-dev libssl-dev libsoxr-dev
    qt6-base-dev qt6-charts-dev libgl-dev fonts-dejavu-core xvfb xauth xdotool
    dbus at-spi2-core python3-pyatspi
    sox hyperfine time
    fluidsynth
    timgm6mb-soundfont
    dpkg-dev file lintian help2man desktop-file-utils appstream zsh
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
