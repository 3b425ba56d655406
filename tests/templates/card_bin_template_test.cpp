/*
 * Runs the card tool through cardBin and checks its exit code, error text and output files. The
 * first case renders a template in-process with toBin and wants identical bytes from the tool,
 * once from a built-in id with device arguments and once from a JSON file with the device values
 * already filled in. jsonOf writes that file and keeps integers and reals apart, because the
 * template reader refuses one in place of the other. The second case feeds the tool bad input and
 * expects no output file.
 */
#include <QDir>
#include <QFile>
#include <QProcess>

#include "services/template_service.h"
#include "services/worker_pool.h"
#include "template_fixture.h"

#include "../bitmap/card_bin_run.h"

namespace {

// JSON text of a map form; reals always carry a decimal point.
QString jsonOf(const Value& v) {
  switch (v.kind()) {
    case ValueKind::null: return "null";
    case ValueKind::integer: return QString::number(v.toInt());
    case ValueKind::floating: {
      // 17 significant digits bring a double back exactly. The 'g' format drops the point of whole
      // numbers, so 100.0 prints as "100" and gets ".0" added, while 1e+20 already reads as a
      // real.
      QString s = QString::number(v.toFloat(), 'g', 17);
      if (!s.contains('.') && !s.contains('e')) s += ".0";
      return s;
    }
    case ValueKind::boolean: return v.toBool() ? "true" : "false";
    // Backslashes are doubled before quotes are escaped. In the other order the backslash put
    // before a quote would be doubled too, and the text would end early.
    case ValueKind::text: return "\"" + QString(v.toText()).replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    case ValueKind::list: {
      QStringList parts;
      for (const Value& e : v.toList()) parts << jsonOf(e);
      return "[" + parts.join(",") + "]";
    }
    case ValueKind::map: {
      QStringList parts;
      for (const auto& [k, e] : v.toMap()) parts << jsonOf(k) + ":" + jsonOf(e);
      return "{" + parts.join(",") + "}";
    }
    // Bytes have no JSON form here and end up as the null below.
    case ValueKind::bytes: break;
  }
  return "null";
}


using CardBinTemplate = TemplateFixture;

TEST_F(CardBinTemplate, RendersABuiltInOrAJsonFileAsTheApplicationDoes) {
  TemplateService s;
  QCoro::waitFor(s.initialSystemTemplate());
  WorkerPool pool;
  const TemplateConstPtr label = s.systemTemplates[9];  // 296 x 152, keyed by all three reserved keys
  TemplatePtr filled = label->copy();
  // These must match the arguments given to the tool: company id 0x5A02 has the low byte 0x02 and
  // the high byte 0x5A.
  filled->synchronizationBleDevice(ReservedKeyValues{"A4C138F0112B", 0x02, 0x5A});
  const QByteArray expected = QCoro::waitFor(filled->toBin(DeviceType::RD_026, pool));

  const QString bin = dir.filePath("a.bin"), preview = dir.filePath("a.png"), layers = dir.filePath("layers");
  ToolRun r = cardBin({"--type", "RD_026", "--builtin", label->id, bin, "--preview", preview, "--layers", layers,
                   "--device-id", "A4C138F0112B", "--company-id", "0x5A02"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(readAll(bin), expected);
  EXPECT_EQ(QImage(preview).size(), QSize(296, 152));
  EXPECT_EQ(QDir(layers).entryList({"layer_*.png"}).size(), 8);

  QFile json(dir.filePath("t.json"));
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  // The device values travel inside the JSON, so the next run gets no device arguments and must
  // still produce the same bytes.
  json.write(jsonOf(filled->toJson()).toUtf8());
  json.close();
  r = cardBin({"--type", "RD_026", "--template", json.fileName(), dir.filePath("b.bin")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(readAll(dir.filePath("b.bin")), expected);
}

TEST_F(CardBinTemplate, RefusesBadTemplatesAndArguments) {
  QFile json(dir.filePath("int.json"));
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  Template t("t", 296, 152, 1);
  t.blocks.append(std::make_shared<TextBlock>());
  // Turns the real 100.0 into the integer 100. The plain text replacement finds its place because
  // jsonOf writes no spaces and keeps the decimal point.
  json.write(jsonOf(t.toJson()).replace("\"x\":100.0", "\"x\":100").toUtf8());
  json.close();
  const QString out = dir.filePath("x.bin");
  // In these rows code 1 goes with a template or file that is refused, and code 2 with arguments
  // answered by the usage text. The text in says may stand anywhere in the error output.
  struct Case {
    QStringList args;
    int code;
    const char* says;
  } cases[] = {
      {{"--type", "RD_026", "--template", json.fileName(), out}, 1, "\"x\": expected float"},
      {{"--type", "RA_074", "--builtin", "5fe56959-a5b9-4103-b962-502b51682791", out}, 1, "800x480"},
      {{"--type", "RD_026", "--builtin", "no-such-id", out}, 1, "no built-in"},
      {{"--type", "RD_026", "--builtin", "5fe56959-a5b9-4103-b962-502b51682791", "--device-id", "A4C138F0112B", out}, 1,
       "manufacturer"},
      {{"--type", "RD_026", "--builtin", "x", "--template", "y", out}, 2, "usage"},
      {{"--type", "RD_026", "--builtin", "x", "--company-id", "70000", out}, 2, "usage"},
      // Only a regular file is read, and so never more than the limit.
      {{"--type", "RD_026", "--template", "/dev/zero", out}, 1, "cannot read /dev/zero: not a regular file"},
      {{"--type", "RD_026", "--template", dir.path(), out}, 1, "is a directory"},
  };
  for (const Case& c : cases) {
    const ToolRun r = cardBin(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  }
  // Every row names the same output path, so one check covers them all.
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
