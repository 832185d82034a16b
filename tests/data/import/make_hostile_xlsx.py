#!/usr/bin/env python3
"""Writes the two hostile .xlsx fixtures: a shared string of 1 MB that every cell of the
sheet refers to, in a file of a few KB (deflate packs the repeated text).
  /usr/bin/python3 make_hostile_xlsx.py
gives shared_1mb_64_cells.xlsx (64 cells) and shared_1mb_640_cells.xlsx (640 cells)."""
import zipfile

WORKBOOK = ('<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>')
RELS = '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'


def write(name, rows, cols):
    shared = '<sst><si><t>' + 'A' * (1 << 20) + '</t></si></sst>'
    cells = ''.join('<row r="%d">' % (r + 1) + '<c t="s"><v>0</v></c>' * cols + '</row>' for r in range(rows))
    sheet = '<worksheet><sheetData>' + cells + '</sheetData></worksheet>'
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for entry, text in (('xl/workbook.xml', WORKBOOK), ('xl/_rels/workbook.xml.rels', RELS),
                            ('xl/sharedStrings.xml', shared), ('xl/worksheets/sheet1.xml', sheet)):
            info = zipfile.ZipInfo(entry, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text, compresslevel=9)


write('shared_1mb_64_cells.xlsx', 8, 8)
write('shared_1mb_640_cells.xlsx', 64, 10)
