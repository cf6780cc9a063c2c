// The frameless main window: its preparation, the drag area, the window buttons following the
// window's state and the resize edges. Moving and resizing cannot happen on the offscreen
// platform, so the window-management service records what it was asked for.

#include "platform/jendela_platform.h"
#include "services/jendela_io.h"
#include "support/tunggu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using jendela_io::Ikon;
using jendela_io::Tombol;

namespace {

// Qt's own service, except that moves and resizes are only written down; it also notes what
// the window looked like at the moment it was asked to show.
class Perekam : public jendela_platform::PengelolaJendelaQt {
public:
    QList<QWidget *> geser;
    QList<std::pair<QWidget *, Qt::Edges>> ubahUkuran;
    std::optional<Qt::WindowStates> keadaanSaatTampil;
    QSize ukuranMinSaatTampil;

    void mulaiGeser(QWidget *jendela) override { geser << jendela; }
    void mulaiUbahUkuran(QWidget *jendela, Qt::Edges tepi) override {
        ubahUkuran << std::pair(jendela, tepi);
    }
    void tampilkan(QWidget *jendela) override {
        keadaanSaatTampil = jendela->windowState();
        ukuranMinSaatTampil = jendela->minimumSize();
        PengelolaJendelaQt::tampilkan(jendela);
    }
};

// A top bar like the shell's: the whole bar a drag area, a title, a tab, free space and the
// window buttons at its right end.
struct BarAtas {
    QWidget *bar;
    QLabel *judul;
    QPushButton *tab;
    KontrolJendela *kontrol;
};

BarAtas pasangBarAtas(QMainWindow &jendela) {
    auto *isi = new QWidget;
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget;
    bar->setFixedHeight(44);
    auto *baris = new QHBoxLayout(bar);
    baris->setContentsMargins(16, 0, 6, 0);
    auto *judul = new QLabel(QStringLiteral("Brenvik POS"));
    auto *tab = new QPushButton(QStringLiteral("Kasir"));
    auto *kontrol = new KontrolJendela;
    baris->addWidget(judul);
    baris->addWidget(tab);
    baris->addStretch();
    baris->addWidget(kontrol);
    kolom->addWidget(new AreaSeretJendela(bar));
    kolom->addStretch();
    jendela.setCentralWidget(isi);
    return {bar, judul, tab, kontrol};
}

// A double click as the system delivers it: press, release, the double click (which presses
// again) and the second release.
void klikGanda(QWidget *w, QPoint titik = {}) {
    if (titik.isNull())
        titik = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, titik);
    QTest::mouseDClick(w, Qt::LeftButton, {}, titik);
    QTest::mouseRelease(w, Qt::LeftButton, {}, titik);
}

Tombol *tombol(const QWidget *dalam, const char *nama) {
    return dalam->findChild<Tombol *>(QLatin1String(nama));
}

// Whether some well-covered pixel of `area` has (nearly) the colour `warna`.
bool adaWarna(const QImage &gambar, const QRect &area, QRgb warna) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = gambar.pixel(x, y);
            const int beda = qAbs(qRed(p) - qRed(warna)) + qAbs(qGreen(p) - qGreen(warna)) +
                             qAbs(qBlue(p) - qBlue(warna));
            if (qAlpha(p) >= 0x80 && beda <= 24)
                return true;
        }
    }
    return false;
}

} // namespace

class UjiJendelaIo : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> jendela;
    Perekam *perekam = nullptr;

    void siapkan() { uji::tunggu(jendela_io::siapkanJendela(jendela.get())); }

    Tombol *tengah() const { return tombol(jendela.get(), "tombol-maksimal"); }
    QWidget *tepi() const {
        return jendela->findChild<QWidget *>(QStringLiteral("tepi-ubah-ukuran"));
    }

private Q_SLOTS:
    void init() {
        auto p = std::make_unique<Perekam>();
        perekam = p.get();
        jendela_platform::gantiPengelola(std::move(p));
        // As the program makes it.
        jendela = std::make_unique<QMainWindow>();
        jendela->setWindowTitle(QStringLiteral("Brenvik POS"));
        jendela->resize(1366, 800);
    }

    void cleanup() {
        jendela.reset();
        jendela_platform::gantiPengelola(nullptr);
    }

    // Whatever state the system starts the window in, it shows frameless in its normal state,
    // at the size the program gave it and with the least size already set, and takes the focus.
    void siapkanJendela_data() {
        QTest::addColumn<Qt::WindowStates>("awal");
        QTest::newRow("normal") << Qt::WindowStates();
        QTest::newRow("maksimal") << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("minimal") << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("layar penuh") << Qt::WindowStates(Qt::WindowFullScreen);
        QTest::newRow("minimal dari maksimal") << (Qt::WindowMinimized | Qt::WindowMaximized);
        QTest::newRow("layar penuh dari maksimal") << (Qt::WindowFullScreen | Qt::WindowMaximized);
    }
    void siapkanJendela() {
        QFETCH(Qt::WindowStates, awal);
        jendela->setWindowState(awal);
        siapkan();
        QCOMPARE(perekam->keadaanSaatTampil, std::optional(Qt::WindowStates()));
        QCOMPARE(perekam->ukuranMinSaatTampil, QSize(1100, 680));
        QVERIFY(jendela->isVisible());
        QVERIFY(jendela->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The taskbar entry keeps its window buttons.
        QVERIFY(jendela->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        QCOMPARE(jendela->windowTitle(), QStringLiteral("Brenvik POS"));
        QCOMPARE(jendela->size(), QSize(1366, 800));
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
        QCOMPARE(jendela->windowState() & ~Qt::WindowActive, Qt::WindowStates());
    }

    void tidakLebihKecilDariMinimum() {
        siapkan();
        QCOMPARE(jendela->windowHandle()->minimumSize(), QSize(1100, 680));
        jendela->resize(900, 500);
        QCOMPARE(jendela->size(), QSize(1100, 680));
        jendela->resize(1200, 700);
        QCOMPARE(jendela->size(), QSize(1200, 700));
    }

    // The middle button says what it will do, and does it; minimise and close do theirs.
    void tombolMengikutiKeadaan() {
        siapkan();
        const BarAtas bar = pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QCOMPARE(tengah()->toolTip(), QStringLiteral("Perbesar"));
        QCOMPARE(tengah()->ikon(), Ikon::kotak);
        QCOMPARE(tengah()->ukuranIkon(), 15.0);

        QTest::mouseClick(tengah(), Qt::LeftButton);
        QVERIFY(jendela->isMaximized());
        QVERIFY(bar.kontrol->maksimal());
        QCOMPARE(tengah()->toolTip(), QStringLiteral("Kembalikan"));
        QCOMPARE(tengah()->ikon(), Ikon::duaKotak);
        QCOMPARE(tengah()->ukuranIkon(), 13.0);

        QTest::mouseClick(tengah(), Qt::LeftButton);
        QVERIFY(!jendela->isMaximized());
        QCOMPARE(tengah()->toolTip(), QStringLiteral("Perbesar"));
        QCOMPARE(tengah()->ikon(), Ikon::kotak);
    }

    void tombolKecilkanDanTutup() {
        siapkan();
        pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        Tombol *kecilkan = tombol(jendela.get(), "tombol-kecilkan");
        Tombol *tutup = tombol(jendela.get(), "tombol-tutup");
        QCOMPARE(kecilkan->toolTip(), QStringLiteral("Kecilkan"));
        QCOMPARE(kecilkan->ikon(), Ikon::garis);
        QCOMPARE(tutup->toolTip(), QStringLiteral("Tutup"));
        QCOMPARE(tutup->ikon(), Ikon::silang);
        QVERIFY(tutup->bahaya() && !kecilkan->bahaya());

        QTest::mouseClick(kecilkan, Qt::LeftButton);
        QVERIFY(jendela->isMinimized());
        jendela->showNormal();
        QTest::mouseClick(tutup, Qt::LeftButton);
        QVERIFY(!jendela->isVisible());
    }

    // Maximised by the system (a shortcut, the taskbar), not through the application: Qt
    // reports it through the platform window, and the middle button follows.
    void maksimalOlehSistem() {
        siapkan();
        pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        jendela->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_COMPARE(tengah()->toolTip(), QStringLiteral("Kembalikan"));
        jendela->windowHandle()->setWindowStates(Qt::WindowNoState);
        QTRY_COMPARE(tengah()->toolTip(), QStringLiteral("Perbesar"));
    }

    // Buttons built and shown after the window was maximised ask for the state.
    void kontrolBaruMenanyaKeadaan() {
        siapkan();
        jendela->setWindowState(Qt::WindowMaximized);
        auto *isi = new QWidget;
        auto *baris = new QHBoxLayout(isi);
        auto *kontrol = new KontrolJendela;
        QVERIFY(!kontrol->maksimal());
        baris->addWidget(kontrol);
        jendela->setCentralWidget(isi);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QTRY_VERIFY(kontrol->isVisible());
        QVERIFY(kontrol->maksimal());
        QCOMPARE(tombol(kontrol, "tombol-maksimal")->toolTip(), QStringLiteral("Kembalikan"));
    }

    // A row of buttons that is gone listens no more; the next one follows on its own.
    void kontrolYangDihapusBerhentiMendengar() {
        siapkan();
        auto *isi = new QWidget;
        auto *baris = new QHBoxLayout(isi);
        auto *lama = new KontrolJendela;
        auto *baru = new KontrolJendela;
        baris->addWidget(lama);
        baris->addWidget(baru);
        jendela->setCentralWidget(isi);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        delete lama;
        jendela->setWindowState(Qt::WindowMaximized);
        QVERIFY(baru->maksimal());
        jendela->setWindowState(Qt::WindowNoState);
        QVERIFY(!baru->maksimal());
    }

    // A double click on the bar maximises and restores, the buttons following each time; a
    // double click on a control inside is that control's.
    void klikGandaPadaBar() {
        siapkan();
        const BarAtas bar = pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        const QPoint kosong(bar.bar->width() / 2, bar.bar->height() / 2);
        QVERIFY(bar.bar->childAt(kosong) == nullptr);

        klikGanda(bar.bar, kosong);
        QVERIFY(jendela->isMaximized());
        QCOMPARE(tengah()->toolTip(), QStringLiteral("Kembalikan"));
        klikGanda(bar.judul);
        QVERIFY(!jendela->isMaximized());
        QCOMPARE(tengah()->toolTip(), QStringLiteral("Perbesar"));

        int klikTab = 0;
        connect(bar.tab, &QPushButton::clicked, this, [&] { ++klikTab; });
        klikGanda(bar.tab);
        QVERIFY(!jendela->isMaximized());
        QCOMPARE(klikTab, 2);
        QVERIFY(perekam->geser.isEmpty());
    }

    // Pressing on the bar and moving a drag's distance moves the window, once; a shorter move
    // does not, nor does a drag that starts on a tab, whose click still selects it.
    void seretMemindahkanJendela_data() {
        QTest::addColumn<QString>("mulaiDi");
        QTest::addColumn<int>("jarak");
        QTest::addColumn<int>("geser");
        const int seret = QApplication::startDragDistance();
        QTest::newRow("ruang kosong, sejauh seret") << "kosong" << seret << 1;
        QTest::newRow("judul, jauh") << "judul" << seret * 4 << 1;
        QTest::newRow("ruang kosong, kurang dari seret") << "kosong" << seret - 1 << 0;
        QTest::newRow("tab") << "tab" << seret * 4 << 0;
    }
    void seretMemindahkanJendela() {
        QFETCH(QString, mulaiDi);
        QFETCH(int, jarak);
        QFETCH(int, geser);
        siapkan();
        const BarAtas bar = pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        int klikTab = 0;
        connect(bar.tab, &QPushButton::clicked, this, [&] { ++klikTab; });
        QWidget *sasaran = mulaiDi == QLatin1String("kosong")  ? bar.bar
                           : mulaiDi == QLatin1String("judul") ? static_cast<QWidget *>(bar.judul)
                                                               : bar.tab;
        const QPoint awal = mulaiDi == QLatin1String("kosong")
                                ? QPoint(bar.bar->width() / 2, bar.bar->height() / 2)
                                : sasaran->rect().center();
        QTest::mousePress(sasaran, Qt::LeftButton, {}, awal);
        QTest::mouseMove(sasaran, awal + QPoint(jarak, 0));
        QTest::mouseRelease(sasaran, Qt::LeftButton, {}, awal + QPoint(jarak, 0));
        QCOMPARE(perekam->geser.size(), geser);
        if (geser)
            QCOMPARE(perekam->geser.first(), jendela.get());

        QTest::mouseClick(bar.tab, Qt::LeftButton);
        QCOMPARE(klikTab, mulaiDi == QLatin1String("tab") ? 2 : 1);
        QCOMPARE(perekam->geser.size(), geser);
    }

    void tepiDi_data() {
        using jendela_io::panjangSudut;
        using jendela_io::tebalTepi;
        QTest::addColumn<QPoint>("titik");
        QTest::addColumn<Qt::Edges>("tepi");
        QTest::addColumn<Qt::CursorShape>("kursor");
        const Qt::Edges tidakAda;
        const int w = 1200;
        const int h = 800;
        QTest::newRow("sudut kiri atas")
            << QPoint(0, 0) << (Qt::TopEdge | Qt::LeftEdge) << Qt::SizeFDiagCursor;
        QTest::newRow("pita atas dekat sudut kiri")
            << QPoint(panjangSudut - 1, 0) << (Qt::TopEdge | Qt::LeftEdge) << Qt::SizeFDiagCursor;
        QTest::newRow("pita kiri dekat sudut atas")
            << QPoint(tebalTepi - 1, panjangSudut - 1) << (Qt::TopEdge | Qt::LeftEdge)
            << Qt::SizeFDiagCursor;
        QTest::newRow("pita atas lepas dari sudut")
            << QPoint(panjangSudut, 0) << Qt::Edges(Qt::TopEdge) << Qt::SizeVerCursor;
        QTest::newRow("pita atas, baris terdalam")
            << QPoint(w / 2, tebalTepi - 1) << Qt::Edges(Qt::TopEdge) << Qt::SizeVerCursor;
        QTest::newRow("tepat di bawah pita atas")
            << QPoint(w / 2, tebalTepi) << tidakAda << Qt::ArrowCursor;
        QTest::newRow("di dalam, dekat sudut")
            << QPoint(tebalTepi, tebalTepi) << tidakAda << Qt::ArrowCursor;
        QTest::newRow("pita kiri")
            << QPoint(tebalTepi - 1, h / 2) << Qt::Edges(Qt::LeftEdge) << Qt::SizeHorCursor;
        QTest::newRow("pita kanan")
            << QPoint(w - tebalTepi, h / 2) << Qt::Edges(Qt::RightEdge) << Qt::SizeHorCursor;
        QTest::newRow("sudut kanan atas")
            << QPoint(w - 1, 0) << (Qt::TopEdge | Qt::RightEdge) << Qt::SizeBDiagCursor;
        QTest::newRow("pita kanan dekat sudut bawah")
            << QPoint(w - 1, h - panjangSudut) << (Qt::BottomEdge | Qt::RightEdge)
            << Qt::SizeFDiagCursor;
        QTest::newRow("sudut kanan bawah")
            << QPoint(w - 1, h - 1) << (Qt::BottomEdge | Qt::RightEdge) << Qt::SizeFDiagCursor;
        QTest::newRow("sudut kiri bawah")
            << QPoint(0, h - 1) << (Qt::BottomEdge | Qt::LeftEdge) << Qt::SizeBDiagCursor;
        QTest::newRow("pita bawah")
            << QPoint(w / 2, h - 1) << Qt::Edges(Qt::BottomEdge) << Qt::SizeVerCursor;
        QTest::newRow("tengah") << QPoint(w / 2, h / 2) << tidakAda << Qt::ArrowCursor;
        QTest::newRow("di luar kiri") << QPoint(-1, h / 2) << tidakAda << Qt::ArrowCursor;
        QTest::newRow("di luar bawah") << QPoint(w / 2, h) << tidakAda << Qt::ArrowCursor;
    }
    void tepiDi() {
        QFETCH(QPoint, titik);
        QFETCH(Qt::Edges, tepi);
        QFETCH(Qt::CursorShape, kursor);
        QCOMPARE(jendela_io::tepiDi(QSize(1200, 800), titik), tepi);
        QCOMPARE(jendela_io::kursorTepi(tepi), kursor);
    }

    // The edges lie over the content put into the window after its preparation, show the
    // resize pointer, and a press there asks for a resize from that edge; inside the band the
    // content gets its own input.
    void tepiMengubahUkuran() {
        siapkan();
        const BarAtas bar = pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QWidget *pita = tepi();
        QVERIFY(pita);
        QCOMPARE(pita->geometry(), jendela->rect());

        const QPoint kiri(1, jendela->height() / 2);
        QCOMPARE(jendela->childAt(kiri), pita);
        QTest::mouseMove(jendela.get(), kiri);
        QTRY_COMPARE(pita->cursor().shape(), Qt::SizeHorCursor);
        // Through the platform window, so that the press lands where the pointer is.
        QWindow *w = jendela->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, kiri);
        QTest::mouseRelease(w, Qt::LeftButton, {}, kiri);
        QCOMPARE(perekam->ubahUkuran.size(), 1);
        QCOMPARE(perekam->ubahUkuran.first(),
                 std::pair(static_cast<QWidget *>(jendela.get()), Qt::Edges(Qt::LeftEdge)));

        // The band follows the window's size.
        jendela->resize(1200, 700);
        QCOMPARE(pita->geometry(), QRect(0, 0, 1200, 700));
        const QPoint sudut(1199, 699);
        QTest::mouseMove(jendela.get(), sudut);
        QTRY_COMPARE(pita->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::mousePress(w, Qt::LeftButton, {}, sudut);
        QTest::mouseRelease(w, Qt::LeftButton, {}, sudut);
        QCOMPARE(perekam->ubahUkuran.last().second, Qt::BottomEdge | Qt::RightEdge);

        // Just inside the band the bar is itself again: the tab's click is the tab's.
        int klikTab = 0;
        connect(bar.tab, &QPushButton::clicked, this, [&] { ++klikTab; });
        QTest::mouseClick(bar.tab, Qt::LeftButton);
        QCOMPARE(klikTab, 1);
        const QPoint dalam(jendela_io::tebalTepi, jendela->height() / 2);
        QVERIFY(jendela->childAt(dalam) != pita);
        QTest::mouseClick(w, Qt::LeftButton, {}, dalam);
        QCOMPARE(perekam->ubahUkuran.size(), 2);
    }

    // A maximised or full-screen window has no edges to pull.
    void tepiHilangSaatMaksimal() {
        siapkan();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QVERIFY(tepi()->isVisible());
        jendela->setWindowState(Qt::WindowMaximized);
        QVERIFY(!tepi()->isVisible());
        jendela->setWindowState(Qt::WindowNoState);
        QVERIFY(tepi()->isVisible());
        jendela->setWindowState(Qt::WindowFullScreen);
        QVERIFY(!tepi()->isVisible());
    }

    // Under the mouse a button fills light grey, the close button red with a white cross;
    // otherwise it is clear with a dark icon. Leaving clears the highlight.
    void rupaTombol_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<bool>("disorot");
        QTest::addColumn<QRgb>("isi");
        QTest::addColumn<QRgb>("ikon");
        const QRgb gelap = 0xFF3A3432;
        QTest::newRow("kecilkan") << "tombol-kecilkan" << false << QRgb(0) << gelap;
        QTest::newRow("kecilkan disorot") << "tombol-kecilkan" << true << QRgb(0x14000000) << gelap;
        QTest::newRow("tutup") << "tombol-tutup" << false << QRgb(0) << gelap;
        QTest::newRow("tutup disorot")
            << "tombol-tutup" << true << QRgb(0xFFE81123) << QRgb(0xFFFFFFFF);
    }
    void rupaTombol() {
        QFETCH(QString, nama);
        QFETCH(bool, disorot);
        QFETCH(QRgb, isi);
        QFETCH(QRgb, ikon);
        siapkan();
        const BarAtas bar = pasangBarAtas(*jendela);
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        Tombol *t = tombol(jendela.get(), nama.toLatin1().constData());
        QCOMPARE(t->size(), QSize(40, 32));
        if (disorot) {
            QTest::mouseMove(t, t->rect().center());
            QTRY_VERIFY(t->disorot());
        }
        QCOMPARE(t->disorot(), disorot);
        QImage gambar(t->size(), QImage::Format_ARGB32);
        gambar.fill(Qt::transparent);
        t->render(&gambar, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(gambar.pixel(20, 2), isi);
        QVERIFY(adaWarna(gambar, QRect(12, 8, 16, 16), ikon));
        if (disorot) {
            QTest::mouseMove(bar.judul, bar.judul->rect().center());
            QTRY_VERIFY(!t->disorot());
        }
    }
};

QTEST_MAIN(UjiJendelaIo)
#include "jendela_io_test.moc"
