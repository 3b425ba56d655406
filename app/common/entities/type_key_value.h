#pragma once

#include <QString>
#include <memory>

#include "enums/block_type.h"
#include "reactive/observable.h"
#include "value/value.h"

// One typed field of an attendee record or a refresh entry. Blocks filled from it share its
// observables, so they are held by pointer.
class TypeKeyValue {
 public:
  explicit TypeKeyValue(const QString& key = {}, BlockType type = BlockType::text, const QString& value = {});

  ObservablePtr<BlockType> type;
  ObservablePtr<QString> key;
  ObservablePtr<QString> value;

  // {"type": kind name, "key", "value"}
  Value toJson() const;
  // "type" must name a block kind, "key" and "value" must be texts; else throws ValueError.
  static TypeKeyValue fromJson(const ValueMap& map);
};

// The label of a template block: the same three stored keys. The input form that validates the key
// belongs to the editor's widgets and is not kept here.
class KeyValueForm {
 public:
  explicit KeyValueForm(const QString& key = {}, BlockType type = BlockType::text, const QString& value = {});

  BlockType type;
  ObservablePtr<QString> key;
  ObservablePtr<QString> value;

  Value toJson() const;
  static KeyValueForm fromJson(const ValueMap& map);
};
