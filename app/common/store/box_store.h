#pragma once
// The program's six boxes, opened once at start-up in "<Documents>/Table Files/db" and kept open.

#include <zelt/zelt.h>

#include <QString>
#include <memory>

class BoxStore {
public:
  // "<Documents>/Table Files/db"; throws zelt::BoxError when the platform knows no documents folder.
  static QString defaultFolder();

  // Opens the six boxes in their order, in defaultFolder() or the given folder (tests). Writes the
  // success line with the elapsed time. Throws zelt::BoxError; boxes opened before a failure stay open.
  static void init();
  static void init(const QString& folder);
  // The same with the file calls given (tests make them fail on demand).
  static void init(const QString& folder, std::shared_ptr<zelt::FileIo> io);
  static bool isOpen();

  static zelt::Box& deviceBox();
  static zelt::Box& folderBox();
  static zelt::Box& templateBox();
  static zelt::Box& infoBox();
  static zelt::Box& refreshBox();
  static zelt::Box& refreshLogBox();

  // The box names in their opening order.
  static const QStringList& boxNames();

  // Closes every box and forgets the folder, so a test can start again. The program never calls it.
  static void closeForTests();
};
