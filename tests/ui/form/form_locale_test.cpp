// The shipped number texts under real locales: the entry price and the lot
// and pips items follow the decimal separator, at creation and when the
// separators are read again, so the defaults compute everywhere; what the
// user typed or chose is kept.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/separators.h"
#include "worked_ladders.h"

namespace {

const QStringList kCommaLots = {"0,01", "0,02", "0,03", "0,05", "0,1", "0,2",
                                "0,3",  "0,5",  "1",    "2",    "3",   "5"};
const QStringList kPointLots = {"0.01", "0.02", "0.03", "0.05", "0.1", "0.2",
                                "0.3",  "0.5",  "1",    "2",    "3",   "5"};
const QStringList kPips = {"50", "100", "150", "200", "250"};

// Reads the separators of a generated locale; the test needs the real data,
// so a missing locale shows as a wrong decimal separator.
void UseLocale(const QString& name) {
  luntram::SetRegionalSeparators(luntram::ReadLocaleNumberFormat(name.toUtf8().constData()));
}

QString Decimal() {
  const std::string_view mark = luntram::DecimalMark().View();
  return QString::fromUtf8(mark.data(), qsizetype(mark.size()));
}

// The separators were read again: the application passes the notice on to
// every window.
void AnnounceLocaleChange() {
  QEvent notice(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &notice);
}

QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int item = 0; item < list->count(); ++item) items.append(list->itemText(item));
  return items;
}

// The worked ladder as a locale with `decimal` shows it (no cell of it
// carries a thousand separator).
QMap<int, QString> Expected(const luntram::test::LadderTable& table, const QString& decimal) {
  QMap<int, QString> cells;
  for (int row = 1; row <= luntram::kLevels; ++row) {
    const luntram::test::LadderRow& texts = table[std::size_t(row - 1)];
    cells[luntram::EntryCell(row)] = QString::fromUtf8(texts.entry).replace(',', decimal);
    cells[luntram::LotCell(row)] = QString::fromUtf8(texts.lot).replace(',', decimal);
    cells[luntram::ProfitCell(row)] = QString::fromUtf8(texts.profit).replace(',', decimal);
  }
  return cells;
}

}  // namespace

class FormLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::InitFloatingPoint(); }
  void cleanup() {
    form_.reset();
    luntram::test::UseCommaSeparators();
  }

  void defaultsComputeInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("direction");
    for (const char* direction : {"Buy", "Sell"}) {
      const QByteArray suffix = QByteArray(" ") + direction;
      QTest::newRow("en_US" + suffix) << "en_US.UTF-8"
                                      << "." << direction;
      QTest::newRow("de_DE" + suffix) << "de_DE.UTF-8"
                                      << "," << direction;
      QTest::newRow("ru_RU" + suffix) << "ru_RU.UTF-8"
                                      << "," << direction;
      QTest::newRow("C" + suffix) << "C"
                                  << "." << direction;
    }
  }
  // The first click on the shipped defaults (first lot, the direction,
  // first pips item) gives the whole table and no failure.
  void defaultsComputeInEveryLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, decimal);
    QFETCH(QString, direction);
    UseLocale(locale);
    QCOMPARE(Decimal(), decimal);
    CreateForm();

    QCOMPARE(form_->Edit1->text(), QString("1,30000").replace(',', decimal));
    QCOMPARE(Items(form_->ComboBox1), decimal == "," ? kCommaLots : kPointLots);
    QCOMPARE(Items(form_->ComboBox2), QStringList({"Buy", "Sell"}));
    QCOMPARE(Items(form_->ComboBox3), kPips);
    QCOMPARE(form_->ComboBox1->currentIndex(), -1);

    luntram::test::FailureRecorder recorder;
    form_->ComboBox1->setCurrentIndex(0);
    luntram::test::Choose(form_->ComboBox2, direction);
    form_->ComboBox3->setCurrentIndex(0);
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(0));
    const luntram::test::LadderTable& ladder =
        direction == "Buy" ? luntram::test::kBuyLadder : luntram::test::kSellLadder;
    QMap<int, QString> captions;
    for (int panel = 13; panel <= luntram::kLastPanel; ++panel)
      captions[panel] = form_->Panel(panel)->caption();
    QCOMPARE(captions, Expected(ladder, decimal));
    QVERIFY(!form_->Panel36->isHidden());
  }

  // Separators read again while the window is open: the shipped texts
  // follow them both ways, the chosen item stays chosen, and a text that
  // is selected as a whole stays selected.
  void shippedTextsFollowTheSeparators() {
    UseLocale("ru_RU.UTF-8");
    CreateForm();
    form_->ComboBox1->setCurrentIndex(4);
    form_->ComboBox3->setCurrentIndex(2);
    form_->Edit1->setFocus();
    form_->Edit1->selectAll();

    UseLocale("en_US.UTF-8");
    AnnounceLocaleChange();
    QCOMPARE(form_->Edit1->text(), QString("1.30000"));
    QCOMPARE(form_->Edit1->selectedText(), QString("1.30000"));
    QCOMPARE(Items(form_->ComboBox1), kPointLots);
    QCOMPARE(form_->ComboBox1->currentIndex(), 4);
    QCOMPARE(form_->ComboBox1->currentText(), QString("0.1"));
    QCOMPARE(form_->ComboBox3->currentText(), QString("150"));

    UseLocale("de_DE.UTF-8");
    AnnounceLocaleChange();
    QCOMPARE(form_->Edit1->text(), QString("1,30000"));
    QCOMPARE(Items(form_->ComboBox1), kCommaLots);
    QCOMPARE(form_->ComboBox1->currentText(), QString("0,1"));
  }

  // Whatever the user typed stays as typed, even when it reads like the
  // shipped text; the lists still follow.
  void typedEntryIsNeverRewritten_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("own price") << "1,25";
    QTest::newRow("the shipped text retyped") << "1,30000";
  }
  void typedEntryIsNeverRewritten() {
    QFETCH(QString, typed);
    UseLocale("ru_RU.UTF-8");
    CreateForm();
    form_->Edit1->setFocus();
    form_->Edit1->selectAll();
    QTest::keyClicks(form_->Edit1, typed);
    QCOMPARE(form_->Edit1->text(), typed);

    UseLocale("en_US.UTF-8");
    AnnounceLocaleChange();
    QCOMPARE(form_->Edit1->text(), typed);
    QCOMPARE(Items(form_->ComboBox1), kPointLots);
  }

 private:
  void CreateForm() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormLocaleTest)
#include "form_locale_test.moc"
