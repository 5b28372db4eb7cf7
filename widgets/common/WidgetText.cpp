#include "widgets/common/WidgetText.h"

#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"

#include <QComboBox>

namespace zyn {

QString TranslatedText(const char* germanUtf8) { return ToQString(TranslateFramed(Ansi(germanUtf8))); }

namespace {
// Marks the entry that shows a stored text the box does not offer.
constexpr int kStoredTextRole = Qt::UserRole + 71;
}  // namespace

void SelectOrShowStored(QComboBox* box, const QString& text) {
  if (box->count() > 0 && box->itemData(0, kStoredTextRole).toBool()) box->removeItem(0);
  int at = text.isEmpty() ? -1 : box->findText(text);
  if (at < 0 && !text.isEmpty()) {
    box->insertItem(0, text);
    box->setItemData(0, true, kStoredTextRole);
    at = 0;
  }
  box->setCurrentIndex(at);
}

}  // namespace zyn
