// The changes made to a work order against the loopback server: what each sends,
// the busy flag and the forced reload around it on every path, the start with and
// without a mechanic, ticks, and changes whose reply is lost: sent once, the list read
// back, the shared text, a cancel or warranty claim the server made told as made, a note
// the read-back notes hold counted as recorded; edits the work order already holds are not
// sent.

#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "utils/format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(BarisUbahItem)
Q_DECLARE_METATYPE(HasilGaransi)
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::function<QCoro::Task<void>()>)
Q_DECLARE_METATYPE(std::function<QCoro::Task<wo_api::HasilUbah>(WorkOrder)>)

namespace {

using Aksi = std::function<QCoro::Task<void>()>;

const QString jalurWo = QStringLiteral("/work-orders");
// WO-0005 in work with Andi, at 12200 km, with a complaint and two lines with server ids;
// WO-0006 queued without a mechanic.
const QByteArray daftarJson =
    R"([{"id":5,"code":"WO-0005","stage":"work","mechanic":{"name":"Andi"},
        "odometer":12200,"complaint":"mesin mati",
        "items":[{"id":81,"name":"Servis rem","type":"jasa","price":80000,"qty":1},
                 {"id":82,"name":"Kampas rem","price":45000,"qty":2,"done":true}]},
       {"id":6,"code":"WO-0006","stage":"queue"}])";

QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// A change the server records and then answers with a closed connection.
Penangan catatLaluPutus(std::shared_ptr<int> tercatat) {
    return [tercatat](const PermintaanTercatat &) {
        ++*tercatat;
        return putus();
    };
}

// Work order `id` of the list `json`, read alone as an edit reads it before it sends.
Jawaban satuDari(const QByteArray &json, qint64 id) {
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        if (v[u"id"].toInteger() == id)
            return Jawaban::data(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return Jawaban::galat(404, QStringLiteral("tidak_ditemukan"), QStringLiteral("Tidak ada."));
}

WorkOrder cari(const QString &kode) {
    return wo_state::cariWo(kode).value();
}

using Ubah = std::function<QCoro::Task<wo_api::HasilUbah>(WorkOrder)>;

// An edit of WO-0005 as a change of the tables whose answer is not looked at.
Aksi ubahWo5(Ubah ubah) {
    return [ubah]() -> QCoro::Task<void> { co_await ubah(cari(QStringLiteral("WO-0005"))); };
}

} // namespace

class UjiWoApiAksi : public QObject {
    Q_OBJECT
    LayananUji u;
    // woSibuk as each change request arrived, in order.
    QList<bool> sibukSaatKirim;

    QList<PermintaanTercatat> ubahan() const {
        QList<PermintaanTercatat> hasil;
        for (const PermintaanTercatat &p : u.server.log())
            if (p.metode != "GET")
                hasil.append(p);
        return hasil;
    }
    qsizetype jumlahMuat() const { return u.log(jalurWo).size(); }
    void ruteUbah(const QByteArray &metode, const QString &sub, const Jawaban &j) {
        u.rute(metode, sub, [this, j](const PermintaanTercatat &) {
            sibukSaatKirim.append(wo_api::woSibuk().nilai());
            return j;
        });
    }
    // The list, and each of its work orders read alone as an edit reads it before it sends.
    void sajikan(const QByteArray &json) {
        u.rute("GET", jalurWo, Jawaban::data(json));
        for (const qint64 id : {5, 6})
            u.rute("GET", jalurWo + u'/' + QString::number(id), satuDari(json, id));
    }
    void muatAwal() {
        sajikan(daftarJson);
        tunggu(wo_api::muatUlangWo(true));
        u.server.bersihkanLog();
    }

private Q_SLOTS:
    void initTestCase() { u.pasang(QStringLiteral("Brenvik POS uji wo_api aksi")); }

    void init() {
        wo_api::bersihkanDataWo();
        sibukSaatKirim.clear();
        muatAwal();
        for (const char *a : {"assign-mechanic", "advance", "hold", "cancel", "notes"})
            for (const char *id : {"5", "6"})
                ruteUbah("POST", QStringLiteral("/work-orders/%1/%2").arg(id, a),
                         Jawaban::data("{}"));
        for (const char *a : {"items", "complaint", "odometer"})
            ruteUbah("PUT", QStringLiteral("/work-orders/5/") + QLatin1String(a),
                     Jawaban::data("{}"));
    }

    void kirim_data() {
        QTest::addColumn<Aksi>("aksi");
        QTest::addColumn<QStringList>("jalur"); // "<method> <path>" in order
        QTest::addColumn<QList<QJsonObject>>("badan");
        QTest::addColumn<bool>("dibungkus");
        const QJsonObject kosong;
        const auto wo5 = [] { return cari(QStringLiteral("WO-0005")); };
        const auto wo6 = [] { return cari(QStringLiteral("WO-0006")); };

        QTest::newRow("mulai bermekanik: hanya advance")
            << Aksi([=] { return wo_api::aksiMulai(wo5(), QStringLiteral("Budi"), 9); })
            << QStringList{"POST /work-orders/5/advance"} << QList<QJsonObject>{kosong} << true;
        QTest::newRow("mulai tanpa mekanik: pengguna jadi mekanik")
            << Aksi([=] { return wo_api::aksiMulai(wo6(), QStringLiteral("Budi"), 9); })
            << QStringList{"POST /work-orders/6/assign-mechanic", "POST /work-orders/6/advance"}
            << QList<QJsonObject>{objekDari(R"({"mechanic_id":9})"), kosong} << true;
        QTest::newRow("tugaskan mekanik") << Aksi([=]() -> QCoro::Task<void> {
            co_await wo_api::aksiTugaskanMekanik(wo6(), 4, QStringLiteral("Dedi"));
        }) << QStringList{"POST /work-orders/6/assign-mechanic"}
                                          << QList<QJsonObject>{objekDari(R"({"mechanic_id":4})")}
                                          << true;
        QTest::newRow("tunggu part tanpa alasan")
            << Aksi([=] { return wo_api::aksiMenungguPart(wo5(), std::nullopt); })
            << QStringList{"POST /work-orders/5/hold"}
            << QList<QJsonObject>{objekDari(R"({"reason":"Menunggu part"})")} << true;
        QTest::newRow("tunggu part alasan spasi")
            << Aksi([=] { return wo_api::aksiMenungguPart(wo5(), QStringLiteral("   ")); })
            << QStringList{"POST /work-orders/5/hold"}
            << QList<QJsonObject>{objekDari(R"({"reason":"Menunggu part"})")} << true;
        QTest::newRow("tunggu part alasan dirapikan")
            << Aksi([=] { return wo_api::aksiMenungguPart(wo5(), QStringLiteral(" kampas ")); })
            << QStringList{"POST /work-orders/5/hold"}
            << QList<QJsonObject>{objekDari(R"({"reason":"kampas"})")} << true;
        QTest::newRow("lanjutkan")
            << Aksi([=] { return wo_api::aksiLanjutkan(wo5()); })
            << QStringList{"POST /work-orders/5/advance"} << QList<QJsonObject>{kosong} << true;
        QTest::newRow("siap bayar")
            << Aksi([=] { return wo_api::aksiSiapBayar(wo5()); })
            << QStringList{"POST /work-orders/5/advance"} << QList<QJsonObject>{kosong} << true;
        QTest::newRow("batalkan") << Aksi([=] {
            return wo_api::aksiBatalkan(wo5(), QStringLiteral(" salah input "));
        }) << QStringList{"POST /work-orders/5/cancel"}
                                  << QList<QJsonObject>{objekDari(R"({"reason":"salah input"})")}
                                  << true;
        QTest::newRow("ubah item") << ubahWo5([](WorkOrder wo) {
            return wo_api::aksiUbahItem(
                wo, {{.jenis = JenisItem::jasa, .idKatalog = 7, .idBaris = 81, .qty = 1.5},
                     {.idBaris = 90, .qty = 2}});
        }) << QStringList{"PUT /work-orders/5/items"}
                                   << QList<QJsonObject>{objekDari(
                                          R"({"lines":[{"type":"jasa","id":7,"qty":1.5},
                    {"manual":true,"item_id":90,"type":"part","qty":2}]})")}
                                   << true;
        QTest::newRow("keluhan dirapikan")
            << ubahWo5([](WorkOrder wo) {
                   return wo_api::aksiUbahKeluhan(wo, QStringLiteral(" rem bunyi "));
               })
            << QStringList{"PUT /work-orders/5/complaint"}
            << QList<QJsonObject>{objekDari(R"({"complaint_text":"rem bunyi"})")} << true;
        QTest::newRow("keluhan kosong tetap dikirim")
            << ubahWo5(
                   [](WorkOrder wo) { return wo_api::aksiUbahKeluhan(wo, QStringLiteral("  ")); })
            << QStringList{"PUT /work-orders/5/complaint"}
            << QList<QJsonObject>{objekDari(R"({"complaint_text":""})")} << true;
        QTest::newRow("odometer") << ubahWo5([](WorkOrder wo) {
            return wo_api::aksiUbahOdometer(wo, 45210);
        }) << QStringList{"PUT /work-orders/5/odometer"}
                                  << QList<QJsonObject>{objekDari(R"({"odometer":45210})")} << true;
        QTest::newRow("catatan dirapikan, tanpa sibuk")
            << Aksi([=] { return wo_api::kirimCatatanWo(wo5(), QStringLiteral(" oli bocor ")); })
            << QStringList{"POST /work-orders/5/notes"}
            << QList<QJsonObject>{objekDari(R"({"note":"oli bocor"})")} << false;
        QTest::newRow("catatan spasi tidak dikirim")
            << Aksi([=] { return wo_api::kirimCatatanWo(wo5(), QStringLiteral("  \t")); })
            << QStringList{} << QList<QJsonObject>{} << false;
    }
    void kirim() {
        QFETCH(Aksi, aksi);
        QFETCH(QStringList, jalur);
        QFETCH(QList<QJsonObject>, badan);
        QFETCH(bool, dibungkus);
        QObject konteks;
        QList<bool> sibuk;
        wo_api::woSibuk().dengar(&konteks, [&] { sibuk.append(wo_api::woSibuk().nilai()); });

        tunggu(aksi());

        QStringList dikirim;
        QList<QJsonObject> isi;
        for (const PermintaanTercatat &p : ubahan()) {
            dikirim.append(QString::fromLatin1(p.metode) + u' ' +
                           p.jalur.mid(ServerApiUji::jalur({}).size()));
            isi.append(QJsonDocument::fromJson(p.badan).object());
        }
        QCOMPARE(dikirim, jalur);
        QCOMPARE(isi, badan);
        QCOMPARE(sibukSaatKirim, QList<bool>(jalur.size(), dibungkus));
        QCOMPARE(sibuk, dibungkus ? (QList<bool>{true, false}) : QList<bool>());
        // The reload that shows the outcome runs inside the busy flag.
        QCOMPARE(jumlahMuat(), dibungkus ? 1 : 0);
        if (dibungkus)
            QVERIFY(u.server.log().last().metode == "GET");
    }

    void barisJson_data() {
        QTest::addColumn<BarisUbahItem>("baris");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("manual yang ada")
            << BarisUbahItem{.idBaris = 90, .qty = 3}
            << QByteArray(R"({"manual":true,"item_id":90,"type":"part","qty":3})");
        QTest::newRow("baru dari katalog, qty bulat")
            << BarisUbahItem{.jenis = JenisItem::jasa, .idKatalog = 7, .qty = 2.0}
            << QByteArray(R"({"type":"jasa","id":7,"qty":2})");
        QTest::newRow("manual baru tanpa id")
            << BarisUbahItem{.qty = 1.5} << QByteArray(R"({"type":"part","id":null,"qty":1.5})");
        QTest::newRow("diskon tak disentuh") << BarisUbahItem{.idKatalog = 3,
                                                              .idBaris = 81,
                                                              .modeDiskon = ModeDiskon::rupiah,
                                                              .nilaiDiskon = 5000}
                                             << QByteArray(R"({"type":"part","id":3,"qty":1})");
        QTest::newRow("diskon dihapus")
            << BarisUbahItem{.idKatalog = 3, .diskonDiubah = true}
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":null,"discount_value":0})");
        QTest::newRow("diskon nol dihapus")
            << BarisUbahItem{.idKatalog = 3,
                             .diskonDiubah = true,
                             .modeDiskon = ModeDiskon::persen,
                             .nilaiDiskon = 0}
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":null,"discount_value":0})");
        const auto diskon = [](ModeDiskon m, double v) {
            return BarisUbahItem{
                .idKatalog = 3, .diskonDiubah = true, .modeDiskon = m, .nilaiDiskon = v};
        };
        QTest::newRow("rupiah 12,5 jadi 13")
            << diskon(ModeDiskon::rupiah, 12.5)
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":"nominal","discount_value":13})");
        QTest::newRow("rupiah 12,4 jadi 12")
            << diskon(ModeDiskon::rupiah, 12.4)
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":"nominal","discount_value":12})");
        QTest::newRow("persen 12,5 tetap")
            << diskon(ModeDiskon::persen, 12.5)
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":"persen","discount_value":12.5})");
        QTest::newRow("persen 10,0 jadi 10")
            << diskon(ModeDiskon::persen, 10.0)
            << QByteArray(
                   R"({"type":"part","id":3,"qty":1,"discount_type":"persen","discount_value":10})");
    }
    void barisJson() {
        QFETCH(BarisUbahItem, baris);
        QFETCH(QByteArray, json);
        // The exact text: the documented key order, whole numbers as integers (not 2.0).
        QCOMPARE(baris.json().teks(), json);
    }

    void mulaiTanpaIdPengguna() {
        // Refused inside the busy flag, with the reload, before anything is posted.
        const ApiException e = galatApi(wo_api::aksiMulai(cari(QStringLiteral("WO-0006")),
                                                          QStringLiteral("Budi"), std::nullopt));
        QCOMPARE(e.status, 400);
        QCOMPARE(e.code, QStringLiteral("tanpa_id"));
        QCOMPARE(e.message, QStringLiteral("ID mekanik tidak diketahui."));
        QVERIFY(ubahan().isEmpty());
        QCOMPARE(jumlahMuat(), 1);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    void tugaskanTanpaId() {
        QObject konteks;
        int sibuk = 0;
        wo_api::woSibuk().dengar(&konteks, [&] { ++sibuk; });
        const ApiException e = galatApi(wo_api::aksiTugaskanMekanik(
            cari(QStringLiteral("WO-0006")), std::nullopt, QStringLiteral("Dedi")));
        QCOMPARE(e.code, QStringLiteral("tanpa_id"));
        QVERIFY(u.server.log().isEmpty());
        QCOMPARE(sibuk, 0);
    }

    void ditolakTetapDimuatUlang_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("ditolak") << Jawaban::galat(409, QStringLiteral("tahap"),
                                                   QStringLiteral("Tahap sudah berubah."))
                                 << "Tahap sudah berubah.";
        QTest::newRow("putus") << putus() << kiriman::teksDimuatUlang;
        QTest::newRow("tak terbaca") << Jawaban::json(200, "[1,2") << kiriman::teksDimuatUlang;
    }
    void ditolakTetapDimuatUlang() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        ruteUbah("POST", QStringLiteral("/work-orders/5/hold"), jawaban);
        // The server's state after the refusal: the work order waits for parts after all.
        u.rute("GET", jalurWo, Jawaban::data(R"([{"id":5,"code":"WO-0005","stage":"hold"}])"));
        const ApiException e =
            galatApi(wo_api::aksiMenungguPart(cari(QStringLiteral("WO-0005")), std::nullopt));
        QCOMPARE(e.message, pesan);
        QCOMPARE(ubahan().size(), 1);
        QCOMPARE(jumlahMuat(), 1);
        QCOMPARE(cari(QStringLiteral("WO-0005")).tahap, TahapWo::menungguPart);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    void aksiSaatMuatLambat() {
        // A timed load is under way with the old stage when the advance goes out: its
        // list must not be the last word, the forced reload runs after it.
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurWo, [n](const PermintaanTercatat &) {
            if (++*n == 1)
                return ServerApiUji::tahan(Jawaban::data(daftarJson));
            return Jawaban::data(R"([{"id":5,"code":"WO-0005","stage":"ready"}])");
        });
        const auto lepas = u.server.lepasSaatKeluar();
        const std::shared_ptr<bool> lambat = mulaiLepas(wo_api::muatUlangWo(true));
        QVERIFY(putarSampai([&] { return jumlahMuat() == 1; }));
        const auto aksi = mulaiLepas(wo_api::aksiSiapBayar(cari(QStringLiteral("WO-0005"))));
        // The advance has been answered and waits on the running load only.
        QVERIFY(putarSampai([&] { return ubahan().size() == 1 && u.hanyaTertahan(); }));
        QVERIFY(!*aksi);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *aksi; }));
        QVERIFY(*lambat);
        QCOMPARE(sibukSaatKirim, QList<bool>{true});
        QCOMPARE(jumlahMuat(), 2);
        QCOMPARE(cari(QStringLiteral("WO-0005")).tahap, TahapWo::siapBayar);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    void garansi_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QByteArray>("bacaKembali"); // the work order read back; empty: not read
        QTest::addColumn<HasilGaransi>("hasil");
        QTest::newRow("beban dibulatkan") << Jawaban::data(R"({"amount":125000.5})") << QByteArray()
                                          << HasilGaransi{.beban = 125001};
        QTest::newRow("ditolak") << Jawaban::galat(422, QStringLiteral("stok"),
                                                   QStringLiteral("Stok kurang."))
                                 << QByteArray()
                                 << HasilGaransi{.galat = QStringLiteral("Stok kurang.")};
        QTest::newRow("putus, belum selesai")
            << putus() << QByteArray(R"({"id":5,"code":"WO-0005","stage":"ready",
                                         "warranty":{"reason":"Bocor"}})")
            << HasilGaransi{.galat = kiriman::teksDimuatUlang};
        // The server finished the claim before the connection dropped: it is finished, with
        // the expense it booked.
        QTest::newRow("selesai lalu putus")
            << putus() << QByteArray(R"({"id":5,"code":"WO-0005","stage":"done",
               "warranty":{"reason":"Bocor","finished":true,"expense_amount":98000}})")
            << HasilGaransi{.beban = 98000};
    }
    void garansi() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QByteArray, bacaKembali);
        QFETCH(HasilGaransi, hasil);
        ruteUbah("POST", QStringLiteral("/work-orders/5/finish-warranty"), jawaban);
        u.rute("GET", jalurWo + QStringLiteral("/5"), Jawaban::data(bacaKembali));
        const HasilGaransi h =
            tunggu(wo_api::aksiSelesaikanGaransi(cari(QStringLiteral("WO-0005"))));
        QCOMPARE(h, hasil);
        QCOMPARE(u.log(jalurWo + QStringLiteral("/5")).size(), bacaKembali.isEmpty() ? 0 : 1);
        QCOMPARE(sibukSaatKirim, QList<bool>{true});
        QCOMPARE(jumlahMuat(), 1);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    // An edit whose value the work order as read already holds is not sent: the server
    // would note a change that changes nothing.
    void ubahanSamaTidakDikirim_data() {
        QTest::addColumn<Ubah>("ubah");
        QTest::newRow("odometer") << Ubah(
            [](WorkOrder wo) { return wo_api::aksiUbahOdometer(wo, 12200); });
        QTest::newRow("keluhan, spasi di tepi") << Ubah([](WorkOrder wo) {
            return wo_api::aksiUbahKeluhan(wo, QStringLiteral(" mesin mati "));
        });
        QTest::newRow("mekanik yang sama") << Ubah([](WorkOrder wo) {
            return wo_api::aksiTugaskanMekanik(wo, 3, QStringLiteral("Andi"));
        });
        QTest::newRow("item yang sama") << Ubah([](WorkOrder wo) {
            return wo_api::aksiUbahItem(wo, {{.jenis = JenisItem::jasa, .idBaris = 81, .qty = 1},
                                             {.idBaris = 82, .qty = 2}});
        });
    }
    void ubahanSamaTidakDikirim() {
        QFETCH(Ubah, ubah);
        QObject konteks;
        int sibuk = 0;
        wo_api::woSibuk().dengar(&konteks, [&] { ++sibuk; });
        QCOMPARE(tunggu(ubah(cari(QStringLiteral("WO-0005")))), wo_api::HasilUbah::sudahAda);
        QCOMPARE(u.server.log().size(), 1);
        QCOMPARE(u.jumlah("GET", jalurWo + QStringLiteral("/5")), 1);
        QCOMPARE(sibuk, 2); // the read runs inside the busy flag
    }

    // After an edit whose reply was lost, the same edit again with the caller's copy from
    // before it (the panel's, until its page reloads) sends nothing when the server
    // recorded the first: what decides is the work order as read just before. Nothing goes
    // out while it cannot be read.
    void ubahanUlangSetelahPutus_data() {
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<Ubah>("ubah");
        QTest::addColumn<QByteArray>("dari"); // of the work order's JSON, once recorded
        QTest::addColumn<QByteArray>("jadi");
        QTest::addColumn<bool>("muatGagal");
        struct Baris {
            const char *nama;
            QString jalur;
            Ubah ubah;
            QByteArray dari, jadi;
        };
        const QList<Baris> daftar{
            {"odometer", "/work-orders/5/odometer",
             [](WorkOrder wo) { return wo_api::aksiUbahOdometer(wo, 12500); },
             R"("odometer":12200)", R"("odometer":12500)"},
            {"keluhan", "/work-orders/5/complaint",
             [](WorkOrder wo) { return wo_api::aksiUbahKeluhan(wo, QStringLiteral("rem bunyi")); },
             R"("complaint":"mesin mati")", R"("complaint":"rem bunyi")"},
            {"mekanik", "/work-orders/5/assign-mechanic",
             [](WorkOrder wo) {
                 return wo_api::aksiTugaskanMekanik(wo, 4, QStringLiteral("Dedi"));
             },
             R"("name":"Andi")", R"("name":"Dedi")"},
            // The first line at 1.5 hours, a new part line from the catalogue for the second.
            {"item", "/work-orders/5/items",
             [](WorkOrder wo) {
                 return wo_api::aksiUbahItem(wo,
                                             {{.jenis = JenisItem::jasa, .idBaris = 81, .qty = 1.5},
                                              {.idKatalog = 7, .qty = 1}});
             },
             R"("qty":1},
                 {"id":82,"name":"Kampas rem","price":45000,"qty":2,"done":true}])",
             R"("qty":1.5},{"id":90,"name":"Oli","catalog_id":7,"price":5000,"qty":1}])"},
        };
        for (const Baris &b : daftar)
            for (const bool gagal : {false, true})
                QTest::addRow("%s%s", b.nama, gagal ? ", muat gagal" : "")
                    << b.jalur << b.ubah << b.dari << b.jadi << gagal;
    }
    void ubahanUlangSetelahPutus() {
        QFETCH(QString, jalur);
        QFETCH(Ubah, ubah);
        QFETCH(QByteArray, dari);
        QFETCH(QByteArray, jadi);
        QFETCH(bool, muatGagal);
        auto server = std::make_shared<QByteArray>(daftarJson);
        QVERIFY(server->contains(dari));
        auto bisaDibaca = std::make_shared<bool>(!muatGagal);
        u.rute("GET", jalurWo, [server, bisaDibaca](const PermintaanTercatat &) {
            return *bisaDibaca ? Jawaban::data(*server) : putus();
        });
        // The read before the first edit answers; the server fails only after it.
        auto dikirim = std::make_shared<bool>(false);
        u.rute("GET", jalurWo + QStringLiteral("/5"),
               [server, bisaDibaca, dikirim](const PermintaanTercatat &) {
                   return *bisaDibaca || !*dikirim ? satuDari(*server, 5) : putus();
               });
        u.rute(jalur.contains(u"assign") ? "POST" : "PUT", jalur,
               [server, dari, jadi, dikirim](const PermintaanTercatat &) {
                   server->replace(dari, jadi);
                   *dikirim = true;
                   return putus();
               });
        const WorkOrder sebelum = cari(QStringLiteral("WO-0005"));
        QCOMPARE(galatApi(ubah(sebelum)).code, QStringLiteral("hasil_tidak_pasti"));
        if (muatGagal) {
            // Still unreadable: nothing is sent.
            QCOMPARE(galatApi(ubah(sebelum)).message, kiriman::teksTakPasti);
            QCOMPARE(u.log(jalur).size(), 1);
            *bisaDibaca = true;
        }
        const qsizetype dimuat = jumlahMuat();
        QCOMPARE(tunggu(ubah(sebelum)), wo_api::HasilUbah::sudahAda);
        QCOMPARE(u.log(jalur).size(), 1);
        QCOMPARE(jumlahMuat(), dimuat + (muatGagal ? 1 : 0)); // read first only when unknown
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    // An edit whose reply was lost stays in doubt after its own reload; a later load of the
    // list shows the work order as the server holds it and settles it, one that fails keeps
    // it, and nothing is sent again.
    void ubahanRaguLepasSaatMuat() {
        const QString jalur = jalurWo + QStringLiteral("/5/odometer");
        u.rute("PUT", jalur, putus());
        galatApi(wo_api::aksiUbahOdometer(cari(QStringLiteral("WO-0005")), 45210));
        const QStringList ragu = ragu_proses::semua();
        QCOMPARE(ragu.size(), 1);
        u.rute("GET", jalurWo, putus());
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(ragu_proses::semua(), ragu);
        sajikan(daftarJson);
        tunggu(wo_api::muatUlangWo(true));
        QVERIFY(ragu_proses::semua().isEmpty());
        QCOMPARE(u.log(jalur).size(), 1);
    }

    // Another desk changed what an edit replaces after the caller's copy was read: nothing
    // is sent, the refusal names the change and holds the fresh copy, and the edit made on
    // that copy is sent and keeps the other desk's work.
    void salinanLamaDitolak_data() {
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<Ubah>("ubah");
        QTest::addColumn<QByteArray>("dari"); // of the work order's JSON, as the caller read it
        QTest::addColumn<QByteArray>("jadi"); // as the other desk left it
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QJsonObject>("badan"); // of the edit made on the fresh copy
        QTest::newRow("keluhan")
            << QStringLiteral("/work-orders/5/complaint")
            << Ubah([](WorkOrder wo) { return wo_api::aksiUbahKeluhan(wo, QStringLiteral("VERSI LAMA")); })
            << QByteArray(R"("complaint":"mesin mati")") << QByteArray(R"("complaint":"mesin mati, rem bunyi")")
            << QStringLiteral("WO-0005 diubah di tempat lain: keluhan kini “mesin mati, rem bunyi”")
            << objekDari(R"({"complaint_text":"VERSI LAMA"})");
        QTest::newRow("odometer")
            << QStringLiteral("/work-orders/5/odometer")
            << Ubah([](WorkOrder wo) { return wo_api::aksiUbahOdometer(wo, 12300); })
            << QByteArray(R"("odometer":12200)") << QByteArray(R"("odometer":12250)")
            << QStringLiteral("WO-0005 diubah di tempat lain: odometer kini ") + format::kilometer(12250)
            << objekDari(R"({"odometer":12300})");
        QTest::newRow("mekanik")
            << QStringLiteral("/work-orders/5/assign-mechanic")
            << Ubah([](WorkOrder wo) { return wo_api::aksiTugaskanMekanik(wo, 4, QStringLiteral("Dedi")); })
            << QByteArray(R"("name":"Andi")") << QByteArray(R"("name":"Budi")")
            << QStringLiteral("WO-0005 diubah di tempat lain: mekanik kini Budi")
            << objekDari(R"({"mechanic_id":4})");
        // The user's edit: every line kept as it is and a new part line from the catalogue.
        const Ubah tambahOli = [](WorkOrder wo) {
            QList<BarisUbahItem> baris;
            for (const ItemWo &i : std::as_const(wo.items))
                baris.append({.jenis = i.jenis, .idBaris = i.id, .qty = i.qty});
            baris.append({.idKatalog = 7, .qty = 1});
            return wo_api::aksiUbahItem(wo, baris);
        };
        QTest::newRow("item ditambahkan")
            << QStringLiteral("/work-orders/5/items") << tambahOli
            << QByteArray(R"("done":true}])")
            << QByteArray(R"("done":true},{"id":83,"name":"Ganti oli","type":"jasa","price":30000,"qty":1}])")
            << QStringLiteral("WO-0005 diubah di tempat lain: item Ganti oli ditambahkan")
            << objekDari(R"({"lines":[{"manual":true,"item_id":81,"type":"jasa","qty":1},
                                      {"manual":true,"item_id":82,"type":"part","qty":2},
                                      {"manual":true,"item_id":83,"type":"jasa","qty":1},
                                      {"type":"part","id":7,"qty":1}]})");
        QTest::newRow("item dihapus dan diubah")
            << QStringLiteral("/work-orders/5/items") << tambahOli
            << QByteArray(R"("qty":1},
                 {"id":82,"name":"Kampas rem","price":45000,"qty":2,"done":true}])")
            << QByteArray(R"("qty":2}])")
            << QStringLiteral("WO-0005 diubah di tempat lain: item Servis rem diubah; item Kampas rem dihapus")
            << objekDari(R"({"lines":[{"manual":true,"item_id":81,"type":"jasa","qty":2},
                                      {"type":"part","id":7,"qty":1}]})");
    }
    void salinanLamaDitolak() {
        QFETCH(QString, jalur);
        QFETCH(Ubah, ubah);
        QFETCH(QByteArray, dari);
        QFETCH(QByteArray, jadi);
        QFETCH(QString, pesan);
        QFETCH(QJsonObject, badan);
        const WorkOrder lama = cari(QStringLiteral("WO-0005"));
        QByteArray lain = daftarJson;
        QVERIFY(lain.contains(dari));
        sajikan(lain.replace(dari, jadi));

        wo_api::WoBerubah tolak(lama, {}, {});
        try {
            tunggu(ubah(lama));
            QFAIL("salinan lama dikirim");
        } catch (const wo_api::WoBerubah &e) {
            tolak = e;
        }
        QCOMPARE(tolak.message, pesan);
        QVERIFY(ubahan().isEmpty());
        QVERIFY(!wo_api::woSibuk().nilai());

        QCOMPARE(tunggu(ubah(tolak.segar)), wo_api::HasilUbah::terkirim);
        QCOMPARE(ubahan().size(), 1);
        QCOMPARE(ubahan().first().jalur, ServerApiUji::jalur(jalur));
        QCOMPARE(objekDari(ubahan().first().badan), badan);
    }

    void majuPutusTahapBelumPasti() {
        // A timed load is running when the advance loses its reply, and the reload after
        // it fails: neither shows the stage the server has now.
        const QString kode = QStringLiteral("WO-0005");
        ruteUbah("POST", QStringLiteral("/work-orders/5/advance"), putus());
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurWo, [n](const PermintaanTercatat &) {
            if (++*n == 1)
                return ServerApiUji::tunda(Jawaban::data(daftarJson), 400);
            return Jawaban::galat(503, QStringLiteral("sibuk"), QStringLiteral("Server sibuk."));
        });
        const std::shared_ptr<bool> lambat = mulaiLepas(wo_api::muatUlangWo(true));
        QVERIFY(putarSampai([&] { return *n == 1; }));
        QCOMPARE(galatApi(wo_api::aksiSiapBayar(cari(kode))).status, 0);
        QVERIFY(*lambat);
        QCOMPARE(*n, 2);
        QCOMPARE(ubahan().size(), 1); // never sent twice
        QVERIFY(wo_api::tahapBelumPasti(kode));
        QVERIFY(!wo_api::tahapBelumPasti(QStringLiteral("WO-0006")));

        u.rute("GET", jalurWo, Jawaban::data(daftarJson));
        tunggu(wo_api::muatUlangWo(true));
        QVERIFY(!wo_api::tahapBelumPasti(kode));
    }

    void majuPutusLaluMuatBerhasil() {
        // The wrapper's own reload shows the server's stage: nothing stays unknown.
        ruteUbah("POST", QStringLiteral("/work-orders/5/advance"), putus());
        QCOMPARE(galatApi(wo_api::aksiSiapBayar(cari(QStringLiteral("WO-0005")))).status, 0);
        QVERIFY(!wo_api::tahapBelumPasti(QStringLiteral("WO-0005")));
    }

    // A change whose reply is lost after the server recorded it: sent once, the list read
    // back, the shared text; when the read back fails too, the work order stays marked.
    void ubahanTakPasti_data() {
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<Aksi>("aksi");
        QTest::addColumn<bool>("muatGagal");
        const auto wo5 = [] { return cari(QStringLiteral("WO-0005")); };
        const auto wo6 = [] { return cari(QStringLiteral("WO-0006")); };
        struct Baris {
            const char *nama;
            QByteArray metode;
            QString jalur;
            Aksi aksi;
        };
        const QList<Baris> daftar{
            {"tugaskan", "POST", "/work-orders/6/assign-mechanic",
             [=]() -> QCoro::Task<void> {
                 co_await wo_api::aksiTugaskanMekanik(wo6(), 4, QStringLiteral("Dedi"));
             }},
            {"tunggu part", "POST", "/work-orders/5/hold",
             [=] { return wo_api::aksiMenungguPart(wo5(), std::nullopt); }},
            {"siap bayar", "POST", "/work-orders/5/advance",
             [=] { return wo_api::aksiSiapBayar(wo5()); }},
            {"ubah item", "PUT", "/work-orders/5/items", ubahWo5([](WorkOrder wo) {
                 return wo_api::aksiUbahItem(wo, {{.idKatalog = 7, .qty = 1}});
             })},
            {"keluhan", "PUT", "/work-orders/5/complaint", ubahWo5([](WorkOrder wo) {
                 return wo_api::aksiUbahKeluhan(wo, QStringLiteral("rem"));
             })},
            {"odometer", "PUT", "/work-orders/5/odometer",
             ubahWo5([](WorkOrder wo) { return wo_api::aksiUbahOdometer(wo, 45210); })},
        };
        for (const Baris &b : daftar)
            for (const bool gagal : {false, true})
                QTest::addRow("%s%s", b.nama, gagal ? ", muat gagal" : "")
                    << b.metode << b.jalur << b.aksi << gagal;
    }
    void ubahanTakPasti() {
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalur);
        QFETCH(Aksi, aksi);
        QFETCH(bool, muatGagal);
        auto tercatat = std::make_shared<int>(0);
        u.rute(metode, jalur, catatLaluPutus(tercatat));
        if (muatGagal)
            u.rute("GET", jalurWo, putus());
        const QString kode =
            jalur.contains(u"/6/") ? QStringLiteral("WO-0006") : QStringLiteral("WO-0005");
        const ApiException e = galatApi(aksi());
        QCOMPARE(e.code, QStringLiteral("hasil_tidak_pasti"));
        QCOMPARE(e.message, muatGagal ? kiriman::teksTakPasti : kiriman::teksDimuatUlang);
        QCOMPARE(*tercatat, 1);
        QCOMPARE(u.log(jalur).size(), 1); // never sent again by the network stack
        QVERIFY(jumlahMuat() >= 1);
        QCOMPARE(wo_api::tahapBelumPasti(kode), muatGagal);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    // The server refunds held deposits with a cancel: a cancel it made is told as made,
    // one it did not make fails with the shared text and can be sent again.
    void batalTakPasti_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal");
        QTest::newRow("dibatalkan lalu putus") << true << false;
        QTest::newRow("putus sebelum dibatalkan") << false << false;
        QTest::newRow("tidak terbaca") << true << true;
    }
    void batalTakPasti() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        const QString jalurBatal = QStringLiteral("/work-orders/5/cancel");
        auto tercatat = std::make_shared<int>(0);
        u.rute("POST", jalurBatal, [tercatat, tersimpan](const PermintaanTercatat &) {
            *tercatat += tersimpan;
            return putus();
        });
        u.rute("GET", jalurWo + QStringLiteral("/5"),
               [tercatat, bacaGagal](const PermintaanTercatat &) {
                   if (bacaGagal)
                       return putus();
                   return Jawaban::data(*tercatat
                                            ? R"({"id":5,"code":"WO-0005","stage":"cancelled"})"
                                            : R"({"id":5,"code":"WO-0005","stage":"work"})");
               });
        auto tugas = wo_api::aksiBatalkan(cari(QStringLiteral("WO-0005")), QStringLiteral("Batal"));
        if (tersimpan && !bacaGagal) {
            tunggu(std::move(tugas));
        } else {
            const ApiException e = galatApi(std::move(tugas));
            QCOMPARE(e.message, bacaGagal ? kiriman::teksTakPasti : kiriman::teksDimuatUlang);
        }
        QCOMPARE(u.log(jalurBatal).size(), 1);
        QCOMPARE(jumlahMuat(), 1);
        QVERIFY(!wo_api::woSibuk().nilai());
    }

    // A tick whose reply is lost is not undone on a guess: the reload shows the line. While
    // the work order's lines are not the server's, a tick sends nothing until a load shows
    // them, and then acts on the line as loaded.
    void centangTakPasti() {
        const QString jalurCentang = QStringLiteral("/work-orders/5/items/81/toggle");
        auto tercatat = std::make_shared<int>(0);
        u.rute("POST", jalurCentang, catatLaluPutus(tercatat));
        u.rute("GET", jalurWo, putus());
        const ApiException e =
            galatApi(wo_api::aksiCentang(cari(QStringLiteral("WO-0005")), 0, true));
        QCOMPARE(e.message, kiriman::teksTakPasti);
        QCOMPARE(u.log(jalurCentang).size(), 1);
        QVERIFY(wo_api::centangTerakhir().nilai()->selesai); // left as the user made it
        QVERIFY(wo_api::tahapBelumPasti(QStringLiteral("WO-0005")));

        // Still no load: nothing is sent.
        WorkOrder dipegang = cari(QStringLiteral("WO-0005"));
        dipegang.items[0].selesai = false;
        QCOMPARE(galatApi(wo_api::aksiCentang(dipegang, 0, true)).message, kiriman::teksTakPasti);
        QCOMPARE(u.log(jalurCentang).size(), 1);

        // The load shows the first tick recorded: the press it repeats sends nothing.
        QByteArray tercentang = daftarJson;
        tercentang.replace(R"("qty":1})", R"("qty":1,"done":true})");
        u.rute("GET", jalurWo, Jawaban::data(tercentang));
        tunggu(wo_api::aksiCentang(dipegang, 0, true));
        QCOMPARE(u.log(jalurCentang).size(), 1);
        QVERIFY(!wo_api::tahapBelumPasti(QStringLiteral("WO-0005")));
        QVERIFY(cari(QStringLiteral("WO-0005")).items.at(0).selesai);
    }

    // A note is free text: after a lost reply the notes are read back at once, and the note
    // counts as recorded when they hold it, written since it was sent; it is never sent
    // again by itself. When they cannot be read, the next note reads them first.
    void catatanTakPasti_data() {
        QTest::addColumn<QString>("catatanDiServer"); // "" : the read fails
        QTest::addColumn<QString>("pesan");           // "" : recorded
        const QString baru = QStringLiteral(R"([{"text":"oli bocor","by":"Sari","at":"%1"}])");
        QTest::newRow("tercatat") << baru.arg(u.sekarang.addSecs(1).toString(Qt::ISODate))
                                  << QString();
        QTest::newRow("hanya yang lama sama bunyinya")
            << baru.arg(u.sekarang.addDays(-1).toString(Qt::ISODate)) << kiriman::teksDimuatUlang;
        QTest::newRow("tak terbaca") << QString() << kiriman::teksTakPasti;
    }
    void catatanTakPasti() {
        QFETCH(QString, catatanDiServer);
        QFETCH(QString, pesan);
        const QString jalurCatatan = QStringLiteral("/work-orders/5/notes");
        const QString jalurSatu = jalurWo + QStringLiteral("/5");
        auto tercatat = std::make_shared<int>(0);
        u.rute("POST", jalurCatatan, catatLaluPutus(tercatat));
        const auto catatan = [](const QString &isi) {
            return Jawaban::data(
                (QStringLiteral(R"({"id":5,"code":"WO-0005","stage":"work","notes":)") + isi + u'}')
                    .toUtf8());
        };
        u.rute("GET", jalurSatu,
               catatanDiServer.isEmpty()
                   ? Jawaban::galat(503, QStringLiteral("sibuk"), QStringLiteral("Server sibuk."))
                   : catatan(catatanDiServer));
        auto kirim =
            wo_api::kirimCatatanWo(cari(QStringLiteral("WO-0005")), QStringLiteral("oli bocor"));
        if (pesan.isEmpty())
            tunggu(std::move(kirim));
        else
            QCOMPARE(galatApi(std::move(kirim)).message, pesan);
        QCOMPARE(u.log(jalurCatatan).size(), 1);
        QCOMPARE(u.log(jalurSatu).size(), 1);
        if (!catatanDiServer.isEmpty())
            return;
        // Readable again, they hold it: the same note is not sent a second time.
        u.rute("GET", jalurSatu,
               catatan(QStringLiteral(R"([{"text":"oli bocor","by":"Sari","at":"%1"}])")
                           .arg(u.sekarang.toString(Qt::ISODate))));
        tunggu(
            wo_api::kirimCatatanWo(cari(QStringLiteral("WO-0005")), QStringLiteral("oli bocor")));
        QCOMPARE(u.log(jalurCatatan).size(), 1);
        QCOMPARE(u.log(jalurSatu).size(), 2);
    }

    void centang() {
        ruteUbah("POST", QStringLiteral("/work-orders/5/items/81/toggle"), Jawaban::data("{}"));
        // The panel's copy has the lines the other way round from the shared list.
        WorkOrder dipegang = cari(QStringLiteral("WO-0005"));
        std::swap(dipegang.items[0], dipegang.items[1]);
        QObject konteks;
        std::optional<bool> saatKirim;
        wo_state::daftarWo().dengar(&konteks, [&] {
            if (!saatKirim)
                saatKirim = cari(QStringLiteral("WO-0005")).items.at(0).selesai;
        });
        tunggu(wo_api::aksiCentang(dipegang, 1, true));
        QCOMPARE(saatKirim, std::optional(true)); // at once, before the reply
        QCOMPARE(ubahan().size(), 1);
        QCOMPARE(ubahan().first().badan, QByteArray("{}"));
        QCOMPARE(sibukSaatKirim, QList<bool>{false});
        QCOMPARE(jumlahMuat(), 0);
        const WorkOrder bersama = cari(QStringLiteral("WO-0005"));
        QVERIFY(bersama.items.at(0).selesai && bersama.items.at(1).selesai);
    }

    void centangTanpaKirim() {
        WorkOrder wo = cari(QStringLiteral("WO-0005"));
        tunggu(wo_api::aksiCentang(wo, 1, true)); // already done
        tunggu(wo_api::aksiCentang(wo, 7, true)); // no such line
        wo.items[0].id.reset();
        tunggu(wo_api::aksiCentang(wo, 0, true)); // no server id
        QVERIFY(u.server.log().isEmpty());
        QVERIFY(!cari(QStringLiteral("WO-0005")).items.at(0).selesai);
    }

    void centangDitolakDimuatUlang() {
        ruteUbah("POST", QStringLiteral("/work-orders/5/items/81/toggle"),
                 Jawaban::galat(409, QStringLiteral("tahap"), QStringLiteral("Sudah siap bayar.")));
        const ApiException e =
            galatApi(wo_api::aksiCentang(cari(QStringLiteral("WO-0005")), 0, true));
        QCOMPARE(e.status, 409);
        QCOMPARE(jumlahMuat(), 1);
        QVERIFY(!cari(QStringLiteral("WO-0005")).items.at(0).selesai); // undone by the reload
    }

    // A page read before the tick was answered may predate it: it comes back with the
    // tick. A read after the answer shows the server as it is. A refusal undoes the tick.
    void centangDiHalamanLama() {
        ruteUbah("POST", QStringLiteral("/work-orders/5/items/81/toggle"), Jawaban::data("{}"));
        // The first page is held until the tick has been answered.
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurWo, [n](const PermintaanTercatat &) {
            const Jawaban j = Jawaban::data("{\"rows\":" + daftarJson + ",\"total\":2}");
            return ++*n == 1 ? ServerApiUji::tahan(j) : j;
        });
        const auto lepas = u.server.lepasSaatKeluar();
        const auto baris81 = [](const HalamanWo &h) { return h.rows.at(0).items.at(0).selesai; };
        auto lama = std::make_shared<std::optional<HalamanWo>>();
        const auto muatKe = [](std::shared_ptr<std::optional<HalamanWo>> ke) -> QCoro::Task<void> {
            *ke = co_await wo_api::muatHalamanWo(1, QString(), std::nullopt, 25);
        };
        const std::shared_ptr<bool> lamaSelesai = mulaiLepas(muatKe(lama));
        QVERIFY(putarSampai([&] { return jumlahMuat() == 1; }));
        tunggu(wo_api::aksiCentang(cari(QStringLiteral("WO-0005")), 0, true));
        QCOMPARE(wo_api::centangTerakhir().nilai()->selesai, true);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *lamaSelesai; }));
        QVERIFY(baris81(lama->value()));
        QVERIFY(!baris81(tunggu(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25))));

        ruteUbah("POST", QStringLiteral("/work-orders/5/items/81/toggle"),
                 Jawaban::galat(409, QStringLiteral("tahap"), QStringLiteral("Sudah siap bayar.")));
        u.rute("GET", jalurWo, Jawaban::data(daftarJson));
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(galatApi(wo_api::aksiCentang(cari(QStringLiteral("WO-0005")), 0, true)).status,
                 409);
        const wo_api::CentangWo batal = wo_api::centangTerakhir().nilai().value();
        QCOMPARE(batal.idBaris, 81);
        QVERIFY(!batal.selesai);
    }

    void centangSaatMuatDimuatUlang() {
        // A load that read the list before the toggle landed brings the line back unticked;
        // the tick reloads once it has been answered.
        ruteUbah("POST", QStringLiteral("/work-orders/5/items/81/toggle"),
                 ServerApiUji::tunda(Jawaban::data("{}"), 300));
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurWo, [n](const PermintaanTercatat &) {
            ++*n;
            QByteArray json = daftarJson;
            if (*n > 1)
                json.replace(R"("qty":1})", R"("qty":1,"done":true})");
            return Jawaban::data(json);
        });
        const std::shared_ptr<bool> berjalan =
            mulaiLepas(wo_api::aksiCentang(cari(QStringLiteral("WO-0005")), 0, true));
        QVERIFY(putarSampai([&] { return ubahan().size() == 1; }));
        tunggu(wo_api::muatUlangWo(true));
        QVERIFY(putarSampai([&] { return *berjalan; }));
        QCOMPARE(*n, 2);
        QVERIFY(cari(QStringLiteral("WO-0005")).items.at(0).selesai);
    }
};

QTEST_GUILESS_MAIN(UjiWoApiAksi)
#include "wo_api_aksi_test.moc"
