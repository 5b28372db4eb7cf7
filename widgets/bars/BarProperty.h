#pragma once
// A published value whose assignment is its setter: a value equal to the stored one is ignored,
// otherwise the new value is stored and the owner's change handler runs once. Reading gives the
// value. `Store` only stores (while a form's settings are being read, or inside the owner).

#include <functional>
#include <utility>

namespace zyn {

template <class T>
class TzbProperty {
 public:
  TzbProperty(T value, std::function<void()> changed) : fValue(std::move(value)), fChanged(std::move(changed)) {}
  TzbProperty(const TzbProperty&) = delete;
  TzbProperty& operator=(const TzbProperty& other) { return *this = other.fValue; }
  TzbProperty& operator=(const T& value) {
    if (value == fValue) return *this;
    fValue = value;
    if (fChanged) fChanged();
    return *this;
  }
  operator T() const { return fValue; }
  const T& Value() const { return fValue; }
  void Store(const T& value) { fValue = value; }

 private:
  T fValue;
  std::function<void()> fChanged;
};

}  // namespace zyn
