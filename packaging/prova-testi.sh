#!/usr/bin/env bash
# The texts' claims: every example command in the README, the manual pages,
# the tarballs' README and LEGGIMI, the installed package's and the Windows
# texts stands in its text as it is run here, and what it prints is what the
# text shows or says; and their other claims that a run can show (the
# results alone, arguments, the install for oneself before and after the
# next login, which page man -l shows, the release's files named with this
# version, the page in the Windows zip where its texts say, a request file
# written before it is read, with a byte order mark, in UTF-16, or with a
# Ctrl-Z, 141 as the shell shows it and only while output was left, 2 where
# SIGPIPE is ignored or the terminal is gone while SIGHUP is, 2 or SIGHUP
# where it is not, numbers as people write them). They are tried on the
# release files of dist/: the amd64 .deb, the x86_64 tarball and the
# Windows zip, unpacked here. Installs nothing.
#
#   packaging/prova-testi.sh VERSION MACHINE...
source "$(dirname "$0")/prova-comune.sh"
servono dpkg-deb:dpkg dpkg-parsechangelog:dpkg-dev man:man-db unzip:unzip wine:wine python3:python3 cmake:cmake \
  make:make
deb=dist/travasio_${versione}_amd64.deb
zip=dist/travasio-${versione}-win64.zip
presenti "$deb" "dist/travasio-${versione}-x86_64-linux.tar.gz" "$zip" dist/SHA256SUMS
dpkg-deb -x "$deb" "$cartella/deb"
mkdir -p "$cartella/tar-x86_64"
tar -xzf "dist/travasio-${versione}-x86_64-linux.tar.gz" -C "$cartella/tar-x86_64"
unzip -q "$zip" -d "$cartella/zip"
radice=$cartella/zip/travasio-${versione}-win64

# Every example command in the README, the manual pages, the tarballs'
# README and the Windows texts: each must stand in its text as it is run
# here, and what it prints must be what the text shows or says.
echo "== the texts' examples"
# The session at a terminal, as the manuals show it: the piped session with
# the typed answers and their line ends where a terminal echoes them.
sed -e 's/^Scelta: Numero decimale da convertire: $/Scelta: 1\nNumero decimale da convertire: 10\n/' \
  -e '$s/^Scelta: $/Scelta: 0/' "$cartella/sessione" > "$cartella/sessione-digitata"
blocco() { # The lines of a manual page between its first .nf and .fi, as rendered.
  awk '/^\.nf/ { dentro = 1; next } /^\.fi/ { exit } dentro && !/^\.R[SE]/' "$1" | sed 's/\\-/-/g'
}
rientrato() { # The block indented by four after the line that matches $2.
  tr -d '\r' < "$1" | sed '1s/^\xef\xbb\xbf//' | awk -v dopo="$2" '
    index($0, dopo) == 1 { dentro = 1; next }
    !dentro { next }
    /^    / { for (; vuote > 0; vuote--) print ""; print substr($0, 5); visto = 1; next }
    /^$/ { if (visto) vuote++; next }
    { exit }'
}
# The README's own command, as it stands.
esempio README.md "printf '1\n10\n0\n' | make -s run"
printf '1\n10\n0\n' | make -s run > "$cartella/uscita-run" || sbaglio "make -s run failed"
cmp -s "$cartella/uscita-run" "$cartella/sessione" || sbaglio "make -s run does not print the README's session"
# The README's install from source, into a prefix of its own, and its check
# of a download. The installs with apt change the machine and are not run.
esempio README.md "cmake --install build"
cmake --install build --prefix "$cartella/prefisso" > /dev/null || sbaglio "cmake --install build failed"
for file in bin/travasio share/man/man1/travasio.1 share/man/it/man1/travasio.1; do
  [ -f "$cartella/prefisso/$file" ] || sbaglio "cmake --install build does not give $file"
done
esempio README.md "sha256sum -c --ignore-missing SHA256SUMS"
mkdir -p "$cartella/scaricati"
cp dist/SHA256SUMS "dist/travasio-${versione}-x86_64-linux.tar.gz" "$cartella/scaricati/"
(cd "$cartella/scaricati" && sha256sum -c --ignore-missing SHA256SUMS > /dev/null) ||
  sbaglio "sha256sum -c --ignore-missing SHA256SUMS fails on one download"
# The manual pages: the session, and the script, whose prompts run on.
for pagina in man/travasio.1 man/it/travasio.1; do
  blocco "$pagina" > "$cartella/blocco"
  diff <(cat "$cartella/sessione-digitata"; echo) "$cartella/blocco" ||
    sbaglio "$pagina does not show the session the program gives"
  esempio "$pagina" "printf '1\\en10\\en0\\en' | travasio"
  grep -qF 'Scelta: Numero decimale da convertire:' "$pagina" || sbaglio "$pagina does not say how the prompts run on"
done
printf '1\n10\n0\n' | "$cartella/deb/usr/bin/travasio" > "$cartella/uscita-script"
grep -qF 'Scelta: Numero decimale da convertire:' "$cartella/uscita-script" &&
  [ "$(tail -c 8 "$cartella/uscita-script")" = 'Scelta: ' ] ||
  sbaglio "the script's output is not as the manual pages say"
# The tarballs' README and LEGGIMI, in the unpacked x86_64 folder, with a home
# of its own; each example stands in both and is run once.
leggimi=packaging/README
cartella_tar=$cartella/tar-x86_64/travasio-${versione}-x86_64-linux
for comando in "printf '1\n10\n0\n' | ./travasio" "MANPATH=~/.local/share/man: man travasio" \
  "    man travasio" "cp travasio /usr/local/bin/" "cp -r man /usr/local/share/"; do
  esempio packaging/LEGGIMI "$comando"
done
esempio "$leggimi" "printf '1\n10\n0\n' | ./travasio"
(cd "$cartella_tar" && printf '1\n10\n0\n' | ./travasio) > "$cartella/uscita-leggimi"
cmp -s "$cartella/uscita-leggimi" "$cartella/sessione" || sbaglio "$leggimi: the script does not print the session"
for comando in "mkdir -p ~/.local/bin ~/.local/share" "cp travasio ~/.local/bin/" "cp -r man ~/.local/share/"; do
  esempio "$leggimi" "$comando"
  esempio packaging/LEGGIMI "$comando"
  (cd "$cartella_tar" && HOME=$cartella/casa bash -c "$comando") || sbaglio "$leggimi: $comando failed"
done
# Until the next login the new folder is not on PATH: the program starts by
# its folder, as both texts show.
for testo in "$leggimi" packaging/LEGGIMI; do
  esempio "$testo" "    ~/.local/bin/travasio"
done
(cd / && printf '1\n10\n0\n' | HOME=$cartella/casa bash -c "~/.local/bin/travasio") > "$cartella/uscita-casa"
cmp -s "$cartella/uscita-casa" "$cartella/sessione" || sbaglio "$leggimi: ~/.local/bin/travasio does not give the session"
# Once ~/.local/bin is on PATH, man finds the pages beside it with no MANPATH.
[ "$(cd / && env -u MANPATH PATH="$cartella/casa/.local/bin:$PATH" man -w travasio 2> /dev/null)" = \
  "$cartella/casa/.local/share/man/man1/travasio.1" ] ||
  sbaglio "$leggimi: man does not find the pages in ~/.local/share/man once ~/.local/bin is on PATH"
[ -x "$cartella/casa/.local/bin/travasio" ] && [ -f "$cartella/casa/.local/share/man/it/man1/travasio.1" ] ||
  sbaglio "$leggimi: the install for oneself puts nothing in place"
MANPATH=$cartella/casa/.local/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$leggimi: man travasio does not find the page installed"
esempio "$leggimi" "MANPATH=~/.local/share/man: man travasio"
(cd "$cartella_tar" && HOME=$cartella/casa LC_ALL=C.UTF-8 bash -c "MANPATH=~/.local/share/man: man travasio" 2> /dev/null |
  grep -q '^DESCRIPTION') || sbaglio "$leggimi: MANPATH=~/.local/share/man: man travasio fails"
# man -l from the unpacked folder, each page as each text says.
while IFS='|' read -r testo pagina titolo; do
  esempio "$testo" "man -l $pagina"
  (cd "$cartella_tar" && LC_ALL=C.UTF-8 man -l "$pagina" 2> /dev/null | grep -q "^$titolo") ||
    sbaglio "$testo: man -l $pagina does not show the page with $titolo"
done << 'PAGINE'
packaging/README|man/man1/travasio.1|DESCRIPTION
packaging/README|man/it/man1/travasio.1|DESCRIZIONE
packaging/LEGGIMI|man/it/man1/travasio.1|DESCRIZIONE
packaging/LEGGIMI|man/man1/travasio.1|DESCRIPTION
PAGINE
# The install for every user writes in /usr/local: it is not run here.
esempio "$leggimi" "cp travasio /usr/local/bin/"
# The installed package's README, read out of the .deb: the paths it names,
# its script and man.
leggimi=$cartella/deb/usr/share/doc/travasio/README
for percorso in /usr/bin/travasio /usr/share/man/man1/travasio.1.gz /usr/share/man/it/man1/travasio.1.gz \
  /usr/share/doc/travasio/; do
  esempio "$leggimi" "$percorso"
  [ -e "$cartella/deb$percorso" ] || sbaglio "$leggimi: the package has no $percorso"
done
for comando in /usr/bin/travasio /usr/share/man/man1/travasio.1.gz /usr/share/man/it/man1/travasio.1.gz \
  /usr/share/doc/travasio/ "printf '1\n10\n0\n' | travasio" "    man travasio"; do
  esempio "$cartella/deb/usr/share/doc/travasio/LEGGIMI" "$comando"
done
esempio "$leggimi" "printf '1\n10\n0\n' | travasio"
PATH=$cartella/deb/usr/bin:$PATH bash -c "printf '1\n10\n0\n' | travasio" > "$cartella/uscita-pacchetto"
cmp -s "$cartella/uscita-pacchetto" "$cartella/sessione" || sbaglio "$leggimi: the script does not print the session"
esempio "$leggimi" "man travasio"
for testo in packaging/README.pacchetto packaging/LEGGIMI.pacchetto; do
  esempio "$testo" "    rpm -q --changelog travasio"
done
MANPATH=$cartella/deb/usr/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$leggimi: man travasio does not find the page the package installs"
# The release's files as the texts name them. README.md names this
# version's files, each one in dist/ (a tarball for each machine), and the
# certutil check of the zip, outside the zip; the manual as the build makes
# it carries the version and the date, as README.md reads it with man -l.
# Every packed text names the page and the web folder's zip with the
# version, and the Windows texts the page beside travasio.exe, which the
# zip holds; none leaves a placeholder or checks the zip from inside it.
echo "== the release's files as the texts name them"
while IFS= read -r nome; do
  [ "${nome#travasio[-_]"$versione"[-_.]}" != "$nome" ] || { sbaglio "README.md names $nome, not of version $versione"; continue; }
  for macchina in "${macchine[@]}"; do
    [ -f "dist/${nome//<machine>/$macchina}" ] || sbaglio "README.md names ${nome//<machine>/$macchina}, which dist/ does not hold"
  done
done < <(grep -oE 'travasio[-_][0-9]+\.[0-9]+\.[0-9]+[-_.a-z0-9<>]*[a-z0-9]' README.md | sort -u)
esempio README.md "certutil -hashfile travasio-$versione-win64.zip SHA256"
esempio README.md "man -l build/man/travasio.1"
data=$(date -u -d "@$(dpkg-parsechangelog -l changelog -STimestamp)" +%Y-%m-%d)
LC_ALL=C.UTF-8 MANWIDTH=80 man -l build/man/travasio.1 2> /dev/null | tail -n 1 | grep -q "^travasio $versione *$data *TRAVASIO(1)$" ||
  sbaglio "man -l build/man/travasio.1 does not show version $versione and date $data: $(LC_ALL=C.UTF-8 man -l build/man/travasio.1 2> /dev/null | tail -n 1)"
for testo in "$cartella/deb/usr/share/doc/travasio/README" "$cartella/deb/usr/share/doc/travasio/LEGGIMI" \
  "$cartella_tar/README" "$cartella_tar/LEGGIMI" "$radice/README.txt" "$radice/LEGGIMI.txt"; do
  for nome in "travasio-$versione.html"; do
    grep -qF "$nome" "$testo" || sbaglio "${testo#"$cartella"/} does not name $nome"
  done
  if grep -qE '@[A-Z_]+@|<versione?>' "$testo"; then
    sbaglio "${testo#"$cartella"/} holds a placeholder: $(grep -oE '@[A-Z_]+@|<versione?>' "$testo" | head -1)"
  fi
done
for testo in "$cartella/deb/usr/share/doc/travasio/README" "$cartella/deb/usr/share/doc/travasio/LEGGIMI" \
  "$cartella_tar/README" "$cartella_tar/LEGGIMI"; do
  grep -qF "travasio-$versione-web.zip" "$testo" || sbaglio "${testo#"$cartella"/} does not name travasio-$versione-web.zip"
done
esempio "$radice/LEGGIMI.txt" "travasio-$versione.html, che si trova nella"
esempio "$radice/README.txt" "travasio-$versione.html, in the same folder as travasio.exe"
[ -f "$radice/travasio-$versione.html" ] || sbaglio "the zip's folder has no travasio-$versione.html beside travasio.exe"
for testo in README.txt LEGGIMI.txt; do
  if grep -q certutil "$radice/$testo"; then
    sbaglio "$testo, inside the zip, tells how to check the zip"
  fi
done
# The texts' further claims, tried on the .deb's program. The results alone:
# each text's list of requests written and filtered as it stands there, and
# the lines it prints. The manual pages are read with their escapes undone.
programma=$cartella/deb/usr/bin/travasio
risultati="** Il numero binario e': 101 **
** Il numero binario e': 1010 **
** Il numero decimale e': 10 **"
solo_risultati() { # TEXT FOLDER PROGRAM FILE [NAME]
  local testo=$1 dove=$2 file=$4 nome=${5:-$1} riga
  local scrivi="printf '1\\n5\\n1\\n10\\n2\\n1010\\n0\\n' > $file" filtra="$3 < $file | grep 'Il numero'"
  esempio "$testo" "$scrivi" "$nome"
  esempio "$testo" "$filtra" "$nome"
  while IFS= read -r riga; do
    esempio "$testo" "$riga" "$nome"
  done <<< "$risultati"
  (cd "$dove" && PATH=$cartella/deb/usr/bin:$PATH bash -c "$scrivi && $filtra") > "$cartella/uscita-risultati"
  [ "$(cat "$cartella/uscita-risultati")" = "$risultati" ] || sbaglio "$nome: $filtra does not print the results it shows"
}
mkdir -p "$cartella/liste"
for pagina in man/travasio.1 man/it/travasio.1; do
  resa=$cartella/liste/$(echo "$pagina" | tr / -)
  sed -e 's/\\e/\\/g' -e 's/\\-/-/g' "$pagina" > "$resa"
  file=requests
  [ "$pagina" = man/it/travasio.1 ] && file=richieste
  solo_risultati "$resa" "$cartella/liste" travasio $file "$pagina"
  esempio "$resa" "man -L it travasio" "$pagina"
  esempio "$resa" "travasio --help" "$pagina"
done
solo_risultati packaging/README "$cartella_tar" ./travasio requests
solo_risultati packaging/LEGGIMI "$cartella_tar" ./travasio richieste
solo_risultati "$leggimi" "$cartella/liste" travasio requests
solo_risultati "$cartella/deb/usr/share/doc/travasio/LEGGIMI" "$cartella/liste" travasio richieste
for testo in README.md packaging/README packaging/LEGGIMI "$leggimi" "$cartella/deb/usr/share/doc/travasio/LEGGIMI"; do
  esempio "$testo" "man -L it travasio"
done
MANPATH=$cartella/deb/usr/share/man LC_ALL=C man -L it travasio 2> /dev/null | grep -q '^DESCRIZIONE' ||
  sbaglio "man -L it travasio does not show the Italian page under the C locale"
printf '1\n10\n0\n' | "$programma" --help > "$cartella/uscita-help"
cmp -s "$cartella/uscita-help" "$cartella/sessione" || sbaglio "travasio --help does not start the dialogue"
# A file saved with a UTF-8 byte order mark gives the session as it stands.
printf '\xef\xbb\xbf1\n10\n0\n' | "$programma" > "$cartella/uscita-bom"
cmp -s "$cartella/uscita-bom" "$cartella/sessione" || sbaglio "input that starts with a UTF-8 BOM does not give the session"
# 141 as the shell shows it: in PIPESTATUS, or in $? under pipefail.
seq 100000 | sed 's/.*/1/' > "$cartella/richieste-molte"
stati=$(bash -c '"$0" < "$1" | head -2 > /dev/null; echo "$? ${PIPESTATUS[0]}"' "$programma" "$cartella/richieste-molte")
[ "$stati" = "0 141" ] || sbaglio "travasio < requests | head -2: \$? and PIPESTATUS are $stati, not 0 141"
stato=0
bash -c 'set -o pipefail; "$0" < "$1" | head -2 > /dev/null' "$programma" "$cartella/richieste-molte" || stato=$?
[ "$stato" = 141 ] || sbaglio "travasio < requests | head -2 under set -o pipefail gives $stato, not 141"
# Only while travasio still had output to write: a short session from a file
# is written whole before head reads it. Where SIGPIPE is ignored, the failed
# write is told, with status 2.
printf '1\n10\n0\n' > "$cartella/richieste-poche"
stati=$(bash -c '"$0" < "$1" | head -1 > /dev/null; echo "${PIPESTATUS[0]}"' "$programma" "$cartella/richieste-poche")
[ "$stati" = 0 ] || sbaglio "a short session piped into head -1 ends with $stati, not 0"
stati=$(bash -c 'trap "" PIPE; "$0" < "$1" 2> "$2" | head -2 > /dev/null; echo "${PIPESTATUS[0]}"' \
  "$programma" "$cartella/richieste-molte" "$cartella/errore-sigpipe")
[ "$stati" = 2 ] && grep -q '^travasio: errore di scrittura' "$cartella/errore-sigpipe" ||
  sbaglio "with SIGPIPE ignored, travasio < requests | head -2 ends with $stati and says $(cat "$cartella/errore-sigpipe")"
# A terminal gone while its hangup is ignored: the read fails, status 2.
stati=$(python3 - "$programma" << 'PTY'
import os, pty, select, sys
pid, fd = pty.fork()
if pid == 0:
    os.execvp("bash", ["bash", "-c", "trap '' HUP; exec \"$0\" 2>&1", sys.argv[1]])
letti = b""
while b"Scelta: " not in letti and select.select([fd], [], [], 10)[0]:
    letti += os.read(fd, 4096)
os.close(fd)
print(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
PTY
)
[ "$stati" = 2 ] || sbaglio "a terminal gone while SIGHUP is ignored ends travasio with $stati, not 2"
# A terminal closed with SIGHUP at its default, as the manual pages say it
# ends the program: status 2 and the read error, or the hang-up signal,
# whichever comes first. Run in the foreground of an interactive shell, as
# from a terminal's window, it is watched by a parent that ignores the
# hangup itself; started as the terminal's own process, by its parent.
for modo in shell capo; do
  esito=$(python3 - "$programma" "$modo" "$cartella/chiuso" << 'PTY'
import os, pty, select, signal, subprocess, sys, time
programma, modo, dove = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    if modo == "capo":
        os.dup2(os.open(dove + ".err", os.O_WRONLY | os.O_CREAT | os.O_TRUNC), 2)
        os.execv(programma, [programma])
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
if modo == "shell":
    veglia = ("import os, signal, subprocess, sys; signal.signal(signal.SIGHUP, signal.SIG_IGN); "
              "r = subprocess.Popen([sys.argv[1]], stderr=open(sys.argv[2] + '.err', 'wb'), "
              "preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_DFL)).wait(); "
              "open(sys.argv[2], 'w').write('signal %d' % -r if r < 0 else 'status %d' % r)")
    os.write(fd, f"python3 -c \"{veglia}\" {programma} {dove}\n".encode())
letti = b""
while b"Scelta: " not in letti and select.select([fd], [], [], 10)[0]:
    letti += os.read(fd, 4096)
time.sleep(0.2)
os.close(fd)
stato = os.waitpid(pid, 0)[1]
if modo == "capo":
    esito = "signal %d" % os.WTERMSIG(stato) if os.WIFSIGNALED(stato) else "status %d" % os.WEXITSTATUS(stato)
else:
    for _ in range(100):
        if os.path.exists(dove) and os.path.getsize(dove) > 0:
            break
        time.sleep(0.1)
    esito = open(dove).read() if os.path.exists(dove) else "no end seen"
errore = open(dove + ".err", "rb").read().decode(errors="replace")
print(f"{esito}|{errore}")
PTY
)
  case $esito in
    "signal 1|"* | "status 2|travasio: errore di lettura: Input/output error") ;;
    *) sbaglio "a terminal closed with SIGHUP at its default ($modo) ends travasio with: $esito" ;;
  esac
  rm -f "$cartella/chiuso" "$cartella/chiuso.err"
done
# The texts' words on numbers as people write them, the sign and a refused
# binary number: the input, then the results, the wrong choices and the
# binary errors it gets, and the status.
conta() { grep -c "$1" "$cartella/uscita-caso" || true; }
while IFS='|' read -r ingresso attesi; do
  stato=0
  printf "$ingresso" | "$programma" > "$cartella/uscita-caso" || stato=$?
  visti="$(conta 'Il numero') $(conta 'Scelta errata\.') $(conta 'Errore') $stato"
  [ "$visti" = "$attesi" ] || sbaglio "input $ingresso: results, wrong choices, errors and status are $visti, not $attesi"
done << 'CASI'
1\n1 000\n|1 0 0 0
1\n1.000.000\n0\n|1 1 0 0
1\n3,5\n0\n|1 1 0 0
1\n+5\n-0\n|1 0 0 0
2\n+101\n0\n0\n|1 0 1 0
2\nciao a tutti\n101\n0\n|1 0 3 0
2\n0000000000000000000000000000001\n1\n0\n|1 0 1 0
4294967297\n0\n|0 1 0 0
1\n|0 0 0 1
1\n2000000000 abc 5\n7\n0\n|1 0 0 0
2\n2222222222222222222222222222222\n0\n0\n|1 0 1 0
CASI
# The longer word's message wins: 31 times 2 is told it is too long.
printf '2\n2222222222222222222222222222222\n0\n0\n' | "$programma" > "$cartella/uscita-caso"
grep -qF "piu' lunghi di 30 bit" "$cartella/uscita-caso" ||
  sbaglio "a word of 31 characters, none of them 0 or 1, does not get the message of 30 bits"
# The Windows texts, under wine's cmd. Two of their examples cannot run
# here: wine's cmd hands a parenthesised group of echos piped in to the
# console, not to the program, and wine has no PowerShell; they are only
# checked to stand in the texts.
printf '1\r\n10\r\n0\r\n' > "$radice/richieste.txt"
printf '@echo off\r\ntravasio.exe < richieste.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/stato.bat"
for testo in README.txt LEGGIMI.txt; do
  intro="The user types 1, 10 and 0:"
  [ $testo = LEGGIMI.txt ] && intro="L'utente digita 1, 10 e 0:"
  diff "$cartella/sessione-digitata" <(rientrato "$radice/$testo" "$intro" | head -c -1) ||
    sbaglio "$testo does not show the session the program gives"
  for comando in "(echo 1& echo 10& echo 0) | travasio.exe" '"1","10","0" | .\travasio.exe' \
    "travasio.exe < richieste.txt" "type richieste.txt | travasio.exe" "echo %ERRORLEVEL%" '$LASTEXITCODE'; do
    esempio "$radice/$testo" "$comando"
  done
  grep -qF 'Scelta: Numero decimale da convertire:' <(tr -d '\r' < "$radice/$testo" | tr '\n' ' ' | tr -s ' ') ||
    sbaglio "$testo does not say how the prompts run on"
done
for comando in "travasio.exe < richieste.txt" "type richieste.txt | travasio.exe"; do
  (cd "$radice" && WINEDEBUG=-all wine cmd /c "$comando") > "$cartella/uscita-cmd" ||
    sbaglio "wine cmd /c $comando failed"
  cmp -s "$cartella/uscita-cmd" "$cartella/sessione-crlf" || sbaglio "$comando does not print the session in cmd"
done
# The session ends with a prompt and no line end: the status follows it.
(cd "$radice" && WINEDEBUG=-all wine cmd /c stato.bat) > "$cartella/uscita-stato"
cmp -s "$cartella/uscita-stato" <(cat "$cartella/sessione-crlf"; printf '0\r\n') ||
  sbaglio "echo %ERRORLEVEL% after the session does not show 0 in cmd"
# The results alone under cmd. Wine's findstr is a stub that prints nothing,
# so the program runs under wine's cmd and grep -F, given the same string,
# stands for findstr; the results file is the lines that it keeps.
for testo in README.txt LEGGIMI.txt; do
  esempio "$radice/$testo" "travasio.exe < richieste.txt | findstr /C:\"Il numero\" > risultati.txt"
  intro="With the richieste.txt above, risultati.txt holds the one line"
  [ $testo = LEGGIMI.txt ] && intro="Con il file richieste.txt di prima, risultati.txt contiene la sola riga"
  [ "$(rientrato "$radice/$testo" "$intro")" = "** Il numero binario e': 1010 **" ] ||
    sbaglio "$testo does not show the one result line after: $intro"
  esempio "$radice/$testo" "    Set-Content richieste.txt 1,10,0"
  esempio "$radice/$testo" "    1,10,0 | Out-File -Encoding ascii richieste.txt"
  # The file is written before the commands that read it.
  scritto=$(grep -n 'Set-Content richieste.txt' "$radice/$testo" | head -n 1 | cut -d: -f1)
  letto=$(grep -n 'richieste.txt' "$radice/$testo" | grep -v 'Set-Content\|Out-File' | grep -m 1 'travasio.exe\|type' | cut -d: -f1)
  [ -n "$scritto" ] && [ -n "$letto" ] && [ "$scritto" -lt "$letto" ] ||
    sbaglio "$testo: richieste.txt is read (line ${letto:-none}) before it is written (line ${scritto:-none})"
  esempio "$radice/$testo" "travasio.exe --help"
done
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe < richieste.txt") > "$cartella/uscita-risultati-cmd" || true
grep -F 'Il numero' "$cartella/uscita-risultati-cmd" > "$cartella/risultati.txt" || true
[ "$(cat "$cartella/risultati.txt")" = "** Il numero binario e': 1010 **"$'\r' ] ||
  sbaglio "travasio.exe < richieste.txt does not give the one result line the Windows texts show"
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe --help < richieste.txt") > "$cartella/uscita-help-exe"
cmp -s "$cartella/uscita-help-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe --help does not start the dialogue"
# Notepad's "UTF-8 con BOM": the mark is skipped, and the session is whole.
esempio "$radice/LEGGIMI.txt" '«UTF-8 con BOM»'
esempio "$radice/README.txt" '"UTF-8 with BOM"'
printf '\xef\xbb\xbf1\r\n10\r\n0\r\n' > "$radice/richieste-bom.txt"
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe < richieste-bom.txt") > "$cartella/uscita-bom-exe"
cmp -s "$cartella/uscita-bom-exe" "$cartella/sessione-crlf" ||
  sbaglio "travasio.exe < richieste.txt saved with a BOM does not give the session in cmd"
# The UTF-16 of PowerShell 5.1's > and Out-File, with its byte order mark:
# every line gets "Scelta errata.", and the NUL after the last line end once
# more; nothing is converted, the status is 0.
# Here and below cmd ends with the program's status: echo shows it.
python3 -c 'import sys; sys.stdout.buffer.write(b"\xff\xfe" + "1\r\n10\r\n0\r\n".encode("utf-16-le"))' \
  > "$radice/richieste-utf16.txt"
printf '@echo off\r\ntravasio.exe < richieste-utf16.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/utf16.bat"
(cd "$radice" && WINEDEBUG=-all wine cmd /c utf16.bat) > "$cartella/uscita-utf16-cmd" || true
tr -d '\r' < "$cartella/uscita-utf16-cmd" > "$cartella/uscita-utf16"
if grep -q 'Il numero' "$cartella/uscita-utf16" || [ "$(grep -c 'Scelta errata\.' "$cartella/uscita-utf16")" != 4 ] ||
  [ "$(tail -n 1 "$cartella/uscita-utf16")" != 0 ]; then
  sbaglio "a UTF-16 richieste.txt of 3 lines does not get Scelta errata. 4 times, nothing converted, status 0"
fi
# A Ctrl-Z in a file ends the input there: here inside a conversion.
printf '1\r\n\x1a10\r\n0\r\n' > "$radice/richieste-ctrlz.txt"
printf '@echo off\r\ntravasio.exe < richieste-ctrlz.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/ctrlz.bat"
(cd "$radice" && WINEDEBUG=-all wine cmd /c ctrlz.bat) > "$cartella/uscita-ctrlz-cmd" || true
tr -d '\r' < "$cartella/uscita-ctrlz-cmd" > "$cartella/uscita-ctrlz"
if grep -q 'Il numero' "$cartella/uscita-ctrlz" || [ "$(tail -n 1 "$cartella/uscita-ctrlz")" != 1 ]; then
  sbaglio "a Ctrl-Z in richieste.txt does not end the input there"
fi

fine
