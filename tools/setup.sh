# tools/setup.sh - shared by ./play and ./test: installs the Debian packages the
# game and its tests need (only those missing) and configures a CMake build.

# What building and playing the game needs. The lettering of the content uses
# DejaVu faces from both the core and the extra package.
ZINDLE_PACKAGES="cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev timgm6mb-soundfont
  libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra nlohmann-json3-dev espeak-ng
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick sox"

# What only the tests add: clang for the fuzz targets, with its fuzzer and
# sanitizer runtimes (only a Recommends of clang, which we do not install); the
# validators of the installed desktop entry and AppStream metadata, and lintian for
# the .deb.
ZINDLE_TEST_PACKAGES="clang libclang-rt-14-dev desktop-file-utils appstream lintian"

# zindle_install_packages [extra packages...]: installs whatever of the game's
# packages and the extra ones is missing.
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
  # sudo resets the environment, so the front end is passed through env.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zindle_configure DIR [cmake args...]: configures DIR with Ninja, applying the
# given settings on every call, so that a folder first configured by another
# command still gets the build this one asks for.
zindle_configure() {
  local dir="$1"
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@" >/dev/null
  else
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}
