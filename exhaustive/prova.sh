#!/usr/bin/env bash
# Tries esaustivo.sh with a stand-in checker whose pieces fail as told, and
# checks what the driver says of them: the lowest failing piece named, by a
# name that holds a slash, as the Makefile's names do; a piece with no
# summary told; wine's own failure run once more, a mismatch never.
set -uo pipefail
cd "$(dirname "$0")"
prova=$(mktemp -d)
trap 'rm -rf "$prova"' EXIT

# The stand-in: FALLISCE lists the pieces that report a mismatch, MUTI the
# pieces that print nothing at all, WINE the pieces that fail once as wine
# does (message on stderr, no output), then pass.
cat > "$prova/controllo" <<'C'
#!/usr/bin/env bash
[ "$1" = bordi ] && { echo "outside checked 7 mismatches 0"; exit 0; }
for p in $FALLISCE; do
  if [ "$2" = "$p" ]; then
    echo "mismatch: input $((1000 + $2)), expected 'a', got 'b'"
    echo "checked 5 mismatches 1"
    exit 1
  fi
done
for p in $MUTI; do [ "$2" = "$p" ] && exit 1; done
for p in $WINE; do
  if [ "$2" = "$p" ] && [ ! -e "$CARTELLA/$1-$2" ]; then
    : > "$CARTELLA/$1-$2"
    echo "wine: could not load kernel32.dll" >&2
    exit 1
  fi
done
echo "checked 10 mismatches 0"
C
chmod +x "$prova/controllo"

sbagli=0
# caso NAME EXPECTED-STATUS ARGUMENTS -- then the lines the output must hold,
# and, after --no, those it must not.
caso() {
  local nome=$1 stato=$2 uscita status riga manca=0
  shift 2
  local argomenti=()
  while [ "$1" != -- ]; do argomenti+=("$1"); shift; done
  shift
  rm -f "$prova"/{decimale,binario}-*
  uscita=$(CARTELLA=$prova PEZZI=12 ./esaustivo.sh build/travasio "${argomenti[@]}" -- "$prova/controllo" 2>&1)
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

FALLISCE= MUTI= WINE= caso "all pass" 0 -- \
  "build/travasio: outside checked 7 mismatches 0" \
  "build/travasio: decimale: 120 checked, 0 pieces stopped at a mismatch" \
  "build/travasio: binario: 120 checked, 0 pieces stopped at a mismatch"
FALLISCE="10 2" MUTI= WINE= caso "lowest mismatch named" 1 --senza-bordi -- \
  "build/travasio: decimale: piece 2: mismatch: input 1002, expected 'a', got 'b'" \
  "build/travasio: decimale: 110 checked, 2 pieces stopped at a mismatch" \
  --no "piece 10" "outside checked"
FALLISCE= MUTI=11 WINE= caso "no summary" 1 -- \
  "build/travasio: decimale: piece 11: no summary, status unknown" \
  "build/travasio: decimale: 110 checked, 1 pieces stopped at a mismatch"
FALLISCE= MUTI= WINE=3 caso "wine failing once" 0 --wine -- \
  "decimale 3 12: wine failed (wine: could not load kernel32.dll ), run again" \
  "build/travasio: decimale: 120 checked, 0 pieces stopped at a mismatch"
FALLISCE= MUTI= WINE=3 caso "wine failing once, wine not said" 1 -- \
  "build/travasio: decimale: piece 3: no summary, status unknown"
FALLISCE=4 MUTI= WINE= caso "a mismatch under wine is not run again" 1 --wine -- \
  "build/travasio: decimale: piece 4: mismatch: input 1004" --no "run again"
exit $sbagli
