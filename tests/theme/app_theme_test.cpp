// The installed theme: the UI font, button sizes, the card look and the shell's background.

#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "utils/aset.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QColor latarUji(200, 210, 220);

// A parent with a plain background and one card in it, drawn offscreen.
struct Panggung {
    QWidget induk;
    Kartu *kartu;

    Panggung(DekorasiKartu d, QRect geometri)
        : kartu(new Kartu(std::move(d), &induk)) {
        induk.setAutoFillBackground(true);
        QPalette p = induk.palette();
        p.setColor(QPalette::Window, latarUji);
        induk.setPalette(p);
        induk.resize(300, 240);
        kartu->setGeometry(geometri);
    }

    QImage gambar() { return induk.grab().toImage(); }
};

int terang(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

// Whether a card's shadow darkens the plain background at `titik`.
bool berbayang(const QImage &img, QPoint titik) {
    return terang(img.pixel(titik)) < terang(latarUji.rgb());
}

// The paint events of every widget, and the area each was asked to paint.
class CatatCat : public QObject {
public:
    QHash<const QObject *, QRegion> area;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            area[o] += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

} // namespace

class UjiTema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void fontUiTermuat_data() {
        QTest::addColumn<int>("bobot");
        QTest::addColumn<QString>("gaya");
        QTest::newRow("400") << 400 << "Regular";
        QTest::newRow("500") << 500 << "Medium";
        QTest::newRow("600") << 600 << "SemiBold";
        QTest::newRow("700") << 700 << "Bold";
        QTest::newRow("800") << 800 << "ExtraBold";
    }
    void fontUiTermuat() {
        QFETCH(int, bobot);
        QFETCH(QString, gaya);
        QCOMPARE(AppTheme::muatFontUi(), QStringLiteral("Plus Jakarta Sans"));
        QCOMPARE(QApplication::font().family(), AppTheme::light().keluargaFont);
        // What the font database really picks, not only what was asked for.
        const QFontInfo info(AppTheme::font(13, bobot));
        QCOMPARE(info.family(), QStringLiteral("Plus Jakarta Sans"));
        QCOMPARE(info.styleName(), gaya);
    }

    void fontHilangDilaporkan() {
        QTemporaryDir kosong;
        aset::aturAkar(kosong.path());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppTheme::muatFontUi());
        aset::aturAkar(QString());
        QCOMPARE(AppTheme::muatFontUi(), QStringLiteral("Plus Jakarta Sans"));
    }

    void kartuBakuDanBerwarna() {
        const DekorasiKartu baku = AppTheme::kartu();
        QCOMPARE(baku.warna, QColor(Qt::white));
        QCOMPARE(baku.radius, 28.0);
        const QList<Bayangan> bayangan{{QColor::fromRgba(0x14B5442B), QPointF(0, 10), 26},
                                       {QColor::fromRgba(0x0A201E1D), QPointF(0, 1), 3}};
        QCOMPARE(baku.bayangan, bayangan);
        const DekorasiKartu kecil = AppTheme::kartu(12, QColor(0x20, 0x80, 0x40));
        QCOMPARE(kecil.radius, 12.0);
        QCOMPARE(kecil.warna, QColor(0x20, 0x80, 0x40));
        QCOMPARE(kecil.bayangan, bayangan);
    }

    // The fill, the rounded corners and the shadows outside the card's own geometry.
    void kartuDilukis_data() {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QColor>("warna");
        QTest::newRow("baku") << 28.0 << QColor(Qt::white);
        QTest::newRow("radius 12 berwarna") << 12.0 << QColor(0xF0, 0xE0, 0x30);
    }
    void kartuDilukis() {
        QFETCH(qreal, radius);
        QFETCH(QColor, warna);
        const QRect g(60, 40, 180, 120);
        Panggung panggung(radius == 28 ? AppTheme::kartu() : AppTheme::kartu(radius, warna), g);
        const QImage img = panggung.gambar();
        QCOMPARE(img.pixelColor(g.center()), warna);
        // Just inside the straight edges, and where a corner of that radius still covers.
        QCOMPARE(img.pixelColor(g.left() + 1, g.center().y()), warna);
        const int dalam = qRound(radius * 0.4);
        QCOMPARE(img.pixelColor(g.left() + dalam, g.top() + dalam), warna);
        // Cut off by the corner: a point 0.2 of the radius in from the corner lies outside
        // the arc, so the background (tinted by the shadow) shows there.
        const int luar = qRound(radius * 0.2);
        QVERIFY(img.pixelColor(g.left() + luar, g.top() + luar) != warna);
        // Shadows, offset downwards: darker just under the card than just above it,
        // both outside the card's geometry, and fading out far away.
        const QRgb bawah = img.pixel(g.center().x(), g.bottom() + 6);
        const QRgb atas = img.pixel(g.center().x(), g.top() - 6);
        const QRgb jauh = img.pixel(g.center().x(), g.bottom() + 70);
        QVERIFY(terang(bawah) < terang(atas));
        QVERIFY(terang(atas) <= terang(latarUji.rgb()));
        QCOMPARE(QColor(jauh), latarUji);
    }

    // Along a card's straight sides its shadows are the same at every point: from where the
    // corners' blur ends, through the stretched middle, to where the far corners' begins.
    void bayanganSisiRata_data() {
        QTest::addColumn<QSize>("ukuran");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("kartu") << QSize(500, 360) << 28.0;
        QTest::newRow("dialog") << QSize(1040, 700) << 24.0;
        QTest::newRow("radius 12") << QSize(420, 300) << 12.0;
    }
    void bayanganSisiRata() {
        QFETCH(QSize, ukuran);
        QFETCH(qreal, radius);
        const DekorasiKartu d = AppTheme::kartu(radius, Qt::white);
        const QMargins tepi = d.jangkauan().toMargins() + QMargins(2, 2, 2, 2);
        const QRect g(QPoint(tepi.left(), tepi.top()), ukuran);
        Panggung panggung(d, g);
        panggung.induk.resize(g.marginsAdded(tepi).size());
        const QImage img = panggung.gambar();
        // Past the corners: the radius and the widest shadow's blur twice over.
        const int sudut = qCeil(radius) + 2 * std::max({tepi.left(), tepi.top(), tepi.right()});
        const auto kolom = [&](int x, int dari, int sampai) {
            QList<QRgb> piksel;
            for (int y = dari; y < sampai; ++y)
                piksel.append(img.pixel(x, y));
            return piksel;
        };
        const auto baris = [&](int y, int dari, int sampai) {
            QList<QRgb> piksel;
            for (int x = dari; x < sampai; ++x)
                piksel.append(img.pixel(x, y));
            return piksel;
        };
        const int kiri = g.left() + sudut, kanan = g.right() - sudut;
        const int atas = g.top() + sudut, bawah = g.bottom() - sudut;
        QVERIFY(kiri < kanan && atas < bawah);
        for (int x = kiri; x <= kanan; ++x) {
            QCOMPARE(kolom(x, 0, g.top()), kolom(kiri, 0, g.top()));
            QCOMPARE(kolom(x, g.bottom() + 1, img.height()),
                     kolom(kiri, g.bottom() + 1, img.height()));
        }
        for (int y = atas; y <= bawah; ++y) {
            QCOMPARE(baris(y, 0, g.left()), baris(atas, 0, g.left()));
            QCOMPARE(baris(y, g.right() + 1, img.width()), baris(atas, g.right() + 1, img.width()));
        }
        // The shadow shows on every side.
        QVERIFY(berbayang(img, QPoint(kiri, g.bottom() + 6)));
        QVERIFY(berbayang(img, QPoint(g.left() - 3, atas)));
        QVERIFY(berbayang(img, QPoint(g.right() + 3, atas)));
    }

    void kartuMengikutiDekorasiBaru() {
        const QRect g(60, 40, 180, 120);
        Panggung panggung(AppTheme::kartu(), g);
        panggung.kartu->aturDekorasi(AppTheme::kartu(12, QColor(0x10, 0x20, 0x30)));
        const QImage img = panggung.gambar();
        QCOMPARE(img.pixelColor(g.center()), QColor(0x10, 0x20, 0x30));
        QCOMPARE(img.pixelColor(g.left() + 5, g.top() + 5), QColor(0x10, 0x20, 0x30));
    }

    // A card inside another card (a search field in a dialog card) shows no shadows of
    // its own, also when it moved into the outer card with a parent of its own.
    void kartuDalamKartuTanpaBayangan() {
        Panggung panggung(AppTheme::kartu(), QRect(20, 20, 260, 200));
        auto *bungkus = new QWidget;
        auto *dalam = new Kartu(AppTheme::kartu(10, QColor(0xEE, 0xEE, 0xFF)), bungkus);
        dalam->setGeometry(40, 20, 120, 60);
        bungkus->setParent(panggung.kartu);
        bungkus->setGeometry(20, 20, 220, 160);
        const QImage img = panggung.gambar();
        const QPoint diBawah = panggung.kartu->mapTo(&panggung.induk, QPoint(100, 20 + 80 + 6));
        QCOMPARE(img.pixelColor(diBawah), QColor(Qt::white));
        QCOMPARE(img.pixelColor(panggung.kartu->mapTo(&panggung.induk, QPoint(100, 70))),
                 QColor(0xEE, 0xEE, 0xFF));
    }

    // A child that repaints itself is all that is painted anew: not its sibling in the
    // card, nor the card or its shadows outside that child.
    void kartuMelukisUlangAnakSaja() {
        Panggung panggung(AppTheme::kartu(), QRect(60, 40, 180, 120));
        auto *tata = new QVBoxLayout(panggung.kartu);
        auto *satu = new QLabel(QStringLiteral("Satu"), panggung.kartu);
        auto *dua = new QLabel(QStringLiteral("Dua"), panggung.kartu);
        tata->addWidget(satu);
        tata->addWidget(dua);
        panggung.induk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panggung.induk));
        CatatCat cat;
        qApp->installEventFilter(&cat);
        satu->update();
        QVERIFY(uji::putarSampai([&] { return cat.area.contains(satu); }));
        qApp->removeEventFilter(&cat);
        QVERIFY(!cat.area.contains(dua));
        QVERIFY(satu->geometry().contains(cat.area.value(panggung.kartu).boundingRect()));
    }

    // The shadows go where the card goes, show as it shows, and stack with it.
    void bayanganMengikutiKartu_data() {
        QTest::addColumn<QString>("langkah");
        QTest::newRow("tetap") << "tetap";
        QTest::newRow("disembunyikan") << "sembunyi";
        QTest::newRow("disembunyikan lalu tampil") << "sembunyi tampil";
        QTest::newRow("dipindah") << "pindah";
        QTest::newRow("dihapus") << "hapus";
        QTest::newRow("pindah induk") << "induk";
        QTest::newRow("dinaikkan") << "naik";
    }
    void bayanganMengikutiKartu() {
        QFETCH(QString, langkah);
        const QRect g(60, 40, 180, 100);
        Panggung panggung(AppTheme::kartu(), g);
        // A sibling made after the card lies over the card's shadow just below it.
        auto *penutup = new QWidget(&panggung.induk);
        penutup->setAutoFillBackground(true);
        penutup->setGeometry(g.left(), g.bottom() + 1, 20, 20);
        auto *wadah = new QWidget(&panggung.induk);
        wadah->setGeometry(0, 170, 300, 70);
        panggung.induk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panggung.induk));
        QRect harap = g;
        bool tampil = true;
        Kartu *k = panggung.kartu;
        if (langkah.startsWith(QLatin1String("sembunyi"))) {
            k->hide();
            tampil = langkah.endsWith(QLatin1String("tampil"));
            if (tampil)
                k->show();
        } else if (langkah == QLatin1String("pindah")) {
            k->move(60, 100);
            harap.moveTo(60, 100);
        } else if (langkah == QLatin1String("hapus")) {
            delete k;
            tampil = false;
        } else if (langkah == QLatin1String("induk")) {
            k->setParent(wadah);
            k->setGeometry(60, 10, 180, 30);
            k->show();
            harap = QRect(60, 180, 180, 30);
        } else if (langkah == QLatin1String("naik")) {
            k->raise();
        }
        const QImage img = panggung.gambar();
        const QPoint bawah(g.center().x(), g.bottom() + 6);
        QCOMPARE(berbayang(img, bawah), tampil && harap == g);
        if (tampil)
            QVERIFY(berbayang(img, QPoint(harap.center().x(), harap.bottom() + 6)));
        // Over the later sibling only once the card was raised above it.
        const QPoint diPenutup = penutup->geometry().center();
        QCOMPARE(img.pixelColor(diPenutup) != penutup->palette().color(QPalette::Window),
                 langkah == QLatin1String("naik"));
    }

    // Screens get 42-high buttons; the filled one is in the primary colour.
    void tombolLayar_data() {
        QTest::addColumn<int>("jenis");
        QTest::addColumn<int>("tinggi");
        QTest::newRow("garis") << int(JenisTombol::garis) << 42;
        QTest::newRow("isi") << int(JenisTombol::isi) << 42;
        QTest::newRow("bahaya") << int(JenisTombol::bahaya) << 42;
        QTest::newRow("teks (tanpa gaya tema)") << int(JenisTombol::teks) << 40;
    }
    void tombolLayar() {
        QFETCH(int, jenis);
        QFETCH(int, tinggi);
        QWidget layar;
        auto *tata = new QVBoxLayout(&layar);
        auto *tombol = new QPushButton(QStringLiteral("Simpan"));
        tata->addWidget(tombol, 0, Qt::AlignLeft | Qt::AlignTop);
        AppTheme::aturJenis(tombol, static_cast<JenisTombol>(jenis));
        layar.resize(300, 200);
        layar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layar));
        QCOMPARE(tombol->height(), tinggi);
        QVERIFY(tombol->width() >= 64);
        const QColor tengah = tombol->grab().toImage().pixelColor(3, tombol->height() / 2);
        const Palet &w = AppTheme::light().warna;
        if (jenis == int(JenisTombol::isi))
            QCOMPARE(tengah, w.primer);
        else if (jenis == int(JenisTombol::bahaya))
            QCOMPARE(tengah, w.galat);
    }

    void chipTerpilihBerwarnaPrimer() {
        QPushButton chip(QStringLiteral("Mobil"));
        AppTheme::aturJenis(&chip, JenisTombol::chip);
        QVERIFY(chip.isCheckable());
        chip.resize(chip.sizeHint());
        const QPoint titik(chip.width() / 2, 4);
        QCOMPARE(chip.grab().toImage().pixelColor(titik), AppTheme::light().chip.isi);
        chip.setChecked(true);
        QCOMPARE(chip.grab().toImage().pixelColor(titik), AppTheme::light().chip.isiTerpilih);
    }

    // Where the sheet is left to the parts, a root given the tooltips' rule alone shows its
    // tooltips as one given the whole sheet, and unlike the toolkit's own.
    void tipDariLembarTip() {
        AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
        const auto kembali = qScopeGuard([] { AppTheme::pasang(); });
        const auto gambarTip = [](void (*pasang)(QWidget *)) {
            QWidget akar;
            if (pasang)
                pasang(&akar);
            auto *anak = new QWidget(&akar);
            anak->setGeometry(10, 10, 40, 20);
            akar.resize(120, 60);
            akar.show();
            if (!QTest::qWaitForWindowExposed(&akar))
                return QImage();
            QToolTip::showText(anak->mapToGlobal(QPoint(5, 5)), QStringLiteral("Tutup"), anak);
            // The toolkit deletes its label once the tip has hidden.
            QPointer<QWidget> tip;
            uji::putarSampai([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                        tip = w;
                return tip != nullptr;
            });
            if (!tip)
                return QImage();
            const QImage gambar = tip->grab().toImage();
            QToolTip::hideText();
            uji::putarSampai([&] { return !tip || !tip->isVisible(); });
            return gambar;
        };
        const QImage penuh = gambarTip(&AppTheme::pasangLembar);
        QVERIFY(!penuh.isNull());
        QCOMPARE(penuh.pixelColor(1, 1), AppTheme::light().warna.teks);
        QCOMPARE(gambarTip(&AppTheme::pasangLembarTip), penuh);
        QVERIFY(gambarTip(nullptr) != penuh);
    }

    // Qt's own print dialog is laid out for the style's metrics: under the program's
    // style sheet its buttons still hold their whole labels.
    void dialogCetakUtuh() {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QPushButton *> tombol = dialog.findChildren<QPushButton *>();
        QVERIFY(!tombol.isEmpty());
        for (const QPushButton *b : tombol) {
            if (!b->isVisible())
                continue;
            const QString label = QString(b->text()).remove(u'&');
            QVERIFY2(b->fontMetrics().horizontalAdvance(label) < b->width(), qPrintable(label));
        }
    }

    void latarWarnaWarni() {
        auto *anak = new QWidget;
        LatarWarnaWarni latar(anak);
        latar.resize(400, 300);
        latar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&latar));
        QCOMPARE(anak->geometry(), latar.rect());
        const QImage img = latar.grab().toImage();
        // The peach glow sits at the top left, the green one at the bottom right.
        const QColor kiriAtas = img.pixelColor(2, 2);
        const QColor kananBawah = img.pixelColor(397, 297);
        QVERIFY(kiriAtas.red() > kiriAtas.blue() + 20);
        QVERIFY(kananBawah.green() > kananBawah.red());
    }
};

QTEST_MAIN(UjiTema)
#include "app_theme_test.moc"
