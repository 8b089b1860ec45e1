#!/usr/bin/env bash
# Builds the Debian package build-package/slau_<version>_amd64.deb: a release
# build of the two programs with Debian's hardening flags, stripped, its
# dependencies computed from the binaries. Install it with
#
#   sudo apt install ./build-package/slau_1.0.0_amd64.deb
#
# SLAU_PACKAGE_BUILD_DIR names another build folder than build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build_dir=${SLAU_PACKAGE_BUILD_DIR:-build-package}

bash scripts/install-deps.sh --packaging
# The flags Debian builds its own packages with (stack protector, fortified
# functions, read-only relocations, immediate binding); CMake reads them
# from the environment when it first configures a build folder, and has no
# preprocessor variable of its own.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DSLAU_BUILD_TESTS=OFF -DSLAU_BUILD_BENCH=OFF -DSLAU_WERROR="${SLAU_WERROR:-OFF}"
cmake --build "$build_dir" -j "$SLAU_JOBS"
(cd "$build_dir" && cpack -G DEB)
