/*
 * Composes a workbook as a map from part name to XML text and turns it into the bytes of a zip
 * file. The constructor of Package fills in a complete small workbook, the builder methods each
 * replace one entry and return the package for chaining, and a test may also edit the map
 * directly. bytes() then leaves out the empty entries and passes the rest to zipBytes. Text is
 * inserted without escaping or checking, so a test can put broken XML in a part.
 */
#pragma once

// Builds small XLSX packages in memory, part by part, for the cases no writer program makes.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <zip.h>

namespace excel_test {

inline std::string zipBytes(const std::map<std::string, std::string>& entries) {
  // mkstemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char path[] = "/tmp/excel_test_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp");
  // Only the name is needed from here on, as libzip opens the path itself.
  close(fd);
  int error = 0;
  zip_t* z = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& [name, text] : entries) {
    // The final 0 keeps ownership of the text with the caller. libzip reads the buffer only in
    // zip_close, so the entries must stay unchanged until then.
    zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
    if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  // The archive is written here, so the file can be read back only after this succeeds.
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return bytes;
}

inline const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package of one sheet "Sheet1" with a one-format styles part; every part can be replaced or
// removed (empty text) before bytes() is taken.
struct Package {
  std::map<std::string, std::string> parts;

  explicit Package(const std::string& sheetData = "", const std::string& afterSheetData = "") {
    // The list of content types stays empty; the tests need the part to be there, not its content.
    parts["[Content_Types].xml"] =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    rels({{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"}});
    workbook("<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>");
    sheet("xl/worksheets/sheet1.xml", sheetData, afterSheetData);
    styles("", "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>");
  }

  struct Rel {
    std::string id, type, target;
  };
  // Replaces the whole list, so a call has to repeat the sheet and styles entries it wants to
  // keep. Each type is a short name appended to typeBase, which must end in a slash.
  Package& rels(std::initializer_list<Rel> list, const std::string& typeBase = kRel) {
    std::string x = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Rel& r : list)
      x += "<Relationship Id=\"" + r.id + "\" Type=\"" + typeBase + r.type + "\" Target=\"" + r.target + "\"/>";
    parts["xl/_rels/workbook.xml.rels"] = x + "</Relationships>";
    return *this;
  }
  Package& workbook(const std::string& sheets, const std::string& before = "") {
    parts["xl/workbook.xml"] = "<?xml version=\"1.0\"?><workbook xmlns=\"" + kMain +
                               "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                               before + "<sheets>" + sheets + "</sheets></workbook>";
    return *this;
  }
  // Adds just the part; to be read as a sheet it also needs entries in rels() and workbook().
  Package& sheet(const std::string& part, const std::string& sheetData, const std::string& after = "") {
    parts[part] = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheetData + "</sheetData>" +
                  after + "</worksheet>";
    return *this;
  }
  Package& styles(const std::string& numFmts, const std::string& cellXfs, const std::string& fonts = "<font/>",
                  const std::string& fills = "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>",
                  const std::string& borders = "<border/>") {
    parts["xl/styles.xml"] = "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + kMain + "\">" +
                             (numFmts.empty() ? "" : "<numFmts>" + numFmts + "</numFmts>") + "<fonts>" + fonts +
                             "</fonts><fills>" + fills + "</fills><borders>" + borders + "</borders><cellXfs>" +
                             cellXfs + "</cellXfs></styleSheet>";
    return *this;
  }
  Package& sharedStrings(const std::string& items) {
    parts["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><sst xmlns=\"" + kMain + "\">" + items + "</sst>";
    return *this;
  }

  // Works on a copy, so parts stays as it was and tests can search its text for offsets
  // afterwards.
  std::string bytes() const {
    std::map<std::string, std::string> present;
    for (const auto& [name, text] : parts)
      if (!text.empty()) present.emplace(name, text);
    return zipBytes(present);
  }
};

}  // namespace excel_test
