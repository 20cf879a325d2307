#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
source "$(dirname "$0")/tools/common.sh"
zv_install_missing
zv_build
export QT_QPA_PLATFORM=offscreen
cd "$ZV_BUILD"
ctest --output-on-failure -j"$(nproc)"
