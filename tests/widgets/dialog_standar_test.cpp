// The dialog opener: awaited results, the barrier, keys and focus, the compact dialog
// theme, and the dialog's place under the root view's mandatory-update layer.

#include "data/api/pembaruan.h"
#include "main.h"
#include "support/poles_uji.h"
#include "support/tunggu.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dialog_standar;

namespace {

template <typename T> struct Hasil {
    bool selesai = false;
    std::optional<T> nilai;
};

// Starts the opener's task and records its outcome; the caller goes on at once.
template <typename T> std::shared_ptr<Hasil<T>> mulai(QCoro::Task<std::optional<T>> tugas) {
    auto h = std::make_shared<Hasil<T>>();
    [](QCoro::Task<std::optional<T>> t, std::shared_ptr<Hasil<T>> h) -> QCoro::Task<void> {
        h->nilai = co_await std::move(t);
        h->selesai = true;
    }(std::move(tugas), h);
    return h;
}

// A small dialog: a title, a field that takes the focus, "OK" (answers `nilai`) and "Batal".
Pembangun<int> dialogAngka(int nilai) {
    return [nilai](Penutup<int> penutup) -> QWidget * {
        auto *kartu = new KartuDialog(penutup.induk());
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(24, 24, 24, 24);
        auto *judul = new QLabel(QStringLiteral("Judul dialog"), kartu);
        judul->setObjectName(QStringLiteral("judul"));
        tata->addWidget(judul);
        auto *medan = new QLineEdit(kartu);
        medan->setObjectName(QStringLiteral("medan"));
        tata->addWidget(medan);
        auto *ok = new QPushButton(QStringLiteral("OK"), kartu);
        ok->setObjectName(QStringLiteral("ok"));
        AppTheme::aturJenis(ok, JenisTombol::isi);
        auto *batal = new QPushButton(QStringLiteral("Batal"), kartu);
        batal->setObjectName(QStringLiteral("batal"));
        tata->addWidget(ok);
        tata->addWidget(batal);
        QObject::connect(ok, &QPushButton::clicked, kartu,
                         [penutup, nilai] { penutup.tutup(nilai); });
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
        medan->setFocus();
        return kartu;
    };
}

// Takes Escape itself, as a dialog does while it is busy.
class PenahanEscape : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int escape = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Escape) {
            ++escape;
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// Wider than any window.
class KartuTerlaluLebar : public KartuDialog {
public:
    using KartuDialog::KartuDialog;
    QSize sizeHint() const override { return {2000, 100}; }
};

template <typename T> T *anak(QWidget *isi, const char *nama) {
    return isi->findChild<T *>(QLatin1String(nama));
}

QWidget *penghalang(QWidget *jendela) {
    QWidget *isi = isiTeratas(jendela);
    return isi ? isi->parentWidget() : nullptr;
}

// A plain coloured patch of the screen that counts its paints.
class Petak : public QWidget {
public:
    using QWidget::QWidget;
    QColor warna = Qt::red;
    int dilukis = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        ++dilukis;
        QPainter(this).fillRect(rect(), warna);
    }
};

// What the window shows at `titik`, read from its backing store.
QRgb diLayar(QWidget *jendela, QPoint titik) {
    return jendela->screen()->grabWindow(jendela->winId()).toImage().pixel(titik);
}

// `warna` under the barrier's dimming.
QRgb redup(const QColor &warna) {
    QImage titik(1, 1, QImage::Format_RGB32);
    titik.fill(warna);
    QPainter(&titik).fillRect(titik.rect(), AppTheme::terpasang().warna.penghalang);
    return titik.pixel(0, 0);
}

} // namespace

class UjiDialogStandar : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> jendela;
    QLineEdit *medanLayar = nullptr;
    int klikLayar = 0;

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void init() {
        jendela = std::make_unique<QWidget>();
        jendela->resize(800, 600);
        medanLayar = new QLineEdit(jendela.get());
        medanLayar->setObjectName(QStringLiteral("medan-layar"));
        medanLayar->setGeometry(10, 10, 200, 40);
        auto *tombolLayar = new QPushButton(QStringLiteral("Layar"), jendela.get());
        tombolLayar->setGeometry(10, 60, 200, 40);
        klikLayar = 0;
        connect(tombolLayar, &QPushButton::clicked, this, [this] { ++klikLayar; });
        jendela->show();
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
        medanLayar->setFocus();
    }

    void cleanup() {
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The call returns at once with the dialog open; the event loop keeps running (a
    // timer fires) until the content closes it with a value.
    void hasilDitunggu() {
        int detak = 0;
        QTimer::singleShot(20, [&] { ++detak; });
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(42)));
        QVERIFY(!h->selesai);
        QWidget *isi = isiTeratas(jendela.get());
        QVERIFY(isi);
        QCOMPARE(penghalang(jendela.get())->geometry(), jendela->rect());
        QVERIFY(uji::putarSampai([&] { return detak == 1; }));
        QVERIFY(!h->selesai);
        QTest::mouseClick(anak<QPushButton>(isi, "ok"), Qt::LeftButton);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, std::optional<int>(42));
        QVERIFY(!isiTeratas(jendela.get()));
    }

    void batalTanpaHasil() {
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QTest::mouseClick(anak<QPushButton>(isiTeratas(jendela.get()), "batal"), Qt::LeftButton);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, std::nullopt);
    }

    void klikPenghalang_data() {
        QTest::addColumn<bool>("bisaDitutup");
        QTest::newRow("bawaan: klik di luar menutup") << true;
        QTest::newRow("barrierDismissible false") << false;
    }
    void klikPenghalang() {
        QFETCH(bool, bisaDitutup);
        auto h = mulai(
            tampilDialog<int>(jendela.get(), dialogAngka(7), {.barrierDismissible = bisaDitutup}));
        QWidget *isi = isiTeratas(jendela.get());
        // A click on the dialog itself, on a label that takes no clicks, never closes it.
        QTest::mouseClick(anak<QLabel>(isi, "judul"), Qt::LeftButton);
        QTest::qWait(20); // not even a moment later
        QVERIFY(!h->selesai);
        // Over a button of the screen under the barrier: the button gets nothing.
        QTest::mouseClick(jendela->windowHandle(), Qt::LeftButton, {}, QPoint(20, 80));
        uji::putarSampai([&] { return h->selesai == bisaDitutup; });
        QCOMPARE(klikLayar, 0);
        QCOMPARE(h->selesai, bisaDitutup);
        if (!bisaDitutup) {
            QCOMPARE(isiTeratas(jendela.get()), isi);
            QTest::mouseClick(anak<QPushButton>(isi, "ok"), Qt::LeftButton);
        }
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, bisaDitutup ? std::nullopt : std::optional<int>(7));
    }

    void escapeMenutup_data() {
        QTest::addColumn<bool>("bisaDitutup");
        QTest::newRow("bawaan") << true;
        QTest::newRow("barrierDismissible false") << false;
    }
    void escapeMenutup() {
        QFETCH(bool, bisaDitutup);
        auto h = mulai(
            tampilDialog<int>(jendela.get(), dialogAngka(7), {.barrierDismissible = bisaDitutup}));
        auto *medan = anak<QLineEdit>(isiTeratas(jendela.get()), "medan");
        QVERIFY(medan->hasFocus()); // the builder's choice of focus
        QTest::keyClicks(medan, QStringLiteral("ab"));
        QTest::keyClick(medan, Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, std::nullopt);
        // Focus goes back to the screen's field, which never saw the keys.
        QVERIFY(medanLayar->hasFocus());
        QCOMPARE(medanLayar->text(), QString());
    }

    void escapeYangDitahanIsi() {
        QPointer<PenahanEscape> penahan;
        auto h = mulai(tampilDialog<int>(jendela.get(), [&penahan](Penutup<int> p) -> QWidget * {
            auto *kartu = new KartuDialog(p.induk());
            auto *tata = new QVBoxLayout(kartu);
            penahan = new PenahanEscape(kartu);
            tata->addWidget(penahan);
            return kartu;
        }));
        QVERIFY(penahan->hasFocus()); // the first widget that takes Tab focus
        QTest::keyClick(penahan.data(), Qt::Key_Escape);
        QTest::qWait(20); // the dialog does not close a moment later either
        QCOMPARE(penahan->escape, 1);
        QVERIFY(!h->selesai);
        penahan->clearFocus();
        QTest::keyClick(penghalang(jendela.get()), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // The builder's choice wins over the first widget that takes Tab focus.
    void fokusPilihanPembangun() {
        QPointer<QLineEdit> kedua;
        auto h = mulai(tampilDialog<int>(jendela.get(), [&kedua](Penutup<int> p) -> QWidget * {
            auto *kartu = new KartuDialog(p.induk());
            auto *tata = new QVBoxLayout(kartu);
            tata->addWidget(new QLineEdit(kartu));
            kedua = new QLineEdit(kartu);
            tata->addWidget(kedua);
            kedua->setFocus();
            return kartu;
        }));
        QVERIFY(kedua->hasFocus());
        QTest::keyClick(kedua.data(), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    void tabTetapDalamDialog() {
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QWidget *isi = isiTeratas(jendela.get());
        QSet<QString> disinggahi;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *fokus = QApplication::focusWidget();
            QVERIFY(fokus && isi->isAncestorOf(fokus));
            disinggahi.insert(fokus->objectName());
        }
        QCOMPARE(disinggahi, (QSet<QString>{"medan", "ok", "batal"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(isi->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // Enter presses the button that has the focus, as Space does; a tick box, a field or a
    // held key press nothing.
    void enterMenekanTombolBerfokus_data() {
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<bool>("tertutup");
        QTest::addColumn<int>("nilai"); // -1: none
        QTest::newRow("OK") << "ok" << true << 3;
        QTest::newRow("Batal") << "batal" << true << -1;
        QTest::newRow("tanda tutup") << "silang" << true << -1;
        QTest::newRow("kotak centang") << "centang" << false << -1;
        QTest::newRow("kolom") << "medan" << false << -1;
    }
    void enterMenekanTombolBerfokus() {
        QFETCH(QString, fokus);
        QFETCH(bool, tertutup);
        QFETCH(int, nilai);
        QPointer<QCheckBox> centang;
        auto h = mulai(tampilDialog<int>(jendela.get(), [&centang](Penutup<int> penutup) {
            QWidget *kartu = dialogAngka(3)(penutup);
            centang = new QCheckBox(QStringLiteral("Cetak struk"), kartu);
            centang->setObjectName(QStringLiteral("centang"));
            kartu->layout()->addWidget(centang);
            auto *silang = new QToolButton(kartu);
            silang->setObjectName(QStringLiteral("silang"));
            kartu->layout()->addWidget(silang);
            QObject::connect(silang, &QToolButton::clicked, kartu, [penutup] { penutup.batal(); });
            return kartu;
        }));
        QWidget *sasaran = isiTeratas(jendela.get())->findChild<QWidget *>(fokus);
        sasaran->setFocus();
        QKeyEvent ditahan(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(sasaran, &ditahan);
        QVERIFY(isiTeratas(jendela.get()));
        QTest::keyClick(sasaran, Qt::Key_Return);
        QVERIFY(!centang || !centang->isChecked());
        if (!tertutup) {
            QVERIFY(isiTeratas(jendela.get()));
            QTest::keyClick(sasaran, Qt::Key_Escape);
        }
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, nilai < 0 ? std::nullopt : std::optional<int>(nilai));
    }

    // A button that disables itself as it runs hands its focus to the next field, not to
    // the button after it; with no field left the content holds it. Enter then presses
    // nothing.
    void fokusSerahanMelewatiTombol_data() {
        QTest::addColumn<bool>("adaMedan");
        QTest::newRow("ke kolom") << true;
        QTest::newRow("ke isi") << false;
    }
    void fokusSerahanMelewatiTombol() {
        QFETCH(bool, adaMedan);
        QPointer<QPushButton> kirim;
        auto h = mulai(tampilDialog<int>(jendela.get(), [&](Penutup<int> penutup) {
            auto *kartu = new KartuDialog(penutup.induk());
            auto *tata = new QVBoxLayout(kartu);
            if (adaMedan) {
                auto *medan = new QLineEdit(kartu);
                medan->setObjectName(QStringLiteral("medan"));
                tata->addWidget(medan);
            }
            kirim = new QPushButton(QStringLiteral("Kirim"), kartu);
            tata->addWidget(kirim);
            QObject::connect(kirim, &QPushButton::clicked, kirim,
                             [&kirim] { kirim->setEnabled(false); });
            auto *batal = new QPushButton(QStringLiteral("Batal"), kartu);
            tata->addWidget(batal);
            QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
            return kartu;
        }));
        QWidget *isi = isiTeratas(jendela.get());
        QTest::mouseClick(kirim.data(), Qt::LeftButton); // the click gives it the focus
        QVERIFY(!kirim->isEnabled());
        QWidget *fokus = QApplication::focusWidget();
        QCOMPARE(fokus ? fokus->objectName() : QString(),
                 adaMedan ? QStringLiteral("medan") : isi->objectName());
        QTest::keyClick(fokus, Qt::Key_Return);
        QCOMPARE(isiTeratas(jendela.get()), isi);
        QTest::keyClick(fokus, Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // The second dialog lies over the first; Escape closes only the top one.
    void dialogBertumpuk() {
        auto a = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QWidget *isiA = isiTeratas(jendela.get());
        auto b = mulai(tampilDialog<int>(anak<QLineEdit>(isiA, "medan"), dialogAngka(2)));
        QWidget *isiB = isiTeratas(jendela.get());
        QVERIFY(isiB != isiA);
        QCOMPARE(isiB->parentWidget()->parentWidget(), jendela.get());
        QVERIFY(jendela->children().indexOf(isiB->parentWidget()) >
                jendela->children().indexOf(isiA->parentWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return b->selesai; }));
        QVERIFY(!a->selesai);
        QCOMPARE(isiTeratas(jendela.get()), isiA);
        QVERIFY(anak<QLineEdit>(isiA, "medan")->hasFocus());
        QTest::mouseClick(anak<QPushButton>(isiA, "ok"), Qt::LeftButton);
        QVERIFY(uji::putarSampai([&] { return a->selesai; }));
        QCOMPARE(a->nilai, std::optional<int>(1));
    }

    // The window closing with a dialog open completes the task (nothing hangs or leaks).
    void inangHilang() {
        auto h = mulai(tampilDialog<int>(medanLayar, dialogAngka(1)));
        jendela.reset();
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, std::nullopt);
    }

    void tanpaKonteks() {
        bool dibangun = false;
        auto h = mulai(tampilDialog<int>(nullptr, [&](Penutup<int> p) -> QWidget * {
            dibangun = true;
            return new QWidget(p.induk());
        }));
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QVERIFY(!dibangun);
        QCOMPARE(h->nilai, std::nullopt);
    }

    void ditutupSaatDibangun() {
        auto h = mulai(tampilDialog<int>(jendela.get(), [](Penutup<int> p) -> QWidget * {
            p.tutup(5);
            return new QWidget(p.induk());
        }));
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
        QCOMPARE(h->nilai, std::optional<int>(5));
        QVERIFY(!isiTeratas(jendela.get()));
    }

    // Built inside its barrier, under the dialogs' style sheet, the content is polished once,
    // also where the builder measured its widgets as it made them (a size hint, the margins a
    // style sheet gives): opening the dialog polishes none of them again.
    void isiDipolesSekali() {
        const uji::HitungPoles gaya;
        auto h = mulai(tampilDialog<int>(jendela.get(), [](Penutup<int> penutup) {
            QWidget *kartu = dialogAngka(1)(penutup);
            kartu->ensurePolished();
            return kartu;
        }));
        QWidget *isi = isiTeratas(jendela.get());
        QVERIFY(isi && isi->isVisible());
        QWidgetList semua = isi->findChildren<QWidget *>();
        semua.prepend(isi);
        QStringList tidakSekali;
        for (const QWidget *w : std::as_const(semua))
            if (gaya.kali(w) != 1)
                tidakSekali << QStringLiteral("%1 \"%2\" ×%3")
                                   .arg(QLatin1String(w->metaObject()->className()),
                                        w->objectName(), QString::number(gaya.kali(w)));
        QCOMPARE(tidakSekali, QStringList());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // Opening a dialog dims the screen as it shows without painting it again, also where it
    // changed just before; what changes under the dialog later shows dimmed once, and a
    // repaint of the barrier dims nothing twice.
    void layarDiredupkanTanpaDilukisUlang() {
        auto *petak = new Petak(jendela.get());
        petak->setGeometry(20, 200, 40, 40);
        petak->show();
        const QPoint titik(40, 220);
        const auto tampak = [&](QRgb warna) {
            return uji::putarSampai([&] { return diLayar(jendela.get(), titik) == warna; });
        };
        const auto tutup = [&](const std::shared_ptr<Hasil<int>> &h) {
            QTest::keyClick(penghalang(jendela.get()), Qt::Key_Escape);
            return uji::putarSampai([&] { return h->selesai; });
        };
        QVERIFY(tampak(QColor(Qt::red).rgb()));
        const int sebelum = petak->dilukis;
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QVERIFY(tampak(redup(Qt::red)));
        QCOMPARE(petak->dilukis, sebelum);
        petak->warna = Qt::darkGreen;
        petak->update();
        QVERIFY(tampak(redup(Qt::darkGreen)));
        penghalang(jendela.get())->repaint();
        QCOMPARE(diLayar(jendela.get(), titik), redup(Qt::darkGreen));
        QVERIFY(tutup(h));
        QVERIFY(tampak(QColor(Qt::darkGreen).rgb()));
        // Changed just before the dialog opens: dimmed as it is now.
        petak->warna = Qt::blue;
        petak->update();
        h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(2)));
        QVERIFY(tampak(redup(Qt::blue)));
        QVERIFY(tutup(h));
    }

    // The dimming reaches everywhere the dialog card does not cover: also just outside its
    // rounded corners, inside the square the card lies in.
    void sudutKartuDiredupkan() {
        auto *petak = new Petak(jendela.get());
        petak->setGeometry(jendela->rect());
        petak->show();
        QVERIFY(uji::putarSampai(
            [&] { return diLayar(jendela.get(), QPoint(400, 300)) == QColor(Qt::red).rgb(); }));
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QWidget *kartu = nullptr;
        QVERIFY(uji::putarSampai([&] { return (kartu = isiTeratas(jendela.get())) != nullptr; }));
        const QRect g = kartu->geometry();
        const QPoint diKartu(g.left() + 12, g.center().y()); // in the card's own margin
        QVERIFY(uji::putarSampai(
            [&] { return diLayar(jendela.get(), diKartu) == QColor(Qt::white).rgb(); }));
        for (const QPoint &sudut :
             {g.topLeft() + QPoint(2, 2), g.topRight() + QPoint(-2, 2),
              g.bottomLeft() + QPoint(2, -2), g.bottomRight() + QPoint(-2, -2)})
            QVERIFY2(qRed(diLayar(jendela.get(), sudut)) < 160,
                     qPrintable(QStringLiteral("sudut %1,%2").arg(sudut.x()).arg(sudut.y())));
        QTest::keyClick(penghalang(jendela.get()), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // The content takes its size hint, kept inside the window less the edge spacing.
    void ukuranIsi() {
        auto h = mulai(tampilDialog<int>(
            jendela.get(),
            [](Penutup<int> p) -> QWidget * { return new KartuTerlaluLebar(p.induk()); },
            {.jarakTepi = QMargins(20, 20, 20, 20)}));
        QWidget *isi = isiTeratas(jendela.get());
        QCOMPARE(isi->geometry(), QRect(20, 250, 760, 100));
        jendela->resize(700, 500);
        QVERIFY(uji::putarSampai([&] { return isi->width() == 660; }));
        QCOMPARE(isi->geometry().center(), penghalang(jendela.get())->rect().center());
        QTest::keyClick(penghalang(jendela.get()), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    void temaDialogMengecilkanTombol() {
        const Tema &asal = AppTheme::light();
        QVERIFY(!asal.tombolTeks);
        const Tema kecil = temaDialog(asal);
        for (const auto &gaya : {kecil.tombolIsi, kecil.tombolGaris, kecil.tombolTeks}) {
            QVERIFY(gaya);
            QCOMPARE(gaya->ukuranMin, QSize(64, 36));
            QCOMPARE(gaya->jarak, QMargins(16, 0, 16, 0));
            QCOMPARE(gaya->ukuranLabel, 12.5);
            QCOMPARE(gaya->bobotLabel, 700);
        }
        QCOMPARE(kecil.tombolIsi->radius, asal.tombolIsi->radius);
        QCOMPARE(kecil.tombolTeks->radius, GayaTombol{}.radius);
        QCOMPARE(kecil.dialog.radius, asal.dialog.radius);
        QCOMPARE(kecil.masukan.jarakIsi, asal.masukan.jarakIsi);
        QCOMPARE(kecil.keluargaFont, asal.keluargaFont);
    }

    // The same kinds of button: 42 high on the screen, 36 inside a dialog, and a dialog's
    // field in the theme's look, wherever the style sheet is: on the application, on the
    // dialog's host (the shell) or on neither (the barrier then brings all of it).
    void tombol36DalamDialog_data() {
        QTest::addColumn<int>("jenis");
        QTest::addColumn<int>("lingkup");
        QTest::addColumn<bool>("lembarDiInang");
        const auto aplikasi = int(LingkupLembar::aplikasi);
        const auto bagian = int(LingkupLembar::bagian);
        QTest::newRow("garis") << int(JenisTombol::garis) << aplikasi << false;
        QTest::newRow("isi") << int(JenisTombol::isi) << aplikasi << false;
        QTest::newRow("teks") << int(JenisTombol::teks) << aplikasi << false;
        QTest::newRow("isi, lembar di inang") << int(JenisTombol::isi) << bagian << true;
        QTest::newRow("teks, lembar di inang") << int(JenisTombol::teks) << bagian << true;
        QTest::newRow("isi, tanpa lembar") << int(JenisTombol::isi) << bagian << false;
    }
    void tombol36DalamDialog() {
        QFETCH(int, jenis);
        QFETCH(int, lingkup);
        QFETCH(bool, lembarDiInang);
        AppTheme::pasang(AppTheme::light(), static_cast<LingkupLembar>(lingkup));
        const auto pulihkan = qScopeGuard([] { AppTheme::pasang(); });
        if (lembarDiInang)
            AppTheme::pasangLembar(jendela.get());
        QWidget rujukan;
        rujukan.setStyleSheet(AppTheme::lembarGaya(AppTheme::terpasang()));
        auto *medanRujukan = new QLineEdit(&rujukan);
        auto *diLayar = new QPushButton(QStringLiteral("Simpan"), &rujukan);
        AppTheme::aturJenis(diLayar, static_cast<JenisTombol>(jenis));
        diLayar->adjustSize();
        QCOMPARE(diLayar->height(), jenis == int(JenisTombol::teks) ? 40 : 42);
        QPointer<QPushButton> diDialog;
        QPointer<QLineEdit> medan;
        auto h = mulai(tampilDialog<int>(jendela.get(), [&](Penutup<int> p) -> QWidget * {
            auto *kartu = new KartuDialog(p.induk());
            auto *tata = new QVBoxLayout(kartu);
            medan = new QLineEdit(kartu);
            tata->addWidget(medan);
            diDialog = new QPushButton(QStringLiteral("Simpan"), kartu);
            AppTheme::aturJenis(diDialog, static_cast<JenisTombol>(jenis));
            tata->addWidget(diDialog, 0, Qt::AlignLeft);
            return kartu;
        }));
        QVERIFY(uji::putarSampai([&] { return diDialog->height() == 36; }));
        QVERIFY(diDialog->width() >= 64);
        QCOMPARE(medan->height(), medanRujukan->sizeHint().height());
        QTest::keyClick(penghalang(jendela.get()), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // In the root view the dialog lies in the content area, so the mandatory-update
    // layer covers it and takes its input; pages added later do not cover it.
    void lapisanWajibUpdateDiAtasDialog() {
        QWidget jendela;
        auto *app = new KelvoraApp(&jendela);
        jendela.resize(800, 600);
        app->resize(800, 600);
        jendela.show();
        QVERIFY(QTest::qWaitForWindowActive(&jendela));
        int klik = 0;
        auto h = mulai(tampilDialog<int>(app->isi(), [&klik](Penutup<int> p) -> QWidget * {
            auto *kartu = new KartuDialog(p.induk());
            auto *tata = new QVBoxLayout(kartu);
            auto *tombol = new QPushButton(QStringLiteral("Bayar"), kartu);
            tombol->setObjectName(QStringLiteral("bayar"));
            QObject::connect(tombol, &QPushButton::clicked, [&klik] { ++klik; });
            tata->addWidget(tombol);
            tombol->setFocus();
            return kartu;
        }));
        QWidget *isi = isiTeratas(app->isi());
        QVERIFY(isi);
        QCOMPARE(isi->parentWidget()->parentWidget(), app->isi());
        auto *tombol = anak<QPushButton>(isi, "bayar");
        const QPoint diJendela = tombol->mapTo(&jendela, tombol->rect().center());
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, diJendela);
        QCOMPARE(klik, 1);

        pembaruan::infoPembaruan().setel(InfoPembaruan::wajibTanpaRincian());
        QVERIFY(!app->isi()->isAncestorOf(app->childAt(app->mapFrom(&jendela, diJendela))));
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, diJendela);
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Space);
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Escape);
        QCOMPARE(klik, 1);
        QVERIFY(!h->selesai);

        pembaruan::infoPembaruan().setel(std::nullopt);
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, diJendela);
        QCOMPARE(klik, 2);
        QTest::keyClick(penghalang(app->isi()), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }

    // A page added to the host later, or one raised as a stacked layout does when it
    // switches pages, stays under the open dialog.
    void halamanBaruDiBawahDialog() {
        auto h = mulai(tampilDialog<int>(jendela.get(), dialogAngka(1)));
        QWidget *lapisan = penghalang(jendela.get());
        auto *baru = new QWidget(jendela.get());
        baru->setGeometry(jendela->rect());
        baru->show();
        QVERIFY(lapisan->isAncestorOf(jendela->childAt(jendela->rect().center())));
        medanLayar->raise();
        QVERIFY(lapisan->isAncestorOf(jendela->childAt(jendela->rect().center())));
        QCOMPARE(jendela->childAt(medanLayar->geometry().center()), lapisan);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(uji::putarSampai([&] { return h->selesai; }));
    }
};

QTEST_MAIN(UjiDialogStandar)
#include "dialog_standar_test.moc"
