#!/usr/bin/env python3
"""Writes the golden archives used by the archive tests.

Built from the file layout alone, independently of the C++ library, so the
tests compare the library against a second implementation of the format.
The dates, lead offsets and texts are fixed so the files are byte-exact.
"""
import datetime
import struct
import sys
from pathlib import Path

APHORISM_KEY, AUTHOR_KEY = 7, 13


def short_string(text: bytes, capacity: int) -> bytes:
    assert len(text) <= capacity
    return bytes([len(text)]) + text + bytes(capacity - len(text))


def scramble(plain: bytes, key: int, r: int) -> bytes:
    out = bytearray([64 + r])
    c = 0
    for p in plain:
        c = c + 1 if c < key else 1
        out.append((p + key + r + c) % 256)
    out.append(sum(out) % 190 + 64)
    return bytes(out)


def date_time(y, mo, d, h=0, mi=0):
    days = (datetime.date(y, mo, d) - datetime.date(1899, 12, 30)).days
    return days + (h * 60 + mi) * 60 * 1000 / 86400000


def header(password=b"", author=b"", email=b"", constructed=0.0, packed=0.0) -> bytes:
    h = (short_string(b"", 255) + short_string(password, 24) + short_string(b"", 255) + bytes(3) +
         struct.pack("<d", constructed) + short_string(author, 255) + short_string(email, 255) +
         struct.pack("<d", packed) + bytes(8))
    assert len(h) == 1076
    return h


def archive(hdr: bytes, entries) -> bytes:
    out = short_string(b"VL2000 1.0", 10) + hdr + struct.pack("<i", 0) + bytes([1]) + struct.pack("<i", len(entries))
    for text, author, r_text, r_author in entries:
        out += bytes([9]) + b"TVelarium"
        out += short_string(scramble(text, APHORISM_KEY, r_text), 255)
        out += short_string(scramble(author, AUTHOR_KEY, r_author), 36)
    return out


SMALL_ENTRIES = [
    (b"Chi va piano va sano e va lontano.", b"Proverbio", 0, 19),
    ("La vita \u00e8 breve, l'arte \u00e8 lunga.".encode("cp1252"), b"Ippocrate", 7, 3),
    (b"", b"", 12, 12),
]


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    (folder / "empty.pak").write_bytes(archive(header(constructed=date_time(2024, 3, 1, 10, 30)), []))
    (folder / "small.pak").write_bytes(archive(
        header(password=b"Segreto", author=b"Anna Rossi", email=b"anna@example.org",
               constructed=date_time(2024, 3, 1, 10, 30), packed=date_time(2024, 3, 2, 18, 0)),
        SMALL_ENTRIES))


if __name__ == "__main__":
    main()
