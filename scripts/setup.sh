#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only those that
# are missing). Sourced by run.sh and test.sh.
set -euo pipefail

ORBRAIL_PACKAGES=(cmake g++ make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
                  libsdl-mixer1.2-dev libxml2-dev libgtest-dev googletest
                  xvfb xdotool imagemagick matchbox-window-manager)
# The handheld's cross build (tools/handheld/) and running its programs here;
# test.sh installs them, run.sh does not need them.
ORBRAIL_HANDHELD_PACKAGES=(crossbuild-essential-armel qemu-user)
# The web build (tools/web/) and its test in a headless browser; test.sh
# installs them unless ORBRAIL_WEB_TESTS=0.
ORBRAIL_WEB_PACKAGES=(emscripten dpkg-dev chromium)

orbrail_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
