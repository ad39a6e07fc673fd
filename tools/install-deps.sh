#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test.
# Only missing packages are installed; runs apt-get as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libglew-dev libgl1-mesa-dri libgl-dev libopenal-dev libopenal1
  libcurl4-openssl-dev ca-certificates libsqlite3-dev nlohmann-json3-dev libpugixml-dev libglm-dev
  libstb-dev libpng-dev libturbojpeg0-dev libvorbis-dev libtinygltf-dev libimgui-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev libcpp-httplib-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  xvfb xauth
  clang
)

# One dpkg-query for every package: ./play runs this at every start, and a call per package
# costs about 15 ms each.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)

missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
