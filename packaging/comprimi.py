#!/usr/bin/env python3
"""Packs a folder into a zip whose bytes depend on its files' contents
alone: the folder as the one top member, then what it holds, by name, each
stamped with SOURCE_DATE_EPOCH (as UTC), with mode 644, 755 for a folder,
made on Unix, deflated.

    comprimi.py FOLDER ZIP
"""
import os
import sys
import time
import zipfile


def membro(nome, data, cartella):
    info = zipfile.ZipInfo(nome, data)
    info.create_system = 3
    if cartella:
        info.external_attr = (0o40755 << 16) | 0x10
    else:
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(cartella, uscita):
    epoca = os.environ.get("SOURCE_DATE_EPOCH")
    if epoca is None:
        sys.exit("comprimi.py: SOURCE_DATE_EPOCH is not set")
    data = time.gmtime(int(epoca))[:6]
    radice = os.path.basename(os.path.normpath(cartella))
    with zipfile.ZipFile(uscita, "w", compresslevel=9) as z:
        z.writestr(membro(radice + "/", data, True), b"")
        for dove, cartelle, file in os.walk(cartella):
            cartelle.sort()
            relativa = os.path.relpath(dove, cartella)
            prefisso = radice + "/" + ("" if relativa == "." else relativa + "/")
            for nome in cartelle:
                z.writestr(membro(prefisso + nome + "/", data, True), b"")
            for nome in sorted(file):
                with open(os.path.join(dove, nome), "rb") as f:
                    z.writestr(membro(prefisso + nome, data, False), f.read())


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: comprimi.py FOLDER ZIP")
    main(sys.argv[1], sys.argv[2])
