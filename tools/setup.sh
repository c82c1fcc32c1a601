# tools/setup.sh - shared by ./play and ./test: installs the Debian packages the
# game and its tests need (only those missing) and configures a CMake build.

ZINDLE_PACKAGES="cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev timgm6mb-soundfont
  libsdl2-ttf-dev fonts-dejavu-core nlohmann-json3-dev espeak-ng
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick sox"

zindle_install_packages() {
  local missing=()
  local p
  for p in $ZINDLE_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zindle_configure DIR [cmake args...]: configures DIR with Ninja once; later
# calls reuse it.
zindle_configure() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}
