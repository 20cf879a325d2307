# Shared by run.sh, test.sh and bench.sh: install what is missing, then configure and build.
set -euo pipefail
ZV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZV_BUILD="${ZV_BUILD:-$ZV_ROOT/build}"

ZV_PACKAGES=(cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libpcre2-dev zlib1g-dev libarchive-dev libicu-dev libxcb1-dev
  googletest libgtest-dev libbenchmark-dev
  famfamfam-flag-png libhunspell-dev hunspell-en-us
  poppler-utils
  # NSIS installers and 7-Zip archives with encrypted file names are read through 7-Zip
  7zip
  # toolbar pictures on a desktop without an icon theme (its SVG pictures need libqt6svg6)
  breeze-icon-theme libqt6svg6)

zv_install_missing() {
  local missing=()
  for p in "${ZV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Missing packages: ${missing[*]}"
      echo "Install them as root:  apt-get update && apt-get install -y ${missing[*]}"
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# Configures the build folder; the arguments go to cmake (-DCMAKE_BUILD_TYPE=Release, ...).
zv_configure() {
  export CCACHE_BASEDIR="$ZV_ROOT"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  cmake -S "$ZV_ROOT" -B "$ZV_BUILD" -G Ninja "$@" >/dev/null
  # Qt's moc step does not notice headers that a re-glob added to a target; when the set of
  # source files changed since the last build, make every moc step run again.
  local sources
  sources=$(cd "$ZV_ROOT" && find src tests bench -name '*.h' -o -name '*.cpp' | sort | md5sum)
  if [ "$sources" != "$(cat "$ZV_BUILD/.zv_sources" 2>/dev/null)" ]; then
    find "$ZV_BUILD" -path '*_autogen/timestamp' -delete
    echo "$sources" > "$ZV_BUILD/.zv_sources"
  fi
}

# Builds the named targets (and what they need), or everything when none is named;
# ZV_JOBS limits the parallel jobs (default: one per core).
zv_make() {
  cmake --build "$ZV_BUILD" -j"${ZV_JOBS:-$(nproc)}" ${1:+--target "$@"}
}

# Configures with the given cmake arguments and builds everything.
zv_build() {
  zv_configure "$@"
  zv_make
}
