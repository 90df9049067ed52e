#!/usr/bin/env python3
"""Judges what program_languages recorded of ZalConfig.exe in each language under Wine.

The folder holds one folder per run (the scale: 100, 200), each one per language (qps, de,
fr, C) with, per dialog (main, setup, about, progress), its caption (NAME.caption) and the
UI driver's measure of its labels and push buttons (NAME.texts); and the message boxes'
texts (refused.box, open-failure.box, checksum.box) and the device Communication Setup
shows (setup-device.box). Every problem found is printed, one per line; the exit status is
1 when there is any.
  language_texts.py SCRATCH_DIR LOCALE_DIR
LOCALE_DIR is where the program's catalogues are (locale/ beside ZalConfig.exe).
"""
import gettext
import pathlib
import re
import sys

DIALOGS = ("main", "setup", "about", "progress")
# A line of `ui_driver texts`: id, class, the size the text needs and the control's, and
# whether it is whole.
MEASURED = re.compile(r"^(-?\d+) (\S+) needs (\d+)x(\d+) has (\d+)x(\d+) (whole|CUT) (.*)$")
# What the program puts into a text as it stands: COM names, and the Windows devices behind them.
INSERTED = re.compile(r"\\\\\.\\COM\d+|COM\d+")

# Started with LANG set, the program shows these, as a user of each language reads them.
EXPECTED = {
    "de": {
        "caption": "ZAL-Konfigurationsprogramm",
        "label": "Schwelle für schwache Batterie",
        "write": "In ZAL &schreiben",
        "refused": "Bitte geben Sie eine Zahl zwischen 0 und 6553.5 ein, "
                   "Nachkommastellen mit Punkt (z. B. 7.5).",
    },
    "fr": {
        "caption": "Utilitaire de configuration ZAL",
        "label": "Seuil de batterie faible",
        "write": "É&crire dans le ZAL",
        "refused": "Veuillez entrer un nombre compris entre 0 et 6553.5, avec un point pour "
                   "les décimales (par ex. 7.5).",
    },
    "C": {
        "caption": "ZAL Configuration Utility",
        "label": "Low battery thershold",
        "write": "&Write to ZAL",
        "refused": "Please enter a number between 0 and 6553.5.",
    },
}
WRITE_BUTTON = "1000"

def catalogue(locale_dir, language):
    with open(locale_dir / language / "LC_MESSAGES" / "zalconfig.mo", "rb") as f:
        # msgid -> msgstr, the header's empty msgid left out.
        return {k: v for k, v in gettext.GNUTranslations(f)._catalog.items() if k}


def measured(path):
    """Each label's and push button's (id, text, whole) as the driver measured it."""
    out = []
    for line in path.read_text(encoding="utf-8").splitlines():
        m = MEASURED.match(line)
        if m:
            out.append((m.group(1), m.group(8), m.group(7) == "whole"))
    return out


def mnemonics(texts):
    """The letters after a single '&', lower-cased, each with its text."""
    keys = {}
    for text in texts:
        for m in re.finditer(r"&(.)", text.replace("&&", "")):
            keys.setdefault(m.group(1).lower(), []).append(text)
    return keys


def plain_english(text):
    return re.search(r"[A-Za-z]", INSERTED.sub("", text)) is not None


def judge(scratch, locale_dir):
    problems = []
    pseudo = catalogue(locale_dir, "qps")
    english = set(pseudo)  # the pseudo-language has every text of the template
    runs = sorted(p for p in scratch.iterdir() if p.is_dir())
    if not runs:
        return [f"{scratch}: nothing was recorded"]
    for run in runs:
        for folder in sorted(p for p in run.iterdir() if p.is_dir()):
            language, where = folder.name, f"{run.name} %, {folder.name}"
            translations = set(catalogue(locale_dir, language).values()) if language in ("de", "fr") else None
            for dialog in DIALOGS:
                texts_file = folder / f"{dialog}.texts"
                if not texts_file.exists():
                    problems.append(f"{where}: {dialog}: nothing recorded")
                    continue
                caption = (folder / f"{dialog}.caption").read_text(encoding="utf-8").rstrip("\n")
                seen = measured(texts_file)
                if not seen:
                    problems.append(f"{where}: {dialog}: no texts measured")
                shown = [caption] + [t for _, t, _ in seen]
                for _, text, whole in seen:
                    if not whole:
                        problems.append(f"{where}: {dialog}: cut off: {text}")
                for key, owners in mnemonics(t for _, t, _ in seen).items():
                    if len(owners) > 1:
                        problems.append(f"{where}: {dialog}: mnemonic {key} in {', '.join(owners)}")
                for text in shown:
                    if language == "qps" and plain_english(text):
                        problems.append(f"{where}: {dialog}: not in the pseudo-language: {text}")
                    if language == "C" and text not in english:
                        problems.append(f"{where}: {dialog}: not an English text of the program: {text}")
                    if translations is not None and text not in translations:
                        problems.append(f"{where}: {dialog}: not a text of the {language} catalogue: {text}")
                if dialog == "main" and language in EXPECTED:
                    wanted = EXPECTED[language]
                    if caption != wanted["caption"]:
                        problems.append(f"{where}: the caption is \"{caption}\", not \"{wanted['caption']}\"")
                    if wanted["label"] not in shown:
                        problems.append(f"{where}: no label \"{wanted['label']}\" among {shown}")
                    write = [t for i, t, _ in seen if i == WRITE_BUTTON]
                    if write != [wanted["write"]]:
                        problems.append(f"{where}: the write button shows {write}, not \"{wanted['write']}\"")
            for box in ("refused", "open-failure", "checksum", "setup-device"):
                path = folder / f"{box}.box"
                if not path.exists():
                    continue
                text = path.read_text(encoding="utf-8").rstrip("\n")
                if language == "qps" and (not text or plain_english(text)):
                    problems.append(f"{where}: the {box} text is not in the pseudo-language:\n{text}")
                if box == "refused" and language in EXPECTED and text != EXPECTED[language]["refused"]:
                    problems.append(f"{where}: the prompt is \"{text}\", not \"{EXPECTED[language]['refused']}\"")
    return problems


def main():
    problems = judge(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
