#!/usr/bin/env bash
# Builds the Debian package of KZMotion: a release build of the programs in
# build-package, installed under /usr and packed by CPack. Its Depends come
# from the libraries the programs link (dpkg-shlibdeps). Prints the path of
# the .deb, to install with `sudo apt install ./build-package/kzmotion_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DKZ_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-package -j "$(nproc)"
rm -f build-package/kzmotion_*.deb
(cd build-package && cpack -G DEB)
ls "$PWD"/build-package/kzmotion_*.deb
