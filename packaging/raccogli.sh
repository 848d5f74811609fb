#!/usr/bin/env bash
# Gathers the release files in dist/: the .deb files and the Windows zip that
# CPack made, the .rpm files that rpm.sh made, a tarball for each machine
# with its static program, the WebAssembly module, the page and the web
# folder, and SHA256SUMS over all of them, in the form that
# `sha256sum -c` reads. Run by make package, with SOURCE_DATE_EPOCH set.
#
#   raccogli.sh VERSION MACHINE...
#
# Each tarball travasio-VERSION-MACHINE-linux.tar.gz holds one folder of that
# name: the program, stripped, the manual pages in man/man1 and
# man/it/man1, LICENSE, README and, in Italian, LEGGIMI, the last two naming
# the release's files with VERSION. Its members are listed in order, owned
# by root, with modes that the umask does not change, and stamped with
# SOURCE_DATE_EPOCH, so that two builds give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
versione=$1
shift
: "${SOURCE_DATE_EPOCH:?raccogli.sh: SOURCE_DATE_EPOCH is not set}"

rm -rf dist
mkdir dist
cp "build/travasio_${versione}_amd64.deb" "build-arm64/travasio_${versione}_arm64.deb" \
  "build-armhf/travasio_${versione}_armhf.deb" "build/travasio-${versione}-1.x86_64.rpm" \
  "build-arm64/travasio-${versione}-1.aarch64.rpm" "build-windows/travasio-${versione}-win64.zip" dist/
# The WebAssembly module, for WASI runtimes, as make web left it.
cp build-wasm/travasio.wasm "dist/travasio-${versione}-wasm32-wasi.wasm"
# The page, one file that needs nothing beside it, as make web left it.
cp "build-wasm/travasio-${versione}.html" dist/
# The web folder for a site, zipped in order with fixed modes and times.
python3 packaging/comprimi.py "build-wasm/travasio-${versione}-web" "dist/travasio-${versione}-web.zip"

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
for macchina in "$@"; do
  nome=travasio-${versione}-${macchina}-linux
  cmake --install "build-static-$macchina" --prefix "$lavoro/$macchina" --strip > /dev/null
  cartella=$lavoro/pacco-$macchina/$nome
  mkdir -p "$cartella"
  cp "$lavoro/$macchina/bin/travasio" "$cartella/travasio"
  cp -r "$lavoro/$macchina/share/man" "$cartella/man"
  cp LICENSE "$cartella/LICENSE"
  sed "s/@PROJECT_VERSION@/$versione/g" packaging/README > "$cartella/README"
  sed "s/@PROJECT_VERSION@/$versione/g" packaging/LEGGIMI > "$cartella/LEGGIMI"
  tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode='u+rwX,go+rX,go-w' \
    -C "$lavoro/pacco-$macchina" -cf - "$nome" | gzip -9n > "dist/$nome.tar.gz"
done

(cd dist && LC_ALL=C ls | grep -vx SHA256SUMS | xargs sha256sum -- > SHA256SUMS)
echo "dist/:"
(cd dist && ls -l)
