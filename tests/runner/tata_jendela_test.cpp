// Where the main window opens and how small it may get, in the screen's pixels at its DPI, and
// the same in Qt's device-independent pixels.

#include "inti/tata_jendela.h"

#include <QTest>

using tata_jendela::Persegi;
using tata_jendela::Ukuran;

namespace {

Persegi persegi(const QRect &r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect qrect(const Persegi &p) {
    return {p.x, p.y, p.lebar, p.tinggi};
}

} // namespace

class UjiTataJendela : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jendelaAwal_data() {
        QTest::addColumn<QSize>("layar");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("harapan");
        QTest::newRow("1920 × 1080 pada 100 %")
            << QSize(1920, 1080) << 96 << QRect(277, 140, 1366, 800);
        QTest::newRow("1400 × 900: lebar tepat di batas")
            << QSize(1400, 900) << 96 << QRect(0, 50, 1366, 800);
        QTest::newRow("1401 × 861: sedikit di atas batas")
            << QSize(1401, 861) << 96 << QRect(17, 30, 1366, 800);
        QTest::newRow("1280 × 720: lebih kecil dari jendela")
            << QSize(1280, 720) << 96 << QRect(0, 0, 1280, 720);
        QTest::newRow("1100 × 680: tepat ukuran terkecil")
            << QSize(1100, 680) << 96 << QRect(0, 0, 1100, 680);
        QTest::newRow("1024 × 600: tak pernah di bawah ukuran terkecil")
            << QSize(1024, 600) << 96 << QRect(0, 0, 1100, 680);
        QTest::newRow("1280 × 1024: sempit saja, tetap di tengah tegak")
            << QSize(1280, 1024) << 96 << QRect(0, 112, 1280, 800);
        // The size and the offsets in the same pixels: centred, not 346, 175 (which would put
        // the window's right edge at 2053 on a screen 1920 wide).
        QTest::newRow("1920 × 1080 pada 125 %")
            << QSize(1920, 1080) << 120 << QRect(106, 40, 1707, 1000);
        QTest::newRow("2560 × 1440 pada 150 %")
            << QSize(2560, 1440) << 144 << QRect(255, 120, 2049, 1200);
        QTest::newRow("1920 × 1080 pada 150 %: jendela lebih besar dari layar")
            << QSize(1920, 1080) << 144 << QRect(0, 0, 1920, 1080);
        QTest::newRow("3840 × 2160 pada 200 %")
            << QSize(3840, 2160) << 192 << QRect(554, 280, 2732, 1600);
        QTest::newRow("DPI tak diketahui: 100 %")
            << QSize(1920, 1080) << 0 << QRect(277, 140, 1366, 800);
    }
    void jendelaAwal() {
        QFETCH(QSize, layar);
        QFETCH(int, dpi);
        QFETCH(QRect, harapan);
        QCOMPARE(qrect(tata_jendela::jendelaAwal({layar.width(), layar.height()}, dpi)), harapan);
    }

    // Centred or at the edge, the window never starts past the screen's left or top edge, and a
    // centred one ends inside the screen on that axis: its title bar and buttons are in view.
    void jendelaTetapDiLayar() {
        for (int dpi : {96, 108, 120, 144, 168, 192}) {
            for (int w = 800; w <= 4000; w += 7) {
                const int h = w * 9 / 16;
                const Persegi p = tata_jendela::jendelaAwal({w, h}, dpi);
                const QByteArray kasus = QByteArray::number(w) + " × " + QByteArray::number(h) +
                                         " pada DPI " + QByteArray::number(dpi);
                QVERIFY2(p.x >= 0 && p.y >= 0, kasus.constData());
                QVERIFY2(p.x == 0 || p.x + p.lebar <= w, kasus.constData());
                QVERIFY2(p.y == 0 || p.y + p.tinggi <= h, kasus.constData());
                // A screen that holds the least size holds the whole window.
                const tata_jendela::Ukuran min = tata_jendela::ukuranMinimum(dpi);
                if (w >= min.lebar && h >= min.tinggi)
                    QVERIFY2(p.x + p.lebar <= w && p.y + p.tinggi <= h, kasus.constData());
            }
        }
    }

    void ukuranMinimum_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("harapan");
        QTest::newRow("100 %") << 96 << QSize(1100, 680);
        QTest::newRow("115 %: terpotong ke bawah") << 110 << QSize(1260, 779);
        QTest::newRow("125 %") << 120 << QSize(1375, 850);
        QTest::newRow("150 %") << 144 << QSize(1650, 1020);
        QTest::newRow("200 %") << 192 << QSize(2200, 1360);
        QTest::newRow("DPI tak diketahui: 100 %") << 0 << QSize(1100, 680);
    }
    void ukuranMinimum() {
        QFETCH(int, dpi);
        QFETCH(QSize, harapan);
        const Ukuran piksel = tata_jendela::ukuranMinimum(dpi);
        QCOMPARE(QSize(piksel.lebar, piksel.tinggi), harapan);
        // Qt gets the least size back in its own units on every screen.
        const Ukuran logis = tata_jendela::keLogis(piksel, dpi);
        QCOMPARE(QSize(logis.lebar, logis.tinggi), QSize(1100, 680));
    }

    void keLogis_data() {
        QTest::addColumn<QRect>("piksel");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("harapan");
        QTest::newRow("100 %: sama")
            << QRect(277, 140, 1366, 800) << 96 << QRect(277, 140, 1366, 800);
        QTest::newRow("125 %: dibulatkan ke terdekat")
            << QRect(106, 40, 1707, 1000) << 120 << QRect(85, 32, 1366, 800);
        QTest::newRow("150 %") << QRect(255, 120, 2049, 1200) << 144 << QRect(170, 80, 1366, 800);
        QTest::newRow("DPI tak diketahui: 100 %") << QRect(1, 2, 3, 4) << 0 << QRect(1, 2, 3, 4);
    }
    void keLogis() {
        QFETCH(QRect, piksel);
        QFETCH(int, dpi);
        QFETCH(QRect, harapan);
        QCOMPARE(qrect(tata_jendela::keLogis(persegi(piksel), dpi)), harapan);
    }
};

QTEST_GUILESS_MAIN(UjiTataJendela)
#include "tata_jendela_test.moc"
