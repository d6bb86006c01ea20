#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a player would meet it: lintian
# finds no error, the package holds the program, launcher, icon, metadata, manual page, demo and
# guides, the guides' links lead to installed files and their commands are the installed ones,
# and the program installed from it into a temporary root plays the installed demo headless to
# its victory. Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "== building the package"
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package" >&2
  exit 1
}
deb=$(ls "$work"/cpack/*.deb)
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "velmora_${version}_${arch}.deb" ] || fail "package file name $(basename "$deb")"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports an error"

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for needed in fonts-liberation qt6-image-formats-plugins qt6-qpa-plugins libqt6widgets6 \
  libsdl2- libavcodec libavformat libswscale; do
  grep -q -- "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

echo "== file list"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
expected=(
  /usr/games/velmora
  /usr/share/applications/org.velmora.Velmora.desktop
  /usr/share/icons/hicolor/scalable/apps/velmora.svg
  /usr/share/metainfo/org.velmora.Velmora.metainfo.xml
  /usr/share/velmora/screenshots/demo.png
  /usr/share/man/man6/velmora.6.gz
  /usr/share/velmora/data_demo/allbackpictures.txt
  /usr/share/velmora/data_demo/allbuttons.txt
  /usr/share/velmora/data_demo/sunrise.avi
  /usr/share/doc/velmora/README.md
  /usr/share/doc/velmora/scenario-files.md
  /usr/share/doc/velmora/inspection.md
  /usr/share/doc/velmora/copyright
  /usr/share/doc/velmora/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png")
done
for file in "${expected[@]}"; do
  grep -qx -- "$file" "$work/files" || fail "the package lacks $file"
done

echo "== installed into a temporary root"
root="$work/root"
dpkg -x "$deb" "$root"
# Hints are not faults: two main categories, Game and Education, are asked for on purpose.
launcher_findings=$(desktop-file-validate "$root/usr/share/applications/org.velmora.Velmora.desktop" |
  grep -v ': hint: ' || true)
[ -z "$launcher_findings" ] || fail "the launcher: $launcher_findings"
grep -qx 'Exec=velmora --choose %f' "$root/usr/share/applications/org.velmora.Velmora.desktop" ||
  fail "the launcher does not run velmora --choose %f"
# The screenshot is named by its installed path; software centres ask for a web address, which
# the project does not have yet, so that one finding is expected.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.velmora.Velmora.metainfo.xml" |
  tee "$work/appstream.log" || true
if grep '^E:' "$work/appstream.log" | grep -v 'web-url-expected'; then
  fail "the software-centre metadata has errors"
fi
file "$root/usr/share/velmora/screenshots/demo.png" | grep -q 'PNG image data, 1024 x 740' ||
  fail "the screenshot is not a 1024 x 740 picture"

echo "== the installed guides"
# The anchor a heading gets: small letters, marks dropped, blanks as dashes.
anchors_of() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}
docs="$root/usr/share/doc/velmora"
for guide in "$docs"/*.md; do
  name=$(basename "$guide")
  # Links and pictures lead to installed files, and to headings those files have.
  for link in $(grep -o '\]([^) ]*)' "$guide" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' || true); do
    file=${link%%#*}
    target=$docs/${file:-$name}
    [ -e "$target" ] || { fail "$name links to $link, which is not installed"; continue; }
    anchor=${link#"$file"}
    anchor=${anchor#\#}
    [ -z "$anchor" ] || anchors_of "$target" | grep -qx -- "$anchor" ||
      fail "$name links to $link, a heading $(basename "$target") does not have"
  done
  # Commands and folders of a source checkout mean nothing where the guides are installed.
  if grep -n 'build/\|scripts/\|examples/' "$guide"; then
    fail "$name names commands or folders of the source checkout"
  fi
done
grep -q '](images/demo.png)' "$docs/README.md" || fail "the installed README shows no picture"

echo "== manual page"
MANWIDTH=100 man -l -P cat "$root/usr/share/man/man6/velmora.6.gz" >"$work/manual" 2>"$work/man.log" ||
  fail "man cannot show the manual page: $(cat "$work/man.log")"
grep -q 'velmora path/to/data_game\|data_castle' "$work/manual" || fail "the manual page does not say how a game is found"
for option in $("$root/usr/games/velmora" --help | grep -o -- '^  --[a-z]*'); do
  grep -q -- "$option" "$work/manual" || fail "the manual page lacks $option"
done

echo "== the installed demo played to its victory"
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
env -u DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$work/runtime" \
  "$root/usr/games/velmora" --demo --headless --client 1024x740 \
  --script "$here/demo-victory.script" --dump "$work/dump.json" || fail "the demo walkthrough failed"
mark="$home/data/velmora/mark for demo.txt"
[ "$(tr -d '\r\n' <"$mark" 2>/dev/null)" = 5 ] || fail "no victory mark 5 in $mark"
dump=$(tr -d ' \n' <"$work/dump.json")
grep -q '"victory":true' <<<"$dump" || fail "the dump shows no victory screen"
grep -q '"reports":\[\]' <<<"$dump" || fail "the demo reported missing files: $(grep -A3 reports "$work/dump.json")"

echo "== the installed demo exported as a web site"
if [ -f "$root/usr/share/velmora/web-player/index.html" ]; then
  env -u DISPLAY HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    "$root/usr/games/velmora" --export-web "$work/site" "$root/usr/share/velmora/data_demo" \
    >"$work/export.log" 2>&1 || fail "the installed demo could not be exported: $(cat "$work/export.log")"
  for file in index.html velmora.js velmora.wasm game.json game.pack sw.js app.webmanifest \
              fonts/LiberationSans-Regular.ttf; do
    [ -f "$work/site/$file" ] || fail "the exported site lacks $file"
  done
  grep -q '"path": *"data_demo/sunrise.avi"' "$work/site/game.json" ||
    fail "the exported site's list lacks the demo's video"
else
  echo "(no web player in this package: scripts/build-web was not run before it was made)"
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the package passes every check"
