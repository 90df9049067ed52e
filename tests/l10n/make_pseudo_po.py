#!/usr/bin/env python3
"""Writes a pseudo-language catalogue from the program's template (.pot) for the tests.

Every text becomes about 40 % longer and every ASCII letter an accented one, inside
brackets: "Exit" -> "[Éẋîţ ·]". Placeholders (%1), "%%", mnemonics ("&") and line breaks
stay as they are, so that a text shown in plain English, a text cut short and a mnemonic
lost all show in the tests. usage: make_pseudo_po.py TEMPLATE.pot OUTPUT.po
"""
import re
import sys

PLAIN = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
ACCENTED = "åƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ"
PSEUDO = str.maketrans(PLAIN, ACCENTED)
# What makes the text longer: dots that a cut-off text loses first.
PAD = "·"
GROWTH = 0.4


def unquote(s):
    return s.replace('\\"', '"').replace("\\n", "\n").replace("\\t", "\t").replace("\\\\", "\\")


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def pseudo(text):
    # Placeholders stay: the program fills them in.
    parts = re.split(r"(%[1-9%])", text)
    body = "".join(p if re.fullmatch(r"%[1-9%]", p) else p.translate(PSEUDO) for p in parts)
    lines = body.split("\n")
    grown = []
    for line in lines:
        pad = max(1, round(len(line) * GROWTH)) if line else 0
        grown.append(f"[{line} {PAD * pad}]" if line else line)
    return "\n".join(grown)


def entries(pot):
    msgid, current = None, None
    for line in pot.splitlines() + [""]:
        if line.startswith("msgid "):
            current, msgid = "id", [line[6:]]
        elif line.startswith("msgstr"):
            current = "str"
        elif line.startswith('"') and current == "id":
            msgid.append(line)
        elif not line.strip() and msgid is not None:
            yield "".join(unquote(p[1:-1]) for p in msgid)
            msgid, current = None, None


def main():
    pot, out = sys.argv[1], sys.argv[2]
    with open(pot, encoding="utf-8") as f:
        texts = [t for t in entries(f.read()) if t]
    with open(out, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n'
                '"Project-Id-Version: ZalConfig tests\\n"\n"PO-Revision-Date: 2026-12-15 12:00+0100\\n"\n'
                '"Last-Translator: make_pseudo_po.py\\n"\n"Language-Team: none\\n"\n"Language: qps\\n"\n'
                '"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
                '"Content-Transfer-Encoding: 8bit\\n"\n\n')
        for t in texts:
            f.write(f"msgid {quote(t)}\nmsgstr {quote(pseudo(t))}\n\n")


if __name__ == "__main__":
    main()
