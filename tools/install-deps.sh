#!/usr/bin/env bash
# Installs the Debian packages Rimbelo needs to build, run and test, when any is missing.
# Usage: tools/install-deps.sh [run|test]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-mixer-dev libsdl2-dev libfluidsynth-dev libasound2-dev
          timgm6mb-soundfont fonts-ipafont-gothic fonts-dejavu-core qt6-translations-l10n)
if [ "${1:-run}" = test ]; then
  packages+=(googletest libgtest-dev libgmock-dev xvfb xdotool x11-utils python3
             libxdamage-dev libxtst-dev openbox fuse3 libfuse3-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
# sudo resets the environment, so the frontend setting goes through env on its command line.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
