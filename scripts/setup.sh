#!/usr/bin/env bash
# Installs the Debian packages that building and testing need; only what is missing,
# so a second run takes seconds.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache mold
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev
  googletest libgtest-dev libgmock-dev
  libsodium-dev libcpp-httplib-dev libssl-dev libcurl4-openssl-dev
  libicu-dev libsecret-1-dev
  libbrotli-dev libzip-dev minisign nodejs
  libgtk-3-dev libwebkit2gtk-4.1-dev
  chromium xvfb xauth imagemagick xdg-utils libx11-dev
  poppler-utils libpoppler-glib-dev webkit2gtk-driver faketime xdotool
  libcadical-dev
  file librsvg2-bin lintian desktop-file-utils appstream
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js may come from another source with its own npm; Debian's npm is only wanted
# when there is none, and would conflict otherwise.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
