#!/usr/bin/python3
"""Cuts a font down to the characters the game can show with it.

usage: SubsetFont.py IN OUT latin|arabic TEXT_FILE...

The characters are those of the game's text files (sources, data) plus a fixed base: printable
ASCII for numbers and names, the Latin letters and punctuation of the five interface languages
for the Latin fonts; for the Arabic font the Arabic letters, digits and punctuation, and every
presentation form built from them, because shaped Arabic text is drawn with those forms.
Glyph outlines are kept as they are; hinting is dropped (the rasteriser does not use it).
"""
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont


def text_characters(paths):
    found = set()
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        found.update(ord(c) for c in data.decode("utf-8", errors="ignore"))
    return found


def latin_base():
    chars = set(range(0x20, 0x7F))
    chars.update(range(0xA0, 0x100))                      # Latin-1: French, German, Spanish, Portuguese
    chars.update([0x152, 0x153, 0x178, 0x20AC])           # Œ œ Ÿ €
    chars.update(range(0x2010, 0x2027))                   # dashes, quotes, ellipsis
    chars.update([0x2039, 0x203A])
    return chars


def arabic_base(found):
    letters = set(range(0x0621, 0x0660)) | set(range(0x0660, 0x066A)) | {0x060C, 0x061B, 0x061F, 0x0640}
    letters |= {c for c in found if 0x0600 <= c <= 0x06FF}
    chars = set(letters)
    # A presentation form belongs when everything it is made of does.
    for c in list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00)):
        parts = unicodedata.decomposition(chr(c)).split()
        codes = [int(p, 16) for p in parts if not p.startswith("<")]
        if codes and all(code in letters or code == 0x20 for code in codes):
            chars.add(c)
    chars.update(range(0x20, 0x7F))
    return chars


def main(argv):
    if len(argv) < 4 or argv[3] not in ("latin", "arabic"):
        sys.stderr.write("usage: SubsetFont.py IN OUT latin|arabic TEXT_FILE...\n")
        return 2
    source, target, kind, texts = argv[1], argv[2], argv[3], argv[4:]
    try:
        found = text_characters(texts)
    except OSError as e:
        sys.stderr.write("SubsetFont.py: cannot read %s\n" % e)
        return 1
    wanted = latin_base() if kind == "latin" else arabic_base(found)
    if kind == "latin":
        wanted |= {c for c in found if c >= 0x20 and not 0x0600 <= c <= 0x06FF and not 0xFB50 <= c <= 0xFEFF}
    try:
        font = TTFont(source)
    except Exception as e:  # fontTools raises many kinds for a damaged file
        sys.stderr.write("SubsetFont.py: %s is not a readable font (%s)\n" % (source, e))
        return 1
    cmap = font.getBestCmap()
    keep = sorted(c for c in wanted if c in cmap)
    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = False
    options.name_IDs = ["*"]          # the licence and the font's name stay with it
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=keep)
    subsetter.subset(font)
    font.save(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
