#!/usr/bin/env bash
# Builds the Debian package of SkitTrax: an optimized build in build-package/,
# then cpack.  Prints where the package went and how to install it.
#
# The folder is its own, not build-release/: cpack installs the build into a
# staging root, and every install writes the build folder's
# install_manifest.txt.  Sharing build-release/ would replace the manifest of
# `cmake --install build-release`, the list that uninstalling it reads.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-package
scripts/deps.sh package
# The prefix is the package's, so that the man page and --help name the
# example scenario where the package puts it.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DSKITTRAX_TESTS=OFF -DSKITTRAX_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)"
rm -f "$dir"/skittrax_*.deb  # an older version's package would make two
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/skittrax_*.deb)
echo "Built $(pwd)/$deb"
echo "Install it with:  sudo apt install ./$deb"
