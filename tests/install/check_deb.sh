#!/usr/bin/env bash
# Builds the Debian package from the build with CPack and checks it: lintian
# finds no error and no warning in it, its Depends come from the libraries
# the programs link, it holds the install tree under /usr with the copyright
# file made from LICENSE, and its programs run unpacked into a folder
# (dpkg -x).
# Usage: check_deb.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1
version=$2
app_id=$3
source=$(cd "$(dirname "$0")/../.." && pwd)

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

# Debian's own checker, on its own settings only: any error or warning
# fails. An override in the package must say why, on the comment line
# just above it.
command -v lintian > /dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
lintian --no-cfg --ignore-lintian-env --profile debian --display-info \
  --fail-on error,warning "$deb" || fail "lintian finds errors or warnings in $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"
overrides=$work/root/usr/share/lintian/overrides/kzmotion
if [[ -e "$overrides" ]]; then
  awk '/^[[:space:]]*$/ { reason = 0; next }
       /^#/ { reason = 1; next }
       !reason { print "override without a reason above it: " $0; bad = 1 }
       { reason = 0 }
       END { exit bad }' "$overrides" >&2 || fail "an override in the package has no reason"
fi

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
  usr/share/icons/hicolor/48x48/apps/kzmotion.png usr/share/man/man1/kzmotion.1.gz \
  usr/share/man/man1/kzmotion-cli.1.gz usr/share/man/man1/kzcard.1.gz \
  usr/share/man/man1/KZSimulator.1.gz usr/share/doc/kzmotion/copyright \
  usr/share/doc/kzmotion/changelog.gz usr/share/kzmotion/STARTUP.XML \
  usr/share/kzmotion/kazo_figure.txt; do
  grep -q " \./$path\$" <<< "$contents" || fail "the package lacks /$path"
done

# The copyright file carries LICENSE: its holder, and the licence's text
# from "Permission" on, unindented (" ." is an empty line).
copyright=$work/root/usr/share/doc/kzmotion/copyright
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name $holder"
diff <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") \
  <(awk '/^$/ { paragraph = 1; if (text) exit; next }
         paragraph && $0 == "License: Expat" { text = 1; paragraph = 0; next }
         { paragraph = 0 }
         text { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright") >&2 ||
  fail "the copyright file's licence text differs from LICENSE (< LICENSE, > copyright)"
# The newest changelog entry is this version's.
zcat "$work/root/usr/share/doc/kzmotion/changelog.gz" > "$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's newest entry is not version $version"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME"
[[ $("$work/root/usr/bin/kzmotion-cli" --version) == "kzmotion-cli (KZMotion) $version" ]] ||
  fail "the unpacked kzmotion-cli --version"
[[ $("$work/root/usr/bin/kzmotion" --help) == "usage: kzmotion "* ]] ||
  fail "the unpacked kzmotion --help"
echo "$(basename "$deb"): ok"
