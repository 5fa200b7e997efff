#!/usr/bin/env bash
# Builds the .deb from a build tree and checks it without installing it on this machine:
# lintian finds no error and no missing hardening, nor does hardening-check in the packaged
# game, the package unpacks into a throwaway root, the game there renders a frame from its own
# share/soz, and its desktop entry and metainfo validate.
#   check_package.sh CPACK BUILD_DIR VERSION CXX
set -euo pipefail
cpack=$1 build=$2 version=$3 cxx=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check_package: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/soz_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 fonts-dejavu-core libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

lintian_status=0
lintian_output=$(lintian --display-info --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_output" || true
((lintian_status == 0)) || fail "lintian reports errors"
! grep -q ': hardening-' <<<"$lintian_output" || fail "lintian finds hardening missing"

root=$work/root
dpkg-deb -x "$deb" "$root"
# Control-flow protection marks an executable only when every object linked into it has it,
# the C library's start files too; where those lack it (Debian 12's glibc is built without it),
# it can be asked of the game's own objects only, which Hardening.cmake compiles with it.
hardening_options=()
readelf -n "$("$cxx" -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK' ||
  hardening_options+=(--nocfprotection)
hardening-check "${hardening_options[@]}" "$root"/usr/bin/soz ||
  fail "hardening-check finds hardening missing"
desktop-file-validate "$root"/usr/share/applications/kg.soz.game.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/kg.soz.game.metainfo.xml >/dev/null
grep -q "release version=\"$version\"" "$root"/usr/share/metainfo/kg.soz.game.metainfo.xml ||
  fail "the metainfo's release is not $version"
changelog=$(zcat "$root"/usr/share/doc/soz/changelog.gz | head -1)
[[ $changelog == "soz ($version) "* ]] || fail "the changelog's last entry is not $version: $changelog"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 512x512; do
  [ -s "$root/usr/share/icons/hicolor/$size/apps/kg.soz.game.png" ] || fail "no $size icon"
done
[ -s "$root"/usr/share/icons/hicolor/scalable/apps/kg.soz.game.svg ] || fail "no scalable icon"

# The unpacked game finds its assets through ../share/soz; without them it still runs but
# says which files are missing.
env -u DISPLAY -u WAYLAND_DISPLAY "$root"/usr/bin/soz --data-dir "$work/data" \
  --screenshot "$work/shot.png" 2>"$work/soz.log" || { cat "$work/soz.log" >&2; fail "soz failed"; }
! grep -i missing "$work/soz.log" || fail "the unpacked game misses assets"
[ -s "$work/shot.png" ] || fail "no screenshot"
echo "check_package: $(basename "$deb"), $(stat -c %s "$deb") bytes, checked"
