#!/usr/bin/env bash
# Checks what slau installs. Installs the build into a temporary prefix and
# runs the installed programs from there; validates the desktop entry, the
# AppStream metadata and the manual pages; then builds the Debian package
# (scripts/package.sh), lists it and runs lintian on it, which must find no
# error. CI runs it after the tests.
#
# SLAU_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build_dir=${SLAU_BUILD_DIR:-build}
app_id=org.slau.slau

fail() {
  echo "install check: $*" >&2
  exit 1
}

bash scripts/install-deps.sh --packaging
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSLAU_WERROR="${SLAU_WERROR:-OFF}"
cmake --build "$build_dir" -j "$SLAU_JOBS" --target slau slau-solve slau-compressed-docs
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
# A new version in project() needs its entry in the package's change log.
head -n 1 dist/debian/changelog | grep -q "^slau ($version) " ||
  fail "dist/debian/changelog has no entry for version $version on top"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix"
for file in bin/slau bin/slau-solve \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/48x48/apps/$app_id.png" \
  share/man/man1/slau.1.gz share/man/man1/slau-solve.1.gz share/doc/slau/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

# The installed programs, run from elsewhere than the build folder.
cd "$prefix"
printf '2  1\r\n 1 2 5\r\n 3 4 11\r\n' > system.txt
[ "$(bin/slau-solve --check system.txt)" = "$(printf '1\n2\n\n0\n0')" ] ||
  fail "the installed slau-solve does not solve system.txt"
[ "$(QT_QPA_PLATFORM=offscreen bin/slau --version)" = "slau $version" ] ||
  fail "the installed slau does not tell its version $version"
# The window program starts, reads the file and waits for its user.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 bin/slau system.txt || status=$?
[ "$status" -eq 124 ] || fail "the installed slau ended with status $status at start-up"
cd - > /dev/null

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

bash scripts/package.sh
package="${SLAU_PACKAGE_BUILD_DIR:-build-package}/slau_${version}_amd64.deb"
dpkg-deb --info "$package"
dpkg-deb --contents "$package"
lintian --info --fail-on error "$package"
echo "install check: $package is sound"
