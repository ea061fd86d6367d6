#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and checks it as a
# user's system would see it: its control fields, its exact file list, the
# desktop files through their validators, and lintian when it is installed.
#   pruefe.sh BUILDORDNER
set -euo pipefail
bau=$(cd "$1" && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler=0
falsch() {
    echo "FEHLER: $*" >&2
    fehler=1
}

rm -rf "$bau/paket"
cpack --config "$bau/CPackConfig.cmake" -B "$bau/paket" >"$arbeit/cpack.log" 2>&1 ||
    { cat "$arbeit/cpack.log" >&2; exit 1; }
pakete=("$bau"/paket/*.deb)
[ ${#pakete[@]} -eq 1 ] && [ -f "${pakete[0]}" ] || { echo "FEHLER: kein einzelnes .deb" >&2; exit 1; }
deb=${pakete[0]}
echo "Paket: $deb"

feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = kladdenblatt ] || falsch "Package: $(feld Package)"
[ "$(feld Section)" = games ] || falsch "Section: $(feld Section)"
[ "$(feld Architecture)" = "$(dpkg --print-architecture)" ] ||
    falsch "Architecture: $(feld Architecture)"
# shlibdeps must have found the libraries the programs really link.
depends=$(feld Depends)
echo "Depends: $depends"
for bib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    [[ ", $depends," == *", $bib (>= "*")"* ]] || falsch "Depends ohne $bib"
done
beschreibung=$(feld Description)
[[ $beschreibung == *Schachpartie* ]] || falsch "Beschreibung ohne deutschen Text"
[[ $beschreibung == *"game of chess"* ]] || falsch "Beschreibung ohne englischen Text"

dpkg-deb -x "$deb" "$arbeit/wurzel"
(cd "$arbeit/wurzel" && find . ! -type d | sort) >"$arbeit/dateien"
cat >"$arbeit/erwartet" <<'LISTE'
./usr/games/kladdenblatt
./usr/games/kladdenblatt-pgn
./usr/share/applications/kladdenblatt.desktop
./usr/share/doc/kladdenblatt/changelog.gz
./usr/share/doc/kladdenblatt/copyright
./usr/share/icons/hicolor/128x128/apps/kladdenblatt.png
./usr/share/icons/hicolor/16x16/apps/kladdenblatt.png
./usr/share/icons/hicolor/32x32/apps/kladdenblatt.png
./usr/share/icons/hicolor/48x48/apps/kladdenblatt.png
./usr/share/icons/hicolor/64x64/apps/kladdenblatt.png
./usr/share/man/man1/kladdenblatt-pgn.1.gz
./usr/share/man/man6/kladdenblatt.6.gz
./usr/share/metainfo/de.kladdenblatt.kladdenblatt.metainfo.xml
./usr/share/mime/packages/kladdenblatt.xml
./usr/share/pixmaps/kladdenblatt.xpm
LISTE
diff -u "$arbeit/erwartet" "$arbeit/dateien" >&2 || falsch "Dateiliste weicht ab (- erwartet, + im Paket)"
w=$arbeit/wurzel/usr/share

# The packaged program answers with the package's version, and the changelog agrees.
version=$(feld Version)
[ "$("$arbeit/wurzel/usr/games/kladdenblatt" --version)" = "kladdenblatt $version" ] ||
    falsch "kladdenblatt --version passt nicht zu Version $version"
[ "$(gzip -dc "$w/doc/kladdenblatt/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    falsch "changelog.gz nennt nicht Version $version"

# Each icon is as large as the folder it lies in says (PNG width and height at bytes 16..23).
for g in 16 32 48 64 128; do
    masse=$(od -An -tu1 -j16 -N8 "$w/icons/hicolor/${g}x${g}/apps/kladdenblatt.png" | tr -s ' ')
    [ "$masse" = " 0 0 0 $g 0 0 0 $g" ] || falsch "Symbol ${g}x${g} hat die Maße$masse"
done
for seite in man6/kladdenblatt.6.gz man1/kladdenblatt-pgn.1.gz; do
    gzip -t "$w/man/$seite" || falsch "$seite ist kein gzip"
done

desktop-file-validate "$w/applications/kladdenblatt.desktop" || falsch "desktop-file-validate"
appstreamcli validate --no-net "$w/metainfo/de.kladdenblatt.kladdenblatt.metainfo.xml" ||
    falsch "appstreamcli validate"
# The file type as the desktop's MIME database takes it in.
mime=$arbeit/daten/mime
mkdir -p "$mime/packages"
cp "$w/mime/packages/kladdenblatt.xml" "$mime/packages/"
XDG_DATA_DIRS=$arbeit/daten update-mime-database "$mime" 2>"$arbeit/mime.log" &&
    [ ! -s "$arbeit/mime.log" ] || { cat "$arbeit/mime.log" >&2; falsch "update-mime-database"; }
grep -qx '50:application/x-kladdenblatt:\*\.brt' "$mime/globs2" ||
    falsch "*.brt ist nicht application/x-kladdenblatt"

if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >"$arbeit/lintian.log" 2>&1 || falsch "lintian"
    grep -v '^running with root privileges' "$arbeit/lintian.log" >&2 || true
else
    echo "lintian ist nicht installiert; übersprungen"
fi

if [ $fehler -ne 0 ]; then
    exit 1
fi
echo "Paket in Ordnung"
