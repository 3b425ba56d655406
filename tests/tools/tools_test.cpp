/*
 * Runs the command-line tools as child processes and checks their exit codes, messages and output
 * pictures. tool() starts a program and gathers its result in a ToolRun, which the tests compare
 * with tables of cases. Files made for a run live in a temporary directory that is new for each
 * test. The paths of the programs come from the *_PATH macros, which the build has to define.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
  // The tool's own exit code, or a negative value when there is none: -1 if it did not start or
  // finish in time, -2 if it crashed.
  int code;
  QString out;
  QString err;
};

ToolRun tool(const char* path, const QStringList& args) {
  QProcess p;
  p.start(QString::fromUtf8(path), args);
  // The limit is 60 seconds of real time, whatever virtual time a simulation covers. On a
  // time-out, p's destructor kills the child, so no process outlives the test.
  if (!p.waitForFinished(60000)) return {-1, {}, "did not finish"};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

class Tools : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
  // directory.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Returns the full path. The file is closed, and so flushed, when f goes out of scope, before a
  // tool is started on it.
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QTemporaryDir dir;
};

TEST_F(Tools, SimPushFailsWhenTheRebuiltPictureCannotBeWritten) {
  QImage design(296, 152, QImage::Format_RGB32);
  design.fill(Qt::white);
  const QString in = dir.filePath("in.png");
  ASSERT_TRUE(design.save(in));
  const QString taken = dir.filePath("taken.png");
  ASSERT_TRUE(QDir().mkpath(taken));  // a directory where the picture should go
  // Exit code 1 means the run failed, 2 that the arguments were refused. The last case also names
  // the directory as its output but expects 2, so the delay must be checked before the picture is
  // written. Its value is the largest signed 64-bit number, far above the limit of one day.
  struct Case {
    const char* what;
    QStringList args;
    int code;
    const char* says;  // on the error stream
  } cases[] = {
      {"written", {"--type", "RD_026", in, dir.filePath("rebuilt.png")}, 0, ""},
      {"a directory in its place", {"--type", "RD_026", in, taken}, 1, "cannot write"},
      {"a delay the clock cannot add", {"--type", "RD_026", "--fault", "late-reply:9223372036854775807", in, taken}, 2,
       "delays at most 86400000 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = tool(SIM_PUSH_PATH, c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  }
  EXPECT_EQ(QImage(dir.filePath("rebuilt.png")).size(), QSize(296, 152));
}

// Silent labels fail each attempt after the reply time-out and 6 retries, one at a time: 80 of them take
// about 2.7 virtual hours, 90 more than the 3 the tool runs.
TEST_F(Tools, SimRefreshSaysSoWhenItStopsWithTheBatchStillRunning) {
  // An empty design of 296 x 152, the size of the RD_026 labels below; 4294967295 is 0xFFFFFFFF,
  // opaque white.
  const QString blank = write("blank.json", R"({"id": "t", "folderId": null, "isFavorite": false, "createTime": 1,
      "name": "n", "width": 296, "height": 152, "backgroundColor": 4294967295, "backgroundImage": null,
      "blocks": [], "categories": []})");
  // Writes a device list of n labels. The index as four hex digits ends the address, so each label
  // has its own: index 79 gives A4C138F0004f.
  auto silent = [&](int n) {
    QStringList devices;
    for (int i = 0; i < n; ++i)
      devices << QStringLiteral(R"({"name": "RD_026_%1", "address": "A4C138F0%2", "fault": "silent-after-start"})")
                     .arg(i)
                     .arg(i, 4, 16, QLatin1Char('0'));
    return write(QStringLiteral("silent%1.json").arg(n), ("[" + devices.join(",") + "]").toUtf8());
  };
  const ToolRun finished = tool(SIM_REFRESH_PATH, {"--devices", silent(80), "--template", blank, "--side", "a"});
  // Every transfer failed, yet the code is 0: it tells whether the batch came to its end, not
  // whether the labels were updated.
  EXPECT_EQ(finished.code, 0) << finished.err.toStdString();
  EXPECT_EQ(finished.out.count("final transferFailed retries 6"), 80);
  EXPECT_FALSE(finished.err.contains("still running"));

  // At roughly 121 virtual seconds a label, 90 labels need about 3.04 hours, just past the limit,
  // so the last of them can't have reported yet.
  const ToolRun capped = tool(SIM_REFRESH_PATH, {"--devices", silent(90), "--template", blank, "--side", "a"});
  EXPECT_EQ(capped.code, 1);
  EXPECT_TRUE(capped.err.contains("sim_refresh: stopped after 3 virtual hours with the batch still running"))
      << capped.err.toStdString();
  EXPECT_LT(capped.out.count("final transferFailed retries 6"), 90);
}

TEST_F(Tools, XlsxDumpNamesWhatIsNotAWorkbookFile) {
  struct Case {
    QString path;
    QString says;
  } cases[] = {
      {dir.path(), "error: cannot open " + dir.path() + ": is a directory\n"},
      {"/dev/zero", "error: cannot open /dev/zero: not a regular file\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = tool(XLSX_DUMP_PATH, {c.path});
    EXPECT_EQ(r.code, 1);
    // This tool prints its errors on standard output, so out is compared, and in full.
    EXPECT_EQ(r.out.toStdString(), c.says.toStdString());
  }
}

// A pipe or a device never ends, so only a regular file is read, in both forms of the tool.
TEST_F(Tools, PictavoExportReadsOnlyARegularFile) {
  // The name ends in .png, so the refusal has to come from the kind of file. Nothing writes to the
  // pipe: a tool that opened it for plain reading would block until tool() gave up with -1.
  const QString fifo = dir.filePath("pipe.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    QStringList args;
    QString says;
  } cases[] = {
      {{fifo, dir.filePath("out.png")}, "pictavo_export: cannot read " + fifo + ": not a regular file\n"},
      {{"--jpeg", fifo, dir.filePath("out.jpg")}, "pictavo_export: cannot read " + fifo + ": not a regular file\n"},
      {{dir.path(), dir.filePath("out.png")}, "pictavo_export: cannot read " + dir.path() + ": is a directory\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = tool(PICTAVO_EXPORT_PATH, c.args);
    EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.endsWith(c.says)) << r.err.toStdString();
  }
  // A refused input must not leave an output file behind, not even an empty one.
  EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
  EXPECT_FALSE(QFile::exists(dir.filePath("out.jpg")));
}

// A 48-megapixel phone photo is what an operator picks; the export tool reads it as the program does
// and hands back the capped picture.
TEST_F(Tools, PictavoExportReadsAFortyEightMegapixelPhoto) {
  // About 48.8 million pixels, or 195 MB once decoded at four bytes each.
  QImage photo(8064, 6048, QImage::Format_RGB32);
  photo.fill(qRgb(120, 170, 220));
  const QString in = dir.filePath("photo.jpg");
  ASSERT_TRUE(photo.save(in, "JPEG", 50));
  const QString out = dir.filePath("out.png");
  const ToolRun r = tool(PICTAVO_EXPORT_PATH, {in, out});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // Both sides shrink by the same factor, 4.032: 8064 becomes 2000 and 6048 becomes 1500, so the
  // 4:3 shape is kept.
  EXPECT_EQ(QImage(out).size(), QSize(2000, 1500));
}

}  // namespace
