#!/usr/bin/env bash
# Builds the Debian package from the build with CPack and checks it: its
# Depends come from the libraries the programs link, it holds the install
# tree under /usr, and its programs run unpacked into a folder (dpkg -x).
# Usage: check_deb.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1
version=$2
app_id=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kzdeb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack -G DEB"
}
debs=("$work"/kzmotion_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no kzmotion_${version}_*.deb"
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == kzmotion ]] || fail "the package's name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# dpkg-shlibdeps' work: the libraries with their least versions.
for library in libc6 'libstdc\+\+6' libqt6widgets6 libqt6gui6 libqt6core6 'libcurl4[a-z0-9]*'; do
  grep -Eq "(^|, )$library \(>= [^)]+\)" <<< "$depends" ||
    fail "Depends has no $library with a version from dpkg-shlibdeps"
done

contents=$(dpkg-deb -c "$deb")
for path in usr/bin/kzmotion usr/bin/kzmotion-cli usr/bin/kzcard usr/bin/KZSimulator \
  usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/kzmotion.png usr/share/man/man1/kzmotion.1 \
  usr/share/man/man1/kzmotion-cli.1 usr/share/kzmotion/STARTUP.XML usr/share/kzmotion/kazo_figure.txt; do
  grep -q " \./$path\$" <<< "$contents" || fail "the package lacks /$path"
done

dpkg-deb -x "$deb" "$work/root"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME"
[[ $("$work/root/usr/bin/kzmotion-cli" --version) == "kzmotion-cli (KZMotion) $version" ]] ||
  fail "the unpacked kzmotion-cli --version"
[[ $("$work/root/usr/bin/kzmotion" --help) == "usage: kzmotion "* ]] ||
  fail "the unpacked kzmotion --help"
echo "$(basename "$deb"): ok"
