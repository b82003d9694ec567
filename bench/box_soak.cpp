// Soak run of the error box: the window program's own application object and
// main form, the command button clicked N times with an entry text that is no
// number, each error box shown by the program's presenter and dismissed as
// soon as it is open. Prints the resident set size and the heap in use after
// a warm-up and after the N boxes, so that growth per box can be read off.
//
// Usage: box_soak [boxes]   (default 10000; QT_QPA_PLATFORM as for the program)
#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace {

constexpr int kDefaultBoxes = 10000;
// Enough boxes for every cache of the first boxes to be filled.
constexpr int kWarmUpBoxes = 200;

struct Memory {
  long rss_kib = 0;
  std::size_t heap_bytes = 0;
};

Memory Measure() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) memory.rss_kib = std::strtol(line.c_str() + 6, nullptr, 10);
  memory.heap_bytes = mallinfo2().uordblks;
  return memory;
}

// Dismisses the box that the presenter is about to open, once its modal loop
// runs.
void DismissNextBox() {
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::Ok)->click();
  });
}

int ShownBoxes = 0;

QtMessageHandler g_default_message_handler = nullptr;

// The offscreen platform warns at every box that it keeps no size hints.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QStringLiteral("propagateSizeHints"))) return;
  g_default_message_handler(type, context, message);
}

void ClickFailingCommand(int times) {
  for (int i = 0; i < times; ++i) Form1->Button1->click();
}

}  // namespace

int main(int argc, char** argv) {
  const int boxes = argc > 1 ? std::atoi(argv[1]) : kDefaultBoxes;
  if (boxes <= 0) {
    std::fprintf(stderr, "usage: box_soak [boxes > 0]\n");
    return 2;
  }
  g_default_message_handler = qInstallMessageHandler(QuietMessages);
  luntram::InitFloatingPoint();
  luntram::LoadRegionalSeparators();
  luntram::ui::TApplication application(1, argv);
  application.CreateForm(Form1);
  Form1->show();
  Form1->Edit1->setText(QStringLiteral("abc"));
  Form1->ComboBox1->setCurrentIndex(0);
  Form1->ComboBox2->setCurrentIndex(0);
  Form1->ComboBox3->setCurrentIndex(0);
  const luntram::ui::BoxPresenter shown = application.SetBoxPresenter(nullptr);
  application.SetBoxPresenter([&shown](const luntram::ui::BoxContent& box) {
    ++ShownBoxes;
    DismissNextBox();
    shown(box);
  });

  ClickFailingCommand(kWarmUpBoxes);
  QApplication::processEvents();
  const Memory before = Measure();
  ClickFailingCommand(boxes);
  QApplication::processEvents();
  const Memory after = Measure();

  const int expected = kWarmUpBoxes + boxes;
  std::printf("platform %s, %d error boxes after %d warm-up boxes\n",
              qPrintable(QApplication::platformName()), boxes, kWarmUpBoxes);
  std::printf("RSS   before %8ld KiB  after %8ld KiB  growth %+.1f bytes/box\n", before.rss_kib,
              after.rss_kib, static_cast<double>(after.rss_kib - before.rss_kib) * 1024.0 / boxes);
  std::printf(
      "heap  before %8zu B    after %8zu B    growth %+.1f bytes/box\n", before.heap_bytes,
      after.heap_bytes,
      (static_cast<double>(after.heap_bytes) - static_cast<double>(before.heap_bytes)) / boxes);
  if (ShownBoxes != expected) {
    std::fprintf(stderr, "box_soak: %d boxes shown, %d expected\n", ShownBoxes, expected);
    return 1;
  }
  return 0;
}
