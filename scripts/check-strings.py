#!/usr/bin/env python3
"""Checks the string tables against the code that looks texts up.

    scripts/check-strings.py

Finds every literal key handed to localized(...) or localizedString(...) in src/ and in the
storyboard scenes, and reports keys missing from resources/strings/en.json or tr.json, keys
present in one table only, and empty texts. Exits with status 1 when anything is missing.
Keys built at run time (for example the walkthrough's per-page keys) are not seen here.
"""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLES = {lang: ROOT / "resources" / "strings" / f"{lang}.json" for lang in ("en", "tr")}
SOURCES = [ROOT / "src", ROOT / "resources" / "storyboards"]
# localized("key"), localized(QStringLiteral("key")), Bundle::main().localizedString(u"key"_s)...
# A key split over lines as adjacent literals ("a " "b") is read whole.
LITERAL = r'"(?:[^"\\]|\\.)*"'
LOOKUP = re.compile(r'localized(?:String)?\(\s*(?:QStringLiteral\(|QLatin1String\(|u)?((?:' + LITERAL + r'\s*)+)')


def used_keys():
    keys = {}
    for folder in SOURCES:
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".cpp", ".h", ".qml"):
                continue
            text = path.read_text(encoding="utf-8")
            for match in LOOKUP.finditer(text):
                key = "".join(json.loads(part) for part in re.findall(LITERAL, match.group(1)))
                number = text.count("\n", 0, match.start()) + 1
                keys.setdefault(key, f"{path.relative_to(ROOT)}:{number}")
    return keys


def main():
    tables = {lang: json.loads(path.read_text(encoding="utf-8")) for lang, path in TABLES.items()}
    problems = []
    for key, where in sorted(used_keys().items()):
        for lang, table in tables.items():
            if key not in table:
                problems.append(f"{where}: \"{key}\" is missing from {lang}.json")
    en, tr = tables["en"], tables["tr"]
    for key in sorted(set(en) ^ set(tr)):
        problems.append(f"\"{key}\" is in {'en' if key in en else 'tr'}.json only")
    for lang, table in tables.items():
        problems += [f"\"{key}\" has an empty text in {lang}.json" for key, text in table.items() if not text]
    print("\n".join(problems) if problems else f"string tables complete ({len(en)} keys)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
