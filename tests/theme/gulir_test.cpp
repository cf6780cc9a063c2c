// Scroll bars: a vertical one stands 14 wide beside the content; a horizontal one is
// left as the toolkit makes it. The wheel changes a drop-down or a number field only while
// it has keyboard focus; otherwise it scrolls the page.

#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "theme/gulir.h"
#include "theme/pilihan_masukan.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

// The window system's way in for a wheel, the path of a real mouse: the toolkit gives
// focus by wheel, then passes the event up the parents a widget ignores it in. Qt 6.4
// exports it without a public header, and QTest has no wheel of its own.
class QWindowSystemInterface {
public:
    static bool handleWheelEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                 QPoint pixelDelta, QPoint angleDelta,
                                 Qt::KeyboardModifiers mods = Qt::NoModifier,
                                 Qt::ScrollPhase phase = Qt::NoScrollPhase,
                                 Qt::MouseEventSource source = Qt::MouseEventNotSynthesized);
};

namespace {

QScrollArea *daftar(QWidget *induk, QSize isi) {
    auto *area = new QScrollArea(induk);
    auto *konten = new QWidget;
    konten->setMinimumSize(isi);
    area->setWidget(konten);
    area->setWidgetResizable(true);
    area->setGeometry(0, 0, 300, 200);
    return area;
}

// One notch down over the middle of `w`, as the window system delivers it.
void rodaTurun(QWidget *w) {
    QWidget *jendela = w->window();
    const QPointF titik = w->mapTo(jendela, w->rect().center());
    QWindowSystemInterface::handleWheelEvent(
        jendela->windowHandle(), titik, jendela->mapToGlobal(titik), QPoint(), QPoint(0, -120));
}

// A long form in a scroll area: a text field at the top, then the field under test.
struct Formulir {
    std::unique_ptr<QWidget> jendela;
    QScrollArea *area = nullptr;
    QLineEdit *teks = nullptr;

    bool buka(QWidget *kontrol) {
        if (!uji::jendelaAktif(jendela, QSize(300, 200)))
            return false;
        area = daftar(jendela.get(), QSize(10, 1000));
        teks = new QLineEdit(area->widget());
        teks->setGeometry(10, 10, 200, 30);
        kontrol->setParent(area->widget());
        kontrol->setGeometry(10, 60, 200, 30);
        area->show();
        return QTest::qWaitForWindowExposed(jendela.get());
    }
};

QWidget *buatKontrol(const QString &jenis) {
    if (jenis == u"pilihan") {
        auto *pilihan = new PilihanMasukan;
        pilihan->addItems(
            {QStringLiteral("Umum"), QStringLiteral("Gold"), QStringLiteral("Fleet")});
        return pilihan;
    }
    auto *angka = new QSpinBox;
    angka->setRange(0, 10);
    angka->setValue(5);
    return angka;
}

QString nilai(const QWidget *kontrol) {
    if (const auto *pilihan = qobject_cast<const QComboBox *>(kontrol))
        return pilihan->currentText();
    return static_cast<const QSpinBox *>(kontrol)->text();
}

} // namespace

class UjiGulir : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void batangTegakDiSampingIsi() {
        QVERIFY(PerilakuGulirDesktop::berlaku());
        QWidget jendela;
        jendela.resize(300, 200);
        QScrollArea *area = daftar(&jendela, QSize(10, 1000));
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        QScrollBar *batang = area->verticalScrollBar();
        QVERIFY(batang->isVisible());
        QCOMPARE(batang->width(), 14);
        const int bingkai = area->frameWidth();
        // The bar at the right edge, the rows ending 14 short of it, no overlap.
        const QRect bar(batang->mapTo(area, QPoint(0, 0)), batang->size());
        QCOMPARE(bar.right(), area->width() - 1 - bingkai);
        const QRect isi(area->viewport()->mapTo(area, QPoint(0, 0)), area->viewport()->size());
        QCOMPARE(isi.right(), bar.left() - 1);
        QCOMPARE(area->widget()->width(), area->width() - 2 * bingkai - 14);
    }

    void batangMendatarTidakDiubah() {
        QWidget jendela;
        jendela.resize(300, 200);
        QScrollArea *area = daftar(&jendela, QSize(1000, 10));
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        QScrollBar *batang = area->horizontalScrollBar();
        QVERIFY(batang->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(batang->height(), fusion->pixelMetric(QStyle::PM_ScrollBarExtent));
        QCOMPARE(area->viewport()->width(), area->width() - 2 * area->frameWidth());
    }

    void rodaHanyaMengubahYangBerfokus_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<bool>("fokus");
        QTest::addColumn<QString>("sesudah");
        QTest::newRow("pilihan tanpa fokus") << "pilihan" << false << "Umum";
        QTest::newRow("pilihan berfokus") << "pilihan" << true << "Gold";
        QTest::newRow("angka tanpa fokus") << "angka" << false << "5";
        QTest::newRow("angka berfokus") << "angka" << true << "4";
    }
    void rodaHanyaMengubahYangBerfokus() {
        QFETCH(QString, jenis);
        QFETCH(bool, fokus);
        QFETCH(QString, sesudah);
        QWidget *kontrol = buatKontrol(jenis);
        Formulir f;
        QVERIFY(f.buka(kontrol));
        const QString semula = nilai(kontrol);
        (fokus ? kontrol : f.teks)->setFocus();
        QVERIFY(uji::putarSampai([&] { return kontrol->hasFocus() == fokus; }));
        QScrollBar *batang = f.area->verticalScrollBar();
        QCOMPARE(batang->value(), 0);

        rodaTurun(kontrol);
        // The one notch either edits the focused field or scrolls the page, never both.
        QVERIFY(uji::putarSampai([&] { return nilai(kontrol) != semula || batang->value() > 0; }));
        QCOMPARE(nilai(kontrol), sesudah);
        QCOMPARE(batang->value() > 0, !fokus);
        QCOMPARE(kontrol->hasFocus(), fokus);
    }
};

QTEST_MAIN(UjiGulir)
#include "gulir_test.moc"
