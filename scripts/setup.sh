#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# calls apt when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git curl
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev sqlite3 libboost-dev picojson-dev
  libssl-dev libcurl4-openssl-dev libcpp-httplib-dev libsodium-dev
  libpqxx-dev postgresql nginx
  libpng-dev libjpeg-dev libfreetype-dev libmp3lame-dev zlib1g-dev
  libmecab-dev mecab-ipadic-utf8
  fonts-vlgothic xvfb xauth clang-format clang-14 libclang-rt-14-dev
  clang-tidy cppcheck
  nginx wrk
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
