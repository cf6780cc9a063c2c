// Saved bills in design mode (no API client): the in-memory store with its ids, updates,
// missing-bill refusals, newest-first list and item count; the title of a saved bill.

#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "services/layanan.h"
#include "support/katalog_uji.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace uji;

// QTest keeps column values in QVariant, so judul_data and judul can only pass optional strings
// once this type is declared as a metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A service and two brake pads, for the customer given.
std::unique_ptr<NotaDraft> nota(const QString &pelanggan = QStringLiteral("Budi")) {
    auto n = NotaDraft::langsung();
    n->tambah(spooring());
    n->tambah(kampas());
    // The pad goes in twice on purpose: daftarTerbaruDulu expects an item count of 3, one for the
    // service and two for the pads.
    n->tambah(kampas());
    n->setPelanggan(Pelanggan{.kunci = QStringLiteral("draf-") + pelanggan, .nama = pelanggan});
    return n;
}

// Keeps the order of the list, so a single comparison of ids checks both which bills are listed
// and how they are sorted.
QList<qint64> idDaftar(const QList<RingkasanDraft> &daftar) {
    QList<qint64> id;
    for (const RingkasanDraft &d : daftar)
        id << d.id;
    return id;
}

// Loading and saving refuse a missing bill with the same status and code; only the message tells
// the two apart, so the caller passes the one it expects.
void ditolak(const ApiException &e, const QString &pesan) {
    QCOMPARE(e.status, 404);
    QCOMPARE(e.code, QStringLiteral("draft_not_found"));
    QCOMPARE(e.message, pesan);
}

const QString hilangSaatMuat =
    QStringLiteral("Nota tersimpan tidak ditemukan (mungkin sudah dihapus).");
const QString hilangSaatSimpan =
    QStringLiteral("Nota tersimpan tidak ditemukan (mungkin sudah dihapus kasir lain).");

} // namespace

// The store and the active user live outside this object and are shared by its tests. Each test
// therefore starts from what init() resets, and some write straight into the store to set up
// times, ids or carts that saving would not give them.
class UjiNotaDraftApiDesain : public QObject {
    Q_OBJECT

    qint64 simpan(const NotaDraft &n, std::optional<QString> label = std::nullopt) {
        return tunggu(nota_draft_api::simpanDraftApi(n, std::move(label)));
    }

private Q_SLOTS:
    // A failure here makes QTest skip the test functions, so none of them runs with an API client
    // set.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void init() {
        // Empties the bills but promises nothing about the next id, so the tests compare ids with
        // each other and not with fixed numbers.
        nota_draft_api::draftTiruan().clear();
        // daftarTerbaruDulu signs a user in; left in place, that name would turn up in
        // daftarTanpaPengguna, which expects none.
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // The rows pin the order of choice: label, then customer, then the work order code, then a
    // fixed text. An empty or blank string counts as absent, so a label of two spaces gives way to
    // "Budi".
    void judul_data() {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<std::optional<QString>>("pelanggan");
        QTest::addColumn<std::optional<QString>>("kodeWo");
        QTest::addColumn<QString>("judul");
        const std::optional<QString> tidak;
        // The streamed value must have exactly the column's type, hence the explicit optional
        // around each text.
        const auto ada = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };
        QTest::newRow("label") << ada("Budi sore") << ada("Budi") << ada("WO-1") << "Budi sore";
        QTest::newRow("label kosong, pelanggan")
            << ada("  ") << ada("Budi") << ada("WO-1") << "Budi";
        QTest::newRow("tanpa label, pelanggan") << tidak << ada("Budi") << tidak << "Budi";
        QTest::newRow("pelanggan kosong, wo")
            << tidak << ada(" ") << ada("WO-0012") << "WO WO-0012";
        QTest::newRow("hanya wo") << ada("") << tidak << ada("WO-0012") << "WO WO-0012";
        QTest::newRow("tanpa apa pun") << tidak << tidak << tidak << "Nota tanpa nama";
        QTest::newRow("semua kosong") << ada("") << ada("") << tidak << "Nota tanpa nama";
    }
    void judul() {
        QFETCH(std::optional<QString>, label);
        QFETCH(std::optional<QString>, pelanggan);
        QFETCH(std::optional<QString>, kodeWo);
        QFETCH(QString, judul);
        const RingkasanDraft d{
            .id = 1, .label = label, .labelPelanggan = pelanggan, .kodeWo = kodeWo};
        QCOMPARE(d.judul(), judul);
    }

    // A service counts as one whatever its quantity, while a part counts its quantity rounded to a
    // whole number: 2.5 gives 3 and 2.4 gives 2. A part without a quantity counts as one.
    void hitungItem_data() {
        QTest::addColumn<QByteArray>("cart");
        QTest::addColumn<qint64>("jumlah");
        QTest::newRow("tanpa baris") << QByteArray("{}") << qint64(0);
        QTest::newRow("jasa dihitung satu")
            << QByteArray(R"({"items":[{"type":"jasa","qty":2.5}]})") << qint64(1);
        QTest::newRow("part dibulatkan ke atas")
            << QByteArray(R"({"items":[{"type":"part","qty":2.5}]})") << qint64(3);
        QTest::newRow("part dibulatkan ke bawah")
            << QByteArray(R"({"items":[{"type":"part","qty":2.4}]})") << qint64(2);
        QTest::newRow("tanpa qty") << QByteArray(R"({"items":[{"type":"part"}]})") << qint64(1);
        // 1 + 4 + 1 + 1 = 7: the service with quantity 0.7 still counts as a whole item.
        QTest::newRow("campur") << QByteArray(
                                       R"({"items":[{"type":"jasa","qty":1},{"type":"part","qty":4},
                                       {"type":"jasa","qty":0.7},{"type":"part","qty":1}]})")
                                << qint64(7);
    }
    void hitungItem() {
        QFETCH(QByteArray, cart);
        QFETCH(qint64, jumlah);
        QCOMPARE(nota_draft_api::hitungItem(QJsonDocument::fromJson(cart).object()), jumlah);
    }

    // New bills get ids one above the last; the store keeps label, cart, total and time.
    void simpanBaru() {
        const auto a = nota();
        const auto b = nota(QStringLiteral("Sari"));
        // Taken before the saves, so it bounds the stored time from below; the check further down
        // bounds it from above.
        const QDateTime sebelum = QDateTime::currentDateTime();
        const qint64 idA = simpan(*a, QStringLiteral("Budi sore"));
        const qint64 idB = simpan(*b);
        QVERIFY(idA > 0);
        QCOMPARE(idB, idA + 1);
        QVERIFY(!a->draftId()); // saving does not link the bill

        const QList<nota_draft_api::DraftTiruan> &s = nota_draft_api::draftTiruan();
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].id, idA);
        QCOMPARE(s[0].label, std::optional<QString>(QStringLiteral("Budi sore")));
        QCOMPARE(s[0].cart, a->keCart());
        QCOMPARE(s[0].total, a->total().total);
        QVERIFY(s[0].waktu >= sebelum && s[0].waktu <= QDateTime::currentDateTime());
        QCOMPARE(s[1].label, std::optional<QString>());

        // Ids are never given twice, not even after the bills are gone.
        tunggu(nota_draft_api::hapusDraftApi(idB));
        // With ids 1 and 2 and the second bill deleted, the next must be 3. Taking the highest id
        // still in the store plus one would hand out 2 again.
        QCOMPARE(simpan(*b), idB + 1);
    }

    // A linked bill updates its entry in place; a linked bill whose entry is gone is refused.
    void simpanTertaut() {
        const auto a = nota();
        const qint64 id = simpan(*a, QStringLiteral("Lama"));
        // Moved back a day so that the later check for a time within the last minute can pass only
        // if the update wrote a new one.
        nota_draft_api::draftTiruan()[0].waktu = QDateTime::currentDateTime().addDays(-1);
        auto lanjut = tunggu(nota_draft_api::muatDraftApi(id));
        lanjut->tambah(kampas());
        QCOMPARE(simpan(*lanjut, QStringLiteral("Baru")), id);

        const QList<nota_draft_api::DraftTiruan> &s = nota_draft_api::draftTiruan();
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].label, std::optional<QString>(QStringLiteral("Baru")));
        QCOMPARE(s[0].cart, lanjut->keCart());
        QCOMPARE(s[0].total, lanjut->total().total);
        QVERIFY(s[0].waktu > QDateTime::currentDateTime().addSecs(-60));

        tunggu(nota_draft_api::hapusDraftApi(id));
        // The bill still carries the id of the deleted entry. The save must fail rather than put
        // the bill back as a new entry, which the empty store afterwards confirms.
        ditolak(galatApi(nota_draft_api::simpanDraftApi(*lanjut, std::nullopt)), hilangSaatSimpan);
        QVERIFY(nota_draft_api::draftTiruan().isEmpty());
    }

    void muat() {
        auto mobil = nota();
        mobil->setUnit(JenisUnit::mobil);
        // Changing the unit drops the services already on the bill, so one is added again to have
        // both a service and parts in the saved cart.
        mobil->tambah(spooring());
        // The payment request id is part of the cart. Made before saving, it comes back with the
        // bill, and the two carts can be compared whole.
        mobil->siapkanIdBayar();
        const qint64 id = simpan(*mobil, QStringLiteral("Avanza"));
        const auto n = tunggu(nota_draft_api::muatDraftApi(id));
        QCOMPARE(n->draftId(), std::optional<qint64>(id));
        QCOMPARE(n->draftLabel(), std::optional<QString>(QStringLiteral("Avanza")));
        QCOMPARE(n->unit(), JenisUnit::mobil);
        QCOMPARE(n->keCart(), mobil->keCart());
        QCOMPARE(n->pelanggan()->nama, QStringLiteral("Budi"));

        ditolak(galatApi(nota_draft_api::muatDraftApi(id + 100)), hilangSaatMuat);
    }

    void muatDariWo() {
        QJsonObject cart = nota()->keCart();
        cart.insert(QStringLiteral("woInfo"), QJsonObject{{QStringLiteral("code"), "WO-1"}});
        // Put into the store by hand, because the cart was given its work order member after the
        // bill had produced it.
        nota_draft_api::draftTiruan().append(nota_draft_api::DraftTiruan{.id = 50, .cart = cart});
        const ApiException e = galatApi(nota_draft_api::muatDraftApi(50));
        // Not a 404: the entry exists, but a cart with work order information may not be resumed.
        QCOMPARE(e.status, 422);
        QCOMPARE(e.message, QStringLiteral("Nota ini berasal dari Work Order — bayar langsung dari "
                                           "kartu \"Siap Bayar\", bukan lewat Nota Tersimpan."));
    }

    void hapusSemuaDenganId() {
        QList<nota_draft_api::DraftTiruan> &s = nota_draft_api::draftTiruan();
        s.append(nota_draft_api::DraftTiruan{.id = 60});
        s.append(nota_draft_api::DraftTiruan{.id = 61});
        // Saving never gives an id twice, so the duplicate is appended directly; deleting must
        // remove every entry with the id, not just the first.
        s.append(nota_draft_api::DraftTiruan{.id = 60});
        tunggu(nota_draft_api::hapusDraftApi(60));
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].id, qint64(61));
        tunggu(nota_draft_api::hapusDraftApi(99)); // nothing to remove, no failure
        QCOMPARE(s.size(), 1);
    }

    // Newest first by the time of the last save; an update moves a bill to the front.
    void daftarTerbaruDulu() {
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari")});
        const qint64 a = simpan(*nota(), QStringLiteral("A"));
        const qint64 b = simpan(*nota(QStringLiteral("Rina")));
        const qint64 c = simpan(*nota(), QStringLiteral("C"));
        QList<nota_draft_api::DraftTiruan> &s = nota_draft_api::draftTiruan();
        // Fixed times a minute apart keep the order independent of how fast the three saves ran.
        // They lie in the past, so the later save of c, stamped with the current time, becomes the
        // newest.
        const QDateTime jam = QDateTime(QDate(2025, 8, 5), QTime(9, 0));
        s[0].waktu = jam.addSecs(120);
        s[1].waktu = jam.addSecs(60);
        s[2].waktu = jam;
        QCOMPARE(idDaftar(tunggu(nota_draft_api::daftarDraftApi())), (QList<qint64>{a, b, c}));

        auto lanjut = tunggu(nota_draft_api::muatDraftApi(c));
        simpan(*lanjut, QStringLiteral("C"));
        const QList<RingkasanDraft> d = tunggu(nota_draft_api::daftarDraftApi());
        QCOMPARE(idDaftar(d), (QList<qint64>{c, a, b}));

        // Last in the list, since its time is 60 seconds past the hour against 120 for a.
        const RingkasanDraft &rina = d[2];
        QCOMPARE(rina.label, std::optional<QString>());
        QCOMPARE(rina.labelPelanggan, std::optional<QString>(QStringLiteral("Rina")));
        QCOMPARE(rina.judul(), QStringLiteral("Rina"));
        QCOMPARE(rina.jumlahItem, qint64(3)); // one service and two pads
        // A fresh bill for another customer serves as the reference: it has the same three items,
        // and the customer's name does not enter the total.
        QCOMPARE(rina.total, nota()->total().total);
        QCOMPARE(rina.waktuUbah, jam.addSecs(60));
        QCOMPARE(rina.kodeWo, std::optional<QString>());
        QCOMPARE(rina.namaKaryawan, std::optional<QString>(QStringLiteral("Sari")));

        // A copy: the list does not reach into the store.
        s.clear();
        QCOMPARE(d.size(), 3);
    }

    void daftarTanpaPengguna() {
        // With no customer, label or work order, the title has nothing left to use but its fixed
        // text.
        auto tanpaPelanggan = NotaDraft::langsung();
        tanpaPelanggan->tambah(kampas());
        simpan(*tanpaPelanggan);
        const QList<RingkasanDraft> d = tunggu(nota_draft_api::daftarDraftApi());
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0].namaKaryawan, std::optional<QString>());
        QCOMPARE(d[0].labelPelanggan, std::optional<QString>());
        QCOMPARE(d[0].judul(), QStringLiteral("Nota tanpa nama"));
    }

    // Without a server there are no wholesale prices to fetch: the bill stays as it is.
    void segarkanTanpaServer() {
        auto n = nota();
        const QJsonObject sebelum = n->keCart();
        // Comparing carts alone would miss a change signal sent without a change, so the signals
        // are counted too.
        QSignalSpy berubah(n.get(), &NotaDraft::berubah);
        tunggu(nota_draft_api::segarkanTingkatDraft(n.get()));
        // A null bill is accepted: the task simply finishes.
        tunggu(nota_draft_api::segarkanTingkatDraft(nullptr));
        QCOMPARE(berubah.count(), 0);
        QCOMPARE(n->keCart(), sebelum);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(UjiNotaDraftApiDesain)
#include "nota_draft_api_desain_test.moc"
