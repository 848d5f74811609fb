#!/usr/bin/env python3
"""Prints the version resource of a Windows program, one KEY=VALUE a line:
FILEVERSION and PRODUCTVERSION from its fixed part (as 1,0,0,0), then every
string of its string tables (FileVersion, ProductName, ...).

    versione-exe.py PROGRAM.exe
"""
import struct
import sys

RT_VERSION = 16


def main(percorso):
    with open(percorso, "rb") as f:
        pe = f.read()
    inizio = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[inizio:inizio + 4] != b"PE\0\0":
        sys.exit(f"{percorso}: not a PE file")
    sezioni, opzionale = struct.unpack_from("<H12xH", pe, inizio + 6)
    intestazione = inizio + 24
    magia = struct.unpack_from("<H", pe, intestazione)[0]
    cartelle = intestazione + (112 if magia == 0x20B else 96)
    rva_risorse = struct.unpack_from("<I", pe, cartelle + 2 * 8)[0]
    tabella = []
    for k in range(sezioni):
        voce = intestazione + opzionale + 40 * k
        dimensione, rva, grezza, dove = struct.unpack_from("<IIII", pe, voce + 8)
        tabella.append((rva, max(dimensione, grezza), dove))

    def posto(rva):
        for base, dimensione, dove in tabella:
            if base <= rva < base + dimensione:
                return dove + rva - base
        sys.exit(f"{percorso}: address {rva:#x} lies in no section")

    radice = posto(rva_risorse)

    def voci(cartella):
        nominate, numerate = struct.unpack_from("<HH", pe, radice + cartella + 12)
        for k in range(nominate + numerate):
            yield struct.unpack_from("<II", pe, radice + cartella + 16 + 8 * k)

    def primo(cartella, cercato=None):
        for nome, dato in voci(cartella):
            if cercato is None or nome == cercato:
                return dato
        sys.exit(f"{percorso}: no version resource")

    tipo = primo(0, RT_VERSION)
    nome = primo(tipo & 0x7FFFFFFF)
    lingua = primo(nome & 0x7FFFFFFF)
    rva_dato, lunghezza = struct.unpack_from("<II", pe, radice + lingua)
    dato = pe[posto(rva_dato):posto(rva_dato) + lunghezza]

    def blocco(p):
        """Key, value and children of the block at p, and where it ends."""
        lung, lung_valore, testo = struct.unpack_from("<HHH", dato, p)
        fine = p + lung
        q = p + 6
        chiave = ""
        while True:
            c = struct.unpack_from("<H", dato, q)[0]
            q += 2
            if c == 0:
                break
            chiave += chr(c)
        q = (q + 3) & ~3
        byte_valore = lung_valore * 2 if testo == 1 else lung_valore
        valore = dato[q:q + byte_valore]
        q = (q + byte_valore + 3) & ~3
        figli = []
        while q < fine:
            figlio, q = blocco(q)
            figli.append(figlio)
        return (chiave, testo, valore, figli), (fine + 3) & ~3

    (chiave, _, fisso, figli), _ = blocco(0)
    if chiave != "VS_VERSION_INFO":
        sys.exit(f"{percorso}: the version resource starts with {chiave!r}")
    firma, _, file_ms, file_ls, prod_ms, prod_ls = struct.unpack_from("<6I", fisso)
    if firma != 0xFEEF04BD:
        sys.exit(f"{percorso}: the version resource has no fixed part")
    print(f"FILEVERSION={file_ms >> 16},{file_ms & 0xFFFF},{file_ls >> 16},{file_ls & 0xFFFF}")
    print(f"PRODUCTVERSION={prod_ms >> 16},{prod_ms & 0xFFFF},{prod_ls >> 16},{prod_ls & 0xFFFF}")
    for chiave, _, _, tabelle in figli:
        if chiave != "StringFileInfo":
            continue
        for _, _, _, stringhe in tabelle:
            for nome, _, valore, _ in stringhe:
                print(f"{nome}={valore.decode('utf-16-le').rstrip(chr(0))}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: versione-exe.py PROGRAM.exe")
    main(sys.argv[1])
