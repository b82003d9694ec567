#include "Unit1.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QWindow>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auto_select.h"
#include "edit_history.h"
#include "entry_window.h"
#include "form_builder.h"
#include "luntram/announcements.h"
#include "luntram/handler_border.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "luntram/table_exports.h"
#include "qt_text.h"
#include "reader_access.h"
#include "table_copy.h"
#include "window_fit.h"
#include "x11_window.h"

TForm1* Form1 = nullptr;

namespace {

using luntram::ui::FromUtf8;

// A fixed dialog frame: title and close button, nothing to minimise,
// maximise or resize (the auto-size fixes the size as well; under X11 the
// window-manager hints say so too, see x11_window.h).
constexpr Qt::WindowFlags kDialogFrame =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The frame the window system has put around the window so far; empty until
// the window manager has framed it (under X11 after mapping).
QMargins KnownFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// The virtual desktop over all monitors, measured from the screen origin.
QSize DesktopSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry().size() : QSize();
}

// The fields of Panel1 .. Panel36, by number.
constexpr std::array<TPanel * TForm1::*, luntram::kLastPanel> kPanelFields = {
    &TForm1::Panel1,  &TForm1::Panel2,  &TForm1::Panel3,  &TForm1::Panel4,  &TForm1::Panel5,
    &TForm1::Panel6,  &TForm1::Panel7,  &TForm1::Panel8,  &TForm1::Panel9,  &TForm1::Panel10,
    &TForm1::Panel11, &TForm1::Panel12, &TForm1::Panel13, &TForm1::Panel14, &TForm1::Panel15,
    &TForm1::Panel16, &TForm1::Panel17, &TForm1::Panel18, &TForm1::Panel19, &TForm1::Panel20,
    &TForm1::Panel21, &TForm1::Panel22, &TForm1::Panel23, &TForm1::Panel24, &TForm1::Panel25,
    &TForm1::Panel26, &TForm1::Panel27, &TForm1::Panel28, &TForm1::Panel29, &TForm1::Panel30,
    &TForm1::Panel31, &TForm1::Panel32, &TForm1::Panel33, &TForm1::Panel34, &TForm1::Panel35,
    &TForm1::Panel36};

// The ladder command's view of the form: input texts as UTF-8, panel
// captions, panel reveals, and stale cells dimmed.
class FormLadderWindow final : public luntram::form::TableWindow {
 public:
  explicit FormLadderWindow(const TForm1& form) : form_(form) {}

  std::string_view ReadText(luntram::Input input) override {
    // The buffer keeps its capacity, so after the first command reading
    // allocates nothing.
    const QString text = InputText(input);
    std::string& buffer = buffers_[std::size_t(input)];
    buffer.resize(std::size_t(encoder_.requiredSpace(text.size())));
    char* const end = encoder_.appendToBuffer(buffer.data(), text);
    buffer.resize(std::size_t(end - buffer.data()));
    return buffer;
  }

  void SetCaption(int panel, std::string_view text) override {
    form_.Panel(panel)->setCaption(FromUtf8(text));
  }

  void ShowPanel(int panel) override { form_.Panel(panel)->setVisible(true); }

  void SetStale(int panel, bool stale) override { form_.Panel(panel)->setDimmed(stale); }

 private:
  QString InputText(luntram::Input input) const {
    switch (input) {
      case luntram::Input::Edit1:
        return luntram::ui::EntryText(*form_.Edit1);
      case luntram::Input::ComboBox1:
        return form_.ComboBox1->currentText();
      case luntram::Input::ComboBox2:
        return form_.ComboBox2->currentText();
      case luntram::Input::ComboBox3:
        return form_.ComboBox3->currentText();
    }
    return {};
  }

  const TForm1& form_;
  QStringEncoder encoder_{QStringEncoder::Utf8};
  std::array<std::string, luntram::kInputCount> buffers_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, kDialogFrame) {
  luntram::ui::InstallReaderAccess();
  shown_decimal_ = luntram::DecimalMark();
  controls_ = luntram::ui::BuildForm(*this, shown_decimal_);
  GroupBox1 = Built<QGroupBox>("GroupBox1");
  GroupBox2 = Built<QGroupBox>("GroupBox2");
  ComboBox1 = Built<QComboBox>("ComboBox1");
  GroupBox3 = Built<QGroupBox>("GroupBox3");
  ComboBox2 = Built<QComboBox>("ComboBox2");
  GroupBox4 = Built<QGroupBox>("GroupBox4");
  ComboBox3 = Built<QComboBox>("ComboBox3");
  Edit1 = Built<QLineEdit>("Edit1");
  Button1 = Built<QPushButton>("Button1");
  for (std::size_t i = 0; i < kPanelFields.size(); ++i)
    this->*kPanelFields[i] = panels_[i] = Built<TPanel>("Panel" + std::to_string(i + 1));

  new luntram::ui::ReaderTable(*this);
  announcer_ = new luntram::ui::ReaderAnnouncer(*this);
  NameForReaders();

  const auto described = luntram::form::Controls();
  for (std::size_t i = 0; i < described.size(); ++i) {
    switch (described[i].role) {
      case luntram::form::Role::Edit: {
        auto* edit = static_cast<QLineEdit*>(controls_[i]);
        new luntram::ui::AutoSelect(edit);
        new luntram::ui::BoundedEditHistory(edit);
        new luntram::ui::CopyOnlySelection(edit);
        // Last, so that it sees the keys first.
        new luntram::ui::EntryWindow(edit);
        break;
      }
      case luntram::form::Role::DropDownList:
        searches_.push_back(new luntram::ui::PrefixSearch(static_cast<QComboBox*>(controls_[i]),
                                                          luntram::form::SteadySearchClock()));
        break;
      default:
        break;
    }
  }
  auto_size_ = new luntram::ui::ClientAutoSize(this);

  auto* copy_table = new QAction(FromUtf8(luntram::form::kCopyTableCaption), this);
  copy_table->setShortcut(QKeySequence::Copy);
  copy_table->setShortcutContext(Qt::WindowShortcut);
  copy_table->setShortcutVisibleInContextMenu(true);
  connect(copy_table, &QAction::triggered, this, [this] { CopyTable(); });
  addAction(copy_table);
  auto* copy_csv = new QAction(FromUtf8(luntram::form::kCopyCsvCaption), this);
  connect(copy_csv, &QAction::triggered, this, [this] { CopyCsv(); });
  auto* copy_orders = new QAction(FromUtf8(luntram::form::kCopyOrdersCaption), this);
  connect(copy_orders, &QAction::triggered, this, [this] { CopyOrders(); });
  for (TPanel* panel : panels_) {
    panel->setContextMenuPolicy(Qt::ActionsContextMenu);
    panel->addAction(copy_table);
    panel->addAction(copy_csv);
    panel->addAction(copy_orders);
  }

  connect(Button1, &QPushButton::clicked, this,
          [this] { luntram::RunHandler([this] { Button1Click(Button1); }); });
}

void TForm1::Button1Click(QObject*) {
  FormLadderWindow window(*this);
  const bool wrote_ladder = stale_.RunCommand(window);
  announcer_->Announce(FromUtf8(luntram::form::CommandAnnouncement(wrote_ladder)));
}

void TForm1::NameForReaders() {
  for (const luntram::form::Control& control : luntram::form::Controls()) {
    auto* widget = findChild<QWidget*>(QString::fromUtf8(control.name.data(), control.name.size()));
    Q_ASSERT(widget != nullptr);
    const QString name = FromUtf8(luntram::form::ReaderName(control));
    const luntram::form::ReaderRole role = luntram::form::ReaderRoleOf(control);
    // A cell's name is its text; what the form names it by is its place.
    if (role == luntram::form::ReaderRole::Cell)
      widget->setAccessibleDescription(name);
    else
      widget->setAccessibleName(name);
    if (auto* panel = qobject_cast<TPanel*>(widget)) panel->setReaderRole(role);
  }
}

TPanel* TForm1::Panel(int number) const {
  return panels_.at(std::size_t(number - luntram::kFirstPanel));
}

void TForm1::ShowShippedNumbers() {
  const luntram::Separator decimal = luntram::DecimalMark();
  ForEachShippedInput([&](const luntram::form::Control& control, QLineEdit* edit, QComboBox* list) {
    if (list != nullptr) SetItemTexts(*list, luntram::form::ShownItems(control, decimal));
    if (edit == nullptr) return;
    const std::optional<std::string> text =
        luntram::form::RelocalizedCaption(control, luntram::ui::EntryText(*edit).toStdString(),
                                          edit->isModified(), shown_decimal_, decimal);
    if (!text) return;
    const bool all_selected = edit->hasSelectedText() && edit->selectedText() == edit->text();
    edit->setText(FromUtf8(*text));
    if (all_selected) edit->selectAll();
  });
  shown_decimal_ = decimal;
}

template <class Visit>
void TForm1::ForEachShippedInput(Visit&& visit) {
  const auto described = luntram::form::Controls();
  for (std::size_t i = 0; i < described.size(); ++i) {
    if (!described[i].shipped_numbers) continue;
    QWidget* input = controls_[i];
    visit(described[i], qobject_cast<QLineEdit*>(input), qobject_cast<QComboBox*>(input));
  }
}

template <class Control>
Control* TForm1::Built(std::string_view name) const {
  const luntram::form::Control* described = luntram::form::FindControl(name);
  Q_ASSERT(described != nullptr);
  auto* control =
      qobject_cast<Control*>(controls_[std::size_t(described - luntram::form::Controls().data())]);
  Q_ASSERT(control != nullptr);
  return control;
}

// A chosen item stays chosen.
void TForm1::SetItemTexts(QComboBox& list, const std::vector<std::string>& texts) {
  Q_ASSERT(qsizetype(texts.size()) == list.count());
  for (std::size_t item = 0; item < texts.size(); ++item)
    list.setItemText(int(item), FromUtf8(texts[item]));
}

QString TForm1::TableText() const {
  if (Panel(luntram::form::TablePanel(0, 0))->isHidden()) return {};
  std::array<std::string, luntram::kLastPanel + 1> captions;
  return FromUtf8(luntram::form::TableText([&](int panel) -> std::string_view {
    return captions[std::size_t(panel)] = Panel(panel)->caption().toStdString();
  }));
}

void TForm1::CopyTable() {
  const QString text = TableText();
  if (text.isEmpty()) return;
  QGuiApplication::clipboard()->setText(text);
  announcer_->Announce(FromUtf8(luntram::form::kTableCopiedAnnouncement));
}

QString TForm1::TableCsv() const {
  if (Panel(luntram::form::TablePanel(0, 0))->isHidden()) return {};
  std::array<std::string, luntram::kLastPanel + 1> captions;
  return FromUtf8(luntram::form::TableCsv([&](int panel) -> std::string_view {
    return captions[std::size_t(panel)] = Panel(panel)->caption().toStdString();
  }));
}

QString TForm1::LadderOrders() const {
  if (Panel(luntram::form::TablePanel(0, 0))->isHidden()) return {};
  // The table shows one command's whole ladder: every cell current, and
  // level 1's profit price written.
  bool complete = !Panel(luntram::ProfitCell(1))->caption().isEmpty();
  for (int cell = luntram::EntryCell(1); cell <= luntram::kLastPanel; ++cell)
    complete = complete && !stale_.IsStale(cell);
  const auto orders = luntram::form::WindowOrders(luntram::CurrentLadderState(), complete);
  return orders ? FromUtf8(*orders) : QString();
}

void TForm1::CopyCsv() {
  const QString text = TableCsv();
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TForm1::CopyOrders() {
  const QString text = LadderOrders();
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TForm1::SetSearchClock(const luntram::ui::SearchClock& clock) {
  for (luntram::ui::PrefixSearch* search : searches_) search->SetClock(clock);
}

void TForm1::setVisible(bool visible) {
  if (visible && !placed_) PlaceAtFirstShowing();
  if (visible && isHidden()) {
    winId();  // the native window, so that its frame can be asked before mapping
    luntram::ui::SetX11FixedDialogFrame(*this);
  }
  QWidget::setVisible(visible);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ShowShippedNumbers();
  if (placed_ && !frame_settled_) {
    if (event->type() == QEvent::Move) SettleFrame(false);
    if (event->type() == QEvent::Paint) SettleFrame(true);
  }
  return QWidget::event(event);
}

// Centres the design size, frame included, then fits to the visible
// controls: the compact window's top edge is where the full window's lies.
void TForm1::PlaceAtFirstShowing() {
  placed_ = true;
  design_client_ = size();
  assumed_frame_ = KnownFrame(*this);
  move(luntram::ui::DesktopCentre(DesktopSize(), design_client_.grownBy(assumed_frame_)));
  auto_size_->Start();
}

// Under X11 the frame is known only after the window manager has framed the
// mapped window, so the placement may have assumed none. The first move after
// mapping, or at the latest the first paint, corrects it once; the user
// cannot have moved the window before then.
void TForm1::SettleFrame(bool last_chance) {
  const QMargins frame = KnownFrame(*this);
  if (frame == assumed_frame_ && !last_chance) return;
  frame_settled_ = true;
  if (frame != assumed_frame_) {
    move(luntram::ui::DesktopCentre(DesktopSize(), design_client_.grownBy(frame)));
  }
}
