/*
 * Collects a request until its header block ends, then builds the answer from the public fields as
 * they stand at that moment and closes the connection. The work hangs on socket signals, so the
 * test must keep an event loop running.
 */
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 (or another address) with one canned answer; `stall` keeps every
// request unanswered, `location` makes the answer a redirect.
class LoopbackServer : public QTcpServer {
 public:
  int status = 200;
  QByteArray body;
  QByteArray location;
  bool stall = false;
  QByteArray lastRequestLine;

  explicit LoopbackServer(const QHostAddress& address = QHostAddress::LocalHost) {
    // Port 0 lets the system pick a free one, which base() reads back.
    listen(address, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

 private:
  void answer(QTcpSocket* s) {
    // A request may come in pieces, so bytes gather per socket. This reference points into the
    // hash and dies with the remove below, so the request line is copied out before it.
    QByteArray& buf = pending_[s];
    buf += s->readAll();
    if (!buf.contains("\r\n\r\n")) return;
    lastRequestLine = buf.left(buf.indexOf("\r\n"));
    pending_.remove(s);
    // The request line is already recorded here, and the socket stays open without a reply.
    if (stall) return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\n";
    if (!location.isEmpty()) reply += "Location: " + location + "\r\n";
    reply += "Connection: close\r\n\r\n" + body;
    s->write(reply);
    // Closes once the bytes still waiting to be sent are written.
    s->disconnectFromHost();
  }
  QHash<QTcpSocket*, QByteArray> pending_;
};
