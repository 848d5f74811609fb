#!/usr/bin/env bash
# Builds the .rpm of one machine from what a CMake build installs: the
# program, stripped, the manual pages, gzipped, the installed package's
# README and LEGGIMI with the version in them (as the build made them) and
# the licence, under the rpm world's paths; the changelog's entries become
# the package's. Run by make package, with SOURCE_DATE_EPOCH
# set: the build time, every file's time and the build host are fixed, so
# that two builds give the same bytes.
#
#   rpm.sh VERSION ARCH BUILD-DIR
#
# Leaves BUILD-DIR/travasio-VERSION-1.ARCH.rpm. Requires are what rpm finds
# the program needs.
set -euo pipefail
cd "$(dirname "$0")/.."
versione=$1
arch=$2
build=$3
: "${SOURCE_DATE_EPOCH:?rpm.sh: SOURCE_DATE_EPOCH is not set}"

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
posa=$lavoro/posa
cmake --install "$build" --prefix "$posa/usr" --strip > /dev/null
for pagina in "$posa/usr/share/man/man1/travasio.1" "$posa/usr/share/man/it/man1/travasio.1"; do
  gzip -9n "$pagina"
done
install -D -m 644 "$build/README.pacchetto" "$posa/usr/share/doc/travasio/README"
install -D -m 644 "$build/LEGGIMI.pacchetto" "$posa/usr/share/doc/travasio/LEGGIMI"
install -D -m 644 LICENSE "$posa/usr/share/licenses/travasio/LICENSE"
find "$posa" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The Debian changelog's entries in the form rpm wants: a line with the
# date, the author and the version, then one dash a change.
registro() {
  awk '
    /^travasio \(/ { versione = substr($2, 2, length($2) - 2); n = 0; next }
    /^  \* / { voci[++n] = "- " substr($0, 5); next }
    /^    / { voci[n] = voci[n] "\n  " substr($0, 5); next }
    /^ -- / {
      sub(/^ -- /, "")
      split($0, parti, "  ")
      split(parti[2], d, " ")
      printf "* %s %s %s %s %s - %s-1\n", substr(d[1], 1, 3), d[3], d[2], d[4], parti[1], versione
      for (k = 1; k <= n; k++) print voci[k]
      print ""
    }' changelog
}

sed -e "s|@VERSIONE@|$versione|" -e "s|@POSA@|$posa|" packaging/travasio.rpm.in > "$lavoro/travasio.rpm.in"
registro >> "$lavoro/travasio.rpm.in"
rpmbuild -bb --target "$arch-linux" --quiet \
  --define "_topdir $lavoro/rpm" \
  --define "_buildhost reproducible" \
  --define "use_source_date_epoch_as_buildtime 1" \
  --define "clamp_mtime_to_source_date_epoch 1" \
  --define "_binary_payload w9.gzdio" \
  --define "debug_package %{nil}" \
  --define "__os_install_post %{nil}" \
  "$lavoro/travasio.rpm.in"
cp "$lavoro/rpm/RPMS/$arch/travasio-$versione-1.$arch.rpm" "$build/"
