/*
 * Asks the update service for its newest build, compares that number with the installed one and,
 * if it is higher, offers the download in a dialog. checkUpdate drives this: getLastVersion builds
 * the request, waits for the reply and turns it into a Version, and failures on that way are
 * thrown and end in checkUpdate's catch. The dialog's download button starts a separate coroutine,
 * which opens the link in the system and then quits the program.
 */
#include "update_check.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "app_exit.h"
#include "desktop/url_opener.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "shell_setup.h"
#include "shell_style.h"
#include "time/completer.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"

namespace {

const char* const kPath = "/prod-api/basic/appVersion/getLatestVersion/__UNI__B3D6A20";
const char* const kFailed = "Failed to get version";

// The dialog deletes itself on closing, and the QPointer then turns null, so lastDialog() gives
// null instead of a dangling pointer.
QPointer<QDialog>& lastDialogRef() {
  static QPointer<QDialog> d;
  return d;
}

bool isLoopback(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress a;
  return a.setAddress(host) && a.isLoopback();
}

// Only an https link is handed to the system; anything else could start a local program.
bool isDownloadLink(const QUrl& url) { return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty(); }


void openUpdateDialog(const QString& localVersion, const Version& v);

// Follows a redirect the host setting would allow, never from https to http; anything else ends the
// request and is remembered in `refused`.
void checkRedirect(QNetworkReply* reply, const QUrl& to, QUrl& refused) {
  // A relative target is completed from the reply's own URL; an absolute one stays as it is.
  const QUrl target = reply->url().resolved(to);
  const bool downgrade = reply->url().scheme() == QStringLiteral("https") && target.scheme() != QStringLiteral("https");
  if (VersionApi::allowedAddress(target) && !downgrade) {
    // Under the user-verified policy the reply follows the redirect only after this signal.
    emit reply->redirectAllowed();
    return;
  }
  // Stored before abort(), because abort() makes the reply emit finished, and getLastVersion looks
  // at this value once it wakes.
  refused = target;
  reply->abort();
}

}  // namespace

Version Version::fromJson(const QJsonObject& map) {
  // A missing key reads as undefined, which is not a string, so it throws as well; an empty text
  // is accepted.
  auto text = [&](const char* key) {
    const QJsonValue v = map.value(QLatin1String(key));
    if (!v.isString()) throw std::runtime_error(std::string("version field ") + key + " is not a text");
    return v.toString();
  };
  Version out;
  out.version = text("version");
  const QJsonValue build = map.value(QStringLiteral("buildNumber"));
  const double d = build.toDouble();
  if (!build.isDouble() || d != double(qint64(d))) throw std::runtime_error("version field buildNumber is not an integer");
  out.buildNumber = qint64(d);
  const QJsonValue desc = map.value(QStringLiteral("updateDescription"));
  // The description alone is optional: null or absent leaves it unset, any other kind but text
  // throws.
  if (desc.isString())
    out.updateDescription = desc.toString();
  else if (!desc.isNull() && !desc.isUndefined())
    throw std::runtime_error("version field updateDescription is not a text");
  out.downloadUrl = text("downloadUrl");
  return out;
}

QString Version::toString() const {
  return version + ", " + QString::number(buildNumber) + ", " + updateDescription.value_or(QStringLiteral("null"));
}

bool VersionApi::allowedAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QStringLiteral("https")) return true;
  return url.scheme() == QStringLiteral("http") && isLoopback(url.host());
}

std::optional<QUrl> VersionApi::host() {
  const QString raw = qEnvironmentVariable("NORVANE_UPDATE_HOST").trimmed();
  if (raw.isEmpty()) return std::nullopt;
  // Strict parsing leaves a malformed address invalid instead of repairing it, and allowedAddress
  // then turns it down.
  const QUrl url(raw, QUrl::StrictMode);
  if (!allowedAddress(url)) return std::nullopt;
  return url;
}

// Being a coroutine, it delivers its exceptions at the caller's co_await.
QCoro::Task<Version> VersionApi::getLastVersion() {
  const std::optional<QUrl> base = host();
  if (!base) throw std::runtime_error("no update host (NORVANE_UPDATE_HOST)");
  QUrl url = *base;
  // kPath begins with a slash, so those at the end of the base path go first: "/api/" becomes
  // "/api" and the joined path has no double slash.
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  url.setPath(path + QLatin1String(kPath));
  // Replaces any query the host setting carried.
  url.setQuery(QStringLiteral("platform=pc"));

  auto manager = std::make_unique<QNetworkAccessManager>();  // a new client for this call
  QNetworkRequest request(url);
  // Each redirect is followed only to an address the host setting itself would allow, and never from
  // https to http: otherwise a loopback test host could send the check anywhere over plain http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  // Declared after the manager, so it is let go before it, on return and on throw alike.
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(manager->get(request),
                                                                  [](QNetworkReply* r) { r->deleteLater(); });
  // Shared with the redirect handler, which may fill it during the wait below. An empty URL means
  // that nothing was refused.
  const auto refusedRedirect = std::make_shared<QUrl>();
  QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(),
                   [r = reply.get(), refusedRedirect](const QUrl& to) { checkRedirect(r, to, *refusedRedirect); });
  Completer<> finished;
  QObject::connect(reply.get(), &QNetworkReply::finished, [finished]() mutable { finished.complete(); });
  // Caps the reply at 1048576 bytes while it arrives. The abort counts as a network error, so an
  // oversized reply ends in the error check below.
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [r = reply.get()](qint64 got, qint64) {
    if (got > kMaxReplyBytes) r->abort();
  });
  if (!(co_await finished.waitFor(timeoutMs))) {
    reply->abort();
    throw std::runtime_error("update service did not answer in time");
  }
  // Has to come before the general error check: the abort in checkRedirect also leaves an error on
  // the reply, and its text would hide the refused address.
  if (!refusedRedirect->isEmpty())
    throw std::runtime_error("update service redirected to a refused address: " +
                             refusedRedirect->toString(QUrl::RemoveUserInfo).toStdString());
  if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
  const QByteArray body = reply->readAll();
  // A body that is not JSON gives an empty object here, so it fails the test of code and data like
  // any other bad answer.
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  const QJsonObject obj = doc.object();
  const QJsonValue code = obj.value(QStringLiteral("code"));
  const QJsonValue data = obj.value(QStringLiteral("data"));
  if (!code.isDouble() || code.toDouble() != 200 || !data.isObject()) throw std::runtime_error(kFailed);
  const QJsonObject d = data.toObject();
  // Renames the service's fields to the keys fromJson reads. Inserting an undefined value adds no
  // key, so a missing "describe" ends as no description, and a missing "edition_url" throws.
  QJsonObject map;
  map.insert(QStringLiteral("version"), d.value(QStringLiteral("edition_name")));
  map.insert(QStringLiteral("buildNumber"), d.value(QStringLiteral("edition_number")));
  map.insert(QStringLiteral("updateDescription"), d.value(QStringLiteral("describe")));
  map.insert(QStringLiteral("downloadUrl"), d.value(QStringLiteral("edition_url")));
  co_return Version::fromJson(map);
}

QCoro::Task<> UpdateCheck::checkUpdate(bool manual) {
  // Without an update host the silent check has nothing to ask and nothing to say.
  if (!manual && !VersionApi::host()) co_return;
  if (manual) Loading::show(QStringLiteral("检查更新中..."));
  // Stays false when the dialog opens, so the end of a manual check then closes the busy overlay.
  bool messageShown = false;
  try {
    const Version latest = co_await VersionApi::getLastVersion();
    const auto* cfg = Registry::instance().tryFind<ConfigStore>();
    const std::optional<PackageInfo> info = cfg ? cfg->packageInfo : std::nullopt;
    bool ok = false;
    // Without a config store or package info the local build counts as 0, so any positive build
    // number is offered. Text that is not a number throws and is handled as a failed check.
    const qint64 local = (info ? info->buildNumber : QStringLiteral("0")).toLongLong(&ok);
    if (!ok) throw std::runtime_error("build number is not an integer");
    // With 12 installed, 13 opens the dialog, in the silent check too; an equal or lower number
    // brings only the manual check's message.
    if (local < latest.buildNumber) {
      openUpdateDialog(info ? info->version : QStringLiteral("-"), latest);
    } else if (manual) {
      Loading::showSuccess(QStringLiteral("当前已是最新版本"));
      messageShown = true;
    }
  } catch (const std::exception& e) {
    log::error("检查更新失败: ", e);
    if (manual) {
      Loading::showError(QStringLiteral("检查更新失败, 请稍后再试"));
      messageShown = true;
    }
  }
  // Only the manual check opened the busy overlay; its message closes by itself after 2 s.
  if (manual && !messageShown) Loading::dismiss();
}

// The dropped task does not stop the check: the coroutine starts at once and continues by itself
// after each wait.
void UpdateCheck::start(bool manual) { checkUpdate(manual); }

QDialog* UpdateCheck::lastDialog() { return lastDialogRef(); }

QCoro::Task<> UpdateCheck::download(QString link) {
  const QUrl url(link, QUrl::StrictMode);
  auto* opener = Registry::instance().tryFind<UrlOpener>();
  // The link test comes before canOpen, so the opener is asked only about https links with a host.
  if (!opener || !isDownloadLink(url) || !opener->canOpen(url)) {
    Notices::notice(QStringLiteral("提示"), QStringLiteral("无法打开下载链接"));
    co_return;
  }
  Loading::show(QStringLiteral("即将关闭软件，开始下载更新"));
  co_await Scheduler::instance().delay(1000);
  // The program quits only after the link was opened. On failure the overlay is closed before the
  // notice appears, and the program keeps running.
  if (!opener->open(url)) {
    Loading::dismiss();
    Notices::notice(QStringLiteral("提示"), QStringLiteral("无法打开下载链接"));
    co_return;
  }
  co_await Scheduler::instance().delay(1000);
  AppExit::quit(0);
}

namespace {

void openUpdateDialog(const QString& localVersion, const Version& v) {
  auto* d = new QDialog;
  d->setObjectName("updateDialog");
  shell::frameDialog(d);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(QStringLiteral("检查到新版本, 请更新到最新版本"));
  d->setModal(true);
  auto* l = new QVBoxLayout(d);
  l->setContentsMargins(24, 20, 24, 16);
  l->setSpacing(16);
  auto* title = new QLabel(QStringLiteral("检查到新版本, 请更新到最新版本"));
  QFont f = title->font();
  f.setPixelSize(20);
  title->setFont(f);
  auto* body = new QLabel;
  // The colour is written into the HTML, so a new theme needs the whole text rebuilt. Both
  // versions are captured as copies because the callback outlives this function's arguments.
  style::followTheme(body, [body, localVersion, version = v.version] {
    const QString primary = shell::rgb(shell::theme().colorScheme.primary).name();
    // The label reads rich text, so the versions are escaped to show markup characters as they
    // are. Passing all three to one arg() call keeps a "%1" inside a version from being replaced.
    body->setText(QStringLiteral("当前版本: %1, 最新版本: <span style=\"font-weight:700; color:%2\">%3</span>")
                      .arg(localVersion.toHtmlEscaped(), primary, version.toHtmlEscaped()));
  });
  body->setObjectName("updateBody");
  body->setTextFormat(Qt::RichText);
  body->setStyleSheet("color: black;");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("关闭"));
  close->setObjectName("closeButton");
  auto* get = new QPushButton(QStringLiteral("下载更新"));
  style::followTheme(get, [get] { get->setIcon(shell::icon(icons::download, 18, shell::rgb(shell::theme().colorScheme.primary))); });
  get->setObjectName("downloadButton");
  buttons->addWidget(close);
  buttons->addWidget(get);
  l->addWidget(title);
  l->addWidget(body);
  l->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
  // Captures a copy of the link, since `v` belongs to the check that opened the dialog and is gone
  // by the time of the click.
  QObject::connect(get, &QPushButton::clicked, d, [url = v.downloadUrl] { UpdateCheck::download(url); });
  lastDialogRef() = d;
  Shell::openOnRoot(d);
}

}  // namespace
