#!/usr/bin/env python3
"""Writes the generated seeds of fuzz/corpus/ (deterministic; run from anywhere):
    /usr/bin/python3 fuzz/make_seeds.py
Seeds copied from the tests' fixtures keep their fixture's name. A seed stays small
(a few KB): the fuzzer grows what it needs from it."""
import io
import os
import shutil
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def copy(target, path, name=None):
    put(target, name or os.path.basename(path), open(os.path.join(ROOT, path), "rb").read())


def raw_deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def piece(data):
    """A length-prefixed piece as fuzz_target.h's Input reads it."""
    return struct.pack("<H", len(data)) + data


# ---- dti replies (after the cipher) -------------------------------------------------
def dti_string(s):
    b = s.encode("utf-8") if isinstance(s, str) else s
    return struct.pack("<i", len(b)) + b


def dti_reply(columns, rows, status=0, message=""):
    out = b"\0" + struct.pack("<i", status) + dti_string(message)
    out += struct.pack("<q", len(rows)) + struct.pack("<i", len(columns))
    for name, t in columns:
        out += bytes([t]) + dti_string(name)
    for row in rows:
        for (name, t), v in zip(columns, row):
            if v is None:
                out += b"\1"
                continue
            out += b"\0"
            if t in (0, 3):
                out += dti_string(v)
            elif t == 1:
                out += struct.pack("<i", v[0] - 1900) + bytes(v[1:])
            elif t in (4, 5):
                out += struct.pack("<I" if t == 5 else "<i", v)
            elif t == 2:
                out += struct.pack("<d", v)
            else:
                out += struct.pack("<Q" if t == 7 else "<q", v)
    return out


cols = [("TradeID", 4), ("TradeNO", 0), ("Amount", 3), ("Created", 1), ("Weight", 2), ("Big", 6),
        ("Count", 5), ("UBig", 7)]
rows = [
    [1, "JY2024030500001", "12.50", (2024, 2, 5, 6, 7, 8), 0.25, -5, 7, 2**63],
    [2, "订单二", "-0.10", (0, 255, 0, 0, 0, 0), -1.5, 1 << 40, 0, 1],
    [None, None, None, None, None, None, None, None],
]
plain = dti_reply(cols, rows)
put("dti_reply", "rows.bin", plain)
put("dti_reply", "compressed.bin", b"\1" + raw_deflate(plain[1:]))
put("dti_reply", "error.bin", dti_reply([], [], status=1062, message="Duplicate entry '1' for key 'PRIMARY'"))
put("dti_reply", "count_only.bin", dti_reply([], []) [:-4] + struct.pack("<i", 0))
put("dti_reply", "dates.bin", dti_reply([("d", 1), ("t", 0)], [[(2024, 1, 30, 25, 61, 61), "2024-03-05 06:07:08"],
                                                             [(1999, 11, 31, 23, 59, 59), "10:20:30"]]))
put("dti_reply", "texts_as_numbers.bin", dti_reply([("a", 0), ("b", 0), ("c", 3)],
                                                  [["123", "1e308", "99999999999999999999.5"],
                                                   ["-0", " 7 ", "abc"]]))

# ---- inflate -------------------------------------------------------------------------
put("inflate", "text.bin", raw_deflate(("订单 ORDER 12345 " * 40).encode("utf-8")))
put("inflate", "reply.bin", raw_deflate(plain[1:]))
put("inflate", "short.bin", b"\x03\x00")
put("inflate", "stored.bin", b"\x01\x05\x00\xfa\xffhello")

# ---- zip -----------------------------------------------------------------------------
def zip_bytes(entries, method=zipfile.ZIP_DEFLATED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, data in entries:
            # A fixed time, so the seeds come out the same on every run.
            z.writestr(zipfile.ZipInfo(name, (2024, 3, 5, 6, 7, 8)), data, compress_type=method)
    return buf.getvalue()


def zip64_bytes(entries, end64=True):
    """Stored entries with their sizes and offsets marked and given in zip64 fields, as a
    writer streaming entries of unknown size makes them; with end64, a zip64 end record."""
    out, central = b"", b""
    for name, data in entries:
        name = name.encode("utf-8")
        data = data.encode("utf-8") if isinstance(data, str) else data
        crc, at = zlib.crc32(data), len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 0, 0, 0x5821, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(name), 20) + name + struct.pack("<HHQQ", 1, 16, len(data), len(data)) + data
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 0, 0, 0x5821, crc, 0xFFFFFFFF,
                               0xFFFFFFFF, len(name), 28, 0, 0, 0, 0, 0xFFFFFFFF) + name + \
            struct.pack("<HHQQQ", 1, 24, len(data), len(data), at)
    dir_at, n = len(out), len(entries)
    out += central
    if end64:
        end_at = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, n, n, len(central), dir_at)
        out += struct.pack("<IIQI", 0x07064B50, 0, end_at, 1)
        return out + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return out + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, n, n, len(central), dir_at, 0)


put("zip", "pages.zip", zip_bytes([("common/error_list.html", "<html><body>错误</body></html>"),
                                   ("common/", ""), ("common/master.css", "edit { display: block }")]))
put("zip", "stored.zip", zip_bytes([("a.txt", "stored text"), ("B/C.TXT", "x" * 300)], zipfile.ZIP_STORED))
put("zip", "unsafe.zip", zip_bytes([("../outside.txt", "no"), ("/abs.txt", "no"), ("c:\\win.txt", "no")]))
put("zip", "zip64.zip", zip64_bytes([("a.txt", "zip64 text"), ("B/C.TXT", "y" * 300)]))
put("zip", "gbk_name.zip", zip_bytes([("name.txt", "y")]).replace(b"name.txt", "名字.txt".encode("gbk")[:8]))

# ---- binary patch --------------------------------------------------------------------
def offtin(v):
    mag = abs(v)
    b = bytearray(struct.pack("<Q", mag))
    if v < 0:
        b[7] |= 0x80
    return bytes(b)


def bsdiff(old, new):
    """A patch of one control entry: new = diff(old prefix) + extra."""
    common = min(len(old), len(new))
    diff = bytes((new[i] - old[i]) & 0xFF for i in range(common))
    extra = new[common:]
    ctrl = offtin(common) + offtin(len(extra)) + offtin(0)
    return b"BSDIFF40" + offtin(len(ctrl)) + offtin(len(diff)) + offtin(len(new)) + ctrl + diff + extra


old = b"libQuorvane version 1.0.0.1\n" * 8
new = b"libQuorvane version 1.0.0.2\n" * 8 + b"added"
put("bspatch", "grow.bin", piece(old) + bsdiff(old, new))
put("bspatch", "shrink.bin", piece(new) + bsdiff(new, old[:50]))
copy("bspatch", "tests/data/bspatch/edge.patch", "edge_patch_only.bin")
edge_old = open(os.path.join(ROOT, "tests/data/bspatch/edge_old.bin"), "rb").read()
put("bspatch", "edge.bin", piece(edge_old) + open(os.path.join(ROOT, "tests/data/bspatch/edge.patch"), "rb").read())

# ---- signature -----------------------------------------------------------------------
for name in ("valid.bin", "nested.bin", "flip_data.bin", "length_beyond_file.bin", "length_max.bin",
             "truncated.bin", "signature_padded.bin", "digest18.bin"):
    copy("signature", "tests/data/signature/" + name)

# ---- HTTP answers (first byte: 1 Get, 0/2 Download with a small or the update's cap) --
http = {
    "get_200.bin": b"\1HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\n1.0.0.2\n",
    "get_404.bin": b"\1HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno\n",
    "get_chunked.bin": b"\1HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
    "get_close.bin": b"\1HTTP/1.0 200 OK\r\n\r\nbody until close",
    "download.bin": b"\2HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nQVUPDATE\0\0",
    "download_cap.bin": b"\x10HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + b"x" * 40,
    "download_empty.bin": b"\2HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
    "download_gzip.bin": b"\2HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd",
    "redirect.bin": b"\1HTTP/1.1 302 Found\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n",
}
for name, data in http.items():
    put("http_response", name, data)

# ---- SMTP replies (first line: the password) ----------------------------------------
smtp = {
    "starttls.txt": "s3cret\n220 mail.example.com ESMTP\n250-mail.example.com\n250-STARTTLS\n250 AUTH LOGIN PLAIN\n"
                    "220 2.0.0 Ready to start TLS\n",
    "no_tls.txt": "s3cret\n220 mail.example.com ESMTP\n250-mail.example.com\n250 AUTH LOGIN\n",
    "refused.txt": "s3cret\n220 hi\n250 STARTTLS\n454 TLS not available for s3cret\n",
    "echo.txt": "pw\n220 pwpwpw\n550 pw pw\n",
    "garbage.txt": "x\n22\n\n-\n999-\n",
    # past STARTTLS (the peer answers it and speaks TLS): EHLO again, AUTH, MAIL, RCPT, DATA
    "whole_session.txt": "s3cret\n220 mail.example.com ESMTP\n250-mail.example.com\n250-STARTTLS\n250 AUTH PLAIN\n"
                         "250-mail.example.com\n250 AUTH PLAIN LOGIN\n235 2.7.0 Authentication successful\n"
                         "250 2.1.0 Ok\n250 2.1.5 Ok\n354 End data with <CR><LF>.<CR><LF>\n250 2.0.0 Ok: queued\n"
                         "221 2.0.0 Bye\n",
    "login_refused.txt": "s3cret\n220 mx ESMTP\n250 STARTTLS\n250 AUTH LOGIN\n334 VXNlcm5hbWU6\n334 UGFzc3dvcmQ6\n"
                         "535 5.7.8 bad s3cret\n",
    "recipient_refused.txt": "pw\n220 mx\n250 STARTTLS\n250 AUTH PLAIN\n235 ok\n250 ok\n550 5.1.1 no such user pw\n",
}
for name, data in smtp.items():
    put("smtp_reply", name, data)

# ---- pushed messages (cut size, line cap, stream) -----------------------------------
push = [
    b'{"type":0}\n{"type":2,"version":1000002,"url":"https://update.example.com/p"}\r\n',
    b'{"type":7,"msg":"\xe4\xb8\x8b\xe8\xbd\xbd\xe5\xae\x8c\xe6\x88\x90"}\n{"type":300,"text":"x"}\nplain text\n',
    b'{"type":"2","version":5}\n{"type":2,"version":-1}\n{"type":2,"version":5,"url":"file:///etc"}\n',
    b'[1,2,3]\n{"a":{"b":[1.5,-2e10,true,null]}}\n\n\n' + b"y" * 80 + b"\n",
]
for i, data in enumerate(push):
    put("push_frames", "stream%d.bin" % i, bytes([3 + 5 * i, i]) + data)

# ---- sheets --------------------------------------------------------------------------
def xlsx(cells_xml, shared=None, extra=()):
    wb = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/'
          'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
          '<sheets><sheet name="订单" sheetId="1" r:id="rId1"/><sheet name="空" sheetId="2" r:id="rId2"/></sheets>'
          '</workbook>')
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships"><Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="worksheet" Target="/xl/worksheets/sheet2.xml"/></Relationships>')
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><sheetData>' + cells_xml + '</sheetData></worksheet>')
    entries = [("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", rels), ("xl/worksheets/sheet1.xml", sheet),
               ("xl/worksheets/sheet2.xml", sheet.replace(cells_xml, ""))]
    if shared is not None:
        entries.append(("xl/sharedStrings.xml", '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://'
                        'schemas.openxmlformats.org/spreadsheetml/2006/main">' +
                        "".join("<si><t>%s</t></si>" % s for s in shared) +
                        '<si><r><t>富</t></r><r><t>文本</t></r><rPh><t>ふ</t></rPh></si></sst>'))
    entries.extend(extra)
    return zip_bytes(entries)


def xlsx_zip64(cells_xml, shared, end64):
    """The same workbook, each part written with zip64 fields (see zip64_bytes)."""
    book = zipfile.ZipFile(io.BytesIO(xlsx(cells_xml, shared)))
    return zip64_bytes([(i.filename, book.read(i.filename)) for i in book.infolist()], end64)


put("xlsx", "orders.xlsx", xlsx('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
                                '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>12.35</v></c>'
                                '<c r="C2"><v>42</v></c><c r="D2" t="inlineStr"><is><t>内联</t></is></c>'
                                '<c r="E2" t="str"><v>公式</v></c><c r="F2" t="s"><v>3</v></c></row>',
                                ["原始单号", "数量", "JY001"]))
put("xlsx", "no_refs.xlsx", xlsx('<row><c><v>1</v></c><c t="b"><v>1</v></c><c><v>1e400</v></c></row>'
                                 '<row r="1048576"><c r="XFD1048576"><v>-7</v></c></row>', []))
put("xlsx", "zip64.xlsx", xlsx_zip64('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>数量</t>'
                                     '</is></c></row><row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>3</v></c></row>',
                                     ["原始单号", "JY001"], True))
put("xlsx", "zip64_plain_end.xlsx", xlsx_zip64('<row r="1"><c r="A1" t="s"><v>0</v></c></row>', ["原始单号"], False))
put("xlsx", "descending.xlsx", xlsx("".join('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (r, r, r)
                                            for r in range(40, 0, -1)), None))

copy("xls", "tests/data/import/districts.xls")
try:
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    s = book.add_sheet("订单")
    for r, row in enumerate([["原始单号", "数量", "金额"], ["JY001", 3, 12.35], ["JY002", -1, 1e300]]):
        for c, v in enumerate(row):
            s.write(r, c, v)
    buf = io.BytesIO()
    book.save(buf)
    put("xls", "orders.xls", buf.getvalue())
except ImportError:
    pass

put("csv", "orders.csv", "原始单号,数量,金额\r\nJY001,3,12.35\r\n\"JY,002\",\"say \"\"hi\"\"\",\n")
put("csv", "bom.csv", "\ufeffa,b\n1,2")
put("csv", "gbk.csv", "原始单号,数量\n订单,1\n".encode("gbk"))
put("csv", "quoted.csv", '"multi\nline",x\r\r\n"unterminated')

# ---- bill templates ------------------------------------------------------------------
put("bill_template", "delivery_note.json",
    '{"width":210,"height":"297","print_style":"LANDSCAPE","nopage_break":1,"font-family":"宋体",'
    '"WRAP_COLS":2,"MAX_ROWS":true,'
    '"title":{"rows":[{"fields":[{"field":"StaticText","name":"发货单","style":{"font-size":"pt16","bold":1,'
    '"align":"center","table_width":"100%"}}]}],"style":{"bstyle":"dashed","margin":"2px"}},'
    '"header":{"rows":[{"fields":[{"field":"TradeNO","name":"订单号","width":"50%"},'
    '{"field":"TopPackageCode","name":"包裹","picurl":"a.png","scale":2},{"field":"PrintOrder","name":"序号"}]}]},'
    '"table":{"width":"80","grid":0,"fields":[{"field":"GoodsName","name":"货品","width":"60%"}]},'
    '"footer":{"rows":[{"fields":[]},{"fields":[null]},{"field":"StaticPicture","name":"logo.png"},7,'
    '{"fields":[{"field":"Remark","name":"备注","breplace":"true","replacename":"说明"}]}]}}')
put("bill_template", "wrong_types.json",
    '{"width":"abc","title":[1,2],"header":{"rows":{"fields":1}},"footer":{"rows":[{"fields":[{"field":5,'
    '"style":[]}]}]},"table":"x"}')
put("bill_template", "not_json.txt", "{\"title\": {\"rows\": [ { \"fields\": [ {\"field\":\"StaticText\"")

# ---- pages and sheets (sheet as a piece, then the page) ------------------------------
page = open(os.path.join(ROOT, "tests/data/htmlayout/page.html"), "rb").read()
sheet = open(os.path.join(ROOT, "tests/data/htmlayout/master.css"), "rb").read()
put("page", "page.bin", piece(sheet) + page)
put("page", "controls.bin", piece(b"@media print{a{b:c}} @set s{:root{x:y}}") +
    open(os.path.join(ROOT, "tests/data/htmlayout/controls.html"), "rb").read())
put("page", "include.bin", piece(b"td:nth-child(2n+1) > b[x~=y] { color: #fff !important }") +
    b'<html><head><link rel=stylesheet href="a.css"></head><body><include src="p.html"/>'
    b'<table id=list><tr><td>&amp;&#x4e2d;&bogus;</td></tr></table><script>if(a<b)</script></body></html>')

# ---- pictures ------------------------------------------------------------------------
def png(w, h, color_type=2):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    bpp = {0: 1, 2: 3, 6: 4}[color_type]
    raw = b"".join(b"\0" + bytes((x * 37 + y * 11) & 0xFF for x in range(w * bpp)) for y in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, color_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def bmp(w, h):
    row = (w * 3 + 3) & ~3
    pixels = b"".join(bytes((x + y) & 0xFF for x in range(w * 3)) + b"\0" * (row - w * 3) for y in range(h))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


put("picture", "rgb.png", png(8, 6))
put("picture", "rgba.png", png(3, 200, 6))
put("picture", "gray.png", png(1, 1, 0))
put("picture", "small.bmp", bmp(5, 3))
put("picture", "huge_claim.png", png(1, 1)[:16] + struct.pack(">II", 100000, 100000) + png(1, 1)[24:])
# A small JPEG: poppler (the print tests' own tool) renders a one-page PDF as one.
def tiny_pdf():
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 24 16] /Contents 4 0 R >>"]
    stream = b"0.8 0.2 0.1 rg 2 2 12 10 re f"
    objs.append(b"<< /Length %d >>stream\n" % len(stream) + stream + b"\nendstream")
    out, offsets = b"%PDF-1.4\n", []
    for i, o in enumerate(objs):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    out += b"".join(b"%010d 00000 n \n" % off for off in offsets)
    return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)


if shutil.which("pdftoppm"):
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        pdf = os.path.join(tmp, "p.pdf")
        open(pdf, "wb").write(tiny_pdf())
        subprocess.run(["pdftoppm", "-jpeg", "-r", "72", "-singlefile", pdf, os.path.join(tmp, "p")], check=True)
        put("picture", "small.jpg", open(os.path.join(tmp, "p.jpg"), "rb").read())

# ---- print component replies ("$RID"/"$TID": the task's ids) ------------------------
put("print_component_reply", "cainiao_preview.json",
    '{"cmd":"print","requestID":"$RID","taskID":"$TID","status":"success",'
    '"previewImage":["https://cdn.example/p1.png","http://x/2.png",3,null],"previewURL":"https://x/p.pdf"}')
put("print_component_reply", "cainiao_failed.json",
    '{"cmd":"print","requestID":"$RID","taskID":"$TID","status":"failed","msg":"打印机缺纸"}')
put("print_component_reply", "pdd_print_status.json",
    '{"cmd":"PrintResultNotify","taskID":"$TID","printStatus":[{"status":"failed","msg":"模板错误"},{"status":"success"}]}')
put("print_component_reply", "other_request.json", '{"requestID":"1_TK2026122012000099","status":"success"}')
put("print_component_reply", "typed_members.json",
    '{"requestID":7,"taskID":["$TID"],"status":{"a":1},"printStatus":"failed","previewImage":"x"}')
put("print_component_reply", "not_json.txt", "ok\n")
put("print_component_reply", "not_utf8.bin", b'{"requestID":"$RID","msg":"\xff\xfe\xc0\x80"}')

# ---- pushed download answers ----------------------------------------------------------
put("download_answers", "order_counts.json", '{"type":7,"new":12,"chg":3}')
put("download_answers", "order_msg.json", '{"type":7,"msg":"店铺授权已过期","new":1}')
put("download_answers", "order_bad_counts.json", '{"type":7,"msg":"","new":"5","chg":1e400}')
put("download_answers", "goods_total.json", '{"type":9,"total":120}')
put("download_answers", "goods_error.json", '{"type":9,"error":"接口调用频繁","total":-1}')
put("download_answers", "typed_type.json", '{"type":"7","new":1}')
put("download_answers", "fraction_type.json", '{"type":9.0,"total":2147483648}')
put("download_answers", "other_type.json", '{"type":8,"msg":"x"}')
put("download_answers", "array.json", '[{"type":7}]')

# ---- futures codes (limit, three sort levels, the scanned text as a piece, id list) --
def futures(limit, levels, scanned, ids):
    return bytes([limit] + levels) + piece(scanned.encode("utf-8")) + ids.encode("utf-8")


put("futures_codes", "ids.bin", futures(100, [1, 2, 3], "QH202612200001", "12, 7 ,0,-3,abc,,0042,2147483647,2147483648"))
put("futures_codes", "count.bin", futures(1, [4, 4, 0], " +12 ", "99999999999,1"))
put("futures_codes", "quoted_code.bin", futures(0, [18, 19, 255], "QH'; DROP TABLE g_goods_ucode; --%_\\", "\u3000 5 \t,\n6\n"))
put("futures_codes", "negative_count.bin", futures(3, [0, 5, 6], "-2147483648", "1,2,3,4,5,6,7"))

# ---- label sheet imports (kind | window << 2, sheet, the file) -------------------------
def labels(kind, window, sheet, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    return bytes([kind | window << 2, sheet]) + data


put("label_sheet_import", "barcodes.csv",
    labels(0, 0, 0, "商家编码,打印个数\r\nQV-RD, 3\r\n\t'QV-BL ,4294967297\r\n,2\r\nQV-GR,abc\r\n\r\nQV-LAST,-1\r\n"))
put("label_sheet_import", "sn_codes.csv", labels(0, 1, 0, "SN码,商家编码,备注\nQVLB-A,QV-RD,x\nQVLB-B,,y\n"))
put("label_sheet_import", "gbk.csv", labels(0, 0, 0, "商家编码,打印个数\n红色,2\n".encode("gbk")))
put("label_sheet_import", "barcodes.xlsx",
    labels(1, 0, 0, xlsx('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
                         '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>99999999999</v></c></row>'
                         '<row r="3"><c r="A3" t="inlineStr"><is><t> QV-BL </t></is></c><c r="B3"><v>2.5</v></c></row>',
                         ["商家编码", "打印个数", "QV-RD"])))
put("label_sheet_import", "districts.xls",
    labels(2, 0, 0, open(os.path.join(ROOT, "tests/data/import/districts.xls"), "rb").read()))

# ---- the picture server's answer to an upload (the body) -------------------------------
put("upload_answer", "address.json", '{"url":"https://img.example.com/p/2026/a.jpg","size":1024}')
put("upload_answer", "plain_http.json", '{"code":0,"url":"http://192.168.1.5:8080/pic/\\u56fe.png"}')
put("upload_answer", "no_web_address.json", '{"url":"file:///etc/passwd"}')
put("upload_answer", "url_not_text.json", '{"url":["http://a"],"msg":"\u4e0a\u4f20\u5931\u8d25"}')
put("upload_answer", "array.json", '[{"url":"http://a/b.jpg"}]')
put("upload_answer", "html_error.html", "<html><body>502 Bad Gateway</body></html>")
put("upload_answer", "duplicate_keys.json", '{"url":"http://a/1.jpg","url":"http://a/2.jpg"}')


# ---- component print documents (flags, custom field list, simple goods fields, stored print data)
def component(flags, custom, simple, stored):
    return bytes([flags]) + piece(custom.encode("utf-8")) + piece(simple.encode("utf-8")) + stored.encode("utf-8")


CUSTOM = ('[{"key_name":"_data.RECEIVERNAME"},{"key_name":"_data.order_seq"},{"key_name":"_data.batch_no"},'
          '{"key_name":"_data.simple_goods_detail_list"},{"key_name":"_data.goods.detail[i].GOODSNAME"},'
          '{"key_name":"_data.goods.detail[i].seq"},{"key_name":"_data."},{"key_name":3}]')
CAINIAO = ('{"encryptedData":"AES:abc","signature":"s1","templateURL":"http://old","ver":"waybill_print_secret_version_1",'
           '"data":{"recipient":{"name":"\u5f20"}}}')
PDD = '{"data":{"sender":{"name":"x"},"waybillCode":"YT123"},"signature":"s","templateUrl":"http://old","n":1.5e300}'
put("component_documents", "cainiao_batch.bin", component(0, CUSTOM, '["GOODSNAME","seq","NUM"]', CAINIAO))
put("component_documents", "pdd_batch_shop.bin", component(1 | 4, CUSTOM, '["seq"]', PDD))
put("component_documents", "cainiao_preview.bin", component(2, CUSTOM, "", CAINIAO))
put("component_documents", "pdd_preview_plain.bin", component(3 | 4, "", "", '{"data":7}'))
put("component_documents", "stored_not_json.bin", component(0 | 4, "{}", "[1,{}]", "not json at all"))
put("component_documents", "stored_array.bin", component(1, "[[],null,{}]", "null", '[{"a":1}]'))


# ---- the newest imports' rows (first byte: the import; rows of tab-separated cells) -----
# 0 call history, 1 operator registration, 2 platform settlement, 3 freight statement,
# 4 distributor goods, 5 rank prices; cells in the order of each import's headings.
def rows(kind, lines):
    return bytes([kind]) + "\n".join("\t".join(cells) for cells in lines).encode("utf-8")


put("import_rows", "call_history.bin", rows(0, [["13800000000", "张三", "李", "咨询", "2026-01-02", "", "回访"],
                                                ["", "无号", "", "", "", "", ""]]))
put("import_rows", "operator_registration.bin", rows(1, [["ZT1001", "U01"], ["", "U02"], [" T9 ", " "]]))
put("import_rows", "settlement.bin", rows(2, [["2026-01-01", "2026-01-03", "JD1", "100.5", "1", "0", "0", "0", "99.5",
                                               "3", "96.5"],
                                              ["", "", "JD2", ".", "", "", "", "", "1", "1", "1"],
                                              ["", "", "JD3", "-2.5", "-", "", "", "", "", "", ""]]))
put("import_rows", "freight.bin", rows(3, [["ZT1", "1.5", "8", "月结"], ["ZT2", ".", "8", ""], ["", "1", "1", ""],
                                           ["ZT3", "1", "-0.5", "退"]]))
put("import_rows", "distributor_goods.bin", rows(4, [["分销甲", "SP-1", "备注"], ["", "SP-2", ""], ["分销乙", "", ""]]))
put("import_rows", "rank_prices.bin", rows(5, [["金牌", "A-1", "88.5", ""], ["金牌", "A-1", ".", ""], ["金牌", "A-1", "-3", ""],
                                              ["金牌", "A-1", ".5", "x"], ["", "A-2", "1", ""]]))

# ---- a waybill template composed for an order (template, order row, goods rows) ---------
ROW = '{"ReceiverName":"张三","PostID":"YT100","GoodsInfo":"货品","TopPackageCode":"","ShopID":1}'
GOODS = '[{"GoodsName":"甲","SellCount":2,"SpecBarcode":"A-1"},{"GoodsName":"乙","SellCount":1}]'
TEMPLATES = {
    "plain.bin": '{"width":400,"height":300,"sprites":[{"field":"ReceiverName","left":0.1,"top":0.2,"width":0.5,'
                 '"height":0.1,"xoff":0.05,"yoff":0.01,"size":"12px","bold":1},{"field":"PostID","barcode":1,'
                 '"left":0.5,"top":0.5,"width":0.4,"height":0.2,"location":5,"scale":"1.5"},'
                 '{"field":"Line","left":0,"top":0.9,"width":1.0,"height":0.01},{"field":"PrintDate","left":0.7}]}',
    "goods_pages.bin": '{"width":400,"height":300,"sprites":[{"field":"GoodsInfo","left":0.1,"top":0.1,"width":0.8,'
                       '"height":0.5}],"addinfo":{"goods_fields":7,"Gtrmaxcount":1,"borderpos":1,"GBeginNum":1,'
                       '"sprites":[{"field":"GoodsInfo","left":0.0,"top":0.0,"width":1.0,"height":1.0,'
                       '"indent":0.1,"indenty":0.1}]}}',
    "far_numbers.bin": '{"width":9,"height":2147483647,"sprites":[{"left":3e8,"top":1e400,"width":2e9,"xoff":-2e9,'
                       '"height":-1e308,"yoff":1e308}]}',
    "goods_counts.bin": '{"width":1,"height":1,"sprites":[],"addinfo":{"Gtrmaxcount":-2147483648,'
                        '"GBeginNum":2147483647,"GBeyondCnt":0,"sprites":[{"field":"GoodsInfo"}]}}',
}
for name, tpl in TEMPLATES.items():
    put("waybill_compose", name, piece(tpl.encode("utf-8")) + piece(ROW.encode("utf-8")) + GOODS.encode("utf-8"))

# ---- the platforms' print-data answers (first byte: 1 Yixun, 0 Dangdang) ---------------
put("print_data", "yixun.bin", b"\x01" + '{"status":0,"auditDeliveryDate":"2026-01-02晚上","deliveryCode":"12345678901X",'
    '"receiveSite":"上海","returnDelivery":0,"thirdPartyCode":2,"billCount":3}'.encode("utf-8"))
put("print_data", "yixun_short.bin", b"\x01" + b'{"status":0,"auditDeliveryDate":"2026","deliveryCode":"1"}')
put("print_data", "yixun_refused.bin", b"\x01" + '{"status":1,"msg":"订单不存在"}'.encode("utf-8"))
put("print_data", "dangdang.bin", b"\x00" + b'{"status":0,"shopID":"S1","sendGoodsTime":"2026-01-02","expressNo":"DD1"}')
put("print_data", "dangdang_status_text.bin", b"\x00" + b'{"status":"0","expressNo":"DD1"}')
put("print_data", "not_json.bin", b"\x00<html>502</html>")

# ---- what a picture address answers the downloader (the whole HTTP answer) -------------
def http(status, headers, body):
    head = "HTTP/1.1 %s\r\n" % status + "".join("%s: %s\r\n" % h for h in headers)
    return head.encode("ascii") + b"\r\n" + body


put("picture_download", "png.http", http("200 OK", [("Content-Type", "image/png"), ("Content-Length", str(len(png(2, 2))))],
                                          png(2, 2)))
put("picture_download", "bmp_chunked.http", http("200 OK", [("Transfer-Encoding", "chunked")],
                                                  b"%x\r\n" % len(bmp(2, 2)) + bmp(2, 2) + b"\r\n0\r\n\r\n"))
put("picture_download", "not_found.http", http("404 Not Found", [("Content-Length", "9")], b"not found"))
put("picture_download", "html_200.http", http("200 OK", [("Content-Length", "13")], b"<html></html>"))
put("picture_download", "too_long.http", http("200 OK", [("Content-Length", "99999999999")], b"\x89PNG"))

# ---- a sheet through the common import run (member, file kind, then the file) ----------
# members: 0 blacklist, 3 customs customers, 4 members, 5 parcel weights, 15 new specs, 18 stock locks
def sheet(member, kind, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    return bytes([member, kind]) + data


put("import_sheet", "blacklist.csv", sheet(0, 0, "客户网名,收件人,电话,地址\n 张三 ,李四,13800000000,上海\n,,,\n\n王五,,,\n"))
put("import_sheet", "hg_customers.csv",
    sheet(3, 0, "购物网站,账号,姓名,身份证号,手机,Email\n淘宝,a1,张,310101199001011234,138,a@b.c\n,,,,,\n"))
put("import_sheet", "members.csv", sheet(4, 0, "会员编号,客户网名,会员标签,总积分,可用积分\nM1,nick,金,100,-5\nM2,,,x,\n"))
put("import_sheet", "post_weights.csv", sheet(5, 0, "物流单号,导入重量,导入资费\nYT1,1.5,8\nYT2,.,\n'=1+1,2,3\n"))
put("import_sheet", "stock_locks.csv", sheet(18, 0, "商家编码,数量\nA-1,3\nA-2,-1\nA-3,.\n,2\nA-4,\n"))
# 19.. the members whose headings follow the server's choice, first as own headings
# (19 stock, 22 orders), then the other system's (31 stock, 34 orders)
put("import_sheet", "stock_own.csv", sheet(19, 0, "货品编号,商家编码,仓库名称,成本价,初始库存,库位,是否默认货位\n"
                                                  "G1,A-1,主仓,1.5,10,A-01,是\nG2,A-2,主仓,.,-,A-02,1\n"))
put("import_sheet", "stock_other.csv", sheet(31, 0, "商品代码,商家编码,仓库名称,库存数\nG1,A-1,主仓,3\nG2,A-2,,1e3\n"))
put("import_sheet", "orders_own.csv", sheet(22, 0, "订单编号,商家编码,仓库,所在店铺,当前状态,卖出数量,客户网名,收货人,地址,电话,卖出价格\n"
                                                   "T1,A-1,主仓,天猫,已发货,2,nick,张三,上海,138,9.9\n"
                                                   "T1,A-2,主仓,天猫,已发货,x,nick,张三,上海,138,\n"))
put("import_sheet", "orders_other.csv", sheet(34, 0, "单据编号,商家编码,仓库,店铺名称,订单状态,数量,会员名称,收货人,收货地址,电话,制单日期\n"
                                                     "T9,A-1,主仓,京东,待审核,1,n,李,北京,139,2026-01-02\n"))
put("import_sheet", "new_skus.csv", sheet(15, 0, "货品编号,商家编码,规格名称\nG1,A-1,红\n,A-2,\nG3,,蓝\n"))
put("import_sheet", "post_weights.xlsx",
    sheet(5, 1, xlsx('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
                     '<row r="3"><c r="A3" t="inlineStr"><is><t> YT9 </t></is></c><c r="B3"><v>2.5</v></c></row>'
                     '<row r="7"><c r="A7" t="inlineStr"><is><t>YT10</t></is></c></row>',
                     ["物流单号", "导入重量"])))

# ---- a waybill print run's template, print rows, separators and a goods value -----------
RUN_TEMPLATE = ('{"width":400,"height":300,"page_width":"100.55","page_height":" 180","margin_left":"-1.234",'
                '"margin_top":"2.5e3","goods_fields":4095,"GFieldsStr":"GoodsName,SpecName,SellCount,x\'; DROP",'
                '"separate_word":"|","spec_separate_word":"\\\\r\\\\n","sprites":[{"field":"ReceiverName"},'
                '{"field":"StaticText","barcode":1}],"addinfo":{"sprites":[{"field":"GoodsInfo"}]}}')
RUN_ROWS = '[{"RECEIVERNAME":"张三","GOODSINFO":"a"},{"STATICTEXT":1}]'
put("waybill_run", "run.bin", piece(RUN_TEMPLATE.encode("utf-8")) + piece(RUN_ROWS.encode("utf-8")) + piece(b" \\ ") +
    piece(b" \\r") + "甲\x1f红\x1f2\x1e乙\x1f\x1f1".encode("utf-8"))
put("waybill_run", "no_rows.bin", piece(b'{"width":1,"height":1,"sprites":[],"page_width":99999999999999}') + piece(b"[]") +
    piece(b"") + piece(b"\\") + b"\x1e\x1e")
put("waybill_run", "fixed_only.bin", piece(b'{"width":1,"height":1,"sprites":[{"field":"PrintDate"},{"field":"LINE"}],'
                                           b'"page_width":"-0.05","goods_fields":-1,"GFieldsStr":"remark,REMARK"}') +
    piece(b'[{"PRINTDATE":"x","LINE":1}]') + piece(b"\\n") + piece(b"\\r\\x") + b"")

# ---- the dti key exchanges and the login reply (see fuzz/targets/dti_login.cpp) ----------
def le32(v):
    return struct.pack("<i", v)


def status_body(status, message):
    m = message.encode("utf-8") if isinstance(message, str) else message
    return le32(status) + le32(len(m)) + m


def group_key(b):
    return le32(len(b)) + b


def signed_key(block):
    return bytes(range(20)) + b"\x5a" + block


SERVER_BLOCK = b"srv\0cert\0" + b"\1" * 8 + bytes.fromhex("c3" * 64)
put("dti_login", "group_ok.bin", b"\0" + piece(group_key(b"\x07" * 128)) + piece(status_body(0, "")))
put("dti_login", "group_refused_json.bin", b"\0" + piece(group_key(b"\x03")) +
    piece(status_body(9, '{"message":"密码错误","code":9}')))
put("dti_login", "group_phone_verification.bin", b"\4" + piece(group_key(b"\x05" * 64)) +
    piece(status_body(8, '{"data":"138****0000,139****1111"}')))
put("dti_login", "signed_ok.bin", b"\1" + piece(signed_key(SERVER_BLOCK)) + piece(status_body(0, "")) +
    piece(status_body(0, "")))
put("dti_login", "signed_version.bin", b"\3" + piece(signed_key(SERVER_BLOCK)) + piece(status_body(0, "")) +
    piece(status_body(6, '{"version":"2.0.0.1","url":"http://update"}')))
put("dti_login", "signed_status_refused.bin", b"\1" + piece(signed_key(SERVER_BLOCK)) + piece(status_body(17, "busy")))
put("dti_login", "redirect.bin", b"\0" + piece(group_key(b"\x09" * 100)) + piece(status_body(20, "srv:$PORT")) +
    piece(signed_key(SERVER_BLOCK)) + piece(status_body(0, "")) + piece(status_body(0, "")))
put("dti_login", "redirect_elsewhere.bin", b"\0" + piece(group_key(b"\x09")) + piece(status_body(20, "x:99999999999")))
put("dti_login", "raw_replies.bin", b"\x18" + piece(b"\0\0\0\4" + le32(1) + b"\x02") + piece(b"\0\0\0\x08" + le32(0) + le32(-1)))
put("dti_login", "short_message.bin", b"\0" + piece(group_key(b"\x02")) + piece(le32(3) + le32(50) + b"abc"))

# ---- JSON answers the windows read (first byte: 0 outer trace, 1 platform trace, 2 save)
put("json_answers", "outer_trace.json", b"\0" + '{"LogisticsName":"中通","PostID":7.5e20,"Status":null,"trace_list":'
    '[{"status_time":"2026-01-02 10:00","status_desc":"已揽收"},{"status_time":3},{},5]}'.encode("utf-8"))
put("json_answers", "outer_trace_one.json", b"\0" + b'{"trace_list":{"status_time":"t","status_desc":"d"},"sub_msg":"x"}')
put("json_answers", "platform_trace.json", b"\1" + '{"trace_list":{"@attributes":{"list":"true"},"transit_step_info":'
    '[{"status_time":"2026","status_desc":"\\u6d3e\\u9001"}],"company_name":"圆通"},"tid":12}'.encode("utf-8"))
put("json_answers", "save_refused.json", b"\2" + '{"code":"1062","error":"重复"}'.encode("utf-8"))
put("json_answers", "save_ok.json", b"\2" + b'{"code":0}')
put("json_answers", "save_lost.json", b"\2" + b'{"code":2013.9,"error":["x"]}')
put("json_answers", "deep.json", b"\0" + b"[" * 200 + b"]" * 200)

# ---- a local picture file (first byte: the file's name) ----------------------------------
put("local_picture", "goods.png", b"\0" + png(4, 3))
put("local_picture", "spaced_name.bmp", b"\1" + bmp(2, 2))
put("local_picture", "hash_name.png", b"\2" + png(2, 2))
put("local_picture", "gif_only.gif", b"\0GIF89a" + b"\0" * 20)
put("local_picture", "png_head_only.png", b"\3" + png(1, 1)[:30])

# ---- label format names (kinds of file, a name, files to make, then the label values) ---
put("label_format", "name.bin", b"\x3f" + piece("快递".encode("utf-8")) + piece(b"a.glabels") + piece(b"b.txt") +
    "SpecBarcode=A-1\nGoodsName=甲\"乙\"\nRemark=x\ty\r\n=".encode("utf-8"))
put("label_format", "far_link.bin", b"\x01" + piece(b"far") + b"")
put("label_format", "same_link.bin", b"\x02" + piece(b"same") + piece(b".hidden.glabels") + b"a=1")
put("label_format", "dotdot.bin", b"\x10" + piece(b"../outside/far") + piece(b"x\\y.glabels") + b"\n\n")
put("label_format", "up_link.bin", b"\x10" + piece(b"up") + b"k=\n")
