#pragma once
// Counts the paints of the widgets it is installed on as an event filter.

#include <QEvent>
#include <QObject>

namespace zyn::test {

class TPaintCounter : public QObject {
 public:
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Count;
    return false;
  }
};

}  // namespace zyn::test
