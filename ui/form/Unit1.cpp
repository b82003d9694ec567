#include "Unit1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auto_select.h"
#include "edit_history.h"
#include "luntram/handler_border.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "table_copy.h"
#include "window_fit.h"
#include "x11_window.h"

// uic names the setupUi parameter after the form object, Form1.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_Unit1.h"
#pragma GCC diagnostic pop

TForm1* Form1 = nullptr;

namespace {

// The layout's pixel sizes hold for an 11-pixel sans-serif face; at this
// size every caption fits its control (see the form tests).
constexpr char kFontFamily[] = "Liberation Sans";
constexpr int kFontPixelSize = 11;

// Group frames as an etched rectangle with the caption over its top line.
// Fusion puts the caption above a frame of its own, whose top edge the inputs
// at top 16 would cross.
constexpr char kGroupFrameStyle[] = "Windows";

// A drop-down list opens below the box and shows at most its maxVisibleItems,
// scrolling the rest. Styles that open a closed list as a menu over the box
// (Fusion among them) show every item and ignore that limit.
class DropDownListStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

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

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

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
        return form_.Edit1->text();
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
  std::array<std::string, 4> buffers_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, kDialogFrame) {
  // The generated struct only finds the controls; the form owns them.
  Ui::TForm1 generated;
  generated.setupUi(this);
  GroupBox1 = generated.GroupBox1;
  GroupBox2 = generated.GroupBox2;
  ComboBox1 = generated.ComboBox1;
  GroupBox3 = generated.GroupBox3;
  ComboBox2 = generated.ComboBox2;
  GroupBox4 = generated.GroupBox4;
  ComboBox3 = generated.ComboBox3;
  Edit1 = generated.Edit1;
  Button1 = generated.Button1;
  Panel1 = generated.Panel1;
  Panel2 = generated.Panel2;
  Panel3 = generated.Panel3;
  Panel4 = generated.Panel4;
  Panel5 = generated.Panel5;
  Panel6 = generated.Panel6;
  Panel7 = generated.Panel7;
  Panel8 = generated.Panel8;
  Panel9 = generated.Panel9;
  Panel10 = generated.Panel10;
  Panel11 = generated.Panel11;
  Panel12 = generated.Panel12;
  Panel13 = generated.Panel13;
  Panel14 = generated.Panel14;
  Panel15 = generated.Panel15;
  Panel16 = generated.Panel16;
  Panel17 = generated.Panel17;
  Panel18 = generated.Panel18;
  Panel19 = generated.Panel19;
  Panel20 = generated.Panel20;
  Panel21 = generated.Panel21;
  Panel22 = generated.Panel22;
  Panel23 = generated.Panel23;
  Panel24 = generated.Panel24;
  Panel25 = generated.Panel25;
  Panel26 = generated.Panel26;
  Panel27 = generated.Panel27;
  Panel28 = generated.Panel28;
  Panel29 = generated.Panel29;
  Panel30 = generated.Panel30;
  Panel31 = generated.Panel31;
  Panel32 = generated.Panel32;
  Panel33 = generated.Panel33;
  Panel34 = generated.Panel34;
  Panel35 = generated.Panel35;
  Panel36 = generated.Panel36;
  panels_ = {Panel1,  Panel2,  Panel3,  Panel4,  Panel5,  Panel6,  Panel7,  Panel8,  Panel9,
             Panel10, Panel11, Panel12, Panel13, Panel14, Panel15, Panel16, Panel17, Panel18,
             Panel19, Panel20, Panel21, Panel22, Panel23, Panel24, Panel25, Panel26, Panel27,
             Panel28, Panel29, Panel30, Panel31, Panel32, Panel33, Panel34, Panel35, Panel36};

  NameForReaders();

  shown_decimal_ = luntram::DecimalMark();
  ForEachShippedInput(
      [this](const luntram::form::Control& control, QLineEdit* edit, QComboBox* list) {
        if (edit != nullptr)
          edit->setText(FromUtf8(luntram::form::ShownCaption(control, shown_decimal_)));
        if (list != nullptr)
          SetItemTexts(*list, luntram::form::ShownItems(control, shown_decimal_));
      });

  QFont font(kFontFamily);
  font.setPixelSize(kFontPixelSize);
  setFont(font);
  setBackgroundRole(QPalette::Button);
  // Over the application's style, created anew as the proxy owns its base;
  // a style that cannot be created by name leaves the proxy on the desktop
  // style.
  auto* lists = new DropDownListStyle(QStyleFactory::create(style()->name()));
  lists->setParent(this);
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) {
    list->setStyle(lists);
    // The list view was made under the menu-like style, which turns its
    // scroll bar off for good.
    list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  if (QStyle* frames = QStyleFactory::create(kGroupFrameStyle)) {
    frames->setParent(this);
    for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3, GroupBox4}) group->setStyle(frames);
  }

  searches_ = {new luntram::ui::PrefixSearch(ComboBox1, luntram::form::SteadySearchClock()),
               new luntram::ui::PrefixSearch(ComboBox2, luntram::form::SteadySearchClock()),
               new luntram::ui::PrefixSearch(ComboBox3, luntram::form::SteadySearchClock())};
  new luntram::ui::AutoSelect(Edit1);
  new luntram::ui::BoundedEditHistory(Edit1);
  auto_size_ = new luntram::ui::ClientAutoSize(this);

  new luntram::ui::CopyOnlySelection(Edit1);
  auto* copy_table = new QAction(QStringLiteral("Копировать таблицу"), this);
  copy_table->setShortcut(QKeySequence::Copy);
  copy_table->setShortcutContext(Qt::WindowShortcut);
  copy_table->setShortcutVisibleInContextMenu(true);
  connect(copy_table, &QAction::triggered, this, [this] { CopyTable(); });
  addAction(copy_table);
  for (TPanel* panel : panels_) {
    panel->setContextMenuPolicy(Qt::ActionsContextMenu);
    panel->addAction(copy_table);
  }

  connect(Button1, &QPushButton::clicked, this,
          [this] { luntram::RunHandler([this] { Button1Click(Button1); }); });
}

void TForm1::Button1Click(QObject*) {
  FormLadderWindow window(*this);
  stale_.RunCommand(window);
}

void TForm1::NameForReaders() {
  for (const luntram::form::Control& control : luntram::form::Controls()) {
    auto* widget = findChild<QWidget*>(QString::fromUtf8(control.name.data(), control.name.size()));
    Q_ASSERT(widget != nullptr);
    const std::string name = luntram::form::ReaderName(control);
    widget->setAccessibleName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (auto* panel = qobject_cast<TPanel*>(widget))
      panel->setReaderRole(luntram::form::ReaderRoleOf(control));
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
    const std::optional<std::string> text = luntram::form::RelocalizedCaption(
        control, edit->text().toStdString(), edit->isModified(), shown_decimal_, decimal);
    if (!text) return;
    const bool all_selected = edit->hasSelectedText() && edit->selectedText() == edit->text();
    edit->setText(FromUtf8(*text));
    if (all_selected) edit->selectAll();
  });
  shown_decimal_ = decimal;
}

template <class Visit>
void TForm1::ForEachShippedInput(Visit&& visit) {
  for (const luntram::form::Control& control : luntram::form::Controls()) {
    if (!control.shipped_numbers) continue;
    QWidget* input = findChild<QWidget*>(FromUtf8(control.name));
    Q_ASSERT(input != nullptr);
    visit(control, qobject_cast<QLineEdit*>(input), qobject_cast<QComboBox*>(input));
  }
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
