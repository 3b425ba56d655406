/*
 * Builds an .xlsx file by hand: each part is composed in memory as an XML string, then libzip
 * packs them into one archive. Text cells in the header and data rows hold only a position in one
 * shared list of strings, so the order in which that list is filled decides what every such cell
 * shows. The data loop appends names to the list while it writes rows, so the shared strings part
 * is composed after the sheet is complete. Failures of libzip surface as std::runtime_error.
 */
#include "make_workbook.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>
#include <zip.h>

namespace {

// These take positions 0 to 19 of the shared strings, and the row loop picks one with a literal `i
// % 20`. Adding or removing an entry means changing that modulus and the city offset of 20 as
// well.
const char* kDepartments[] = {"研发部", "市场部", "销售部", "行政部", "财务部", "人事部", "法务部", "采购部",
                              "客服部", "运营部", "设计部", "测试部", "产品部", "质量部", "物流部", "公关部",
                              "培训部", "安全部", "后勤部", "总经办"};
// Positions 20 to 29, reached through `20 + i % 10`.
const char* kCities[] = {"北京", "上海", "广州", "深圳", "杭州", "南京", "成都", "重庆", "武汉", "西安"};

// Gives a single letter, so it holds for 0 to 25 only; the ten columns here use A to J.
std::string column(int c) { return std::string(1, static_cast<char>('A' + c)); }

}  // namespace

void makeBenchWorkbook(const std::string& path, int rows, bool noteRow) {
  // The fixed seed gives the same sequence of random numbers on each run, so workbooks made by the
  // same build are comparable.
  std::mt19937_64 rng(20240101);
  std::uniform_real_distribution<double> real(0, 10000);
  std::vector<std::string> shared;
  for (const char* d : kDepartments) shared.emplace_back(d);
  for (const char* c : kCities) shared.emplace_back(c);
  // With 20 departments and 10 cities this is 30: the headers take 30 to 39 and the first employee
  // name gets 40.
  const int headerBase = static_cast<int>(shared.size());
  for (const char* h : {"姓名", "部门", "工号", "电话", "分数", "金额", "入职日期", "打卡时间", "城市", "级别"}) shared.emplace_back(h);

  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  // Sheet rows count from 1. With the note the header is row 2 and data starts at row 3; without
  // it they are rows 1 and 2.
  const int first = noteRow ? 2 : 1;
  // The note is an inline string, so it takes no place in the shared list and shifts no index.
  if (noteRow) sheet += "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>note</t></is></c></row>";
  const std::string h = std::to_string(first);
  sheet += "<row r=\"" + h + "\">";
  for (int c = 0; c < 10; ++c) sheet += "<c r=\"" + column(c) + h + "\" t=\"s\"><v>" + std::to_string(headerBase + c) + "</v></c>";
  sheet += "</row>";
  // snprintf cuts a longer row without an error, which would leave broken XML. A row with
  // six-digit numbers needs roughly 400 characters, so check the size when adding columns.
  char buf[512];
  for (int i = 0; i < rows; ++i) {
    const int r = i + first + 1;
    // Taken before the append, so it is the position the new name is about to get.
    const int name = static_cast<int>(shared.size());
    std::snprintf(buf, sizeof buf, "员工%06d", i);
    shared.emplace_back(buf);
    // The `s` attributes index the cellXfs list in styles.xml: 1 is a date, 2 a date-time, 3 two
    // decimals. Column E keeps 17 significant digits, enough to restore the double exactly, while
    // F is rounded in the file itself. In H the whole part is the day and the fraction the time:
    // quarter-hours plus a third of a day, so i = 0 gives 45292.333 and from i % 96 = 64 on the
    // time passes into the next day.
    std::snprintf(buf, sizeof buf,
                  "<row r=\"%d\"><c r=\"A%d\" t=\"s\"><v>%d</v></c><c r=\"B%d\" t=\"s\"><v>%d</v></c>"
                  "<c r=\"C%d\"><v>%d</v></c><c r=\"D%d\"><v>%lld</v></c><c r=\"E%d\" s=\"3\"><v>%.17g</v></c>"
                  "<c r=\"F%d\" s=\"3\"><v>%.2f</v></c><c r=\"G%d\" s=\"1\"><v>%d</v></c>"
                  "<c r=\"H%d\" s=\"2\"><v>%.17g</v></c><c r=\"I%d\" t=\"s\"><v>%d</v></c><c r=\"J%d\"><v>%d</v></c></row>",
                  r, r, name, r, i % 20, r, 10000 + i, r, 13800000000LL + i, r, real(rng), r, real(rng), r,
                  43000 + i % 3650, r, 45292.0 + (i % 1000) + (i % 96) / 96.0 + 1.0 / 3, r, 20 + i % 10, r, i % 100);
    sheet += buf;
  }
  sheet += "</sheetData></worksheet>";

  std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                    std::to_string(shared.size()) + "\" uniqueCount=\"" + std::to_string(shared.size()) + "\">";
  // Texts go in unescaped, so none may contain `&` or `<`.
  for (const std::string& s : shared) sst += "<si><t>" + s + "</t></si>";
  sst += "</sst>";

  // The names must agree across parts: the content types and relationships refer to these paths,
  // and the workbook finds its sheet through rId1.
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
       "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
       "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
       "</Relationships>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
       "</Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"名单\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/styles.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
       "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"等线\"/></font></fonts>"
       "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
       "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
       "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/><xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/>"
       "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
       "</styleSheet>"},
      {"xl/sharedStrings.xml", sst},
      {"xl/worksheets/sheet1.xml", sheet},
  };

  int error = 0;
  // ZIP_TRUNCATE drops whatever an existing file at this path held.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, text] : parts) {
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it.
    // It is read only in zip_close, so `parts` must live until then.
    zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
    if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  // The data is compressed and written here, so errors such as a full disk appear at this call and
  // not at the adds.
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + path);
}
