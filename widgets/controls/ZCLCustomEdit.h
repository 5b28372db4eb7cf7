#pragma once
// The single-line edit: measuring, painting, horizontal scrolling and caret placement over the
// edit engine, the password character and the automatic height; TZCLEdit is the plain edit.

#include "widgets/controls/ZCLBaseEdit.h"
#include "widgets/controls/ZCLGraph.h"

#include <QCursor>
#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace zyn {

class TZCLButtonLayout;
class TZCLFxCaption;
class TZCLSpeedButton;
class TZCLCustomEdit;
class TZCLEditAutoComplete;

class TZCLSpecialButtons;

// The click of a custom button: the edit's event (sender, the button, its index) and the item's
// (sender, index).
using TZCLOnBtnClick = std::function<void(QObject* Sender, TZCLSpeedButton* button, int index)>;
using TZCLOnCustomBtnClick = std::function<void(QObject* Sender, int index)>;

// One button of a custom-button collection; it owns its speed button (owner and parent: the
// collection's owner; Tag = the item's index) and passes its properties on to it. A change of an
// item lays the owner's buttons out again.
class TZCLSpecialButton {
 public:
  TZCLSpecialButton(TZCLSpecialButtons* collection, int index);
  ~TZCLSpecialButton();
  TZCLOnCustomBtnClick OnClick;
  TZCLSpeedButton* Button() const { return fButton; }
  int Index() const { return fIndex; }
  void SetCaption(const QString& caption);
  void SetGlyph(const QImage& glyph);
  void SetEnabled(bool enabled);
  void SetGroupIndex(int group);
  void SetAllowAllUp(bool value);
  void SetHint(const QString& hint);
  void SetCtlXP(bool value);
  void SetCursor(const QCursor& cursor);
  // The font of the button: the owner's while ParentFont is set.
  void SetFont(const QFont& font);
  void SetParentFont(bool value);
  TZCLButtonLayout& Layout();
  TZCLFxCaption& FontFX();

 private:
  friend class TZCLSpecialButtons;
  void Changed();
  TZCLSpecialButtons* fCollection;
  TZCLSpeedButton* fButton;
  int fIndex;
};

// The custom buttons of an edit (or of another owner), with the owner and an auto-layout flag.
class TZCLSpecialButtons {
 public:
  explicit TZCLSpecialButtons(QWidget* owner) : fOwner(owner) {}
  ~TZCLSpecialButtons();
  QWidget* Owner() const { return fOwner; }
  int Count() const { return static_cast<int>(fItems.size()); }
  TZCLSpecialButton* Items(int index) const { return fItems.at(index).get(); }
  TZCLSpecialButton* Add();
  void Delete(int index);
  void Clear();
  bool AutoLayout() const { return fAutoLayout; }
  void SetAutoLayout(bool value) { fAutoLayout = value; }
  // An item changed: an edit lays its buttons out again; another owner places them in a grid of
  // button-width cells and takes the size the grid needs.
  void Update();

 private:
  QWidget* fOwner;
  std::vector<std::unique_ptr<TZCLSpecialButton>> fItems;
  bool fAutoLayout = true;
};

class TZCLCustomEdit : public TZCLBaseEdit {
  Q_OBJECT
 public:
  explicit TZCLCustomEdit(QWidget* parent = nullptr);
  ~TZCLCustomEdit() override;

  // Setting a new text cuts it to MaxLength, puts the caret at 1, clears the selection and fires
  // OnTextChangedAt and OnChange (not while loading or updating). An equal text changes nothing.
  void SetText(const QString& value);
  QChar PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(QChar value);
  // The edit messages of the engine, and the password character's (EM_SETPASSWORDCHAR sets it from
  // the Windows-1252 character in wParam, EM_GETPASSWORDCHAR answers it).
  std::intptr_t EditMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  QString DisplayText() const { return FDisplayText; }
  // Height from the font (text height * 5 / 4 + 5 with the window border).
  void AdjustHeight();

  // The buttons inside the right edge.
  TZCLOnBtnClick OnBtnClick;
  TZCLSpecialButtons& CustomButtons() { return *FCustomButtons; }
  TZCLSpecialButton* AddCustomButton();
  void DeleteCustomButton(int index);
  int CustomButtonCount() const { return FCustomButtons->Count(); }
  TZCLSpecialButton* CustomButton(int index) const { return FCustomButtons->Items(index); }
  // Whether the buttons follow the edit's CtlXP (else they keep their own, False).
  bool CustomButtonParentCtlXP() const { return FCustomButtonParentCtlXP; }
  void SetCustomButtonParentCtlXP(bool value);
  // With CustomButtonParentCtlXP the buttons take every later change too.
  void SetCtlXP(bool value) override;
  // Places the buttons inside the right edge of the text area.
  void LayoutButtons();
  // The old stored "CustomButtonStyle": sets CustomButtonsStyle; an old themed style switches the
  // first button's CtlXP on.
  void ReadCustomButtonStyle(const QString& name);
  int CustomButtonWidth() const { return FCustomButtonWidth; }
  void SetCustomButtonWidth(int value);
  TZCLUserButtonStyle CustomButtonsStyle() const { return FCustomButtonsStyle; }
  void SetCustomButtonsStyle(TZCLUserButtonStyle value);
  void ButtonClick(int index);

  TZCLEditAutoComplete* AutoComplete() const;
  void SetAutoComplete(TZCLEditAutoComplete* value);

  // Whether a left-aligned text too long for the edit shows its end while the edit has no focus
  // (a path's last folders, where its start is the same for every path); off as constructed.
  bool ShowEndUnfocused() const { return FShowEndUnfocused; }
  void SetShowEndUnfocused(bool value);

 protected:
  int TextOrigin() const;
  // The effective font with the Font3D tracing as character spacing.
  QFont MeasureFont() const;
  int PrefixWidth(int count) const;
  // How far the Font3D effect moves the text: the shadow depth for the sunken styles, the light
  // depth for the raised ones.
  int CaretDepth() const;
  void UpdateCaret() override;
  int CharAtX(int x) override;
  void PaintText(TCanvas& canvas) override;
  void TextSetNotification() override;
  void TextChangedAt(int position) override;
  bool KeyCommand(int key, Qt::KeyboardModifiers modifiers) override;
  bool MayCopy() override { return FPasswordChar.isNull(); }
  void Loaded() override;
  void BevelChanged() override;
  void changeEvent(QEvent* event) override;
  void ShrinkTextArea(TRect& area) override;
  void AfterChange() override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool PopupActive() const;
  bool TextCompletionActive() const;

  std::unique_ptr<TZCLSpecialButtons> FCustomButtons;
  bool FCustomButtonParentCtlXP = false;
  QPointer<TZCLEditAutoComplete> FAutoComplete;
  bool FCompleting = false;
  int FCustomButtonWidth = 16;
  bool FShowEndUnfocused = false;
  TZCLUserButtonStyle FCustomButtonsStyle = ubsIntegrated;
  QChar FPasswordChar;
  bool FAutoSize = false;
  QString FDisplayText;
  // The shown text (password characters) made from the text again.
  void RefreshDisplayText();
};

class TZCLEdit : public TZCLCustomEdit {
  Q_OBJECT
 public:
  explicit TZCLEdit(QWidget* parent = nullptr) : TZCLCustomEdit(parent) {}
};

}  // namespace zyn
