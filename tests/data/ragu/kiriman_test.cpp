#include "data/api/sesi.h"
#include "data/ragu/kiriman.h"
#include "support/jalan_ragu_uji.h"
#include "support/jurnal_uji.h"
#include "support/proses_lain_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace uji;

Q_DECLARE_METATYPE(Jawaban)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// A tiny record store behind POST and GET "/catatan": what a form saves and what the
// check reads back. A committed record gets the next code.
struct Toko {
    QJsonArray catatan;
    int berikut = 1;

    QJsonObject tambah(const QString &nama) {
        const QJsonObject r{{"code", QStringLiteral("C-%1").arg(berikut++)}, {"name", nama}};
        catatan.append(r);
        return r;
    }
};

const QString jalurCatatan = QStringLiteral("/catatan");
const QString jalurStatus = QStringLiteral("/status");
const QString jalurSatu = QStringLiteral("/catatan/1");

struct Rekaman {
    QString kode;
    QString nama;
};

} // namespace

class UjiKiriman : public QObject {
    Q_OBJECT
    std::unique_ptr<KlienUji> u;
    Toko toko;
    // How the next POST is answered after (or instead of) committing.
    bool simpanLaluPutus = false;
    bool putusSebelum = false;

    using Penjaga = kiriman::Penjaga<QString, Rekaman>;

    QCoro::Task<Rekaman> kirim(QString nama) {
        const QJsonValue badan(QJsonObject{{"name", nama}});
        const QJsonValue data = co_await u->klien->ambil(jalurCatatan, "POST", badan);
        const QJsonObject o = data.toObject();
        if (!o.value("code").isString())
            throw ApiException::tidakDikenal();
        co_return Rekaman{o.value("code").toString(), o.value("name").toString()};
    }

    // Records made after the attempt are told apart by their code here: the test
    // remembers how many there were when the attempt started.
    QCoro::Task<kiriman::HasilPeriksa<Rekaman>> periksa(int sebelum, kiriman::Percobaan<QString> p,
                                                        QString sekarang) {
        const QJsonArray daftar = (co_await u->klien->ambil(jalurCatatan)).toArray();
        std::optional<kiriman::HasilPeriksa<Rekaman>> mungkin;
        for (qsizetype i = 0; i < daftar.size(); ++i) {
            const QJsonObject o = daftar.at(i).toObject();
            const Rekaman r{o.value("code").toString(), o.value("name").toString()};
            if (r.nama != p.isi)
                continue;
            if (i >= sebelum && sekarang == p.isi)
                co_return kiriman::HasilPeriksa<Rekaman>::ada(r);
            mungkin = kiriman::HasilPeriksa<Rekaman>::mungkin(r);
        }
        co_return mungkin.value_or(kiriman::HasilPeriksa<Rekaman>::tidakAda());
    }

    qsizetype jumlahPost() const {
        qsizetype n = 0;
        for (const PermintaanTercatat &r : u->log(jalurCatatan))
            n += r.metode == "POST";
        return n;
    }

    Penjaga penjaga(const int &sebelum) {
        return Penjaga([this](QString n) { return kirim(std::move(n)); },
                       [this, &sebelum](kiriman::Percobaan<QString> p, QString s) {
                           return periksa(sebelum, std::move(p), std::move(s));
                       });
    }

    static kiriman::Jurnal<QString, Rekaman> jurnal() {
        return {QStringLiteral("catatan"),
                [](const QString &n) { return QJsonObject{{"name", n}}; },
                [](const QJsonObject &o) -> std::optional<QString> {
                    if (!o.value("name").isString())
                        return std::nullopt;
                    return o.value("name").toString();
                },
                [](const QString &n) { return QStringLiteral("Catatan ") + n; },
                [](const Rekaman &r) { return r.kode; }};
    }

    Penjaga penjagaBerjurnal(const int &sebelum) {
        return Penjaga([this](QString n) { return kirim(std::move(n)); },
                       [this, &sebelum](kiriman::Percobaan<QString> p, QString s) {
                           return periksa(sebelum, std::move(p), std::move(s));
                       },
                       {}, jurnal());
    }

    // The other window ends once its input closes; one never started has nothing to end.
    static bool tutup(QProcess &jendela) {
        jendela.closeWriteChannel();
        return jendela.state() == QProcess::NotRunning || jendela.waitForFinished(30000);
    }

    QTemporaryDir folder;

    QList<jurnal_ragu::Entri> tertunda() { return jurnal_ragu::milikCabang(QStringLiteral("catatan")); }

private Q_SLOTS:
    void initTestCase() {
        Pengguna kasir;
        kasir.nama = QStringLiteral("Rina");
        kasir.cabang = QStringLiteral("Pusat");
        sesi::penggunaAktif().setel(kasir);
    }

    void init() {
        jurnal_ragu::buka(folder.filePath(QStringLiteral("ragu.db")));
        uji::jurnalKosong();
        u = std::make_unique<KlienUji>(QStringLiteral("Brenvik POS uji kiriman"));
        u->simpanPasangan(3600);
        toko = {};
        simpanLaluPutus = putusSebelum = false;
        u->rute("GET", "/catatan", [this](const PermintaanTercatat &) {
            return Jawaban::json(
                200,
                "{\"data\":" + QJsonDocument(toko.catatan).toJson(QJsonDocument::Compact) + "}");
        });
        u->rute("POST", "/catatan", [this](const PermintaanTercatat &p) {
            Jawaban j;
            if (!putusSebelum) {
                const QJsonObject r =
                    toko.tambah(QJsonDocument::fromJson(p.badan).object().value("name").toString());
                j = Jawaban::json(201, "{\"data\":" + QJsonDocument(r).toJson() + "}");
            }
            if (simpanLaluPutus || putusSebelum)
                j.gangguan = Gangguan::putus;
            return j;
        });
    }
    void cleanup() { u.reset(); }
    void cleanupTestCase() { jurnal_ragu::tutup(); } // before its folder goes

    // A lost reply, then a second press: one record whatever the server did, and none lost.
    void tekanLagiSetelahBalasanHilang_data() {
        QTest::addColumn<bool>("tersimpan");    // the server committed before the drop
        QTest::addColumn<bool>("catatanLama");  // an older record with the same name exists
        QTest::addColumn<bool>("diubah");       // the user changed the input after the failure
        QTest::addColumn<int>("akhir");         // kiriman::Akhir of the second press
        QTest::addColumn<int>("pos");           // POSTs in all
        QTest::addColumn<int>("jumlahCatatan"); // records the form made
        QTest::newRow("tersimpan lalu putus")
            << true << false << false << int(kiriman::Akhir::sudahAda) << 1 << 1;
        QTest::newRow("putus sebelum tersimpan")
            << false << false << false << int(kiriman::Akhir::terkirim) << 2 << 1;
        QTest::newRow("catatan lama serupa")
            << false << true << false << int(kiriman::Akhir::perluPilih) << 1 << 0;
        QTest::newRow("diubah setelah gagal")
            << true << false << true << int(kiriman::Akhir::perluPilih) << 1 << 1;
    }
    void tekanLagiSetelahBalasanHilang() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, catatanLama);
        QFETCH(bool, diubah);
        QFETCH(int, akhir);
        QFETCH(int, pos);
        QFETCH(int, jumlahCatatan);
        if (catatanLama)
            toko.tambah(QStringLiteral("Oli"));
        const int sebelum = int(toko.catatan.size());
        Penjaga p = penjaga(sebelum);
        simpanLaluPutus = tersimpan;
        putusSebelum = !tersimpan;

        const ApiException e = galatApi(p.simpan(QStringLiteral("Oli")));
        QCOMPARE(e.code, QStringLiteral("hasil_tidak_pasti"));
        QCOMPARE(e.message, kiriman::teksTakPasti);
        QVERIFY(kiriman::takPasti(std::make_exception_ptr(e)));
        QVERIFY(p.ragu());

        simpanLaluPutus = putusSebelum = false;
        const QString lagi = diubah ? QStringLiteral("Oli mesin") : QStringLiteral("Oli");
        const kiriman::Hasil<Rekaman> h = tunggu(p.simpan(lagi));
        QCOMPARE(int(h.akhir), akhir);
        QCOMPARE(jumlahPost(), pos);
        QCOMPARE(toko.catatan.size() - (catatanLama ? 1 : 0), jumlahCatatan);
        QCOMPARE(p.ragu(), h.akhir == kiriman::Akhir::perluPilih);
        QVERIFY(!p.memeriksa());

        if (h.akhir == kiriman::Akhir::perluPilih) {
            // The question knows whether the input moved away from the attempt's.
            QCOMPARE(h.pertanyaan.tawarSimpanKe(), diubah);
            // The offered record was an older one: "Simpan sebagai baru" sends without asking.
            QCOMPARE(h.rekaman.kode, QStringLiteral("C-1"));
            const kiriman::Hasil<Rekaman> baru = tunggu(p.simpan(QStringLiteral("Oli"), true));
            QCOMPARE(int(baru.akhir), int(kiriman::Akhir::terkirim));
            QCOMPARE(toko.catatan.size(), 2);
        }
    }

    // A refusal made nothing: the next press sends at once, without a check.
    void penolakanTidakMenimbulkanRagu() {
        u->rute("POST", "/catatan",
                Jawaban::galat(422, QStringLiteral("validasi"), QStringLiteral("Nama wajib.")));
        const int sebelum = 0;
        Penjaga p = penjaga(sebelum);
        const ApiException tolak = galatApi(p.simpan(QString()));
        QCOMPARE(tolak.code, QStringLiteral("validasi"));
        QVERIFY(!kiriman::takPasti(std::make_exception_ptr(tolak)));
        QVERIFY(!p.ragu());
        galatApi(p.simpan(QString()));
        QVERIFY(u->log("/catatan").size() == 2 && u->log("/catatan").last().metode == "POST");
    }

    // A check that cannot read the server leaves the doubt and its warning: nothing is sent.
    void periksaGagalTetapRagu() {
        const int sebelum = 0;
        Penjaga p = penjaga(sebelum);
        simpanLaluPutus = true;
        galatApi(p.simpan(QStringLiteral("Oli")));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u->rute("GET", "/catatan", putus);
        const ApiException e = galatApi(p.simpan(QStringLiteral("Oli")));
        QVERIFY(kiriman::takPasti(std::make_exception_ptr(e)));
        QCOMPARE(e.message, kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan));
        QVERIFY(p.ragu());
        QCOMPARE(toko.catatan.size(), 1);
        QCOMPARE(jumlahPost(), 1);
    }

    // Checking at once sends nothing: a found record ends the doubt as saved, nothing found
    // ends it so that the next save sends without asking again, a failing check keeps it.
    void periksaSekarang_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal");
        QTest::addColumn<bool>("ragu"); // after the check
        QTest::newRow("tersimpan") << true << false << false;
        QTest::newRow("tidak tersimpan") << false << false << false;
        QTest::newRow("baca gagal") << true << true << true;
    }
    void periksaSekarang() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        QFETCH(bool, ragu);
        const int sebelum = 0;
        Penjaga p = penjaga(sebelum);
        QVERIFY(!tunggu(p.periksaSekarang(QStringLiteral("Oli"))));
        QVERIFY(u->log(jalurCatatan).isEmpty());
        simpanLaluPutus = tersimpan;
        putusSebelum = !tersimpan;
        galatApi(p.simpan(QStringLiteral("Oli")));
        simpanLaluPutus = putusSebelum = false;
        if (bacaGagal) {
            Jawaban putus;
            putus.gangguan = Gangguan::putus;
            u->rute("GET", jalurCatatan, putus);
            QCOMPARE(galatApi(p.periksaSekarang(QStringLiteral("Oli"))).code,
                     QStringLiteral("jaringan"));
        } else {
            const std::optional<kiriman::Hasil<Rekaman>> h =
                tunggu(p.periksaSekarang(QStringLiteral("Oli")));
            QCOMPARE(h.has_value(), tersimpan);
            if (h)
                QCOMPARE(int(h->akhir), int(kiriman::Akhir::sudahAda));
        }
        QCOMPARE(p.ragu(), ragu);
        QVERIFY(!p.memeriksa());
        QCOMPARE(jumlahPost(), 1); // the attempt only
        if (!ragu && !tersimpan) {
            const qsizetype sebelumSimpan = u->log(jalurCatatan).size();
            tunggu(p.simpan(QStringLiteral("Oli")));
            // Sent at once, without a second check.
            QCOMPARE(u->log(jalurCatatan).size(), sebelumSimpan + 1);
            QCOMPARE(jumlahPost(), 2);
        }
    }

    // A flip whose reply is lost reads the true state back before failing.
    void ubahLaluMuatUlang_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<int>("muat");
        QTest::addColumn<QString>("kode");
        Jawaban putus = Jawaban::data("null");
        putus.gangguan = Gangguan::putus;
        QTest::newRow("putus") << putus << 1 << "hasil_tidak_pasti";
        QTest::newRow("berhasil") << Jawaban::data("null") << 0 << QString();
        QTest::newRow("ditolak") << Jawaban::galat(409, QStringLiteral("konflik"),
                                                   QStringLiteral("Sudah berubah."))
                                 << 0 << "konflik";
    }
    void ubahLaluMuatUlang() {
        QFETCH(Jawaban, jawaban);
        QFETCH(int, muat);
        QFETCH(QString, kode);
        u->rute("POST", "/status", jawaban);
        int dimuat = 0;
        auto tugas = kiriman::ubahLaluMuatUlang(
            [this]() -> QCoro::Task<void> {
                const QJsonValue badan(QJsonObject{{"active", false}});
                co_await u->klien->ambil(jalurStatus, "POST", badan);
            },
            [&dimuat]() -> QCoro::Task<void> {
                ++dimuat;
                co_return;
            });
        if (kode.isEmpty()) {
            tunggu(std::move(tugas));
        } else {
            const ApiException e = galatApi(std::move(tugas));
            QCOMPARE(e.code, kode);
            if (muat)
                QCOMPARE(e.message, kiriman::teksDimuatUlang);
        }
        QCOMPARE(dimuat, muat);
    }

    // A change whose result shows in what is read back: a lost reply over a change that
    // took is done; one that did not take, or a read-back that fails, leaves the doubt.
    void ubahLaluPastikan_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<int>("bacaan"); // what the read-back finds: 1 done, 0 not, -1 fails
        QTest::addColumn<int>("dibaca");
        QTest::addColumn<QString>("pesan"); // empty: the change counts as done
        Jawaban putus = Jawaban::data("null");
        putus.gangguan = Gangguan::putus;
        Jawaban bukanJson{201, "ok", "text/plain", {}, Gangguan::tidakAda, 0};
        QTest::newRow("putus, sudah berlaku") << putus << 1 << 1 << QString();
        QTest::newRow("putus, belum berlaku") << putus << 0 << 1 << kiriman::teksDimuatUlang;
        QTest::newRow("putus, pembacaan gagal") << putus << -1 << 1 << kiriman::teksTakPasti;
        QTest::newRow("2xx bukan json, belum berlaku")
            << bukanJson << 0 << 1 << kiriman::teksDimuatUlang;
        QTest::newRow("berhasil") << Jawaban::data("null") << 0 << 0 << QString();
        QTest::newRow("ditolak") << Jawaban::galat(404, QStringLiteral("tidak_ada"),
                                                   QStringLiteral("Tidak ditemukan."))
                                 << 1 << 0 << QStringLiteral("Tidak ditemukan.");
    }
    void ubahLaluPastikan() {
        QFETCH(Jawaban, jawaban);
        QFETCH(int, bacaan);
        QFETCH(int, dibaca);
        QFETCH(QString, pesan);
        u->rute("DELETE", jalurSatu, jawaban);
        int baca = 0;
        auto tugas = kiriman::ubahLaluPastikan(
            [this]() -> QCoro::Task<void> {
                const QByteArray hapus("DELETE");
                co_await u->klien->ambil(jalurSatu, hapus);
            },
            [&baca, bacaan]() -> QCoro::Task<bool> {
                ++baca;
                if (bacaan < 0)
                    throw ApiException::tidakDikenal();
                co_return bacaan == 1;
            });
        if (pesan.isEmpty())
            tunggu(std::move(tugas));
        else
            QCOMPARE(galatApi(std::move(tugas)).message, pesan);
        QCOMPARE(baca, dibaca);
        QCOMPARE(u->log(jalurSatu).size(), 1);
    }

    // One rule tells an unknown outcome, whatever carries it: the transport's own failure, and
    // the failure a guarded write already gave its screen, alike.
    void takPasti_data() {
        QTest::addColumn<std::exception_ptr>("galat");
        QTest::addColumn<bool>("takPasti");
        const ApiException putus = ApiException::jaringan(QStringLiteral("putus"));
        QTest::newRow("tanpa balasan") << std::make_exception_ptr(putus) << true;
        QTest::newRow("tak terbaca")
            << std::make_exception_ptr(ApiException::tidakDikenal()) << true;
        QTest::newRow("sudah ragu") << std::make_exception_ptr(kiriman::galatTakPasti()) << true;
        QTest::newRow("belum diperiksa") << std::make_exception_ptr(kiriman::galatTakPasti(
                                                kiriman::teksBelumDiperiksa(kiriman::Tulis::hapus)))
                                         << true;
        QTest::newRow("pembaca menolak")
            << std::make_exception_ptr(GalatBaca(QStringLiteral("code bukan teks"))) << true;
        QTest::newRow("ditolak server")
            << std::make_exception_ptr(ApiException(422, "validasi", "Nama wajib.")) << false;
        QTest::newRow("tak terkirim")
            << std::make_exception_ptr(ApiException::jaringan(QStringLiteral("ditolak"), true))
            << false;
        QTest::newRow("token gagal diperbarui")
            << std::make_exception_ptr(putus.tanpaKiriman()) << false;
        QTest::newRow("jurnal tak tertulis")
            << std::make_exception_ptr(ApiException(0, "jurnal_tak_tertulis", "x")) << false;
    }
    void takPasti() {
        QFETCH(std::exception_ptr, galat);
        QFETCH(bool, takPasti);
        QCOMPARE(kiriman::takPasti(galat), takPasti);
        try {
            std::rethrow_exception(galat);
        } catch (const ApiException &e) {
            QCOMPARE(e.hasilTakPasti(), takPasti);
        } catch (...) {
        }
    }

    // A change whose own step already ended in doubt (a guarded write inside it) is read back
    // as a lost reply is, and not passed on as a refusal.
    void ubahLaluPastikanDariRagu() {
        int baca = 0;
        auto tugas = kiriman::ubahLaluPastikan(
            []() -> QCoro::Task<void> {
                throw kiriman::galatTakPasti();
                co_return;
            },
            [&baca]() -> QCoro::Task<bool> {
                ++baca;
                co_return true;
            });
        tunggu(std::move(tugas));
        QCOMPARE(baca, 1);
    }

    // A doubt outlives its form and its process: the next form of the kind takes the attempt
    // over, checks before it sends, and exactly one record is made; the journal is empty at
    // the end.
    void raguMelampauiFormulir_data() { tabelTersimpanProsesBaru(); }
    void raguMelampauiFormulir() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, prosesBaru);
        const int sebelum = 0;
        {
            Penjaga p = penjagaBerjurnal(sebelum);
            QVERIFY(!p.ambilAlih());
            simpanLaluPutus = tersimpan;
            putusSebelum = !tersimpan;
            galatApi(p.simpan(QStringLiteral("Oli")));
            QCOMPARE(tertunda().size(), 1);
            // A second form open beside it does not take what the first holds.
            QVERIFY(!penjagaBerjurnal(sebelum).ambilAlih());
        }
        simpanLaluPutus = putusSebelum = false;
        if (prosesBaru)
            jurnal_ragu::buka(jurnal_ragu::berkas());
        QCOMPARE(tertunda().size(), 1);

        Penjaga lagi = penjagaBerjurnal(sebelum);
        const std::optional<kiriman::Diambil<QString>> d = lagi.ambilAlih();
        QVERIFY(d && d->ragu);
        QCOMPARE(d->isi, QStringLiteral("Oli"));
        QVERIFY(lagi.ragu());
        const kiriman::Hasil<Rekaman> h = tunggu(lagi.simpan(d->isi));
        QCOMPARE(int(h.akhir), int(tersimpan ? kiriman::Akhir::sudahAda : kiriman::Akhir::terkirim));
        QCOMPARE(toko.catatan.size(), 1);
        QCOMPARE(jumlahPost(), tersimpan ? 1 : 2);
        QVERIFY(tertunda().isEmpty());
        jurnal_ragu::buka(jurnal_ragu::berkas());
        QVERIFY(tertunda().isEmpty());
    }

    // A second form (another window's, or one beside the first) saving the very input another
    // form holds in doubt reads the server about that attempt first: there, nothing is sent;
    // not there yet, nothing is sent either while that form holds it (its request may be on
    // its way), and the user is told. Once the first form has gone, the second takes the
    // attempt over and sends. One record whatever the server did.
    void isianSamaDiFormLain_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("prosesLain"); // the first form in another window of the program
        for (const bool lain : {false, true}) {
            const char *di = lain ? ", jendela lain" : "";
            QTest::addRow("tersimpan lalu putus%s", di) << true << lain;
            QTest::addRow("putus sebelum tersimpan%s", di) << false << lain;
        }
    }
    void isianSamaDiFormLain() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, prosesLain);
        const int sebelum = 0;
        std::optional<Penjaga> pertama;
        QProcess jendelaLain;
        if (prosesLain) {
            // The other window journalled the attempt and holds it; its request reached the
            // server (tersimpan) or not.
            if (tersimpan)
                toko.tambah(QStringLiteral("Oli"));
            jendelaLain.start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--jendela-lain"), jurnal_ragu::berkas()});
            QVERIFY(jendelaLain.waitForReadyRead(30000));
            QCOMPARE(jendelaLain.readLine().trimmed(), QByteArray("siap"));
        } else {
            pertama.emplace(penjagaBerjurnal(sebelum));
            simpanLaluPutus = tersimpan;
            putusSebelum = !tersimpan;
            galatApi(pertama->simpan(QStringLiteral("Oli")));
            simpanLaluPutus = putusSebelum = false;
        }
        const qsizetype postAwal = jumlahPost();
        Penjaga kedua = penjagaBerjurnal(sebelum);
        if (tersimpan) {
            QCOMPARE(int(tunggu(kedua.simpan(QStringLiteral("Oli"))).akhir),
                     int(kiriman::Akhir::sudahAda));
        } else {
            for (int tekan = 0; tekan < 2; ++tekan) {
                const ApiException e = galatApi(kedua.simpan(QStringLiteral("Oli")));
                QCOMPARE(e.code, QStringLiteral("sama_menunggu"));
                QCOMPARE(e.message, kiriman::galatSamaMenunggu().message);
                QVERIFY(!kiriman::takPasti(std::make_exception_ptr(e)));
            }
            QCOMPARE(jumlahPost(), postAwal);
            // Its form closed, or its window gone: the attempt waits in the journal.
            pertama.reset();
            QVERIFY(tutup(jendelaLain));
            QCOMPARE(int(tunggu(kedua.simpan(QStringLiteral("Oli"))).akhir),
                     int(kiriman::Akhir::terkirim));
        }
        QCOMPARE(toko.catatan.size(), 1);
        QCOMPARE(jumlahPost(), postAwal + (tersimpan ? 0 : 1));
        pertama.reset();
        QVERIFY(tutup(jendelaLain));
        QVERIFY(tertunda().isEmpty());
    }

    // Input given back stays in the journal while its form holds it: when the program ends
    // with the form open (a crash, a kill), the next start offers it again; sent, it leaves
    // the journal with the attempt that carried it.
    void isianDikembalikanBertahan() {
        const int sebelum = 0;
        putusSebelum = true;
        galatApi(penjagaBerjurnal(sebelum).simpan(QStringLiteral("Oli")));
        putusSebelum = false;
        tunggu(penjagaBerjurnal(sebelum).selesaikanTertunda()); // found not recorded
        {
            Penjaga form = penjagaBerjurnal(sebelum);
            QVERIFY(form.ambilAlih());
            uji::prosesBaru();
        }
        Penjaga lagi = penjagaBerjurnal(sebelum);
        const std::optional<kiriman::Diambil<QString>> d = lagi.ambilAlih();
        QVERIFY(d && !d->ragu);
        QCOMPARE(d->isi, QStringLiteral("Oli"));
        QCOMPARE(int(tunggu(lagi.simpan(d->isi)).akhir), int(kiriman::Akhir::terkirim));
        QCOMPARE(toko.catatan.size(), 1);
        QVERIFY(tertunda().isEmpty());
    }

    // A readable reply and a refusal leave nothing in the journal.
    void jawabanTerbacaTidakDicatat() {
        const int sebelum = 0;
        Penjaga p = penjagaBerjurnal(sebelum);
        tunggu(p.simpan(QStringLiteral("Oli")));
        QVERIFY(tertunda().isEmpty());
        u->rute("POST", "/catatan",
                Jawaban::galat(422, QStringLiteral("validasi"), QStringLiteral("Nama wajib.")));
        galatApi(p.simpan(QString()));
        QVERIFY(tertunda().isEmpty());
    }

    // A create whose journal entry cannot be written is not sent: the form is refused with
    // the text that names the folder, and nothing is left in doubt.
    void jurnalTakTertulisTidakDikirim() {
        const int sebelum = 0;
        Penjaga p = penjagaBerjurnal(sebelum);
        std::optional<uji::JurnalTakTertulis> takTertulis(std::in_place);
        const ApiException e = galatApi(p.simpan(QStringLiteral("Oli")));
        QCOMPARE(e.message, jurnal_ragu::teksTakTercatat());
        takTertulis.reset();
        QVERIFY(!kiriman::takPasti(std::make_exception_ptr(e)));
        QVERIFY(!p.ragu());
        QCOMPARE(jumlahPost(), 0);
        QVERIFY(tertunda().isEmpty());
    }

    // A list screen settles what no form holds: found, it is gone with its code; not found,
    // its input waits for the next form, offered back once; unreadable, it stays in doubt.
    void selesaikanTertunda_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tersimpan") << true << false
                                   << QStringLiteral("Catatan Oli sudah tercatat sebagai C-1.");
        QTest::newRow("tidak tersimpan")
            << false << false
            << QStringLiteral("Catatan Oli tidak tercatat di server; isiannya ditawarkan lagi di "
                              "formulir berikutnya.");
        QTest::newRow("baca gagal") << true << true
                                    << kiriman::teksTemuanGagal(QStringLiteral("Catatan Oli"));
    }
    void selesaikanTertunda() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        QFETCH(QString, teks);
        const int sebelum = 0;
        simpanLaluPutus = tersimpan;
        putusSebelum = !tersimpan;
        galatApi(penjagaBerjurnal(sebelum).simpan(QStringLiteral("Oli")));
        simpanLaluPutus = putusSebelum = false;
        if (bacaGagal) {
            Jawaban putus;
            putus.gangguan = Gangguan::putus;
            u->rute("GET", jalurCatatan, putus);
        }
        const QList<jurnal_ragu::Laporan> l = tunggu(penjagaBerjurnal(sebelum).selesaikanTertunda());
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().teks, teks);
        QCOMPARE(l.first().selesai, !bacaGagal);
        QCOMPARE(jurnal_ragu::jumlahRagu(), bacaGagal ? 1 : 0);
        QCOMPARE(tertunda().size(), tersimpan && !bacaGagal ? 0 : 1);

        Penjaga form = penjagaBerjurnal(sebelum);
        const std::optional<kiriman::Diambil<QString>> d = form.ambilAlih();
        QCOMPARE(d.has_value(), !tersimpan || bacaGagal);
        if (d && !bacaGagal) {
            QVERIFY(!d->ragu);
            QVERIFY(!form.ragu());
            QCOMPARE(d->isi, QStringLiteral("Oli"));
            // Offered back once, and kept in the journal while this form holds it: a crash
            // now loses nothing. Thrown away, it is gone.
            QCOMPARE(tertunda().size(), 1);
            QVERIFY(!penjagaBerjurnal(sebelum).ambilAlih());
            form.buangIsian();
            QVERIFY(tertunda().isEmpty());
        }
        QCOMPARE(jumlahPost(), 1);
    }

    // A record the user took as theirs settles the doubt: the next save sends at once.
    void lupakanRagu() {
        const int sebelum = 0;
        Penjaga p = penjaga(sebelum);
        simpanLaluPutus = true;
        galatApi(p.simpan(QStringLiteral("Oli")));
        QVERIFY(p.ragu());
        p.lupakan();
        QVERIFY(!p.ragu());
        simpanLaluPutus = false;
        QCOMPARE(int(tunggu(p.simpan(QStringLiteral("Aki"))).akhir), int(kiriman::Akhir::terkirim));
        for (const PermintaanTercatat &r : u->log("/catatan"))
            QCOMPARE(r.metode, QByteArray("POST"));
    }

    // The one rule of "made since the attempt started", against stamps as the back office
    // writes them: whole seconds in UTC ("Z"), sometimes an offset, sometimes no seconds.
    void dibuatSejak_data() {
        QTest::addColumn<QString>("mulai");
        QTest::addColumn<QString>("stempel");
        QTest::addColumn<bool>("sejak");
        const QString mulai = QStringLiteral("2026-12-17T14:17:16.632Z");
        QTest::newRow("detik yang sama") << mulai << "2026-12-17T14:17:16Z" << true;
        QTest::newRow("sedetik sebelumnya") << mulai << "2026-12-17T14:17:15Z" << true;
        QTest::newRow("dua detik sesudahnya") << mulai << "2026-12-17T14:17:18Z" << true;
        QTest::newRow("lebih lama") << mulai << "2026-12-17T14:17:10Z" << false;
        QTest::newRow("semenit sebelumnya") << mulai << "2026-12-17T14:16:16Z" << false;
        QTest::newRow("zona +07:00") << mulai << "2026-12-17T21:17:16+07:00" << true;
        QTest::newRow("zona +07:00, lebih lama") << mulai << "2026-12-17T21:17:05+07:00" << false;
        QTest::newRow("tanpa detik, menit yang sama") << mulai << "2026-12-17T14:17:00Z" << true;
        QTest::newRow("tanpa detik, menit sebelumnya") << mulai << "2026-12-17T14:16:00Z" << false;
        QTest::newRow("mulai di awal menit") << "2026-12-17T14:17:00.300Z"
                                             << "2026-12-17T14:16:59Z" << true;
        QTest::newRow("stempel kosong") << mulai << "" << false;
    }
    void dibuatSejak() {
        QFETCH(QString, mulai);
        QFETCH(QString, stempel);
        QFETCH(bool, sejak);
        const QDateTime awal = QDateTime::fromString(mulai, Qt::ISODateWithMs);
        QVERIFY(awal.isValid());
        QCOMPARE(kiriman::dibuatSejak(QDateTime::fromString(stempel, Qt::ISODate), awal), sejak);
    }
};

// The other window: signed in as the tests are, it journals the attempt "Oli" over the journal
// `argumen[2]`, as a form whose reply was lost does, says so, and holds it until its input
// closes.
int jendelaLain(const QStringList &argumen) {
    Pengguna kasir;
    kasir.nama = QStringLiteral("Rina");
    kasir.cabang = QStringLiteral("Pusat");
    sesi::penggunaAktif().setel(kasir);
    jurnal_ragu::buka(argumen.value(2));
    jurnal_ragu::catat(QStringLiteral("catatan"), QJsonObject{{"name", "Oli"}},
                       QDateTime::currentDateTimeUtc(), QStringLiteral("Catatan Oli"));
    QTextStream(stdout) << "siap" << Qt::endl;
    QFile masuk;
    if (masuk.open(stdin, QIODevice::ReadOnly))
        masuk.readAll();
    jurnal_ragu::tutup();
    return 0;
}

int main(int argc, char **argv) {
    return uji::mainDenganProsesLain<UjiKiriman>(argc, argv, u"--jendela-lain", jendelaLain);
}
#include "kiriman_test.moc"
