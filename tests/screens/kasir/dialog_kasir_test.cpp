// The cashier's small dialogs on real widgets against the loopback server: the bill discount
// with its permission rule (also re-checked on a bill that changed after the discount was
// given), its reasons from the server and what it shows when reopened; the line discount, the
// manual item and the flat-rate time, with their input rules; and closing without effect.

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_dialog.h"
#include "screens/dialog_baris.h"
#include "screens/kasir/dialog_kasir.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace uji;

// Lets ItemNota travel in a QVariant, which is how Qt Test stores the "baris" columns that hold
// whole bill lines and how QFETCH reads them back. The macro has to stand at global scope, so it
// cannot move into the anonymous namespace below.
Q_DECLARE_METATYPE(ItemNota)

namespace {

// The refusal for the bill discount, compared word for word with both the dialog's label and the
// answer of galatIzinDiskon. The line discount words its own permission refusal differently; that
// text is in diskonBarisAturan_data.
const QString teksIzin = QStringLiteral(
    "Diskon di atas 10% hanya untuk akun dengan izin Ubah Kasir. Minta persetujuan atasan.");
const QString catatanAlasan = QStringLiteral(
    "Belum ada alasan diskon. Tambahkan lewat Data Master \u2192 Alasan Diskon (web).");
// Ids, labels and order are all relied on: izinDiskonNota expects id 3 for "Pelanggan setia",
// bukaUlangDiskonManual gives the bill id 7 for "Promo bengkel", and diskonLewatKeyboard meets the
// two chips in this order while tabbing.
const QByteArray alasanServer =
    R"([{"id":3,"label":"Pelanggan setia"},{"id":7,"label":"Promo bengkel"}])";

// A name as read from the server: on the heap, so that a copy released once too often
// shows under the address sanitizer (a literal is never freed).
QString namaBaris(const char *teks) {
    // fromUtf8 allocates its own buffer at run time, which QStringLiteral would not do; the check
    // described above depends on that.
    return QString::fromUtf8(teks);
}

// Both variants can read and create; they differ in kasir.update alone. A row that passes with
// true and is refused with false therefore shows the effect of that one permission.
Pengguna penggunaKasir(bool ubahKasir) {
    QSet<QString> izin{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")};
    if (ubahKasir)
        izin.insert(QStringLiteral("kasir.update"));
    // The permission set is built first because the designated initialisers take it as a finished
    // value.
    return {.nama = QStringLiteral("Rina Kasir"), .peran = Peran::kasir, .izin = izin, .id = 7};
}

// A bill with one service line and one part line of the given values (none when 0).
std::unique_ptr<NotaDraft> nota(qint64 jasa, qint64 part) {
    // The service goes in before the part, and tests count on that order: items().first() is the
    // service line and hapusBaris(1) removes the part. With both values 0 the bill stays empty.
    auto n = NotaDraft::langsung();
    if (jasa > 0)
        n->tambahManual(jasa, JenisItem::jasa, namaBaris("Servis berkala"), 1);
    if (part > 0)
        n->tambahManual(part, JenisItem::part, namaBaris("Kampas rem"), 1);
    return n;
}

// Searches the whole tree below `induk`, not `induk` itself, for a child with this object name and
// type T. A missing child ends the test program with its name, so callers use the result without a
// null check.
template <typename T = QWidget> T *anak(const QWidget *induk, const QString &nama) {
    T *w = induk->findChild<T *>(nama);
    if (!w)
        qFatal("tidak ada anak %s", qPrintable(nama));
    return w;
}

// Looks a chip up by its exact visible text, whatever its object name, which suits the reason
// chips because they share the name "alasan". If two chips had the same text, the first one found
// would win.
bagian_dialog::PilihChip *chip(const QWidget *isi, const QString &teks) {
    for (auto *c : isi->findChildren<bagian_dialog::PilihChip *>())
        if (c->text() == teks)
            return c;
    // qFatal does not return, so no return statement is needed after the loop.
    qFatal("tidak ada chip %s", qPrintable(teks));
}

// Gives the texts of the chips that share one object name, in the order found. An empty list means
// that no such chip exists yet, which is the condition bukaDiskonSiap waits on.
QStringList teksChip(const QWidget *isi, const QString &nama) {
    QStringList teks;
    for (auto *c : isi->findChildren<bagian_dialog::PilihChip *>(nama))
        teks.append(c->text());
    return teks;
}

// Asks whether the child would show if `isi` itself were shown, so the state of the window above
// does not matter. The child must exist: a hidden message gives false, an absent one ends the
// program in anak.
bool tampak(const QWidget *isi, const QString &nama) {
    return anak(isi, nama)->isVisibleTo(isi);
}

// Reads the text even while the label is hidden, so a test that means "the user sees this" has to
// ask tampak as well.
QString teksLabel(const QWidget *isi, const QString &nama) {
    return anak<QLabel>(isi, nama)->text();
}

// Sends press and release to the middle of the widget. A disabled button ignores both, and the
// refusal tests use this to show that a click on it applies nothing.
void klik(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Typing goes where the focus is, as the cashier's keyboard would.
void ketik(const QString &teks) {
    // The focus is looked up when the call is made, so the dialog must have put it on the wanted
    // field first. An empty text sends no key at all, which lets data rows use "" for "type
    // nothing".
    QTest::keyClicks(QApplication::focusWidget(), teks);
}

// Looks the focus up again on each call. A series of Tab presses therefore walks on from widget to
// widget instead of going back to the first one.
void tekan(Qt::Key kunci) {
    QTest::keyClick(QApplication::focusWidget(), kunci);
}

// The quantity dialog's answer once it has closed.
struct HasilFrt {
    // Needed beside `qty`: cancelling also answers nullopt, so an empty `qty` alone cannot tell a
    // cancelled dialog from one that is still open.
    bool selesai = false;
    std::optional<double> qty;
};

// Starts the dialog and returns at once, with the answer still to come. The result is shared
// between the running coroutine and the caller, so it stays valid whichever of the two lets go
// first. These dialogs do not go through buka, so `selesai` of the fixture is not set for them.
std::shared_ptr<HasilFrt> mulaiFrt(QWidget *konteks, const QString &nama, double qty) {
    auto hasil = std::make_shared<HasilFrt>();
    // The task and the pointer are passed as parameters, not captured: parameters are moved or
    // copied into the coroutine frame, while the captures of this temporary lambda would be gone
    // after the first suspension.
    [](QCoro::Task<std::optional<double>> t, std::shared_ptr<HasilFrt> h) -> QCoro::Task<void> {
        // Suspends here until the dialog has answered. Nothing suspends between this line and the
        // next, so a waiter that sees `selesai` also reads the final quantity.
        h->qty = co_await std::move(t);
        h->selesai = true;
    }(dialog_baris::tampilkanDialogFrt(konteks, nama, qty), hasil);
    return hasil;
}

// What the line-discount dialog handed back, and whether the dialog had closed by then.
struct Terapan {
    // A count rather than a flag, so that an action called twice fails the comparison with 1.
    int dipanggil = 0;
    std::optional<ModeDiskon> mode;
    // Starts at -1 because 0 is a real answer: it comes together with an empty mode when the
    // discount is removed.
    double nilai = -1;
    bool dialogTertutup = false;
};

// Turns a row's mode code into the value expected from the dialog. Every other text, the empty one
// included, gives nullopt, which stands for "no discount": the row "nol" of diskonBarisHasil has
// "" here and so expects a removal.
std::optional<ModeDiskon> modeDari(const QString &kode) {
    if (kode == QLatin1String("persen"))
        return ModeDiskon::persen;
    if (kode == QLatin1String("rupiah"))
        return ModeDiskon::rupiah;
    return std::nullopt;
}

} // namespace

// The fixture behind the tests. A test opens a dialog in `jendela`, works its widgets by object
// name, and reads the outcome from the bill, from a Terapan filled by the callback or from a
// HasilFrt. The window is new for each data row while the test server stays, so init has to put
// back whatever a row may have changed there. `selesai` follows one dialog at a time, the last one
// opened through buka.
class UjiDialogKasir : public QObject {
    Q_OBJECT
    LayananUji layanan;
    // The parent of the dialogs. It is owned here and not by the test function, so it outlives a
    // function that returns early with its dialog still open.
    std::unique_ptr<QWidget> jendela;
    // Becomes true when the task started by buka has ended. It stays null in tests that open a
    // dialog through mulaiFrt alone, so tertutup, which dereferences it, may be used only after
    // buka.
    std::shared_ptr<bool> selesai;

    // Opens a dialog in the window and gives its content.
    QWidget *buka(QCoro::Task<void> tugas) {
        // The task runs on its own from here. Its content may need a few turns of the event loop
        // to appear, hence the wait before it is handed out.
        selesai = mulaiLepas(std::move(tugas));
        if (!putarSampai([&] { return dialog_standar::isiTeratas(jendela.get()) != nullptr; }))
            qFatal("dialog tidak terbuka");
        return dialog_standar::isiTeratas(jendela.get());
    }
    // Returns as soon as the dialog is up, without waiting for the reasons. Tests that hold back
    // the server's reply or let it fail need this one.
    QWidget *bukaDiskon(NotaDraft *n) {
        return buka(dialog_kasir::tampilkanDialogDiskon(jendela.get(), n));
    }
    // The bill discount dialog once the server's reasons are shown.
    QWidget *bukaDiskonSiap(NotaDraft *n) {
        // Needs a server that answers with at least one reason; with an empty list, a failure or a
        // held reply the wait runs out and the program ends.
        QWidget *isi = bukaDiskon(n);
        if (!putarSampai([&] { return !teksChip(isi, QStringLiteral("alasan")).isEmpty(); }))
            qFatal("alasan diskon tidak tampil");
        return isi;
    }
    // The callback writes into `t` by reference, so the Terapan has to live until the dialog has
    // gone. Tests declare it before opening the dialog.
    QWidget *bukaDiskonBaris(const ItemNota &baris, Terapan &t) {
        return buka(dialog_baris::tampilkanDialogDiskonBaris(
            jendela.get(), baris, [this, &t](std::optional<ModeDiskon> mode, double nilai) {
                ++t.dipanggil;
                t.mode = mode;
                t.nilai = nilai;
                // Looked up at the moment of the call: once the test goes on, the dialog has
                // closed either way and the order of closing and applying could no longer be seen.
                t.dialogTertutup = dialog_standar::isiTeratas(jendela.get()) == nullptr;
            }));
    }
    // Waits for the task to end and then checks that no dialog content is left on the window. It
    // gives false if the wait runs out, so it belongs in a QVERIFY.
    bool tertutup() const {
        return putarSampai([&] { return *selesai; }) &&
               dialog_standar::isiTeratas(jendela.get()) == nullptr;
    }
    // A click on the dimming barrier, away from the dialog.
    void klikDiLuar() {
        // Goes through the native window with a window position, so Qt itself finds the widget
        // under the point, unlike klik, which names its receiver. The corner at (8, 8) of the 1366
        // by 768 window lies outside the dialog.
        QTest::mouseClick(jendela->windowHandle(), Qt::LeftButton, {}, QPoint(8, 8));
    }

private Q_SLOTS:
    // Runs once before the first test. Theme and server stay in place for the whole run; what a
    // single row may alter is set again in init.
    void initTestCase() {
        AppTheme::pasang();
        layanan.pasang(QStringLiteral("Brenvik POS uji dialog kasir"));
    }

    // Runs before each test function and again before each of its data rows. The user starts
    // without kasir.update, so a test that needs the permission has to set it itself.
    void init() {
        sesi::penggunaAktif().setel(penggunaKasir(false));
        // Puts the plain reply back, because several tests replace this route with a held, failing
        // or differently shaped one.
        layanan.rute("GET", QStringLiteral("/discount-reasons"), Jawaban::data(alasanServer));
        // Clears earlier requests, so that a check for exactly one call to /discount-reasons
        // counts this row alone.
        layanan.server.bersihkanLog();
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 768);
        jendela->show();
        // Keys are sent to QApplication::focusWidget(), which is null as long as no window of the
        // program is active. Without this wait ketik and tekan would have no receiver.
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
    }

    void cleanup() {
        // The refused rows return with their dialog still open, and their local bill is already
        // destroyed by then. Destroying the window takes such a dialog down, and the wait below
        // then makes sure that its task has ended before the next row starts.
        jendela.reset();
        // Null when the row opened no dialog through buka, as in the tests of the flat-rate time.
        if (selesai)
            QVERIFY(putarSampai([&] { return *selesai; }));
        selesai.reset();
        // Carries out pending deleteLater calls now, so that widgets of this row do not linger
        // into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- bill discount

    // Typed into the focused amount field, with the scope, mode and reason picked by click;
    // -1 = the dialog refuses to apply.
    void izinDiskonNota_data() {
        QTest::addColumn<qint64>("jasa");
        QTest::addColumn<qint64>("part");
        QTest::addColumn<QString>("cakupan");
        QTest::addColumn<bool>("nominal");
        QTest::addColumn<QString>("angka");
        QTest::addColumn<bool>("ubahKasir");
        QTest::addColumn<QString>("potongan");
        // Whether the permission message shows. It is kept apart from the column after it because
        // "refused" and "why" are checked separately.
        QTest::addColumn<bool>("galat");
        // The number stored in the discount, in the unit of its mode: 20 for 20 %, 15000 for Rp
        // 15.000. What it takes off the bill is the next column.
        QTest::addColumn<qint64>("nilaiTerapan");
        QTest::addColumn<qint64>("diskonNota");
        // 20 % of the services, 100.000, is 20.000, and the limit is 10 % of that same scope,
        // 10.000. The parts on the bill do not widen the limit.
        QTest::newRow("jasa 20% tanpa izin") << 100000LL << 50000LL << "jasa" << false << "20"
                                             << false << "Rp 20.000" << true << -1LL << 0LL;
        QTest::newRow("jasa 20% dengan izin") << 100000LL << 50000LL << "jasa" << false << "20"
                                              << true << "Rp 20.000" << false << 20LL << 20000LL;
        // The limit itself is still allowed: 10.000 against 10.000.
        QTest::newRow("tepat 10% tanpa izin") << 100000LL << 50000LL << "jasa" << false << "10"
                                              << false << "Rp 10.000" << false << 10LL << 10000LL;
        // With no part on the bill the scope is worth 0, so 20 % cuts nothing and needs no
        // permission. The 20 is stored all the same, which is why the limit has to be looked at
        // again when a part is added later.
        QTest::newRow("sparepart saja tanpa part") << 100000LL << 0LL << "part" << false << "20"
                                                   << false << "Rp 0" << false << 20LL << 0LL;
        // A percent above 100 is brought down before it is stored: 150 becomes 100, and the cut is
        // the whole 100.000 of the services.
        QTest::newRow("150% dihitung 100%") << 100000LL << 50000LL << "jasa" << false << "150"
                                            << true << "Rp 100.000" << false << 100LL << 100000LL;
        // A rupiah amount is handled differently from a percent: the 200.000 is stored as typed
        // and just the cut is held to the 150.000 of the bill.
        QTest::newRow("rupiah di atas basis")
            << 100000LL << 50000LL << "all" << true << "200000" << true << "Rp 150.000" << false
            << 200000LL << 150000LL;
        // The whole bill is 150.000, so the limit is 15.000. The 20.000 is over it, and the next
        // row sits exactly on it.
        QTest::newRow("rupiah di atas 10% tanpa izin")
            << 100000LL << 50000LL << "all" << true << "20000" << false << "Rp 20.000" << true
            << -1LL << 0LL;
        QTest::newRow("rupiah tepat 10% tanpa izin")
            << 100000LL << 50000LL << "all" << true << "15000" << false << "Rp 15.000" << false
            << 15000LL << 15000LL;
    }
    void izinDiskonNota() {
        QFETCH(qint64, jasa);
        QFETCH(qint64, part);
        QFETCH(QString, cakupan);
        QFETCH(bool, nominal);
        QFETCH(QString, angka);
        QFETCH(bool, ubahKasir);
        QFETCH(QString, potongan);
        QFETCH(bool, galat);
        QFETCH(qint64, nilaiTerapan);
        QFETCH(qint64, diskonNota);
        // Set before the dialog opens, replacing the user without permission from init.
        sesi::penggunaAktif().setel(penggunaKasir(ubahKasir));
        auto n = nota(jasa, part);
        QWidget *isi = bukaDiskonSiap(n.get());
        // Typing below goes to whatever has the focus, so this guards the rest of the test as well
        // as the dialog's opening state.
        QCOMPARE(QApplication::focusWidget(), anak(isi, QStringLiteral("nilai")));
        klik(anak(isi, QStringLiteral("cakupan-") + cakupan));
        // The mode has to be picked before typing, because a click on a mode chip empties the
        // field.
        if (nominal)
            klik(anak(isi, QStringLiteral("mode-nominal")));
        ketik(angka);
        // A reason is chosen in each row, so a disabled button can be put down to the amount and
        // not to a missing reason.
        klik(chip(isi, QStringLiteral("Pelanggan setia")));
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), potongan);
        QCOMPARE(tampak(isi, QStringLiteral("galat-izin")), galat);
        if (galat)
            QCOMPARE(teksLabel(isi, QStringLiteral("galat-izin")), teksIzin);
        auto *terapkan = anak<QPushButton>(isi, QStringLiteral("terapkan"));
        QCOMPARE(terapkan->isEnabled(), nilaiTerapan >= 0);
        // Enter is pressed in the refused rows too, where it must do nothing; the click on the
        // disabled button after it tries the second way in.
        tekan(Qt::Key_Return);
        if (nilaiTerapan < 0) {
            klik(terapkan);
            QVERIFY(dialog_standar::isiTeratas(jendela.get()));
            QVERIFY(!n->diskonManual());
            return;
        }
        QVERIFY(tertutup());
        const DiskonManual d = n->diskonManual().value();
        // The reason's label and id are both checked because the label alone could also come from
        // the bill's earlier discount, which is stored without an id.
        QCOMPARE(d.mode, nominal ? ModeDiskon::rupiah : ModeDiskon::persen);
        QCOMPARE(d.nilai, nilaiTerapan);
        QCOMPARE(kasir::kodeCakupan(d.cakupan), cakupan);
        QCOMPARE(d.labelAlasan, std::optional(QStringLiteral("Pelanggan setia")));
        QCOMPARE(d.idAlasan, std::optional<qint64>(3));
        QVERIFY(!d.kodeVoucher);
        QCOMPARE(n->total().diskonManual, diskonNota);
        // The check used outside the dialog must agree with the dialog: a discount it has just
        // accepted is not refused on the unchanged bill.
        QCOMPARE(dialog_kasir::galatIzinDiskon(*n), std::optional<QString>());
    }

    // The message follows the amount, the mode and the scope at once.
    void galatIzinMengikutiPilihan() {
        auto n = nota(100000, 50000);
        QWidget *isi = bukaDiskonSiap(n.get());
        // Typed with the opening choice of percent and whole bill, where the limit is 15.000.
        ketik(QStringLiteral("12"));
        QVERIFY(tampak(isi, QStringLiteral("galat-izin"))); // 18.000 of 150.000
        klik(anak(isi, QStringLiteral("mode-nominal")));
        QVERIFY(!tampak(isi, QStringLiteral("galat-izin"))); // the switch emptied the field
        ketik(QStringLiteral("12000"));
        QVERIFY(!tampak(isi, QStringLiteral("galat-izin"))); // at most 15.000 of the whole bill
        klik(anak(isi, QStringLiteral("cakupan-jasa")));
        QVERIFY(tampak(isi, QStringLiteral("galat-izin"))); // at most 10.000 of the services
        // Parts are worth 50.000, so the limit drops to 5.000 and the message stays. The cut still
        // shows the full 12.000, since it fits within the scope although it is not permitted.
        klik(anak(isi, QStringLiteral("cakupan-part")));
        QVERIFY(tampak(isi, QStringLiteral("galat-izin")));
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), QStringLiteral("Rp 12.000"));
        klik(anak(isi, QStringLiteral("cakupan-all")));
        QVERIFY(!tampak(isi, QStringLiteral("galat-izin")));
    }

    // The limit holds for the bill as it is now, not as it was when the discount was given.
    void batasDiskonMengikutiNota_data() {
        QTest::addColumn<qint64>("partAwal");
        QTest::addColumn<bool>("nominal");
        QTest::addColumn<qint64>("nilai");
        QTest::addColumn<QString>("cakupan");
        QTest::addColumn<bool>("voucher");
        QTest::addColumn<bool>("ubahKasir");
        // Expected answer right after the discount is set, before the bill changes; galatAkhir is
        // the one after the change.
        QTest::addColumn<bool>("galatAwal");
        // The change made to the bill: "tambah part" adds a part of 50.000, "hapus part" removes
        // the one there, and an empty text leaves the bill alone.
        QTest::addColumn<QString>("ubah");
        QTest::addColumn<bool>("galatAkhir");
        // On a bill without parts 20 % of the parts is 0 and passes. After a part of 50.000 is
        // added the cut is 10.000 against a limit of 5.000, so the same discount is refused.
        QTest::newRow("part ditambah setelah diskon pada basis 0")
            << 0LL << false << 20LL << "part" << false << false << false << "tambah part" << true;
        QTest::newRow("part ditambah, dengan izin")
            << 0LL << false << 20LL << "part" << false << true << false << "tambah part" << false;
        // 15.000 is exactly 10 % of 150.000. Once the part is gone the bill is worth 100.000, the
        // limit is 10.000 and the unchanged amount is too much.
        QTest::newRow("basis turun karena baris dihapus")
            << 50000LL << true << 15000LL << "all" << false << false << false << "hapus part"
            << true;
        // Counted as 100 %, the cut is the 100.000 of the services, far over the limit of 10.000.
        // Nothing changes on this bill, so both answers are the same refusal.
        QTest::newRow("persen di atas 100 dihitung 100")
            << 50000LL << false << 150LL << "jasa" << false << false << true << "" << true;
        // Half of 150.000 is 75.000 and the user has no permission, yet no refusal comes: the
        // voucher code takes the discount out of the limit, before and after the part is removed.
        QTest::newRow("voucher tidak dibatasi")
            << 50000LL << false << 50LL << "all" << true << false << false << "hapus part" << false;
    }
    void batasDiskonMengikutiNota() {
        QFETCH(qint64, partAwal);
        QFETCH(bool, nominal);
        QFETCH(qint64, nilai);
        QFETCH(QString, cakupan);
        QFETCH(bool, voucher);
        QFETCH(bool, ubahKasir);
        QFETCH(bool, galatAwal);
        QFETCH(QString, ubah);
        QFETCH(bool, galatAkhir);
        sesi::penggunaAktif().setel(penggunaKasir(ubahKasir));
        auto n = nota(100000, partAwal);
        QCOMPARE(dialog_kasir::galatIzinDiskon(*n), std::optional<QString>()); // no discount at all
        // Set on the bill directly, past the dialog, so that the rule can be asked about discounts
        // the dialog would not have applied, such as 150 % without permission.
        n->setDiskon(DiskonManual{
            .mode = nominal ? ModeDiskon::rupiah : ModeDiskon::persen,
            .nilai = nilai,
            .cakupan = kasir::cakupanDariKode(cakupan),
            .labelAlasan = voucher ? std::nullopt : std::optional(QStringLiteral("Promo bengkel")),
            .kodeVoucher = voucher ? std::optional(QStringLiteral("HEMAT50")) : std::nullopt});
        // Turns the row's flag into the expected answer: the full message, or nullopt for
        // "allowed".
        const auto harap = [](bool galat) {
            return galat ? std::optional<QString>(teksIzin) : std::nullopt;
        };
        QCOMPARE(dialog_kasir::galatIzinDiskon(*n), harap(galatAwal));
        // Index 1 is the part because nota adds the service first. The new part is also worth
        // 50.000, so both changes move the bill between 100.000 and 150.000.
        if (ubah == QLatin1String("tambah part"))
            n->tambahManual(50000, JenisItem::part, namaBaris("Oli mesin"), 1);
        else if (ubah == QLatin1String("hapus part"))
            n->hapusBaris(1);
        QCOMPARE(dialog_kasir::galatIzinDiskon(*n), harap(galatAkhir));
    }

    // The dialog itself refuses the same discount when reopened on the changed bill.
    void dialogMenolakDiskonLamaYangKiniBerlebih() {
        // Starts without parts, so the 20 % on parts is worth nothing when it is given; the part
        // added afterwards makes it 10.000 against a limit of 5.000.
        auto n = nota(100000, 0);
        n->setDiskon(DiskonManual{.nilai = 20,
                                  .cakupan = CakupanDiskon::part,
                                  .labelAlasan = QStringLiteral("Pelanggan setia")});
        n->tambahManual(50000, JenisItem::part, namaBaris("Oli mesin"), 1);
        QWidget *isi = bukaDiskonSiap(n.get());
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("nilai"))->text(), QStringLiteral("20"));
        // Compared with galatIzinDiskon instead of a text of its own, so the dialog and the check
        // outside it cannot drift apart. If that check allowed the discount it would give nullopt
        // and the comparison would fail.
        QCOMPARE(std::optional(teksLabel(isi, QStringLiteral("galat-izin"))),
                 dialog_kasir::galatIzinDiskon(*n));
        // The old reason is also one of the server's, so a missing reason cannot be what disables
        // the button.
        QVERIFY(!anak<QPushButton>(isi, QStringLiteral("terapkan"))->isEnabled());
        // Removing the discount stays possible even though applying it is refused.
        QVERIFY(tampak(isi, QStringLiteral("hapus-diskon")));
    }

    void bukaUlangDiskonManual_data() {
        QTest::addColumn<bool>("nominal");
        QTest::addColumn<qint64>("nilai");
        QTest::addColumn<QString>("teks");
        // A rupiah amount comes back grouped by thousands, a percent as the bare number.
        QTest::newRow("rupiah 15.000") << true << 15000LL << "15.000";
        QTest::newRow("persen 12") << false << 12LL << "12";
    }
    void bukaUlangDiskonManual() {
        QFETCH(bool, nominal);
        QFETCH(qint64, nilai);
        QFETCH(QString, teks);
        auto n = nota(100000, 50000);
        // The scope is set to services, which is not the dialog's opening choice, so the checks
        // below show that it was read from the bill.
        n->setDiskon(DiskonManual{.mode = nominal ? ModeDiskon::rupiah : ModeDiskon::persen,
                                  .nilai = nilai,
                                  .cakupan = CakupanDiskon::jasa,
                                  .labelAlasan = QStringLiteral("Promo bengkel"),
                                  .idAlasan = 7});
        // Waits for the reasons, because the chip of the stored reason exists only after the
        // server's list has arrived.
        QWidget *isi = bukaDiskonSiap(n.get());
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("nilai"))->text(), teks);
        QCOMPARE(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("mode-nominal"))->dipilih(),
                 nominal);
        QCOMPARE(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("mode-persen"))->dipilih(),
                 !nominal);
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("cakupan-jasa"))->dipilih());
        QVERIFY(!anak<bagian_dialog::PilihChip>(isi, QStringLiteral("cakupan-all"))->dipilih());
        QVERIFY(chip(isi, QStringLiteral("Promo bengkel"))->dipilih());
        QVERIFY(!chip(isi, QStringLiteral("Pelanggan setia"))->dipilih());
        QVERIFY(tampak(isi, QStringLiteral("hapus-diskon")));
        // The user has no permission here and both rows are over the 10.000 allowed on the
        // services: 15.000, and 12 % giving 12.000. Removal needs no permission.
        klik(anak(isi, QStringLiteral("hapus-diskon")));
        QVERIFY(tertutup());
        QVERIFY(!n->diskonManual());
    }

    void diskonVoucher_data() {
        QTest::addColumn<bool>("ganti");
        QTest::newRow("dihapus") << false;
        QTest::newRow("diganti diskon manual") << true;
    }
    void diskonVoucher() {
        QFETCH(bool, ganti);
        auto n = nota(100000, 50000);
        // Set with a voucher code, which marks it as not given by hand. The code is what the
        // checks below turn on, since value and label alone look like a manual discount.
        n->setDiskon(DiskonManual{.nilai = 10,
                                  .labelAlasan = QStringLiteral("Voucher HEMAT10"),
                                  .kodeVoucher = QStringLiteral("HEMAT10")});
        QWidget *isi = bukaDiskonSiap(n.get());
        // A voucher's values are not offered for editing: the field is empty, mode and scope are
        // at their opening choice and no reason is picked. Only the removal button shows that the
        // bill has a discount.
        QVERIFY(anak<QLineEdit>(isi, QStringLiteral("nilai"))->text().isEmpty());
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("mode-persen"))->dipilih());
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("cakupan-all"))->dipilih());
        for (auto *c : isi->findChildren<bagian_dialog::PilihChip *>(QStringLiteral("alasan")))
            QVERIFY(!c->dipilih());
        QVERIFY(tampak(isi, QStringLiteral("hapus-diskon")));
        if (ganti) {
            ketik(QStringLiteral("5"));
            klik(chip(isi, QStringLiteral("Promo bengkel")));
            klik(anak(isi, QStringLiteral("terapkan")));
        } else {
            klik(anak(isi, QStringLiteral("hapus-diskon")));
        }
        QVERIFY(tertutup());
        QCOMPARE(n->diskonManual().has_value(), ganti);
        if (ganti) {
            // The manual discount replaces the voucher as a whole. A code left behind would keep
            // the new discount outside the permission limit.
            QVERIFY(!n->diskonManual()->kodeVoucher);
            QCOMPARE(n->diskonManual()->nilai, 5);
            QCOMPARE(n->diskonManual()->labelAlasan,
                     std::optional(QStringLiteral("Promo bengkel")));
        }
    }

    // Until the reasons arrive the note stands in their place and nothing can be applied.
    void alasanDimuatDariServer() {
        // Replaces init's route with a reply that the server holds back, so the time before the
        // reasons arrive lasts as long as the test wants.
        layanan.rute("GET", QStringLiteral("/discount-reasons"),
                     ServerApiUji::tahan(Jawaban::data(alasanServer)));
        // Kept in a named variable so that the returned object lives until the function ends, also
        // when a failed check returns early. As an unnamed temporary it would be destroyed on this
        // very line.
        const auto lepas = layanan.server.lepasSaatKeluar();
        auto n = nota(100000, 0);
        // Not bukaDiskonSiap: that would wait for chips which cannot appear while the reply is
        // held.
        QWidget *isi = bukaDiskon(n.get());
        ketik(QStringLiteral("5"));
        QVERIFY(tampak(isi, QStringLiteral("catatan-alasan")));
        QCOMPARE(teksLabel(isi, QStringLiteral("catatan-alasan")), catatanAlasan);
        QVERIFY(teksChip(isi, QStringLiteral("alasan")).isEmpty());
        // 5 % is readable and within the limit, so the missing reason is what keeps the button
        // off.
        QVERIFY(!anak<QPushButton>(isi, QStringLiteral("terapkan"))->isEnabled());
        // Waits until the request has reached the server and then lets the reply go; from here on
        // the chips may appear.
        QVERIFY(layanan.server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return !teksChip(isi, QStringLiteral("alasan")).isEmpty(); }));
        QCOMPARE(teksChip(isi, QStringLiteral("alasan")),
                 (QStringList{QStringLiteral("Pelanggan setia"), QStringLiteral("Promo bengkel")}));
        QVERIFY(!tampak(isi, QStringLiteral("catatan-alasan")));
        QCOMPARE(layanan.log(QStringLiteral("/discount-reasons")).size(), 1);
        QCOMPARE(layanan.log(QStringLiteral("/discount-reasons")).first().metode,
                 QByteArray("GET"));
    }

    // Without reasons only a reason carried over from the bill's own discount lets it apply;
    // the applied discount keeps that label and has no reason id.
    void tanpaAlasanDariServer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        // True when the bill already has a discount with a reason, which the dialog then takes
        // over as its own.
        QTest::addColumn<bool>("bawaan");
        QTest::newRow("gagal 500") << 500 << QByteArray() << false;
        // Valid JSON with status 200, but an object where a list is expected. It has to end like a
        // failure, with the note in place of chips.
        QTest::newRow("bentuk salah") << 200 << QByteArray(R"({"rows":[]})") << false;
        QTest::newRow("tidak ada alasan") << 200 << QByteArray("[]") << false;
        QTest::newRow("gagal, alasan bawaan diskon") << 500 << QByteArray() << true;
        // The list arrives but does not hold the old reason. The note gives way to the one chip,
        // and the old reason still counts as chosen.
        QTest::newRow("alasan bawaan tidak di daftar")
            << 200 << QByteArray(R"([{"id":3,"label":"Pelanggan setia"}])") << true;
    }
    void tanpaAlasanDariServer() {
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        QFETCH(bool, bawaan);
        layanan.rute("GET", QStringLiteral("/discount-reasons"),
                     status == 200 ? Jawaban::data(data)
                                   : Jawaban::galat(status, QStringLiteral("galat"),
                                                    QStringLiteral("Server bermasalah.")));
        auto n = nota(100000, 0);
        if (bawaan)
            n->setDiskon(DiskonManual{
                .nilai = 5, .labelAlasan = QStringLiteral("Alasan lama"), .idAlasan = 9});
        QWidget *isi = bukaDiskon(n.get());
        // Two waits: first for the request to show in the log, then for the traffic to settle.
        // Checked earlier, the note would be seen in its state before the reply and the failure
        // cases would prove nothing.
        QVERIFY(putarSampai(
            [&] { return !layanan.log(QStringLiteral("/discount-reasons")).isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        // Told from the raw reply: a list with at least one reason contains the key "label", while
        // "[]" and the wrongly shaped object do not.
        const bool adaDaftar = status == 200 && data.contains("label");
        QCOMPARE(tampak(isi, QStringLiteral("catatan-alasan")), !adaDaftar);
        // With a discount already on the bill its 5 is in the field from the start, so typing is
        // left out.
        if (!bawaan)
            ketik(QStringLiteral("5"));
        auto *terapkan = anak<QPushButton>(isi, QStringLiteral("terapkan"));
        QCOMPARE(terapkan->isEnabled(), bawaan);
        klik(terapkan);
        if (!bawaan) {
            QVERIFY(dialog_standar::isiTeratas(jendela.get()));
            QVERIFY(!n->diskonManual());
            return;
        }
        QVERIFY(tertutup());
        QCOMPARE(n->diskonManual()->labelAlasan, std::optional(QStringLiteral("Alasan lama")));
        // The bill had id 9, but the server did not confirm a reason with that label, so the label
        // is kept and the id dropped.
        QCOMPARE(n->diskonManual()->idAlasan, std::nullopt);
    }

    // A reply that comes after the dialog has gone changes nothing (and touches nothing freed).
    void alasanLambatSetelahDitutup() {
        layanan.rute("GET", QStringLiteral("/discount-reasons"),
                     ServerApiUji::tahan(Jawaban::data(alasanServer)));
        const auto lepas = layanan.server.lepasSaatKeluar();
        auto n = nota(100000, 0);
        // Created after the bill has its line, so the count of 0 at the end concerns the dialog
        // alone.
        QSignalSpy berubah(n.get(), &NotaDraft::berubah);
        QWidget *isi = bukaDiskon(n.get());
        ketik(QStringLiteral("5"));
        klik(anak(isi, QStringLiteral("batal")));
        QVERIFY(tertutup());
        // Frees the closed dialog's widgets before the reply is let go. If they were still alive,
        // a late reply that touched them would go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only now does the reply leave the server; the wait after it gives the program the chance
        // to receive it.
        QVERIFY(layanan.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(layanan.log(QStringLiteral("/discount-reasons")).size(), 1);
        QCOMPARE(berubah.count(), 0);
        QVERIFY(!n->diskonManual());
        QVERIFY(!dialog_standar::isiTeratas(jendela.get()));
    }

    void gantiModeMengosongkanKolom() {
        auto n = nota(100000, 0);
        QWidget *isi = bukaDiskonSiap(n.get());
        auto *nilai = anak<QLineEdit>(isi, QStringLiteral("nilai"));
        ketik(QStringLiteral("1234"));
        // Three digits at most: a fourth stays in sight and is refused under the field.
        QCOMPARE(nilai->text(), QStringLiteral("1234"));
        QCOMPARE(teksLabel(isi, QStringLiteral("galat-nilai")), desimal::persenDiskon.galat);
        // The refusal belonged to the text, so it goes when the switch empties the field.
        klik(anak(isi, QStringLiteral("mode-nominal")));
        QVERIFY(nilai->text().isEmpty());
        QVERIFY(!tampak(isi, QStringLiteral("galat-nilai")));
        // Grouped while typing: the four digits 5000 read 5.000 in the field.
        ketik(QStringLiteral("5000"));
        QCOMPARE(nilai->text(), QStringLiteral("5.000"));
        klik(anak(isi, QStringLiteral("cakupan-jasa")));
        QCOMPARE(nilai->text(), QStringLiteral("5.000")); // the scope keeps the amount
        klik(anak(isi, QStringLiteral("mode-nominal")));
        QVERIFY(nilai->text().isEmpty()); // also the chip already chosen
        klik(anak(isi, QStringLiteral("mode-persen")));
        // The percent field does not swallow the letter. Were it dropped, 1a5 would silently turn
        // into 15 %.
        ketik(QStringLiteral("1a5"));
        QCOMPARE(nilai->text(), QStringLiteral("1a5"));
        QVERIFY(tampak(isi, QStringLiteral("galat-nilai")));
        // The mode and scope chips clicked above leave the keyboard with the amount field, and
        // ketik in this test relies on that.
        QCOMPARE(QApplication::focusWidget(), nilai);
    }

    // A bill without lines offers nothing to apply.
    void notaKosongTidakBisaDiterapkan() {
        auto n = nota(0, 0);
        // The reasons load for an empty bill too. Amount and reason are then both given, so the
        // missing lines are what is left to block the button.
        QWidget *isi = bukaDiskonSiap(n.get());
        ketik(QStringLiteral("5"));
        klik(chip(isi, QStringLiteral("Promo bengkel")));
        QVERIFY(!anak<QPushButton>(isi, QStringLiteral("terapkan"))->isEnabled());
        QVERIFY(!tampak(isi, QStringLiteral("hapus-diskon")));
    }

    // Keys alone: the amount, Tab through the scopes to a reason, Space, Tab to the button.
    void diskonLewatKeyboard() {
        // 10 % of the whole bill is exactly the limit for a user without permission, so the
        // discount can be applied without kasir.update.
        auto n = nota(100000, 50000);
        QWidget *isi = bukaDiskonSiap(n.get());
        ketik(QStringLiteral("10"));
        QStringList jalur;
        // Six steps: three scopes, two reasons and the cancel button. The apply button is the
        // seventh and is checked on its own below.
        for (int i = 0; i < 6; ++i) {
            tekan(Qt::Key_Tab);
            auto *c = qobject_cast<bagian_dialog::PilihChip *>(QApplication::focusWidget());
            // Chips are recorded by their text and other widgets by object name, hence "batal" in
            // lower case at the end of the expected path.
            jalur.append(c ? c->text() : QApplication::focusWidget()->objectName());
            // The reason has to be chosen in passing: Tab skips disabled widgets, so without a
            // reason the apply button would not be reached after "batal".
            if (c && c->text() == QLatin1String("Promo bengkel"))
                tekan(Qt::Key_Space);
        }
        QCOMPARE(jalur, (QStringList{"Semua item", "Jasa saja", "Sparepart saja", "Pelanggan setia",
                                     "Promo bengkel", "batal"}));
        tekan(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), anak(isi, QStringLiteral("terapkan")));
        tekan(Qt::Key_Space);
        QVERIFY(tertutup());
        QCOMPARE(n->diskonManual()->labelAlasan, std::optional(QStringLiteral("Promo bengkel")));
        QCOMPARE(n->diskonManual()->nilai, 10);
    }

    // A bill that goes away under its dialog closes the dialog; nothing touches it afterwards,
    // not even the reasons that arrive later.
    void notaHilangMenutupDialog_data() {
        QTest::addColumn<bool>("itemManual");
        QTest::newRow("diskon") << false;
        QTest::newRow("item manual") << true;
    }
    // Both dialogs work on a bill they do not own, so each has to notice by itself that the bill
    // is gone.
    void notaHilangMenutupDialog() {
        QFETCH(bool, itemManual);
        layanan.rute("GET", QStringLiteral("/discount-reasons"),
                     ServerApiUji::tahan(Jawaban::data(alasanServer)));
        const auto lepas = layanan.server.lepasSaatKeluar();
        auto n = nota(100000, 0);
        buka(itemManual ? dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get())
                        : dialog_kasir::tampilkanDialogDiskon(jendela.get(), n.get()));
        // Destroys the bill while the dialog is open. No key or click follows, so the dialog has
        // to close because of this alone.
        n.reset();
        QVERIFY(tertutup());
        if (!itemManual) // only the discount asks for the reasons
            QVERIFY(layanan.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi)); // the reasons land on nothing, and nothing opens
        QVERIFY(!dialog_standar::isiTeratas(jendela.get()));
    }

    // ---- closing without effect

    void tutupTanpaEfek_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("cara");
        // Crosses four dialogs with four ways to close, sixteen pairs less one: the flat-rate
        // dialog is not tried with the title's close button, which leaves fifteen rows.
        for (const char *d : {"diskon", "diskon baris", "item manual", "frt"})
            for (const char *c : {"di luar", "batal", "escape", "silang"})
                if (qstrcmp(d, "frt") != 0 || qstrcmp(c, "silang") != 0)
                    QTest::addRow("%s, %s", d, c)
                        << QString::fromLatin1(d) << QString::fromLatin1(c);
    }
    void tutupTanpaEfek() {
        QFETCH(QString, dialog);
        QFETCH(QString, cara);
        // With permission the limit plays no part, so what is typed below could be applied and
        // closing has something real to throw away.
        sesi::penggunaAktif().setel(penggunaKasir(true));
        auto n = nota(100000, 50000);
        // Connected after nota has added its two lines, so those changes are not counted.
        QSignalSpy berubah(n.get(), &NotaDraft::berubah);
        Terapan terapan;
        std::shared_ptr<HasilFrt> frt;
        QWidget *isi = nullptr;
        if (dialog == QLatin1String("diskon")) {
            isi = bukaDiskonSiap(n.get());
            ketik(QStringLiteral("5"));
            klik(chip(isi, QStringLiteral("Promo bengkel")));
        } else if (dialog == QLatin1String("diskon baris")) {
            // The service line of 100.000; its dialog does not write to the bill itself but
            // reports to `terapan`, so that count is checked as well at the end.
            isi = bukaDiskonBaris(n->items().first(), terapan);
            ketik(QStringLiteral("5"));
        } else if (dialog == QLatin1String("item manual")) {
            isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
            ketik(QStringLiteral("Las knalpot"));
            // Sent straight to the price field, since the focus is still in the name field.
            QTest::keyClicks(anak(isi, QStringLiteral("harga")), QStringLiteral("50000"));
        } else {
            // Opened without buka, so the wait for the content has to be done here.
            frt = mulaiFrt(jendela.get(), namaBaris("Servis CVT"), 1);
            QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(jendela.get()); }));
            isi = dialog_standar::isiTeratas(jendela.get());
            ketik(QStringLiteral("2"));
        }
        // "silang" looks for "tutup" inside the title bar, not in the whole dialog; any other text
        // than the three named means the cancel button.
        if (cara == QLatin1String("di luar"))
            klikDiLuar();
        else if (cara == QLatin1String("escape"))
            tekan(Qt::Key_Escape);
        else if (cara == QLatin1String("silang"))
            klik(anak(anak(isi, QStringLiteral("judul-dialog")), QStringLiteral("tutup")));
        else
            klik(anak(isi, QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(jendela.get()); }));
        // Which flag tells the end depends on how the dialog was started: `selesai` is null when
        // mulaiFrt opened it.
        if (frt) {
            QVERIFY(putarSampai([&] { return frt->selesai; }));
            // Neither the 1 it opened with nor the 2 typed into it: closing gives no quantity.
            QCOMPARE(frt->qty, std::nullopt);
        } else {
            QVERIFY(putarSampai([&] { return *selesai; }));
        }
        QCOMPARE(berubah.count(), 0);
        QCOMPARE(terapan.dipanggil, 0);
        QCOMPARE(n->items().size(), 2);
        QVERIFY(!n->diskonManual());
    }

    // ---- line discount

    void diskonBarisAturan_data() {
        QTest::addColumn<ItemNota>("baris");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("angka");
        QTest::addColumn<bool>("ubahKasir");
        // Empty means accepted, so this one column decides the message, the button and whether the
        // action is called.
        QTest::addColumn<QString>("galat");
        // The cut as shown, held to the value of the line also when the input is refused. The
        // minus is the sign U+2212, not a hyphen.
        QTest::addColumn<QString>("potongan");
        QTest::addColumn<QString>("setelah");
        // A service of 100.000 with quantity 1, so percents are easy to read off; other rows
        // change a copy through salin.
        const ItemNota jasa{
            .nama = namaBaris("Tune up"), .jenis = JenisItem::jasa, .harga = 100000, .qty = 1};
        const QString lebih100 = QStringLiteral("Diskon persen maksimal 100%.");
        const QString lebihBaris =
            QStringLiteral("Diskon (Rp) tidak boleh melebihi nilai barisnya.");
        const QString butuhIzin =
            QStringLiteral("Diskon di atas 10% butuh izin Ubah Kasir. Minta persetujuan atasan.");
        // Refused even with permission. The bill discount brings 150 % down to 100, whereas here
        // anything over 100 is an error, although the cut shown stops at 100.000.
        QTest::newRow("100,5% ditolak") << jasa << "persen"
                                        << "100,5" << true << lebih100 << "\u2212 Rp 100.000"
                                        << "Rp 0";
        QTest::newRow("100% dengan izin") << jasa << "persen"
                                          << "100" << true << QString() << "\u2212 Rp 100.000"
                                          << "Rp 0";
        QTest::newRow("100% tanpa izin") << jasa << "persen"
                                         << "100" << false << butuhIzin << "\u2212 Rp 100.000"
                                         << "Rp 0";
        QTest::newRow("10% tanpa izin") << jasa << "persen"
                                        << "10" << false << QString() << "\u2212 Rp 10.000"
                                        << "Rp 90.000";
        // A decimal percent counts in full: 12,5 % of 100.000 is 12.500, over the 10 % limit.
        QTest::newRow("12,5% tanpa izin") << jasa << "persen"
                                          << "12,5" << false << butuhIzin << "\u2212 Rp 12.500"
                                          << "Rp 87.500";
        QTest::newRow("rupiah melebihi baris")
            << jasa << "rupiah"
            << "150000" << true << lebihBaris << "\u2212 Rp 100.000"
            << "Rp 0";
        // Price times time is 100.000 x 1,5 = 150.000, so 15.000 is exactly 10 % of the line.
        // Measured against the price alone it would be 15 % and refused.
        QTest::newRow("FRT 1,5 jam") << jasa.salin({.qty = 1.5}) << "rupiah"
                                     << "15000" << false << QString() << "\u2212 Rp 15.000"
                                     << "Rp 135.000";
        // The automatic wholesale percent of the line needs no permission; another one does.
        const ItemNota grosir{.nama = namaBaris("Oli mesin"),
                              .harga = 100000,
                              .qty = 1,
                              .mode = ModeDiskon::persen,
                              .nilai = 15,
                              .grosirOtomatis = true};
        // 15 % would need permission on an ordinary line; it passes because it equals the percent
        // the line already has automatically.
        QTest::newRow("persen otomatis") << grosir << "persen"
                                         << "15" << false << QString() << "\u2212 Rp 15.000"
                                         << "Rp 85.000";
        // One point away from the automatic 15 and the ordinary 10 % limit applies again.
        QTest::newRow("persen lain dari otomatis")
            << grosir << "persen"
            << "16" << false << butuhIzin << "\u2212 Rp 16.000"
            << "Rp 84.000";
        // The catalogue's own discount of the part is a free allowance in rupiah.
        const ItemNota bebas{.nama = namaBaris("Aki"),
                             .harga = 100000,
                             .qty = 1,
                             .hargaList = 100000,
                             .dd = true,
                             .ddTipe = QStringLiteral("nominal"),
                             .ddNilai = 20000};
        // 20.000 is 20 % of the line but equals the part's own discount, so no permission is
        // asked. The next row goes one rupiah over and is refused.
        QTest::newRow("dalam potongan bebas") << bebas << "rupiah"
                                              << "20000" << false << QString() << "\u2212 Rp 20.000"
                                              << "Rp 80.000";
        QTest::newRow("di atas potongan bebas")
            << bebas << "rupiah"
            << "20001" << false << butuhIzin << "\u2212 Rp 20.001"
            << "Rp 79.999";
    }
    void diskonBarisAturan() {
        QFETCH(ItemNota, baris);
        QFETCH(QString, mode);
        QFETCH(QString, angka);
        QFETCH(bool, ubahKasir);
        QFETCH(QString, galat);
        QFETCH(QString, potongan);
        QFETCH(QString, setelah);
        sesi::penggunaAktif().setel(penggunaKasir(ubahKasir));
        Terapan terapan;
        QWidget *isi = bukaDiskonBaris(baris, terapan);
        // Taken from frt::totalBaris, so the line's value shown follows the shared calculation,
        // quantity included.
        QCOMPARE(teksLabel(isi, QStringLiteral("nilai-baris")),
                 format::rupiah(frt::totalBaris(baris.harga, baris.qty)));
        // Clicked also when the line already has this mode: the click empties the field, so the
        // amount typed next does not join one shown on opening.
        klik(anak(isi, QStringLiteral("mode-") + mode));
        QCOMPARE(QApplication::focusWidget(), anak(isi, QStringLiteral("nilai")));
        ketik(angka);
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), potongan);
        QCOMPARE(teksLabel(isi, QStringLiteral("nilai-setelah")), setelah);
        QCOMPARE(tampak(isi, QStringLiteral("galat-nilai")), !galat.isEmpty());
        if (!galat.isEmpty())
            QCOMPARE(teksLabel(isi, QStringLiteral("galat-nilai")), galat);
        QCOMPARE(anak<QPushButton>(isi, QStringLiteral("terapkan"))->isEnabled(), galat.isEmpty());
        // Enter has to obey the same rule as the button, which is disabled in the refused rows.
        tekan(Qt::Key_Return);
        if (!galat.isEmpty()) {
            QVERIFY(dialog_standar::isiTeratas(jendela.get()));
            QCOMPARE(terapan.dipanggil, 0);
            return;
        }
        QVERIFY(tertutup());
        QCOMPARE(terapan.dipanggil, 1);
        QCOMPARE(terapan.mode, modeDari(mode));
        QCOMPARE(terapan.nilai, angka.replace(u',', u'.').toDouble());
    }

    // What the field shows for the line's current discount, and whether "Hapus" is offered.
    void diskonBarisAwal_data() {
        QTest::addColumn<ItemNota>("baris");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("mode");
        // Whether a removal button exists. It follows the real cut, not the mere presence of a
        // mode on the line.
        QTest::addColumn<bool>("hapus");
        const ItemNota b{
            .nama = namaBaris("Tune up"), .jenis = JenisItem::jasa, .harga = 100000, .qty = 1};
        QTest::newRow("tanpa diskon") << b << ""
                                      << "persen" << false;
        QTest::newRow("persen 10")
            << b.salin({.mode = ModeDiskon::persen, .nilai = 10, .ubahDiskon = true}) << "10"
            << "persen" << true;
        // The stored 12.5 is shown with a decimal comma, the way the cashier would type it.
        QTest::newRow("persen 12,5")
            << b.salin({.mode = ModeDiskon::persen, .nilai = 12.5, .ubahDiskon = true}) << "12,5"
            << "persen" << true;
        QTest::newRow("rupiah 15.000")
            << b.salin({.mode = ModeDiskon::rupiah, .nilai = 15000, .ubahDiskon = true}) << "15.000"
            << "rupiah" << true;
        // 0,2 % of Rp 100 is Rp 0,2, less than the smallest amount, so the line counts as having
        // no discount: empty field, nothing to remove.
        QTest::newRow("di bawah Rp 1")
            << b.salin({.harga = 100, .mode = ModeDiskon::persen, .nilai = 0.2, .ubahDiskon = true})
            << ""
            << "persen" << false;
        // A zero amount is no discount either, but the line's mode is still the one preselected.
        QTest::newRow("rupiah 0")
            << b.salin({.mode = ModeDiskon::rupiah, .nilai = 0, .ubahDiskon = true}) << ""
            << "rupiah" << false;
    }
    void diskonBarisAwal() {
        QFETCH(ItemNota, baris);
        QFETCH(QString, teks);
        QFETCH(QString, mode);
        QFETCH(bool, hapus);
        Terapan terapan;
        QWidget *isi = bukaDiskonBaris(baris, terapan);
        QCOMPARE(teksLabel(isi, QStringLiteral("sub-judul")), baris.nama);
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("nilai"))->text(), teks);
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("mode-") + mode)->dipilih());
        // The button is absent when there is nothing to remove, unlike the bill dialog's
        // "hapus-diskon", which exists but is hidden. So this asks findChild itself; anak would
        // end the program.
        QCOMPARE(isi->findChild<QPushButton *>(QStringLiteral("hapus")) != nullptr, hapus);
        if (!hapus)
            return;
        klik(anak(isi, QStringLiteral("hapus")));
        QVERIFY(tertutup());
        QCOMPARE(terapan.dipanggil, 1);
        QVERIFY(terapan.dialogTertutup);
        // Removal is reported as an empty mode with the value 0, called once and after closing,
        // the same answer as applying an empty field.
        QCOMPARE(terapan.mode, std::nullopt);
        QCOMPARE(terapan.nilai, 0.0);
    }

    // The action is called once, after the dialog has closed; no amount removes the discount.
    void diskonBarisHasil_data() {
        // Empty means that no chip is clicked and the dialog's own opening mode, percent, stays.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("angka");
        QTest::addColumn<bool>("lewatTombol");
        // Empty stands for the removal of the discount, through modeDari.
        QTest::addColumn<QString>("modeHasil");
        QTest::addColumn<double>("nilaiHasil");
        QTest::newRow("kosong, Enter") << ""
                                       << "" << false << "" << 0.0;
        QTest::newRow("kosong, Terapkan") << ""
                                          << "" << true << "" << 0.0;
        // A typed 0 is not stored as a discount of 0 %; it gives the same result as an empty
        // field.
        QTest::newRow("nol") << ""
                             << "0" << false << "" << 0.0;
        QTest::newRow("persen") << ""
                                << "10" << true << "persen" << 10.0;
        QTest::newRow("rupiah") << "rupiah"
                                << "5000" << false << "rupiah" << 5000.0;
    }
    void diskonBarisHasil() {
        QFETCH(QString, mode);
        QFETCH(QString, angka);
        QFETCH(bool, lewatTombol);
        QFETCH(QString, modeHasil);
        QFETCH(double, nilaiHasil);
        Terapan terapan;
        // Carries no discount, so the field starts empty and the rows with "" really apply
        // nothing.
        QWidget *isi = bukaDiskonBaris(
            ItemNota{.nama = namaBaris("Tune up"), .jenis = JenisItem::jasa, .harga = 100000},
            terapan);
        if (!mode.isEmpty())
            klik(anak(isi, QStringLiteral("mode-") + mode));
        ketik(angka);
        if (lewatTombol)
            klik(anak(isi, QStringLiteral("terapkan")));
        else
            tekan(Qt::Key_Return);
        QVERIFY(tertutup());
        QCOMPARE(terapan.dipanggil, 1);
        QVERIFY(terapan.dialogTertutup);
        QCOMPARE(terapan.mode, modeDari(modeHasil));
        QCOMPARE(terapan.nilai, nilaiHasil);
    }

    void diskonBarisGantiMode() {
        Terapan terapan;
        // The discount of 10 % gives the field something to lose when the mode changes.
        const ItemNota b{.nama = namaBaris("Tune up"),
                         .jenis = JenisItem::jasa,
                         .harga = 100000,
                         .mode = ModeDiskon::persen,
                         .nilai = 10};
        QWidget *isi = bukaDiskonBaris(b, terapan);
        auto *nilai = anak<QLineEdit>(isi, QStringLiteral("nilai"));
        QCOMPARE(nilai->text(), QStringLiteral("10"));
        klik(anak(isi, QStringLiteral("mode-rupiah")));
        QVERIFY(nilai->text().isEmpty()); // the 10 is never read as Rp 10
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), QStringLiteral("\u2212 Rp 0"));
        ketik(QStringLiteral("5000"));
        QCOMPARE(nilai->text(), QStringLiteral("5.000"));
        // A click on the mode already chosen empties the field as well, as in the bill dialog.
        klik(anak(isi, QStringLiteral("mode-rupiah")));
        QVERIFY(nilai->text().isEmpty());
        klik(anak(isi, QStringLiteral("mode-persen")));
        ketik(QStringLiteral("7,5"));
        QCOMPARE(nilai->text(), QStringLiteral("7,5"));
        // 7,5 % of 100.000. The comma is accepted in percent mode here, where the bill discount
        // takes whole percents.
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), QStringLiteral("\u2212 Rp 7.500"));
    }

    // ---- manual item

    void itemManualJumlah_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<double>("hasil"); // 0 = not valid
        // A part must have at least 1, so 0 is refused, while a service raises it to the smallest
        // time, 0,1, as the next row shows.
        QTest::newRow("part 0") << "part"
                                << "0" << 0.0;
        QTest::newRow("jasa 0 jadi 0,1") << "jasa"
                                         << "0" << 0.1;
        // Parts are counted in whole pieces; the same 1,5 is a valid time for a service.
        QTest::newRow("part 1,5") << "part"
                                  << "1,5" << 0.0;
        QTest::newRow("jasa 1,5") << "jasa"
                                  << "1,5" << 1.5;
        // Times are kept to one decimal and the half goes up: 2,25 becomes 2,3.
        QTest::newRow("jasa 2,25 jadi 2,3") << "jasa"
                                            << "2,25" << 2.3;
        QTest::newRow("part berspasi") << "part"
                                       << " 3 " << 3.0;
        QTest::newRow("part 999") << "part"
                                  << "999" << 999.0;
        // 999 is the largest count for a part. One more is refused, not brought down to 999.
        QTest::newRow("part 1000") << "part"
                                   << "1000" << 0.0;
        QTest::newRow("part kosong") << "part"
                                     << "" << 0.0;
    }
    void itemManualJumlah() {
        QFETCH(QString, jenis);
        QFETCH(QString, qty);
        QFETCH(double, hasil);
        auto n = nota(0, 0);
        QWidget *isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
        QCOMPARE(QApplication::focusWidget(), anak(isi, QStringLiteral("nama")));
        ketik(QStringLiteral("Las knalpot"));
        // Picked before the quantity is typed, because changing the kind puts the quantity back to
        // 1.
        klik(anak(isi, QStringLiteral("jenis-") + jenis));
        QTest::keyClicks(anak(isi, QStringLiteral("harga")), QStringLiteral("50000"));
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("harga"))->text(), QStringLiteral("50.000"));
        auto *kolomQty = anak<QLineEdit>(isi, QStringLiteral("qty"));
        kolomQty->setFocus();
        // The field opens with 1; selecting it makes the typed text replace it instead of being
        // added behind it.
        kolomQty->selectAll();
        // An empty text sends no keys, so the selected 1 has to be deleted by hand to get an empty
        // field.
        if (qty.isEmpty())
            tekan(Qt::Key_Backspace);
        ketik(qty);
        const bool sah = hasil > 0;
        QCOMPARE(tampak(isi, QStringLiteral("galat-qty")), !sah);
        // The label is cleared when the quantity is valid, not just hidden, so its text can be
        // compared in both cases.
        QCOMPARE(teksLabel(isi, QStringLiteral("galat-qty")), sah ? QString() : "Tidak valid");
        QCOMPARE(anak<QPushButton>(isi, QStringLiteral("tambah"))->isEnabled(), sah);
        // No line value is shown for a quantity that cannot be read, so no total based on a guess
        // appears.
        QCOMPARE(tampak(isi, QStringLiteral("nilai-baris")), sah);
        tekan(Qt::Key_Return);
        if (!sah) {
            QVERIFY(dialog_standar::isiTeratas(jendela.get()));
            QVERIFY(n->items().isEmpty());
            return;
        }
        // Worked out with the corrected quantity: for "2,25" the line is 50.000 x 2,3, not 50.000
        // x 2,25.
        QCOMPARE(teksLabel(isi, QStringLiteral("nilai-baris")),
                 QStringLiteral("Nilai baris: ") + format::rupiah(frt::totalBaris(50000, hasil)));
        QVERIFY(tertutup());
        QCOMPARE(n->items().size(), 1);
        const ItemNota b = n->items().first();
        QCOMPARE(b.nama, QStringLiteral("Las knalpot"));
        QCOMPARE(work_order::kodeJenis(b.jenis), jenis);
        QCOMPARE(b.harga, 50000);
        QCOMPARE(b.qty, hasil);
        QVERIFY(b.manual);
        // A manual item has no catalogue entry behind it: no id, no stock limit, and it starts
        // without a discount.
        QVERIFY(!b.id && !b.batasStok && !b.mode);
    }

    void itemManualNamaDanHarga_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("harga");
        QTest::addColumn<QString>("tersimpan"); // empty = cannot be added
        // Spaces alone count as no name. In the next row they are trimmed from both ends but the
        // one inside is kept.
        QTest::newRow("hanya spasi") << "   "
                                     << "50000"
                                     << "";
        QTest::newRow("dipangkas") << "  Las knalpot  "
                                   << "50000"
                                   << "Las knalpot";
        // A price of 0 is refused just like a missing price.
        QTest::newRow("harga 0") << "Las knalpot"
                                 << "0"
                                 << "";
        QTest::newRow("tanpa harga") << "Las knalpot"
                                     << ""
                                     << "";
    }
    void itemManualNamaDanHarga() {
        QFETCH(QString, nama);
        QFETCH(QString, harga);
        QFETCH(QString, tersimpan);
        auto n = nota(0, 0);
        QWidget *isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
        ketik(nama);
        QTest::keyClicks(anak(isi, QStringLiteral("harga")), harga);
        auto *tambah = anak<QPushButton>(isi, QStringLiteral("tambah"));
        QCOMPARE(tambah->isEnabled(), !tersimpan.isEmpty());
        // Clicked in each row: disabled, the button must leave the dialog open and the bill empty.
        klik(tambah);
        if (tersimpan.isEmpty()) {
            QVERIFY(dialog_standar::isiTeratas(jendela.get()));
            QVERIFY(n->items().isEmpty());
            return;
        }
        QVERIFY(tertutup());
        // value(0) gives a default item when the list is empty, so a missing line shows up as a
        // failed comparison instead of an out-of-range access.
        QCOMPARE(n->items().value(0).nama, tersimpan);
    }

    void itemManualGantiJenis() {
        auto n = nota(0, 0);
        QWidget *isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
        QCOMPARE(teksLabel(isi, QStringLiteral("sub-judul")),
                 QStringLiteral("Jasa/part yang tidak ada di katalog \u2014 tanpa stok & HPP."));
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("jenis-jasa"))->dipilih());
        QCOMPARE(teksLabel(isi, QStringLiteral("label-harga")), QStringLiteral("Tarif per FRT"));
        QCOMPARE(teksLabel(isi, QStringLiteral("label-qty")), QStringLiteral("Jumlah (FRT)"));
        auto *qty = anak<QLineEdit>(isi, QStringLiteral("qty"));
        QCOMPARE(qty->text(), QStringLiteral("1"));
        // Goes to the name field, which has the focus on opening; price and quantity are then
        // addressed by name.
        ketik(QStringLiteral("Bubut piringan"));
        QTest::keyClicks(anak(isi, QStringLiteral("harga")), QStringLiteral("40000"));
        // Selected so that 2,5 replaces the 1; 40.000 x 2,5 gives the 100.000 checked next.
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("2,5"));
        QCOMPARE(teksLabel(isi, QStringLiteral("nilai-baris")),
                 QStringLiteral("Nilai baris: Rp 100.000"));
        // Name and price survive the change of kind. The quantity does not: 2,5 is no valid count
        // for a part, so it starts again at 1 and the line value falls to 40.000.
        klik(anak(isi, QStringLiteral("jenis-part")));
        QVERIFY(anak<bagian_dialog::PilihChip>(isi, QStringLiteral("jenis-part"))->dipilih());
        QVERIFY(!anak<bagian_dialog::PilihChip>(isi, QStringLiteral("jenis-jasa"))->dipilih());
        QCOMPARE(qty->text(), QStringLiteral("1"));
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("nama"))->text(),
                 QStringLiteral("Bubut piringan"));
        QCOMPARE(anak<QLineEdit>(isi, QStringLiteral("harga"))->text(), QStringLiteral("40.000"));
        QCOMPARE(teksLabel(isi, QStringLiteral("label-harga")), QStringLiteral("Harga satuan"));
        QCOMPARE(teksLabel(isi, QStringLiteral("label-qty")), QStringLiteral("Jumlah"));
        QCOMPARE(teksLabel(isi, QStringLiteral("nilai-baris")),
                 QStringLiteral("Nilai baris: Rp 40.000"));
        // 3 would be valid for both kinds, yet going back to a service resets it to 1 too. The
        // reset follows the change of kind, not whether the number still fits.
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("3"));
        klik(anak(isi, QStringLiteral("jenis-jasa")));
        QCOMPARE(qty->text(), QStringLiteral("1"));
        QCOMPARE(teksLabel(isi, QStringLiteral("label-qty")), QStringLiteral("Jumlah (FRT)"));
    }

    // ---- decimal fields

    // What a decimal field takes from typing at the end of what it holds (after `hapus`
    // backspaces): the value the dialog hands on, or a refusal shown under the field while
    // its action stays disabled. `hasil` below 0: refused.
    // Rupiah is whole: a decimal part typed into a rupiah field of the cashier's dialogs stays
    // in sight, is refused under the field and is applied neither as 0 nor as the digits run
    // together; -1 = refused.
    void kolomRupiah_data() {
        // Which dialog the row uses: "nota" the bill discount, "baris" the line discount, "item"
        // the price of a manual item.
        QTest::addColumn<QString>("kolom");
        QTest::addColumn<int>("hapus"); // backspaces after typing
        QTest::addColumn<qint64>("hasil");
        QTest::newRow("diskon nota") << "nota" << 0 << qint64(-1);
        // Two backspaces take away ",5" from 10000,5. The field must then recover by itself: the
        // refusal goes and 10.000 can be applied.
        QTest::newRow("diskon nota, pecahan dihapus") << "nota" << 2 << qint64(10000);
        QTest::newRow("diskon baris") << "baris" << 0 << qint64(-1);
        QTest::newRow("diskon baris, pecahan dihapus") << "baris" << 2 << qint64(10000);
        QTest::newRow("harga item") << "item" << 0 << qint64(-1);
        QTest::newRow("harga item, pecahan dihapus") << "item" << 2 << qint64(10000);
    }
    void kolomRupiah() {
        QFETCH(QString, kolom);
        QFETCH(int, hapus);
        QFETCH(qint64, hasil);
        // With permission the 10 % limit cannot be the reason for a refusal, so what is left is
        // how the text is read.
        sesi::penggunaAktif().setel(penggunaKasir(true));
        Terapan terapan;
        auto n = nota(100000, 50000);
        QWidget *isi = nullptr;
        // Object names for the two discount dialogs; the manual item calls its button and its
        // message differently and replaces both below.
        QString aksi = QStringLiteral("terapkan");
        QString galat = QStringLiteral("galat-nilai");
        if (kolom == u"nota") {
            isi = bukaDiskonSiap(n.get());
            klik(anak(isi, QStringLiteral("mode-nominal")));
            // Chosen up front, because a missing reason would disable the button as well.
            klik(chip(isi, QStringLiteral("Pelanggan setia")));
        } else if (kolom == u"baris") {
            isi = bukaDiskonBaris(n->items().first(), terapan);
            klik(anak(isi, QStringLiteral("mode-rupiah")));
        } else {
            isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
            ketik(QStringLiteral("Las knalpot"));
            aksi = QStringLiteral("tambah");
            galat = QStringLiteral("galat-harga");
        }
        auto *medan = anak<QLineEdit>(isi, kolom == u"item" ? QStringLiteral("harga")
                                                            : QStringLiteral("nilai"));
        medan->setFocus();
        // If the comma were dropped this would read as 100005, and if reading failed quietly it
        // would be 0. Both are ruled out below.
        ketik(QStringLiteral("10000,5"));
        for (int i = 0; i < hapus; ++i)
            tekan(Qt::Key_Backspace);
        const bool ditolak = hasil < 0;
        // The whole part is grouped even while the text is refused, with the decimal part left
        // behind it.
        QCOMPARE(medan->text(), ditolak ? QStringLiteral("10.000,5") : QStringLiteral("10.000"));
        QCOMPARE(tampak(isi, galat), ditolak);
        if (ditolak)
            QCOMPARE(teksLabel(isi, galat), ribuan::teksTakTerbaca);
        auto *tombol = anak<QPushButton>(isi, aksi);
        QCOMPARE(tombol->isEnabled(), !ditolak);
        // Taken before the click, so that a line added by a refused price would be noticed.
        const int barisAwal = static_cast<int>(n->items().size());
        klik(tombol);
        if (ditolak) {
            // Compared with the same content pointer: the original dialog is still on top, not a
            // new one opened in its place.
            QCOMPARE(dialog_standar::isiTeratas(jendela.get()), isi);
            QCOMPARE(terapan.dipanggil, 0);
            QVERIFY(!n->diskonManual());
            QCOMPARE(n->items().size(), barisAwal);
            return;
        }
        QVERIFY(tertutup());
        // Each dialog leaves its result elsewhere: the first on the bill, the second with the
        // callback, the third as a new last line.
        if (kolom == u"nota")
            QCOMPARE(n->diskonManual().value().nilai, hasil);
        else if (kolom == u"baris")
            QCOMPARE(terapan.nilai, double(hasil));
        else
            QCOMPARE(n->items().last().harga, hasil);
    }

    // What each kind of number field of the cashier's dialogs does with a typed text: it shows
    // it as typed (an amount grouped), refuses it under the field with its kind's line, shows
    // a cut only for what it takes, and applies exactly that. -1 = refused.
    void kolomAngka_data() {
        // Two parts in one name: before the hyphen the dialog, after it the mode. The test takes
        // them apart with startsWith and endsWith, so a new row has to keep this form.
        QTest::addColumn<QString>("kolom");
        QTest::addColumn<QString>("ketikan");
        // What the field shows after typing. It differs from the typed text only where digits are
        // grouped.
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<QString>("galat");
        QTest::addColumn<QString>("potongan");
        QTest::addColumn<double>("hasil");
        // Taken from the shared constants, so a change of wording there does not break these rows.
        // Percent and rupiah each have their own line.
        const QString persen = desimal::persenDiskon.galat;
        const QString rupiah = ribuan::teksTakTerbaca;
        const QString nol = QStringLiteral("Rp 0");
        // The bill holds 150.000; its first line, the one discounted, 100.000.
        QTest::newRow("nota persen bulat") << "nota-persen"
                                           << "10"
                                           << "10"
                                           << ""
                                           << "Rp 15.000" << 10.0;
        // The field keeps the 150 as typed while the cut is that of 100 %, the whole 150.000, and
        // 100 is what gets applied.
        QTest::newRow("nota persen 150 jadi 100") << "nota-persen"
                                                  << "150"
                                                  << "150"
                                                  << ""
                                                  << "Rp 150.000" << 100.0;
        // The bill discount stores whole percents, so a decimal is refused rather than rounded.
        // The line discount takes the same text, see "baris persen desimal".
        QTest::newRow("nota persen koma") << "nota-persen"
                                          << "2,5"
                                          << "2,5" << persen << nol << -1.0;
        // In a percent field the point does not group thousands, so this is read neither as 1500
        // nor as 1,5.
        QTest::newRow("nota persen titik ribuan") << "nota-persen"
                                                  << "1.500"
                                                  << "1.500" << persen << nol << -1.0;
        QTest::newRow("nota persen empat digit") << "nota-persen"
                                                 << "1500"
                                                 << "1500" << persen << nol << -1.0;
        QTest::newRow("nota persen minus") << "nota-persen"
                                           << "-3"
                                           << "-3" << persen << nol << -1.0;
        // Plain number parsing would take 1e5 as 100000. The fields of both dialogs refuse it, in
        // percent as in rupiah.
        QTest::newRow("nota persen eksponen") << "nota-persen"
                                              << "1e5"
                                              << "1e5" << persen << nol << -1.0;
        // Here the point is a thousands separator, since three digits follow it: Rp 1.500.
        QTest::newRow("nota rupiah berkelompok") << "nota-rupiah"
                                                 << "1.500"
                                                 << "1.500"
                                                 << ""
                                                 << "Rp 1.500" << 1500.0;
        // One digit after the point cannot be a group of thousands, so the text is refused instead
        // of being read as 25 or 2,5.
        QTest::newRow("nota rupiah titik desimal") << "nota-rupiah"
                                                   << "2.5"
                                                   << "2.5" << rupiah << nol << -1.0;
        QTest::newRow("nota rupiah dua titik") << "nota-rupiah"
                                               << "2.5.1"
                                               << "2.5.1" << rupiah << nol << -1.0;
        QTest::newRow("nota rupiah minus") << "nota-rupiah"
                                           << "-3"
                                           << "-3" << rupiah << nol << -1.0;
        QTest::newRow("nota rupiah eksponen") << "nota-rupiah"
                                              << "1e5"
                                              << "1e5" << rupiah << nol << -1.0;
        QTest::newRow("nota rupiah tiga belas digit")
            << "nota-rupiah"
            << "9999999999999"
            << "9.999.999.999999" << ribuan::teksBatas << nol << -1.0;
        // 2,5 % of the line's 100.000 is 2.500.
        QTest::newRow("baris persen desimal") << "baris-persen"
                                              << "2,5"
                                              << "2,5"
                                              << ""
                                              << "\u2212 Rp 2.500" << 2.5;
        QTest::newRow("baris persen minus")
            << "baris-persen"
            << "-3"
            << "-3" << desimal::teksTakTerbaca << "\u2212 Rp 0" << -1.0;
        QTest::newRow("baris persen eksponen")
            << "baris-persen"
            << "1e5"
            << "1e5" << desimal::teksTakTerbaca << "\u2212 Rp 0" << -1.0;
        // The line's rupiah field reads points as the bill's does: 2.5 is refused, and 2.500 in
        // the next row is an amount.
        QTest::newRow("baris rupiah titik desimal") << "baris-rupiah"
                                                    << "2.5"
                                                    << "2.5" << rupiah << "\u2212 Rp 0" << -1.0;
        QTest::newRow("baris rupiah berkelompok") << "baris-rupiah"
                                                  << "2.500"
                                                  << "2.500"
                                                  << ""
                                                  << "\u2212 Rp 2.500" << 2500.0;
    }
    void kolomAngka() {
        QFETCH(QString, kolom);
        QFETCH(QString, ketikan);
        QFETCH(QString, tampil);
        QFETCH(QString, galat);
        QFETCH(QString, potongan);
        QFETCH(double, hasil);
        sesi::penggunaAktif().setel(penggunaKasir(true));
        Terapan terapan;
        auto n = nota(100000, 50000);
        const bool diNota = kolom.startsWith(u"nota");
        QWidget *isi =
            diNota ? bukaDiskonSiap(n.get()) : bukaDiskonBaris(n->items().first(), terapan);
        // Done before typing because the switch empties the field. Percent rows need no click: it
        // is the opening mode in both dialogs.
        if (kolom.endsWith(u"rupiah"))
            klik(
                anak(isi, diNota ? QStringLiteral("mode-nominal") : QStringLiteral("mode-rupiah")));
        if (diNota)
            klik(chip(isi, QStringLiteral("Pelanggan setia")));
        auto *medan = anak<QLineEdit>(isi, QStringLiteral("nilai"));
        // Set explicitly, since the click on a reason chip came in between.
        medan->setFocus();
        ketik(ketikan);
        QCOMPARE(medan->text(), tampil);
        QCOMPARE(tampak(isi, QStringLiteral("galat-nilai")), !galat.isEmpty());
        if (!galat.isEmpty())
            QCOMPARE(teksLabel(isi, QStringLiteral("galat-nilai")), galat);
        QCOMPARE(teksLabel(isi, QStringLiteral("potongan")), potongan);
        auto *terapkan = anak<QPushButton>(isi, QStringLiteral("terapkan"));
        QCOMPARE(terapkan->isEnabled(), hasil >= 0);
        // Enter and then the button: for a refused text neither may apply anything, which the
        // checks below confirm.
        tekan(Qt::Key_Return);
        klik(terapkan);
        if (hasil < 0) {
            QCOMPARE(dialog_standar::isiTeratas(jendela.get()), isi);
            QCOMPARE(terapan.dipanggil, 0);
            QVERIFY(!n->diskonManual());
            // Another mode empties the field, and its refusal goes with the text.
            klik(anak(isi, kolom.endsWith(u"rupiah") ? QStringLiteral("mode-persen")
                           : diNota                  ? QStringLiteral("mode-nominal")
                                                     : QStringLiteral("mode-rupiah")));
            QVERIFY(medan->text().isEmpty());
            QVERIFY(!tampak(isi, QStringLiteral("galat-nilai")));
            return;
        }
        QVERIFY(tertutup());
        // The bill's value is an integer and the line's a double, hence the conversion before
        // comparing with the one result column.
        if (diNota)
            QCOMPARE(double(n->diskonManual().value().nilai), hasil);
        else
            QCOMPARE(terapan.nilai, hasil);
    }

    void kolomDesimal_data() {
        QTest::addColumn<QString>("kolom");
        // Backspaces pressed at the end of the prefilled text before typing: 0 adds to it, 3
        // clears "2,5" or "1,5", and 1 clears the "1" of the manual item.
        QTest::addColumn<int>("hapus");
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<double>("hasil");
        QTest::addColumn<QString>("galat");
        const QString takTerbaca = desimal::teksTakTerbaca;
        // The flat-rate dialog has its own hint in place of the shared message.
        const QString isiAngka = QStringLiteral("Isi angka, mis. 1,5");
        // The line discount holds "2,5", the manual service "1", the flat-rate time "1,5".
        QTest::newRow("diskon: titik di belakang koma")
            << "diskon" << 0 << "1.5" << -1.0 << takTerbaca;
        // Makes "2,5,5", which has two decimal signs and is refused instead of being cut off at
        // the second.
        QTest::newRow("diskon: koma kedua") << "diskon" << 0 << ",5" << -1.0 << takTerbaca;
        // Makes "2,55". A line's percent keeps both decimals, unlike a time, which is rounded to
        // one.
        QTest::newRow("diskon: angka lagi") << "diskon" << 0 << "5" << 2.55 << "";
        // The three backspaces clear the field first. Alone, a point is accepted as the decimal
        // sign; behind a comma, as in the first row, it is not.
        QTest::newRow("diskon: titik tunggal") << "diskon" << 3 << "1.5" << 1.5 << "";
        // An empty discount field is a valid answer with the value 0, which means removal.
        QTest::newRow("diskon: dikosongkan") << "diskon" << 3 << "" << 0.0 << "";
        // Added to the prefilled "1" it makes "1.5".
        QTest::newRow("item: titik desimal") << "item" << 0 << ".5" << 1.5 << "";
        QTest::newRow("item: dua titik") << "item" << 0 << ".5.5" << -1.0 << takTerbaca;
        QTest::newRow("item: huruf") << "item" << 1 << "satu" << -1.0 << takTerbaca;
        QTest::newRow("item: negatif") << "item" << 1 << "-1" << -1.0 << takTerbaca;
        QTest::newRow("frt: titik di belakang koma") << "frt" << 0 << ".5" << -1.0 << isiAngka;
        // "1,5" becomes "1,55" and is rounded to one decimal, 1,6.
        QTest::newRow("frt: angka lagi") << "frt" << 0 << "5" << 1.6 << "";
        QTest::newRow("frt: negatif") << "frt" << 3 << "-2" << -1.0 << isiAngka;
    }
    void kolomDesimal() {
        QFETCH(QString, kolom);
        QFETCH(int, hapus);
        QFETCH(QString, ketikan);
        QFETCH(double, hasil);
        QFETCH(QString, galat);
        Terapan terapan;
        std::shared_ptr<HasilFrt> frt;
        auto n = nota(0, 0);
        QWidget *isi = nullptr;
        if (kolom == u"diskon") {
            // 2.5 % of 100.000 stays under the limit, as do the accepted values, so the user
            // without permission from init will do.
            isi = bukaDiskonBaris(ItemNota{.nama = namaBaris("Tune up"),
                                           .jenis = JenisItem::jasa,
                                           .harga = 100000,
                                           .qty = 1,
                                           .mode = ModeDiskon::persen,
                                           .nilai = 2.5},
                                  terapan);
        } else if (kolom == u"item") {
            isi = buka(dialog_kasir::tampilkanDialogItemManual(jendela.get(), n.get()));
            ketik(QStringLiteral("Las knalpot"));
            QTest::keyClicks(anak(isi, QStringLiteral("harga")), QStringLiteral("50000"));
        } else {
            frt = mulaiFrt(jendela.get(), namaBaris("Servis CVT"), 1.5);
            QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(jendela.get()); }));
            isi = dialog_standar::isiTeratas(jendela.get());
        }
        const bool diskon = kolom == u"diskon";
        auto *medan =
            anak<QLineEdit>(isi, diskon ? QStringLiteral("nilai") : QStringLiteral("qty"));
        medan->setFocus();
        // Moves the cursor to the end and drops any selection. Without it a selected prefilled
        // text would be replaced by the first key, and the rows that add to it would test
        // something else.
        tekan(Qt::Key_End);
        for (int i = 0; i < hapus; ++i)
            tekan(Qt::Key_Backspace);
        ketik(ketikan);
        const QString aksi = diskon             ? QStringLiteral("terapkan")
                             : kolom == u"item" ? QStringLiteral("tambah")
                                                : QStringLiteral("simpan");
        const QString namaGalat =
            diskon ? QStringLiteral("galat-nilai") : QStringLiteral("galat-qty");
        QCOMPARE(anak<QPushButton>(isi, aksi)->isEnabled(), hasil >= 0);
        // Refused texts have their message checked after Enter, further down, in the same way for
        // all three dialogs.
        if (hasil >= 0)
            QVERIFY(!tampak(isi, namaGalat));
        tekan(Qt::Key_Return);
        if (hasil < 0) {
            QVERIFY(tampak(isi, namaGalat));
            QCOMPARE(teksLabel(isi, namaGalat), galat);
            QCOMPARE(dialog_standar::isiTeratas(jendela.get()), isi);
            QCOMPARE(terapan.dipanggil, 0);
            QVERIFY(n->items().isEmpty());
            return;
        }
        // The flat-rate dialog has its own flag. tertutup would dereference `selesai`, which is
        // null in that case.
        QVERIFY(frt ? putarSampai([&] { return frt->selesai; }) : tertutup());
        if (diskon)
            QCOMPARE(terapan.nilai, hasil);
        else if (frt)
            QCOMPARE(frt->qty, std::optional(hasil));
        else
            QCOMPARE(n->items().value(0).qty, hasil);
    }

    // ---- flat-rate time

    void frtDibaca_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<double>("hasil");
        // Rounded to one decimal, the half upwards.
        QTest::newRow("2,25 jadi 2,3") << "2,25" << 2.3;
        // Too small a time is raised to 0,1 and too large a one, in the next row, lowered to
        // 999,9. Neither is refused, unlike a part count of 1000 in the manual item.
        QTest::newRow("0 jadi 0,1") << "0" << 0.1;
        QTest::newRow("1500 jadi 999,9") << "1500" << 999.9;
        QTest::newRow("titik desimal") << "1.5" << 1.5;
        QTest::newRow("berspasi") << " 3 " << 3.0;
    }
    void frtDibaca() {
        QFETCH(QString, teks);
        QFETCH(double, hasil);
        auto frt = mulaiFrt(jendela.get(), namaBaris("Servis CVT"), 1.5);
        QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(jendela.get()); }));
        QWidget *isi = dialog_standar::isiTeratas(jendela.get());
        QCOMPARE(teksLabel(isi, QStringLiteral("judul")), QStringLiteral("Jumlah FRT"));
        QCOMPARE(teksLabel(isi, QStringLiteral("nama")), namaBaris("Servis CVT"));
        auto *kolom = anak<QLineEdit>(isi, QStringLiteral("qty"));
        QCOMPARE(kolom->text(), QStringLiteral("1,5"));
        QCOMPARE(QApplication::focusWidget(), kolom);
        ketik(teks); // the prefilled value is selected: typing replaces it
        tekan(Qt::Key_Return);
        QVERIFY(putarSampai([&] { return frt->selesai; }));
        // Optionals are compared with plain ==, without the tolerance QCOMPARE has for bare
        // doubles, so the rounded result must be the very double nearest to 2,3.
        QCOMPARE(frt->qty, std::optional(hasil));
        QVERIFY(!dialog_standar::isiTeratas(jendela.get()));
    }

    // Letters are refused with the hint, which stays until the dialog closes.
    void frtHuruf() {
        auto frt = mulaiFrt(jendela.get(), namaBaris("Servis CVT"), 2);
        QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(jendela.get()); }));
        QWidget *isi = dialog_standar::isiTeratas(jendela.get());
        QVERIFY(!tampak(isi, QStringLiteral("galat-qty")));
        // Replaces the selected prefilled value, so the field holds just the letters.
        ketik(QStringLiteral("dua"));
        tekan(Qt::Key_Return);
        QVERIFY(tampak(isi, QStringLiteral("galat-qty")));
        QCOMPARE(teksLabel(isi, QStringLiteral("galat-qty")),
                 QStringLiteral("Isi angka, mis. 1,5"));
        // Lets the event loop run, so a dialog that was about to close would have done so before
        // the next check.
        QTest::qWait(50); // the dialog stays open
        QVERIFY(!frt->selesai);
        // A click into the field selects all of it, so the new value replaces the letters.
        auto *kolom = anak<QLineEdit>(isi, QStringLiteral("qty"));
        // Aimed near the left edge, where the short text is, instead of the middle of the field
        // that klik would hit.
        QTest::mouseClick(kolom, Qt::LeftButton, {}, QPoint(30, kolom->height() / 2));
        QCOMPARE(kolom->selectedText(), QStringLiteral("dua"));
        ketik(QStringLiteral("2"));
        // The new value is already valid, yet the hint stays in sight. It does not stand in the
        // way of saving, as the click below shows.
        QVERIFY(tampak(isi, QStringLiteral("galat-qty")));
        klik(anak(isi, QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return frt->selesai; }));
        QCOMPARE(frt->qty, std::optional(2.0));
    }
};

// Provides main with the QApplication that widgets need and runs the private slots as tests. The
// .moc file is included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(UjiDialogKasir)
#include "dialog_kasir_test.moc"
