#!/usr/bin/python3
"""Cuts the labels' font down to the glyphs the game can draw, for the browser build's download.

usage: subset-font.py FONT OUT FOLDER...

The characters kept: printable ASCII (every number, name and formatted value the game writes),
U+FFFD (what a label shows for bytes that are not UTF-8), and every character written in the files
of the given folders (the content's data files and the C++ of the screens and rules, where every
label's text is written). The outlines, metrics and kerning of the kept glyphs stay as they are, so
the labels are drawn exactly as with the whole font; only the hinting instructions, which the
game's rasteriser never runs, are dropped.

Needs Debian's python3-fonttools.
"""
import os
import sys

from fontTools import subset

TEXT_SUFFIXES = ('.json', '.cpp', '.h', '.txt')


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add('\ufffd')
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding='utf-8') as f:
                    try:
                        text = f.read()
                    except UnicodeDecodeError as e:
                        sys.exit(f'subset-font.py: {path} is not UTF-8 text: {e}')
                chars.update(c for c in text if ord(c) >= 0x20 and c != '\x7f')
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    for folder in folders:
        if not os.path.isdir(folder):
            sys.exit(f'subset-font.py: no folder {folder}')
    options = subset.Options()
    options.layout_features = ['*']  # kerning as the whole font has it
    options.name_IDs = ['*']
    options.notdef_outline = True  # a missing glyph still shows as the font's box
    options.hinting = False
    options.drop_tables += ['FFTM']  # the font editor's timestamp
    options.recalc_bounds = False
    options.recalc_timestamp = False  # the same input gives the same bytes
    face = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters(folders)))
    subsetter.subset(face)
    tmp = out + '.tmp'
    subset.save_font(face, tmp, options)
    os.replace(tmp, out)


if __name__ == '__main__':
    main()
