// Accent colours: the HSL triples of the named accents and the stable accent of a name.

#include "theme/aksen.h"

#include <QTest>

namespace {
QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}
} // namespace

class UjiAksen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Expected channels worked out separately from the HSL rule, rounded half up.
    void tigaWarnaDariHue_data() {
        QTest::addColumn<double>("hue");
        QTest::addColumn<QColor>("lembut");
        QTest::addColumn<QColor>("tua");
        QTest::addColumn<QColor>("utama");
        // Hue 8 lies in the sector from red to yellow, where red is the highest channel, blue the
        // lowest and green rises with the hue. In the last triple green is about 36 + (219 - 36) *
        // 8 / 60, which rounds to 60.
        QTest::newRow("merah 8") << 8.0 << rgb(252, 231, 227) << rgb(139, 40, 24)
                                 << rgb(219, 60, 36);
        QTest::newRow("kuning 44")
            << 44.0 << rgb(252, 245, 227) << rgb(139, 108, 24) << rgb(219, 170, 36);
        QTest::newRow("hijau 145")
            << 145.0 << rgb(227, 252, 238) << rgb(24, 139, 72) << rgb(36, 219, 112);
        QTest::newRow("tosca 185")
            << 185.0 << rgb(227, 250, 252) << rgb(24, 129, 139) << rgb(36, 204, 219);
        QTest::newRow("ungu 265") << 265.0 << rgb(238, 227, 252) << rgb(72, 24, 139)
                                  << rgb(112, 36, 219);
        QTest::newRow("pink 335") << 335.0 << rgb(252, 227, 238) << rgb(139, 24, 72)
                                  << rgb(219, 36, 112);
        // 368 wraps round to 8, so this row repeats the channels of the first one.
        QTest::newRow("di atas 360")
            << 368.0 << rgb(252, 231, 227) << rgb(139, 40, 24) << rgb(219, 60, 36);
        // -10 wraps to 350, on the pink side of red: red stays highest and blue now stands above
        // green, 66 against 36.
        QTest::newRow("negatif") << -10.0 << rgb(252, 227, 232) << rgb(139, 24, 44)
                                 << rgb(219, 36, 66);
        // The expectation comes from dariHue(0) itself, so this row shows that NaN is treated as
        // hue 0, not which channels hue 0 has.
        QTest::newRow("bukan angka") << qQNaN() << Aksen::dariHue(0).lembut << Aksen::dariHue(0).tua
                                     << Aksen::dariHue(0).utama;
    }
    void tigaWarnaDariHue() {
        QFETCH(double, hue);
        QFETCH(QColor, lembut);
        QFETCH(QColor, tua);
        QFETCH(QColor, utama);
        const Aksen a = Aksen::dariHue(hue);
        // QColor equality also compares the colour spec and the stored 16-bit channels, so a
        // colour kept in HSL form would fail here even if it looked the same.
        QCOMPARE(a.lembut, lembut);
        QCOMPARE(a.tua, tua);
        QCOMPARE(a.utama, utama);
        QCOMPARE(a.utama.alpha(), 255);
    }

    void delapanAksenBerurutan() {
        const QList<Aksen> &semua = Aksen::semua();
        // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of a
        // shorter list.
        QCOMPARE(semua.size(), 8);
        const QList<const Aksen *> bernama{&Aksen::merah(), &Aksen::jingga(), &Aksen::kuning(),
                                           &Aksen::hijau(), &Aksen::tosca(),  &Aksen::biru(),
                                           &Aksen::ungu(),  &Aksen::pink()};
        // The order matters as much as the values: aksenStabilUntukNama expects positions in this
        // list, so moving an entry would change the colour a key gets.
        const QList<double> hue{8, 28, 44, 145, 185, 215, 265, 335};
        for (qsizetype i = 0; i < 8; ++i) {
            QCOMPARE(bernama[i], &semua[i]); // one instance for the life of the process
            QCOMPARE(semua[i], Aksen::dariHue(hue[i]));
        }
    }

    // The same key gives the same accent in every run: the hash runs over UTF-16 code
    // units and keeps 31 bits, so long keys and characters outside the BMP count too.
    void aksenStabilUntukNama_data() {
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<int>("indeks");
        QTest::newRow("A") << "A" << 1;
        QTest::newRow("Oli Mesin") << "Oli Mesin" << 4;
        QTest::newRow("Ganti Oli") << "Ganti Oli" << 5;
        QTest::newRow("kosong") << "" << 0;
        QTest::newRow("panjang, melewati 31 bit") << "Kampas Rem Depan Honda Beat eSP 2020" << 1;
        // The car lies outside the BMP and takes two UTF-16 code units, a surrogate pair.
        QTest::newRow("di luar BMP") << QString::fromUtf8("Servis 🚗") << 2;
        QTest::newRow("angka dan tanda") << "Ban Luar Tubeless 80/90-14" << 0;
    }
    void aksenStabilUntukNama() {
        QFETCH(QString, kunci);
        QFETCH(int, indeks);
        // Addresses are compared, so untuk has to return the shared instance held by semua, not an
        // equal copy.
        QCOMPARE(&Aksen::untuk(kunci), &Aksen::semua()[indeks]);
        QCOMPARE(&Aksen::untuk(QString(kunci)), &Aksen::untuk(kunci));
    }
};

// QColor needs no GUI application, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(UjiAksen)
#include "aksen_test.moc"
