// The question before signing out or closing the program counts every write in doubt, the
// journal's and those the data units hold in this process alone, and tells each as it stands:
// what the check of the server found, or that it could not read the server; a sale, which no
// read can find, as a payment sent again at the next sign-in; a work order's change as one to
// look at before repeating it. A write held in the process is read again first, and named
// only while the server cannot tell it.

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/api/uang_muka_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/ragu_proses.h"
#include "screens/dialog_ragu.h"
#include "support/jurnal_uji.h"
#include "support/katalog_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace uji;

namespace {

const QString jalurWo = QStringLiteral("/work-orders");
const QByteArray daftarWo =
    R"([{"id":5,"code":"WO-0005","plate":"B 1234 CD","stage":"work","mechanic":{"name":"Andi"}}])";
const QString raguWo = QStringLiteral(
    "Perubahan WO-0005 \u00b7 B 1234 CD belum pasti tercatat; lihat di Work Order sebelum "
    "mengulangnya.");

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// The answer of a question nobody awaits, once it has been given.
std::shared_ptr<std::optional<bool>> lepas(QCoro::Task<bool> tugas) {
    auto hasil = std::make_shared<std::optional<bool>>();
    [](QCoro::Task<bool> t, std::shared_ptr<std::optional<bool>> h) -> QCoro::Task<void> {
        h->emplace(co_await std::move(t));
    }(std::move(tugas), hasil);
    return hasil;
}

// How the fake check of a form's attempt taken over ends, once `lepas` is emitted.
enum class AkhirPeriksa { tidakAda, ada, gagal };

QCoro::Task<std::optional<int>> periksaUji(tugas::SinyalSelesai *lepas, AkhirPeriksa akhir) {
    co_await qCoro(lepas, &tugas::SinyalSelesai::selesai);
    if (akhir == AkhirPeriksa::gagal)
        throw ApiException::jaringan(QStringLiteral("putus"));
    co_return akhir == AkhirPeriksa::ada ? std::optional<int>(7) : std::nullopt;
}

} // namespace

class UjiDialogRagu : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;

    // A sale of three lines whose reply was lost; its bill holds the payment.
    std::unique_ptr<NotaDraft> jualLaluHilang() {
        auto nota = NotaDraft::langsung();
        for (const ItemKatalog &k : {gantiOli(), oliSeliter(), spooring()})
            nota->tambah(k);
        const TotalNota total = nota->total();
        const Pembayaran bayar{.metode = MetodeBayar::tunai, .jumlah = total.total};
        const BayarRagu dikirim{kasir_api::susunBadanBayar(*nota, std::nullopt,
                                                           kasir_api::idPermintaanBaru(), bayar,
                                                           total.total, 0, {}),
                                bayar, total, 0};
        u.rute("POST", QStringLiteral("/sales"), putus());
        galatApi(
            kasir_api::bayarTercatat(u.klien(), nota->penahanRagu(), nota->keJurnal(), dikirim));
        return nota;
    }
    // The work order moved on to payment, its reply lost and the list unreadable since.
    void tahapLaluHilang() {
        u.rute("POST", jalurWo + QStringLiteral("/5/advance"), putus());
        u.rute("GET", jalurWo, putus());
        galatApi(wo_api::aksiSiapBayar(wo_state::cariWo(QStringLiteral("WO-0005")).value()));
    }
    QStringList teksLabelDialog() const {
        QStringList teks;
        for (const QLabel *l : dialog()->findChildren<QLabel *>())
            teks.append(l->text());
        return teks;
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_ragu"));
    }

    void init() {
        jurnalKosong();
        wo_api::bersihkanDataWo();
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Budi"),
                                             .peran = Peran::kasir,
                                             .cabang = QStringLiteral("Cabang Utama")});
        u.rute("GET", jalurWo, Jawaban::data(daftarWo));
        tunggu(wo_api::muatUlangWo(true));
        QVERIFY(bukaJendela());
        u.server.bersihkanLog();
    }
    void cleanup() {
        QVERIFY(putarSampai(LayananUji::sepi));
        jendela.reset();
        hapusTertunda();
        wo_api::bersihkanDataWo();
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // A sale, a deposit and a stage change in doubt: the deposit's check reads the server and
    // cannot, the sale has no check, the stage change is held outside the journal. All three
    // are counted and each is told for what it is.
    void tanyaMenyebutTiapRagu() {
        const std::unique_ptr<NotaDraft> nota = jualLaluHilang();
        u.rute("POST", QStringLiteral("/deposits"), putus());
        galatApi(uang_muka_api::penjagaTerima().simpan({.jumlah = 200000,
                                                        .metode = QStringLiteral("cash"),
                                                        .namaPembayar = QStringLiteral("Pak Joko"),
                                                        .catatan = QStringLiteral("DP servis")}));
        tahapLaluHilang();
        u.rute("GET", QStringLiteral("/deposits"), putus());
        u.server.bersihkanLog();

        const auto pergi = lepas(dialog_ragu::bolehPergi(jendela.get(), QStringLiteral("Keluar")));
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(u.jumlah("GET", QStringLiteral("/deposits")), 1);
        const QString penjualan = QStringLiteral("Penjualan ") +
                                  format::rupiah(nota->total().total) +
                                  QStringLiteral(" \u00b7 Ganti oli, Oli mesin 1 L");
        QCOMPARE(teks(QStringLiteral("rincian-ragu")).split(u'\n'),
                 (QStringList{
                     penjualan +
                         QStringLiteral(": pembayarannya mungkin sudah tercatat. Saat masuk "
                                        "berikutnya di PC ini notanya kembali ke kasir dan "
                                        "pembayaran yang sama dikirim lagi; server mengenalinya, "
                                        "jadi tidak tercatat dua kali."),
                     QStringLiteral("Uang muka Rp 200.000 \u00b7 Pak Joko belum pasti tercatat, "
                                    "dan server belum dapat diperiksa; diperiksa lagi sebelum apa "
                                    "pun dikirim."),
                     raguWo}));
        QVERIFY(teksLabelDialog().contains(
            QStringLiteral("Ada 3 simpanan yang belum pasti tercatat, masing-masing dengan "
                           "keterangannya di atas. Lanjutkan?")));

        klik(QStringLiteral("lanjut-ragu"));
        QVERIFY(putarSampai([&] { return pergi->has_value(); }));
        QVERIFY(pergi->value());
        QCOMPARE(jurnal_ragu::jumlahRagu(), 2);
    }

    void ambilanBerjalan_data() {
        QTest::addColumn<bool>("ragu");
        QTest::addColumn<AkhirPeriksa>("akhir");
        QTest::addColumn<bool>("tempatPeringatan");
        QTest::addColumn<bool>("formPergi");
        QTest::addColumn<QStringList>("langkah");
        const QString kembali = kiriman::teksTemuan(kiriman::Temuan::tidakAda,
                                                    QStringLiteral("Booking B 1 A"), {}, true);
        const QString belum = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
        QTest::newRow("tidak tercatat sebelumnya: hanya dikembalikan")
            << false << AkhirPeriksa::ada << false << false << QStringList{"kembalikan " + kembali};
        QTest::newRow("tidak ada di server")
            << true << AkhirPeriksa::tidakAda << false << false
            << QStringList{"sibuk 1", "sibuk 0", "kembalikan " + kembali};
        QTest::newRow("ada di server") << true << AkhirPeriksa::ada << false << false
                                       << QStringList{"sibuk 1", "sibuk 0", "tuntaskan 7"};
        QTest::newRow("server tak terbaca, di tempat isian kembali")
            << true << AkhirPeriksa::gagal << false << false
            << QStringList{"sibuk 1", "sibuk 0", "kembalikan " + belum};
        QTest::newRow("server tak terbaca, di tempat peringatan")
            << true << AkhirPeriksa::gagal << true << false
            << QStringList{"sibuk 1", "sibuk 0", "peringatkan " + belum};
        QTest::newRow("form ditutup selama pemeriksaan")
            << true << AkhirPeriksa::ada << false << true << QStringList{"sibuk 1"};
    }

    // A form's attempt taken over from the journal: given back at once when a check found it
    // not recorded; else the form is locked while the server is read, and unlocked before what
    // was found is shown (given back, the warning kept, or the record handed on); a form closed
    // meanwhile is left alone.
    void ambilanBerjalan() {
        QFETCH(bool, ragu);
        QFETCH(AkhirPeriksa, akhir);
        QFETCH(bool, tempatPeringatan);
        QFETCH(bool, formPergi);
        QFETCH(QStringList, langkah);
        auto form = std::make_unique<QWidget>();
        tugas::SinyalSelesai lepas;
        QStringList dicatat;
        const auto catat = [&](const QString &awal) {
            return [&dicatat, awal](const QString &teks) { dicatat << awal + teks; };
        };
        dialog_ragu::Ambilan<int> ambilan{
            .ringkas = QStringLiteral("Booking B 1 A"),
            .periksa = [&lepas, akhir] { return periksaUji(&lepas, akhir); },
            .sibuk = [&](bool sibuk) { dicatat << QStringLiteral("sibuk %1").arg(int(sibuk)); },
            .kembalikan = catat(QStringLiteral("kembalikan ")),
            .tuntaskan = [&](int rekaman) -> QCoro::Task<void> {
                dicatat << QStringLiteral("tuntaskan %1").arg(rekaman);
                co_return;
            }};
        if (tempatPeringatan)
            ambilan.peringatkan = catat(QStringLiteral("peringatkan "));
        QCoro::Task<void> jalan = dialog_ragu::periksaAmbilan(form.get(), ragu, std::move(ambilan));
        if (formPergi)
            form.reset();
        Q_EMIT lepas.selesai();
        tunggu(std::move(jalan));
        QCOMPARE(dicatat, langkah);
    }

    // A refund whose reply was lost, and the deposit as the server shows it when the user
    // leaves: refunded there or still held, the refund is settled and nobody is asked;
    // unreadable, it is named, and nothing is sent again either way.
    void pengembalianDiperiksaDulu_data() {
        QTest::addColumn<QString>("status"); // none: the list cannot be read
        QTest::newRow("tercatat") << QStringLiteral("refunded");
        QTest::newRow("tidak tercatat") << QStringLiteral("active");
        QTest::newRow("server tak terbaca") << QString();
    }
    void pengembalianDiperiksaDulu() {
        QFETCH(QString, status);
        const QString jalurKembali = QStringLiteral("/deposits/77/refund");
        auto kini = std::make_shared<QString>(QStringLiteral("active"));
        u.rute("GET", QStringLiteral("/deposits"), [kini](const PermintaanTercatat &) {
            if (kini->isNull())
                return putus();
            return Jawaban::data(R"({"rows":[{"id":77,"code":"DP-7","amount":150000,"status":")" +
                                 kini->toUtf8() + R"("}]})");
        });
        u.rute("POST", jalurKembali, putus());
        const UangMuka dp{.id = 77, .kode = QStringLiteral("DP-7"), .jumlah = 150000};
        galatApi(uang_muka_api::kembalikan(dp, QStringLiteral("Batal servis")));
        const QStringList ragu = ragu_proses::semua();
        QCOMPARE(ragu.size(), 1);
        *kini = status;

        const auto pergi = lepas(dialog_ragu::bolehPergi(jendela.get(), QStringLiteral("Keluar")));
        QVERIFY(putarSampai([&] { return pergi->has_value() || dialog(); }));
        if (status.isNull()) {
            QCOMPARE(teks(QStringLiteral("rincian-ragu")), ragu.first());
            klik(QStringLiteral("kembali-ragu"));
            QVERIFY(putarSampai([&] { return pergi->has_value(); }));
            QVERIFY(!pergi->value());
            QCOMPARE(ragu_proses::semua(), ragu);
            // Readable again, the next check settles it.
            *kini = QStringLiteral("refunded");
            tunggu(ragu_proses::periksaSemua());
            QVERIFY(ragu_proses::semua().isEmpty());
        } else {
            QVERIFY(!dialog());
            QVERIFY(pergi->value());
            QVERIFY(ragu_proses::semua().isEmpty());
        }
        QCOMPARE(u.jumlah("POST", jalurKembali), 1);
    }

    // A doubt held outside the journal alone keeps the window from closing until the user
    // chooses; once a load has shown the work order, the window closes without a question.
    void tutupMenungguRaguDiLuarJurnal() {
        tahapLaluHilang();
        QCOMPARE(jurnal_ragu::jumlahRagu(), 0);
        dialog_ragu::jagaPenutupan(jendela.get(), jendela.get());

        jendela->close();
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(teks(QStringLiteral("rincian-ragu")), raguWo);
        klik(QStringLiteral("kembali-ragu"));
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QVERIFY(jendela->isVisible());

        u.rute("GET", jalurWo, Jawaban::data(daftarWo));
        tunggu(wo_api::muatUlangWo(true));
        jendela->close();
        QVERIFY(putarSampai([&] { return !jendela->isVisible(); }));
        QVERIFY(!dialog());
    }
};

QTEST_MAIN(UjiDialogRagu)
#include "dialog_ragu_test.moc"
