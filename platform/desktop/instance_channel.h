#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running instance listens on the local socket named `key` (nvwin::instanceSocketName: beside the
// single-instance lock); a second start sends "show" and waits for the answer before it exits.
class InstanceServer : public QObject {
 public:
  explicit InstanceServer(QString key, QObject* parent = nullptr);
  ~InstanceServer() override;

  // Takes the name over from a killed instance; fails while a live one answers on it.
  bool listen();
  QString serverName() const;

  // Runs `show` for every request; requests that came before a handler was set run it once, at once.
  void setShowHandler(std::function<void()> show);
  int requestsReceived() const { return received_; }

 private:
  void onConnection();
  void onRequest(QLocalSocket* s);

  QString key_;
  QLocalServer* server_;
  std::function<void()> show_;
  bool pending_ = false;
  int received_ = 0;
};

// Asks the instance listening on the socket `key` to show its window. Blocking, needs no event loop. Retries
// until `timeoutMs` passes, since the other instance may still be starting.
bool requestShow(const QString& key, int timeoutMs);
