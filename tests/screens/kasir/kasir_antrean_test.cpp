// The bay strip and the no-cash-session warning of the cashier screen, on a real
// KasirDesktop in server mode: which work orders it shows and in what order, the card
// buttons and the outline of the bill on screen, the queue-board links, collapsing,
// the forced reload and the scrolling row; the warning by session and rights.

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_antrean.h"
#include "screens/kasir/kasir_desktop.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

using namespace uji;

// Drives a KasirDesktop against a test server by setting the global state and clicking, then reads
// the strip back through object names and dynamic properties. init() gives the state known values
// before each slot, the slot puts in its own work orders or shift, buka() signs the user in and
// builds the window, and cleanup() takes it down. Many checks follow a setel() with no event loop
// in between, so they also require the widgets to update synchronously; layout, scrolling and
// server replies are polled with putarSampai(). QList<TahapWo> is declared as a metatype because
// it is a test data column.
Q_DECLARE_METATYPE(QList<TahapWo>)

namespace {

const QString jalurWo = QStringLiteral("/work-orders");

// The last two characters of the code supply the plate ending and the id: "WO-07" gives "B 1234
// 07" and id 7. A code that does not end in digits would get id 0.
WorkOrder wo(const QString &kode, TahapWo tahap, int jumlahItem = 1) {
    WorkOrder w{.kode = kode,
                .plat = QStringLiteral("B 1234 ") + kode.right(2),
                .kendaraan = QStringLiteral("Honda Vario"),
                .pelanggan = QStringLiteral("Pak Dedi"),
                .tahap = tahap,
                .waktuMasuk = QDateTime(QDate(2026, 3, 14), QTime(8, 0)),
                .id = kode.right(2).toLongLong()};
    // The lines differ in name alone, so tests tell work orders apart by the number of items.
    for (int i = 0; i < jumlahItem; ++i)
        w.items.append(ItemWo{.nama = QStringLiteral("Servis %1").arg(i + 1),
                              .jenis = JenisItem::jasa,
                              .qty = 1,
                              .harga = 50000});
    return w;
}

// "WO-01", "WO-02", ... in the given stages.
QList<WorkOrder> daftar(const QList<TahapWo> &tahap) {
    QList<WorkOrder> hasil;
    // Numbering starts at 1 and counts every stage given, including ones the strip leaves out. The
    // padding to two digits keeps the ids made by wo() unique up to 99 entries.
    for (int i = 0; i < tahap.size(); ++i)
        hasil.append(wo(QStringLiteral("WO-%1").arg(i + 1, 2, 10, QLatin1Char('0')), tahap[i]));
    return hasil;
}

// Server form of a work order, with the id taken from the code as in wo(). The stage is the
// server's own word, such as "work", and the item list is empty.
QByteArray woJson(const QString &kode, const QString &tahap) {
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), kode.right(2).toInt()},
                                     {QStringLiteral("code"), kode},
                                     {QStringLiteral("plate"), QStringLiteral("D 77 AB")},
                                     {QStringLiteral("stage"), tahap},
                                     {QStringLiteral("items"), QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

// std::nullopt leaves izin at its default, which the cashier screen treats as having the rights;
// an empty list instead sets a rights list that grants nothing.
Pengguna pengguna(std::optional<QStringList> izin) {
    Pengguna p{.nama = QStringLiteral("Rina Kasir"), .peran = Peran::kasir, .id = 7};
    if (izin)
        p.izin = QSet<QString>(izin->begin(), izin->end());
    return p;
}

} // namespace

class UjiKasirAntrean : public QObject {
    Q_OBJECT
    LayananUji u;
    // Owns the whole widget tree; the layout and the cashier screen are its children.
    std::unique_ptr<QWidget> jendela;
    // Turns null by itself when jendela is destroyed, so no stale pointer is left between slots.
    QPointer<KasirDesktop> layar;
    // Counts how often the screen asks the shell to show the queue board; buka() passes the
    // callback that raises it.
    int lihatAntrean = 0;

    // The user goes into the session before the screen is built, because the rights decide whether
    // the strip exists at all. Returns null when the window is not exposed in time, so
    // QVERIFY(buka()) ends the slot there.
    KasirDesktop *buka(const Pengguna &p = pengguna(std::nullopt)) {
        sesi::penggunaAktif().setel(p);
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 768);
        auto *tata = new QVBoxLayout(jendela.get());
        tata->setContentsMargins(0, 0, 0, 0);
        layar = new KasirDesktop(
            p, [this] { ++lihatAntrean; }, [] {}, jendela.get());
        tata->addWidget(layar);
        jendela->show();
        if (!QTest::qWaitForWindowExposed(jendela.get()))
            return nullptr;
        return layar;
    }
    // Null when the screen was built without a strip. anak(), batang() and the card helpers
    // dereference the result, so they need a user who may read work orders.
    StripAntrean *strip() const { return layar->findChild<StripAntrean *>(); }
    template <typename T = QWidget> T *anak(const QString &nama) const {
        return strip()->findChild<T *>(nama);
    }
    // The cards of the strip, left to right.
    QList<QWidget *> kartu() const {
        // Cards waiting for deletion are still children of the strip and would be found next to
        // their replacements.
        hapusTertunda();
        QList<QWidget *> hasil = strip()->findChildren<QWidget *>(QStringLiteral("kartu-wo"));
        // findChildren() follows the object tree, not the screen. Mapping to the strip gives the
        // cards one coordinate system, so the sort also holds for cards scrolled out of view.
        std::sort(hasil.begin(), hasil.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(strip(), QPoint()).x() < b->mapTo(strip(), QPoint()).x();
        });
        return hasil;
    }
    QStringList kodeKartu() const {
        QStringList kode;
        for (QWidget *k : kartu())
            kode.append(k->property("kode").toString());
        return kode;
    }
    // Null when no card has the code. tombolKartu() dereferences its argument, so a test passes on
    // only codes whose card it expects to be there.
    QWidget *kartuKode(const QString &kode) const {
        for (QWidget *k : kartu())
            if (k->property("kode").toString() == kode)
                return k;
        return nullptr;
    }
    // The one action button of a card: its object name and text.
    static QPushButton *tombolKartu(QWidget *kartu) {
        // Anything but exactly one button gives null, so a card that gains a second button fails
        // the test instead of having an arbitrary one clicked.
        const QList<QPushButton *> tombol = kartu->findChildren<QPushButton *>();
        return tombol.size() == 1 ? tombol.first() : nullptr;
    }
    // Returns a list so that a comparison also fails when two cards are outlined at once.
    QStringList kartuAktif() const {
        QStringList kode;
        for (QWidget *k : kartu())
            if (k->property("aktif").toBool())
                kode.append(k->property("kode").toString());
        return kode;
    }
    QScrollBar *batang() const {
        return anak<QScrollArea>(QStringLiteral("baris-antrean"))->horizontalScrollBar();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji kasir_antrean"));
    }

    // Replies still on their way land before the program ends.
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        // Request counts in a slot start from zero.
        u.server.bersihkanLog();
        wo_state::daftarWo().setel({});
        wo_state::woDipilihAntrean().setel(std::nullopt);
        // A shift is open by default, which keeps the warning out of the way; the warning tests
        // close it themselves.
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-1"),
                                                 .kasir = QStringLiteral("Rina Kasir"),
                                                 .waktuBuka = QDateTime::currentDateTime()});
        lihatAntrean = 0;
    }

    void cleanup() {
        // The window goes before the user is signed out, so no live widget reacts to the session
        // becoming empty.
        jendela.reset();
        hapusTertunda();
        sesi::penggunaAktif().setel(std::nullopt);
    }

    void hanyaSelesaiDanBatalTanpaStrip() {
        // The strip is built here but hidden, unlike the case without the right to read work
        // orders, where findChild() gives null.
        wo_state::daftarWo().setel(daftar({TahapWo::selesai, TahapWo::dibatalkan}));
        QVERIFY(buka());
        QVERIFY(strip());
        QVERIFY(!strip()->isVisible());
        QVERIFY(!anak(QStringLiteral("judul-antrean"))->isVisible());
        // One open work order brings the whole strip, title and all.
        wo_state::daftarWo().setel(daftar({TahapWo::selesai, TahapWo::antre}));
        QVERIFY(strip()->isVisible());
        // WO-01 is finished and gets no card, so the open one keeps its place in the numbering.
        QCOMPARE(kodeKartu(), QStringList{QStringLiteral("WO-02")});
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-antrean"))->text(), QStringLiteral("1 unit"));
        wo_state::daftarWo().setel({});
        QVERIFY(!strip()->isVisible());
    }

    void stripHanyaDenganWoRead() {
        wo_state::daftarWo().setel(daftar({TahapWo::antre}));
        // A rights list without "wo.read"; one open work order is present, so an empty list cannot
        // be the cause of the missing strip.
        QVERIFY(buka(pengguna(QStringList{QStringLiteral("kasir.read")})));
        QVERIFY(!strip());
    }

    void siapBayarDulu_data() {
        QTest::addColumn<QList<TahapWo>>("tahap");
        QTest::addColumn<QStringList>("urutan");
        QTest::newRow("yang terakhir siap bayar")
            << QList<TahapWo>{TahapWo::antre, TahapWo::dikerjakan, TahapWo::siapBayar}
            << QStringList{"WO-03", "WO-01", "WO-02"};
        // WO-02 and WO-05 are ready to pay and come first in list order; WO-01 and WO-03 follow in
        // list order; WO-04 and WO-06 are finished and cancelled and drop out.
        QTest::newRow("dua siap bayar, urutan daftar tetap")
            << QList<TahapWo>{TahapWo::menungguPart, TahapWo::siapBayar, TahapWo::antre,
                              TahapWo::selesai,      TahapWo::siapBayar, TahapWo::dibatalkan}
            << QStringList{"WO-02", "WO-05", "WO-01", "WO-03"};
        QTest::newRow("tanpa siap bayar")
            << QList<TahapWo>{TahapWo::dikerjakan, TahapWo::antre, TahapWo::menungguPart}
            << QStringList{"WO-01", "WO-02", "WO-03"};
    }
    void siapBayarDulu() {
        QFETCH(QList<TahapWo>, tahap);
        QFETCH(QStringList, urutan);
        const QList<WorkOrder> semua = daftar(tahap);
        wo_state::daftarWo().setel(semua);
        QVERIFY(buka());
        QCOMPARE(kodeKartu(), urutan);
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-antrean"))->text(),
                 QString::number(urutan.size()) + QStringLiteral(" unit"));
        for (QWidget *k : kartu()) {
            // Looks the work order up by the card's code, so each card is checked against its own
            // record, whatever its position. The dereference relies on the card showing a code
            // that is in the list.
            const WorkOrder w = *wo_state::cariWo(k->property("kode").toString());
            const bool siap = w.tahap == TahapWo::siapBayar;
            QPushButton *tombol = tombolKartu(k);
            QVERIFY(tombol);
            QCOMPARE(tombol->text(), siap ? QStringLiteral("Buka Nota") : QStringLiteral("Lihat"));
            QCOMPARE(k->findChild<QLabel *>(QStringLiteral("tahap-wo"))->text(),
                     work_order::labelTahap(w.tahap));
            QCOMPARE(k->findChild<QLabel *>(QStringLiteral("jumlah-item-wo"))->text(),
                     QStringLiteral("1 item"));
            // Cards keep a fixed width, whatever their number or text.
            QCOMPARE(k->width(), 268);
        }
    }

    void bukaNotaLaluKembaliKeNotaLangsung() {
        // Three items on WO-02 against one line on the direct bill: the item count tells which
        // bill is on screen.
        wo_state::daftarWo().setel({wo(QStringLiteral("WO-01"), TahapWo::antre),
                                    wo(QStringLiteral("WO-02"), TahapWo::siapBayar, 3)});
        QVERIFY(buka());
        // Goes into the direct bill before the work order is opened, to show later that opening
        // one does not touch it.
        layar->langsung().tambahManual(25000, JenisItem::part, QStringLiteral("Oli"), 2);
        QTest::mouseClick(tombolKartu(kartuKode(QStringLiteral("WO-02"))), Qt::LeftButton);
        QVERIFY(layar->notaWo());
        QCOMPARE(layar->draft().kodeWo(), QStringLiteral("WO-02"));
        QCOMPARE(layar->draft().items().size(), 3);
        QCOMPARE(kartuAktif(), QStringList{QStringLiteral("WO-02")});
        // The cashier goes on typing in the catalogue search.
        QCOMPARE(QApplication::focusWidget(), layar->kolomCari()->medan());

        layar->kosongkan();
        QVERIFY(!layar->notaWo());
        // Compares addresses: the screen must return to the same draft object, not to a copy or a
        // fresh one. Its "Oli" line is then still there.
        QCOMPARE(&layar->draft(), &layar->langsung());
        QCOMPARE(layar->draft().items().size(), 1);
        QCOMPARE(layar->draft().items().first().nama, QStringLiteral("Oli"));
        QCOMPARE(kartuAktif(), QStringList());
    }

    void garisTepiMengikutiNotaTampil() {
        wo_state::daftarWo().setel(daftar({TahapWo::siapBayar, TahapWo::siapBayar}));
        QVERIFY(buka());
        QCOMPARE(kartuAktif(), QStringList());
        QTest::mouseClick(tombolKartu(kartuKode(QStringLiteral("WO-01"))), Qt::LeftButton);
        QCOMPARE(kartuAktif(), QStringList{QStringLiteral("WO-01")});
        // Opening a second bill must move the outline, not add one.
        QTest::mouseClick(tombolKartu(kartuKode(QStringLiteral("WO-02"))), Qt::LeftButton);
        QCOMPARE(kartuAktif(), QStringList{QStringLiteral("WO-02")});
        // A reload of the list keeps the outline on the bill on screen.
        QList<WorkOrder> baru = daftar({TahapWo::siapBayar, TahapWo::siapBayar, TahapWo::antre});
        // The extra WO-03 makes this a real change of the list, so the outline has to survive the
        // new set of cards.
        wo_state::daftarWo().setel(baru);
        QCOMPARE(kodeKartu(), (QStringList{"WO-01", "WO-02", "WO-03"}));
        QCOMPARE(kartuAktif(), QStringList{QStringLiteral("WO-02")});
        layar->kembaliKeLangsung();
        QCOMPARE(kartuAktif(), QStringList());
    }

    // The card is built from the list as it stands: opening it after a change of the work
    // order shows the changed lines.
    void bukaNotaMemakaiWoTerbaru() {
        wo_state::daftarWo().setel({wo(QStringLiteral("WO-01"), TahapWo::siapBayar, 1)});
        QVERIFY(buka());
        // Same code with four items instead of one, set while the window is open. Both the card
        // label and the opened bill must show 4; a copy kept from the first list would give 1.
        wo_state::daftarWo().setel({wo(QStringLiteral("WO-01"), TahapWo::siapBayar, 4)});
        QCOMPARE(kartuKode(QStringLiteral("WO-01"))
                     ->findChild<QLabel *>(QStringLiteral("jumlah-item-wo"))
                     ->text(),
                 QStringLiteral("4 item"));
        QTest::mouseClick(tombolKartu(kartuKode(QStringLiteral("WO-01"))), Qt::LeftButton);
        QCOMPARE(layar->draft().items().size(), 4);
    }

    void lihatMemilihDiPapanAntrean() {
        wo_state::daftarWo().setel(daftar({TahapWo::dikerjakan, TahapWo::siapBayar}));
        QVERIFY(buka());
        QPushButton *lihat = tombolKartu(kartuKode(QStringLiteral("WO-01")));
        QCOMPARE(lihat->objectName(), QStringLiteral("lihat"));
        // The code is in the slot by the time the shell is asked to switch.
        std::optional<QString> diSlot;
        wo_state::woDipilihAntrean().dengar(this, [&] {
            if (lihatAntrean == 0)
                diSlot = wo_state::woDipilihAntrean().nilai();
        });
        QTest::mouseClick(lihat, Qt::LeftButton);
        // Stays empty if the callback runs before the code is stored, because the listener records
        // only while lihatAntrean is still 0.
        QCOMPARE(diSlot, QStringLiteral("WO-01"));
        QCOMPARE(lihatAntrean, 1);
        QVERIFY(!layar->notaWo());

        // "Lihat semua" only switches.
        wo_state::woDipilihAntrean().setel(std::nullopt);
        // The slot was emptied just before, so finding it empty afterwards shows that this button
        // selects nothing.
        QTest::mouseClick(anak<QPushButton>(QStringLiteral("lihat-semua-antrean")), Qt::LeftButton);
        QCOMPARE(lihatAntrean, 2);
        QCOMPARE(wo_state::woDipilihAntrean().nilai(), std::nullopt);
    }

    void ciutMenyisakanBarisJudul() {
        wo_state::daftarWo().setel(daftar({TahapWo::antre, TahapWo::siapBayar}));
        QVERIFY(buka());
        auto *ciut = anak<QAbstractButton>(QStringLiteral("ciut-antrean"));
        QWidget *baris = anak(QStringLiteral("baris-antrean"));
        QCOMPARE(ciut->toolTip(), QStringLiteral("Ciutkan antrean bay"));
        QVERIFY(baris->isVisible());
        // Measured while the row is open, as the base for the collapse check.
        const int tinggiPenuh = strip()->height();

        QTest::mouseClick(ciut, Qt::LeftButton);
        QVERIFY(!baris->isVisible());
        QCOMPARE(ciut->toolTip(), QStringLiteral("Buka antrean bay"));
        for (const QString &nama :
             {QStringLiteral("judul-antrean"), QStringLiteral("jumlah-antrean"),
              QStringLiteral("muat-ulang-antrean"), QStringLiteral("lihat-semua-antrean")})
            QVERIFY2(anak(nama)->isVisible(), qPrintable(nama));
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-antrean"))->text(), QStringLiteral("2 unit"));
        // The height follows with a later layout pass, hence the polling. The margin of 90
        // requires the card row to give its space back: a strip 150 high would have to fall below
        // 60.
        QVERIFY(putarSampai([&] { return strip()->height() < tinggiPenuh - 90; }));
        // A new list keeps the strip collapsed.
        wo_state::daftarWo().setel(daftar({TahapWo::antre}));
        QVERIFY(!baris->isVisible());

        QTest::mouseClick(ciut, Qt::LeftButton);
        QVERIFY(baris->isVisible());
        QCOMPARE(ciut->toolTip(), QStringLiteral("Ciutkan antrean bay"));
    }

    // The reload button forces a load even right after one, shows the load running and
    // is usable again afterwards, whether the load succeeded or failed.
    void muatUlangDipaksa() {
        u.rute("GET", jalurWo, Jawaban::data("[" + woJson(QStringLiteral("WO-07"), "work") + "]"));
        wo_state::daftarWo().setel(daftar({TahapWo::antre}));
        QVERIFY(buka());
        // Completes one load first, so the click below comes right after a successful one. WO-07
        // replacing the local WO-01 proves that the reply reached the strip.
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(kodeKartu(), QStringList{QStringLiteral("WO-07")});
        auto *muat = anak<QAbstractButton>(QStringLiteral("muat-ulang-antrean"));
        QVERIFY(muat);
        QCOMPARE(muat->toolTip(), QStringLiteral("Muat ulang antrean"));
        // Forgets the first load, so the count of 1 further down belongs to the click alone.
        u.server.bersihkanLog();

        // The reply is held back, which keeps the load running long enough to see the button
        // disabled.
        u.rute(
            "GET", jalurWo,
            ServerApiUji::tahan(Jawaban::data("[" + woJson(QStringLiteral("WO-07"), "ready") + "," +
                                              woJson(QStringLiteral("WO-08"), "queue") + "]")));
        // A failed QVERIFY returns from the slot early; this guard then releases the held reply.
        const auto lepas = u.server.lepasSaatKeluar();
        QTest::mouseClick(muat, Qt::LeftButton);
        // The button state means something only once the load is known to be running.
        QVERIFY(putarSampai([&] { return wo_api::keadaanWo().nilai().memuat; }));
        QVERIFY(!muat->isEnabled());
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return !wo_api::keadaanWo().nilai().memuat; }));
        QVERIFY(muat->isEnabled());
        // Exactly one request: the click was not swallowed as too soon after the last load, nor
        // sent twice.
        QCOMPARE(u.log(jalurWo).size(), 1);
        QCOMPARE(kodeKartu(), (QStringList{"WO-07", "WO-08"}));
        QCOMPARE(tombolKartu(kartuKode(QStringLiteral("WO-07")))->text(),
                 QStringLiteral("Buka Nota"));

        u.rute("GET", jalurWo,
               Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk.")));
        QTest::mouseClick(muat, Qt::LeftButton);
        // The log still holds the successful request, so this one makes two. Waiting for it first
        // matters: memuat is also false before the load starts, and the next wait could pass too
        // early.
        QVERIFY(putarSampai([&] { return u.log(jalurWo).size() == 2; }));
        QVERIFY(putarSampai([&] { return !wo_api::keadaanWo().nilai().memuat; }));
        QVERIFY(muat->isEnabled());
        // A failed load leaves the cards of the last good one in place.
        QCOMPARE(kodeKartu(), (QStringList{"WO-07", "WO-08"}));
    }

    void barisDigulir() {
        // Nine cards of 268 need at least 2412 pixels, more than the 1366 the window is asked for,
        // so the row has to scroll.
        QList<TahapWo> tahap(9, TahapWo::antre);
        wo_state::daftarWo().setel(daftar(tahap));
        QVERIFY(buka());
        QScrollBar *b = batang();
        auto *kiri = anak<QAbstractButton>(QStringLiteral("panah-kiri"));
        auto *kanan = anak<QAbstractButton>(QStringLiteral("panah-kanan"));
        // The scroll range is known only after layout; until then the arrows cannot be judged.
        QVERIFY(putarSampai([&] { return b->maximum() > 0; }));
        QCOMPARE(b->value(), 0);
        QVERIFY(!kiri->isVisible());
        QVERIFY(kanan->isVisible());

        QTest::mouseClick(kanan, Qt::LeftButton);
        // One click moves by 320, or to the end when less is left. The target is polled because
        // the move need not be finished when the click returns.
        QVERIFY(putarSampai([&] { return b->value() == std::min(320, b->maximum()); }));
        QVERIFY(kiri->isVisible());

        // The wheel moves the row at once: down and right move it on, clamped at the end.
        QWidget *viewport = anak<QScrollArea>(QStringLiteral("baris-antrean"))->viewport();
        // Sends the event straight to the viewport, so it is handled before the call returns. Only
        // the angle is filled in; the pixel delta stays empty.
        const auto roda = [&](QPoint sudut) {
            QWheelEvent e(QPointF(50, 40), viewport->mapToGlobal(QPointF(50, 40)), QPoint(), sudut,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &e);
        };
        const int awal = b->value();
        roda(QPoint(0, -120));
        // One pixel per angle unit, with the sign turned round: from 320, a delta of -120 gives
        // 440.
        QCOMPARE(b->value(), awal + 120);
        roda(QPoint(60, 0));
        // A horizontal delta works on the same bar: +60 takes 440 back to 380, which is awal + 60.
        QCOMPARE(b->value(), awal + 60);
        roda(QPoint(0, -100000));
        QCOMPARE(b->value(), b->maximum());
        // The position is checked at once, but the arrows are given time to follow.
        QVERIFY(putarSampai([&] { return !kanan->isVisible(); }));
        roda(QPoint(0, 100000));
        QCOMPARE(b->value(), 0);
        QVERIFY(putarSampai([&] { return !kiri->isVisible() && kanan->isVisible(); }));
    }

    // Either "tutup-shift.create" or "kasir.create" is enough for the warning. The separate
    // semuaIzin flag is needed because a QStringList column cannot tell a user without a rights
    // list from one with an empty list.
    void peringatanShift_data() {
        QTest::addColumn<bool>("semuaIzin");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("tampil");
        QTest::newRow("tanpa daftar izin") << true << QStringList() << true;
        QTest::newRow("tutup-shift.create")
            << false
            << QStringList{QStringLiteral("kasir.read"), QStringLiteral("tutup-shift.create")}
            << true;
        QTest::newRow("kasir.create")
            << false << QStringList{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")}
            << true;
        QTest::newRow("tanpa keduanya")
            << false << QStringList{QStringLiteral("kasir.read"), QStringLiteral("wo.read")}
            << false;
    }
    void peringatanShift() {
        QFETCH(bool, semuaIzin);
        QFETCH(QStringList, izin);
        QFETCH(bool, tampil);
        // Undoes the open shift from init() before the screen is built, so the first check covers
        // the warning's initial state.
        shift_state::shiftAktif().setel(std::nullopt);
        QVERIFY(buka(pengguna(semuaIzin ? std::nullopt : std::optional(izin))));
        auto *peringatan = layar->findChild<PeringatanShift *>();
        QVERIFY(peringatan);
        QCOMPARE(peringatan->isVisible(), tampil);
        if (tampil)
            QCOMPARE(
                peringatan->findChild<QLabel *>(QStringLiteral("teks-peringatan-shift"))->text(),
                QStringLiteral("Belum ada shift. Penjualan tunai belum tercatat di kas "
                               "shift — buka shift dulu."));
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-2")});
        QVERIFY(!peringatan->isVisible());
        // Closing the shift again must bring back the same answer as at the start, so a user
        // without the rights still sees nothing.
        shift_state::shiftAktif().setel(std::nullopt);
        QCOMPARE(peringatan->isVisible(), tampil);
        // The rights of a refreshed sign-in count at once.
        sesi::penggunaAktif().setel(pengguna(QStringList{QStringLiteral("kasir.read")}));
        QVERIFY(!peringatan->isVisible());
    }

    void bukaShiftMembukaDialog() {
        shift_state::shiftAktif().setel(std::nullopt);
        // Both routes are in place before the click, since the dialog loads from the server when
        // it opens: no current session and an empty history.
        u.rute("GET", QStringLiteral("/cash-sessions/current"), Jawaban::data("null"));
        u.rute("GET", QStringLiteral("/cash-sessions"), Jawaban::data(R"({"rows":[]})"));
        QVERIFY(buka());
        // Gives the search field the focus first, so its return after the dialog closes can be
        // checked.
        layar->kolomCari()->medan()->setFocus();
        auto *peringatan = layar->findChild<PeringatanShift *>();
        QTest::mouseClick(peringatan->findChild<QPushButton *>(QStringLiteral("buka-shift")),
                          Qt::LeftButton);
        QWidget *dialog = dialog_standar::isiTeratas(layar);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("dialog-shift"));
        // Waits until the dialog has sent its request, so Escape arrives after loading has begun.
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/cash-sessions")).isEmpty(); }));
        // The key goes to whatever holds the focus, so this also requires the dialog to have taken
        // it from the search field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(layar); }));
        QVERIFY(putarSampai(
            [&] { return QApplication::focusWidget() == layar->kolomCari()->medan(); }));
        // Selling goes on without a session: the warning blocks nothing.
        QVERIFY(peringatan->isVisible());
        QVERIFY(layar->isEnabled());
    }
};

QTEST_MAIN(UjiKasirAntrean)
#include "kasir_antrean_test.moc"
