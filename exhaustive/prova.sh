#!/usr/bin/env bash
# Tries esaustivo.sh with a stand-in checker whose pieces behave as told, and
# checks what the driver says of them and its status: the lowest failing
# piece named, by a name that holds a slash, as the Makefile's names do; the
# line ends of every build, CR LF among them; every way a piece's status and
# summary can disagree; wine's own failure run once more, a summary never.
#
#   prova.sh [CONDOTTO PROGRAM]
#
# Given the pipe walk and the program, it also walks stand-in programs that
# fail as a shipped one could: wrong, silent, on standard error, dying after
# all their answers, never reading, never ending.
set -uo pipefail
condotti=("$@")
[ $# = 2 ] && condotti=("$(realpath "$1")" "$(realpath "$2")")
cd "$(dirname "$0")" || exit 2
prova=$(mktemp -d)
trap 'rm -rf "$prova"' EXIT

# The stand-in: MODI lists PIECE:MODE pairs, each piece not listed passes;
# with CRLF=1 every line it writes ends in CR LF, as under wine.
cat > "$prova/controllo" <<'C'
#!/usr/bin/env bash
pezzo=${2:-bordi}
modo=giusto
for coppia in $MODI; do
  [ "${coppia%%:*}" = "$pezzo" ] && modo=${coppia#*:}
done
riga() { if [ "${CRLF:-0}" = 1 ]; then printf '%s\r\n' "$1"; else printf '%s\n' "$1"; fi; }
case $modo in
  giusto) riga "summary checked 10 failures 0" ;;
  sbaglia)
    riga "failure: mismatch: input $((1000 + pezzo)), expected 'a\n', got 'b\r\n'"
    riga "summary checked 5 failures 1"
    exit 1 ;;
  muto) exit 1 ;;
  muto0) exit 0 ;;
  wine|winemuto)
    # Fails at its first start alone, with wine's message or with nothing said.
    if [ ! -e "$CARTELLA/$1-$2" ]; then
      : > "$CARTELLA/$1-$2"
      [ $modo = winemuto ] || echo "wine: could not load kernel32.dll" >&2
      exit 1
    fi
    riga "summary checked 10 failures 0" ;;
  wineriassunto)
    echo "wine: could not load kernel32.dll" >&2
    riga "failure: mismatch: input 7, expected 'a', got 'b'"
    riga "summary checked 5 failures 1"
    exit 1 ;;
  morto) riga "summary checked 10 failures 0"; exit 134 ;;
  bugiardo) riga "failure: mismatch: input 9, expected 'a', got 'b'"; riga "summary checked 5 failures 1" ;;
  senzaragione) riga "summary checked 5 failures 1"; exit 1 ;;
  ragione) riga "failure: something"; riga "summary checked 10 failures 0" ;;
  zero) riga "summary checked 0 failures 0" ;;
  doppio) riga "summary checked 10 failures 0"; riga "summary checked 10 failures 0" ;;
  dopo) riga "summary checked 10 failures 0"; riga "more" ;;
  rumore) riga "hello"; riga "summary checked 10 failures 0" ;;
  qemu)
    echo "qemu: uncaught target signal 11 (Segmentation fault) - core dumped" >&2
    exit 139 ;;
  node)
    echo "(node:77) ExperimentalWarning: WASI is an experimental feature and might change at any time" >&2
    riga "summary checked 10 failures 0" ;;
  storto) riga "summary checked 10 mismatches 0" ;;
  ritorno) printf 'summary checked 10 failures 0\r\r\n' ;;
esac
C
chmod +x "$prova/controllo"

sbagli=0
# caso NAME EXPECTED-STATUS DRIVER-ARGUMENTS ::: then the lines the output must hold,
# and, after --no, those it must not. MODI, CRLF, PEZZI come from the caller.
caso() {
  local nome=$1 stato=$2 uscita status riga manca=0
  shift 2
  local argomenti=()
  while [ "$1" != ::: ]; do argomenti+=("$1"); shift; done
  shift
  rm -f "$prova"/{decimale,binario}-*
  uscita=$(CARTELLA=$prova ./esaustivo.sh build/travasio "${argomenti[@]}" 2>&1)
  status=$?
  if [ "$status" != "$stato" ]; then
    echo "$nome: status $status, expected $stato"; manca=1
  fi
  local vieta=0
  for riga in "$@"; do
    if [ "$riga" = --no ]; then vieta=1; continue; fi
    if grep -qF -- "$riga" <<< "$uscita"; then
      [ $vieta = 1 ] && { echo "$nome: should not say: $riga"; manca=1; }
    else
      [ $vieta = 0 ] && { echo "$nome: does not say: $riga"; manca=1; }
    fi
  done
  if [ $manca = 1 ]; then
    echo "--- what the driver said:"; echo "$uscita"; echo "---"; sbagli=1
  fi
}

c=$prova/controllo
export PEZZI=12 CRLF=0 MODI=
caso "all pass" 0 -- "$c" ::: \
  "build/travasio: outside: 10 checked" \
  "build/travasio: decimale: 120 checked, 0 of 12 pieces failed" \
  "build/travasio: binario: 120 checked, 0 of 12 pieces failed"
CRLF=1 caso "all pass, CR LF" 0 -- "$c" ::: \
  "build/travasio: decimale: 120 checked, 0 of 12 pieces failed"
MODI="10:sbaglia 2:sbaglia" caso "lowest mismatch named" 1 --senza-bordi -- "$c" ::: \
  "build/travasio: decimale: piece 2: mismatch: input 1002, expected 'a\n', got 'b\r\n'" \
  "build/travasio: decimale: piece 10: mismatch: input 1010" \
  "build/travasio: decimale: 110 checked, 2 of 12 pieces failed" \
  --no "outside"
CRLF=1 MODI="4:sbaglia 9:sbaglia" caso "lowest mismatch named, CR LF" 1 --wine --senza-bordi -- "$c" ::: \
  "build/travasio: decimale: piece 4: mismatch: input 1004, expected 'a\n', got 'b\r\n'" \
  "build/travasio: decimale: 110 checked, 2 of 12 pieces failed" \
  --no "run again"
MODI="bordi:sbaglia" caso "a mismatch outside" 1 -- "$c" ::: \
  "build/travasio: outside: mismatch: input 1000"
MODI="11:muto" caso "no summary" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 11: no summary, status 1" \
  "build/travasio: decimale: 110 checked, 1 of 12 pieces failed"
MODI="0:muto0" caso "no summary, status 0" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 0: no summary, status 0"
MODI="3:morto" caso "died after a summary of no failure" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 3: status 134, though its summary says no failure" \
  "build/travasio: decimale: 120 checked, 1 of 12 pieces failed"
MODI="5:bugiardo" caso "status 0 with a failure" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 5: status 0, though its summary says it failed: mismatch: input 9"
MODI="6:senzaragione" caso "a failure without its reason" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 6: its summary says it failed, but 0 lines say why, status 1"
MODI="7:ragione" caso "a reason without a failure" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 7: its summary says no failure, though it says: something"
MODI="8:zero" caso "a piece that checked nothing" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 8: it checked no input"
MODI="1:doppio" caso "two summaries" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 1: 2 summaries, status 0"
MODI="1:dopo" caso "a line after the summary" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 1: its summary is not its last line"
MODI="1:rumore" caso "a line that is no summary" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 1: it says what its summary does not: 'hello', status 0"
MODI="2:qemu" caso "a checker that died under qemu" 1 --campione -- "$c" ::: \
  "build/travasio: decimale: piece 2: no summary, status 139" "qemu: uncaught target signal 11"
MODI="bordi:node 0:node 5:node" caso "node's warning beside a summary that passes" 0 -- "$c" ::: \
  "build/travasio: decimale: 120 checked, 0 of 12 pieces failed" --no "ExperimentalWarning"
MODI="1:storto" caso "a summary of another form" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 1: its summary is not its last line, or cannot be read"
MODI="1:ritorno" caso "a CR that is no line end's" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 1: its summary is not its last line, or cannot be read"
PEZZI=0 caso "no pieces" 1 -- "$c" ::: "build/travasio: PEZZI=0: no piece to walk"
PEZZI=1 MODI="0:zero" caso "one piece that checked nothing" 1 --senza-bordi -- "$c" ::: \
  "build/travasio: decimale: piece 0: it checked no input" \
  "build/travasio: decimale: 0 checked, 1 of 1 pieces failed"
MODI="3:wine" caso "wine failing once" 0 --wine -- "$c" ::: \
  "decimale 3 12: wine failed (status 1, wine: could not load kernel32.dll ), run again" \
  "build/travasio: decimale: 120 checked, 0 of 12 pieces failed"
MODI="3:winemuto" caso "wine failing once with nothing said" 0 --wine -- "$c" ::: \
  "decimale 3 12: wine failed (status 1, nothing said), run again" \
  "build/travasio: decimale: 120 checked, 0 of 12 pieces failed"
MODI="3:muto" caso "no summary each time under wine" 1 --wine -- "$c" ::: \
  "decimale 3 12: wine failed (status 1, nothing said), run again" \
  "build/travasio: decimale: piece 3: no summary, status 1"
MODI="3:wine" caso "wine failing once, wine not said" 1 -- "$c" ::: \
  "build/travasio: decimale: piece 3: no summary, status 1"
MODI="3:wineriassunto" caso "a summary under wine is not run again" 1 --wine -- "$c" ::: \
  "build/travasio: decimale: piece 3: mismatch: input 7" --no "run again"

# The pipe walk of stand-in programs, each but the first wrong in one way.
if [ ${#condotti[@]} = 2 ]; then
  condotto=${condotti[0]} travasio=${condotti[1]}
  programma() { printf '#!/bin/sh\n%s\n' "$2" > "$prova/$1"; chmod +x "$prova/$1"; }
  programma sbaglia "\"$travasio\" | sed 's/1 \\*\\*\$/2 **/'"
  programma rumoroso "echo attenzione >&2; exec \"$travasio\""
  programma muore "\"$travasio\"; kill -ABRT \$\$"
  programma fermo "exec sleep 600"
  programma eterno "\"$travasio\"; exec sleep 600 >&- 2>&-"
  programma zitto "exit 0"
  programma solostderr "echo 'wine: could not start' >&2; exit 1"
  # The first of the pieces to start it ends at once, with nothing said.
  programma unavolta "mkdir \"$prova/partito\" 2>/dev/null && exit 1; exec \"$travasio\""
  # cammina NAME PROGRAM EXPECTED-STATUS [--wine] then the lines, as caso takes them.
  cammina() {
    local nome=$1 chi=$2 stato=$3 opzioni=()
    shift 3
    if [ "${1:-}" = --wine ]; then opzioni=(--wine); shift; fi
    PEZZI=4 caso "pipe walk: $nome" "$stato" --senza-bordi "${opzioni[@]}" -- "$condotto" --attesa 1 \
      --ogni 65536 --programma "$chi" ::: "$@"
  }
  cammina "right" "$travasio" 0 "build/travasio: decimale: 16384 checked, 0 of 4 pieces failed"
  cammina "a wrong answer" "$prova/sbaglia" 1 \
    "build/travasio: decimale: piece 0: mismatch: input 65573, expected '" \
    "e': 10000000000100101 **\n\n', got '" "e': 10000000000100102 **\n\n**" \
    "build/travasio: binario: piece 0: mismatch: input 010000000010111001, expected '"
  cammina "a line on standard error" "$prova/rumoroso" 1 \
    "build/travasio: decimale: piece 0: the program wrote on standard error 'attenzione\n'" \
    "build/travasio: decimale: 16384 checked, 4 of 4 pieces failed"
  cammina "died after every answer" "$prova/muore" 1 \
    "build/travasio: decimale: piece 0: every answer came right, but the program was ended by signal 6 (status 134)"
  cammina "never reads" "$prova/fermo" 1 \
    "build/travasio: decimale: piece 0: the program neither read nor wrote for 1 s, after 0 answers that came right, and was killed"
  cammina "never ends" "$prova/eterno" 1 \
    "build/travasio: binario: piece 3: the program closed its output but had not ended 1 s later, and was killed"
  cammina "writes nothing" "$prova/zitto" 1 \
    "build/travasio: decimale: piece 0: no summary, status 1, its last line 'the program wrote nothing, and ended with status 0'" \
    "build/travasio: decimale: 0 checked, 4 of 4 pieces failed"
  cammina "writes on standard error alone" "$prova/solostderr" 1 \
    "build/travasio: decimale: piece 0: no summary, status 1, its last line 'the program wrote nothing but on standard error, and ended with status 1'" \
    "wine: could not start"
  cammina "under wine, one start that says nothing" "$prova/unavolta" 0 --wine \
    "wine failed (status 1, nothing said), run again" \
    "build/travasio: decimale: 16384 checked, 0 of 4 pieces failed" \
    "build/travasio: binario: 32767 checked, 0 of 4 pieces failed"
fi
exit $sbagli
