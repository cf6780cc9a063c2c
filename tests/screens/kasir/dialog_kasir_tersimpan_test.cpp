// The saved-bill dialogs on real widgets against the loopback server: saving with its title,
// label, busy state and error texts; the list with its loading, empty and error states, the
// delete and replace confirmations, resuming (a car bill stays a car bill) and the refusal of
// a bill made from a work order; and replies that arrive after the window has gone. A new
// saved bill whose save was left in doubt is taken over by the next save dialog, also after
// a restart, and the list settles what no bill holds.

#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/dialog_kasir_tersimpan.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace uji;

// The _data slots below pass Jawaban and optional strings through test columns, which Qt
// identifies by metatype. The macro must stand at global scope, so it cannot move into the unnamed
// namespace below.
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Request counts go by exact path: after opening the list, deleting bill 9 and reading the list
// again, the log of this path has two entries and the log of "/drafts/9" has one.
const QString jalurDraft = QStringLiteral("/drafts");
const QString tidakTerhubung = QStringLiteral("Tidak ada koneksi ke server.");
const QString pesanWo = QStringLiteral("Nota ini berasal dari Work Order — bayar langsung dari "
                                       "kartu \"Siap Bayar\", bukan lewat Nota Tersimpan.");

// The result of an opener that nobody awaits, once it has completed.
template <typename T> std::shared_ptr<std::optional<T>> lepas(QCoro::Task<T> tugas) {
    // Shared by the caller and the coroutine, so either may end first. The optional stays empty
    // until the task completes, which is what the tests poll with has_value(). Reading a finished
    // result takes two dereferences, one for the pointer and one for the optional.
    auto hasil = std::make_shared<std::optional<T>>();
    // The task and the result are parameters because a coroutine keeps its parameters in its own
    // frame, whereas captures would stay in this temporary lambda and dangle after the first
    // suspension. The returned task is dropped; the coroutine has started by then and goes on from
    // the event loop.
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> h) -> QCoro::Task<void> {
        // The awaited value is moved in, which lets T be a move-only type such as the
        // std::unique_ptr<NotaDraft> that the list dialog returns.
        h->emplace(co_await std::move(t));
    }(std::move(tugas), hasil);
    return hasil;
}

// A null parent gives null, so a lookup inside dialog() may be made while nothing is open. The
// search goes through the whole subtree and returns one match, so for the cards of the list the
// parent has to be the single card, not the dialog.
template <typename T = QWidget> T *anak(const QWidget *w, const QString &nama) {
    return w ? w->findChild<T *>(nama) : nullptr;
}

QString teks(const QWidget *w, const QString &nama) {
    // A missing label gives a marker text instead of a crash. A failing comparison then shows what
    // was missing, and the polls can call this while one dialog is being replaced by another.
    const QLabel *l = anak<QLabel>(w, nama);
    return l ? l->text() : QStringLiteral("<tidak ada>");
}

// Stands for a connection closed without a reply. The client cannot tell from it whether the
// server did the work, which is the doubt that most of the failure cases here are built on.
Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

QByteArray json(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

ItemKatalog oli() {
    return {.kunci = QStringLiteral("p12"),
            .nama = QStringLiteral("Oli mesin"),
            .jenis = JenisItem::part,
            .harga = 60000,
            .id = 12};
}

// A service and two litres of oil.
std::unique_ptr<NotaDraft> notaIsi() {
    auto n = NotaDraft::langsung();
    n->tambah(spooring());
    n->tambah(oli());
    // Adding the same item again raises the quantity of its line. The bill has 2 lines but 1 + 2 =
    // 3 units, hence "2 baris" in the save dialog and the item_count of 3 in the fake store.
    n->tambah(oli());
    return n;
}

// Three saved bills: labelled, titled by the customer, and one made from a work order.
const QByteArray tigaDraft = R"([
    {"id":9,"label":"Pak Budi sore","item_count":3,"total":150000,
     "updated_at":"2025-08-05T02:07:00Z","employee_name":"Sari"},
    {"id":7,"label":"  ","customer_label":"Rina","item_count":1,"total":80000,
     "updated_at":"2025-08-04T23:30:00Z"},
    {"id":4,"wo_code":"WO-0012","item_count":2,"total":45000,
     "updated_at":"2025-08-05T02:07:00Z"}])";

} // namespace

// How the server answers a save.
enum class Balas {
    // Three of the four answers look like a failure to the client, yet in two of those three the
    // bill exists on the server. That difference decides whether a second press may send the bill
    // again: one POST in total where it was recorded, two where it was not.
    biasa,           // records it and answers
    simpanLaluPutus, // records it, then closes the connection without a reply
    putusSebelum,    // closes the connection before recording anything
    bukanJson,       // records it and answers 201 with a body that is not JSON
};

// Drives the save and list dialogs as a user would and checks both the widgets and the requests
// the server received. A test sets its routes, opens a dialog through lepas without awaiting it,
// acts on the widgets, and polls with putarSampai, because replies arrive through the event loop.
// Simple cases use fixed answers; cases that depend on what the server kept use the small store
// below, switched on by ruteToko. init and cleanup give every test its own window, journal and
// log.
class UjiDialogKasirTersimpan : public QObject {
    Q_OBJECT
    LayananUji u;
    // Parent of the dialogs, made anew in init and destroyed in cleanup, or earlier by the tests
    // in which the window goes. Declared after `u`, it is destroyed before it, so no dialog
    // outlives the services.
    std::unique_ptr<QWidget> jendela;
    // The server's saved bills behind /drafts: the list entries, and each one's cart.
    QJsonArray tokoDraft;
    // Keyed by the server's id, with the body that a read of that one bill returns. The list
    // entries in tokoDraft are kept apart: a test may change a cart here, as another desk would,
    // without touching the list.
    QHash<qint64, QJsonObject> cartDraft;
    // Id for the next save that brings none. init sets it back to 21, and the tests count on that:
    // the first new bill is 21, which is the id expected in the second save once the user takes
    // the bill offered.
    qint64 idBerikut = 21;

    void simpanKeToko(const QJsonObject &b, const QDateTime &waktu) {
        // A body with an id replaces that bill; one without gets a new id. This is how a repeated
        // save shows up: sent without an id it makes a second bill, sent with the id it leaves
        // one.
        const qint64 id = b.contains(u"id") ? b.value(u"id").toInteger() : idBerikut++;
        // The entry being replaced is removed and the new one appended at the end. Stepping `i`
        // back after the removal keeps the loop from skipping the entry that moved into the gap.
        for (qsizetype i = 0; i < tokoDraft.size(); ++i)
            if (tokoDraft.at(i).toObject().value(u"id").toInteger() == id)
                tokoDraft.removeAt(i--);
        // The item count is fixed at 3, whatever the cart holds. That is right for notaIsi; a test
        // that saves another bill must not rely on the count shown in the list.
        tokoDraft.append(QJsonObject{{"id", id},
                                     {"label", b.value(u"label")},
                                     {"item_count", 3},
                                     {"total", b.value(u"total")},
                                     {"updated_at", waktu.toUTC().toString(Qt::ISODateWithMs)},
                                     {"employee_name", "Sari"}});
        // Holds label and cart and nothing else, because perbaruiDiubahLain compares the whole
        // object. A further key here would break that comparison.
        cartDraft.insert(id, QJsonObject{{"label", b.value(u"label")}, {"cart", b.value(u"cart")}});
        // The handler looks the cart up when the request comes in, not when the route is set, so a
        // later change to cartDraft is what the next read returns.
        u.rute("GET", jalurDraft + QLatin1Char('/') + QString::number(id),
               [this, id](const PermintaanTercatat &) {
                   return Jawaban::data(json(cartDraft.value(id)));
               });
    }

    // `balas` governs the saves only; reading the list works in all four cases. Calling this again
    // changes how later saves are answered and leaves the stored bills alone, so a test can fail
    // the first save and let the second through.
    void ruteToko(Balas balas) {
        u.rute("GET", jalurDraft, [this](const PermintaanTercatat &) {
            return Jawaban::data(QJsonDocument(tokoDraft).toJson(QJsonDocument::Compact));
        });
        u.rute("POST", jalurDraft, [this, balas](const PermintaanTercatat &p) {
            Jawaban j;
            // Prepared first as the answer without a reply. It is returned before the store is
            // touched for putusSebelum, and at the end, after storing, for simpanLaluPutus.
            j.gangguan = Gangguan::putus;
            if (balas == Balas::putusSebelum)
                return j;
            // Stamped with the test clock, so the time of a recorded attempt can be compared with
            // that of a bill stored earlier.
            simpanKeToko(QJsonDocument::fromJson(p.badan).object(), u.sekarang);
            // simpanKeToko appends also when it replaces, so the last entry is the bill just saved
            // and its id is the one to answer with.
            const QByteArray id =
                QByteArray::number(tokoDraft.last().toObject().value(u"id").toInteger());
            if (balas == Balas::bukanJson)
                return Jawaban{201, "ok", "text/plain", {}, Gangguan::tidakAda, 0};
            if (balas == Balas::biasa)
                return Jawaban::data(R"({"id":)" + id + "}");
            return j;
        });
    }

    // Counts the saves alone. The list is read on the same path, so the size of the log would also
    // count the reads made to check an attempt in doubt.
    int jumlahPost() const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalurDraft))
            n += p.metode == "POST";
        return n;
    }

    // The topmost dialog, or null when none is open. While a confirmation lies over the list this
    // is the confirmation, so a test that needs the list meanwhile must keep the pointer it got
    // earlier.
    QWidget *dialog() const { return dialog_standar::isiTeratas(jendela.get()); }

    // Cards of the topmost dialog, so the result is empty while a confirmation covers the list.
    // Ask again after a reload instead of keeping card pointers, since the list may have built new
    // cards.
    QList<QWidget *> kartu() const {
        return dialog() ? dialog()->findChildren<QWidget *>(QStringLiteral("kartu-draft"))
                        : QList<QWidget *>();
    }

    QStringList judulKartu() const {
        QStringList judul;
        for (QWidget *k : kartu())
            judul << teks(k, QStringLiteral("judul-draft"));
        return judul;
    }

    // The list dialog, open with its cards once the list has arrived.
    QWidget *bukaDaftar(bool konfirmasi,
                        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> &hasil) {
        // Handed out before the waiting starts, so the caller can watch the result even after the
        // dialog has closed. With `konfirmasi` true, resuming a bill asks first whether the
        // current one may be replaced.
        hasil = lepas(dialog_kasir::tampilkanNotaTersimpan(jendela.get(), konfirmasi));
        // The opener runs up to its first suspension inside lepas, so the dialog is already there.
        // If it is not, or the loading bar does not go in time, the caller gets null and must
        // check for it.
        QWidget *d = dialog();
        if (!d || !putarSampai([&] { return !anak(d, QStringLiteral("memuat"))->isVisible(); }))
            return nullptr;
        return d;
    }

    void klik(QWidget *w) {
        // A failing QVERIFY returns from this helper alone: the test is marked as failed, but the
        // calling test runs on. The same holds for the other helpers with checks in them.
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void tekan(Qt::Key kunci) {
        // Sends the key where the keyboard would send it, so the tests depend on the dialogs
        // placing the focus properly. Use QTest::keyClick on a widget directly when the focus is
        // not part of the case.
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus);
        QTest::keyClick(fokus, kunci);
    }

    // Answers the confirmation that is open with its button `nama` ("ya" or "batal"), or
    // with Enter on "Batal", which has the focus as it opens ("Enter").
    void jawabKonfirmasi(const QString &judul, const QString &isi, const QString &ya,
                         const QString &nama) {
        QWidget *k = dialog();
        // The name is checked before the texts, so that a press that opened nothing fails here,
        // with the list still on top, and not with a puzzling difference in wording.
        QVERIFY(k && k->objectName() == QStringLiteral("konfirmasi"));
        QCOMPARE(teks(k, QStringLiteral("judul-konfirmasi")), judul);
        QCOMPARE(teks(k, QStringLiteral("teks-konfirmasi")), isi);
        QCOMPARE(anak<QPushButton>(k, QStringLiteral("batal"))->text(), QStringLiteral("Batal"));
        QCOMPARE(anak<QPushButton>(k, QStringLiteral("ya"))->text(), ya);
        if (nama == QLatin1String("Enter")) {
            // Enter must land on the button that declines: a user who presses it out of habit then
            // loses no bill.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("batal"));
            tekan(Qt::Key_Return);
        } else {
            klik(anak(k, nama));
        }
        // `k` serves here as an address to compare with and is not dereferenced, since the
        // confirmation may already be deleted. The wait ends when the list is on top again or when
        // no dialog is left.
        QVERIFY(putarSampai([&] { return dialog() != k; }));
        QTest::qWait(30); // the action that asked resumes from the event loop
    }

    // The full wording is checked on every delete, including the part about held stock and the
    // cash that has not changed; a change of the text in the dialog has to be made here too.
    void jawabHapus(const QString &nama) {
        jawabKonfirmasi(QStringLiteral("Hapus nota tersimpan ini?"),
                        QStringLiteral("Isinya hilang dan tidak bisa dikembalikan. Part yang "
                                       "tertahan di nota ini akan dilepas lagi — kas belum berubah "
                                       "karena nota ini belum dibayar."),
                        QStringLiteral("Ya, hapus"), nama);
    }

    // Appears when the list was opened with bukaDaftar(true, ...), which stands for a current bill
    // that has contents to lose.
    void jawabGanti(const QString &nama) {
        jawabKonfirmasi(QStringLiteral("Ganti nota yang sedang dibuka?"),
                        QStringLiteral("Keranjang saat ini akan diganti dengan nota tersimpan. "
                                       "Kalau belum dibayar atau disimpan, isinya hilang."),
                        QStringLiteral("Ya, ganti"), nama);
    }

private Q_SLOTS:
    void initTestCase() {
        // A failure here stops the whole run, because the expected card texts need a local zone
        // seven hours ahead of UTC: 02:07Z is shown as 09.07, and 23:30Z on 4 August as 06.30 on 5
        // August.
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_kasir_tersimpan"));
        sesi::penggunaAktif().setel(
            Pengguna{.nama = QStringLiteral("Sari"), .cabang = QStringLiteral("Pusat")});
    }

    void init() {
        // An attempt left in the journal by an earlier test would be taken over by the next save
        // dialog with the same lines and fill in its name, so the journal is emptied before
        // anything opens.
        uji::jurnalKosong();
        tokoDraft = {};
        cartDraft.clear();
        idBerikut = 21;
        // A fixed clock at 10:00 makes the order of bills and attempts certain. The case with an
        // older identical bill stores it 3600 seconds before this, at 09:00.
        u.sekarang = QDateTime(QDate(2025, 8, 5), QTime(10, 0));
        u.server.bersihkanLog();
        u.rute("GET", QStringLiteral("/catalog/wholesale"), Jawaban::data("{}"));
        // The default list for tests that do not need the store. Those that do call ruteToko,
        // which puts its own handler on the same path.
        u.rute("GET", jalurDraft, Jawaban::data(tigaDraft));
        // Last, because tekan needs a focus widget, and the focus is given to widgets in an active
        // window.
        QVERIFY(jendelaAktif(jendela));
    }

    void cleanup() {
        // Some tests end with their dialog still open, daftarKosong for one; it goes with the
        // window. The deferred deletions are then carried out at once instead of in the middle of
        // the next test.
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- saving

    void simpanIsiAwal_data() {
        QTest::addColumn<std::optional<QString>>("pelanggan");
        QTest::addColumn<std::optional<QString>>("labelDraft");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("isi");
        // A row must carry the exact type of its column, so the missing value is a typed constant;
        // std::nullopt by itself would not match the column.
        const std::optional<QString> tidak;
        QTest::newRow("baru") << tidak << tidak << "Simpan Nota"
                              << "Simpan Nota"
                              << "";
        QTest::newRow("baru dengan pelanggan")
            << std::optional<QString>("Budi") << tidak << "Simpan Nota"
            << "Simpan Nota"
            << "Budi";
        // The label of the saved bill wins over the customer's name: with customer "Budi" and
        // label "Budi sore" the field starts as "Budi sore". The customer's name is a suggestion
        // for a bill not yet saved.
        QTest::newRow("tertaut") << std::optional<QString>("Budi")
                                 << std::optional<QString>("Budi sore") << "Perbarui Nota Tersimpan"
                                 << "Perbarui"
                                 << "Budi sore";
    }
    void simpanIsiAwal() {
        QFETCH(std::optional<QString>, pelanggan);
        QFETCH(std::optional<QString>, labelDraft);
        QFETCH(QString, judul);
        QFETCH(QString, tombol);
        QFETCH(QString, isi);
        auto nota = notaIsi();
        if (pelanggan)
            nota->setPelanggan(Pelanggan{.kunci = QStringLiteral("k"), .nama = *pelanggan});
        // Linking the bill to saved bill 5 is what turns the dialog from saving into updating, in
        // its title as well as on its button.
        if (labelDraft)
            nota->pasangDraft(5, labelDraft);
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QWidget *d = dialog();
        QVERIFY(d);
        QVERIFY(d->width() <= 440);
        QCOMPARE(d->accessibleName(), judul);
        QCOMPARE(anak<QPushButton>(d, QStringLiteral("simpan"))->text(), tombol);
        QLineEdit *nama = anak<QLineEdit>(d, QStringLiteral("nama-nota"));
        QCOMPARE(nama->text(), isi);
        QCOMPARE(nama->maxLength(), 100);
        QVERIFY(nama->hasFocus());
        QCOMPARE(teks(d, QStringLiteral("jumlah-baris")), QStringLiteral("2 baris"));
        QCOMPARE(teks(d, QStringLiteral("total-nota")), format::rupiah(nota->total().total));
        QVERIFY(anak(d, QStringLiteral("galat"))->isHidden());

        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, false);
        // This is the log over all paths: opening the dialog and leaving it with Escape sends
        // nothing, not even a read.
        QVERIFY(u.server.log().isEmpty());
    }

    // Enter saves under the trimmed label, none when blank; a linked bill sends its id.
    void simpanMengirim_data() {
        QTest::addColumn<QString>("ketik");
        QTest::addColumn<bool>("tertaut");
        QTest::addColumn<QByteArray>("label");
        // The expected label is written as JSON text, quotes included, so that a null and a string
        // "null" stay different. Blank input becomes null for a new bill but keeps "Lama" for a
        // linked one.
        QTest::newRow("dirapikan") << "  Pak Budi  " << false << QByteArray(R"("Pak Budi")");
        QTest::newRow("kosong jadi null") << "   " << false << QByteArray("null");
        QTest::newRow("tertaut") << "Budi sore" << true << QByteArray(R"("Budi sore")");
        QTest::newRow("tertaut kosong menyimpan nama") << "   " << true << QByteArray(R"("Lama")");
    }
    void simpanMengirim() {
        QFETCH(QString, ketik);
        QFETCH(bool, tertaut);
        QFETCH(QByteArray, label);
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":21})"));
        auto nota = notaIsi();
        if (tertaut)
            nota->pasangDraft(5, QStringLiteral("Lama"));
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QLineEdit *nama = anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"));
        nama->clear();
        // Typed with its blanks, so the trimming is done by the dialog: "  Pak Budi  " has to
        // arrive as "Pak Budi".
        QTest::keyClicks(nama, ketik);
        QTest::keyClick(nama, Qt::Key_Return);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, true);
        QVERIFY(!dialog());

        const QList<PermintaanTercatat> log = u.log(jalurDraft);
        // One request on this path, and it is the POST: with no earlier attempt in doubt, the list
        // is not read before saving.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].metode, QByteArray("POST"));
        // The label is parsed from its JSON text, so a null is expected as a key with the value
        // null and not as a missing key. Comparing whole objects also catches a key too many, such
        // as an id sent for a new bill.
        QJsonObject harapan = QJsonDocument::fromJson("{\"label\":" + label + "}").object();
        harapan.insert(QStringLiteral("total"), nota->total().total);
        harapan.insert(QStringLiteral("cart"), nota->keCart());
        if (tertaut)
            harapan.insert(QStringLiteral("id"), 5);
        QCOMPARE(QJsonDocument::fromJson(log[0].badan).object(), harapan);
    }

    // A resumed bill whose saved bill was changed at another desk before its "Perbarui": nothing
    // is sent, what changed and the saved bill as it is now are shown, a name left as it was
    // follows the fresh copy; the bill becomes the fresh copy with the edit made here, and the
    // next press saves that. An emptied name keeps the stored one.
    void perbaruiDiubahLain_data() {
        QTest::addColumn<bool>("itemLain");         // the other desk added "Ganti oli"
        QTest::addColumn<QString>("labelLain");     // the other desk's name; "": unchanged
        QTest::addColumn<std::optional<QString>>("ketik"); // typed here over the name
        QTest::addColumn<QString>("perubahan");
        QTest::addColumn<QString>("namaTampil"); // the name field after the refusal
        QTest::addColumn<QString>("labelKirim");
        const std::optional<QString> tidak;
        QTest::newRow("item ditambahkan")
            << true << "" << tidak << "item Ganti oli ditambahkan"
            << "Pak Budi"
            << "Pak Budi";
        QTest::newRow("item ditambahkan, nama dikosongkan")
            << true << "" << std::optional<QString>("") << "item Ganti oli ditambahkan"
            << ""
            << "Pak Budi";
        QTest::newRow("nama diganti")
            << false << "Bu Rina" << tidak
            << "nama \u201cPak Budi\u201d diganti \u201cBu Rina\u201d"
            << "Bu Rina"
            << "Bu Rina";
        // Both desks changed the name. The message still reports "Bu Rina" as the other desk's
        // change, but the name typed here stays in the field and is the one the second press
        // sends.
        QTest::newRow("nama diganti di dua tempat")
            << false << "Bu Rina" << std::optional<QString>("Pak Budi sore")
            << "nama \u201cPak Budi\u201d diganti \u201cBu Rina\u201d"
            << "Pak Budi sore"
            << "Pak Budi sore";
    }
    void perbaruiDiubahLain() {
        QFETCH(bool, itemLain);
        QFETCH(QString, labelLain);
        QFETCH(std::optional<QString>, ketik);
        QFETCH(QString, perubahan);
        QFETCH(QString, namaTampil);
        QFETCH(QString, labelKirim);
        ruteToko(Balas::biasa);
        // Puts bill 9 straight into the store without a request, so jumlahPost still counts from
        // zero.
        simpanKeToko(QJsonObject{{"id", 9},
                                 {"label", "Pak Budi"},
                                 {"total", notaIsi()->total().total},
                                 {"cart", notaIsi()->keCart()}},
                     u.sekarang);
        // Read through the API as a resumed bill is, so that it starts from the server's contents.
        // The litre added next is the local edit: oil goes from 2 to 3, and that edit must survive
        // the merge.
        std::unique_ptr<NotaDraft> nota = tunggu(nota_draft_api::muatDraftApi(9));
        nota->tambah(oli());

        // Another desk saves into the same saved bill.
        QJsonObject lain = cartDraft.value(9);
        // The JSON values taken out are copies, so every level has to be put back: the items into
        // the cart, then the cart into the bill.
        if (itemLain) {
            QJsonObject cart = lain.value(u"cart").toObject();
            QJsonArray item = cart.value(u"items").toArray();
            item.append(QJsonObject{{"type", "jasa"}, {"id", 40}, {"name", "Ganti oli"},
                                    {"price", 25000}, {"qty", 1}, {"manual", false}});
            cart.insert(QStringLiteral("items"), item);
            lain.insert(QStringLiteral("cart"), cart);
        }
        if (!labelLain.isEmpty())
            lain.insert(QStringLiteral("label"), labelLain);
        // Changed in cartDraft alone and without a request. The read of bill 9 shows the other
        // desk's version, while the number of saves stays at zero.
        cartDraft.insert(9, lain);

        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QLineEdit *nama = anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"));
        QCOMPARE(nama->text(), QStringLiteral("Pak Budi"));
        // An empty optional leaves the field untouched, so its name may follow the server. An
        // optional with an empty string clears the field, which is an edit and has to stay visible
        // as one.
        if (ketik) {
            nama->clear();
            QTest::keyClicks(nama, *ketik);
        }
        klik(anak(dialog(), QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return anak(dialog(), QStringLiteral("galat"))->isVisible(); }));
        QVERIFY2(teks(dialog(), QStringLiteral("galat"))
                     .startsWith(QStringLiteral("Nota tersimpan \u201cPak Budi\u201d diubah di "
                                                "tempat lain: ") +
                                 perubahan + QStringLiteral(". Di server sekarang: ")),
                 qPrintable(teks(dialog(), QStringLiteral("galat"))));
        // The message lists what the server holds now, so the added item is named in the rows
        // where the other desk added it and is absent in those where it changed the name only.
        QVERIFY(teks(dialog(), QStringLiteral("galat")).contains(QStringLiteral("Ganti oli")) ==
                itemLain);
        QVERIFY(teks(dialog(), QStringLiteral("galat"))
                    .endsWith(QStringLiteral(". Perubahan Anda diterapkan pada isi terbaru; tekan "
                                             "Perbarui lagi untuk menyimpannya.")));
        // The first press compares and sends nothing, and the other desk's version on the server
        // is still untouched. Sending here would have overwritten the change before the cashier
        // had seen it.
        QCOMPARE(jumlahPost(), 0);
        QCOMPARE(cartDraft.value(9), lain);
        QCOMPARE(nama->text(), namaTampil);
        // The dialog shows the bill the next press saves.
        QCOMPARE(teks(dialog(), QStringLiteral("total-nota")),
                 format::rupiah(nota->total().total));
        // The count follows the merged bill: with "Ganti oli" taken in, the 2 lines become 3;
        // without it they stay 2.
        QCOMPARE(teks(dialog(), QStringLiteral("jumlah-baris")),
                 QString::number(nota->items().size()) + QStringLiteral(" baris"));
        QVERIFY(!hasil->has_value());

        // The bill now starts from the fresh copy, so the same button finds no difference with the
        // server and the save goes through, as the first POST of the test.
        klik(anak(dialog(), QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(jumlahPost(), 1);
        QCOMPARE(cartDraft.value(9),
                 (QJsonObject{{"label", labelKirim}, {"cart", nota->keCart()}}));
        // The other desk's line and the third litre added here are both saved.
        QCOMPARE(nota->qtyDi(QStringLiteral("Ganti oli")), itemLain ? 1.0 : 0.0);
        QCOMPARE(nota->qtyDi(oli().nama), 3.0);
    }

    // While the save is on its way nothing starts it again or closes the dialog.
    void simpanSibuk() {
        // The delay leaves time to press keys and buttons while the request is under way; the
        // checks that follow must fit into it.
        u.rute("POST", jalurDraft, ServerApiUji::tunda(Jawaban::data(R"({"id":21})"), 400));
        auto nota = notaIsi();
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QWidget *d = dialog();
        auto *simpan = anak<QPushButton>(d, QStringLiteral("simpan"));
        auto *batal = anak<QPushButton>(d, QStringLiteral("batal"));
        klik(simpan);
        // Waits for the request to reach the server, so the checks below see the busy state and
        // not the moment before it.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == 1; }));
        QVERIFY(!simpan->isEnabled());
        QVERIFY(!batal->isEnabled());
        // Sent straight to the field, whatever has the focus now: neither Enter nor Escape may act
        // while the save is running.
        QTest::keyClick(anak(d, QStringLiteral("nama-nota")), Qt::Key_Return);
        QTest::keyClick(anak(d, QStringLiteral("nama-nota")), Qt::Key_Escape);
        QTest::mouseClick(d->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5)); // the barrier
        // The same content is still on top and no result has been given, so none of the three
        // attempts closed the dialog. The count at the end of the test shows that Enter did not
        // send a second save either.
        QCOMPARE(dialog(), d);
        QVERIFY(!hasil->has_value());

        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(u.log(jalurDraft).size(), 1);
    }

    void simpanGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        // A refusal is a definite answer: the server's own words are shown and nothing is in
        // doubt, unlike in the next two rows.
        QTest::newRow("ditolak server")
            << Jawaban::galat(409, QStringLiteral("draft_not_found"),
                              QStringLiteral("Nota tersimpan sudah dihapus kasir lain."))
            << "Nota tersimpan sudah dihapus kasir lain.";
        QTest::newRow("koneksi putus") << putus() << kiriman::teksTakPasti;
        // A reply without an id does not confirm the save, so it is treated like a lost one and
        // shows the same text.
        QTest::newRow("jawaban tak terbaca") << Jawaban::data("{}") << kiriman::teksTakPasti;
    }
    // The dialog stays open with the reason, ready for another try.
    void simpanGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        u.rute("POST", jalurDraft, jawaban);
        auto nota = notaIsi();
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QWidget *d = dialog();
        auto *simpan = anak<QPushButton>(d, QStringLiteral("simpan"));
        QLabel *galat = anak<QLabel>(d, QStringLiteral("galat"));
        klik(simpan);
        QVERIFY(putarSampai([&] { return galat->isVisible(); }));
        QCOMPARE(galat->text(), pesan);
        // Both buttons have to come back after the failure, or the cashier could neither try again
        // nor leave.
        QVERIFY(simpan->isEnabled());
        QVERIFY(anak<QPushButton>(d, QStringLiteral("batal"))->isEnabled());
        QVERIFY(!hasil->has_value());

        // The same dialog and the same bill, with the server answering properly this time; the
        // earlier failure must not block the second press.
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":21})"));
        klik(simpan);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, true);
    }

    // A save whose reply was lost keeps the dialog and its input with the shared text; the
    // next press reads the saved bills first, and a saved bill that may be this one is
    // shown. One saved bill for one bill, whatever the server did; none lost.
    void simpanTanpaBalasan_data() {
        // Passed as int and turned back with Balas(balas), so the enum needs no metatype of its
        // own.
        QTest::addColumn<int>("balas");
        QTest::addColumn<bool>("lama");        // an older saved bill with the same content
        QTest::addColumn<QString>("namaLalu"); // the name field after the failure
        // Before the next press: "dialog" closed and opened again, "proses" the program
        // started again and the same bill typed in anew.
        QTest::addColumn<QString>("ulang");
        QTest::addColumn<QString>("pilihan"); // the answer to the question; none: no question
        QTest::addColumn<int>("post");
        QTest::addColumn<int>("tersimpan");
        QTest::addColumn<QString>("labelAkhir"); // the saved bill's name after the answer
        const QString budi = QStringLiteral("Pak Budi");
        // The attempt was recorded, so the read before the second press finds it and the dialog
        // ends well without sending again: 1 POST, 1 stored bill.
        QTest::newRow("tersimpan lalu putus") << int(Balas::simpanLaluPutus) << false << budi << ""
                                              << "" << 1 << 1 << budi;
        // Nothing was recorded, the read finds nothing, and the bill is sent again: 2 POSTs, still
        // 1 stored bill.
        QTest::newRow("putus sebelum tersimpan") << int(Balas::putusSebelum) << false << budi << ""
                                                 << "" << 2 << 1 << budi;
        QTest::newRow("201 bukan json") << int(Balas::bukanJson) << false << budi << ""
                                        << "" << 1 << 1 << budi;
        // An identical saved bill from before the attempt is another bill: never offered.
        QTest::newRow("nota lama serupa") << int(Balas::putusSebelum) << true << budi << ""
                                          << "" << 2 << 2 << budi;
        // The stored bill has the old name, so it is no longer surely this one and the user is
        // asked. Taking it sends a second POST with its id, which replaces the entry: 2 POSTs, 1
        // bill, the new name.
        QTest::newRow("nama diubah setelah gagal")
            << int(Balas::simpanLaluPutus) << false << "Pak Budi sore"
            << ""
            << "buka-ragu" << 2 << 1 << "Pak Budi sore";
        // An emptied field is no new name: the saved bill keeps the one it has.
        QTest::newRow("nama dikosongkan setelah gagal")
            << int(Balas::simpanLaluPutus) << false << ""
            << ""
            << "buka-ragu" << 2 << 1 << budi;
        QTest::newRow("dialog ditutup dulu, tersimpan")
            << int(Balas::simpanLaluPutus) << false << budi << "dialog"
            << "" << 1 << 1 << budi;
        QTest::newRow("dialog ditutup dulu, tidak tersimpan")
            << int(Balas::putusSebelum) << false << budi << "dialog"
            << "" << 2 << 1 << budi;
        // The attempt has to survive the end of the process here. The bill typed in anew has the
        // same lines, and the attempt found on the server completes it without a second POST.
        QTest::newRow("proses baru, tersimpan")
            << int(Balas::simpanLaluPutus) << false << budi << "proses"
            << "" << 1 << 1 << budi;
        QTest::newRow("proses baru, tidak tersimpan")
            << int(Balas::putusSebelum) << false << budi << "proses"
            << "" << 2 << 1 << budi;
    }
    void simpanTanpaBalasan() {
        QFETCH(int, balas);
        QFETCH(bool, lama);
        QFETCH(QString, namaLalu);
        QFETCH(QString, ulang);
        QFETCH(QString, pilihan);
        QFETCH(int, post);
        QFETCH(int, tersimpan);
        QFETCH(QString, labelAkhir);
        auto nota = notaIsi();
        // The same name, total and cart as the attempt, but stored an hour earlier. It takes id 21
        // and must be left alone, so the retry ends with 2 bills.
        if (lama)
            simpanKeToko(QJsonObject{{"label", "Pak Budi"},
                                     {"total", nota->total().total},
                                     {"cart", nota->keCart()}},
                         u.sekarang.addSecs(-3600));
        ruteToko(Balas(balas));
        auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QLineEdit *nama = anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"));
        QTest::keyClicks(nama, QStringLiteral("Pak Budi"));
        klik(anak(dialog(), QStringLiteral("simpan")));
        // This text is the sign that the outcome is unknown. The input must still be there and the
        // button enabled, because the next press is what settles the attempt.
        QVERIFY(putarSampai([&] { return teks(dialog(), "galat") == kiriman::teksTakPasti; }));
        QVERIFY(anak<QPushButton>(dialog(), QStringLiteral("simpan"))->isEnabled());
        QCOMPARE(nama->text(), QStringLiteral("Pak Budi"));
        QCOMPARE(jumlahPost(), 1);
        if (!ulang.isEmpty()) {
            klik(anak(dialog(), QStringLiteral("batal")));
            QVERIFY(putarSampai([&] { return hasil->has_value(); }));
            QCOMPARE(**hasil, false);
            if (ulang == QLatin1String("proses")) {
                // The old bill holds the attempt, so it has to go before the restart is played;
                // the journal is then what carries the attempt over to the new bill.
                nota.reset();
                uji::prosesBaru();
                nota = notaIsi();
            }
            // A new result object for the new dialog; the old one already holds the false of the
            // cancelled one. The name field is looked up again for the same reason, as the earlier
            // pointer belongs to a closed dialog.
            hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
            nama = anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"));
            if (ulang == QLatin1String("proses")) {
                // The new bill's dialog took the attempt over: its name, and the warning.
                QCOMPARE(nama->text(), QStringLiteral("Pak Budi"));
                QCOMPARE(teks(dialog(), "galat"), kiriman::teksTakPasti);
            } else {
                nama->setText(QStringLiteral("Pak Budi"));
            }
        }
        if (nama->text() != namaLalu) {
            // Select and delete also serve the row whose new name is empty: the field is cleared
            // and keyClicks then types nothing.
            nama->selectAll();
            nama->del();
            QTest::keyClicks(nama, namaLalu);
        }

        // From here the server answers normally, so a further POST, if one is sent, succeeds and
        // shows up in the counts.
        ruteToko(Balas::biasa);
        QWidget *simpan = dialog();
        klik(anak(simpan, QStringLiteral("simpan")));
        if (!pilihan.isEmpty()) {
            // The question comes up over the save dialog, and only after the list has been read,
            // so it has to be waited for.
            QVERIFY(putarSampai([&] {
                return dialog() && dialog()->objectName() == QStringLiteral("tanya-ragu");
            }));
            QVERIFY(teks(dialog(), "rincian-ragu").startsWith(QStringLiteral("Pak Budi\n3 item")));
            // Taking it saves into it: the button says so.
            QCOMPARE(anak<QPushButton>(dialog(), QStringLiteral("buka-ragu"))->text(),
                     QStringLiteral("Perbarui Pak Budi"));
            // Still the first POST: the question rests on a read alone, and nothing is sent before
            // the user has answered.
            QCOMPARE(jumlahPost(), 1);
            klik(anak(dialog(), pilihan));
        }
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, true);
        QCOMPARE(jumlahPost(), post);
        QCOMPARE(tokoDraft.size(), tersimpan);
        if (pilihan == QLatin1String("buka-ragu")) {
            // The bill went into the saved bill offered, under the name it should have.
            const QJsonObject kedua =
                QJsonDocument::fromJson(u.log(jalurDraft).last().badan).object();
            // 21 is the id the store gave the first attempt. With it the second save replaces that
            // bill instead of adding another.
            QCOMPARE(kedua.value(u"id"), QJsonValue(21));
        }
        // In the row with an older bill the first entry is that older one, which has to keep its
        // name; in the other rows there is a single entry.
        QCOMPARE(tokoDraft.at(0).toObject().value(u"label"), QJsonValue(labelAkhir));
        // However the attempt was settled, its journal entry must be gone, or the next bill with
        // these lines would be offered it again.
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A save in doubt that no bill holds any more is settled when the list opens, and the
    // cashier is told: found, it is gone; not found, its name waits for the next save
    // dialog, offered back once. Nothing is sent meanwhile.
    void daftarMenyelesaikanSimpanan_data() {
        QTest::addColumn<int>("balas");
        QTest::addColumn<QString>("notis");
        const QString ringkas = QStringLiteral("Nota tersimpan ") +
                                format::rupiah(notaIsi()->total().total) +
                                QStringLiteral(" \u00b7 Pak Budi");
        QTest::newRow("tersimpan")
            << int(Balas::simpanLaluPutus)
            << ringkas + QStringLiteral(" sudah tercatat sebagai \u201cPak Budi\u201d.");
        QTest::newRow("tidak tersimpan")
            << int(Balas::putusSebelum)
            << ringkas + QStringLiteral(" tidak tercatat di server; isiannya ditawarkan lagi di "
                                        "formulir berikutnya.");
    }
    void daftarMenyelesaikanSimpanan() {
        QFETCH(int, balas);
        QFETCH(QString, notis);
        auto nota = notaIsi();
        const QString ringkas = QStringLiteral("Nota tersimpan ") +
                                format::rupiah(nota->total().total) +
                                QStringLiteral(" \u00b7 Pak Budi");
        ruteToko(Balas(balas));
        auto simpan = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QTest::keyClicks(anak<QLineEdit>(dialog(), QStringLiteral("nama-nota")),
                         QStringLiteral("Pak Budi"));
        klik(anak(dialog(), QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return teks(dialog(), "galat") == kiriman::teksTakPasti; }));
        klik(anak(dialog(), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return simpan->has_value(); }));
        // The attempt must belong to no open bill, since the list settles just those; a bill still
        // holding it would settle it at its own next save.
        nota.reset();

        ruteToko(Balas::biasa);
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QVERIFY(bukaDaftar(false, hasil));
        // bukaDaftar returns as soon as the loading bar is hidden and the notice is read without a
        // further wait, so the attempt has to be settled by the time the cards show.
        QCOMPARE(teks(notis::aktif(jendela.get()), QStringLiteral("notis-judul")), notis);
        // One card if the first attempt was recorded, none if the connection was cut before it.
        QCOMPARE(kartu().size(), tokoDraft.size());
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        // Nothing counts as in doubt in either row, because the server has been read. An attempt
        // that was not recorded is no doubt any more, merely input that waits to be offered back.
        QCOMPARE(jurnal_ragu::jumlahRagu(), 0);

        nota = notaIsi();
        simpan = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        // The name comes back only where the server did not keep the bill. Where it did, this is a
        // new bill that happens to have the same lines, and it must start with an empty name and
        // no message.
        const bool ditawarkan = balas == int(Balas::putusSebelum);
        QCOMPARE(anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"))->text(),
                 ditawarkan ? QStringLiteral("Pak Budi") : QString());
        QCOMPARE(teks(dialog(), "galat"),
                 ditawarkan ? ringkas + QStringLiteral(" tidak tercatat di server; isiannya "
                                                       "dikembalikan ke formulir ini.")
                            : QString());
        // The name offered back stays journalled while the bill holds it, for a crash meanwhile.
        QCOMPARE(jurnal_ragu::milikCabang().size(), ditawarkan ? 1 : 0);
        // The one POST is the first attempt: neither the list nor the reopened save dialog sent
        // anything by itself.
        QCOMPARE(jumlahPost(), 1);
    }

    // A save cut before the server kept it, the program started again, another bill rung:
    // its dialog takes nothing over (the first bill's name over these lines would save the
    // wrong bill); the first bill's attempt waits for its own lines.
    void tertundaNotaLainTidakDiambil() {
        auto nota = notaIsi();
        ruteToko(Balas::putusSebelum);
        auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QTest::keyClicks(anak<QLineEdit>(dialog(), QStringLiteral("nama-nota")),
                         QStringLiteral("Pak Budi"));
        klik(anak(dialog(), QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return teks(dialog(), "galat") == kiriman::teksTakPasti; }));
        klik(anak(dialog(), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        nota.reset();
        uji::prosesBaru();

        ruteToko(Balas::biasa);
        auto lain = NotaDraft::langsung();
        // One service line instead of the service and the oil; the lines are what tells this bill
        // from the one that was cut off.
        lain->tambah(spooring());
        hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), lain.get()));
        QCOMPARE(anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"))->text(), QString());
        QCOMPARE(teks(dialog(), "galat"), QString());
        klik(anak(dialog(), QStringLiteral("simpan")));
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        // Just the second bill is stored, since the first was cut before it was recorded. Its
        // label is null because its field was left empty, so the waiting name did not slip in.
        QCOMPARE(tokoDraft.size(), 1);
        QCOMPARE(tokoDraft.at(0).toObject().value(u"label"), QJsonValue(QJsonValue::Null));
        // The first bill's attempt is still in the journal after another bill was saved, so the
        // save must clear its own entry and no other.
        QCOMPARE(jurnal_ragu::milikCabang().size(), 1);

        lain.reset();
        // The same lines rung again bring the attempt back, with the name typed before the
        // restart.
        nota = notaIsi();
        hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        QCOMPARE(anak<QLineEdit>(dialog(), QStringLiteral("nama-nota"))->text(),
                 QStringLiteral("Pak Budi"));
    }

    void simpanBatal_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("klik") << false;
        QTest::newRow("Enter pada Batal yang berfokus") << true;
    }
    void simpanBatal() {
        QFETCH(bool, enter);
        auto nota = notaIsi();
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        if (enter) {
            // In the name field Enter saves, but on a focused "Batal" it has to cancel. Without
            // this case a default button could catch the key and save the bill.
            anak(dialog(), QStringLiteral("batal"))->setFocus();
            tekan(Qt::Key_Return);
        } else {
            klik(anak(dialog(), QStringLiteral("batal")));
        }
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, false);
        QVERIFY(u.log(jalurDraft).isEmpty());
    }

    // The window goes while the save is on its way: the late reply touches nothing.
    void simpanJendelaHilang() {
        u.rute("POST", jalurDraft, ServerApiUji::tunda(Jawaban::data(R"({"id":21})"), 300));
        auto nota = notaIsi();
        const auto hasil = lepas(dialog_kasir::tampilkanSimpanNota(jendela.get(), nota.get()));
        klik(anak(dialog(), QStringLiteral("simpan")));
        // The request must have arrived before the window is destroyed; otherwise the test would
        // cover a save that was not sent.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == 1; }));
        jendela.reset();
        // The opener has to finish although its dialog is gone, and it reports false, as it could
        // not show the outcome. The wait after it lets the late reply in while the bill still
        // exists.
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, false);
        QVERIFY(putarSampai(LayananUji::sepi)); // the reply arrives
        QCOMPARE(nota->items().size(), 2);
    }

    // ---- the list

    void daftarMemuat() {
        // The reply is held back, so the loading state stands still and can be checked at leisure;
        // tungguLaluLepas lets it go afterwards.
        u.rute("GET", jalurDraft, ServerApiUji::tahan(Jawaban::data(tigaDraft)));
        const auto lepasNanti = u.server.lepasSaatKeluar();
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil =
            lepas(dialog_kasir::tampilkanNotaTersimpan(jendela.get(), false));
        QWidget *d = dialog();
        QVERIFY(d);
        QCOMPARE(d->accessibleName(), QStringLiteral("Nota Tersimpan"));
        QVERIFY(anak(d, QStringLiteral("memuat"))->isVisible());
        QVERIFY(kartu().isEmpty());
        QVERIFY(anak(d, QStringLiteral("kosong"))->isHidden());
        QVERIFY(u.server.tungguLaluLepas());

        QVERIFY(putarSampai([&] { return kartu().size() == 3; }));
        QVERIFY(!anak(d, QStringLiteral("memuat"))->isVisible());
        QVERIFY(anak(d, QStringLiteral("galat"))->isHidden());
        QVERIFY(d->width() <= 560 && d->height() <= 560);
        // The title falls back in steps: the label, then the customer when the label is blank
        // (bill 7 has two spaces, so "Rina"), then the work order's code.
        QCOMPARE(judulKartu(), QStringList({"Pak Budi sore", "Rina", "WO WO-0012"}));
        const QList<QWidget *> k = kartu();
        QCOMPARE(teks(k[0], QStringLiteral("keterangan-draft")),
                 QStringLiteral("3 item · oleh Sari · 05/08\u00A009.07"));
        // This bill has no employee name, and the "oleh" part is left out whole instead of being
        // shown empty.
        QCOMPARE(teks(k[1], QStringLiteral("keterangan-draft")),
                 QStringLiteral("1 item · 05/08\u00A006.30"));
        QCOMPARE(
            teks(k[2], QStringLiteral("keterangan-draft")),
            QStringLiteral("2 item · 05/08\u00A009.07 · dari WO — bayar dari kartu Siap bayar"));
        QCOMPARE(teks(k[0], QStringLiteral("total-draft")), QStringLiteral("Rp 150.000"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(anak<QPushButton>(k[i], QStringLiteral("lanjutkan"))->text(),
                     QStringLiteral("Lanjutkan"));
            // The third bill comes from a work order and is paid from its own card, so it is
            // listed but cannot be resumed.
            QCOMPARE(anak<QPushButton>(k[i], QStringLiteral("lanjutkan"))->isEnabled(), i != 2);
            QCOMPARE(anak(k[i], QStringLiteral("hapus"))->toolTip(), QStringLiteral("Hapus"));
        }
        // Eight apart, in the order received.
        QCOMPARE(k[1]->geometry().top() - k[0]->geometry().bottom() - 1, 8);

        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        // The dialog did finish, but with a null bill, which is how leaving the list without a
        // choice is reported.
        QVERIFY(!hasil->value());
    }

    // A saved bill paid here whose deletion failed stays on the server: the list shows it paid,
    // offering neither a payment nor a delete, and each opening of the list sends the deletion
    // again (after reading that the bill is still there) until the server confirms it.
    void daftarTerbayar() {
        const QString jalur9 = jalurDraft + QStringLiteral("/9");
        bool terhapus = false;
        // The list is worked out for each request: once the deletion has gone through, the first
        // entry, bill 9, is left out.
        u.rute("GET", jalurDraft, [&](const PermintaanTercatat &) {
            QJsonArray daftar = QJsonDocument::fromJson(tigaDraft).array();
            if (terhapus)
                daftar.removeFirst();
            return Jawaban::data(QJsonDocument(daftar).toJson(QJsonDocument::Compact));
        });
        u.rute("GET", jalur9, Jawaban::data(R"({"label":"Pak Budi sore","cart":{"items":[]}})"));
        u.rute("DELETE", jalur9,
               Jawaban::galat(500, QStringLiteral("server"), QStringLiteral("Gagal.")));
        // The first deletion is tried right here and refused with a 500, so one DELETE is already
        // in the log before the list opens.
        tunggu(nota_draft_api::hapusSetelahBayar(9, QStringLiteral("Pak Budi sore"),
                                                 QStringLiteral("INV-7")));
        for (const int buka : {1, 2}) {
            std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
            QVERIFY(bukaDaftar(false, hasil));
            // One failed deletion after the payment and one more at each opening: 1 + 1 = 2 at the
            // first, 3 at the second.
            QCOMPARE(u.jumlah("DELETE", jalur9), buka + 1);
            const QList<QWidget *> k = kartu();
            QCOMPARE(judulKartu(), QStringList({"Pak Budi sore", "Rina", "WO WO-0012"}));
            QCOMPARE(teks(k[0], QStringLiteral("keterangan-draft")),
                     QStringLiteral("3 item · oleh Sari · 05/08\u00A009.07 · sudah dibayar "
                                    "sebagai INV-7"));
            const auto *tombol = anak<QPushButton>(k[0], QStringLiteral("lanjutkan"));
            QCOMPARE(tombol->text(), QStringLiteral("Sudah dibayar"));
            QVERIFY(!tombol->isEnabled());
            // Paid but still on the server: a second payment and a manual delete are both closed
            // off, while the next card stays usable.
            QVERIFY(anak(k[0], QStringLiteral("hapus"))->isHidden());
            QVERIFY(anak<QPushButton>(k[1], QStringLiteral("lanjutkan"))->isEnabled());
            tekan(Qt::Key_Escape);
            QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        }
        u.rute("DELETE", jalur9, [&](const PermintaanTercatat &) {
            terhapus = true;
            return Jawaban::data("null");
        });
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QVERIFY(bukaDaftar(false, hasil));
        // The opening that gets the deletion confirmed already shows the list without the bill;
        // the cashier need not open it again.
        QCOMPARE(judulKartu(), QStringList({"Rina", "WO WO-0012"}));
        // Three refused deletions and the confirmed one make 4. The bill was read 3 times, once at
        // each opening, as the deletion straight after the payment does not read it first.
        QCOMPARE(u.jumlah("DELETE", jalur9), 4);
        QCOMPARE(u.jumlah("GET", jalur9), 3);
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).isEmpty());
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
    }

    void daftarKosong() {
        // An empty list is a proper answer and has its own text, in contrast to a failed read,
        // where that text must stay hidden.
        u.rute("GET", jalurDraft, Jawaban::data("[]"));
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        QLabel *kosong = anak<QLabel>(d, QStringLiteral("kosong"));
        QVERIFY(kosong->isVisible());
        QCOMPARE(
            kosong->text(),
            QStringLiteral("Belum ada nota tersimpan. Isi keranjang lalu tekan Simpan Nota (F7)."));
        QVERIFY(kartu().isEmpty());
    }

    void daftarGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("koneksi putus") << putus() << tidakTerhubung;
        QTest::newRow("ditolak server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."))
            << "Server sibuk.";
        // The id is a string where a number is expected. The whole answer is refused as unreadable
        // instead of showing a card with a wrong id.
        QTest::newRow("tak terbaca") << Jawaban::data(R"([{"id":"9"}])") << takTerbaca;
    }
    // The reason shows; no list and no empty text, as nothing was read.
    void daftarGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        u.rute("GET", jalurDraft, jawaban);
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        // The wait inside is for the loading bar to go, which has to happen after a failure too.
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        QLabel *galat = anak<QLabel>(d, QStringLiteral("galat"));
        QVERIFY(galat->isVisible());
        QCOMPARE(galat->text(), pesan);
        QVERIFY(anak(d, QStringLiteral("kosong"))->isHidden());
        QVERIFY(kartu().isEmpty());
        QVERIFY(!hasil->has_value());
    }

    void hapus() {
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        // The delete would succeed from the start, so the checks on the declined questions rest on
        // no request being sent and not on a refusal.
        u.rute("DELETE", jalurDraft + QStringLiteral("/9"), Jawaban::data("null"));

        // Declined: nothing is deleted.
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("batal"));
        QVERIFY(u.log(jalurDraft + QStringLiteral("/9")).isEmpty());
        QCOMPARE(kartu().size(), 3);

        // Closing the confirmation otherwise is no yes either.
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        QCOMPARE(dialog()->objectName(), QStringLiteral("konfirmasi"));
        tekan(Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return dialog() == d; }));
        QTest::qWait(30); // no delete follows a moment later either
        QVERIFY(u.log(jalurDraft + QStringLiteral("/9")).isEmpty());

        // Enter on "Batal", which has the focus as the question opens, declines as well.
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("Enter"));
        QVERIFY(u.log(jalurDraft + QStringLiteral("/9")).isEmpty());

        // The new list holds one bill, where removing the deleted card from the screen would leave
        // two. Waiting for one card therefore proves that the list was read again.
        u.rute("GET", jalurDraft, Jawaban::data(R"([{"id":7,"label":"Rina"}])"));
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("ya"));
        QVERIFY(putarSampai([&] { return kartu().size() == 1; }));
        QCOMPARE(u.log(jalurDraft + QStringLiteral("/9")).size(), 1);
        QCOMPARE(u.log(jalurDraft + QStringLiteral("/9")).at(0).metode, QByteArray("DELETE"));
        // Two reads of the list: the opening and the one after the delete. The three declined
        // questions caused none.
        QCOMPARE(u.log(jalurDraft).size(), 2);
        QCOMPARE(judulKartu(), QStringList({"Rina"}));
        QCOMPARE(dialog(), d);
        QVERIFY(!hasil->has_value());
    }

    // A delete whose reply was lost: the list read back tells whether the bill is gone.
    // Gone: no error, it leaves the list; still there: the re-read text, and the next press
    // deletes it.
    void hapusTanpaBalasan_data() {
        QTest::addColumn<bool>("terhapus");
        QTest::newRow("terhapus lalu putus") << true;
        QTest::newRow("putus sebelum terhapus") << false;
    }
    void hapusTanpaBalasan() {
        QFETCH(bool, terhapus);
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        const QString jalur = jalurDraft + QStringLiteral("/9");
        const QByteArray sisa = R"([{"id":7,"label":"Rina"},{"id":4,"wo_code":"WO-0012"}])";
        // Shared by value with the route handlers, so they do not depend on the locals of this
        // test.
        auto hilang = std::make_shared<bool>(false);
        u.rute("GET", jalurDraft, [hilang, sisa](const PermintaanTercatat &) {
            return Jawaban::data(*hilang ? sisa : tigaDraft);
        });
        // The flag is set before the connection is cut, so the client sees the same failure in
        // both rows and can tell them apart by the list alone.
        u.rute("DELETE", jalur, [hilang, terhapus](const PermintaanTercatat &) {
            *hilang = terhapus;
            return putus();
        });
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("ya"));
        // Both conditions are needed: the second read has been asked for, and its reply has been
        // dealt with. After that the error label can be checked without polling.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == 2 && LayananUji::sepi(); }));
        QLabel *galat = anak<QLabel>(d, QStringLiteral("galat"));
        QCOMPARE(u.log(jalur).size(), 1);
        if (terhapus) {
            // The bill is gone, which is what the user wanted, so the lost reply is not reported
            // as an error.
            QVERIFY(galat->isHidden());
            QCOMPARE(judulKartu(), QStringList({"Rina", "WO WO-0012"}));
            return;
        }
        QCOMPARE(galat->text(), kiriman::teksDimuatUlang);
        QCOMPARE(kartu().size(), 3);
        u.rute("DELETE", jalur, [hilang](const PermintaanTercatat &) {
            *hilang = true;
            return Jawaban::data("null");
        });
        klik(anak(kartu().at(0), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("ya"));
        // The second try is confirmed: 3 cards become 2, and the message of the first try must go
        // with it.
        QVERIFY(putarSampai([&] { return kartu().size() == 2; }));
        QVERIFY(galat->isHidden());
        QCOMPARE(u.log(jalur).size(), 2);
    }

    // A refused delete shows the server's words, and the list is read again: a bill deleted
    // at another desk leaves it.
    void hapusDitolak_data() {
        QTest::addColumn<int>("kartuKe");
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QByteArray>("sisa"); // the list read after the refusal
        QTest::addColumn<int>("jumlah");
        // A work-order bill can be deleted.
        QTest::newRow("tidak boleh")
            << 2
            << Jawaban::galat(403, QStringLiteral("forbidden"),
                              QStringLiteral("Anda tidak boleh menghapus nota ini."))
            << "Anda tidak boleh menghapus nota ini." << tigaDraft << 3;
        QTest::newRow("sudah dihapus kasir lain")
            << 0
            << Jawaban::galat(404, QStringLiteral("draft_not_found"),
                              QStringLiteral("Nota tersimpan tidak ditemukan."))
            << "Nota tersimpan tidak ditemukan." << QByteArray(R"([{"id":7,"label":"Rina"}])") << 1;
    }
    void hapusDitolak() {
        QFETCH(int, kartuKe);
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        QFETCH(QByteArray, sisa);
        QFETCH(int, jumlah);
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        // The card index is turned into the server's id: the third card is bill 4, from the work
        // order, and the first is bill 9.
        const QString jalur =
            jalurDraft + (kartuKe == 2 ? QStringLiteral("/4") : QStringLiteral("/9"));
        u.rute("DELETE", jalur, jawaban);
        u.rute("GET", jalurDraft, Jawaban::data(sisa));
        klik(anak(kartu().at(kartuKe), QStringLiteral("hapus")));
        jawabHapus(QStringLiteral("ya"));
        // Waits for the read that follows the refusal to finish, so the check below proves that
        // the reload did not wipe the server's message.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == 2 && LayananUji::sepi(); }));
        QCOMPARE(teks(d, QStringLiteral("galat")), pesan);
        QVERIFY(putarSampai([&] { return kartu().size() == jumlah; }));
        QCOMPARE(u.log(jalur).size(), 1);
    }

    // An empty current bill asks nothing; the resumed car bill keeps its kind and services.
    void lanjutkanTanpaKonfirmasi() {
        auto mobil = notaIsi();
        // Turned into a car bill and given a second wheel alignment, so the bill differs from a
        // plain one in its kind as well as its contents; both have to come back from the saved
        // cart.
        mobil->setUnit(JenisUnit::mobil);
        mobil->tambah(spooring());
        mobil->siapkanIdBayar();
        const QJsonObject tersimpan{{QStringLiteral("label"), QStringLiteral("Avanza")},
                                    {QStringLiteral("cart"), mobil->keCart()}};
        u.rute("GET", jalurDraft + QStringLiteral("/7"), Jawaban::data(json(tersimpan)));
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QVERIFY(bukaDaftar(false, hasil));
        // The second card is bill 7, the one whose cart was routed above.
        klik(anak(kartu().at(1), QStringLiteral("lanjutkan")));
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QVERIFY(!dialog());
        const NotaDraft *nota = hasil->value().get();
        QVERIFY(nota);
        QCOMPARE(nota->unit(), JenisUnit::mobil);
        QCOMPARE(nota->draftId(), std::optional<qint64>(7));
        // The name is taken from the bill as fetched, not from the list, where bill 7 has a blank
        // label and shows the customer.
        QCOMPARE(nota->draftLabel(), std::optional<QString>(QStringLiteral("Avanza")));
        // Written out again, the resumed bill gives the same cart, so nothing was lost on the way
        // through the server's JSON.
        QCOMPARE(nota->keCart(), mobil->keCart());
    }

    void lanjutkanDenganKonfirmasi() {
        u.rute("GET", jalurDraft + QStringLiteral("/9"),
               Jawaban::data(json({{QStringLiteral("cart"), notaIsi()->keCart()}})));
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(true, hasil);
        QVERIFY(d);
        klik(anak(kartu().at(0), QStringLiteral("lanjutkan")));
        jawabGanti(QStringLiteral("batal"));
        // The question comes before the bill is fetched: declining it costs no request and leaves
        // the list open.
        QVERIFY(u.log(jalurDraft + QStringLiteral("/9")).isEmpty());
        QCOMPARE(dialog(), d);

        klik(anak(kartu().at(0), QStringLiteral("lanjutkan")));
        jawabGanti(QStringLiteral("ya"));
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QVERIFY(hasil->value());
        QCOMPARE(hasil->value()->draftId(), std::optional<qint64>(9));
        // One read in total, made after the yes.
        QCOMPARE(u.log(jalurDraft + QStringLiteral("/9")).size(), 1);
    }

    void lanjutkanGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("sudah dihapus")
            << Jawaban::galat(404, QStringLiteral("draft_not_found"),
                              QStringLiteral("Nota tersimpan tidak ditemukan."))
            << "Nota tersimpan tidak ditemukan.";
        // The list entry of bill 9 says nothing of a work order, so its button is enabled; the
        // refusal has to come from the woInfo in the fetched cart.
        QTest::newRow("dari work order")
            << Jawaban::data(R"({"cart":{"items":[],"woInfo":{"code":"WO-0012"}}})") << pesanWo;
        // Items that are not an array make the cart unreadable, and no half-filled bill may be
        // handed back.
        QTest::newRow("cart rusak") << Jawaban::data(R"({"cart":{"items":5}})") << takTerbaca;
    }
    // The reason shows, the list is read again and the dialog stays.
    void lanjutkanGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        u.rute("GET", jalurDraft + QStringLiteral("/9"), jawaban);
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QWidget *d = bukaDaftar(false, hasil);
        QVERIFY(d);
        klik(anak(kartu().at(0), QStringLiteral("lanjutkan")));
        QLabel *galat = anak<QLabel>(d, QStringLiteral("galat"));
        QVERIFY(putarSampai([&] { return galat->isVisible(); }));
        QCOMPARE(galat->text(), pesan);
        // A failed resume may mean that the list is out of date, so it is read once more: the
        // opening and this one make two.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft).size() == 2; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(galat->text(), pesan); // the reload keeps the reason shown
        QCOMPARE(kartu().size(), 3);
        QCOMPARE(dialog(), d);
        QVERIFY(!hasil->has_value());
    }

    // The window goes while the bill is being fetched: nothing is returned, nothing breaks.
    void lanjutkanJendelaHilang() {
        u.rute("GET", jalurDraft + QStringLiteral("/9"),
               ServerApiUji::tunda(
                   Jawaban::data(json({{QStringLiteral("cart"), notaIsi()->keCart()}})), 300));
        std::shared_ptr<std::optional<std::unique_ptr<NotaDraft>>> hasil;
        QVERIFY(bukaDaftar(false, hasil));
        klik(anak(kartu().at(0), QStringLiteral("lanjutkan")));
        // Makes sure the fetch is under way before the window goes; destroyed earlier, the dialog
        // would not have asked for the bill.
        QVERIFY(putarSampai([&] { return u.log(jalurDraft + QStringLiteral("/9")).size() == 1; }));
        jendela.reset();
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        // The result is there but null, just as when the list is closed without a choice, so the
        // caller keeps its current bill.
        QVERIFY(!hasil->value());
        QVERIFY(putarSampai(LayananUji::sepi)); // the reply arrives
    }
};

QTEST_MAIN(UjiDialogKasirTersimpan)
#include "dialog_kasir_tersimpan_test.moc"
