#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zelvora on the bundled samples/ in a
# portable layout inside the build folder: build/portable/ holds the program (a link to
# the built one), a "compact" file that makes it keep settings, caches and personal data
# beside itself, the templates and a copy of the samples as its module folder. The
# user's own settings and data are never touched.
source "$(dirname "$0")/tools/common.sh"
zv_install_missing
# Only what is started: the program and its relauncher (the test programs are test.sh's).
zv_configure
zv_make zelvora zvrestart
PORTABLE="$ZV_BUILD/portable"
mkdir -p "$PORTABLE/Modules" "$PORTABLE/Templates"
touch "$PORTABLE/compact"
ln -sf "$ZV_BUILD/zelvora" "$PORTABLE/zelvora"
ln -sf "$ZV_BUILD/zvrestart" "$PORTABLE/zvrestart"
# Copies, so that what the program writes into its modules stays in the build folder;
# a sample updated in the tree replaces the older copy.
cp -u "$ZV_ROOT"/samples/* "$PORTABLE/Modules/"
cp -u "$ZV_ROOT"/resources/templates/* "$PORTABLE/Templates/"
cp -u "$ZV_ROOT"/resources/zelvora.html "$PORTABLE/"
export ZV_PROGRAM_DIR="$PORTABLE"
exec "$PORTABLE/zelvora" "$@"
