"""Compares lines read from the screen by OCR with the lines expected, one pair a line:
   textmatch.py EXPECTED_FILE READ_FILE
Both are folded to letters and digits without accents or spaces (OCR of an English model
reads "Ő" as "O" and may split a word), then each pair must agree to 85 % (difflib's ratio).
Prints one line per pair and exits 1 when a pair differs or the counts differ.
"""

import difflib
import sys
import unicodedata


def folded(line):
    plain = unicodedata.normalize("NFKD", line)
    return "".join(c for c in plain if c.isalnum() and not unicodedata.combining(c)).upper()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        expected = [line for line in f.read().splitlines() if line.strip()]
    with open(sys.argv[2], encoding="utf-8") as f:
        read = [line for line in f.read().splitlines() if line.strip()]
    ok = len(expected) == len(read)
    for want, got in zip(expected, read):
        ratio = difflib.SequenceMatcher(None, folded(want), folded(got)).ratio()
        ok = ok and ratio >= 0.85
        print(f"{ratio:.2f} {want!r} read as {got!r}")
    if len(expected) != len(read):
        print(f"{len(expected)} lines expected, {len(read)} read")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
