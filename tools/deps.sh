#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need, when any is missing.
# Safe to run again: it asks apt only when something is not installed yet. Arguments name further
# packages that one command needs (tools/fuzz.sh: clang and its fuzzer runtime).
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache pkg-config git python3 lld
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qtmultimedia5-dev
    libqt5multimedia5-plugins libqt5svg5-dev libqt5webkit5-dev libqt5x11extras5-dev
    libcpp-httplib-dev libssl-dev libxml2-dev gsoap libgsoap-dev libx11-dev libxi-dev libxtst-dev
    xvfb xauth trayer x11-utils xdotool dbus dbus-x11
    # What the program's texts need on a machine that has only DejaVu: Chinese, Japanese and
    # Korean, and colour emoji.
    fonts-noto-cjk fonts-noto-color-emoji
    # The icon theme the build draws the toolbar pictures from.
    breeze-icon-theme
    "$@"
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
