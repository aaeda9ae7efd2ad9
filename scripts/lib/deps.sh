# Installs the Debian packages the build needs, when any is missing.
# Sourced by play.sh, test.sh, bench.sh and gallery.sh.

QM_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache python3
  liblua5.1-0-dev libtinyxml-dev libminizip-dev zlib1g-dev libpng-dev libjpeg-dev
  libogg-dev libvorbis-dev libcurl4-openssl-dev libxml2-dev libopenjp2-7-dev
  libglew-dev libboost-dev libsdl2-dev libx11-dev libfreetype-dev libmpg123-dev libxmp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core xvfb xauth libgl1-mesa-dri
  python3-pil python3-xlib openbox
)

qm_install_deps() {
  local missing=()
  local pkg
  for pkg in "${QM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# ccache shares its cache between checkouts in different folders.
qm_ccache_env() {
  export CCACHE_BASEDIR="$1"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
}

# The python3 that has the modules the gallery's driver needs (python3-xlib
# and python3-pil, which Debian installs for its own interpreter; another
# python3 first on the PATH may lack them), printed; fails naming them.
qm_gallery_python() {
  local candidate
  for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import Xlib, PIL' 2>/dev/null; then
      echo "$candidate"
      return 0
    fi
  done
  echo "no python3 with the modules Xlib and PIL (python3-xlib, python3-pil)" >&2
  return 1
}
