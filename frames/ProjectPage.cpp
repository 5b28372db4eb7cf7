/*
 * Builds the parts the project pages share: helpers that create a named edit, memo or flat tool
 * button with a translated label or hint, and the page base. The base keeps its component name
 * both as the object name and as the key of the stored side-bar choice. MakeStyleBox must run
 * before LoadStyle, which does nothing while FStyle is still null.
 */
#include "frames/ProjectPage.h"

#include "frames/PageText.h"
#include "model/base/ZYNOptionen.h"
#include "shell/MessageHandler.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace zyn {

QLineEdit* AddFormEdit(QWidget* parent, const char* name, QFormLayout* form, const char* label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  form->addRow(PageText(label), edit);
  return edit;
}

QPlainTextEdit* AddFormMemo(QWidget* parent, const char* name, QFormLayout* form, const char* label) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  form->addRow(PageText(label), memo);
  return memo;
}

QToolButton* MakePageButton(QWidget* parent, const char* name, int standardPixmap, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  // The int is cast straight to QStyle::StandardPixmap, so callers pass a QStyle::SP_ value; the
  // icon comes from the parent's style.
  b->setIcon(parent->style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
  b->setToolTip(PageText(hint));
  b->setAutoRaise(true);
  return b;
}

TProjectPage::TProjectPage(const char* componentName, QWidget* parent) : QWidget(parent), fName(componentName) {
  setObjectName(QString::fromLatin1(componentName));
}

QCheckBox* TProjectPage::MakeStyleBox(QWidget* parent) {
  FStyle = new QCheckBox(PageText("Outlookbar automatisch ausblenden"), parent);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  connect(FStyle, &QCheckBox::clicked, this, [this](bool on) { ApplySideBarStyle(fName, on); });
  return FStyle;
}

void TProjectPage::LoadStyle() {
  if (!FStyle) return;
  // Option 0 under the page's name holds the choice; setChecked does not emit clicked, so the side
  // bar is set explicitly afterwards.
  const bool stored = GetFrameOption(fName, 0);
  FStyle->setChecked(stored);
  ApplySideBarStyle(fName, stored);
}

}  // namespace zyn
