// The purchase screens' painted texts: a line shaped once (SatuBaris) measures as a label of
// its font and paints the pixels QPainter::drawText paints; a field's painted label
// (berlabel) lies where a label would lie and names the field under it.

#include "screens/pembelian/bagian_pembelian.h"
#include "theme/app_theme.h"
#include "widgets/wadah_lukis.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using bagian_pembelian::SatuBaris;

namespace {

QImage gambar(const std::function<void(QPainter &)> &lukis) {
    QImage im(240, 60, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::white);
    QPainter p(&im);
    lukis(p);
    return im;
}

} // namespace

class UjiBagianPembelian : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    // The fonts the purchase dialog paints its rows and titles in, in a rectangle the text
    // fits exactly and in a taller one (the amount beside two lines).
    void satuBarisSepertiDrawText_data() {
        QTest::addColumn<qreal>("ukuran");
        QTest::addColumn<int>("bobot");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<int>("tinggi");
        QTest::newRow("nama") << 13.0 << 700 << QStringLiteral("Barang 0") << 0;
        QTest::newRow("rinci") << 11.5 << 500 << QStringLiteral("2 pcs × Rp 1.017 · non-katalog")
                               << 0;
        QTest::newRow("jumlah") << 13.5 << 800 << QStringLiteral("Rp 30.000.000") << 32;
        QTest::newRow("label") << 12.0 << 600 << QStringLiteral("Nama toko / supplier *") << 0;
        QTest::newRow("judul") << 11.5 << 800 << QStringLiteral("FOTO BUKTI NOTA") << 0;
        QTest::newRow("lebih tinggi") << 13.0 << 700 << QStringLiteral("Gyp Åj") << 33;
    }
    void satuBarisSepertiDrawText() {
        QFETCH(qreal, ukuran);
        QFETCH(int, bobot);
        QFETCH(QString, teks);
        QFETCH(int, tinggi);
        const QFont font = AppTheme::font(ukuran, bobot);
        const SatuBaris baris(teks, font);
        QCOMPARE(baris.ukuran(), QFontMetrics(font).size(0, teks));
        QLabel label(teks);
        label.setFont(font);
        QCOMPARE(baris.ukuran(), label.sizeHint());
        const QRect r(7, 9, baris.ukuran().width() + 40, tinggi ? tinggi : baris.ukuran().height());
        const QImage acuan = gambar([&](QPainter &p) {
            p.setFont(font);
            p.setPen(Qt::darkBlue);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, teks);
        });
        QVERIFY(gambar([&](QPainter &p) { baris.lukis(p, r, Qt::darkBlue); }) == acuan);
    }

    // A painted label lies where a label widget would, with the field as far below it.
    void labelDilukisSepertiLabel() {
        const QString judul = QStringLiteral("Nomor nota toko (opsional)");
        QWidget lama;
        auto *tataLama = new QVBoxLayout(&lama);
        auto *label = new QLabel(judul, &lama);
        label->setFont(AppTheme::font(12, 600));
        auto *medanLama = new QLineEdit(&lama);
        auto *blok = new QVBoxLayout;
        blok->setSpacing(5);
        blok->addWidget(label);
        blok->addWidget(medanLama);
        tataLama->addLayout(blok);
        tataLama->addStretch(1);

        WadahLukis baru;
        auto *tataBaru = new QVBoxLayout(&baru);
        auto *medanBaru = new QLineEdit(&baru);
        tataBaru->addLayout(bagian_pembelian::berlabel(&baru, judul, medanBaru, 5));
        tataBaru->addStretch(1);

        for (QWidget *w : {&lama, static_cast<QWidget *>(&baru)}) {
            w->resize(400, 200);
            w->layout()->activate();
        }
        QCOMPARE(medanBaru->geometry(), medanLama->geometry());
        QCOMPARE(baru.sizeHint(), lama.sizeHint());
        QCOMPARE(baru.minimumSizeHint(), lama.minimumSizeHint());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(medanBaru);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), judul);
    }
};

QTEST_MAIN(UjiBagianPembelian)
#include "bagian_pembelian_test.moc"
