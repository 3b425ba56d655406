// The real runner executable started as a user would, with a stand-in application library beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// A started runner process.
struct Proc {
  pid_t pid = -1;
  Proc() = default;
  Proc(Proc&& o) noexcept : pid(std::exchange(o.pid, -1)) {}
  Proc& operator=(Proc&&) = delete;
  // Waits up to `ms`; the exit code, or -1 when it is still running, -2 when it died by a signal.
  int wait(int ms = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  void kill() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      pid = -1;
    }
  }
  ~Proc() { kill(); }
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    out_ = dir_.filePath("out.txt");
    // A key per test: cases run side by side and beside a developer's own instance.
    key_ = "norvane-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  Proc startAt(const std::string& exe, std::vector<std::string> args, std::vector<std::string> env = {}) {
    // The first of equal names wins: the case's own values before the inherited ones.
    std::vector<std::string> envs = env;
    envs.push_back("NORVANE_INSTANCE=" + key_);
    envs.push_back("NORVANE_FAKE_OUT=" + out_.toStdString());
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {exe};
    for (auto& a : args) all.push_back(a);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Proc r;
    EXPECT_EQ(::posix_spawn(&r.pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    return r;
  }
  Proc start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    return startAt(NORVANE_RUNNER_FIXTURE "/norvane", std::move(args), std::move(env));
  }

  QList<QByteArray> lines() const {
    QFile f(out_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> l = f.readAll().split('\n');
    l.removeAll(QByteArray());
    return l;
  }
  int count(const QByteArray& prefix) const {
    int n = 0;
    for (const auto& l : lines()) n += l.startsWith(prefix);
    return n;
  }
  bool waitFor(const QByteArray& prefix, int n = 1, int ms = 10000) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (count(prefix) >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  QTemporaryDir dir_;
  QString out_;
  std::string key_;
};

TEST_F(RunnerTest, SecondStartAsksTheFirstToShowAndExitsWithOne) {
  Proc first = start({}, {"NORVANE_FAKE_RUN_MS=20000", "NORVANE_FAKE_QUIT_AFTER_SHOWS=2"});
  ASSERT_TRUE(waitFor("start"));
  Proc second = start();
  EXPECT_EQ(second.wait(), 1);
  EXPECT_EQ(count("show"), 1);
  Proc third = start();
  EXPECT_EQ(third.wait(), 1);
  EXPECT_EQ(first.wait(), 0);  // a normal end of the first
  EXPECT_EQ(count("start"), 1);
  EXPECT_EQ(count("show"), 2);
}

TEST_F(RunnerTest, SimultaneousStartsLeaveExactlyOneRunning) {
  constexpr int kStarts = 6;
  std::vector<Proc> runs;
  for (int i = 0; i < kStarts; ++i)
    runs.push_back(start({}, {"NORVANE_FAKE_RUN_MS=20000", "NORVANE_FAKE_QUIT_AFTER_SHOWS=" + std::to_string(kStarts - 1)}));
  int zeros = 0, ones = 0;
  for (auto& r : runs) {
    const int rc = r.wait();
    zeros += rc == 0;
    ones += rc == 1;
  }
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(ones, kStarts - 1);
  EXPECT_EQ(count("start"), 1);
  // Starts that came before the first one listened waited for it and were answered too.
  EXPECT_EQ(count("show"), kStarts - 1);
}

TEST_F(RunnerTest, LockOfAKilledInstanceDoesNotBlockTheNextStart) {
  Proc first = start({}, {"NORVANE_FAKE_RUN_MS=60000"});
  ASSERT_TRUE(waitFor("start"));
  first.kill();
  Proc next = start({}, {"NORVANE_FAKE_RUN_MS=0"});
  EXPECT_EQ(next.wait(), 0);
  EXPECT_EQ(count("start"), 2);
  EXPECT_EQ(count("listen failed"), 0);  // the killed one's socket was cleared
}

// The show socket lives beside the lock, in the session's runtime folder. A start of another session
// runs on its own and leaves the first one's socket alone (a local server put in the name's place
// replaces the socket file), and a start of the same session reaches the running one whatever its
// temporary folder.
TEST_F(RunnerTest, TheShowSocketLivesBesideTheLock) {
  auto folder = [&](const char* name) {
    EXPECT_TRUE(QDir().mkpath(dir_.filePath(name)));
    return dir_.filePath(name).toStdString();
  };
  const std::string session = folder("run1"), otherSession = folder("run2");
  const std::string tmpA = folder("tmpA"), tmpB = folder("tmpB");
  Proc first = start({}, {"XDG_RUNTIME_DIR=" + session, "TMPDIR=" + tmpA, "NORVANE_FAKE_RUN_MS=20000",
                          "NORVANE_FAKE_QUIT_AFTER_SHOWS=2"});
  ASSERT_TRUE(waitFor("start"));
  Proc other = start({}, {"XDG_RUNTIME_DIR=" + otherSession, "TMPDIR=" + tmpA, "NORVANE_FAKE_RUN_MS=0"});
  EXPECT_EQ(other.wait(), 0);
  EXPECT_EQ(count("start"), 2);
  for (const std::string& tmp : {tmpA, tmpB}) {
    Proc again = start({}, {"XDG_RUNTIME_DIR=" + session, "TMPDIR=" + tmp});
    EXPECT_EQ(again.wait(), 1);
  }
  EXPECT_EQ(count("show"), 2);
  EXPECT_EQ(first.wait(), 0);
}

TEST_F(RunnerTest, ExitCodes) {
  // The application's own code comes back.
  Proc failing = start({}, {"NORVANE_FAKE_EXIT=3"});
  EXPECT_EQ(failing.wait(), 3);
  // No data/app.so beside the executable.
  const QString lonely = dir_.filePath("lonely");
  ASSERT_TRUE(QDir().mkpath(lonely));
  ASSERT_TRUE(QFile::copy(NORVANE_RUNNER_FIXTURE "/norvane", lonely + "/norvane"));
  Proc missing = startAt((lonely + "/norvane").toStdString(), {});
  EXPECT_EQ(missing.wait(), 1);
  EXPECT_EQ(count("start"), 1);
}

// The real program: without a display no window can be made.
TEST_F(RunnerTest, RealProgramWithoutAWindowExitsWithOne) {
  const QString home = dir_.filePath("home");
  ASSERT_TRUE(QDir().mkpath(home));
  Proc p = startAt(NORVANE_BIN, {}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=:987654", "WAYLAND_DISPLAY=", "HOME=" + home.toStdString(),
                                     "XDG_RUNTIME_DIR=" + home.toStdString()});
  EXPECT_EQ(p.wait(30000), 1);
}

TEST_F(RunnerTest, ArgumentsAfterTheProgramNameArriveAsUtf8) {
  Proc r = start({"plain", "\xe4\xbc\x9a\xe8\xae\xae", "", "bad\xff", "end"});
  ASSERT_EQ(r.wait(), 0);
  const QList<QByteArray> expected = {"start 5",
                                      "arg " + QByteArray("plain").toHex(),
                                      "arg " + QByteArray("\xe4\xbc\x9a\xe8\xae\xae").toHex(),
                                      "arg ",
                                      "arg ",  // not valid text
                                      "arg " + QByteArray("end").toHex()};
  EXPECT_EQ(lines(), expected);
  Proc none = start();
  ASSERT_EQ(none.wait(), 0);
  EXPECT_EQ(lines().last(), "start 0");  // never the program path
}

}  // namespace
