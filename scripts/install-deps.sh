#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running slau need,
# but only those that are missing, so a ready machine starts at once. With
# --packaging also the tools that draw the icons, build the Debian package
# and check what it installs.
set -euo pipefail

packages=(
  g++ cmake make
  qt6-base-dev qt6-translations-l10n
  libcsv-dev qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev libgmp-dev
  fonts-dejavu-core
  xvfb xauth imagemagick
  time clang-format
  clang-14 libclang-rt-14-dev
  locales
)
if [ "${1:-}" = "--packaging" ]; then
  packages+=(dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin man-db)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read numbers under a locale whose decimal separator is a comma,
# as a Russian user's is.
if ! locale -a | grep -qx 'ru_RU.utf8'; then
  echo "Generating the locale ru_RU.UTF-8"
  "${sudo[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen > /dev/null
  "${sudo[@]}" locale-gen > /dev/null
fi
