#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zelvora on the bundled samples/.
source "$(dirname "$0")/tools/common.sh"
zv_install_missing
zv_build
if [ ! -x "$ZV_BUILD/zelvora" ]; then
  echo "Zelvora is built, but the program itself is not runnable yet: the main window is still to come."
  exit 0
fi
exec "$ZV_BUILD/zelvora" "$@"
