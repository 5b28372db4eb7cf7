/*
 * Three list pages edit a control module's clocks, one page per clock kind. Daily clocks have a
 * shared day mask, two times and an initialisation flag; weekly clocks have one weekday and time
 * to switch on and one to switch off; blind-motor clocks have weekday sets to raise and to lower.
 * TFrUhren builds what all three share: the kind's page texts and object name, the scrolling
 * details, weekday boxes wired to BoxChanged and InvalidTime, the preset menu, and the check of
 * every registered time edit in ValidateInput. Each kind fills and clears its own widgets and
 * stores user changes in the selected clock only while Updating() is false, then calls Changed.
 */
#include "frames/FrUhren.h"

#include "frames/PageText.h"
#include "model/ModelText.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/Translation.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WeekdayBox.h"
#include "widgets/common/ZYNDayMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace zyn {

namespace {

// One static set of page texts per kind, built on the first call; any kind other than utTag or
// utWoche gets the blind-motor texts.
const TObjectPageTexts& TextsOf(TUhrenTyp kind) {
  static const TObjectPageTexts day{"UHR",
                                    "Tagesuhr %3.3d",
                                    126,
                                    "Uhren (%3.3d/%3.3d)",
                                    "Die Tagesuhren wurden geändert.",
                                    "Soll die Uhr \"%s\" wirklich gelöscht werden",
                                    true,
                                    true,
                                    3,
                                    "Neues Objekt anlegen",
                                    "Mit der Uhr gehen:"};
  static const TObjectPageTexts week{"UHR",
                                     " Wochenuhr %3.3d ",
                                     126,
                                     "Uhren (%3.3d/%3.3d)",
                                     "Die Wochenuhren wurden geändert.",
                                     "Soll die Uhr \"%s\" wirklich gelöscht werden",
                                     true,
                                     false,
                                     3,
                                     "Neues Objekt anlegen",
                                     "Mit der Uhr gehen:"};
  static const TObjectPageTexts blind{"UHR",
                                      "Rolladenuhr %3.3d",
                                      126,
                                      "Uhren (%3.3d/%3.3d)",
                                      "Die Rolladenuhren wurden geändert.",
                                      "Soll die Uhr \"%s\" wirklich gelöscht werden",
                                      true,
                                      false,
                                      3,
                                      "Neues Objekt anlegen",
                                      "Mit der Uhr gehen:"};
  return kind == TUhrenTyp::utTag ? day : kind == TUhrenTyp::utWoche ? week : blind;
}

// The language identifier of the user's language for the weekday names; German, the programme's
// own language, where the system names none of the known ones.
int UserLanguageId() {
  switch (QLocale::system().language()) {
    case QLocale::English:
      return 0x09;
    case QLocale::French:
      return 0x0C;
    case QLocale::Italian:
      return 0x10;
    case QLocale::Dutch:
      return 0x13;
    case QLocale::Spanish:
      return 0x0A;
    case QLocale::Polish:
      return 0x15;
    case QLocale::Czech:
      return 0x05;
    default:
      return 0x07;
  }
}

const char* NameOf(TUhrenTyp kind) {
  return kind == TUhrenTyp::utTag ? "FrTagesUhren" : kind == TUhrenTyp::utWoche ? "FrWochenUhren" : "FrJRMUhren";
}

}  // namespace

TFrUhren::TFrUhren(TUhrenTyp kind, QWidget* parent)
    : TListPage(
          NameOf(kind), TextsOf(kind), &TSteuermodul::Uhren, [] { return GUhrenObserver.get(); }, parent),
      fKind(kind) {
  GList->setObjectName(QStringLiteral("GJListe"));
  Details->setObjectName(QStringLiteral("TGroup"));
  Details->setTitle(PageText(" Uhrendaten "));
  EName->setObjectName(QStringLiteral("ETName"));
  CAdresse->setObjectName(QStringLiteral("ETAdresse"));
  MRemarks->setObjectName(QStringLiteral("BM"));
  // The daily page has no day rows: its notes keep a small height. On the other pages the notes
  // take the room the day rows leave.
  if (kind == TUhrenTyp::utTag) MRemarks->setMaximumHeight(90);
  // On every clock page the details scroll where the page is lower or narrower than they are.
  Details->layout()->setContentsMargins(4, 4, 4, 4);
  // ScrollDetails returns the scroll area around the details, kept so FitDetailsWidth can size it;
  // the list panel may shrink to kNarrowListWidth to make room for it.
  DetailsScroll = ScrollDetails();
  Panel1->setMinimumWidth(kNarrowListWidth);
}

void TFrUhren::FitDetailsWidth() {
  if (!DetailsScroll) return;
  // Each day box first takes the width its row needs, so the details' minimum size hint already
  // includes the widest row.
  for (TWeekdayBox* b : fDayBoxes) b->setMinimumWidth(b->RowWidth());
  // Room for the vertical scroll bar too, so that a low page never cuts the rows' ends off.
  DetailsScroll->setMinimumWidth(Details->minimumSizeHint().width() + DetailsScroll->verticalScrollBar()->sizeHint().width());
}

void TFrUhren::AddDayBox(TWeekdayBox* b, const char* name, const char* caption, bool on) {
  b->setObjectName(QString::fromLatin1(name));
  b->SetCaption(PageText(caption));
  b->SetEditCaption(PageText("Schaltzeit:"));
  b->setMinimumHeight(70);
  // As high as its rows need: a large window gives its room to the page below the rows, not into the frame.
  b->setSizePolicy(b->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  fDayBoxes.push_back(b);
  // on is captured per box, so a change in the switch-on box goes to EinTage and one in the
  // switch-off box goes to AusTage; the box's time edit is also registered for ValidateInput.
  b->OnChange = [this, b, on](QObject*) { BoxChanged(b, on); };
  b->OnValidateError = [this, b](QObject*) { InvalidTime(b->Edit()); };
  AddTimeEdit(b->Edit());
  AddDetailWidget(b);
}

void TFrUhren::ShowBoxes(const TUhr& clock, TWeekdayBox* on, TWeekdayBox* off) {
  on->SetTime(ToQString(clock.EinZeit()));
  // 0x7F keeps the seven day bits and drops bit 0x80, the bit InitClicked sets on the daily page.
  on->SetDayMask(clock.EinTage & 0x7F);
  off->SetTime(ToQString(clock.AusZeit()));
  off->SetDayMask(clock.AusTage & 0x7F);
}

void TFrUhren::ClearBoxes(TWeekdayBox* on, TWeekdayBox* off, const QString& time) {
  // Both boxes lose all their days and get the same time: 00:00 on the weekly page, 00:01 on the
  // blind-motor page.
  for (TWeekdayBox* b : {on, off}) {
    b->SetDayMask(0);
    b->SetTime(time);
  }
}

void TFrUhren::SetBoxLanguages(std::initializer_list<TWeekdayBox*> boxes, int language) {
  for (TWeekdayBox* b : boxes) b->SetLanguage(language);
}

void TFrUhren::PrepareActivation() {
  // The language is set before the widths are fitted, since the weekday names decide how wide the
  // rows are.
  SetDayLanguage(UserLanguageId());
  FitDetailsWidth();
}

QMenu* TFrUhren::PresetMenu(int which) {
  auto* menu = new QMenu(this);
  // The menu deletes itself once closed, so each right click can build a fresh one.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::pair<const char*, int> presets[] = {{"Täglich", 127}, {"Mo- - Fr.", 31}, {"Sa. + So.", 96}, {"Keine", 0}};
  for (const auto& [text, days] : presets)
    menu->addAction(PageText(text), this, [this, which, days = days] { ApplyPreset(which, days); });
  return menu;
}

bool TFrUhren::ShowsItem(const TZYNBaseObject* object) const {
  // A non-clock object gives a null cast and is not shown; a clock shows only on the page of its
  // own kind.
  const auto* clock = dynamic_cast<const TUhr*>(object);
  return clock && clock->UhrenTyp == fKind;
}

void TFrUhren::BoxChanged(TWeekdayBox* box, bool on) {
  TUhr* clock = SelectedItem();
  // Returns with nothing stored while Updating() is true or no clock is selected; otherwise the
  // box's day mask goes into EinTage or AusTage first, whatever state its time is in.
  if (Updating() || !clock) return;
  (on ? clock->EinTage : clock->AusTage) = box->DayMask();
  // Only a complete time is stored; leaving an incomplete one reports it and resets it to 00:00.
  if (const QString time = box->Edit()->ValidTime(); !time.isEmpty()) {
    // A time the clock rejects by throwing is left unstored, but Changed still runs because the
    // day mask was already stored.
    try {
      on ? clock->SetEinZeit(FromQString(time)) : clock->SetAusZeit(FromQString(time));
    } catch (const std::exception&) {
    }
  }
  Changed();
}

void TFrUhren::InvalidTime(TTimeEdit* edit) {
  // A time is checked only while its clock is shown: leaving the page empties the fields (the
  // focus may still be in one of them), and an emptied field is no input of the user.
  if (Updating() || !SelectedItem() || !isVisible() || !edit->isEnabled()) return;
  TranslatedMessageDlg(FormatText(ModelTranslate("%s ist keine gültige Uhrzeit!"), {FromQString(edit->Text())}),
                       mtError, mbCancel);
  // After the report the edit shows 00:00; the clock itself is not written here.
  edit->SetText(QStringLiteral("00:00"));
}

bool TFrUhren::ValidateInput() {
  // Only the fields of the clock shown that the user can edit hold a time of the user.
  if (!SelectedItem()) return true;
  bool valid = true;
  for (TTimeEdit* edit : fTimeEdits)
    if (edit->isEnabled() && !edit->ValidateEdit()) valid = false;
  return valid;
}

// --- daily clocks ---

TFrTagesUhren::TFrTagesUhren(QWidget* parent) : TFrUhren(TUhrenTyp::utTag, parent) {
  ETTage = new TZYNDayMask;
  ETTage->setObjectName(QStringLiteral("ETTage"));
  ETTage->SetCaption(PageText(" Schalttage "));
  ETTage->SetCaptionAll(PageText("Täglich"));
  ETTage->setMinimumSize(160, 190);
  ETTage->setContextMenuPolicy(Qt::CustomContextMenu);
  // The day mask's presets use which 0, which TFrTagesUhren::ApplyPreset ignores, because its days
  // serve both switching on and switching off.
  connect(ETTage, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PresetMenu(0)->exec(ETTage->mapToGlobal(p)); });
  ETTage->OnChanged = [this](QObject*) {
    TUhr* clock = SelectedItem();
    if (Updating() || !clock) return;
    // The mask's days replace the seven day bits of EinTage while its bit 0x80 is kept, and
    // AusTage takes the days alone: with 0x80 set and Monday to Friday (31) chosen, EinTage
    // becomes 159 and AusTage 31.
    clock->EinTage = (clock->EinTage & 0x80) | ETTage->Value();
    clock->AusTage = ETTage->Value();
    Changed();
  };
  AddDetailRow(QString(), ETTage);
  GBTime = new QGroupBox(PageText(" Schaltzeiten "));
  GBTime->setObjectName(QStringLiteral("GBTime"));
  auto* times = new QFormLayout(GBTime);
  ETEin = new TTimeEdit(GBTime);
  ETEin->setObjectName(QStringLiteral("ETEin"));
  ETAus = new TTimeEdit(GBTime);
  ETAus->setObjectName(QStringLiteral("ETAus"));
  for (TTimeEdit* e : {ETEin, ETAus}) {
    e->SetEditMask(QStringLiteral("!90:00;1; "));
    // e == ETEin tells TimeEdited whether to set the switch-on or the switch-off time.
    e->OnChange = [this, e](QObject*) { TimeEdited(e, e == ETEin); };
    e->OnValidateError = [this, e](QObject*) { InvalidTime(e); };
    AddTimeEdit(e);
  }
  times->addRow(PageText("Einschaltzeit:"), ETEin);
  times->addRow(PageText("Ausschaltzeit:"), ETAus);
  AddDetailWidget(GBTime);
  CBInit = new QCheckBox(PageText("Als Initialisierungs- Uhr verwenden"));
  CBInit->setObjectName(QStringLiteral("CBInit"));
  connect(CBInit, &QCheckBox::clicked, this, [this](bool on) { InitClicked(on); });
  AddDetailWidget(CBInit);
}

void TFrTagesUhren::SetDayLanguage(int language) { ETTage->SetSprache(language); }

void TFrTagesUhren::ApplyPreset(int, int days) {
  TUhr* clock = SelectedItem();
  if (!clock) return;
  // The mask is set inside WhileUpdating. After that an initialisation clock is left unchanged,
  // and any other clock gets the days as both EinTage and AusTage, so 96 gives both of them
  // Saturday and Sunday.
  WhileUpdating([&] { ETTage->SetValue(days); });
  if (clock->IsInitClock()) return;
  clock->EinTage = days;
  clock->AusTage = days;
  Changed();
}

void TFrTagesUhren::ShowDetails(TZYNBaseObject* object) {
  TUhr* clock = Item(object);
  ETEin->SetText(ToQString(clock->EinZeit()));
  ETAus->SetText(ToQString(clock->AusZeit()));
  // Bit 0x80 is masked off, so the mask shows only the seven days; the check box shows IsInitClock
  // instead.
  ETTage->SetValue(clock->EinTage & 0x7F);
  CBInit->setChecked(clock->IsInitClock());
}

void TFrTagesUhren::ClearDetails() {
  ETEin->SetText(QString());
  ETAus->SetText(QString());
  ETTage->SetValue(0);
  CBInit->setChecked(false);
}

void TFrTagesUhren::TimeEdited(TTimeEdit* edit, bool on) {
  TUhr* clock = SelectedItem();
  if (Updating() || !clock) return;
  // Only a complete time is stored; leaving an incomplete one reports it.
  const QString time = edit->ValidTime();
  // An incomplete time is left unstored. Unlike in BoxChanged, a time the clock rejects returns
  // before Changed, since nothing else was stored.
  if (time.isEmpty()) return;
  try {
    on ? clock->SetEinZeit(FromQString(time)) : clock->SetAusZeit(FromQString(time));
  } catch (const std::exception&) {
    return;
  }
  Changed();
}

void TFrTagesUhren::InitClicked(bool checked) {
  TUhr* clock = SelectedItem();
  if (Updating() || !clock) return;
  if (checked) {
    // The initialisation clock holds 128 in EinTage and 0 in AusTage, with no days set, and the
    // mask is emptied inside WhileUpdating to match.
    clock->EinTage = 128;
    clock->AusTage = 0;
    WhileUpdating([this] { ETTage->SetValue(0); });
  } else {
    // Unchecking replaces EinTage with the mask's days, which clears bit 0x80.
    clock->EinTage = ETTage->Value();
  }
  Changed();
}

void TFrTagesUhren::UpdatePage() {
  TObjectPage::UpdatePage();
  // Nothing more is done while CBInit is still null.
  if (!CBInit) return;
  bool otherInit = false;
  // fWorkList holds the clocks of every kind. If any clock other than the selected one is an
  // initialisation clock, the box is disabled, unless the selected clock is itself checked, so
  // that it can still be unchecked.
  for (int i = 0; i < fWorkList.Count(); ++i)
    if (fWorkList.GetItem(i) != SelectedItem() && fWorkList.GetItem(i)->IsInitClock()) otherInit = true;
  CBInit->setEnabled(!otherInit || CBInit->isChecked());
  // While the selected clock is the initialisation clock, its days and times can't be edited.
  ETTage->setEnabled(!CBInit->isChecked());
  GBTime->setEnabled(!CBInit->isChecked());
}

// --- weekly clocks ---

TFrWochenUhren::TFrWochenUhren(QWidget* parent) : TFrUhren(TUhrenTyp::utWoche, parent) {
  EWEin = new TOneDay;
  EWAus = new TOneDay;
  EWEin->SetAustext(PageText("Aus"));
  EWAus->SetAustext(PageText("Aus"));
  AddDayBox(EWEin, "EWEin", " Einschalttag ", true);
  AddDayBox(EWAus, "EWAus", " Ausschalttag ", false);
}

void TFrWochenUhren::SetDayLanguage(int language) { SetBoxLanguages({EWEin, EWAus}, language); }

void TFrWochenUhren::ShowDetails(TZYNBaseObject* object) { ShowBoxes(*Item(object), EWEin, EWAus); }

void TFrWochenUhren::ClearDetails() { ClearBoxes(EWEin, EWAus, QStringLiteral("00:00")); }

// --- blind-motor clocks ---

TFrJRMUhren::TFrJRMUhren(QWidget* parent) : TFrUhren(TUhrenTyp::utRollade, parent) {
  EJEin = new TWTSelectBox;
  EJAus = new TWTSelectBox;
  EJEin->SetAlleText(PageText("Alle"));
  EJAus->SetAlleText(PageText("Alle"));
  AddDayBox(EJEin, "EJEin", " Jalousie/Rollade heben  (Einschalten der Uhr) ", true);
  AddDayBox(EJAus, "EJAus", " Jalousie/Rollade senken (Ausschalten der Uhr) ", false);
  // which is 0 for EJEin and 1 for EJAus; PresetMenu passes it on, so ApplyPreset knows which box
  // and field to set.
  for (int which = 0; which < 2; ++which) {
    TWTSelectBox* b = which == 0 ? EJEin : EJAus;
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this,
            [this, b, which](const QPoint& p) { PresetMenu(which)->exec(b->mapToGlobal(p)); });
  }
}

void TFrJRMUhren::SetDayLanguage(int language) { SetBoxLanguages({EJEin, EJAus}, language); }

void TFrJRMUhren::ApplyPreset(int which, int days) {
  TUhr* clock = SelectedItem();
  if (!clock) return;
  // The box is set inside WhileUpdating, and the days are then stored directly in EinTage for
  // which 0 or AusTage for which 1; unlike on the daily page, the other field keeps its value.
  WhileUpdating([&] { (which == 0 ? EJEin : EJAus)->SetDayMask(days); });
  (which == 0 ? clock->EinTage : clock->AusTage) = days;
  Changed();
}

void TFrJRMUhren::ShowDetails(TZYNBaseObject* object) { ShowBoxes(*Item(object), EJEin, EJAus); }

void TFrJRMUhren::ClearDetails() { ClearBoxes(EJEin, EJAus, QStringLiteral("00:01")); }

}  // namespace zyn
