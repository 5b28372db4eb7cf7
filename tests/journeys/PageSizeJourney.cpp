// Every page of the side bar at the programme's own size (640 x 480) and at 800 x 600: each control
// of the page lies in sight, or comes into sight by scrolling the page's own scroll areas; none is
// cut off by its parent or hidden under another widget; a grid shows rows to type into, a list
// its entries whole and a label its text whole.

#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "tests/journeys/Journey.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/common/Mkgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <string>
#include <vector>

namespace zyn::test {
namespace {

class PageSize : public TJourney {
 protected:
  // The programme's own controls that take clicks without the focus (a day mask): its own widget
  // classes that hold no other widget.
  static bool OwnControl(const QWidget* w) {
    if (!QByteArray(w->metaObject()->className()).startsWith("zyn::T")) return false;
    for (const QObject* child : w->children())
      if (child->isWidgetType()) return false;
    return true;
  }

  // The controls a user works with: buttons, fields, lists, tab bars and every other widget that
  // takes the focus; the parts of a control (a combo box's edit, a list's editors, scroll bars)
  // count with their control.
  static std::vector<QWidget*> Controls(QWidget* page) {
    std::vector<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || qobject_cast<QScrollBar*>(w)) continue;
      bool part = false;
      for (QWidget* a = w->parentWidget(); a && a != page && !part; a = a->parentWidget())
        part = qobject_cast<QAbstractItemView*>(a) || qobject_cast<QComboBox*>(a) || qobject_cast<QAbstractSpinBox*>(a) ||
               qobject_cast<QAbstractButton*>(a) || qobject_cast<QTextEdit*>(a) || qobject_cast<QPlainTextEdit*>(a) ||
               qobject_cast<QTabBar*>(a);
      if (part) continue;
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                           qobject_cast<QTabBar*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                           w->focusPolicy() != Qt::NoFocus || OwnControl(w);
      if (control && w->width() > 0 && w->height() > 0) controls.push_back(w);
    }
    return controls;
  }

  // Why the control is not in sight ("" when it is): each of its parents up to the page host shows
  // it whole, or, where it is larger than that parent, shows it over the parent's whole extent; and
  // the centre of what shows of it is the control's, not another widget's on top of it.
  std::string NotInSight(QWidget* control) const {
    TFrameManager* host = Main().FM;
    QRect shown(QPoint(0, 0), control->size());  // in the control's coordinates
    for (QWidget* a = control->parentWidget(); a; a = a->parentWidget()) {
      QRect area = a->rect();
      if (a == host) area = host->contentsRect();
      const QRect inA(control->mapTo(a, shown.topLeft()), shown.size());
      const QRect clip = inA & area;
      const bool wide = inA.width() > area.width(), high = inA.height() > area.height();
      if (clip.isEmpty() || (!wide && clip.width() != inA.width()) || (!high && clip.height() != inA.height()))
        return std::string("cut by ") + a->metaObject()->className() + std::string(" ") + a->objectName().toStdString() + " at " +
               std::to_string(inA.x()) + "," + std::to_string(inA.y()) + " size " + std::to_string(inA.width()) + "x" +
               std::to_string(inA.height()) + " in " + std::to_string(area.width()) + "x" + std::to_string(area.height());
      shown = QRect(control->mapFrom(a, clip.topLeft()), clip.size());
      if (a == host) break;
    }
    QWidget* hit = host->childAt(control->mapTo(host, shown.center()));
    if (hit != control && !control->isAncestorOf(hit))
      return std::string("covered by ") + (hit ? hit->metaObject()->className() + std::string(" ") + hit->objectName().toStdString() : "nothing");
    return {};
  }

  // Why a button's caption is cut ("" when it is whole): the button is narrower than its caption
  // needs.
  static std::string Squeezed(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || button->text().isEmpty()) return {};
    const int needed = button->minimumSizeHint().width();
    if (button->width() >= needed) return {};
    return "the caption \"" + button->text().toStdString() + "\" needs " + std::to_string(needed) + " pixels, the button is " +
           std::to_string(button->width()) + " wide";
  }

  // Why a grid or a list cannot be used ("" when it can): a grid shows at least two whole rows to
  // type into (one when it has one), a list shows each entry in sight whole, its text not cut by
  // the list's edge or by its column.
  static std::string Unusable(QWidget* control) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view || !view->model()) return {};
    const QAbstractItemModel& model = *view->model();
    const QRect port = view->viewport()->rect();
    if (auto* grid = qobject_cast<QTableView*>(view)) {
      // The programme's grids hold their caption row as their first row.
      auto* own = qobject_cast<TMKGrid*>(grid);
      const int first = own ? own->FixedRows() : 0;
      const int rows = model.rowCount(grid->rootIndex());
      if (rows <= first) return {};
      int whole = 0;
      for (int r = first; r < rows; ++r) {
        const int top = grid->rowViewportPosition(r);
        if (!grid->isRowHidden(r) && top >= 0 && top + grid->rowHeight(r) <= port.height()) ++whole;
      }
      const int wanted = std::min(rows - first, 2);
      if (whole >= wanted && port.width() >= 40) return {};
      return "the grid shows " + std::to_string(whole) + " whole rows to type into of " + std::to_string(rows - first) +
             " in " + std::to_string(port.width()) + "x" + std::to_string(port.height());
    }
    auto* tree = qobject_cast<QTreeView*>(view);
    const int columns = tree && !tree->isHeaderHidden() ? model.columnCount(tree->rootIndex()) : 1;
    for (QModelIndex index = view->indexAt(QPoint(1, 1)); index.isValid();
         index = tree ? tree->indexBelow(index) : model.index(index.row() + 1, 0, index.parent())) {
      const QRect row = view->visualRect(index);
      if (row.top() >= port.height()) break;
      if (row.bottom() > port.height()) break;  // the last, partly shown entry is scrolled to
      for (int c = 0; c < columns; ++c) {
        const QModelIndex cell = index.siblingAtColumn(c);
        const QString text = cell.data().toString();
        if (text.isEmpty() || (tree && tree->isColumnHidden(c))) continue;
        const QRect rect = view->visualRect(cell);
        const int needed = view->sizeHintForIndex(cell).width();
        const int right = columns == 1 ? port.width() : rect.right() + 1;
        const int room = std::min(right, port.width()) - rect.left();
        if (needed > room + 1)
          return "the entry \"" + text.toStdString() + "\" needs " + std::to_string(needed) + " pixels, it has " +
                 std::to_string(room);
      }
    }
    return {};
  }

  // Why a label's text is cut ("" when it is whole): a one-line label is narrower than its text, a
  // wrapped one lower than its lines.
  static std::string CutLabel(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return {};
    if (!label->wordWrap()) {
      const QString text = label->text().remove(QLatin1Char('&')).split(QLatin1Char('\n')).first();
      const int needed = label->fontMetrics().horizontalAdvance(text);
      if (label->contentsRect().width() >= needed) return {};
      return "needs " + std::to_string(needed) + " pixels, has " + std::to_string(label->contentsRect().width());
    }
    const int needed = label->heightForWidth(label->width());
    if (label->height() >= needed) return {};
    return "needs " + std::to_string(needed) + " pixels high, has " + std::to_string(label->height());
  }

  // Scrolls the control into sight as a user scrolls to it: the scroll areas it lies in (inner
  // first).
  void ScrollTo(QWidget* control) {
    for (QWidget* a = control->parentWidget(); a; a = a->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(a); area && area->widget() && area->widget()->isAncestorOf(control)) {
        // The whole control (the area's own call would bring only a field's text cursor into sight).
        const QPoint centre = control->mapTo(area->widget(), control->rect().center());
        area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
      }
    QApplication::processEvents();
  }

  // The pages of the main window's page table that the side bar shows, in the table's order (the
  // open page aside: it has its file dialog).
  std::vector<std::string> SideBarPages() const {
    std::vector<std::string> pages;
    for (const TFrameRegistration& row : MainFrameTable()) {
      const TzbSideBarItem* item = SideBarItemOf(row.Key);
      if (item && item->Group().Visible() && std::string(row.Key) != "FrOpen") pages.emplace_back(row.Key);
    }
    return pages;
  }
};

TEST_F(PageSize, EveryControlOfEveryPageIsInSightOrReachedByScrolling) {
  StartProgram();
  // Two control modules and a display panel: every item of the side bar has something to show.
  OpenFixtureProject("Servicehaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  AlwaysOnDialog(QStringLiteral("Das Steuermodul konnte nicht angesprochen werden"),
                 [this](QWidget* box) { ClickButton(box, QStringLiteral("Abbrechen")); });
  AlwaysAnswer(QStringLiteral("übernommen"), QStringLiteral("Nein"));
  const std::vector<std::string> pages = SideBarPages();
  for (const QSize size : {QSize(640, 480), QSize(800, 600)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    ASSERT_NO_FATAL_FAILURE(ResizeWindow(size));
    for (const std::string& key : pages) {
      SCOPED_TRACE(key);
      SideBarClick(key);
      ASSERT_TRUE(WaitForPage(key)) << "shown instead: " << CurrentPage();
      ASSERT_TRUE(WaitForDialogsHandled());
      QWidget* page = Main().FM->GetFrame(QString::fromStdString(key));
      ASSERT_TRUE(page);
      ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }));
      QApplication::processEvents();
      bool shot = false;
      for (QWidget* control : Controls(page)) {
        std::string why = NotInSight(control);
        if (!why.empty()) {
          ScrollTo(control);
          why = NotInSight(control);
        }
        EXPECT_EQ(why, "") << control->metaObject()->className() << " " << control->objectName().toStdString();
        const std::string squeezed = Squeezed(control);
        EXPECT_EQ(squeezed, "") << control->metaObject()->className() << " " << control->objectName().toStdString();
        const std::string unusable = why.empty() ? Unusable(control) : std::string();
        EXPECT_EQ(unusable, "") << control->metaObject()->className() << " " << control->objectName().toStdString();
        if ((!why.empty() || !squeezed.empty() || !unusable.empty()) && !shot) {
          shot = true;
          Screenshot("PageSize-" + key + "-" + std::to_string(size.width()));
        }
      }
      // Every label of the page shows its text whole (scrolled into sight with its page).
      for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        const std::string cut = CutLabel(label);
        EXPECT_EQ(cut, "") << "the label \"" << label->text().toStdString() << "\" " << label->objectName().toStdString();
        if (!cut.empty() && !shot) {
          shot = true;
          Screenshot("PageSize-" + key + "-" + std::to_string(size.width()));
        }
      }
    }
  }
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
