#include "desktop/instance_channel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr QByteArrayView kShow = "show\n";
constexpr QByteArrayView kDone = "ok\n";
constexpr qsizetype kMaxRequest = 64;

}  // namespace

InstanceServer::InstanceServer(QString key, QObject* parent)
    : QObject(parent), key_(std::move(key)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::onConnection);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen() {
  if (server_->listen(key_)) return true;
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  // A socket that answers belongs to a live instance (one started without the runner's lock): keep it.
  QLocalSocket probe;
  probe.connectToServer(key_);
  if (probe.waitForConnected(200)) return false;
  // Left by a killed instance.
  QLocalServer::removeServer(key_);
  return server_->listen(key_);
}

QString InstanceServer::serverName() const { return server_->fullServerName(); }

void InstanceServer::setShowHandler(std::function<void()> show) {
  show_ = std::move(show);
  if (show_ && std::exchange(pending_, false)) show_();
}

void InstanceServer::onConnection() {
  while (QLocalSocket* s = server_->nextPendingConnection()) {
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] { onRequest(s); });
    if (s->bytesAvailable()) onRequest(s);
  }
}

void InstanceServer::onRequest(QLocalSocket* s) {
  if (!s->canReadLine()) {
    if (s->bytesAvailable() > kMaxRequest) s->abort();  // not one of ours
    return;
  }
  if (s->readLine(kMaxRequest) != kShow) {
    s->abort();
    return;
  }
  ++received_;
  if (show_)
    show_();
  else
    pending_ = true;
  s->write(kDone.data(), kDone.size());
  s->flush();
}

bool requestShow(const QString& key, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (true) {
    QLocalSocket socket;
    socket.connectToServer(key);
    if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
      socket.write(kShow.data(), kShow.size());
      if (socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) {
        while (!socket.canReadLine() && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
        }
        if (socket.canReadLine() && socket.readLine(kMaxRequest) == kDone) return true;
      }
    }
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
}
