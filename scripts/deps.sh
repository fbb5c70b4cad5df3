#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Usage: scripts/deps.sh build|test|package
# As root it runs apt-get; otherwise it prints the exact install line and fails.
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config libfreetype-dev libfontconfig-dev fonts-dejavu-core
            libpng-dev libgif-dev nlohmann-json3-dev libx11-dev libxext-dev
            libxrandr-dev libx11-xcb-dev libxinerama-dev libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libsystemd-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xterm xdotool x11-utils x11-xserver-utils xcompmgr trayer fluxbox icewm
           i3-wm clang libclang-rt-14-dev desktop-file-utils dpkg-dev
           sway swaybg xwayland foot grim wtype weston picom lintian appstream kwin-wayland x11-apps)
package_pkgs=(dpkg-dev)  # dpkg-shlibdeps works out the package's dependencies

want=("${build_pkgs[@]}")
case "${1:-build}" in
  test) want+=("${test_pkgs[@]}") ;;
  package) want+=("${package_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "skittrax: missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "skittrax: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; then
  apt-get update >/dev/null
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi
