// Painted texts, icons and hairlines: in the same pixels as the label, the cut label, the
// fixed-size widget and the one-pixel line they stand in for, in a column and in a row;
// painted again where they go when the layout moves them, and when their text changes. A line
// shaped once (BarisTeks) measures as a label of its font and paints the pixels
// QPainter::drawText paints.

#include "screens/bagian_layar.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

using namespace uji;

namespace {

enum class Jenis { teks, teksSpasi, potong, gambar, garis };

void lukisTanda(QPainter &p, const QRectF &r) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkRed, 1.5));
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
}

QFont fontUji(Jenis jenis) {
    QFont f = AppTheme::font(11, 800);
    if (jenis == Jenis::teksSpasi)
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

// The fixed-size widget a painted square stands in for.
class Tanda : public QWidget {
public:
    explicit Tanda(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        lukisTanda(p, QRectF(rect()));
    }
};

// The part as a widget of its own, or painted by `wadah` when one is given.
void tambahBagian(QBoxLayout *tata, Jenis jenis, QWidget *induk, WadahLukis *wadah) {
    const QString teks = QStringLiteral("PLAT NOMOR & pemilik");
    const QColor warna(0x6b, 0x5e, 0x57);
    if (wadah) {
        tata->addItem(jenis == Jenis::gambar  ? wadah->gambar(22, lukisTanda)
                      : jenis == Jenis::garis ? wadah->garis(warna)
                      : jenis == Jenis::potong
                          ? wadah->teks(teks, fontUji(jenis), warna, TeksLukis::Bentuk::potong)
                          : wadah->teks(teks, fontUji(jenis), warna));
        return;
    }
    if (jenis == Jenis::potong) {
        auto *l = new bagian_layar::LabelPotong(11, 800, warna, induk);
        l->setText(teks);
        tata->addWidget(l);
    } else if (jenis == Jenis::gambar) {
        tata->addWidget(new Tanda(induk));
    } else if (jenis == Jenis::garis) {
        auto *g = new QWidget(induk);
        g->setFixedHeight(1);
        g->setAutoFillBackground(true);
        QPalette pal = g->palette();
        pal.setColor(QPalette::Window, warna);
        g->setPalette(pal);
        tata->addWidget(g);
    } else {
        QLabel *l = rakit::label(teks, 11, 800, warna, induk);
        l->setFont(fontUji(jenis));
        tata->addWidget(l);
    }
}

// A field that never takes the focus: neither window shows a caret.
QLineEdit *medan(QWidget *induk) {
    auto *m = new QLineEdit(induk);
    m->setFocusPolicy(Qt::NoFocus);
    return m;
}

// A column of two fields with the part between them, or a row of the part beside a field
// under a field; shown at a fixed size.
std::unique_ptr<QWidget> bangun(Jenis jenis, bool baris, bool lukis) {
    std::unique_ptr<QWidget> akar(lukis ? new WadahLukis : new QWidget);
    auto *wadah = lukis ? static_cast<WadahLukis *>(akar.get()) : nullptr;
    auto *kolom = new QVBoxLayout(akar.get());
    kolom->setContentsMargins(20, 16, 14, 20);
    kolom->setSpacing(10);
    kolom->addWidget(medan(akar.get()));
    if (baris) {
        auto *b = new QHBoxLayout;
        tambahBagian(b, jenis, akar.get(), wadah);
        b->addWidget(medan(akar.get()), 1);
        kolom->addLayout(b);
    } else {
        tambahBagian(kolom, jenis, akar.get(), wadah);
    }
    kolom->addWidget(medan(akar.get()));
    kolom->addStretch(1);
    akar->setFixedSize(320, 220);
    akar->show();
    return akar;
}

} // namespace

Q_DECLARE_METATYPE(Jenis)
Q_DECLARE_METATYPE(TeksLukis::Bentuk)

class UjiWadahLukis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void sama_data() {
        QTest::addColumn<Jenis>("jenis");
        QTest::addColumn<bool>("baris");
        QTest::newRow("teks, kolom") << Jenis::teks << false;
        QTest::newRow("teks, baris") << Jenis::teks << true;
        QTest::newRow("teks berspasi, kolom") << Jenis::teksSpasi << false;
        QTest::newRow("potong, kolom") << Jenis::potong << false;
        QTest::newRow("potong, baris") << Jenis::potong << true;
        QTest::newRow("gambar, kolom") << Jenis::gambar << false;
        QTest::newRow("gambar, baris") << Jenis::gambar << true;
        QTest::newRow("garis, kolom") << Jenis::garis << false;
    }

    // Painted in the same pixels as the widget, and the widgets around it where they were.
    void sama() {
        QFETCH(Jenis, jenis);
        QFETCH(bool, baris);
        const std::unique_ptr<QWidget> widget = bangun(jenis, baris, false);
        const std::unique_ptr<QWidget> lukis = bangun(jenis, baris, true);
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QVERIFY(QTest::qWaitForWindowExposed(lukis.get()));
        QCOMPARE(lukis->grab().toImage(), widget->grab().toImage());
    }

    // A part shown above moves the painted items down: on screen they are where the
    // widgets they stand in for are, drawn where they went and gone from where they were.
    void pindah_data() {
        QTest::addColumn<Jenis>("jenis");
        QTest::newRow("teks") << Jenis::teks;
        QTest::newRow("gambar") << Jenis::gambar;
        QTest::newRow("garis") << Jenis::garis;
    }
    void pindah() {
        QFETCH(Jenis, jenis);
        const auto layar = [](QWidget *w) { return w->screen()->grabWindow(w->winId()).toImage(); };
        std::unique_ptr<QWidget> jendela[2];
        for (const bool lukis : {false, true}) {
            std::unique_ptr<QWidget> &w = jendela[lukis];
            w.reset(lukis ? new WadahLukis : new QWidget);
            auto *kolom = new QVBoxLayout(w.get());
            kolom->setSpacing(10);
            tambahBagian(kolom, jenis, w.get(),
                         lukis ? static_cast<WadahLukis *>(w.get()) : nullptr);
            kolom->addStretch(1);
            w->setFixedSize(320, 220);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        }
        QVERIFY(putarSampai([&] { return layar(jendela[1].get()) == layar(jendela[0].get()); }));
        const QRect awal = jendela[1]->layout()->itemAt(0)->geometry();
        for (const std::unique_ptr<QWidget> &w : jendela) {
            auto *atas = new QWidget(w.get());
            atas->setFixedHeight(60);
            static_cast<QBoxLayout *>(w->layout())->insertWidget(0, atas);
            atas->show();
        }
        QVERIFY(putarSampai([&] { return jendela[1]->layout()->itemAt(1)->geometry() != awal; }));
        QVERIFY(putarSampai([&] { return layar(jendela[1].get()) == layar(jendela[0].get()); }));
    }

    // A new text, longer or shorter, shows on screen as the label's would, the field beside
    // it moved as the label's new size moves it; a cut text is cut to its place, which stays.
    void ubah_data() {
        QTest::addColumn<TeksLukis::Bentuk>("bentuk");
        QTest::addColumn<QString>("teks");
        QTest::newRow("utuh, lebih panjang")
            << TeksLukis::Bentuk::utuh << QStringLiteral("Rp 1.250.000 untuk 12 item");
        QTest::newRow("utuh, lebih pendek") << TeksLukis::Bentuk::utuh << QStringLiteral("-");
        QTest::newRow("potong, terlalu panjang")
            << TeksLukis::Bentuk::potong
            << QStringLiteral("B 1234 XYZ \u2022 Toyota Avanza Veloz 1.5 putih, pemilik Andi");
    }
    void ubah() {
        QFETCH(TeksLukis::Bentuk, bentuk);
        QFETCH(QString, teks);
        const bool potong = bentuk == TeksLukis::Bentuk::potong;
        const QColor warna(0x2b, 0x22, 0x1e);
        const auto layar = [](QWidget *w) { return w->screen()->grabWindow(w->winId()).toImage(); };
        QWidget widget;
        WadahLukis lukis;
        QLabel *label = nullptr;
        TeksLukis *item = nullptr;
        for (QWidget *w : {&widget, static_cast<QWidget *>(&lukis)}) {
            auto *baris = new QHBoxLayout(w);
            baris->setSpacing(10);
            if (w == &lukis) {
                item = lukis.teks(QStringLiteral("Rp 0"), AppTheme::font(12, 700), warna, bentuk);
                baris->addItem(item);
            } else {
                label = potong ? new bagian_layar::LabelPotong(12, 700, warna, w)
                               : rakit::label(QString(), 12, 700, warna, w);
                label->setText(QStringLiteral("Rp 0"));
                baris->addWidget(label);
            }
            // A cut text takes the whole row, whatever its length; a whole one leaves the
            // rest to the field beside it.
            if (potong)
                baris->setStretch(0, 1);
            else
                baris->addWidget(medan(w), 1);
            w->setFixedSize(320, 60);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QVERIFY(putarSampai([&] { return layar(&lukis) == layar(&widget); }));
        const QImage sebelum = layar(&widget);
        label->setText(teks);
        item->aturTeks(teks);
        QCOMPARE(item->teks(), teks);
        QVERIFY(putarSampai([&] { return layar(&widget) != sebelum; }));
        QVERIFY(putarSampai([&] { return layar(&lukis) == layar(&widget); }));
    }

    // The fonts the purchase dialog paints its rows and titles in, in a rectangle the text fits
    // exactly, in a taller one (the amount beside two lines) and in one too narrow for it.
    void sebarisSepertiDrawText_data() {
        QTest::addColumn<qreal>("ukuran");
        QTest::addColumn<int>("bobot");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<int>("tinggi");
        QTest::addColumn<int>("kurang");
        QTest::newRow("nama") << 13.0 << 700 << QStringLiteral("Barang 0") << 0 << 0;
        QTest::newRow("rinci") << 11.5 << 500 << QStringLiteral("2 pcs × Rp 1.017 · non-katalog")
                               << 0 << 0;
        QTest::newRow("jumlah") << 13.5 << 800 << QStringLiteral("Rp 30.000.000") << 32 << 0;
        QTest::newRow("label") << 12.0 << 600 << QStringLiteral("Nama toko / supplier *") << 0 << 0;
        QTest::newRow("judul") << 11.5 << 800 << QStringLiteral("FOTO BUKTI NOTA") << 0 << 0;
        QTest::newRow("lebih tinggi") << 13.0 << 700 << QStringLiteral("Gyp Åj") << 33 << 0;
        QTest::newRow("terpotong")
            << 13.0 << 700 << QStringLiteral("Oli mesin 10W-40 1 liter") << 0 << 37;
    }
    void sebarisSepertiDrawText() {
        QFETCH(qreal, ukuran);
        QFETCH(int, bobot);
        QFETCH(QString, teks);
        QFETCH(int, tinggi);
        QFETCH(int, kurang);
        const QFont font = AppTheme::font(ukuran, bobot);
        const BarisTeks baris(teks, font);
        QCOMPARE(baris.ukuran(), QFontMetrics(font).size(0, teks));
        QLabel label(teks);
        label.setFont(font);
        QCOMPARE(baris.ukuran(), label.sizeHint());
        const QRect r(7, 9, baris.ukuran().width() + (kurang ? -kurang : 40),
                      tinggi ? tinggi : baris.ukuran().height());
        const auto gambar = [](const std::function<void(QPainter &)> &lukis) {
            QImage im(280, 60, QImage::Format_ARGB32_Premultiplied);
            im.fill(Qt::white);
            QPainter p(&im);
            lukis(p);
            return im;
        };
        const QImage acuan = gambar([&](QPainter &p) {
            p.setClipRect(r);
            p.setFont(font);
            p.setPen(Qt::darkBlue);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, teks);
        });
        QVERIFY(gambar([&](QPainter &p) { baris.lukis(p, r, Qt::darkBlue); }) == acuan);
    }
};

QTEST_MAIN(UjiWadahLukis)
#include "wadah_lukis_test.moc"
