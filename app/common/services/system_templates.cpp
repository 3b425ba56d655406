// The eleven built-in templates as the maps they are read from.

#include "services/system_templates.h"

namespace {

// One text block as a table row. The rows below are filled by position, so a field added or moved
// here shifts the meaning of every row; x and y give the box's corner, w and h its size.
struct TextRow {
  double x, y, w, h;
  const char* key;
  const char* value;
  const char* font;
  double fontSize;
  const char* weight;
  const char* align;
  qint64 color;
};

// The entries every kind of block shares. The text, qr and image builders start from this map and
// add their own, so a new shared entry belongs here.
ValueMap common(const char* type, double x, double y, double w, double h) {
  return ValueMap{{"type", type},
                  {"x", x},
                  {"y", y},
                  {"size", ValueMap{{"width", w}, {"height", h}}},
                  {"rotation", 0.0},
                  {"lockRatio", true},
                  {"hidden", false},
                  {"locked", false}};
}

// The nested map that ties a block to a named value. The type repeats the block's own type, so the
// two have to be changed together.
ValueMap form(const char* type, const char* key, const char* value) {
  return ValueMap{{"type", type}, {"key", key}, {"value", value}};
}

Value text(const TextRow& r) {
  ValueMap m = common("text", r.x, r.y, r.w, r.h);
  m.insert("keyValueForm", form("text", r.key, r.value));
  // The font is given by name only: label repeats the name and path stays null.
  m.insert("fontFamily", ValueMap{{"value", r.font}, {"label", r.font}, {"isSystem", true}, {"path", Value()}});
  m.insert("fontSize", r.fontSize);
  m.insert("fontWeight", r.weight);
  m.insert("fontStyle", "normal");
  m.insert("textDecoration", 0);
  m.insert("textAlign", r.align);
  m.insert("color", r.color);
  return m;
}

// One side serves as both width and height, which keeps the code square.
Value qr(double x, double y, double side, const char* key, const char* value) {
  ValueMap m = common("qrCode", x, y, side, side);
  m.insert("keyValueForm", form("qrCode", key, value));
  // Opaque black is above the largest signed 32-bit number, 2147483647, so it is held as a 64-bit
  // integer.
  m.insert("color", qint64(0xFF000000));
  return m;
}

// An image block has neither a form nor a colour. src is stored as plain text; nothing here opens
// the file, so a wrong path does not show up at this point.
Value image(double x, double y, double w, double h, const char* src) {
  ValueMap m = common("image", x, y, w, h);
  m.insert("src", src);
  return m;
}

// Wraps the blocks in a template's own entries. A null background becomes a null Value rather than
// a text built from a null pointer, and folderId is null as well, so no built-in starts inside a
// folder.
Value templateMap(const char* id, const char* name, int width, int height, qint64 createTime, bool favorite,
                  const char* background, ValueList blocks) {
  return ValueMap{{"id", id},
                  {"folderId", Value()},
                  {"isFavorite", favorite},
                  {"createTime", createTime},
                  {"name", name},
                  {"width", width},
                  {"height", height},
                  {"backgroundColor", qint64(0xFFFFFFFF)},
                  {"backgroundImage", background ? Value(background) : Value()},
                  {"blocks", std::move(blocks)},
                  {"categories", ValueList::texts({})}};
}

// Colours are 0xAARRGGBB with full alpha, kept in 64 bits so that they stay positive: kRed is
// 4294901760, not a negative int.
constexpr qint64 kRed = 0xFFFF0000, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

}  // namespace

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to this file.
const char* const kAppDownloadLink = "https://velmora.example.com/app";

// Builds a new list on each call. Order matters: getDeviceDefaultTemplate keeps it and its first
// match is the default design, so the default must stay ahead of the other templates of its size.
// Ids matter too: seeding compares them with the keys in the template box, so a changed id would
// be seeded again as a new template.
QList<Value> systemTemplateMaps() {
  QList<Value> all;
  // The only built-in marked as favourite. Centring comes from the numbers: the large code starts
  // at 300 and is 200 wide, so its middle is 400, half of 800; centred texts use a box as wide as
  // the panel. The battery label's box runs from 13 to 93 while its value starts at 74: the boxes
  // overlap, and left alignment sets where each text begins.
  all << templateMap("a9b2b4db-80c0-4247-81b7-437e43139569", "默认模板", 800, 480, 1726744064082, true, nullptr,
                     {text({0, 66, 800, 60, "标题", "Velmora Meeting", "黑体", 40, "w400", "center", kRed}),
                      qr(300, 129, 200, "system_mac", "mac"),
                      text({13, 421, 80, 40, "电量标题", "电量：", "宋体", 18, "w400", "left", kBlack}),
                      text({74, 421, 100, 40, "system_batteryLevel", "90", "宋体", 18, "w400", "left", kBlack}),
                      text({0, 329, 800, 42, "扫码下载", "扫码绑定/配网", "黑体", 18, "w400", "center", kRed}),
                      text({0, 364, 800, 40, "system_mac", "设备MAC", "黑体", 20, "w400", "center", kRed}),
                      qr(689, 370, 100, "app下载", kAppDownloadLink),
                      text({700, 339, 100, 40, "APP下载", "APP下载", "微软雅黑", 16, "w400", "left", kBlack})});
  // No background and no blocks: just the white colour that templateMap sets.
  all << templateMap("9d759423-a263-4ae5-b1cf-719334c7e80a", "空白模板", 800, 480, 1726798478835, false, nullptr, {});
  // White text needs the picture behind it, since the template's own background colour is white
  // too.
  all << templateMap(
      "a590d539-94e7-4557-bc37-8424b690aaaa", "商务模板", 800, 480, 1727583557516, false, "assets/images/template/背景/2.bmp",
      {text({4.693140794223893, 231.40794223826708, 362.8158844765344, 83.3212996389891, "部门", "工程部", "黑体", 50, "w400", "center", kWhite}),
       text({412.09386281588456, 201.22743682310465, 362.81588447653394, 135.3068592057764, "姓名", "张明远", "微软雅黑", 80, "w400", "center", kWhite}),
       image(225.2707581227436, 21.660649819494438, 72.9241877256319, 72.9241877256319,
             "assets/images/template/便签贴纸/image_20240927141853.png"),
       text({309.3862815884477, 20, 322.3826714801444, 70, "标题", "会议主题", "黑体", 40, "w400", "left", kBlack})});
  all << templateMap(
      "ec0a4280-35fa-49c5-bfa6-3ce141aafb11", "简约模板", 800, 480, 1727584132621, false, "assets/images/template/背景/7.jpg",
      {text({191.15523465703973, 159.3501805054152, 417.68953068592054, 161.29963898916958, "姓名", "李思涵", "微软雅黑", 100, "w400", "center", kBlack})});
  // The department box starts at x -2.5, just outside the panel, so code that reads these maps
  // must accept negative positions.
  all << templateMap(
      "d78ed808-e235-4063-aa8e-11fda16b28e4", "职务模板", 800, 480, 1727584369016, false, "assets/images/template/背景/5.png",
      {text({228.70036101083042, 71.11913357400732, 342.59927797833916, 135.30685920577605, "姓名", "王建国", "微软雅黑", 80, "w700", "center", kBlack}),
       text({-2.5270758122743473, 267.50902527075823, 354.15162454873644, 106.4259927797832, "部门", "设计部", "微软雅黑", 60, "w700", "center", kWhite}),
       text({0, 374.3682310469315, 800, 89.09747292418774, "公司", "xxx有限责任公司", "黑体", 60, "w400", "center", kBlack}),
       text({401.8050541516245, 229.96389891696748, 371.4801444043321, 60.216606498195006, "职位", "总经理", "黑体", 36, "w700", "center", kBlack})});
  all << templateMap(
      "f526d4ea-5c1c-438f-bfa2-3cf07ef74779", "党风模板", 800, 480, 1728177698638, false, "assets/images/template/背景/3.jpg",
      {text({77.07581227436845, 139.1335740072201, 648.7364620938622, 109.3140794223832, "标题", "党员示范岗位", "魏碑", 100, "w400", "center", kRed}),
       text({102.88808664259938, 300, 300, 100, "部门", "第一支部", "方正魏碑", 60, "w400", "center", kRed}),
       text({500, 300, 300, 100, "姓名", "陈雨桐", "方正魏碑", 60, "w400", "left", kRed})});
  // The first number lies within the circle image: the circle spans x 31.8 to 165.3 and the text
  // box 40.8 to 152.3. The second number has a key of its own, so the two stay separate entries.
  all << templateMap(
      "28f11fb6-202d-4583-b57b-34b7e1649a89", "时尚模板", 800, 480, 1728867908033, false, "assets/images/template/背景/8.jpg",
      {image(31.768953068592054, 27.43682310469319, 133.57400722021657, 133.57400722021657, "assets/images/template/形状笔刷/黑圆.png"),
       text({40.79422382671481, 49.4584837545126, 111.55234657039694, 74.65703971119137, "编号", "35", "方正魏碑", 70, "w700", "center", kBlack}),
       text({211.37184115523473, 52.49097472924177, 385.92057761732826, 103.53790613718422, "姓名", "刘子豪", "大标宋体", 70, "w400", "center", kBlack}),
       text({550, 320, 229.96389891696776, 60.216606498195006, "部门", "工程部", "微软雅黑", 30, "w400", "left", kBlack}),
       text({550, 393, 209.74729241877253, 63.1046931407941, "职务", "总经理", "微软雅黑", 30, "w400", "left", kBlack}),
       text({647.2924187725637, 134.65703971119132, 88.44765342960227, 65.99277978339364, "编号2", "13", "方正魏碑", 60, "w400", "left", kWhite})});
  // First of its size, hence the default for 640 x 400. The code is centred: 250 plus half of 140
  // is 320.
  all << templateMap("f9b669e0-f084-4ddb-8d54-e658ae21847f", "默认模板", 640, 400, 1727585411173, false,
                     "assets/images/template/640x400.png",
                     {qr(250, 114, 140, "system_mac", "mac"),
                      text({0, 273, 640, 60, "system_mac", "设备Mac", "宋体", 30, "w700", "center", kBlack})});
  all << templateMap("fd3dd7a7-0404-4f8a-8e9f-d879d91e3557", "空白模板", 640, 400, 1726799278793, false, nullptr, {});
  // The default for 296 x 152. The code ends at x 292, four units inside the right edge.
  all << templateMap("5fe56959-a5b9-4103-b962-502b51682791", "默认模板", 296, 152, 1726793692961, false, nullptr,
                     {text({24, 23, 160, 40, "标签名", "2.66电子标签", "宋体", 16, "w400", "left", kBlack}),
                      text({24, 56, 140, 36, "system_mac", "设备Mac", "宋体", 16, "w700", "left", kRed}),
                      text({24, 90, 56, 34, "电量", "电量：", "宋体", 12, "w400", "left", kBlack}),
                      text({67, 90, 54, 34, "system_batteryLevel", "100", "宋体", 12, "w400", "left", kBlack}),
                      text({120, 90, 58, 32, "版本", "版本：", "宋体", 12, "w400", "left", kBlack}),
                      text({164, 90, 100, 40, "system_version", "16", "宋体", 12, "w400", "left", kBlack}),
                      qr(212, 14, 80, "system_mac", "mac")});
  all << templateMap("2d1828b4-2704-439a-9eac-a92c2ad13168", "空白模板", 296, 152, 1726799221879, false, nullptr, {});
  return all;
}
