#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  nlohmann-json3-dev libgeos-dev libzip-dev zipcmp zipmerge ziptool libpugixml-dev
  # tests, benchmarks, fuzzing
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  # what the program shows and the tests look at
  fonts-ipafont-gothic xvfb xauth poppler-utils imagemagick
  # independent checkers, run with Debian's own python3
  python3 python3-ezdxf python3-openpyxl libreoffice-calc-nogui
  # the DWG readers of ../shared/tools/dwg (Node.js comes with the machine image)
  librecad xdotool imagemagick
  # poppler's tools read the manual back
  poppler-utils
  # ezdxf's drawing add-on renders DXF files to PNG for a look
  python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
