/*
 * Presents the form to screen readers as a window holding its inputs, one table and a
 * notification, although its panels are plain sibling widgets. A factory registered with
 * QAccessible picks an interface class by the class name of the object asked about. ReaderTable
 * and ReaderAnnouncer are QObject children of the form that hold the shared state, the panel
 * pointers and the last announced text; the interfaces work out their answers from these and the
 * live widgets when asked. The links must agree both ways: the form leaves out the panels that the
 * table lists, and those panels name the table as their parent. The panels must be made and named
 * before the ReaderTable, which finds them by name.
 */
#include "reader_access.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QPair>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <string>

#include "Unit1.h"
#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "panel.h"
#include "qt_text.h"

namespace luntram::ui {
namespace {

using form::ReaderRole;
using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Qt keeps one interface per object and hands out the same pointer again, which is what lets
// FormAccessible find a child by comparing pointers.
QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Accessible rectangles are in screen coordinates, while a widget's own geometry is relative to
// its parent, hence the mapping of its origin.
QRect GlobalRect(const QWidget& widget) {
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// A role that leaves the switch by break ends as static text, which is also the role a panel
// starts with.
QAccessible::Role AccessibleRole(ReaderRole role) {
  switch (role) {
    case ReaderRole::ColumnHeader:
      return QAccessible::ColumnHeader;
    case ReaderRole::RowHeader:
      return QAccessible::RowHeader;
    case ReaderRole::Cell:
      return QAccessible::Cell;
    // The inputs, the button and the frames are Qt's own widgets, which
    // announce these roles themselves; no panel has them.
    case ReaderRole::Grouping:
    case ReaderRole::Text:
    case ReaderRole::ComboBox:
    case ReaderRole::PushButton:
    case ReaderRole::StaticText:
      break;
  }
  return QAccessible::StaticText;
}

// A panel: a header, a row number or a cell of the reader's table. Without
// it a panel is a plain widget, which readers take for a filler and pass
// over with its caption unread.
class PanelAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
 public:
  explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

  // Guards the cell methods below, which use Place() and Table() without a check: the cell
  // interface is handed out just to a panel that the table holds below its header row. A header
  // panel has row 0 and would report row index -1. The cast to the cell base comes before the
  // pointer turns into void*, since with two bases the addresses differ and the caller casts
  // straight back to the cell type.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface && Place() && Place()->row > 0)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::Role role() const override { return AccessibleRole(Panel().readerRole()); }

  // A cell by its text, for the reviews that speak names; its place, which
  // the table's headers give as well, as its description.
  QString text(QAccessible::Text kind) const override {
    // The name depends on the caption and the dimmed state, the two things whose setters in TPanel
    // send NameChanged for a cell. Other kinds of text, the description among them, come from the
    // widget's own accessible properties.
    if (kind == QAccessible::Name && Panel().readerRole() == ReaderRole::Cell)
      return FromUtf8(form::CellReaderName(Panel().caption().toStdString(), Panel().isDimmed()));
    return QAccessibleWidget::text(kind);
  }

  QAccessibleInterface* parent() const override {
    // While the form has no ReaderTable the panel keeps its widget parent, in step with
    // FormAccessible, which then still lists the panels itself.
    if (const ReaderTable* table = Table()) return Of(const_cast<ReaderTable*>(table));
    return QAccessibleWidget::parent();
  }

  // The cell interface: rows counted from the first ladder level, the
  // row-number panel being column 0 and its row's header.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    // The header sits in row 0 of the same column: a cell at place {3, 2} has At(0, 2) above it
    // and, by rowHeaderCells, At(3, 0) beside it.
    return {Of(Table()->At(0, Place()->column))};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override {
    return {Of(Table()->At(Place()->row, 0))};
  }
  int columnIndex() const override { return Place()->column; }
  // Place counts the header row as row 0 and the table interface does not, so place row 1 is index
  // 0; TableAccessible::cellAt adds the 1 back.
  int rowIndex() const override { return Place()->row - 1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  const TPanel& Panel() const { return *static_cast<const TPanel*>(widget()); }
  // Looked up on each call rather than kept, as the panels exist before the table does. It relies
  // on the panels being direct children of the form.
  const ReaderTable* Table() const {
    const QWidget* form = Panel().parentWidget();
    return form != nullptr ? ReaderTable::Of(*form) : nullptr;
  }
  // Empty both when the form has no table and when the table does not hold this panel.
  std::optional<ReaderTable::Place> Place() const {
    const ReaderTable* table = Table();
    return table != nullptr ? table->PlaceOf(widget()) : std::nullopt;
  }
};

// The table over the 36 panels: its children the header row's panels, then
// each row's, kTableColumns to a row; its rows the eight ladder levels, its
// columns the row number and the three values.
class TableAccessible final : public QAccessibleObject, public QAccessibleTableInterface {
 public:
  explicit TableAccessible(ReaderTable* table) : QAccessibleObject(table) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return nullptr;
  }

  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State state;
    // The corner panel stands for the whole table, so the panels have to be hidden and shown
    // together. isHidden looks at the panel's own setting, so a form not yet shown does not make
    // the table invisible.
    state.invisible = Table().At(0, 0)->isHidden();
    state.readOnly = true;
    return state;
  }
  QString text(QAccessible::Text) const override { return {}; }
  QRect rect() const override {
    QRect extent;
    for (int row = 0; row < form::kTableRows; ++row)
      for (int column = 0; column < int(form::kTableColumns); ++column) {
        const TPanel* panel = Table().At(row, column);
        // Hidden panels add nothing; with none visible the result is a null rectangle.
        if (panel->isVisible()) extent |= GlobalRect(*panel);
      }
    return extent;
  }
  QAccessibleInterface* parent() const override { return Of(&Table().Form()); }
  // Counts the header row too, unlike rowCount: 9 rows of 4 panels make 36 children, of which the
  // table interface has 8 rows.
  int childCount() const override { return form::kTableRows * int(form::kTableColumns); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Row by row: with 4 columns, index 6 is row 6 / 4 = 1, column 6 % 4 = 2. indexOfChild does
    // the reverse, 1 * 4 + 2 = 6, and the two must change together.
    return Of(Table().At(index / int(form::kTableColumns), index % int(form::kTableColumns)));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::optional<ReaderTable::Place> place =
        child != nullptr ? Table().PlaceOf(child->object()) : std::nullopt;
    return place ? place->row * int(form::kTableColumns) + place->column : -1;
  }
  // The point is in screen coordinates, as are the rectangles of the cells; the first child in
  // table order that contains it is taken.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int index = 0; index < childCount(); ++index) {
      QAccessibleInterface* cell = child(index);
      if (cell->rect().contains(x, y)) return cell;
    }
    return nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Indexes come from the reader, and At merely asserts its range, so they are checked here
    // first. Row 0 of the interface is then panel row 1, below the header.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return Of(Table().At(row + 1, column));
  }
  QString columnDescription(int column) const override {
    if (column < 0 || column >= columnCount()) return {};
    return Table().At(0, column)->caption();
  }
  QString rowDescription(int row) const override {
    if (row < 0 || row >= rowCount()) return {};
    return Table().At(row + 1, 0)->caption();
  }
  int columnCount() const override { return int(form::kTableColumns); }
  int rowCount() const override { return form::kTableRows - 1; }
  // Panels cannot be selected: from here on the counts are zero, the lists empty, and requests to
  // select or unselect are refused.
  int selectedCellCount() const override { return 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Nothing to refresh, as no cell is cached here: answers are read from the panels at the time of
  // the question.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  const ReaderTable& Table() const { return *static_cast<const ReaderTable*>(object()); }
};

// The notification: named by the last text announced, of no size, so that
// no review finds it on the screen.
class AnnouncerAccessible final : public QAccessibleObject {
 public:
  explicit AnnouncerAccessible(ReaderAnnouncer* announcer) : QAccessibleObject(announcer) {}

  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  // Read from the announcer when asked, so a reader that comes back after the event gets the
  // latest text.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Announcer().Text() : QString();
  }
  QAccessibleInterface* parent() const override { return Of(&Announcer().Form()); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

 private:
  const ReaderAnnouncer& Announcer() const {
    return *static_cast<const ReaderAnnouncer*>(object());
  }
};

// The form as a window whose children are its widgets but the panels, then
// the table that holds those and the notification.
class FormAccessible final : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = Children();
    // An index outside the list gives null. The list is built anew on each call, so an index holds
    // only as long as the form's children stay the same.
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Gives -1 for what is not in the list, such as a panel that the table holds. The const_cast
    // merely matches the list's element type.
    return int(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  // The base class lists child widgets alone, so the table and the announcer, being plain
  // QObjects, are appended by hand. With n widgets left after the panels are taken out, the table
  // has index n and the announcer n + 1.
  QList<QAccessibleInterface*> Children() const {
    ReaderTable* table = ReaderTable::Of(*widget());
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      // Without a table no panel is dropped, so panels stay reachable as the form's own children
      // until one is made.
      if (child == nullptr || (table != nullptr && table->PlaceOf(child->object()))) continue;
      children.append(child);
    }
    if (table != nullptr) children.append(Of(table));
    if (ReaderAnnouncer* announcer = ReaderAnnouncer::Of(*widget())) children.append(Of(announcer));
    return children;
  }
};

// A list of the form that lies over its frame instead of inside it: as Qt's
// own list on Linux (named by its choice, its item view its one child), and
// labelled by that frame, which Qt finds only around a list. Since its label
// takes the place of its name, its choice is its text as well, which readers
// speak as a list's value.
class FramedListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FramedListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? Of(List().view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == List().view() ? 0 : -1;
  }
  // A point inside the box belongs to the box itself, not to its item view.
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name || kind == QAccessible::Value) {
      // A list with nothing chosen, as BuildForm leaves it with index -1, has an empty text and
      // falls back to the base class's answer.
      const QString chosen = List().currentText();
      if (!chosen.isEmpty()) return chosen;
    }
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // The view is visible just while the list is dropped down, so the state follows the popup
    // without a flag of its own; doAction uses the same test.
    state.expanded = List().view()->isVisible();
    return state;
  }
  Relations relations(QAccessible::Relation match) const override {
    Relations found = QAccessibleWidget::relations(match);
    // `match` is a set of flags: the frame is added to the base class's relations only when labels
    // are among those asked for.
    if (match & QAccessible::Label) {
      if (QWidget* frame = Frame()) found.append({Of(frame), QAccessible::Label});
    }
    return found;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    // Both actions do the same, opening a closed list and closing an open one; other names are
    // ignored.
    if (action != showMenuAction() && action != pressAction()) return;
    QComboBox& list = const_cast<QComboBox&>(List());
    if (list.view()->isVisible())
      list.hidePopup();
    else
      list.showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // The choice as read-only text, with no selection and the caret at its
  // start.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString chosen = List().currentText();
    // A negative or too large end means the end of the text. It is settled before start is clamped
    // to 0 .. end, so the clamp's bounds stay in order: for a choice of 5 characters, (2, -1)
    // gives the last three and (9, 3) gives an empty text.
    if (end < 0 || end > chosen.size()) end = int(chosen.size());
    start = std::clamp(start, 0, end);
    return chosen.mid(start, end - start);
  }
  int characterCount() const override { return int(List().currentText().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // Reports an empty run at the offset, with no attributes.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  const QComboBox& List() const { return *static_cast<const QComboBox*>(widget()); }
  QWidget* Frame() const {
    // BuildForm gives each widget its control's name, so the object name leads back to the control
    // table. A list without a control, a label or a parent gets no frame.
    const form::Control* control = form::FindControl(List().objectName().toStdString());
    const form::Control* frame = control != nullptr ? form::ReaderLabelOf(*control) : nullptr;
    QWidget* parent = List().parentWidget();
    if (frame == nullptr || parent == nullptr) return nullptr;
    // Searched among the list's siblings, as the frame lies beside the list under the same parent,
    // not around it.
    return parent->findChild<QWidget*>(FromUtf8(frame->name), Qt::FindDirectChildrenOnly);
  }
};

// Qt asks with the object's own class name first and then with those of its base classes, so an
// exact comparison also serves derived classes. Null means no answer here and leaves the object to
// Qt's other factories.
QAccessibleInterface* ReaderAccessFactory(const QString& class_name, QObject* object) {
  const auto is = [&](const QMetaObject& type) {
    return class_name == QLatin1String(type.className());
  };
  if (is(TPanel::staticMetaObject)) return new PanelAccessible(static_cast<TPanel*>(object));
  if (is(ReaderTable::staticMetaObject))
    return new TableAccessible(static_cast<ReaderTable*>(object));
  if (is(ReaderAnnouncer::staticMetaObject))
    return new AnnouncerAccessible(static_cast<ReaderAnnouncer*>(object));
  if (is(TForm1::staticMetaObject)) return new FormAccessible(static_cast<QWidget*>(object));
  // Only a list placed directly on the form needs the special interface; one inside a group frame
  // has that frame as its parent and keeps Qt's own.
  if (is(QComboBox::staticMetaObject) && qobject_cast<TForm1*>(object->parent()) != nullptr)
    return new FramedListAccessible(static_cast<QComboBox*>(object));
  return nullptr;
}

}  // namespace

// Called by each TPanel constructor; the static's initialiser runs once, so the factory is
// registered on the first call and later ones do nothing.
void InstallReaderAccess() {
  static const bool installed = [] {
    QAccessible::installFactory(&ReaderAccessFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

// Needs the form's panels made and named already. The pointers are borrowed: the form owns the
// panels as well as this object.
ReaderTable::ReaderTable(QWidget& form) : QObject(&form) {
  for (int row = 0; row < form::kTableRows; ++row)
    for (std::size_t column = 0; column < form::kTableColumns; ++column) {
      const QString name = QStringLiteral("Panel%1").arg(form::TablePanel(row, column));
      // A number 7 from TablePanel is looked up as "Panel7", among the form's direct children
      // alone; a panel moved into a frame would not be found.
      panels_[std::size_t(row)][column] = form.findChild<TPanel*>(name, Qt::FindDirectChildrenOnly);
      Q_ASSERT(panels_[std::size_t(row)][column] != nullptr);
    }
}

// Row 0 is the header row and column 0 the row numbers. The range is asserted, not handled, so
// callers check indexes that come from outside.
TPanel* ReaderTable::At(int row, int column) const {
  Q_ASSERT(row >= 0 && row < form::kTableRows && column >= 0 && column < int(form::kTableColumns));
  return panels_[std::size_t(row)][std::size_t(column)];
}

// Compares addresses without touching the object, so a pointer to some other kind of object may be
// asked about and simply has no place.
std::optional<ReaderTable::Place> ReaderTable::PlaceOf(const QObject* panel) const {
  for (int row = 0; row < form::kTableRows; ++row)
    for (int column = 0; column < int(form::kTableColumns); ++column)
      if (panels_[std::size_t(row)][std::size_t(column)] == panel) return Place{row, column};
  return std::nullopt;
}

// The cast holds because the constructor takes a QWidget as parent; the table must not be given
// another kind of parent later.
QWidget& ReaderTable::Form() const { return *static_cast<QWidget*>(parent()); }

// Null until a table has been made for the form, which the interfaces above test for.
ReaderTable* ReaderTable::Of(const QWidget& form) {
  return form.findChild<ReaderTable*>(QString(), Qt::FindDirectChildrenOnly);
}

ReaderAnnouncer::ReaderAnnouncer(QWidget& form) : QObject(&form) {}

void ReaderAnnouncer::Announce(const QString& text) {
  // Stored before the event goes out, since a reader answers the event by asking for the name,
  // which is this text. The same text announced twice raises the event twice.
  text_ = text;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QWidget& ReaderAnnouncer::Form() const { return *static_cast<QWidget*>(parent()); }

ReaderAnnouncer* ReaderAnnouncer::Of(const QWidget& form) {
  return form.findChild<ReaderAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace luntram::ui
