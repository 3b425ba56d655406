#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <zelt/zelt.h>

// The built program, started as a user would with a home of its own.
namespace {

const QStringList kBoxes{"devicebox", "folderbox", "templatebox", "infobox", "refreshbox", "refreshlogbox"};

class Program : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home.isValid()); }
  void TearDown() override {
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(5000);
    }
  }

  void start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* k : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) env.remove(k);
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("NORVANE_INSTANCE", "program-test-" + QString::number(QCoreApplication::applicationPid()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("NORVANE_BLE", "simulated");
    p.setProcessEnvironment(env);
    p.start(NORVANE_BIN, {});
    ASSERT_TRUE(p.waitForStarted(10000));
  }

  QString db() const { return home.filePath("Documents/Table Files/db"); }

  bool dataReady() const {
    if (!QDir(home.filePath("Documents/Table Files/Image")).exists()) return false;
    for (const QString& b : kBoxes)
      if (!QFile::exists(db() + "/" + b + ".zelt") || !QFile::exists(db() + "/" + b + ".lock")) return false;
    return true;
  }

  QTemporaryDir home;
  QProcess p;
};

}  // namespace

TEST_F(Program, AFreshHomeGetsTheSixBoxesTheirLocksAndTheImageFolderAndTheProgramKeepsRunning) {
  start();
  QElapsedTimer t;
  t.start();
  while (!dataReady() && p.state() == QProcess::Running && t.elapsed() < 60000) p.waitForFinished(100);
  EXPECT_TRUE(dataReady()) << p.readAllStandardError().toStdString();
  // Still running a while later: nothing ended the start.
  EXPECT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(p.state(), QProcess::Running);
}

TEST_F(Program, AStartThatCannotOpenItsBoxesShowsTheErrorAndExitsWithOne) {
  zelt::Zelt other;  // another process's boxes in the same place
  other.init(db());
  other.openBox("deviceBox");
  start();
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardError().contains("start-up failed"));
}
