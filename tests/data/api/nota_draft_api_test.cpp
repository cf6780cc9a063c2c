// Saved bills against the loopback server through the global API client: the list and
// its reader, saving (new and linked bills), resuming with the wholesale refresh and the
// work-order refusal, a saved bill whose payment is in doubt, deleting, the wholesale
// information call and the tier refresh of a bill whose customer changes.

#include "data/api/kasir_api.h"
#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/ragu/jurnal_ragu.h"
#include "support/baca_uji.h"
#include "support/bayar_uji.h"
#include "support/draft_uji.h"
#include "support/jurnal_uji.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace uji;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString jalurDraft = QStringLiteral("/drafts");
const QString jalurGrosir = QStringLiteral("/catalog/wholesale");

QJsonObject objekDari(const QByteArray &json) {
    QJsonParseError galat{};
    const QJsonDocument d = QJsonDocument::fromJson(json, &galat);
    if (galat.error != QJsonParseError::NoError)
        throw std::logic_error(galat.errorString().toStdString());
    return d.object();
}

QByteArray json(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// True when the task fails with GalatBaca; any other outcome fails the test.
template <typename T> bool gagalBaca(QCoro::Task<T> tugas) {
    try {
        tunggu(std::move(tugas));
    } catch (const GalatBaca &) {
        return true;
    }
    return false;
}

Pelanggan budi() {
    return {.kunci = QStringLiteral("api-40"), .nama = QStringLiteral("Budi"), .idApi = 40};
}

ItemKatalog oli() {
    return {.kunci = QStringLiteral("p12"),
            .nama = QStringLiteral("Oli mesin"),
            .jenis = JenisItem::part,
            .harga = 60000,
            .stok = 20,
            .id = 12};
}

ItemKatalog servis() {
    return {.kunci = QStringLiteral("j21"),
            .nama = QStringLiteral("Servis ringan"),
            .jenis = JenisItem::jasa,
            .harga = 50000,
            .id = 21};
}

DetailPaket paketBusi() {
    return {.id = 3,
            .nama = QStringLiteral("Paket Busi"),
            .komponen = {{.jenis = JenisItem::part,
                          .id = 14,
                          .nama = QStringLiteral("Busi"),
                          .qty = 1,
                          .hargaSatuan = 30000,
                          .kotor = 30000,
                          .porsi = 30000}}};
}

// Two catalogue parts, a service, a manual part and a package part, for Budi.
std::unique_ptr<NotaDraft> notaCampur() {
    auto nota = NotaDraft::langsung();
    nota->tambah(oli());
    nota->tambah(servis());
    nota->tambah(kampas());
    nota->tambahManual(20000, JenisItem::part, QStringLiteral("Baut"), 2);
    nota->tambahPaket(paketBusi());
    nota->setPelanggan(budi());
    return nota;
}

// A cart of the lines given as JSON text ("[...]"), with the other members of `lain`.
QJsonObject cartUji(const QByteArray &baris, const QByteArray &lain = "{}") {
    QJsonObject cart = objekDari(lain);
    cart.insert(QStringLiteral("items"), QJsonDocument::fromJson(baris).array());
    return cart;
}

// Each line of the bill as "<name> <quantity>".
QStringList barisQty(const NotaDraft &nota) {
    QStringList nama;
    for (const ItemNota &b : nota.items())
        nama << b.nama + QLatin1Char(' ') + QString::number(b.qty);
    return nama;
}

// A cash payment of `nota` under the request id `id`.
BayarRagu bayarTunai(const NotaDraft &nota, const QString &id) {
    return {kasir_api::susunBadanBayar(nota, std::nullopt, id, {.jumlah = 500000}, 1, 0, {}),
            {.jumlah = 500000},
            nota.total(),
            0};
}

// Posts a payment of `nota` whose reply cannot be read: the bill holds it in doubt.
BayarRagu bayarTakTerbaca(LayananUji &u, NotaDraft &nota) {
    u.rute("POST", QStringLiteral("/sales"), Jawaban::json(200, "<html>Bad gateway</html>"));
    const BayarRagu bayar = bayarTunai(nota, kasir_api::idPermintaanBaru());
    galatApi(kasir_api::bayarTercatat(u.klien(), nota.penahanRagu(), nota.keJurnal(), bayar));
    return bayar;
}

// The payment of a saved bill `nota` as its desk posts it through `klien`, under the bill's
// own request id; the outcome lands in `ke` (none: it failed).
QCoro::Task<void> bayarDraft(ApiKlien &klien, NotaDraft *nota, std::optional<HasilBayar> *ke) {
    const BayarRagu bayar =
        nota->bayarRagu() ? *nota->bayarRagu() : bayarTunai(*nota, *nota->idBayar());
    QCoro::Task<HasilBayar> kirim =
        kasir_api::bayarTercatat(klien, nota->penahanRagu(), nota->keJurnal(), bayar);
    *ke = co_await std::move(kirim);
}

// A whole second on the test's clocks: the back office stamps whole seconds.
const QDateTime jamBayar(QDate(2026, 3, 2), QTime(10, 0, 7));

// Wholesale information of the oil: customer price 58000 on a list price of 65000.
const QByteArray grosirOli = R"({"12":{"list_price":65000,"price":58000}})";

// ---- random carts for the merge's properties

// A copy of a base cart's lines edited at random, and its story: where each line came from
// (-1: added) and, of a line from the base, the member groups it changed.
struct SalinanAcak {
    QList<QJsonObject> baris;
    QList<qsizetype> asal;
    QList<QList<QStringList>> diubah;
};

const QList<QStringList> kelompokAcak{{QStringLiteral("price")},
                                      {QStringLiteral("qty")},
                                      {QStringLiteral("discType"), QStringLiteral("discValue")}};

QJsonObject cartDari(const QList<QJsonObject> &baris) {
    QJsonArray items;
    for (qsizetype i = 0; i < baris.size(); ++i) {
        QJsonObject o = baris.at(i);
        if (o.value(u"manual").toBool())
            o.insert(QStringLiteral("id"), QStringLiteral("m-") + QString::number(i));
        items.append(o);
    }
    return {{QStringLiteral("items"), items}};
}

class CartAcak {
public:
    explicit CartAcak(quint32 benih)
        : acak_(benih) {}

    // Up to six lines, typed-in ones often alike (the same name, price and quantity), each
    // catalogue item at most once, as a bill holds them.
    QList<QJsonObject> dasar() {
        const QList<QJsonObject> jenis{
            {{"type", "jasa"}, {"name", "Servis"}, {"manual", true}},
            {{"type", "part"}, {"name", "Baut"}, {"manual", true}},
            {{"type", "part"}, {"id", 12}, {"name", "Oli"}, {"manual", false}},
            {{"type", "part"}, {"id", 14}, {"name", "Busi"}, {"manual", false}}};
        QList<QJsonObject> baris;
        for (int n = acak_.bounded(7); n > 0; --n) {
            QJsonObject o = jenis.at(acak_.bounded(int(jenis.size())));
            if (!o.value(u"manual").toBool() &&
                std::any_of(baris.cbegin(), baris.cend(),
                            [&](auto &b) { return b.value(u"id") == o.value(u"id"); }))
                continue;
            o.insert(QStringLiteral("price"), acak_.bounded(2) ? 50000 : 80000);
            o.insert(QStringLiteral("qty"), 1 + acak_.bounded(2));
            if (acak_.bounded(3) == 0) {
                o.insert(QStringLiteral("discType"), QStringLiteral("nominal"));
                o.insert(QStringLiteral("discValue"), 5000);
            }
            baris.append(o);
        }
        return baris;
    }

    // Each line kept, changed (one or two groups, to values no other line holds) or removed;
    // then up to two typed-in lines added at the end, as a bill adds them: of a new name, or
    // alike a typed-in line kept (of a name none of whose lines was removed: a line removed
    // and one alike added read as no edit at all).
    SalinanAcak ubah(const QList<QJsonObject> &dasar) {
        SalinanAcak s;
        QStringList dihapus;
        for (qsizetype d = 0; d < dasar.size(); ++d) {
            const int nasib = acak_.bounded(4);
            if (nasib == 3) {
                dihapus.append(dasar.at(d).value(u"name").toString());
                continue;
            }
            QJsonObject o = dasar.at(d);
            QList<QStringList> diubah;
            if (nasib == 2) {
                const int awal = acak_.bounded(int(kelompokAcak.size()));
                for (int k = 0; k <= acak_.bounded(2); ++k) {
                    const QStringList &kelompok = kelompokAcak.at((awal + k) % kelompokAcak.size());
                    ubahKelompok(o, kelompok);
                    diubah.append(kelompok);
                }
            }
            s.baris.append(o);
            s.asal.append(d);
            s.diubah.append(diubah);
        }
        QList<QJsonObject> serupa;
        for (const qsizetype d : std::as_const(s.asal))
            if (dasar.at(d).value(u"manual").toBool() &&
                !dihapus.contains(dasar.at(d).value(u"name").toString()))
                serupa.append(dasar.at(d));
        for (int n = acak_.bounded(3); n > 0; --n) {
            if (!serupa.isEmpty() && acak_.bounded(2))
                s.baris.append(serupa.at(acak_.bounded(int(serupa.size()))));
            else
                s.baris.append({{"type", "jasa"},
                                {"name", QStringLiteral("Baru %1").arg(++baru_)},
                                {"manual", true},
                                {"price", 10000},
                                {"qty", 1}});
            s.asal.append(-1);
            s.diubah.append(QList<QStringList>());
        }
        return s;
    }

private:
    void ubahKelompok(QJsonObject &o, const QStringList &kelompok) {
        const int nilai = ++baru_;
        if (kelompok.first() == u"price")
            o.insert(QStringLiteral("price"), 100000 + nilai);
        else if (kelompok.first() == u"qty")
            o.insert(QStringLiteral("qty"), 10 + nilai);
        else {
            o.insert(QStringLiteral("discType"), QStringLiteral("nominal"));
            o.insert(QStringLiteral("discValue"), 1000 + nilai);
        }
    }

    QRandomGenerator acak_;
    int baru_ = 0;
};

// The merge of two edits whose story is known: the server's lines in order, without those
// removed here, each with the groups changed here; then the lines added here.
QJsonObject gabungMenurutCerita(const SalinanAcak &ku, const SalinanAcak &lain) {
    QList<QJsonObject> hasil;
    for (qsizetype j = 0; j < lain.baris.size(); ++j) {
        const qsizetype d = lain.asal.at(j);
        const qsizetype m = d < 0 ? -1 : ku.asal.indexOf(d);
        if (d >= 0 && m < 0)
            continue;
        QJsonObject o = lain.baris.at(j);
        if (m >= 0)
            for (const QStringList &kelompok : ku.diubah.at(m))
                for (const QString &k : kelompok)
                    o.insert(k, ku.baris.at(m).value(k));
        hasil.append(o);
    }
    for (qsizetype m = 0; m < ku.baris.size(); ++m)
        if (ku.asal.at(m) < 0)
            hasil.append(ku.baris.at(m));
    return cartDari(hasil);
}

// Two typed-in lines of the base that only their place tells apart.
bool adaBarisSerupa(const QList<QJsonObject> &dasar) {
    for (qsizetype i = 0; i < dasar.size(); ++i)
        for (qsizetype j = i + 1; j < dasar.size(); ++j)
            if (dasar.at(i).value(u"name") == dasar.at(j).value(u"name"))
                return true;
    return false;
}

} // namespace

class UjiNotaDraftApi : public QObject {
    Q_OBJECT
    LayananUji u;
    // A second desk, on a PC and a loopback server of its own.
    KlienUji mejaLain{QStringLiteral("Brenvik POS uji nota_draft_api meja lain")};

    // The saved bill 9 as the server lists it while `draft` holds it.
    void ruteDaftar(const DraftUji &draft) {
        u.rute("GET", jalurDraft, [&draft](const PermintaanTercatat &) {
            return Jawaban::data(draft.isi() ? R"([{"id":9,"label":"Pak Budi","total":1}])" : "[]");
        });
    }

    RingkasanDraft bacaSatu(const QByteArray &elemen) {
        u.rute("GET", jalurDraft, Jawaban::data("[" + elemen + "]"));
        const QList<RingkasanDraft> daftar = tunggu(nota_draft_api::daftarDraftApi());
        if (daftar.size() != 1)
            throw std::logic_error("bukan tepat satu nota");
        return daftar.first();
    }

    qsizetype jumlahPost() const {
        qsizetype n = 0;
        for (const PermintaanTercatat &p : u.log(jalurDraft))
            n += p.metode == "POST";
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji nota_draft_api"));
        mejaLain.simpanPasangan(3600);
        sesi::penggunaAktif().setel(
            Pengguna{.nama = QStringLiteral("Sari"), .cabang = QStringLiteral("Pusat")});
    }

    void init() {
        uji::jurnalKosong();
        u.server.bersihkanLog();
        u.rute("GET", jalurGrosir, Jawaban::data("{}"));
    }

    // ---- the list

    void daftarDibaca() {
        u.rute("GET", jalurDraft, Jawaban::data(R"([
            {"id":9.8,"label":"Pak Budi sore","customer_label":"Budi","wo_code":null,
             "item_count":3.7,"total":150000.5,"updated_at":"2025-08-05T02:07:00Z",
             "employee_name":"Sari"},
            {"id":4,"wo_code":"WO-0012"},
            {"id":2,"label":null,"customer_label":null,"item_count":null,"total":null,
             "updated_at":"kemarin","employee_name":null}])"));
        const QList<RingkasanDraft> d = tunggu(nota_draft_api::daftarDraftApi());
        QCOMPARE(u.satu(jalurDraft).metode, QByteArray("GET"));
        QCOMPARE(d.size(), 3);

        QCOMPARE(d[0].id, qint64(9));
        QCOMPARE(d[0].label, std::optional<QString>(QStringLiteral("Pak Budi sore")));
        QCOMPARE(d[0].labelPelanggan, std::optional<QString>(QStringLiteral("Budi")));
        QCOMPARE(d[0].kodeWo, std::optional<QString>());
        QCOMPARE(d[0].jumlahItem, qint64(3));
        QCOMPARE(d[0].total, qint64(150001));
        QCOMPARE(d[0].waktuUbah, QDateTime(QDate(2025, 8, 5), QTime(9, 7)));
        QCOMPARE(d[0].namaKaryawan, std::optional<QString>(QStringLiteral("Sari")));

        // The order is the server's, and what is missing takes its default.
        QCOMPARE(d[1].id, qint64(4));
        QCOMPARE(d[1].kodeWo, std::optional<QString>(QStringLiteral("WO-0012")));
        QCOMPARE(d[1].jumlahItem, qint64(0));
        QCOMPARE(d[1].total, qint64(0));
        QCOMPARE(d[1].waktuUbah, u.sekarang);
        QCOMPARE(d[1].namaKaryawan, std::optional<QString>());

        QCOMPARE(d[2].id, qint64(2));
        QCOMPARE(d[2].label, std::optional<QString>());
        QCOMPARE(d[2].labelPelanggan, std::optional<QString>());
        QCOMPARE(d[2].waktuUbah, u.sekarang); // unreadable: the time of reading
    }

    void daftarRusak_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("bukan daftar") << QByteArray(R"({"rows":[]})");
        QTest::newRow("tanpa data") << QByteArray("null");
        QTest::newRow("elemen bukan objek") << QByteArray("[7]");
        QTest::newRow("tanpa id") << QByteArray(R"([{"label":"x"}])");
        QTest::newRow("id teks") << QByteArray(R"([{"id":"7"}])");
        QTest::newRow("label angka") << QByteArray(R"([{"id":7,"label":5}])");
        QTest::newRow("pelanggan angka") << QByteArray(R"([{"id":7,"customer_label":5}])");
        QTest::newRow("kode wo angka") << QByteArray(R"([{"id":7,"wo_code":12}])");
        QTest::newRow("jumlah teks") << QByteArray(R"([{"id":7,"item_count":"3"}])");
        QTest::newRow("total teks") << QByteArray(R"([{"id":7,"total":"150000"}])");
        QTest::newRow("waktu angka") << QByteArray(R"([{"id":7,"updated_at":1722823620}])");
        QTest::newRow("karyawan angka") << QByteArray(R"([{"id":7,"employee_name":3}])");
    }
    void daftarRusak() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurDraft, Jawaban::data(data));
        QVERIFY(gagalBaca(nota_draft_api::daftarDraftApi()));
    }

    void daftarGagal() {
        u.rute("GET", jalurDraft,
               Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Rusak")));
        const ApiException e = galatApi(nota_draft_api::daftarDraftApi());
        QCOMPARE(e.status, 500);
        QCOMPARE(e.message, QStringLiteral("Rusak"));
    }

    // ---- saving

    void simpanBaru() {
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":12.9})"));
        const auto nota = notaCampur();
        QCOMPARE(tunggu(nota_draft_api::simpanDraftApi(*nota, QStringLiteral("Budi sore"))),
                 qint64(12));
        const PermintaanTercatat p = u.satu(jalurDraft);
        QCOMPARE(p.metode, QByteArray("POST"));
        const QJsonObject badan = objekDari(p.badan);
        QCOMPARE(badan.keys(), QStringList({"cart", "label", "total"}));
        QCOMPARE(badan.value(u"label").toString(), QStringLiteral("Budi sore"));
        QCOMPARE(badan.value(u"total").toInteger(), nota->total().total);
        QCOMPARE(badan.value(u"cart").toObject(), nota->keCart());
        // Saving does not link the bill: the cashier screen empties it.
        QVERIFY(!nota->draftId());
    }

    // A bill resumed from a saved bill sends its id, so the server updates that one.
    void simpanTertaut() {
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":5})"));
        auto nota = notaCampur();
        nota->setUnit(JenisUnit::mobil);
        nota->tambah(servis());
        nota->pasangDraft(5, QStringLiteral("Lama"));
        QCOMPARE(tunggu(nota_draft_api::simpanDraftApi(*nota, std::nullopt)), qint64(5));
        const QJsonObject badan = objekDari(u.satu(jalurDraft).badan);
        QCOMPARE(badan.value(u"id").toInteger(), qint64(5));
        QVERIFY(badan.value(u"label").isNull());
        QCOMPARE(badan.value(u"cart").toObject().value(u"vehicleKind").toString(),
                 QStringLiteral("mobil"));
    }

    // A linked bill's update whose reply was lost: the saved bill holding what was sent is
    // the update done (nothing is sent again); one holding the old cart is sent again.
    void perbaruiTanpaBalasan_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::newRow("tersimpan lalu putus") << true;
        QTest::newRow("putus sebelum tersimpan") << false;
    }
    void perbaruiTanpaBalasan() {
        QFETCH(bool, tersimpan);
        auto nota = notaCampur();
        nota->pasangDraft(5, QStringLiteral("Lama"));
        const nota_draft_api::IsiDraft isi = nota_draft_api::IsiDraft::dari(*nota, std::nullopt);
        const QJsonObject cartLama{{QStringLiteral("items"), QJsonArray()}};
        auto cart = std::make_shared<QJsonObject>(cartLama);
        u.rute("POST", jalurDraft, [cart, tersimpan](const PermintaanTercatat &p) {
            if (tersimpan)
                *cart = objekDari(p.badan).value(u"cart").toObject();
            Jawaban j = Jawaban::data(R"({"id":5})");
            j.gangguan = Gangguan::putus;
            return j;
        });
        u.rute("GET", jalurDraft, Jawaban::data(R"([{"id":5,"label":null,"total":1}])"));
        u.rute("GET", jalurDraft + QStringLiteral("/5"), [cart](const PermintaanTercatat &) {
            return Jawaban::data(
                QJsonDocument(QJsonObject{{"label", QJsonValue::Null}, {"cart", *cart}})
                    .toJson(QJsonDocument::Compact));
        });
        nota_draft_api::PenjagaDraft &penjaga = nota_draft_api::penjagaDraft(*nota);
        QCOMPARE(galatApi(penjaga.simpan(isi)).code, QStringLiteral("hasil_tidak_pasti"));
        // The guard rides on the bill: asked again, it is the same one, still in doubt. An
        // update's doubt stays with its bill, out of the journal.
        QVERIFY(nota_draft_api::penjagaDraft(*nota).ragu());
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":5})"));
        const kiriman::Hasil<RingkasanDraft> h =
            tunggu(nota_draft_api::penjagaDraft(*nota).simpan(isi));
        QCOMPARE(int(h.akhir),
                 int(tersimpan ? kiriman::Akhir::sudahAda : kiriman::Akhir::terkirim));
        QCOMPARE(h.rekaman.id, qint64(5));
        QCOMPARE(jumlahPost(), tersimpan ? 1 : 2);
    }

    // A new saved bill whose reply was lost, beside a saved bill with the same name and lines:
    // one saved since the attempt started is the attempt's own, and nothing is sent again; one
    // saved before it is another bill, never offered as this one, and the save goes out.
    void simpanBaruBesertaNotaSerupa_data() {
        QTest::addColumn<int>("detik"); // when the bill on the server was saved, from now
        QTest::addColumn<int>("akhir");
        QTest::addColumn<qsizetype>("post");
        QTest::newRow("tersimpan oleh percobaan") << 0 << int(kiriman::Akhir::sudahAda) << 1ll;
        QTest::newRow("nota lain, 90 detik sebelumnya")
            << -90 << int(kiriman::Akhir::terkirim) << 2ll;
    }
    void simpanBaruBesertaNotaSerupa() {
        QFETCH(int, detik);
        QFETCH(int, akhir);
        QFETCH(qsizetype, post);
        auto nota = notaCampur();
        const nota_draft_api::IsiDraft isi =
            nota_draft_api::IsiDraft::dari(*nota, QStringLiteral("Pak Budi"));
        const QDateTime disimpan = QDateTime::currentDateTimeUtc().addSecs(detik);
        Jawaban putus = Jawaban::data(R"({"id":9})");
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurDraft, putus);
        u.rute("GET", jalurDraft,
               Jawaban::data(
                   json(QJsonObject{{"id", 9},
                                    {"label", "Pak Budi"},
                                    {"total", isi.total},
                                    {"item_count", nota_draft_api::hitungItem(isi.cart.objek())},
                                    {"updated_at", disimpan.toString(Qt::ISODate)}})
                       .prepend('[')
                       .append(']')));
        u.rute("GET", jalurDraft + QStringLiteral("/9"),
               Jawaban::data(json({{"label", "Pak Budi"}, {"cart", isi.cart.objek()}})));
        nota_draft_api::PenjagaDraft &penjaga = nota_draft_api::penjagaDraft(*nota);
        QCOMPARE(galatApi(penjaga.simpan(isi)).code, QStringLiteral("hasil_tidak_pasti"));
        u.rute("POST", jalurDraft, Jawaban::data(R"({"id":10})"));
        const kiriman::Hasil<RingkasanDraft> h = tunggu(penjaga.simpan(isi));
        QCOMPARE(int(h.akhir), akhir);
        QCOMPARE(jumlahPost(), post);
    }

    // The edit made here since the bill started applied to another desk's copy: what either
    // side added or removed stays so, a member changed on one side is that side's, on both
    // this bill's. An empty result: the merge asks.
    void gabungCart_data() {
        QTest::addColumn<QJsonObject>("dasar");
        QTest::addColumn<QJsonObject>("milik");
        QTest::addColumn<QJsonObject>("segar");
        QTest::addColumn<QJsonObject>("hasil");
        const QByteArray oli = R"({"type":"part","id":12,"name":"Oli","price":60000,"qty":1,"manual":false})";
        const QByteArray oli3 = R"({"type":"part","id":12,"name":"Oli","price":60000,"qty":3,"manual":false})";
        const QByteArray busi = R"({"type":"part","id":14,"name":"Busi","price":30000,"qty":1,"manual":false})";
        const QByteArray servis = R"({"type":"jasa","id":21,"name":"Servis","price":50000,"qty":1,"manual":false})";
        QTest::newRow("ditambahkan di dua tempat")
            << cartUji("[" + oli + "]") << cartUji("[" + oli + "," + busi + "]")
            << cartUji("[" + oli + "," + servis + "]")
            << cartUji("[" + oli + "," + servis + "," + busi + "]");
        QTest::newRow("dihapus di dua tempat")
            << cartUji("[" + oli + "," + busi + "," + servis + "]")
            << cartUji("[" + oli + "," + servis + "]") << cartUji("[" + oli + "," + busi + "]")
            << cartUji("[" + oli + "]");
        QTest::newRow("jumlah di sini, harga dan diskon di sana")
            << cartUji("[" + oli + "]") << cartUji("[" + oli3 + "]")
            << cartUji(R"([{"type":"part","id":12,"name":"Oli","price":65000,"qty":1,"manual":false,
                            "discType":"persen","discValue":10}])")
            << cartUji(R"([{"type":"part","id":12,"name":"Oli","price":65000,"qty":3,"manual":false,
                            "discType":"persen","discValue":10}])");
        QTest::newRow("baris sama diubah di dua tempat")
            << cartUji("[" + oli + "]") << cartUji("[" + oli3 + "]")
            << cartUji(R"([{"type":"part","id":12,"name":"Oli","price":60000,"qty":5,"manual":false}])")
            << cartUji("[" + oli3 + "]");
        // A manual line's id is its place; the other desk's removal moves it.
        QTest::newRow("baris manual bergeser")
            << cartUji("[" + servis + R"(,{"type":"part","id":"m-1","name":"Baut","price":2000,"qty":1,"manual":true}])")
            << cartUji("[" + servis + R"(,{"type":"part","id":"m-1","name":"Baut","price":2000,"qty":4,"manual":true}])")
            << cartUji(R"([{"type":"part","id":"m-0","name":"Baut","price":2000,"qty":1,"manual":true}])")
            << cartUji(R"([{"type":"part","id":"m-0","name":"Baut","price":2000,"qty":4,"manual":true}])");
        QTest::newRow("pelanggan di sana, diskon di sini")
            << cartUji("[]") << cartUji("[]", R"({"manualDisc":{"mode":"persen","value":5}})")
            << cartUji("[]", R"({"customerId":40,"customerLabel":"Budi","customerTierDiscount":0})")
            << cartUji("[]", R"({"customerId":40,"customerLabel":"Budi","customerTierDiscount":0,
                                 "manualDisc":{"mode":"persen","value":5}})");
        QTest::newRow("pelanggan di dua tempat")
            << cartUji("[]", R"({"customerId":40,"customerLabel":"Budi","customerTierDiscount":0})")
            << cartUji("[]")
            << cartUji("[]", R"({"customerId":41,"customerLabel":"Rina","customerTierDiscount":5})")
            << cartUji("[]");
        // Both desks' first new package took the same local link.
        QTest::newRow("paket baru di dua tempat")
            << cartUji("[]")
            << cartUji(R"([{"type":"part","id":14,"name":"Busi","packageId":-1,"qty":1}])")
            << cartUji(R"([{"type":"part","id":11,"name":"Kampas","packageId":-1,"qty":1}])")
            << cartUji(R"([{"type":"part","id":11,"name":"Kampas","packageId":-1,"qty":1},
                           {"type":"part","id":14,"name":"Busi","packageId":-2,"qty":1}])");
        const auto manual = [](int posisi, int harga, int qty = 1) {
            return QStringLiteral(
                       R"({"type":"jasa","id":"m-%1","name":"Servis","price":%2,"qty":%3,"manual":true})")
                .arg(posisi)
                .arg(harga)
                .arg(qty)
                .toUtf8();
        };
        // The first of two lines alike removed here, the second changed there.
        QTest::newRow("baris serupa: dihapus di sini, diubah di sana")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 80000) + "]")
            << cartUji("[" + manual(0, 80000) + "]")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 90000) + "]")
            << cartUji("[" + manual(0, 90000) + "]");
        QTest::newRow("baris serupa: diubah di sini, dihapus di sana")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 80000) + "]")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 80000, 2) + "]")
            << cartUji("[" + manual(0, 80000) + "]") << cartUji("[" + manual(0, 80000, 2) + "]");
        // Which of two equal lines went cannot be told, and the other desk changed one of them.
        QTest::newRow("baris sama persis: ditanya")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 50000) + "]")
            << cartUji("[" + manual(0, 50000) + "]")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 50000, 2) + "]") << QJsonObject();
        // ... and when the other desk left them alone it does not matter which.
        QTest::newRow("baris sama persis: satu dihapus")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 50000) + "," + oli + "]")
            << cartUji("[" + manual(0, 50000) + "," + oli + "]")
            << cartUji("[" + manual(0, 50000) + "," + manual(1, 50000) + "," + oli3 + "]")
            << cartUji("[" + manual(0, 50000) + "," + oli3 + "]");
        // Two typed-in lines of one name are two lines; one catalogue item is one line.
        QTest::newRow("baris manual baru di dua tempat")
            << cartUji("[]") << cartUji("[" + manual(0, 50000) + "]")
            << cartUji("[" + manual(0, 70000) + "]")
            << cartUji("[" + manual(0, 70000) + "," + manual(1, 50000) + "]");
        QTest::newRow("item katalog baru di dua tempat")
            << cartUji("[]") << cartUji("[" + oli3 + "]") << cartUji("[" + oli + "]")
            << cartUji("[" + oli3 + "]");
    }
    void gabungCart() {
        QFETCH(QJsonObject, dasar);
        QFETCH(QJsonObject, milik);
        QFETCH(QJsonObject, segar);
        QFETCH(QJsonObject, hasil);
        QCOMPARE(nota_draft_api::gabungCart(dasar, milik, segar).value_or(QJsonObject()), hasil);
        QCOMPARE(nota_draft_api::gabungCart(dasar, dasar, segar), segar);
        QCOMPARE(nota_draft_api::gabungCart(dasar, milik, dasar), milik);
    }

    // Over random carts of lines alike: a side that changed nothing gives the other side's
    // cart; otherwise the merge is what the edits' true story gives (so a line only one side
    // touched keeps that side's change), or it asks, which only lines alike can make it do.
    void gabungCartAcak() {
        CartAcak acak(20240611);
        int serupaDigabung = 0;
        for (int n = 0; n < 400; ++n) {
            const QList<QJsonObject> baris = acak.dasar();
            const SalinanAcak ku = acak.ubah(baris);
            const SalinanAcak lain = acak.ubah(baris);
            const QJsonObject dasar = cartDari(baris);
            const QJsonObject milik = cartDari(ku.baris);
            const QJsonObject segar = cartDari(lain.baris);
            const QByteArray kasus =
                json(QJsonObject{{"dasar", dasar}, {"milik", milik}, {"segar", segar}});
            QVERIFY2(nota_draft_api::gabungCart(dasar, dasar, segar) == segar, kasus.constData());
            QVERIFY2(nota_draft_api::gabungCart(dasar, milik, dasar) == milik, kasus.constData());
            const std::optional<QJsonObject> hasil =
                nota_draft_api::gabungCart(dasar, milik, segar);
            if (!hasil) {
                QVERIFY2(adaBarisSerupa(baris), kasus.constData());
                continue;
            }
            QVERIFY2(*hasil == gabungMenurutCerita(ku, lain),
                     (kasus + " -> " + json(*hasil)).constData());
            serupaDigabung += adaBarisSerupa(baris);
        }
        // Lines alike are matched, not merely asked about.
        QVERIFY(serupaDigabung > 0);
    }

    // Two desks resume one saved bill and each updates it: the later one's first press sends
    // nothing and puts the other desk's work under its own edit on screen; its second press
    // saves both.
    void perbaruiDuaMeja() {
        auto cart = std::make_shared<QJsonObject>();
        u.rute("POST", jalurDraft, [cart](const PermintaanTercatat &p) {
            *cart = objekDari(p.badan);
            return Jawaban::data(R"({"id":9})");
        });
        u.rute("GET", jalurDraft + QStringLiteral("/9"), [cart](const PermintaanTercatat &) {
            return Jawaban::data(json(*cart));
        });
        auto asal = NotaDraft::langsung();
        asal->tambah(oli());
        asal->tambah(kampas());
        *cart = {{"label", "Pak Budi"}, {"cart", asal->keCart()}};

        std::unique_ptr<NotaDraft> mejaA = tunggu(nota_draft_api::muatDraftApi(9));
        std::unique_ptr<NotaDraft> mejaB = tunggu(nota_draft_api::muatDraftApi(9));
        mejaB->tambah(servis());
        mejaB->tambahLangkah(0); // two litres
        QVERIFY(std::holds_alternative<kiriman::Hasil<RingkasanDraft>>(
            tunggu(nota_draft_api::simpanNota(mejaB.get(), std::nullopt))));
        mejaA->tambahManual(2000, JenisItem::part, QStringLiteral("Baut"), 4);
        mejaA->hapusBaris(1); // the brake pads
        mejaA->setPelanggan(budi());

        const nota_draft_api::HasilSimpanNota pertama =
            tunggu(nota_draft_api::simpanNota(mejaA.get(), std::nullopt));
        const auto *diubah = std::get_if<nota_draft_api::DraftDiubah>(&pertama);
        QVERIFY(diubah);
        QVERIFY2(diubah->teks.startsWith(QStringLiteral(
                     "Nota tersimpan \u201cPak Budi\u201d diubah di tempat lain: item Servis "
                     "ringan ditambahkan")),
                 qPrintable(diubah->teks));
        QVERIFY(diubah->teks.endsWith(QStringLiteral(
            ". Perubahan Anda diterapkan pada isi terbaru; tekan Perbarui lagi untuk "
            "menyimpannya.")));
        QCOMPARE(jumlahPost(), 1); // desk B's save only
        QCOMPARE(barisQty(*mejaA), (QStringList{"Oli mesin 2", "Servis ringan 1", "Baut 4"}));
        QCOMPARE(mejaA->pelanggan()->idApi, std::optional<qint64>(40));

        QVERIFY(std::holds_alternative<kiriman::Hasil<RingkasanDraft>>(
            tunggu(nota_draft_api::simpanNota(mejaA.get(), std::nullopt))));
        QCOMPARE(jumlahPost(), 2);
        QCOMPARE(cart->value(u"cart").toObject(), mejaA->keCart());
        QCOMPARE(cart->value(u"label").toString(), QStringLiteral("Pak Budi"));
    }

    // Two alike lines: one removed here, one given a discount at the other desk. Which went
    // cannot be told, so the first press keeps this bill as it is, sends nothing and asks the
    // cashier to check it; the second press saves this bill.
    void perbaruiDuaMejaBarisSerupa() {
        auto cart = std::make_shared<QJsonObject>();
        u.rute("POST", jalurDraft, [cart](const PermintaanTercatat &p) {
            *cart = objekDari(p.badan);
            return Jawaban::data(R"({"id":9})");
        });
        u.rute("GET", jalurDraft + QStringLiteral("/9"),
               [cart](const PermintaanTercatat &) { return Jawaban::data(json(*cart)); });
        auto asal = NotaDraft::langsung();
        asal->tambahManual(20000, JenisItem::jasa, QStringLiteral("Cuci"), 1);
        asal->tambahManual(20000, JenisItem::jasa, QStringLiteral("Cuci"), 1);
        *cart = {{"label", "Pak Budi"}, {"cart", asal->keCart()}};

        std::unique_ptr<NotaDraft> mejaA = tunggu(nota_draft_api::muatDraftApi(9));
        std::unique_ptr<NotaDraft> mejaB = tunggu(nota_draft_api::muatDraftApi(9));
        mejaB->setDiskonBaris(1, ModeDiskon::rupiah, 2000);
        QVERIFY(std::holds_alternative<kiriman::Hasil<RingkasanDraft>>(
            tunggu(nota_draft_api::simpanNota(mejaB.get(), std::nullopt))));
        mejaA->hapusBaris(0);
        const QJsonObject milikA = mejaA->keCart();

        const nota_draft_api::HasilSimpanNota pertama =
            tunggu(nota_draft_api::simpanNota(mejaA.get(), std::nullopt));
        const auto *diubah = std::get_if<nota_draft_api::DraftDiubah>(&pertama);
        QVERIFY(diubah);
        QVERIFY2(diubah->teks.endsWith(QStringLiteral(
                     ". Perubahan Anda tidak dapat dipadukan dengan pasti karena ada item yang "
                     "sama lebih dari sekali, jadi nota ini belum dikirim. Periksa nota ini: "
                     "tekan Perbarui lagi untuk menggantinya dengan isi nota ini, atau buka nota "
                     "tersimpan itu untuk memakai isi terbaru.")),
                 qPrintable(diubah->teks));
        QCOMPARE(jumlahPost(), 1);
        QCOMPARE(mejaA->keCart(), milikA);

        QVERIFY(std::holds_alternative<kiriman::Hasil<RingkasanDraft>>(
            tunggu(nota_draft_api::simpanNota(mejaA.get(), std::nullopt))));
        QCOMPARE(jumlahPost(), 2);
        QCOMPARE(cart->value(u"cart").toObject(), milikA);
    }

    void simpanJawabanRusak_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tanpa id") << QByteArray("{}");
        QTest::newRow("id teks") << QByteArray(R"({"id":"12"})");
        QTest::newRow("bukan objek") << QByteArray("[12]");
    }
    void simpanJawabanRusak() {
        QFETCH(QByteArray, data);
        u.rute("POST", jalurDraft, Jawaban::data(data));
        QVERIFY(gagalBaca(nota_draft_api::simpanDraftApi(*notaCampur(), std::nullopt)));
    }

    // ---- resuming

    void muat() {
        auto asal = notaCampur();
        asal->setUnit(JenisUnit::mobil); // keeps the parts, drops the service and the package
        asal->tambah(servis());
        const QJsonObject tersimpan{{QStringLiteral("label"), QStringLiteral("Budi sore")},
                                    {QStringLiteral("cart"), asal->keCart()}};
        u.rute("GET", jalurDraft + QStringLiteral("/7"), Jawaban::data(json(tersimpan)));
        u.rute("GET", jalurGrosir, Jawaban::data(grosirOli));

        const std::unique_ptr<NotaDraft> nota = tunggu(nota_draft_api::muatDraftApi(7));
        QCOMPARE(nota->draftId(), std::optional<qint64>(7));
        QCOMPARE(nota->draftLabel(), std::optional<QString>(QStringLiteral("Budi sore")));
        QCOMPARE(nota->unit(), JenisUnit::mobil);
        QCOMPARE(nota->pelanggan()->idApi, std::optional<qint64>(40));
        QCOMPARE(nota->items().size(), asal->items().size());

        // The catalogue parts' prices for this customer; the manual part is left alone.
        const PermintaanTercatat grosir = u.satu(jalurGrosir);
        QCOMPARE(grosir.kueri, QStringLiteral("ids=12%2C11&with_tiers=1&customer_id=40"));
        const ItemNota o = nota->items().at(0);
        QCOMPARE(o.nama, QStringLiteral("Oli mesin"));
        QCOMPARE(o.harga, qint64(58000));
        QCOMPARE(o.hargaList, std::optional<qint64>(65000));
        QCOMPARE(nota->items().at(1).harga, qint64(45000));
    }

    // Prices stay as saved when the wholesale information cannot be had.
    void muatTanpaGrosir_data() {
        QTest::addColumn<Jawaban>("grosir");
        QTest::newRow("galat server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Rusak"));
        QTest::newRow("tidak terbaca") << Jawaban::data(R"({"12":{"price":"58000"}})");
    }
    void muatTanpaGrosir() {
        QFETCH(Jawaban, grosir);
        const QJsonObject tersimpan{{QStringLiteral("cart"), notaCampur()->keCart()}};
        u.rute("GET", jalurDraft + QStringLiteral("/7"), Jawaban::data(json(tersimpan)));
        u.rute("GET", jalurGrosir, grosir);
        const std::unique_ptr<NotaDraft> nota = tunggu(nota_draft_api::muatDraftApi(7));
        QCOMPARE(u.log(jalurGrosir).size(), 1);
        QCOMPARE(nota->items().at(0).harga, qint64(60000));
        QVERIFY(!nota->items().at(0).hargaList);
        QCOMPARE(nota->draftLabel(), std::optional<QString>());
    }

    // No cart: an empty bill, linked all the same; without parts no wholesale request.
    void muatTanpaCart() {
        u.rute("GET", jalurDraft + QStringLiteral("/8"), Jawaban::data(R"({"label":"Kosong"})"));
        const std::unique_ptr<NotaDraft> nota = tunggu(nota_draft_api::muatDraftApi(8));
        QVERIFY(nota->items().isEmpty());
        QCOMPARE(nota->draftId(), std::optional<qint64>(8));
        QCOMPARE(nota->unit(), JenisUnit::motor);
        QVERIFY(u.log(jalurGrosir).isEmpty());
    }

    void muatDariWo() {
        u.rute("GET", jalurDraft + QStringLiteral("/9"),
               Jawaban::data(R"({"cart":{"items":[{"type":"part","id":12,"name":"Oli","price":1,
                                 "qty":1}],"woInfo":{"code":"WO-0012"}}})"));
        const ApiException e = galatApi(nota_draft_api::muatDraftApi(9));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.message, QStringLiteral("Nota ini berasal dari Work Order — bayar langsung dari "
                                           "kartu \"Siap Bayar\", bukan lewat Nota Tersimpan."));
        QVERIFY(u.log(jalurGrosir).isEmpty());
    }

    void muatRusak_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("bukan objek") << QByteArray("[]");
        QTest::newRow("cart daftar") << QByteArray(R"({"cart":[]})");
        QTest::newRow("label angka") << QByteArray(R"({"cart":{},"label":3})");
        QTest::newRow("baris rusak") << QByteArray(R"({"cart":{"items":[{"price":"abc"}]}})");
    }
    void muatRusak() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurDraft + QStringLiteral("/7"), Jawaban::data(data));
        QVERIFY(gagalBaca(nota_draft_api::muatDraftApi(7)));
    }

    // A saved bill whose payment is in doubt is never read anew to be paid under a new id:
    // while a bill holds that payment it is refused, and once none does its bill as it was
    // paid comes back, holding the payment, without a request.
    void muatRaguBayar() {
        auto nota = notaCampur();
        nota->pasangDraft(7, QStringLiteral("Budi sore"));
        const BayarRagu bayar = bayarTakTerbaca(u, *nota);
        QVERIFY(nota->bayarRagu());

        const ApiException e = galatApi(nota_draft_api::muatDraftApi(7));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, QStringLiteral("draft_ragu"));
        QCOMPARE(e.message,
                 QStringLiteral("Pembayaran nota ini mungkin sudah tercatat, dan notanya "
                                "sedang terbuka di kasir. Selesaikan di sana dengan "
                                "Bayar (F9): pembayaran yang sama dikirim ulang."));
        const QList<ItemNota> baris = nota->items();
        nota.reset();
        const std::unique_ptr<NotaDraft> lagi = tunggu(nota_draft_api::muatDraftApi(7));
        QCOMPARE(lagi->draftId(), std::optional<qint64>(7));
        QCOMPARE(lagi->items().size(), baris.size());
        QCOMPARE(lagi->bayarRagu(), std::optional(bayar));
        QVERIFY(u.log(jalurDraft + QStringLiteral("/7")).isEmpty());
        // Another saved bill is read as ever.
        u.rute("GET", jalurDraft + QStringLiteral("/8"),
               Jawaban::data(json({{QStringLiteral("cart"), notaCampur()->keCart()}})));
        QVERIFY(!tunggu(nota_draft_api::muatDraftApi(8))->bayarRagu());
    }

    // Two desks resume one saved bill; this one pays it after the other desk left it as it
    // was, paid it (and deleted it after the sale), or saved a change into it. The read just
    // before the payment lets only the first go on; a change becomes this bill with its own
    // edit applied to the other desk's copy, as for Perbarui, and the next payment goes.
    void bayarDuaMeja_data() {
        QTest::addColumn<QString>("mejaLain");
        QTest::addColumn<QString>("kode"); // of the refusal; empty: none
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("baris"); // of this bill afterwards
        const QStringList sendiri{"Oli mesin 1", "Kampas rem 1", "Baut 4"};
        QTest::newRow("tidak berubah") << QString() << QString() << QString() << sendiri;
        QTest::newRow("dibayar di meja lain")
            << "bayar"
            << "draft_hilang"
            << "Nota tersimpan \u201cPak Budi\u201d sudah tidak ada di server: mungkin sudah "
               "dibayar atau dihapus di kasir lain. Pembayaran tidak dikirim; cek Riwayat "
               "sebelum membayarnya."
            << sendiri;
        QTest::newRow("diubah di meja lain")
            << "ubah"
            << ""
            << "Nota tersimpan \u201cPak Budi\u201d diubah di tempat lain: item Servis ringan "
               "ditambahkan. Di server sekarang: Pak Budi \u00b7 Oli mesin, Kampas rem, Servis "
               "ringan. Pembayaran belum dikirim; perubahan Anda diterapkan pada isi terbaru. "
               "Tutup pembayaran ini, periksa notanya, lalu bayar lagi."
            << QStringList{"Oli mesin 1", "Kampas rem 1", "Servis ringan 1", "Baut 4"};
    }
    void bayarDuaMeja() {
        QFETCH(QString, mejaLain);
        QFETCH(QString, kode);
        QFETCH(QString, teks);
        QFETCH(QStringList, baris);
        auto asal = NotaDraft::langsung();
        asal->tambah(oli());
        asal->tambah(kampas());
        DraftUji draft(u, 9, QStringLiteral("Pak Budi"), asal->keCart());
        const std::unique_ptr<NotaDraft> meja = tunggu(nota_draft_api::muatDraftApi(9));
        meja->tambahManual(2000, JenisItem::part, QStringLiteral("Baut"), 4);
        if (mejaLain == QLatin1String("bayar")) {
            draft.hapus();
        } else if (mejaLain == QLatin1String("ubah")) {
            asal->tambah(servis());
            draft.ubahCart(asal->keCart());
        }

        std::optional<ApiException> tolak;
        std::optional<nota_draft_api::DraftDiubah> diubah;
        try {
            diubah = tunggu(nota_draft_api::bacaSebelumBayar(meja.get()));
        } catch (const ApiException &e) {
            tolak = e;
        }
        QCOMPARE(tolak ? tolak->code : QString(), kode);
        QCOMPARE(tolak ? tolak->message : diubah ? diubah->teks : QString(), teks);
        QCOMPARE(barisQty(*meja), baris);
        QCOMPARE(meja->draftId(), std::optional<qint64>(9));
        if (kode.isEmpty())
            QVERIFY(!tunggu(nota_draft_api::bacaSebelumBayar(meja.get())));
        QCOMPARE(jumlahPost(), 0);
    }

    // A payment of the saved bill in doubt from another bill of this PC: this bill's payment
    // is refused before any read. The bill in doubt reads nothing: its retry posts what the
    // server may have recorded.
    void bayarSaatRaguDiNotaLain() {
        DraftUji draft(u, 7, QStringLiteral("Budi sore"), notaCampur()->keCart());
        const std::unique_ptr<NotaDraft> meja = tunggu(nota_draft_api::muatDraftApi(7));
        const std::unique_ptr<NotaDraft> lain = tunggu(nota_draft_api::muatDraftApi(7));
        bayarTakTerbaca(u, *lain);
        u.server.bersihkanLog();

        const ApiException e = galatApi(nota_draft_api::bacaSebelumBayar(meja.get()));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, QStringLiteral("draft_ragu"));
        QCOMPARE(e.message,
                 QStringLiteral("Pembayaran nota tersimpan ini dari nota lain di PC ini mungkin "
                                "sudah tercatat. Pembayaran ini tidak dikirim; selesaikan yang "
                                "itu dengan Bayar (F9) di notanya, atau buka lagi dari Nota "
                                "Tersimpan."));
        QVERIFY(!tunggu(nota_draft_api::bacaSebelumBayar(lain.get())));
        QVERIFY(u.server.log().isEmpty());
    }

    // A saved bill's payment is one intent: its request id is made once, from the secure random
    // source, when the bill is first saved, rides in its cart through every Perbarui and comes
    // back with the bill at every desk. A bill saved as new is another intent; a bill an older
    // version saved gets one when it is opened; an emptied bill has none.
    void idBayarSatuPerNota() {
        auto asal = NotaDraft::langsung();
        asal->tambah(oli());
        DraftUji draft(u, 9, QStringLiteral("Pak Budi"), asal->keCart());
        const auto idDiServer = [&draft] {
            return draft.isi()->value(u"cart").toObject().value(u"paymentRequestId").toString();
        };
        QVERIFY(!asal->idBayar());
        tunggu(nota_draft_api::simpanNota(asal.get(), QStringLiteral("Pak Budi")));
        const QString id = asal->idBayar().value_or(QString());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(id).hasMatch());
        QCOMPARE(idDiServer(), id);

        const std::unique_ptr<NotaDraft> mejaA = tunggu(nota_draft_api::muatDraftApi(9));
        const std::unique_ptr<NotaDraft> mejaB = tunggu(nota_draft_api::muatDraftApi(9));
        QCOMPARE(mejaA->idBayar(), std::optional(id));
        QCOMPARE(mejaB->idBayar(), std::optional(id));
        mejaA->tambah(servis());
        tunggu(nota_draft_api::simpanNota(mejaA.get(), std::nullopt));
        QCOMPARE(idDiServer(), id);
        QCOMPARE(mejaA->idBayar(), std::optional(id));

        tunggu(nota_draft_api::simpanNota(mejaB.get(), QStringLiteral("Pak Budi 2"), true));
        QVERIFY(mejaB->idBayar() && *mejaB->idBayar() != id);
        QCOMPARE(idDiServer(), *mejaB->idBayar());

        QJsonObject lama = asal->keCart();
        lama.remove(QStringLiteral("paymentRequestId"));
        draft.ubahCart(lama);
        const std::unique_ptr<NotaDraft> mejaC = tunggu(nota_draft_api::muatDraftApi(9));
        QVERIFY(mejaC->idBayar() && *mejaC->idBayar() != id && *mejaC->idBayar() != idDiServer());
        mejaC->kosongkan();
        QVERIFY(!mejaC->idBayar());
        QVERIFY(!mejaC->keCart().contains(QStringLiteral("paymentRequestId")));
    }

    // Two desks, each on its own PC, pay one saved bill while the first desk's payment is on
    // its way: its reply held by a slow server, or lost. Both post the bill's one request id,
    // so the back office records one sale. The second desk started its payment after that
    // sale was recorded (beyond the stamps' margin) and is told that the bill was paid
    // elsewhere; the first desk, answered at last or on its retry, gets the sale as its own.
    void bayarDuaMejaSekaligus_data() {
        QTest::addColumn<bool>("hilang"); // the first desk's reply is lost, not slow
        QTest::newRow("server lambat") << false;
        QTest::newRow("jawaban pertama hilang") << true;
    }
    void bayarDuaMejaSekaligus() {
        QFETCH(bool, hilang);
        const auto lepas = u.server.lepasSaatKeluar();
        const std::unique_ptr<NotaDraft> tersimpan = notaCampur();
        tersimpan->siapkanIdBayar();
        DraftUji draft(u, 9, QStringLiteral("Pak Budi"), tersimpan->keCart());
        const std::unique_ptr<NotaDraft> mejaA = tunggu(nota_draft_api::muatDraftApi(9));
        const std::unique_ptr<NotaDraft> mejaB = tunggu(nota_draft_api::muatDraftApi(9));
        u.sekarang = jamBayar;
        mejaLain.sekarang = jamBayar.addSecs(3);
        PenjualanUji toko;
        toko.jam = [this] { return u.sekarang; };
        // The network stack resends a post whose connection closed before any reply: while
        // the first desk's replies are lost, its resend's is too.
        bool putusA = hilang;
        toko.gangguan = [&](int meja, Jawaban j) {
            if (meja == 0 && putusA)
                j.gangguan = Gangguan::putus;
            else if (meja == 0 && !hilang && toko.idDiterima().size() == 1)
                j.gangguan = Gangguan::tahan;
            return j;
        };
        toko.pasang(u, 0);
        toko.pasang(mejaLain, 1);

        std::optional<HasilBayar> hasilA;
        std::optional<HasilBayar> hasilB;
        const std::shared_ptr<bool> selesaiA =
            mulaiLepas(bayarDraft(u.klien(), mejaA.get(), &hasilA));
        QVERIFY(putarSampai([&] { return hilang ? *selesaiA : u.server.jumlahTertahan() == 1; }));
        tunggu(bayarDraft(*mejaLain.klien, mejaB.get(), &hasilB));
        if (hilang) {
            QVERIFY(mejaA->bayarRagu());
            putusA = false;
            u.sekarang = jamBayar.addSecs(20);
            tunggu(bayarDraft(u.klien(), mejaA.get(), &hasilA));
        } else {
            u.server.lepasTertahan();
            QVERIFY(putarSampai([&] { return *selesaiA; }));
        }

        QCOMPARE(toko.penjualan().size(), 1);
        for (const QString &id : toko.idDiterima())
            QCOMPARE(id, *mejaA->idBayar());
        QVERIFY(hasilA && hasilB);
        QCOMPARE(hasilA->kode, QStringLiteral("INV-1"));
        QCOMPARE(hasilB->kode, QStringLiteral("INV-1"));
        QVERIFY(!hasilA->dibayarLain);
        QVERIFY(hasilB->dibayarLain);
        QCOMPARE(kasir_api::teksDibayarLain(hasilB->kode),
                 QStringLiteral("Nota ini sudah dibayar di kasir lain sebagai INV-1; tidak ada "
                                "pembayaran baru"));
        QVERIFY(!mejaA->bayarRagu() && !mejaB->bayarRagu());
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("penjualan")).isEmpty());
    }

    // Only a saved bill's request id is shared: a payment posted under an id of its own (a
    // direct sale, or a saved bill an older version journalled) is answered with its own sale,
    // however far its stamp is from this PC's idea of the server's clock.
    void bayarIdSendiri() {
        PenjualanUji toko;
        toko.jam = [this] { return u.sekarang.addSecs(-3600); };
        toko.pasang(u);
        const std::unique_ptr<NotaDraft> nota = notaCampur();
        nota->pasangDraft(9, QStringLiteral("Pak Budi"));
        const BayarRagu bayar = bayarTunai(*nota, kasir_api::idPermintaanBaru());
        const HasilBayar h = tunggu(
            kasir_api::bayarTercatat(u.klien(), nota->penahanRagu(), nota->keJurnal(), bayar));
        QCOMPARE(h.kode, QStringLiteral("INV-1"));
        QVERIFY(!h.dibayarLain);
    }

    void muatTidakAda() {
        u.rute("GET", jalurDraft + QStringLiteral("/7"),
               Jawaban::galat(404, QStringLiteral("draft_not_found"), QStringLiteral("Tidak ada")));
        const ApiException e = galatApi(nota_draft_api::muatDraftApi(7));
        QCOMPARE(e.status, 404);
        QCOMPARE(e.code, QStringLiteral("draft_not_found"));
    }

    // ---- deleting

    void hapus() {
        u.rute("DELETE", jalurDraft + QStringLiteral("/7"), Jawaban::data(R"("apa saja")"));
        tunggu(nota_draft_api::hapusDraftApi(7));
        QCOMPARE(u.satu(jalurDraft + QStringLiteral("/7")).metode, QByteArray("DELETE"));

        u.rute("DELETE", jalurDraft + QStringLiteral("/7"),
               Jawaban::galat(403, QStringLiteral("forbidden"), QStringLiteral("Tidak boleh")));
        QCOMPARE(galatApi(nota_draft_api::hapusDraftApi(7)).message, QStringLiteral("Tidak boleh"));
    }

    // The clean-up after a sale is a write of its own, journalled until the server confirms the
    // saved bill gone: deleted, or gone already (another desk paid it under the same request id
    // and cleaned up). Until then the list shows it paid and it is neither resumed nor paid.
    void hapusSetelahBayar_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("tertunda");
        QTest::newRow("terhapus") << Jawaban::data("null") << false;
        QTest::newRow("sudah tidak ada")
            << Jawaban::galat(404, QStringLiteral("draft_not_found"), QStringLiteral("Tidak ada"))
            << false;
        QTest::newRow("ditolak") << Jawaban::galat(403, QStringLiteral("forbidden"),
                                                   QStringLiteral("Tidak boleh"))
                                 << true;
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("putus") << putus << true;
    }
    void hapusSetelahBayar() {
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, tertunda);
        DraftUji draft(u, 9, QStringLiteral("Pak Budi"), notaCampur()->keCart());
        const std::unique_ptr<NotaDraft> meja = tunggu(nota_draft_api::muatDraftApi(9));
        u.rute("DELETE", jalurDraft + QStringLiteral("/9"), jawaban);
        tunggu(nota_draft_api::hapusSetelahBayar(9, QStringLiteral("Pak Budi"),
                                                 QStringLiteral("INV-7")));
        QCOMPARE(u.jumlah("DELETE", jalurDraft + QStringLiteral("/9")), 1);
        QCOMPARE(jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).size(),
                 tertunda ? 1 : 0);
        if (!tertunda)
            return;
        u.rute("DELETE", jalurDraft + QStringLiteral("/9"),
               Jawaban::galat(403, QStringLiteral("forbidden"), QStringLiteral("Tidak boleh")));
        ruteDaftar(draft);
        const QList<RingkasanDraft> daftar = tunggu(nota_draft_api::daftarDraftApi());
        QCOMPARE(daftar.size(), 1);
        QCOMPARE(daftar.first().kodeTerbayar, std::optional<QString>("INV-7"));
        QCOMPARE(nota_draft_api::jumlahDraft().nilai(), 0);
        u.server.bersihkanLog();
        const QString teks = QStringLiteral("Nota ini sudah dibayar sebagai INV-7; tidak ada "
                                            "pembayaran baru. Nota tersimpannya dihapus dari "
                                            "server secepatnya.");
        for (const ApiException &e : {galatApi(nota_draft_api::muatDraftApi(9)),
                                      galatApi(nota_draft_api::bacaSebelumBayar(meja.get()))}) {
            QCOMPARE(e.code, QStringLiteral("draft_terbayar"));
            QCOMPARE(e.message, teks);
        }
        QVERIFY(u.log(jalurDraft + QStringLiteral("/9")).isEmpty());
    }

    // The list is read while the clean-up of a bill just paid is on its way, and the server
    // answers the clean-up first: the bill it listed is gone by the time the list lands, so
    // neither the list nor the count holds it.
    void daftarSaatHapusSetelahBayar() {
        const auto lepas = u.server.lepasSaatKeluar();
        const QString jalurNota = jalurDraft + QStringLiteral("/9");
        u.rute("DELETE", jalurNota, ServerApiUji::tahan(Jawaban::data("null")));
        u.rute("GET", jalurDraft,
               ServerApiUji::tahan(Jawaban::data(R"([{"id":9,"label":"Pak Budi","total":1}])")));
        nota_draft_api::jumlahDraft().setel(1);
        const std::shared_ptr<bool> terhapus = mulaiLepas(nota_draft_api::hapusSetelahBayar(
            9, QStringLiteral("Pak Budi"), QStringLiteral("INV-7")));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        auto daftar = std::make_shared<std::optional<QList<RingkasanDraft>>>();
        [](std::shared_ptr<std::optional<QList<RingkasanDraft>>> d) -> QCoro::Task<void> {
            *d = co_await nota_draft_api::daftarDraftApi();
        }(daftar);
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));
        QVERIFY(u.server.lepasSatu(ServerApiUji::jalur(jalurNota)));
        QVERIFY(putarSampai([&] { return *terhapus; }));
        QVERIFY(u.server.lepasSatu());
        QVERIFY(putarSampai([&] { return daftar->has_value(); }));
        QVERIFY((*daftar)->isEmpty());
        QCOMPARE(nota_draft_api::jumlahDraft().nilai(), 0);
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).isEmpty());
    }

    // The DELETE after a sale fails again and again: every list load, or the journal's check
    // (a sign-in, a sign-out), reads whether the saved bill is still there and only then sends
    // the DELETE again, until the server confirms it gone. A DELETE that took the bill although
    // its reply was lost is never sent twice.
    void hapusDiulang_data() {
        QTest::addColumn<int>("gagal");             // DELETEs dropped before one is answered
        QTest::addColumn<bool>("diamDiam");         // the dropped DELETE took the bill all the same
        QTest::addColumn<bool>("lewatJurnal");      // retried by the journal's check, not the list
        QTest::addColumn<qsizetype>("jumlahHapus"); // DELETEs sent in all
        QTest::newRow("gagal tiga kali") << 3 << false << false << qsizetype(4);
        QTest::newRow("gagal tiga kali, saat masuk") << 3 << false << true << qsizetype(4);
        QTest::newRow("terhapus tanpa jawaban") << 1 << true << false << qsizetype(1);
    }
    void hapusDiulang() {
        QFETCH(int, gagal);
        QFETCH(bool, diamDiam);
        QFETCH(bool, lewatJurnal);
        QFETCH(qsizetype, jumlahHapus);
        DraftUji draft(u, 9, QStringLiteral("Pak Budi"), notaCampur()->keCart());
        ruteDaftar(draft);
        int dikirim = 0;
        u.rute("DELETE", jalurDraft + QStringLiteral("/9"), [&](const PermintaanTercatat &) {
            Jawaban j = Jawaban::data("null");
            if (++dikirim <= gagal)
                j.gangguan = Gangguan::putus;
            if (j.gangguan == Gangguan::tidakAda || diamDiam)
                draft.hapus();
            return j;
        });
        tunggu(nota_draft_api::hapusSetelahBayar(9, QStringLiteral("Pak Budi"),
                                                 QStringLiteral("INV-7")));
        for (int muat = 0; muat < 4; ++muat) {
            if (lewatJurnal) {
                const bool tertunda =
                    !jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).isEmpty();
                const QList<jurnal_ragu::Laporan> laporan = tunggu(jurnal_ragu::periksaSemua());
                const bool terhapus = dikirim > gagal;
                QCOMPARE(laporan.size(), tertunda ? 1 : 0);
                if (tertunda)
                    QCOMPARE(laporan.first().teks,
                             QStringLiteral("Nota tersimpan \u201cPak Budi\u201d (INV-7) sudah "
                                            "dibayar") +
                                 (terhapus ? QStringLiteral(" dan kini terhapus dari Nota "
                                                            "Tersimpan.")
                                           : QStringLiteral(" tetapi belum terhapus dari server; "
                                                            "penghapusannya dicoba lagi saat "
                                                            "Nota Tersimpan dibuka.")));
            }
            const QList<RingkasanDraft> daftar = tunggu(nota_draft_api::daftarDraftApi());
            const bool masih = dikirim <= gagal && !diamDiam;
            QCOMPARE(daftar.size(), masih ? 1 : 0);
            if (masih)
                QCOMPARE(daftar.first().kodeTerbayar, std::optional<QString>("INV-7"));
        }
        QVERIFY(!draft.isi());
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("nota_terbayar")).isEmpty());
        // Every DELETE after the first follows a read that found the bill still there.
        const QList<PermintaanTercatat> satu = u.log(jalurDraft + QStringLiteral("/9"));
        QCOMPARE(u.jumlah("DELETE", jalurDraft + QStringLiteral("/9")), jumlahHapus);
        for (qsizetype i = 1; i < satu.size(); ++i)
            if (satu.at(i).metode == "DELETE")
                QCOMPARE(satu.at(i - 1).metode, QByteArray("GET"));
    }

    // ---- wholesale information

    void grosirKueri_data() {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<std::optional<qint64>>("pelanggan");
        QTest::addColumn<QString>("kueri");
        QTest::newRow("dengan pelanggan")
            << QList<qint64>{11, 12} << std::optional<qint64>(40)
            << QStringLiteral("ids=11%2C12&with_tiers=1&customer_id=40");
        QTest::newRow("tanpa pelanggan") << QList<qint64>{11} << std::optional<qint64>()
                                         << QStringLiteral("ids=11&with_tiers=1");
    }
    void grosirKueri() {
        QFETCH(QList<qint64>, ids);
        QFETCH(std::optional<qint64>, pelanggan);
        QFETCH(QString, kueri);
        tunggu(nota_draft_api::muatInfoGrosirApi(u.klien(), ids, pelanggan));
        const PermintaanTercatat p = u.satu(jalurGrosir);
        QCOMPARE(p.metode, QByteArray("GET"));
        QCOMPARE(p.kueri, kueri);
    }

    void grosirTanpaId() {
        QVERIFY(tunggu(nota_draft_api::muatInfoGrosirApi(u.klien(), {}, 40)).isEmpty());
        QVERIFY(u.server.log().isEmpty());
    }

    void grosirDibaca() {
        u.rute("GET", jalurGrosir, Jawaban::data(R"({
            "11":{"list_price":65000.5,"price":58000.4,
                  "tiers":[{"min_qty":3,"discount_percent":10},{"min_qty":"x"}],
                  "default_discount":{"type":"nominal","value":2500}},
            "12":{"list_price":1000,"price":900,"default_discount":null},
            "13":{"list_price":1000,"price":900},
            "abc":{"list_price":1,"price":1},
            "14":5})"));
        const QHash<qint64, InfoGrosir> info =
            tunggu(nota_draft_api::muatInfoGrosirApi(u.klien(), {11, 12, 13, 14}, 40));
        QCOMPARE(info.size(), 3);
        const InfoGrosir a = info.value(11);
        QCOMPARE(a.hargaList, qint64(65001));
        QCOMPARE(a.harga, qint64(58000));
        QCOMPARE(a.tingkat, (QList<TingkatGrosir>{{3, 10}}));
        QVERIFY(a.adaDiskonDefault);
        QCOMPARE(a.tipe, std::optional<QString>(QStringLiteral("nominal")));
        QCOMPARE(a.nilai, 2500.0);
        // Present but null is present: the part has a catalogue discount of no value.
        QVERIFY(info.value(12).adaDiskonDefault);
        QCOMPARE(info.value(12).tipe, std::optional<QString>());
        QCOMPARE(info.value(12).nilai, 0.0);
        QVERIFY(!info.value(13).adaDiskonDefault);
        QVERIFY(info.value(13).tingkat.isEmpty());
    }

    void grosirBukanObjek_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("daftar") << QByteArray(R"([{"list_price":1,"price":1}])");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("angka") << QByteArray("3");
    }
    void grosirBukanObjek() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurGrosir, Jawaban::data(data));
        QVERIFY(tunggu(nota_draft_api::muatInfoGrosirApi(u.klien(), {11}, std::nullopt)).isEmpty());
    }

    void grosirRusak_data() {
        QTest::addColumn<QByteArray>("anggota");
        QTest::newRow("tanpa harga") << QByteArray(R"({"list_price":1000})");
        QTest::newRow("harga list teks") << QByteArray(R"({"list_price":"1000","price":900})");
        QTest::newRow("tipe diskon angka")
            << QByteArray(R"({"list_price":1000,"price":900,"default_discount":{"type":1}})");
        QTest::newRow("nilai diskon teks")
            << QByteArray(R"({"list_price":1000,"price":900,"default_discount":{"value":"5"}})");
    }
    void grosirRusak() {
        QFETCH(QByteArray, anggota);
        u.rute("GET", jalurGrosir, Jawaban::data(R"({"11":)" + anggota + "}"));
        QVERIFY(gagalBaca(nota_draft_api::muatInfoGrosirApi(u.klien(), {11}, std::nullopt)));
    }

    // ---- refreshing the tiers of a bill

    // The catalogue parts outside packages are asked for the bill's customer; the
    // answer changes their prices.
    void segarkan() {
        u.rute("GET", jalurGrosir, Jawaban::data(grosirOli));
        auto nota = notaCampur();
        QSignalSpy berubah(nota.get(), &NotaDraft::berubah);
        tunggu(nota_draft_api::segarkanTingkatDraft(nota.get()));
        QCOMPARE(u.satu(jalurGrosir).kueri,
                 QStringLiteral("ids=12%2C11&with_tiers=1&customer_id=40"));
        QCOMPARE(berubah.count(), 1);
        QCOMPARE(nota->items().at(0).harga, qint64(58000));

        // Without a customer the list prices are asked; a bill without parts asks nothing.
        nota->setPelanggan(std::nullopt);
        u.server.bersihkanLog();
        tunggu(nota_draft_api::segarkanTingkatDraft(nota.get()));
        QCOMPARE(u.satu(jalurGrosir).kueri, QStringLiteral("ids=12%2C11&with_tiers=1"));

        auto jasaSaja = NotaDraft::langsung();
        jasaSaja->tambah(servis());
        u.server.bersihkanLog();
        tunggu(nota_draft_api::segarkanTingkatDraft(jasaSaja.get()));
        QVERIFY(u.server.log().isEmpty());
    }

    void segarkanGagal() {
        u.rute("GET", jalurGrosir,
               Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("x")));
        auto nota = notaCampur();
        const QList<ItemNota> sebelum = nota->items();
        QSignalSpy berubah(nota.get(), &NotaDraft::berubah);
        tunggu(nota_draft_api::segarkanTingkatDraft(nota.get()));
        QCOMPARE(berubah.count(), 0);
        QCOMPARE(nota->items().at(0).harga, sebelum.at(0).harga);
    }

    // The customer changed while the prices for the former one were on their way: those
    // prices are not this customer's and change nothing.
    void segarkanPelangganBerganti() {
        u.rute("GET", jalurGrosir, ServerApiUji::tunda(Jawaban::data(grosirOli), 300));
        auto nota = notaCampur();
        const auto selesai = mulaiLepas(nota_draft_api::segarkanTingkatDraft(nota.get()));
        QVERIFY(putarSampai([&] { return u.log(jalurGrosir).size() == 1; }));
        nota->setPelanggan(Pelanggan{
            .kunci = QStringLiteral("api-41"), .nama = QStringLiteral("Sari"), .idApi = 41});
        QSignalSpy berubah(nota.get(), &NotaDraft::berubah);
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(berubah.count(), 0);
        QCOMPARE(nota->items().at(0).harga, qint64(60000));
    }

    // The bill is gone when the reply arrives: it is left alone.
    void segarkanNotaHilang() {
        u.rute("GET", jalurGrosir, ServerApiUji::tunda(Jawaban::data(grosirOli), 200));
        auto nota = notaCampur();
        const auto selesai = mulaiLepas(nota_draft_api::segarkanTingkatDraft(nota.get()));
        QVERIFY(putarSampai([&] { return u.log(jalurGrosir).size() == 1; }));
        nota.reset();
        QVERIFY(putarSampai([&] { return *selesai; }));
    }
};

QTEST_GUILESS_MAIN(UjiNotaDraftApi)
#include "nota_draft_api_test.moc"
