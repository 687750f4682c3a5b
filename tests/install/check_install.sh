#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: every file
# in its place and nothing else, the desktop entry and the AppStream metainfo
# valid, and the installed programs running from wherever the prefix is
# moved, with their settings in $XDG_CONFIG_HOME/KZMotion.
# Usage: check_install.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1
version=$2
app_id=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kzinstall.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install"
}

# The tree, exactly.
expected=(
  bin/KZSimulator
  bin/kzcard
  bin/kzmotion
  bin/kzmotion-cli
  share/applications/$app_id.desktop
  share/icons/hicolor/128x128/apps/kzmotion.png
  share/icons/hicolor/16x16/apps/kzmotion.png
  share/icons/hicolor/22x22/apps/kzmotion.png
  share/icons/hicolor/24x24/apps/kzmotion.png
  share/icons/hicolor/256x256/apps/kzmotion.png
  share/icons/hicolor/32x32/apps/kzmotion.png
  share/icons/hicolor/48x48/apps/kzmotion.png
  share/icons/hicolor/64x64/apps/kzmotion.png
  share/icons/hicolor/scalable/apps/kzmotion.svg
  share/doc/kzmotion/changelog.gz
  share/doc/kzmotion/copyright
  share/kzmotion/STARTUP.XML
  share/kzmotion/kazo_figure.txt
  share/man/man1/KZSimulator.1.gz
  share/man/man1/kzcard.1.gz
  share/man/man1/kzmotion-cli.1.gz
  share/man/man1/kzmotion.1.gz
  share/metainfo/$app_id.metainfo.xml
)
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [[ "$actual" != "$wanted" ]]; then
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  fail "the installed tree differs from the expected one (< expected, > installed)"
fi
for program in kzmotion kzmotion-cli kzcard KZSimulator; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done
for size in 16 22 24 32 48 64 128 256; do
  [[ $(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/kzmotion.png") == \
    "PNG image data, $size x $size,"* ]] || fail "the ${size}x${size} icon is not that size"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate --no-net"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo has no release notes for version $version"
grep -q "<screenshot" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo names no screenshot"
# Each program's manual page, compressed with gzip -9n, and rendered by man
# without a warning (as lintian renders it).
for page in kzmotion kzmotion-cli kzcard KZSimulator; do
  gz=$prefix/share/man/man1/$page.1.gz
  # deflate, no flags (so no name), time stamp 0, best compression
  [[ $(od -A n -t x1 -N 9 "$gz" | tr -d ' \n') == 1f8b08000000000002 ]] ||
    fail "$page.1.gz is not gzip -9n'd"
  [[ $(zcat "$gz" | head -1) == ".TH ${page^^} 1 "* ]] || fail "$page.1.gz is not a section-1 manual page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 > /dev/null)
  [[ -z "$warnings" ]] || fail "man warns about $page.1: $warnings"
done

# Nothing was compiled in with the install prefix: the programs run from a
# prefix moved elsewhere.
moved=$work/elsewhere/usr
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"
bin=$moved/bin
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

[[ $("$bin/kzmotion-cli" --version) == "kzmotion-cli (KZMotion) $version" ]] ||
  fail "kzmotion-cli --version"
[[ $("$bin/kzmotion" --help) == "usage: kzmotion "* ]] || fail "kzmotion --help"
"$bin/kzcard" --init "$work/card" > /dev/null && [[ -d "$work/card/ADDON" ]] || fail "kzcard --init"

# The settings of the installed programs are $XDG_CONFIG_HOME/KZMotion's,
# never a KZMotion.ini in the (writable) bin folder: here the one beside the
# programs names a setup file that does not exist, the user's names the
# sample the install carries, and only with the user's does a write work.
printf '[SETUP]\r\nPATH=%s/no-such-setup.XML\r\n' "$work" > "$bin/KZMotion.ini"
mkdir -p "$XDG_CONFIG_HOME/KZMotion"
printf '[SETUP]\r\nPATH=%s\r\n' "$moved/share/kzmotion/STARTUP.XML" \
  > "$XDG_CONFIG_HOME/KZMotion/KZMotion.ini"

# A motion of one pose (edit data version 4, little-endian): the 104-byte
# header, one 92-byte pose record, the label table.
le32() {
  # shellcheck disable=SC2059  # the escapes are made here to be printed
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}
zeros() { head -c "$1" /dev/zero; }
{
  printf 'kazo'; le32 4; le32 0; le32 1; le32 1; zeros 12  # magic, version, flags, poses, loops
  zeros 64; le32 0; le32 0                                  # sounds, waits
  le32 60; le32 0; zeros 40; le32 0; zeros 40               # travel, hold, ..., label 0, servos
  printf 'P1\0'
} > "$work/wave.KZI"
[[ $(stat -c %s "$work/wave.KZI") -eq $((104 + 92 + 3)) ]] || fail "the test motion's size"

"$bin/kzmotion-cli" write "$work/wave.KZI" -o "$work/wave.KM4" > "$work/write.log" 2>&1 || {
  cat "$work/write.log"
  fail "the installed kzmotion-cli did not write with the settings of \$XDG_CONFIG_HOME/KZMotion"
}
[[ -s "$work/wave.KM4" ]] || fail "no program written"
"$bin/kzmotion-cli" run "$work/wave.KM4" --json > "$work/run.json" || fail "kzmotion-cli run"
grep -q '"kind": *"move"' "$work/run.json" || fail "the dry run made no move"
echo "installed tree, desktop entry, metainfo and relocated programs: ok"
