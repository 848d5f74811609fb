#!/usr/bin/env bash
# The release files that `make package` gathered in dist/, file by file:
# that they are all there and nothing else, and match SHA256SUMS; lintian
# on the three .deb files, the README's example session from the unpacked
# program of each (the arm64 and armhf ones under qemu), both manual pages,
# the stated Depends of the cross packages, Debian's hardening; rpmlint on
# the two .rpm files, what they hold and require, the x86_64 one installed,
# run and removed in an empty rpm root; each tarball's folder, its static
# program (no interpreter, no library, hardened, stripped) run through the
# dialogue tests alone, in an empty root or under qemu given no library
# folder; the zip's members, the page among them, its texts (CRLF, and the
# two manuals as plain text, their titles underlined to their length) and the
# exe's version resource, its copyright's © included. Installs nothing.
#
#   packaging/prova-pacchetti.sh VERSION MACHINE...
source "$(dirname "$0")/prova-comune.sh"
servono lintian:lintian dpkg-deb:dpkg file:file man:man-db mandoc:mandoc readelf:binutils \
  hardening-check:devscripts qemu-aarch64:qemu-user qemu-arm:qemu-user qemu-riscv64:qemu-user rpm:rpm \
  rpmlint:rpmlint rpm2cpio:rpm2cpio cpio:cpio unshare:util-linux ctest:cmake unzip:unzip iconv:libc-bin \
  python3:python3 x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 wine:wine
deb=dist/travasio_${versione}_amd64.deb
deb_arm64=dist/travasio_${versione}_arm64.deb
deb_armhf=dist/travasio_${versione}_armhf.deb
zip=dist/travasio-${versione}-win64.zip

attesi=("$deb" "$deb_arm64" "$deb_armhf" "dist/travasio-${versione}-1.x86_64.rpm"
  "dist/travasio-${versione}-1.aarch64.rpm" "$zip" dist/SHA256SUMS)
for macchina in "${macchine[@]}"; do
  attesi+=("dist/travasio-${versione}-${macchina}-linux.tar.gz")
done
attesi+=("dist/travasio-${versione}-wasm32-wasi.wasm" "dist/travasio-${versione}.html" "dist/travasio-${versione}-web.zip")
presenti "${attesi[@]}"
[ "$(LC_ALL=C ls dist | sort)" = "$(printf '%s\n' "${attesi[@]#dist/}" | LC_ALL=C sort)" ] ||
  sbaglio "dist/ holds other files than the release files: $(ls dist | tr '\n' ' ')"
echo "== dist/SHA256SUMS"
(cd dist && sha256sum -c SHA256SUMS) || sbaglio "dist/SHA256SUMS does not match the files"
[ "$(wc -l < dist/SHA256SUMS)" -eq $((${#attesi[@]} - 1)) ] || sbaglio "dist/SHA256SUMS does not list every file"

# Lintian, the unpacked program run by "$@" on the README's session, the
# manual page and the documentation, for the .deb $1 unpacked into $2.
prova_deb() {
  local deb=$1 dentro=$2
  shift 2
  echo "== lintian $deb"
  lintian --allow-root "$deb" > "$cartella/lintian" 2>&1 || true
  cat "$cartella/lintian"
  if grep -E '^(E|W):' "$cartella/lintian" > /dev/null; then
    sbaglio "lintian has errors or warnings on $deb"
  fi
  echo "== $deb unpacked"
  dpkg-deb -c "$deb"
  dpkg-deb -x "$deb" "$dentro"
  file "$dentro/usr/bin/travasio" | grep -q ', stripped' || sbaglio "$deb: usr/bin/travasio is not stripped"
  printf '1\n10\n0\n' | "$@" "$dentro/usr/bin/travasio" > "$cartella/uscita-deb" ||
    sbaglio "$deb: usr/bin/travasio failed"
  cmp "$cartella/uscita-deb" "$cartella/sessione" || sbaglio "$deb: usr/bin/travasio does not give the README's session"
  local pagina
  for pagina in man1 it/man1; do
    pagina=$dentro/usr/share/man/$pagina/travasio.1.gz
    [ -f "$pagina" ] || { sbaglio "$deb: ${pagina#"$dentro"/} is missing"; continue; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pagina" > "$cartella/pagina" 2> "$cartella/avvisi" ||
      sbaglio "$deb: man -l failed on ${pagina#"$dentro"/}"
    zcat "$pagina" | mandoc -Tlint >> "$cartella/avvisi" 2>&1 || sbaglio "$deb: mandoc -Tlint fails on ${pagina#"$dentro"/}"
    if [ -s "$cartella/avvisi" ]; then
      cat "$cartella/avvisi" >&2
      sbaglio "$deb: man -l or mandoc warns on ${pagina#"$dentro"/}"
    fi
    grep -q "travasio $versione" "$cartella/pagina" ||
      sbaglio "$deb: ${pagina#"$dentro"/} does not carry version $versione"
  done
  # The Italian page is the one that man finds for an Italian reader.
  MANPATH=$dentro/usr/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L it_IT.UTF-8 travasio 2> /dev/null |
    grep -q '^DESCRIZIONE' ||
    sbaglio "$deb: man -L it does not find the Italian manual page"
  cmp -s "$dentro/usr/share/doc/travasio/README" <(versionato packaging/README.pacchetto) ||
    sbaglio "$deb: usr/share/doc/travasio/README is not the installed package's README"
  cmp -s "$dentro/usr/share/doc/travasio/LEGGIMI" <(versionato packaging/LEGGIMI.pacchetto) ||
    sbaglio "$deb: usr/share/doc/travasio/LEGGIMI is not the installed package's LEGGIMI"
  for doc in README LEGGIMI copyright changelog.gz; do
    [ -f "$dentro/usr/share/doc/travasio/$doc" ] || sbaglio "$deb: usr/share/doc/travasio/$doc is missing"
  done
  # The C library alone: its loader aside (on ARM the stack protector's
  # guard is the loader's), nothing else is loaded with the program, and
  # the package depends on libc6 alone.
  [ "$(readelf -W -d "$dentro/usr/bin/travasio" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux')" = libc.so.6 ] ||
    sbaglio "$deb: usr/bin/travasio needs more than libc.so.6"
  dpkg-deb -f "$deb" Depends | grep -Eq '^libc6( \([^)]*\))?$' || sbaglio "$deb: depends on more than libc6"
  # Debian's hardening, all but control-flow protection: Debian 12's start
  # files lack its mark, so that no program linked here shows it.
  hardening-check --nocfprotection "$dentro/usr/bin/travasio" || sbaglio "$deb: usr/bin/travasio is not hardened"
  lintian -I --allow-root "$deb" > "$cartella/lintian-i" 2>&1 || true
  if grep hardening "$cartella/lintian-i"; then
    sbaglio "lintian finds the hardening of $deb wanting"
  fi
}

prova_deb "$deb" "$cartella/deb"
prova_deb "$deb_arm64" "$cartella/deb-arm64" qemu-aarch64 -L /usr/aarch64-linux-gnu
prova_deb "$deb_armhf" "$cartella/deb-armhf" qemu-arm -L /usr/arm-linux-gnueabihf

# The cross packages state their Depends: they must be the ones that
# dpkg-shlibdeps found for the amd64 package, and their programs must need
# the same libraries, the same versions of all but glibc, and the same
# newest version of glibc, whose first versions differ from one machine to
# another. The dynamic loader, which comes with libc6, is left aside: on
# arm64 the stack protector's guard is its.
bisogni() {
  readelf -W -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux' | sort
  readelf -W -V "$1" | sed -n 's/.*Name: \([A-Z_]*_[0-9][0-9.]*\).*/\1/p' | { grep -v '^GLIBC_' || true; } | sort -u
  readelf -W -V "$1" | sed -n 's/.*Name: GLIBC_\([0-9][0-9.]*\).*/GLIBC_\1/p' | sort -V | tail -n 1
}
bisogni "$cartella/deb/usr/bin/travasio" > "$cartella/bisogni-amd64"
for coppia in "$deb_arm64:arm64" "$deb_armhf:armhf"; do
  pacco=${coppia%%:*}
  arch=${coppia#*:}
  echo "== $pacco against $deb"
  [ "$(dpkg-deb -f "$pacco" Architecture)" = "$arch" ] || sbaglio "$pacco is not for $arch"
  [ "$(dpkg-deb -f "$pacco" Depends)" = "$(dpkg-deb -f "$deb" Depends)" ] ||
    sbaglio "$pacco does not depend on what $deb depends on"
  bisogni "$cartella/deb-$arch/usr/bin/travasio" > "$cartella/bisogni-$arch"
  cat "$cartella/bisogni-$arch"
  diff "$cartella/bisogni-amd64" "$cartella/bisogni-$arch" ||
    sbaglio "the $arch program needs other libraries or versions than the amd64 one"
done

# The .rpm files: rpmlint with the rpm world's settings; what each holds, its
# architecture, its documentation and licence, and its Requires, which rpm
# derived, against the x86_64 one's; the x86_64 one installed into an empty
# rpm root, its README's session run there and its manual pages read there,
# then removed without a trace; the aarch64 program's session under qemu.
rpm_x86_64=dist/travasio-${versione}-1.x86_64.rpm
rpm_aarch64=dist/travasio-${versione}-1.aarch64.rpm
echo "== rpmlint"
rpmlint -c packaging/rpmlint.toml "$rpm_x86_64" "$rpm_aarch64" > "$cartella/rpmlint" 2>&1 || true
cat "$cartella/rpmlint"
grep -q ' 0 errors' "$cartella/rpmlint" || sbaglio "rpmlint finds errors in the .rpm files"
membri_rpm='/usr/bin/travasio
/usr/share/doc/travasio
/usr/share/doc/travasio/LEGGIMI
/usr/share/doc/travasio/README
/usr/share/licenses/travasio
/usr/share/licenses/travasio/LICENSE
/usr/share/man/it
/usr/share/man/it/man1
/usr/share/man/it/man1/travasio.1.gz
/usr/share/man/man1/travasio.1.gz'
# What the program needs of the C library: the libraries but the loader,
# rtld, and the newest version of glibc.
bisogni_rpm() {
  rpm -qp --requires "$1" | grep -v '^rpmlib(' | grep -v '^ld-linux' | grep -v '(GLIBC_' | sort -u
  rpm -qp --requires "$1" | sed -n 's/.*(\(GLIBC_[0-9.]*\)).*/\1/p' | sort -V | tail -n 1
}
bisogni_rpm "$rpm_x86_64" > "$cartella/bisogni-rpm-x86_64"
for arch in x86_64 aarch64; do
  pacco=dist/travasio-${versione}-1.$arch.rpm
  echo "== $pacco"
  rpm -qpi "$pacco"
  [ "$(rpm -qp --qf '%{ARCH}' "$pacco")" = "$arch" ] || sbaglio "$pacco is not for $arch"
  [ "$(rpm -qp --qf '%{LICENSE}' "$pacco")" = MIT ] || sbaglio "$pacco does not name the licence MIT"
  rpm -qlp "$pacco" | grep -v '^/usr/lib/\.build-id' > "$cartella/membri-rpm"
  [ "$(cat "$cartella/membri-rpm")" = "$membri_rpm" ] || sbaglio "$pacco holds other files: $(tr '\n' ' ' < "$cartella/membri-rpm")"
  rpm -qdp "$pacco" > "$cartella/documenti-rpm"
  for doc in README LEGGIMI; do
    grep -qx "/usr/share/doc/travasio/$doc" "$cartella/documenti-rpm" || sbaglio "$pacco: $doc is not documentation"
  done
  [ "$(rpm -qLp "$pacco")" = /usr/share/licenses/travasio/LICENSE ] || sbaglio "$pacco: LICENSE is not its licence"
  rpm -qp --changelog "$pacco" | grep -q "^\* .* - ${versione}-1$" || sbaglio "$pacco has no changelog entry for $versione"
  bisogni_rpm "$pacco" > "$cartella/bisogni-rpm-$arch"
  cat "$cartella/bisogni-rpm-$arch"
  diff "$cartella/bisogni-rpm-x86_64" "$cartella/bisogni-rpm-$arch" ||
    sbaglio "$pacco requires other libraries or versions than the x86_64 one"
done
[ "$(head -n 2 "$cartella/bisogni-rpm-x86_64" | tr '\n' ' ')" = 'libc.so.6()(64bit) rtld(GNU_HASH) ' ] ||
  sbaglio "$rpm_x86_64 requires more than the C library"
radice_rpm=$cartella/radice-rpm
mkdir -p "$radice_rpm"
come_root=()
[ "$(id -u)" = 0 ] || come_root=(unshare -r)
"${come_root[@]}" rpm --root "$radice_rpm" --initdb
"${come_root[@]}" rpm --root "$radice_rpm" -i --nodeps "$rpm_x86_64" || sbaglio "$rpm_x86_64 does not install"
[ "$("${come_root[@]}" rpm --root "$radice_rpm" -q travasio)" = "travasio-${versione}-1.x86_64" ] ||
  sbaglio "$rpm_x86_64 is not listed as installed"
printf '1\n10\n0\n' | "$radice_rpm/usr/bin/travasio" > "$cartella/uscita-rpm" || sbaglio "the installed program fails"
cmp -s "$cartella/uscita-rpm" "$cartella/sessione" || sbaglio "$rpm_x86_64: the installed program does not print the session"
cmp -s "$radice_rpm/usr/share/doc/travasio/README" <(versionato packaging/README.pacchetto) ||
  sbaglio "$rpm_x86_64: its README is not the installed package's"
cmp -s "$radice_rpm/usr/share/doc/travasio/LEGGIMI" <(versionato packaging/LEGGIMI.pacchetto) ||
  sbaglio "$rpm_x86_64: its LEGGIMI is not the installed package's"
MANPATH=$radice_rpm/usr/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$rpm_x86_64: man travasio does not find the page installed"
MANPATH=$radice_rpm/usr/share/man LC_ALL=C.UTF-8 man -L it_IT.UTF-8 travasio 2> /dev/null | grep -q '^DESCRIZIONE' ||
  sbaglio "$rpm_x86_64: man -L it does not find the Italian page installed"
# The installed package's texts show its changelog so (checked to stand
# there with the texts' other examples).
"${come_root[@]}" rpm --root "$radice_rpm" -q --changelog travasio | grep -q "^\* .* - ${versione}-1$" ||
  sbaglio "$rpm_x86_64: rpm -q --changelog travasio does not show the changelog installed"
"${come_root[@]}" rpm --root "$radice_rpm" -e travasio || sbaglio "$rpm_x86_64 does not uninstall"
# Nothing but the database is left, wherever this rpm keeps it.
banca=$(rpm --eval '%{_dbpath}')
rimasti=$(cd "$radice_rpm" && find . -mindepth 1 ! -type d ! -path "./${banca#/}/*")
[ -z "$rimasti" ] || sbaglio "rpm -e leaves $rimasti"
mkdir -p "$cartella/rpm-aarch64"
rpm2cpio "$rpm_aarch64" | (cd "$cartella/rpm-aarch64" && cpio -idm --quiet)
printf '1\n10\n0\n' | qemu-aarch64 -L /usr/aarch64-linux-gnu "$cartella/rpm-aarch64/usr/bin/travasio" \
  > "$cartella/uscita-rpm-aarch64" || sbaglio "the aarch64 program of $rpm_aarch64 fails under qemu"
cmp -s "$cartella/uscita-rpm-aarch64" "$cartella/sessione" ||
  sbaglio "$rpm_aarch64: the program does not print the session"

# Each tarball: one folder with the program, the two manual pages, LICENSE,
# README and LEGGIMI; a static, hardened, stripped program that passes the dialogue
# tests with nothing else beside it.
for macchina in "${macchine[@]}"; do
  nome=travasio-${versione}-${macchina}-linux
  pacco=dist/$nome.tar.gz
  echo "== $pacco"
  tar -tzvf "$pacco"
  tar -tzf "$pacco" | LC_ALL=C sort > "$cartella/membri"
  printf '%s\n' "$nome/" "$nome/LEGGIMI" "$nome/LICENSE" "$nome/README" "$nome/man/" "$nome/man/it/" "$nome/man/it/man1/" \
    "$nome/man/it/man1/travasio.1" "$nome/man/man1/" "$nome/man/man1/travasio.1" "$nome/travasio" |
    LC_ALL=C sort > "$cartella/membri-attesi"
  diff "$cartella/membri-attesi" "$cartella/membri" || sbaglio "$pacco does not hold what a tarball holds"
  mkdir -p "$cartella/tar-$macchina"
  tar -xzf "$pacco" -C "$cartella/tar-$macchina"
  radice=$cartella/tar-$macchina/$nome
  programma=$radice/travasio
  [ -x "$programma" ] || { sbaglio "$pacco: the program is missing"; continue; }
  file "$programma" | grep -q ', stripped' || sbaglio "$pacco: travasio is not stripped"
  if readelf -W -l "$programma" | grep -q INTERP; then
    sbaglio "$pacco: travasio asks for an interpreter"
  fi
  if readelf -W -d "$programma" | grep -q NEEDED; then
    sbaglio "$pacco: travasio needs a shared library"
  fi
  readelf -W -l "$programma" | grep -q GNU_RELRO || sbaglio "$pacco: travasio has no RELRO"
  case $macchina in
    x86_64 | aarch64)
      file "$programma" | grep -q 'static-pie linked' || sbaglio "$pacco: travasio is not static-pie"
      readelf -W -d "$programma" | grep -q 'BIND_NOW' || sbaglio "$pacco: travasio does not bind at once"
      ;;
    *) file "$programma" | grep -q 'statically linked' || sbaglio "$pacco: travasio is not static" ;;
  esac
  # The stripped program has no symbols left: the build's own copy tells
  # that the stack protector and the fortified functions were compiled in.
  readelf -W -s "build-static-$macchina/travasio" > "$cartella/simboli"
  grep -q ' __stack_chk_fail$' "$cartella/simboli" || sbaglio "$pacco: no stack protector in travasio"
  grep -qE ' __[a-z]+_chk$' "$cartella/simboli" || sbaglio "$pacco: no fortified function in travasio"
  for pagina in man/man1/travasio.1 man/it/man1/travasio.1; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$radice/$pagina" > "$cartella/pagina" 2> "$cartella/avvisi" ||
      sbaglio "$pacco: man -l failed on $pagina"
    [ -s "$cartella/avvisi" ] && { cat "$cartella/avvisi" >&2; sbaglio "$pacco: man warns on $pagina"; }
    grep -q "travasio $versione" "$cartella/pagina" || sbaglio "$pacco: $pagina does not carry version $versione"
  done
  cmp -s "$radice/LICENSE" LICENSE || sbaglio "$pacco: LICENSE is not the project's"
  cmp -s "$radice/README" <(versionato packaging/README) || sbaglio "$pacco: README is not the user's README"
  cmp -s "$radice/LEGGIMI" <(versionato packaging/LEGGIMI) || sbaglio "$pacco: LEGGIMI is not the user's LEGGIMI"
  # Alone: the x86_64 program in a root that holds nothing else, the others
  # under qemu with no library folder.
  case $macchina in
    x86_64)
      vuota=$cartella/radice-vuota
      mkdir -p "$vuota"
      cp "$programma" "$vuota/travasio"
      radicale=chroot
      [ "$(id -u)" = 0 ] || radicale="unshare -r chroot"
      solo="$radicale $vuota /travasio"
      ;;
    aarch64) solo="qemu-aarch64 $programma" ;;
    armv7) solo="qemu-arm $programma" ;;
    riscv64) solo="qemu-riscv64 $programma" ;;
    *) sbaglio "no way to run the $macchina program here"; continue ;;
  esac
  printf '1\n10\n0\n' | $solo > "$cartella/uscita-tar" || sbaglio "$pacco: travasio failed alone"
  cmp "$cartella/uscita-tar" "$cartella/sessione" || sbaglio "$pacco: travasio does not give the README's session"
  TRAVASIO="$solo" ctest --test-dir build --output-on-failure -R '^Dialogo\.' > "$cartella/dialogo" 2>&1 ||
    { tail -n 40 "$cartella/dialogo" >&2; sbaglio "$pacco: travasio fails the dialogue tests alone"; }
  grep 'tests passed' "$cartella/dialogo" || true
done

echo "== $zip unpacked"
unzip -l "$zip"
unzip -q "$zip" -d "$cartella/zip"
radice=$cartella/zip/travasio-${versione}-win64
[ "$(ls "$cartella/zip")" = "travasio-${versione}-win64" ] || sbaglio "the zip does not hold one folder"
# Its members, the page among them, which the texts send the student to
# where the program may not start: the release's page byte for byte.
membri_zip="travasio-${versione}-win64/LEGGIMI.txt
travasio-${versione}-win64/LICENSE.txt
travasio-${versione}-win64/README.txt
travasio-${versione}-win64/travasio-${versione}.html
travasio-${versione}-win64/travasio.exe"
[ "$(unzip -Z1 "$zip")" = "$membri_zip" ] ||
  sbaglio "the zip holds other members, or in another order: $(unzip -Z1 "$zip" | tr '\n' ' ')"
cmp -s "$radice/travasio-${versione}.html" "dist/travasio-${versione}.html" ||
  sbaglio "the zip's travasio-${versione}.html is not the release's page"
for testo in README.txt LEGGIMI.txt LICENSE.txt; do
  [ -s "$radice/$testo" ] || { sbaglio "$testo is missing"; continue; }
  LC_ALL=C awk '!/\r$/ { nude++ } END { exit nude > 0 }' "$radice/$testo" || sbaglio "$testo has a bare LF"
  [ "$(tail -c 2 "$radice/$testo" | od -An -c | tr -d ' ')" = '\r\n' ] || sbaglio "$testo does not end in CRLF"
done
# The two manuals for Windows, in plain UTF-8 text: no escape sequence, their
# sections and version, and nothing of Linux or of the developers' build.
for coppia in "README.txt:STARTING.IT A.SESSION NUMBERS STOPPING FROM.A.SCRIPT BAD.INPUT EXIT.STATUS LICENCE" \
  "LEGGIMI.txt:COME.AVVIARLO UNA.SESSIONE I.NUMERI COME.USCIRE DA.UNO.SCRIPT INPUT.NON.VALIDO STATO.DI.USCITA LICENZA"; do
  testo=$radice/${coppia%%:*}
  [ -s "$testo" ] || continue
  [ "$(head -c 3 "$testo" | od -An -tx1 | tr -d ' ')" = efbbbf ] || sbaglio "${coppia%%:*} does not start with a BOM"
  iconv -f UTF-8 -t UTF-8 "$testo" > /dev/null 2>&1 || sbaglio "${coppia%%:*} is not UTF-8"
  if LC_ALL=C grep -q $'[\x08\x1b]' "$testo"; then
    sbaglio "${coppia%%:*} holds overstrike or escape sequences"
  fi
  for sezione in ${coppia#*:}; do
    grep -qE "^${sezione}"$'\r$' "$testo" || sbaglio "${coppia%%:*} has no section ${sezione//./ }"
  done
  head -n 1 "$testo" | grep -q "travasio $versione" || sbaglio "${coppia%%:*} does not carry version $versione"
  # The title's underline as long as the title, in characters.
  titolo=$(head -n 1 "$testo" | sed 's/^\xef\xbb\xbf//' | tr -d '\r')
  riga=$(sed -n 2p "$testo" | tr -d '\r')
  [ "$riga" = "$(printf '%*s' "$(printf %s "$titolo" | LC_ALL=C.UTF-8 wc -m)" '' | tr ' ' =)" ] ||
    sbaglio "${coppia%%:*}: the title's underline is not as long as the title"
  if grep -nE 'make |cmake|apt-get|build-|CMakeLists' "$testo"; then
    sbaglio "${coppia%%:*} holds build instructions"
  fi
  if grep -nE 'printf|/usr|man -|bc\(1\)|User Commands|Comandi (dell.)?utente|SIGPIPE|\./travasio' "$testo"; then
    sbaglio "${coppia%%:*} speaks of Linux"
  fi
done
echo "== version resource of travasio.exe"
PYTHONIOENCODING=utf-8 packaging/versione-exe.py "$radice/travasio.exe" > "$cartella/versione-exe" ||
  sbaglio "travasio.exe has no version resource"
cat "$cartella/versione-exe"
numeri=$(echo "$versione" | tr . ,),0
for voce in "FILEVERSION=$numeri" "PRODUCTVERSION=$numeri" "FileVersion=$versione" "ProductVersion=$versione" \
  ProductName=travasio OriginalFilename=travasio.exe "CompanyName=gli autori di travasio"; do
  grep -qxF "$voce" "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource lacks $voce"
done
grep -qE '^FileDescription=.+' "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource has no description"
# The copyright with its ©, as Windows shows it: a resource compiled from the
# UTF-8 file in another code page would give "Â©".
grep -qxF 'LegalCopyright=Copyright © 2026 gli autori di travasio. Licenza MIT.' "$cartella/versione-exe" ||
  sbaglio "travasio.exe: the version resource has not the MIT copyright with its ©"
# The stack protector and the fortified functions are linked in: the program
# needs nothing but what every Windows has.
x86_64-w64-mingw32-objdump -p "$radice/travasio.exe" | sed -n 's/^\s*DLL Name: //p' > "$cartella/dll"
if grep -viE '^(kernel32|msvcrt|advapi32)\.dll$' "$cartella/dll"; then
  sbaglio "travasio.exe needs a DLL that Windows does not have"
fi
printf '1\n10\n0\n' | WINEDEBUG=-all wine "$radice/travasio.exe" > "$cartella/uscita-exe" ||
  sbaglio "travasio.exe failed"
cmp "$cartella/uscita-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe does not give the README's session"

fine
