// The dimmed text of stale cells, measured on the X server's own pixels: on
// the default, a dark and two high-contrast palettes, the text of a cell a
// failed command left stale has a contrast of 4.5:1 or more against the
// cell's face, and less than the current cells' text. Run on a real display
// (on_display.sh starts Xvfb), the screen grabbed as a user sees it.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/text_contrast.h"

namespace {

using luntram::form::ContrastRatio;
using luntram::form::kLeastTextContrast;
using luntram::form::Rgb;

Rgb ToRgb(QRgb pixel) {
  return {std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel))};
}

struct TextContrast {
  Rgb face;
  Rgb text;
  double ratio;
};

// A panel as shown: its face is the colour of the corner just inside the
// bevel, its text the pixel that stands out most from it (the glyphs' full
// colour; their edges are blended with the face).
std::optional<TextContrast> Measure(const QImage& screen, const TPanel& panel) {
  const QRect area(panel.mapToGlobal(QPoint(0, 0)) * panel.devicePixelRatio(),
                   panel.size() * panel.devicePixelRatio());
  if (!screen.rect().contains(area)) return std::nullopt;
  const QRect inside = area.adjusted(2, 2, -2, -2);
  const Rgb face = ToRgb(screen.pixel(inside.topLeft()));
  TextContrast found{face, face, 1.0};
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const Rgb pixel = ToRgb(screen.pixel(x, y));
      const double ratio = ContrastRatio(pixel, face);
      if (ratio > found.ratio) found = {face, pixel, ratio};
    }
  return found;
}

QString Hex(Rgb colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour.red, 2, 16, QLatin1Char('0'))
      .arg(colour.green, 2, 16, QLatin1Char('0'))
      .arg(colour.blue, 2, 16, QLatin1Char('0'))
      .toUpper();
}

QPalette Palette(const QColor& face, const QColor& text, const QColor& disabled_text) {
  QPalette palette = QApplication::style()->standardPalette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, face);
    palette.setColor(group, QPalette::Button, face);
    palette.setColor(group, QPalette::Base, face);
  }
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
  }
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled_text);
  return palette;
}

}  // namespace

class StaleContrastTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    luntram::test::UseCommaSeparators();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs a real X display: run through on_display.sh");
    startup_ = QApplication::palette();
  }

  void staleTextIsReadable_data() {
    QTest::addColumn<QPalette>("palette");
    // The palette the program gets on this display, before any test set one.
    QTest::newRow("default") << startup_;
    // A dark palette as desktops ship it, its disabled text a mid grey.
    QTest::newRow("dark") << Palette(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x7F, 0x7F, 0x7F));
    QTest::newRow("high contrast black") << Palette(Qt::black, Qt::white, QColor(0x80, 0x80, 0x80));
    QTest::newRow("high contrast white") << Palette(Qt::white, Qt::black, QColor(0x80, 0x80, 0x80));
  }

  void staleTextIsReadable() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    luntram::test::Choose(form.ComboBox1, QStringLiteral("0,01"));
    luntram::test::Choose(form.ComboBox2, QStringLiteral("Buy"));
    luntram::test::Choose(form.ComboBox3, QStringLiteral("50"));
    {
      luntram::test::FailureRecorder failures;
      form.Button1->click();
      form.Edit1->setText(QStringLiteral("abc"));
      form.Button1->click();
      QCOMPARE(failures.failures.size(), std::size_t(1));
    }
    // The cells of row 2 are stale, row 1's entry and lot cells current.
    TPanel* stale = form.Panel(luntram::EntryCell(2));
    TPanel* current = form.Panel(luntram::LotCell(1));
    QVERIFY(stale->isDimmed());
    QVERIFY(!current->isDimmed());
    QTest::qWait(200);  // the repaint reaches the server
    QCoreApplication::processEvents();

    const QImage screen = form.screen()->grabWindow(0).toImage();
    const std::optional<TextContrast> dimmed = Measure(screen, *stale);
    const std::optional<TextContrast> normal = Measure(screen, *current);
    QVERIFY(dimmed && normal);
    qInfo().noquote() << QTest::currentDataTag() << "stale" << Hex(dimmed->text) << "on"
                      << Hex(dimmed->face) << QString::number(dimmed->ratio, 'f', 2) << "current"
                      << Hex(normal->text) << QString::number(normal->ratio, 'f', 2);
    QVERIFY2(dimmed->ratio >= kLeastTextContrast,
             qPrintable(QStringLiteral("stale text %1 on %2: %3:1")
                            .arg(Hex(dimmed->text), Hex(dimmed->face))
                            .arg(dimmed->ratio, 0, 'f', 2)));
    // Still told apart from current text by sight.
    QVERIFY(normal->ratio > dimmed->ratio + 1.0);
  }

 private:
  QPalette startup_;
};

QTEST_MAIN(StaleContrastTest)
#include "stale_contrast_test.moc"
