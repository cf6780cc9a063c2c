// Scroll bars: a vertical one stands 14 wide beside the content; a horizontal one is
// left as the toolkit makes it.

#include "theme/app_theme.h"
#include "theme/gulir.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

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
};

QTEST_MAIN(UjiGulir)
#include "gulir_test.moc"
