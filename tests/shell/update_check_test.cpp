#include <QDialog>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTest>

#include "app_exit.h"
#include "desktop/url_opener.h"
#include "loopback_server.h"
#include "shell_fixture.h"
#include "update_check.h"
#include "utils/log.h"

namespace {

using Op = RecordingLoading::Op;

QByteArray reply(const QByteArray& code, const QByteArray& data) { return "{\"code\":" + code + ",\"data\":" + data + "}"; }
QByteArray data(const QByteArray& build, const QByteArray& url = "\"https://example.org/setup.exe\"") {
  return "{\"edition_name\":\"1.0.9\",\"edition_number\":" + build + ",\"describe\":null,\"edition_url\":" + url + "}";
}

struct FakeOpener : UrlOpener {
  QList<QUrl> opened;
  bool canOpen(const QUrl& u) const override { return u.isValid(); }
  bool open(const QUrl& u) override {
    opened << u;
    return true;
  }
};

class UpdateCheckTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    qputenv("NORVANE_UPDATE_HOST", server_.base().toUtf8());
    VersionApi::timeoutMs = 500;
    previousLog_ = log::setOutput([this](log::Logger, log::Level, const QString& framed) { logged_ += framed; });
    opener_ = std::make_shared<FakeOpener>();
    Registry::instance().put<UrlOpener>(opener_);
    AppExit::setExitHandler([this](int code) { exitCode_ = code; });
  }
  void TearDown() override {
    if (auto* d = UpdateCheck::lastDialog()) delete d;
    log::setOutput(previousLog_);
    qunsetenv("NORVANE_UPDATE_HOST");
    AppExit::setExitHandler({});
    ShellFixture::TearDown();
  }

  // Runs a check to its end on the real event loop.
  void check(bool manual) {
    QCoro::Task<> t = UpdateCheck::checkUpdate(manual);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.isReady(); }, 5000));
  }
  QList<RecordingLoading::Call> overlayCalls() const {
    QList<RecordingLoading::Call> out;
    for (const auto& c : loading_->calls())
      if (c.op != Op::applyStyle) out << c;
    return out;
  }
  bool loggedFailure() const { return logged_.contains("检查更新失败: "); }

  LoopbackServer server_;
  log::Output previousLog_;
  QString logged_;
  std::shared_ptr<FakeOpener> opener_;
  std::optional<int> exitCode_;
};

TEST_F(UpdateCheckTest, AsksTheServiceAtItsPath) {
  server_.body = reply("200", data("2"));
  check(false);
  EXPECT_EQ(server_.lastRequestLine,
            "GET /prod-api/basic/appVersion/getLatestVersion/__UNI__B3D6A20?platform=pc HTTP/1.1");
}

// Local build 2 (the package's).
TEST_F(UpdateCheckTest, ReplyTable) {
  struct Case {
    const char* name;
    int status;
    QByteArray body;
    bool manual;
    bool dialog;
    QList<RecordingLoading::Call> overlay;
    bool logged;
  };
  const RecordingLoading::Call busy{Op::show, "检查更新中..."};
  const RecordingLoading::Call dismiss{Op::dismiss, {}};
  const RecordingLoading::Call failed{Op::error, "检查更新失败, 请稍后再试"};
  const Case cases[] = {
      {"newer, manual", 200, reply("200", data("3")), true, true, {busy, dismiss}, false},
      {"newer, silent", 200, reply("200", data("3")), false, true, {}, false},
      {"same, manual", 200, reply("200", data("2")), true, false, {busy, {Op::success, "当前已是最新版本"}}, false},
      {"same, silent", 200, reply("200", data("2")), false, false, {}, false},
      {"older, silent", 200, reply("200", data("1")), false, false, {}, false},
      {"code 500, manual", 200, "{\"code\":500}", true, false, {busy, failed}, true},
      {"code 500, silent", 200, "{\"code\":500}", false, false, {}, true},
      {"null data", 200, reply("200", "null"), true, false, {busy, failed}, true},
      {"build number as text", 200, reply("200", data("\"11\"")), true, false, {busy, failed}, true},
      {"fractional build number", 200, reply("200", data("11.5")), true, false, {busy, failed}, true},
      {"version of the wrong kind", 200, reply("200", "{\"edition_name\":1,\"edition_number\":11,\"edition_url\":\"https://x/\"}"), true, false, {busy, failed}, true},
      {"not JSON", 200, "<html>", true, false, {busy, failed}, true},
      {"HTTP 500", 500, reply("200", data("3")), true, false, {busy, failed}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.status = c.status;
    server_.body = c.body;
    loading_->clear();
    logged_.clear();
    if (auto* d = UpdateCheck::lastDialog()) delete d;
    check(c.manual);
    EXPECT_EQ(UpdateCheck::lastDialog() != nullptr, c.dialog);
    EXPECT_EQ(overlayCalls(), c.overlay);
    EXPECT_EQ(loggedFailure(), c.logged);
  }
}

TEST_F(UpdateCheckTest, DialogNamesBothVersions) {
  server_.body = reply("200", data("3"));
  check(false);
  QDialog* d = UpdateCheck::lastDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "检查到新版本, 请更新到最新版本");
  const QString body = d->findChild<QLabel*>("updateBody")->text();
  EXPECT_TRUE(body.contains("当前版本: 1.0.1, 最新版本: ")) << body.toStdString();
  EXPECT_TRUE(body.contains(">1.0.9<")) << body.toStdString();
  EXPECT_TRUE(body.contains("font-weight:700"));
}

TEST_F(UpdateCheckTest, TransportFailures) {
  // Refused: nothing listens on the port any more.
  LoopbackServer gone;
  const QString refused = gone.base();
  gone.close();
  qputenv("NORVANE_UPDATE_HOST", refused.toUtf8());
  check(true);
  EXPECT_EQ(overlayCalls().last(), (RecordingLoading::Call{Op::error, "检查更新失败, 请稍后再试"}));
  EXPECT_TRUE(loggedFailure());

  // Stalled: the reply never comes; the check ends after the time-out.
  qputenv("NORVANE_UPDATE_HOST", server_.base().toUtf8());
  server_.stall = true;
  loading_->clear();
  logged_.clear();
  check(true);
  EXPECT_EQ(overlayCalls().last(), (RecordingLoading::Call{Op::error, "检查更新失败, 请稍后再试"}));
  EXPECT_TRUE(loggedFailure());
}

TEST_F(UpdateCheckTest, HostSetting) {
  struct Case {
    const char* host;
    bool allowed;
  } cases[] = {{"https://updates.example.org", true}, {"http://127.0.0.1:8080", true}, {"http://localhost:1", true},
               {"http://[::1]:1", true},           {"http://updates.example.org", false}, {"ftp://127.0.0.1", false},
               {"", false},                        {"not a url", false}};
  for (const auto& c : cases) {
    qputenv("NORVANE_UPDATE_HOST", c.host);
    EXPECT_EQ(VersionApi::host().has_value(), c.allowed) << c.host;
  }
  // Without a host the silent check shows nothing and the manual one reports failure.
  qunsetenv("NORVANE_UPDATE_HOST");
  logged_.clear();
  check(false);
  EXPECT_TRUE(overlayCalls().isEmpty());
  EXPECT_FALSE(loggedFailure());
  check(true);
  EXPECT_EQ(overlayCalls().last(), (RecordingLoading::Call{Op::error, "检查更新失败, 请稍后再试"}));
}

// A redirect is held to the rule of the host setting: plain http only to a loopback address.
TEST_F(UpdateCheckTest, RedirectsAreFollowedOnlyWhereTheHostSettingCouldPoint) {
  LoopbackServer target(QHostAddress::AnyIPv4);
  target.body = reply("200", data("3"));
  QString outside;  // this machine's own address that is not loopback, so a followed request would arrive
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) outside = a.toString();
  struct Case {
    const char* what;
    QString to;
    bool followed;
  } cases[] = {
      {"to another loopback name", QStringLiteral("http://localhost:%1/next").arg(target.serverPort()), true},
      {"to plain http off the loopback", QStringLiteral("http://%1:%2/next").arg(outside).arg(target.serverPort()),
       false},
  };
  server_.status = 302;
  server_.body = "{}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.to.startsWith("http://:")) GTEST_SKIP() << "no address but loopback on this machine";
    if (auto* d = UpdateCheck::lastDialog()) delete d;
    loading_->clear();
    logged_.clear();
    target.lastRequestLine.clear();
    server_.location = c.to.toUtf8();
    check(true);
    EXPECT_EQ(!target.lastRequestLine.isEmpty(), c.followed);
    EXPECT_EQ(UpdateCheck::lastDialog() != nullptr, c.followed);
    EXPECT_EQ(loggedFailure(), !c.followed) << logged_.toStdString();
    if (!c.followed) {
      EXPECT_EQ(overlayCalls().last(), (RecordingLoading::Call{Op::error, "检查更新失败, 请稍后再试"}));
      EXPECT_TRUE(logged_.contains("redirected to a refused address")) << logged_.toStdString();
    }
  }
}

TEST_F(UpdateCheckTest, SilentCheckLeavesAnotherOverlayAlone) {
  Loading::show("保存中...");
  server_.body = reply("200", data("2"));
  check(false);
  server_.body = "{\"code\":500}";
  check(false);
  ASSERT_TRUE(loading_->current().has_value());
  EXPECT_EQ(*loading_->current(), (RecordingLoading::Call{Op::show, "保存中..."}));
}

TEST_F(UpdateCheckTest, DownloadOpensOnlyHttpsLinks) {
  for (const QByteArray& link : {QByteArray("\"http://example.org/setup.exe\""), QByteArray("\"file:///bin/sh\""),
                                 QByteArray("\"javascript:alert(1)\""), QByteArray("\"\"")}) {
    SCOPED_TRACE(link.toStdString());
    notices_->clear();
    server_.body = reply("200", data("3", link));
    check(false);
    QDialog* d = UpdateCheck::lastDialog();
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton*>("downloadButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices_->notices().isEmpty(); }, 2000));
    EXPECT_EQ(notices_->notices().first().title, "提示");
    EXPECT_EQ(notices_->notices().first().message, "无法打开下载链接");
    EXPECT_TRUE(d->isVisible());  // the dialog stays open
    EXPECT_TRUE(opener_->opened.isEmpty());
    delete d;
  }
}

TEST_F(UpdateCheckTest, DownloadHandsTheLinkOverThenEnds) {
  server_.body = reply("200", data("3"));
  check(false);
  UpdateCheck::lastDialog()->findChild<QPushButton*>("downloadButton")->click();
  EXPECT_EQ(overlayCalls().last(), (RecordingLoading::Call{Op::show, "即将关闭软件，开始下载更新"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode_.has_value(); }, 5000));
  EXPECT_EQ(*exitCode_, 0);
  EXPECT_EQ(opener_->opened, QList<QUrl>{QUrl("https://example.org/setup.exe")});
}

}  // namespace
