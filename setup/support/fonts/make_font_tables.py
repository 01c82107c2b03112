#!/usr/bin/env python3
"""Writes setup's three built-in font tables from freely licensed console
fonts of a Debian system: the 6x6 and 8x8 tables into FontTables.cpp beside
this script, the 8x16 table, which is the display card's ROM font as well,
into platform/video/RomFont.cpp. It is run by hand, once; the build and the
tests use only the tables it wrote.

  6x6:  the public-domain misc-fixed 4x6 font (xfonts-base, 4x6.pcf.gz,
        converted to BDF with pcf2bdf), each glyph at column 1 of the cell;
  8x8:  the console-setup fonts Uni2-VGA8.psf.gz and FullCyrSlav-VGA8.psf.gz;
  8x16: the console-setup fonts Uni2-VGA16.psf.gz and FullGreek-VGA16.psf.gz.

Glyphs are put in code page 437 order (the 8x8 font: code page 866 at
80h-AFh and E0h-EFh). NUL, the space and the no-break space are blank; any
other character that no source font draws stays blank too, and is listed.

Why two fonts of each size. console-setup builds every font of one size
from the same drawings; its fonts differ in the characters they hold. The
"Uni" fonts hold more characters than they have glyphs: letters of the
same form share a glyph (the Latin A, the Cyrillic А and the Greek Α), and
so do graphics of a similar one, listed in the font's Unicode table: the
double lines of the box drawings (═ ║ ╔ ...) with the single ones, the
triangles ▲ ▼ with the arrows ↑ ↓. The "Full" fonts hold fewer
characters, each with a glyph of its own. So a character is taken from the
"Uni" font, unless it is a graphic whose glyph the font also gives to
another character of the table: then from the "Full" font. Uni2-VGA8
besides draws its Greek letters with wrong glyphs (most capitals with
pieces of box drawing, Γ as ├; the small ones with their neighbours', γ as
π), and with them the Cyrillic capitals that share a glyph with a Greek
letter alone: Г, П and Ф (the Latin letter of a shared glyph vouches for
it). A glyph that font gives to Greek letters and to no Latin one is not
taken. Code page 437's pointers ► and ◄ (10h, 11h), which these fonts do
not hold, are drawn with their glyphs of the triangles ▶ and ◀, as the VGA
card's ROM font drew them. The tables written are checked: in the 8x8 and
8x16 tables no two characters share a glyph, except letters of the same
form.

usage: make_font_tables.py 4x6.bdf CONSOLEFONTS
       (from the top of the tree; CONSOLEFONTS is console-setup-linux's
       font folder, /usr/share/consolefonts)
"""
import gzip
import os
import sys
import unicodedata

SETUP_TABLES = 'setup/support/fonts/FontTables.cpp'
ROM_FONT = 'platform/video/RomFont.cpp'

# The graphic characters that code page 437 shows at 01h-1Fh and 7Fh.
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
       0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
       0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

# Characters drawn with another one's glyph where no source font has theirs.
STAND_INS = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Codes that are blank in every table: NUL, the space, the no-break space.
BLANK = (0x00, 0x20, 0xFF)


def code_point(code, cyrillic):
    if code < 0x20:
        return LOW[code]
    if code == 0x7F:
        return 0x2302
    page = 'cp437'
    if cyrillic and (0x80 <= code <= 0xAF or 0xE0 <= code <= 0xEF):
        page = 'cp866'
    return ord(bytes([code]).decode(page))


def letter(c):
    return unicodedata.category(chr(c)).startswith('L')


def greek(c):
    return 0x0370 <= c <= 0x03FF


def latin(c):
    return c < 0x0250 and letter(c)


class Font:
    """A console font: its glyphs, and for each character the glyph's number
    and the characters that glyph is given to. wrong_greek: the font's
    glyphs for Greek letters are wrong, and so is every glyph it gives to a
    Greek letter and to no Latin one."""

    def __init__(self, name, height, bitmaps, entries, wrong_greek=False):
        self.name = name
        self.height = height
        self.bitmaps = bitmaps
        self.wrong_greek = wrong_greek
        self.glyph_of = {}
        self.sharing = {}
        for number, characters in enumerate(entries):
            for c in characters:
                if c not in self.glyph_of:
                    self.glyph_of[c] = number
                    self.sharing[c] = characters

    def own(self, c, table_characters):
        """The glyph of c when it is c's own: a letter's, unless it is one of
        the wrong Greek glyphs; a graphic's, unless the font gives it to
        another character of the table as well."""
        if c not in self.glyph_of:
            return None
        sharing = self.sharing[c]
        if letter(c):
            if self.wrong_greek and any(greek(o) for o in sharing) and not any(latin(o) for o in sharing):
                return None
        elif any(other != c and other in table_characters for other in sharing):
            return None
        return self.bitmaps[self.glyph_of[c]]


def read_psf(path, wrong_greek=False):
    """A PSF 1 or 2 font with its Unicode table. A glyph's entry lists the
    single characters it draws, then (after a start mark) sequences of
    characters that combine into it, which are not single characters and
    are skipped."""
    data = gzip.open(path).read()
    name = os.path.basename(path)
    entries = []
    if data[:2] == b'\x36\x04':
        mode, size = data[2], data[3]
        assert mode & 2, name + ': no Unicode table'
        count = 512 if mode & 1 else 256
        bitmaps = [data[4 + i * size: 4 + (i + 1) * size] for i in range(count)]
        at = 4 + count * size
        for i in range(count):
            characters, sequence = [], False
            while True:
                value = data[at] | data[at + 1] << 8
                at += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    sequence = True
                elif not sequence:
                    characters.append(value)
            entries.append(characters)
        return Font(name, size, bitmaps, entries, wrong_greek)
    assert data[:4] == b'\x72\xb5\x4a\x86', name
    header, flags, count, size, height, width = (int.from_bytes(data[o:o + 4], 'little') for o in range(8, 32, 4))
    assert flags & 1 and width == 8, name
    bitmaps = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
    at = header + count * size
    for i in range(count):
        end = data.index(b'\xff', at)
        entries.append([ord(ch) for ch in data[at:end].split(b'\xfe')[0].decode('utf-8')])
        at = end + 1
    return Font(name, height, bitmaps, entries, wrong_greek)


def read_bdf_cells(path, cell_width, cell_height, column):
    """A BDF font's glyphs in cells of the size given, each at that column;
    a BDF font gives every glyph one character."""
    ascent = None
    bitmaps, entries = [], []
    lines = open(path).read().splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words and words[0] == 'FONT_ASCENT':
            ascent = int(words[1])
        if words and words[0] == 'ENCODING':
            code = int(words[1])
        if words and words[0] == 'BBX':
            w, h, xo, yo = map(int, words[1:5])
        if words and words[0] == 'BITMAP':
            rows = [0] * cell_height
            for r in range(h):
                value = int(lines[i + 1 + r], 16)
                bits = (len(lines[i + 1 + r]) * 4)
                value = value << (8 - bits) if bits < 8 else value >> (bits - 8)
                y = ascent - (yo + h) + r
                if 0 <= y < cell_height:
                    rows[y] = (value >> (xo + column)) & 0xFF
            bitmaps.append(bytes(rows))
            entries.append([code])
            i += h
        i += 1
    return Font(os.path.basename(path), cell_height, bitmaps, entries)


def glyphs(fonts, height, cyrillic, distinct):
    characters = {code_point(code, cyrillic) for code in range(256)}
    out, missing = [], []
    for code in range(256):
        glyph = None
        if code not in BLANK:
            c = code_point(code, cyrillic)
            for wanted in (c, STAND_INS.get(c)):
                for font in fonts:
                    if wanted is not None and glyph is None:
                        glyph = font.own(wanted, characters)
            if glyph is None:
                missing.append('%02Xh U+%04X' % (code, c))
        out.append(glyph or bytes(height))
    if distinct:
        seen = {}
        for code, glyph in enumerate(out):
            if any(glyph):
                other = seen.setdefault(glyph, code)
                assert other == code or (letter(code_point(code, cyrillic)) and letter(code_point(other, cyrillic))), \
                    'codes %02Xh and %02Xh share a glyph' % (other, code)
    return out, missing


def table(name, width, height, fonts, cyrillic, distinct):
    per = height * ((width + 7) // 8)
    out = bytearray([width & 0xFF, width >> 8, height & 0xFF, height >> 8])
    bitmaps, missing = glyphs(fonts, per, cyrillic, distinct)
    for glyph in bitmaps:
        out += glyph[:per]
    if missing:
        print('%s: no glyph for %s' % (name, ', '.join(missing)))
    lines = ['const std::uint8_t %s[%d] = {' % (name, len(out))]
    for at in range(0, len(out), 16):
        lines.append('    ' + ', '.join('0x%02X' % b for b in out[at:at + 16]) + ',')
    lines.append('};')
    return '\n'.join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    console = sys.argv[2]
    small = read_bdf_cells(sys.argv[1], 6, 6, 1)
    vga8 = [read_psf(os.path.join(console, 'Uni2-VGA8.psf.gz'), wrong_greek=True),
            read_psf(os.path.join(console, 'FullCyrSlav-VGA8.psf.gz'))]
    vga16 = [read_psf(os.path.join(console, name)) for name in ('Uni2-VGA16.psf.gz', 'FullGreek-VGA16.psf.gz')]
    assert all(font.height == 8 for font in vga8) and all(font.height == 16 for font in vga16)
    with open(SETUP_TABLES, 'w') as out:
        out.write('// Generated by make_font_tables.py from freely licensed console fonts (see\n')
        out.write('// LICENSE beside this file); do not edit.\n')
        out.write('#include "setup/support/fonts/FontTables.h"\n\n')
        out.write(table('kFont6x6', 6, 6, [small], False, False) + '\n\n')
        out.write(table('kFont8x8', 8, 8, vga8, True, True) + '\n')
    with open(ROM_FONT, 'w') as out:
        out.write('// Generated by setup/support/fonts/make_font_tables.py from freely licensed\n')
        out.write('// console fonts (see setup/support/fonts/LICENSE); do not edit.\n')
        out.write('#include "platform/video/RomFont.h"\n\nnamespace platform {\n\n')
        out.write(table('kRomFont8x16', 8, 16, vga16, False, True) + '\n\n} // namespace platform\n')


main()
