#include "form_builder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <limits>
#include <string>
#include <string_view>

#include "luntram/shipped_numbers.h"
#include "panel.h"
#include "qt_text.h"

namespace luntram::ui {
namespace {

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

// The described face exists on Windows only; the program carries the other
// built in, so that the layout never depends on the fonts of the machine.
QFont FormFont() {
  const form::Font& described = form::kFormFont;
  QFont font(FromUtf8(described.carried_face));
  font.setPixelSize(described.pixel_height);
  font.setWeight(QFont::Weight(described.weight));
  font.setItalic(described.italic);
  font.setUnderline(described.underline);
  font.setStrikeOut(described.strike_out);
  return font;
}

// The styles the form draws some roles in, owned by the form.
struct RoleStyles {
  QStyle* lists;
  // Null where the style is missing: the frames keep the form's.
  QStyle* group_frames;
};

RoleStyles MakeRoleStyles(QWidget& form) {
  // Over the application's style, created anew as the proxy owns its base;
  // a style that cannot be created by name leaves the proxy on the desktop
  // style.
  auto* lists = new DropDownListStyle(QStyleFactory::create(form.style()->name()));
  lists->setParent(&form);
  QStyle* frames = QStyleFactory::create(kGroupFrameStyle);
  if (frames != nullptr) frames->setParent(&form);
  return {lists, frames};
}

QWidget* MakeControl(const form::Control& control, QWidget* parent, Separator decimal,
                     const RoleStyles& styles) {
  switch (control.role) {
    case form::Role::GroupFrame: {
      auto* frame = new QGroupBox(FromUtf8(control.caption), parent);
      if (styles.group_frames != nullptr) frame->setStyle(styles.group_frames);
      return frame;
    }
    case form::Role::Edit: {
      auto* edit = new QLineEdit(FromUtf8(form::ShownCaption(control, decimal)), parent);
      // Free text: Qt's default limit would cut a pasted text short.
      edit->setMaxLength(std::numeric_limits<int>::max());
      return edit;
    }
    case form::Role::DropDownList: {
      auto* list = new QComboBox(parent);
      for (const std::string& item : form::ShownItems(control, decimal))
        list->addItem(FromUtf8(item));
      list->setCurrentIndex(-1);
      list->setMaxVisibleItems(form::kDropDownCount);
      list->setStyle(styles.lists);
      return list;
    }
    case form::Role::Button: {
      auto* button = new QPushButton(FromUtf8(control.caption), parent);
      // Neither default nor cancel: Enter presses the button only while it
      // has the focus, and only then does it show the default frame.
      button->setAutoDefault(true);
      return button;
    }
    case form::Role::Panel: {
      auto* panel = new TPanel(parent);
      panel->setCaption(FromUtf8(control.caption));
      return panel;
    }
  }
  Q_UNREACHABLE();
}

std::size_t IndexOf(const form::Control& control) {
  return std::size_t(&control - form::Controls().data());
}

}  // namespace

std::array<QWidget*, form::kControlCount> BuildForm(QWidget& form, Separator decimal) {
  form.setObjectName(FromUtf8(form::kFormName));
  form.setWindowTitle(FromUtf8(form::kFormCaption));
  form.setFont(FormFont());
  form.setBackgroundRole(QPalette::Button);
  form.resize(form::kClientWidth, form::kClientHeight);

  const RoleStyles styles = MakeRoleStyles(form);
  std::array<QWidget*, form::kControlCount> made{};
  for (const form::Control& control : form::Controls()) {
    QWidget* parent = &form;
    if (control.parent != form::kFormName) {
      const form::Control* frame = form::FindControl(control.parent);
      Q_ASSERT(frame != nullptr && IndexOf(*frame) < IndexOf(control));
      parent = made[IndexOf(*frame)];
    }
    QWidget* widget = MakeControl(control, parent, decimal, styles);
    widget->setObjectName(FromUtf8(control.name));
    const form::Bounds& b = control.bounds;
    widget->setGeometry(QRect(b.left, b.top, b.width, b.height));
    if (!control.visible) widget->hide();
    made[IndexOf(control)] = widget;
  }

  const auto cycle = form::TabCycle();
  for (std::size_t i = 1; i < cycle.size(); ++i)
    QWidget::setTabOrder(made[IndexOf(*cycle[i - 1])], made[IndexOf(*cycle[i])]);
  return made;
}

}  // namespace luntram::ui
