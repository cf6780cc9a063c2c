// The design-mode sample of the purchase repository: its ids and codes, what it stores
// and lists, the order of its refusals and the sample balances.

#include "data/api/pembelian_api.h"
#include "services/api_klien.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

namespace {

// The price is fixed at 100000, so the quantity alone decides which side of the sample balance of
// 250000 a purchase falls on: 3 gives 300000, 1 gives 100000.
BarisBelanja oli(qint64 qty) {
    return {.idPart = 1, .nama = QStringLiteral("Oli mesin 1L"), .qty = qty, .hargaBeli = 100000};
}

// Runs the task to its end and flattens the outcome to one string, so a refusal's code and text
// are compared together. Another exception type is not caught here and fails the calling test.
QString pesanTolak(QCoro::Task<void> tugas) {
    try {
        tunggu(std::move(tugas));
    } catch (const ApiException &e) {
        return e.code + QStringLiteral(": ") + e.message;
    }
    return QStringLiteral("diterima");
}

} // namespace

// The slots run in the order they are declared and share one sample. daftarTerbaruDulu counts on
// the purchases with ids 1 and 3 that idKodeDanPenolakan leaves behind, both of them posted, so
// neither slot can be moved or run alone.
class UjiPembelianTiruan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sample lives for the whole process, so its counter is followed in one run.
    void idKodeDanPenolakan() {
        const auto repo = pembelian_api::pembelianRepo();
        const PembelianRingkas baru = tunggu(repo->simpanDraf(std::nullopt, {}));
        QCOMPARE(baru.id, 1);
        QCOMPARE(baru.kode, QStringLiteral("BL-2609-0001"));
        QCOMPARE(tunggu(repo->detail(1)).kode, QStringLiteral("BL-2609-0001"));
        QCOMPARE(pesanTolak(repo->posting(1, false)),
                 QStringLiteral("validasi: Nama toko/supplier wajib diisi."));
        // Each save repairs just the field the last refusal named, so the next posting shows which
        // check follows: store name, then lines, then attachment, then balance.
        tunggu(repo->simpanDraf(1, {.namaToko = QStringLiteral(" Maju "), .idAkun = 1}));
        QCOMPARE(pesanTolak(repo->posting(1, false)),
                 QStringLiteral("validasi: Tambahkan minimal satu sparepart."));
        const FormPembelian mahal{
            .namaToko = QStringLiteral("Maju"), .idAkun = 1, .barang = {oli(3)}};
        tunggu(repo->simpanDraf(1, mahal));
        QCOMPARE(pesanTolak(repo->posting(1, false)),
                 QStringLiteral("validasi: Lampirkan minimal satu foto/bukti nota pembelian "
                                "sebelum diposting."));
        tunggu(repo->unggahBukti(1, QByteArray("x"), QStringLiteral("nota.jpg")));
        const PembelianDetail d = tunggu(repo->detail(1));
        // The attachment is 1002 and the next new purchase gets id 3, not 2: an upload moves the
        // same counter on. Adding an upload or a save above shifts the ids expected below.
        QCOMPARE(d.bukti, (QList<BuktiPembelian>{{1002, QStringLiteral("nota.jpg")}}));
        QCOMPARE(d.total, 300000);
        QCOMPARE(d.namaAkun, std::optional<QString>(QStringLiteral("Kas Tunai")));
        QCOMPARE(tunggu(repo->simpanDraf(std::nullopt, {.namaToko = QStringLiteral("B")})).id, 3);

        QCOMPARE(pesanTolak(repo->posting(1, false)),
                 QStringLiteral("low_balance: Saldo akun \"Kas Tunai\" tidak cukup (saldo Rp "
                                "250000, dibutuhkan Rp 300000)."));
        // The second argument confirms a low balance. The posting goes through and takes 300000
        // from 250000, which leaves the -50000 that the next refusal quotes.
        QCOMPARE(pesanTolak(repo->posting(1, true)), QStringLiteral("diterima"));
        QCOMPARE(tunggu(repo->detail(1)).status, QStringLiteral("posted"));

        // The balance went below zero; a talangan never touches it.
        const FormPembelian kecil{
            .namaToko = QStringLiteral("C"), .idAkun = 1, .barang = {oli(1)}};
        tunggu(repo->simpanDraf(3, kecil));
        // Empty bytes are enough here: the sample asks for an attachment to exist, not for its
        // content.
        tunggu(repo->unggahBukti(3, {}, QStringLiteral("a.jpg")));
        QVERIFY(pesanTolak(repo->posting(3, false)).contains(QStringLiteral("saldo Rp -50000")));
        FormPembelian talangan = kecil;
        talangan.sumberDana = QStringLiteral("pribadi");
        tunggu(repo->simpanDraf(3, talangan));
        // The balance is still -50000 and nothing is confirmed, yet this posting is accepted,
        // because the source "pribadi" skips the balance check.
        QCOMPARE(pesanTolak(repo->posting(3, false)), QStringLiteral("diterima"));

        QVERIFY_THROWS_EXCEPTION(std::exception, tunggu(repo->detail(99)));
        QVERIFY_THROWS_EXCEPTION(std::exception, tunggu(repo->simpanDraf(99, {})));
    }

    void daftarTerbaruDulu() {
        const auto repo = pembelian_api::pembelianRepo();
        for (int i = 0; i < 4; ++i)
            tunggu(repo->simpanDraf(std::nullopt, {.namaToko = QStringLiteral("Toko %1").arg(i)}));
        // Two purchases from the slot before and four new ones make 6, or three pages of 2. Page 1
        // opens with the last one created, and page 3 ends with the first.
        const HalamanMaster<PembelianRingkas> semua =
            tunggu(repo->daftar(1, QString(), std::nullopt, 2));
        QCOMPARE(semua.total, 6);
        QCOMPARE(semua.rows.size(), 2);
        QCOMPARE(semua.rows.first().namaToko, QStringLiteral("Toko 3"));
        QCOMPARE(tunggu(repo->daftar(3, QString(), std::nullopt, 2)).rows.last().kode,
                 QStringLiteral("BL-2609-0001"));
        QCOMPARE(tunggu(repo->daftar(1, QString(), QStringLiteral("posted"), 25)).total, 2);
        // The search text is trimmed and matched without regard to case, and the next line shows
        // that it also looks in the code.
        QCOMPARE(tunggu(repo->daftar(1, QStringLiteral(" toko 1 "), std::nullopt, 25)).total, 1);
        QCOMPARE(tunggu(repo->daftar(1, QStringLiteral("0003"), std::nullopt, 25)).total, 1);
        QCOMPARE(tunggu(repo->cariPart(QStringLiteral("prt-0002"))).first().nama,
                 QStringLiteral("Kampas rem depan"));
        // A part code has to match whole, apart from case: the beginning "PRT-000" finds nothing,
        // while a blank search lists both sample parts.
        QCOMPARE(tunggu(repo->cariPart(QStringLiteral("PRT-000"))).size(), 0);
        QCOMPARE(tunggu(repo->cariPart(QStringLiteral(" "))).size(), 2);
        QCOMPARE(tunggu(repo->akun()).at(1).nama, QStringLiteral("Bank Kelvara 4370215896"));
        tunggu(repo->hapusDraf(3));
        QCOMPARE(tunggu(repo->daftar(1, QString(), std::nullopt, 25)).total, 5);
    }
};

QTEST_MAIN(UjiPembelianTiruan)
#include "pembelian_api_desain_test.moc"
