#include "services/info_service.h"

#include <algorithm>

#include "reactive/registry.h"
#include "store/box_loader.h"
#include "store/box_store.h"
#include "utils/log.h"

InfoService::InfoService() : box_(BoxStore::infoBox()) {}

QCoro::Task<> InfoService::init() {
  // A broken record is deleted only when its "id" is the key it is stored under.
  QList<InfoPtr> loaded = loadBox(
      box_, [](const ValueMap& map) { return Info::fromJson(map); }, UndecodableRule::deleteById,
      [](const QString& error) { log::error(QStringLiteral("InfoService init error: ") + error); });
  std::stable_sort(loaded.begin(), loaded.end(), [](const InfoPtr& a, const InfoPtr& b) { return a->createTime > b->createTime; });
  infos.assign(std::move(loaded));
  co_return;
}

InfoService& InfoService::to() { return Registry::instance().find<InfoService>(); }
