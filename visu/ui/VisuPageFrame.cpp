/*
 * Turns a stored page record into a live frame of controls and back, and lets the designer place
 * and drag controls on it. SetRecord applies the record's properties and creates each child
 * control by class name. Whatever it cannot apply or create it keeps (fKept, fForeign), and
 * MakeRecord writes the live state plus these kept parts, so a round trip loses nothing. Loading
 * and saving wrap these two steps with resource or file bytes and report any failure in a message
 * box. TVisuDesignFrame adds design mode, which it passes to every designer below it, and routes
 * their mouse events to insert, drag and pop up the control menu.
 */
#include "visu/ui/VisuPageFrame.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuControls.h"
#include "widgets/common/ContextMenuPopup.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>

namespace zyn {

namespace {

// The German text is converted with Ansi before TranslatedMessageDlg shows it as an error.
void ShowFailure(const char* german) { TranslatedMessageDlg(Ansi(german), mtError, mbOK); }

}  // namespace

// ---- TVisuBaseFrame -----------------------------------------------------------------------------

TVisuBaseFrame::TVisuBaseFrame(QWidget* parent) : QWidget(parent) {
  // The frame undertakes to paint every pixel itself: paintEvent first fills the whole rect with
  // the window colour.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  SetColor(TVisuColors::clBtnFace);
}

void TVisuBaseFrame::SetColor(int32_t color) {
  fColor = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, VisuColor(color));
  setPalette(pal);
  update();
}

TVisuBaseFrame::~TVisuBaseFrame() = default;

void TVisuBaseFrame::LeaveHost() {
  hide();
  // Detached from its parent but not deleted, so the caller owns it afterwards.
  setParent(nullptr);
}

void TVisuBaseFrame::SetPageName(const std::string& name) {
  Record().Name = name;
  setObjectName(ToQString(name));
}

bool TVisuBaseFrame::SetBitmapData(const std::vector<uint8_t>& bmp) {
  QImage image;
  // Only BMP data is accepted, and the exact bytes are kept so that MakeRecord can write them back
  // unchanged.
  if (!bmp.empty() && image.loadFromData(bmp.data(), int(bmp.size()), "BMP")) {
    fBitmap = image;
    fBitmapData = bmp;
    update();
    return true;
  }
  // Empty or undecodable data also removes any previous picture.
  fBitmap = QImage();
  fBitmapData.clear();
  update();
  return false;
}

void TVisuBaseFrame::SetBitmap(const QImage& image) {
  fBitmap = image;
  fBitmapData.clear();
  if (!image.isNull()) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Re-encoded as BMP, since MakeRecord writes fBitmapData and not the image.
    image.save(&buffer, "BMP");
    fBitmapData.assign(bytes.begin(), bytes.end());
  }
  update();
}

std::vector<TVisuComponent*> TVisuBaseFrame::Controls() const {
  std::vector<TVisuComponent*> controls;
  // Only direct children that are TVisuComponent count, in child order; their own parts are not
  // listed.
  for (QObject* child : children())
    if (auto* c = dynamic_cast<TVisuComponent*>(child)) controls.push_back(c);
  return controls;
}

TComponentRecord TVisuBaseFrame::MakeRecord() const {
  TComponentRecord rec;
  rec.ClassName = Record().ClassName.empty() ? kClassName : Record().ClassName;
  rec.Name = Record().Name;
  auto& props = rec.Properties;
  PutInt(props, "Left", x());
  PutInt(props, "Top", y());
  PutInt(props, "Width", width());
  PutInt(props, "Height", height());
  // The default colour is not written.
  if (fColor != TVisuColors::clBtnFace) PutColor(props, "Color", fColor);
  if (!fBitmapData.empty()) {
    std::vector<uint8_t> data;
    const uint32_t n = uint32_t(fBitmapData.size());
    // A four-byte little-endian length comes before the BMP bytes: for 1000 bytes the prefix is
    // 0xE8, 0x03, 0x00, 0x00.
    for (int i = 0; i < 4; ++i) data.push_back(uint8_t(n >> (8 * i)));
    data.insert(data.end(), fBitmapData.begin(), fBitmapData.end());
    props.push_back({"Bitmap.Data", TFilerValue::Binary(std::move(data))});
  }
  PutBool(props, "Designing", fDesigning);
  PutText(props, "DisplayName", DisplayNameText);
  PutInt(props, "InsertComponent", InsertComponent);
  PutBool(props, "StretchBitmap", StretchBitmap);
  // Properties that SetRecord could not apply go out again exactly as they came in.
  props.insert(props.end(), fKept.begin(), fKept.end());
  for (const TVisuComponent* c : Controls()) rec.Children.push_back(c->MakeRecord());
  // Children whose class was unknown, or whose reading failed, are written unchanged after the
  // live controls.
  rec.Children.insert(rec.Children.end(), fForeign.begin(), fForeign.end());
  return rec;
}

void TVisuBaseFrame::SetRecord(TComponentRecord record) {
  // The classes must be registered before CreateVisuComponent runs.
  RegisterVisuClasses();
  fKept.clear();
  fForeign.clear();
  fBuildError.clear();
  setObjectName(ToQString(record.Name));
  // Resets to the default colour, since a record without "Color" means clBtnFace (MakeRecord omits
  // it).
  SetColor(TVisuColors::clBtnFace);
  auto note = [this](const std::string& text) {
    // Keeps only the first problem; later ones are still handled but not reported.
    if (fBuildError.empty()) fBuildError = text;
  };
  for (const TPropertyRecord& p : record.Properties) {
    try {
      if (p.Name == "Left")
        move(p.Value.AsInteger(), y());
      else if (p.Name == "Top")
        move(x(), p.Value.AsInteger());
      else if (p.Name == "Width")
        resize(p.Value.AsInteger(), height());
      else if (p.Name == "Height")
        resize(width(), p.Value.AsInteger());
      else if (p.Name == "Color")
        SetColor(ReadColorValue(p.Value));
      else if (p.Name == "Designing")
        fDesigning = p.Value.AsBoolean();
      else if (p.Name == "DisplayName")
        DisplayNameText = p.Value.AsString();
      else if (p.Name == "InsertComponent")
        InsertComponent = p.Value.AsInteger();
      else if (p.Name == "StretchBitmap")
        StretchBitmap = p.Value.AsBoolean();
      else if (p.Name == "Bitmap.Data") {
        const std::vector<uint8_t> data = p.Value.AsBinary();
        // The length prefix is skipped unchecked. Fewer than four bytes, or data that is not a
        // BMP, keeps the property as it is.
        if (data.size() < 4 || !SetBitmapData(std::vector<uint8_t>(data.begin() + 4, data.end()))) {
          fKept.push_back(p);
          note(Ansi("Das Hintergrundbild der Seite ist beschädigt"));
        }
      } else
        fKept.push_back(p);
    } catch (const EZYNError& e) {
      // A value of the wrong kind is kept rather than lost, and it is reported.
      fKept.push_back(p);
      note(e.what());
    }
  }
  // The design mode comes from the properties, all read before any child is created, and every
  // child takes it over.
  const bool designing = fDesigning;
  for (const TComponentRecord& child : record.Children) {
    TVisuComponent* c = CreateVisuComponent(child.ClassName, this);
    if (!c) {
      // An unknown class keeps its record, so that record is written again on save.
      fForeign.push_back(child);
      note(Ansi("Klasse ") + child.ClassName + Ansi(" nicht gefunden"));
      continue;
    }
    try {
      c->ReadRecord(child);
      if (auto* d = dynamic_cast<IVisuDesigner*>(c)) d->SetDesigning(designing);
      c->Self()->show();
    } catch (const EZYNError& e) {
      // A control that fails to read is removed again, and its record is kept as foreign.
      delete c->Self();
      fForeign.push_back(child);
      note(e.what());
    }
  }
  // The children are now live controls or foreign records, so the record handed on to TVisuPage
  // carries none.
  record.Children.clear();
  TVisuPage::SetRecord(std::move(record));
  update();
}

int TVisuBaseFrame::EditControlRecords(const TRecordEdit& edit) {
  int changed = 0;
  for (TVisuComponent* c : Controls()) {
    TComponentRecord rec = c->MakeRecord();
    // edit returns how many changes it made, and only a control with changes reads its record
    // back.
    const int n = edit(rec);
    if (n == 0) continue;
    c->ReadRecord(rec);
    c->Self()->update();
    changed += n;
  }
  for (TComponentRecord& rec : fForeign) changed += edit(rec);
  return changed;
}

void TVisuBaseFrame::Clear() {
  NewBitmap();
  std::vector<TVisuComponent*> controls = Controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) delete (*it)->Self();
  fForeign.clear();
  fBuildError.clear();
}

bool TVisuBaseFrame::ReadResource(const std::vector<uint8_t>& resource, std::string& failure) {
  TComponentRecord rec = RecordFromResource(resource, &failure);
  // A record counts as read when it has a class name, even if building it had problems.
  const bool read = !rec.ClassName.empty();
  if (read) SetRecord(std::move(rec));
  // A failure in the resource itself takes precedence over the first build problem.
  if (failure.empty()) failure = fBuildError;
  return read;
}

bool TVisuBaseFrame::LoadFromStream(const std::vector<uint8_t>& resource) {
  // Clears the frame first, so a read that fails at once leaves the frame empty.
  Clear();
  std::string failure;
  ReadResource(resource, failure);
  move(0, 0);
  // Any failure, even in a single property, gives false and a message, although the rest of the
  // page has been built.
  if (failure.empty()) return true;
  ShowFailure("Fehler beim Laden des Frames");
  return false;
}

std::vector<uint8_t> TVisuBaseFrame::SaveToStream() const {
  try {
    return ResourceBytes(MakeRecord(), Name());
  } catch (const EZYNError&) {
    ShowFailure("Fehler beim Schreiben des Frames");
    return {};
  }
}

void TVisuBaseFrame::NewBitmap() {
  fBitmap = QImage();
  fBitmapData.clear();
  update();
}

void TVisuBaseFrame::ClearBitmap() { NewBitmap(); }

bool TVisuBaseFrame::LoadPageFile(const std::string& fileName) {
  Clear();
  std::string failure;
  bool read = false;
  try {
    read = ReadResource(ReadFileBytes(fileName), failure);
  } catch (const EZYNError& e) {
    failure = e.what();
  }
  if (QWidget* main = MainFormWidget()) {
    const QRect r = main->contentsRect();
    // A width of r.right() + 1 equals r.left() + r.width(): for a rect at (0, 0) of 800 × 600 the
    // frame gets 800 × 600.
    setGeometry(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  }
  update();
  // The return value tells only whether a record was read; a message follows any failure.
  if (!failure.empty()) ShowFailure("Fehler beim Laden der Seite");
  return read;
}

bool TVisuBaseFrame::SavePageFile(const std::string& fileName) const {
  try {
    TVisuPage::SaveToFile(fileName);
    return true;
  } catch (const EZYNError&) {
    ShowFailure("Fehler beim Schreiben des Frames");
    return false;
  }
}

void TVisuBaseFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (fBitmap.isNull()) return;
  // Stretched over the whole frame, or drawn at its natural size from the top left.
  if (StretchBitmap)
    p.drawImage(rect(), fBitmap);
  else
    p.drawImage(QPoint(0, 0), fBitmap);
}

// ---- TVisuDesignFrame ---------------------------------------------------------------------------

TVisuDesignFrame::TVisuDesignFrame(QWidget* parent) : TVisuBaseFrame(parent), fHooks(new TVisuDesignHooks(this)) {
  // -1 means no control is waiting to be inserted.
  InsertComponent = -1;
  // Asks for a navigation button's caption in InsertControl; it is a std::function, so it can be
  // replaced.
  AskCaption = [](const std::string& caption, const std::string& prompt, const std::string& def) {
    return FromQString(InputBox(ToQString(caption), ToQString(prompt), ToQString(def)));
  };
}

void TVisuDesignFrame::NewClientBitmap() {
  QImage image(contentsRect().size(), QImage::Format_RGB32);
  // An empty contents rect gives a null image, and the picture is then just removed.
  if (image.isNull()) {
    NewBitmap();
    return;
  }
  image.fill(Qt::white);
  SetBitmap(image);
}

TComponentRecord TVisuDesignFrame::MakeRecord() const {
  TComponentRecord rec = TVisuBaseFrame::MakeRecord();
  // The stored page always opens in run mode, whatever mode it is designed in.
  rec.SetProperty("Designing", TFilerValue::Boolean(false));
  return rec;
}

void TVisuDesignFrame::SetRecord(TComponentRecord record) {
  const bool designing = fDesigning;
  TVisuBaseFrame::SetRecord(std::move(record));
  // The base SetRecord may have switched the frame and its children to run mode from the record's
  // "Designing"; design mode is then put back on all of them.
  if (designing && !fDesigning) SetDesigning(true);
}

template <class F>
void TVisuDesignFrame::ForEachDesigner(F&& f) {
  // Depth first: a control, then its own parts.
  std::function<void(QObject*)> walk = [&](QObject* parent) {
    // Visits every descendant, not only the direct children, so a control's own parts that are
    // designers are reached too.
    for (QObject* child : parent->children()) {
      if (auto* d = dynamic_cast<IVisuDesigner*>(child)) f(d);
      walk(child);
    }
  };
  walk(this);
}

void TVisuDesignFrame::SetDesigning(bool on) {
  if (on == fDesigning) return;
  fDesigning = on;
  ForEachDesigner([on](IVisuDesigner* d) { d->SetDesigning(on); });
}

void TVisuDesignFrame::HookDesignMouse() {
  auto down = [this](QWidget* s, QMouseEvent* e) { DesignMouseDown(s, e); };
  auto move = [this](QWidget* s, QMouseEvent* e) { DesignMouseMove(s, e); };
  auto up = [this](QWidget* s, QMouseEvent* e) { DesignMouseUp(s, e); };
  // The frame itself and every designer below it report their mouse to the same three handlers.
  fHooks->SetMouse(down, up, move);
  ForEachDesigner([&](IVisuDesigner* d) { d->SetMouseHandler(down, up, move); });
}

void TVisuDesignFrame::SetDragDropHandlers(TVisuDragOverEvent over, TVisuDragDropEvent drop) {
  ForEachDesigner([&](IVisuDesigner* d) { d->SetDragDropHandler(over, drop); });
}

void TVisuDesignFrame::DesignMouseDown(QWidget* sender, QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (sender == this) {
    // A left click on the free page inserts the control chosen in InsertComponent at the click
    // point.
    if (e->button() == Qt::LeftButton && InsertComponent != -1) InsertControl(InsertComponent, at.x(), at.y());
    // A control without the designer's mouse (the key pad, the user administration) passes its
    // right clicks on to the page: the menu is for that control.
    if (e->button() == Qt::RightButton) {
      // Climbs up from the widget under the click to the control placed on the page, which is the
      // direct child of the frame.
      QWidget* control = childAt(at);
      while (control && control->parentWidget() != this) control = control->parentWidget();
      auto* component = dynamic_cast<TVisuComponent*>(control);
      if (component && !component->Hooks().HasMouse()) {
        fPopup = control;
        if (ControlMenu) PopupContextMenu(*ControlMenu, mapToGlobal(at));
      }
    }
    return;
  }
  if (e->button() == Qt::LeftButton) {
    fDragStart = at;
    fDragging = true;
    // Only a designer can be dragged; a press on anything else starts a drag that moves nothing.
    fDragged = dynamic_cast<IVisuDesigner*>(sender) ? sender : nullptr;
  } else if (e->button() == Qt::RightButton) {
    // The menu acts on the control placed on the page: the frame, not one of its own buttons.
    QWidget* control = sender;
    while (control && control->parentWidget() != this) control = control->parentWidget();
    fPopup = control;
    // fPopup tells the menu's actions which control was clicked.
    if (ControlMenu) PopupContextMenu(*ControlMenu, sender->mapToGlobal(at));
  }
}

void TVisuDesignFrame::DesignMouseMove(QWidget* sender, QMouseEvent* e) {
  if (!fDragging || !(e->buttons() & Qt::LeftButton) || sender == this) return;
  auto* d = dynamic_cast<IVisuDesigner*>(sender);
  if (!d || sender != fDragged) return;
  const QPoint at = e->position().toPoint();
  const QPoint before = sender->pos();
  // at is in the sender's coordinates, so the control moves by the distance from the press point:
  // pressed at (10, 10) and now at (15, 12), a control at (100, 50) goes to (105, 52).
  d->SetPosition(at.x() + sender->x() - fDragStart.x(), at.y() + sender->y() - fDragStart.y());
  // OnModified fires only when the control really moved.
  if (sender->pos() != before && OnModified) OnModified();
}

void TVisuDesignFrame::DesignMouseUp(QWidget*, QMouseEvent*) {
  fDragging = false;
  fDragged = nullptr;
}

TVisuComponent* TVisuDesignFrame::InsertControl(int index, int x, int y) {
  TVisuComponent* c = CreatePaletteControl(index, this);
  if (c) {
    // The casts rely on the palette creating a TExitButton for index 17 and a
    // TVisuSTMConnectButton for 18 and 19.
    if (index == 17) static_cast<TExitButton*>(c)->SetCaption(TranslateText("Beenden"));
    if (index == 18 || index == 19) {
      auto* b = static_cast<TVisuSTMConnectButton*>(c);
      b->ConnectType = index == 18 ? TConnectType::ctConnect : TConnectType::ctDisconnect;
      b->SetCaption(TranslateText(index == 18 ? "Anmelden" : "Abmelden"));
    }
    if (auto* b = dynamic_cast<TVisuPushButton*>(c)) b->FitCaption();
    auto* d = dynamic_cast<IVisuDesigner*>(c);
    // A control that cannot be designed is deleted, and null is returned.
    if (!d) {
      delete c->Self();
      c = nullptr;
    } else {
      d->SetPosition(x, y);
      d->SetParent(this);
      if (auto* nav = dynamic_cast<TNavigationButton*>(c)) {
        nav->SetCaption(AskCaption(TranslateText("Bezeichnung eingeben"),
                                   TranslateText(Ansi("Bitte geben Sie die Bezeichnung für")) + "\r\n" +
                                       TranslateText("den Navigationsbutton ein"),
                                   TranslateText("unbenannt")));
        nav->FitCaption();
      }
      d->SetDesigning(fDesigning);
      auto down = [this](QWidget* s, QMouseEvent* e) { DesignMouseDown(s, e); };
      auto move = [this](QWidget* s, QMouseEvent* e) { DesignMouseMove(s, e); };
      auto up = [this](QWidget* s, QMouseEvent* e) { DesignMouseUp(s, e); };
      // The new control gets the same mouse handlers that HookDesignMouse gives the others.
      d->SetMouseHandler(down, up, move);
      if (OnNewControl) OnNewControl(this, c);
      if (OnModified) OnModified();
    }
  }
  update();
  // Reset in every case, also when nothing was created, so one click inserts at most one control.
  InsertComponent = -1;
  return c;
}

std::unique_ptr<TVisuPage> MakeVisuDesignPage() {
  auto page = std::make_unique<TVisuDesignFrame>();
  // The page is handed out in design mode.
  page->SetDesigning(true);
  return page;
}

}  // namespace zyn
