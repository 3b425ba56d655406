#!/usr/bin/python3
"""Writes the workbook fixtures of the reader's tests into this folder.

Real workbooks come from LibreOffice (headless conversion of a flat ODS document), openpyxl
(Debian's python3-openpyxl) and the npm packages exceljs and xlsx (installed into a temporary
folder); broken ones are made here byte by byte. Needs soffice, node and npm on the PATH.
Run it from anywhere: /usr/bin/python3 tests/excel/data/make_fixtures.py
"""

import datetime
import io
import os
import random
import shutil
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def out(name):
    return os.path.join(HERE, name)


# ---- LibreOffice -------------------------------------------------------------------------------

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
  <number:date-style style:name="N2"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
  <number:time-style style:name="N3"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
  <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
  <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>
  <style:style style:name="ce3" style:family="table-cell" style:data-style-name="N3"/>
  <style:style style:name="ce4" style:family="table-cell"><style:text-properties fo:font-weight="bold" style:font-weight-asian="bold" fo:color="#ff0000"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="名单">
   <table:table-row>
    <table:table-cell table:style-name="ce4" office:value-type="string"><text:p>姓名</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>入职日期</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>工号</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>分数</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>在职</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>张三</text:p></table:table-cell>
    <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2024-01-01"><text:p>2024-01-01</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1001"><text:p>1001</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="95.5"><text:p>95.5</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Ann</text:p><text:p>Lee</text:p></table:table-cell>
    <table:table-cell table:style-name="ce2" office:value-type="date" office:date-value="2024-01-01T06:00:00"><text:p>2024-01-01 06:00</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1002"><text:p>1002</text:p></table:table-cell>
    <table:table-cell table:style-name="ce3" office:value-type="time" office:time-value="PT18H00M00S"><text:p>18:00:00</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p> </text:p></table:table-cell>
    <table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>合并</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell table:formula="of:=SUM([.C2:.C3])" office:value-type="float" office:value="2003"><text:p>2003</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.A2]&amp;&quot;!&quot;" office:value-type="string" office:string-value="张三!"><text:p>张三!</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Second">
   <table:table-row><table:table-cell office:value-type="float" office:value="0.0000001"><text:p>1E-07</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
"""


def libreoffice(tmp):
    src = os.path.join(tmp, "libreoffice.fods")
    with open(src, "w", encoding="utf-8") as f:
        f.write(FODS)
    profile = "file://" + os.path.join(tmp, "lo-profile")
    for fmt, name in (("xlsx", "libreoffice.xlsx"), ("ods", "broken_spreadsheet.ods"), ("xls", "broken_legacy.xls")):
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", fmt,
                        "--outdir", tmp, src], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(tmp, "libreoffice." + fmt), out(name))


# ---- openpyxl ----------------------------------------------------------------------------------

def openpyxl_workbooks():
    import openpyxl
    from openpyxl.chart import BarChart, Reference
    from openpyxl.styles import Font

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "名单"
    ws.append(["姓名", "入职日期", "工号", "分数", "备注"])
    ws.append(["张三", datetime.date(2024, 1, 1), 1001, 95.5, True])
    ws.append(["李四", datetime.datetime(2024, 1, 1, 6, 0), 1002, 1e-07, False])
    ws.append(["  ", datetime.time(18, 0), 1003, 0.1 + 0.2, "=SUM(C2:C4)"])
    ws["A1"].font = Font(bold=True, color="FFFF0000")
    ws["F6"] = "末行"
    ws.merge_cells("A6:B6")
    ws["A6"] = "合并"
    data = wb.create_sheet("Data")
    data["A1"] = 7
    chart = BarChart()
    chart.add_data(Reference(data, min_col=1, min_row=1, max_row=1))
    cs = wb.create_chartsheet("Chart")
    cs.add_chart(chart)
    # the chart sheet comes second in the workbook's list, between the two worksheets
    wb.move_sheet("Chart", offset=-1)
    wb.save(out("openpyxl.xlsx"))

    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws["A1"] = datetime.date(2024, 1, 1)
    ws["A2"] = datetime.datetime(2024, 1, 1, 12, 0)
    wb.save(out("openpyxl_1904.xlsx"))


# ---- npm packages ------------------------------------------------------------------------------

NODE = r"""
const ExcelJS = require('exceljs');
const XLSX = require('xlsx');
const [exceljsOut, sheetjsOut] = process.argv.slice(2);

(async () => {
  const wb = new ExcelJS.Workbook();
  const ws = wb.addWorksheet('名单');
  ws.addRow(['姓名', '入职日期', '工号', '分数', '在职']);
  ws.addRow(['张三', new Date(Date.UTC(2024, 0, 1)), 1001, 95.5, true]);
  ws.addRow(['Ann\nLee', new Date(Date.UTC(2024, 0, 1, 6, 0)), 1002, 1e-7, false]);
  ws.addRow([{ richText: [{ text: 'Hello ', font: { bold: true } }, { text: 'World' }] }, null,
             { formula: 'SUM(C2:C3)', result: 2003 }, { formula: 'A2&"!"', result: '张三!' }]);
  ws.getCell('A5').value = ' ';
  ws.mergeCells('B5:C5');
  ws.getCell('B5').value = '合并';
  ws.getCell('B1').font = { italic: true };
  wb.addWorksheet('Second').getCell('A1').value = 42;
  await wb.xlsx.writeFile(exceljsOut);

  const aoa = [
    ['姓名', '入职日期', '工号', '分数', '在职'],
    ['张三', new Date(Date.UTC(2024, 0, 1)), 1001, 95.5, true],
    ['Ann\nLee', new Date(Date.UTC(2024, 0, 1, 6, 0)), 1002, 1e-7, false],
    [' ', null, { t: 'n', f: 'SUM(C2:C3)', v: 2003 }],
  ];
  // Dates become serial numbers with a date format (with cellDates the package writes type "d"
  // cells, which the reader refuses).
  const sheet = XLSX.utils.aoa_to_sheet(aoa);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, '名单');
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([[42]]), 'Second');
  XLSX.writeFile(book, sheetjsOut);
})().catch((e) => { console.error(e); process.exit(1); });
"""


def npm_workbooks(tmp):
    subprocess.run(["npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", tmp, "exceljs", "xlsx"],
                   check=True)
    script = os.path.join(tmp, "write.js")
    with open(script, "w", encoding="utf-8") as f:
        f.write(NODE)
    env = dict(os.environ, NODE_PATH=os.path.join(tmp, "node_modules"), TZ="UTC")
    subprocess.run(["node", script, out("exceljs.xlsx"), out("sheetjs.xlsx")], check=True, env=env)


# ---- broken files ------------------------------------------------------------------------------

CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="xml" ContentType="application/xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '</Relationships>')
WORKBOOK = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
SHEET = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
         '<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>')


def package(name, parts):
    with zipfile.ZipFile(out(name), "w", zipfile.ZIP_DEFLATED) as z:
        for part_name, text in parts:
            z.writestr(part_name, text)


def minimal(replace=None):
    parts = {"[Content_Types].xml": CONTENT_TYPES, "xl/_rels/workbook.xml.rels": RELS,
             "xl/workbook.xml": WORKBOOK, "xl/worksheets/sheet1.xml": SHEET}
    parts.update(replace or {})
    return [(k, v) for k, v in parts.items() if v is not None]


def broken():
    rnd = random.Random(7)
    with open(out("broken_random.xlsx"), "wb") as f:
        f.write(bytes(rnd.randrange(256) for _ in range(4096)))

    package("broken_no_workbook.xlsx", minimal({"xl/workbook.xml": None}))

    doctype = ('<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>'
               + WORKBOOK[WORKBOOK.index("<workbook"):].replace('name="S"', 'name="&b;"'))
    package("broken_doctype.xlsx", minimal({"xl/workbook.xml": doctype}))

    # A sheet part that inflates to 257 MiB of blanks.
    with zipfile.ZipFile(out("broken_bomb.xlsx"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for part_name, text in minimal():
            if part_name != "xl/worksheets/sheet1.xml":
                z.writestr(part_name, text)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as w:
            w.write(SHEET[:-len("</worksheet>")].encode())
            block = b" " * (1 << 20)
            for _ in range(257):
                w.write(block)
            w.write(b"</worksheet>")

    # A package whose sheet entry is marked as encrypted (traditional PKWARE encryption flag).
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_STORED) as z:
        for part_name, text in minimal():
            z.writestr(part_name, text)
    data = bytearray(buf.getvalue())
    name = b"xl/worksheets/sheet1.xml"
    for signature, flag_offset, name_offset in ((b"PK\x03\x04", 6, 30), (b"PK\x01\x02", 8, 46)):
        pos = 0
        while (pos := data.find(signature, pos)) >= 0:
            if data[pos + name_offset:pos + name_offset + len(name)] == name:
                data[pos + flag_offset] |= 1
            pos += 4
    with open(out("broken_encrypted.xlsx"), "wb") as f:
        f.write(data)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        libreoffice(tmp)
        openpyxl_workbooks()
        npm_workbooks(tmp)
        broken()


if __name__ == "__main__":
    main()
