#!/usr/bin/env bash
# Installs the Debian packages the build, the editor and the tests need, when any is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev libgtest-dev
      fonts-dejavu-core fonts-liberation2
      xvfb xauth xdotool xclip x11-utils imagemagick poppler-utils openbox
      locales xdg-utils libglib2.0-bin shared-mime-info)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
