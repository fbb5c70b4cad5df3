#!/usr/bin/env bash
# Builds the Debian package of SkitTrax: an optimized build in build-release/,
# then cpack.  Prints where the package went and how to install it.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKITTRAX_TESTS=OFF \
      -DSKITTRAX_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)"
(cd build-release && cpack -G DEB >/dev/null)
deb=$(ls build-release/skittrax_*.deb)
echo "Built $(pwd)/$deb"
echo "Install it with:  sudo apt install ./$deb"
