#pragma once
// A pointer to a model object kept in an item's data. It is kept as a number, not as void*: a
// view that is dragged from packs every role of its items into the drag's data, and Qt can write
// a number there but not a void* (it would warn "QVariant::save: unable to save type 'void*'").

#include <QVariant>

namespace zyn {

inline QVariant ItemPointerData(const void* object) { return QVariant::fromValue(reinterpret_cast<quintptr>(object)); }

template <typename T>
T* ItemPointer(const QVariant& data) {
  return reinterpret_cast<T*>(data.value<quintptr>());
}

}  // namespace zyn
