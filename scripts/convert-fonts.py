#!/usr/bin/env python3
"""Builds the app's TTF fonts from the npm @fontsource packages and Debian's DSEG7 fonts.

Each fontsource weight comes as separate Latin and Latin Extended subsets (WOFF); they are
merged into one TTF so that Turkish text (ğ, ş, İ, ı) renders in the same face. Names are
rewritten so that every file reports its own family, style and weight.
"""
import shutil
import sys
from pathlib import Path

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

# resource name: (package folder, file stem, weight, family, style)
FONTSOURCE = {
    "Rubik-Light": ("rubik", "rubik", 300, "Rubik", "Light"),
    "Rubik-Regular": ("rubik", "rubik", 400, "Rubik", "Regular"),
    "Rubik-Medium": ("rubik", "rubik", 500, "Rubik", "Medium"),
    "Rubik-Bold": ("rubik", "rubik", 700, "Rubik", "Bold"),
    "EncodeSansCondensed-SemiBold": ("encode-sans-condensed", "encode-sans-condensed", 600,
                                     "Encode Sans Condensed", "SemiBold"),
}
DSEG = {
    "Technology-Bold": "DSEG7Classic-Bold.ttf",
    "Technology": "DSEG7Classic-Regular.ttf",
}


def rename(font, family, style, weight):
    full = f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style}"
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (16, 17):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, family), (2, style), (4, full), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font["OS/2"].usWeightClass = weight


def woff_to_ttf(source, target):
    font = TTFont(source)
    font.flavor = None
    font.save(target)


def build_fontsource(modules, out, tmp):
    for name, (package, stem, weight, family, style) in FONTSOURCE.items():
        files = modules / "@fontsource" / package / "files"
        parts = []
        for subset in ("latin", "latin-ext"):
            part = tmp / f"{name}-{subset}.ttf"
            woff_to_ttf(files / f"{stem}-{subset}-{weight}-normal.woff", part)
            parts.append(str(part))
        merged = Merger().merge(parts)
        rename(merged, family, style, weight)
        merged.save(out / f"{name}.ttf")


def copy_dseg(dseg_dir, out):
    for name, file in DSEG.items():
        shutil.copyfile(dseg_dir / file, out / f"{name}.ttf")


def main():
    modules, dseg_dir, out = (Path(p) for p in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    tmp = out / "parts"
    tmp.mkdir(exist_ok=True)
    build_fontsource(modules, out, tmp)
    shutil.rmtree(tmp)
    copy_dseg(dseg_dir, out)


if __name__ == "__main__":
    main()
