// The table drawn at a fractional scale (the environment sets it): every
// panel's bevel lies on its outermost device pixels, and the bottom bevel of
// row 8 is the window's last pixel row, not the row beyond it.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "Unit1.h"
#include "form_test_support.h"

class FormScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }

  void bevelsCoverThePanelsOutermostPixels() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
      luntram::test::FailureRecorder recorder;
      form.Button1->click();  // no direction chosen: the table shows, empty
      QCOMPARE(recorder.failures.size(), std::size_t(0));
    }
    const QImage image = form.grab().toImage();
    const qreal scale = image.devicePixelRatio();
    QVERIFY2(305 * scale != qRound(305 * scale), "the test needs a fractional scale");
    const QRgb light = form.palette().color(QPalette::Light).rgb();
    const QRgb dark = form.palette().color(QPalette::Dark).rgb();
    QVERIFY(light != dark);

    for (int number = luntram::kFirstPanel; number <= luntram::kLastPanel; ++number) {
      const TPanel* panel = form.Panel(number);
      const QRectF exact(QPointF(panel->geometry().topLeft()) * scale,
                         QSizeF(panel->size()) * scale);
      const int left = qRound(exact.left());
      const int top = qRound(exact.top());
      const int right = qRound(exact.right());    // one past the last column
      const int bottom = qRound(exact.bottom());  // one past the last row
      QVERIFY(right <= image.width() && bottom <= image.height());
      const int x = (left + right) / 2;
      const int y = (top + bottom) / 2;
      const QString where = QString("Panel%1").arg(number);
      QVERIFY2(image.pixel(x, top) == light, qPrintable(where + " top"));
      QVERIFY2(image.pixel(left, y) == light, qPrintable(where + " left"));
      QVERIFY2(image.pixel(x, bottom - 1) == dark, qPrintable(where + " bottom"));
      QVERIFY2(image.pixel(right - 1, y) == dark, qPrintable(where + " right"));
    }
    // Row 8 ends where the window ends.
    QCOMPARE(qRound(305 * scale), image.height());
    QCOMPARE(image.pixel(image.width() / 2, image.height() - 1), dark);
  }
};

QTEST_MAIN(FormScaleTest)
#include "form_scale_test.moc"
