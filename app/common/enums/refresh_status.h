#pragma once

#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>

// State of one refresh attempt. Stored by member name; the index is the order of the table.
class RefreshStatus {
 public:
  enum Value : std::uint8_t {
    binGenerating,
    binGenerateFailed,
    scanning,
    notFound,
    queueing,
    connecting,
    connectFailed,
    discovering,
    discoverFailed,
    connected,
    transferring,
    transferFailed,
    retrying,
    bluetoothIsTurnedOff,
    transferSuccess,
  };
  static constexpr int count = 15;

  constexpr RefreshStatus(Value v = scanning) : v_(v) {}
  constexpr operator Value() const { return v_; }

  QString name() const;   // member name, the stored form
  QString label() const;  // the Chinese text shown to the user
  QRgb color() const;
  // Colour of the state text: green on success, red on failures and retrying, black otherwise.
  QRgb textTipColor() const;
  // As textTipColor, with blue in place of black (progress bars).
  QRgb progressColor() const;
  // "RefreshStatus.<name>"
  QString debugString() const;

  static constexpr std::array<RefreshStatus, count> values() {
    std::array<RefreshStatus, count> all{};
    for (int i = 0; i < count; ++i) all[i] = RefreshStatus(Value(i));
    return all;
  }
  // The member of that name; `scanning` for any other text, and for null.
  static RefreshStatus fromName(const QString* name);
  static RefreshStatus fromName(const QString& name) { return fromName(&name); }

 private:
  Value v_;
};
