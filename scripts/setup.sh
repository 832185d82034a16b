#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config git
  python3 zip unzip
  libsoci-dev libboost-dev libsqlite3-dev sqlite3
  zlib1g-dev libzint-dev libpng-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev
  openssl ca-certificates libcurl4-openssl-dev libcpp-httplib-dev
  mariadb-server-core mariadb-client-core libmariadb-dev
  libre2-dev libfaketime
  libdeflate-dev
  clang libclang-rt-14-dev lld
  libsecret-1-dev dbus-daemon gnome-keyring
  libwebkit2gtk-4.1-dev fonts-noto-cjk xvfb xdotool xauth openbox x11-utils libayatana-appindicator3-dev
  libglib2.0-bin
  libxlsxwriter-dev libfreexl-dev libexpat1-dev python3-xlwt
  libgdk-pixbuf-2.0-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  liblitehtml-dev libcups2-dev poppler-utils
  cups printer-driver-cups-pdf zbar-tools
  glabels
)

# One question to dpkg for every package (a name it does not know is left out of
# its answer); whatever is not installed is missing.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed["${name%%:*}"]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then missing+=("$p"); fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
