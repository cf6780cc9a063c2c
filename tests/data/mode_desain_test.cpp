// Design mode from start to finish, with no API client: start-up, sign-in
// without credentials, sales at the cashier on the sample catalogue, a return
// and voids through the history's data functions, the stock and the cash
// session following each step, closing and opening the drawer, a new work order
// with a warranty claim, and all of it still there after signing out.

#include "data/api/master_wo_api.h"
#include "data/api/riwayat_api.h"
#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_wo.h"
#include "data/keadaan/garansi_state.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;

namespace {

// Reads both lists anew on each call, so the entry carries the stock of that moment. An unknown
// name ends the whole program instead of failing one test.
ItemKatalog katalog(const QString &nama) {
    const QList<ItemKatalog> semua = mock_kasir::katalogPart() + mock_kasir::jasaContoh();
    for (const ItemKatalog &k : semua)
        if (k.nama == nama)
            return k;
    qFatal("no catalogue entry %s", qPrintable(nama));
}

// An entry without a stock figure gives -1, which keeps it apart from a part that is sold out at
// 0.
qint64 stok(const QString &nama) {
    return katalog(nama).stok.value_or(-1);
}

// What the payment dialog does in design mode once the payment is complete.
Transaksi bayar(NotaDraft &nota, Pembayaran pembayaran) {
    // A sale made while no drawer is open carries no shift id. The cashier's name below needs a
    // signed-in user, since the optional is dereferenced unchecked.
    const std::optional<ShiftKas> &shift = shift_state::shiftAktif().nilai();
    const Transaksi t{.kode = transaksi_state::buatKodeTransaksi(),
                      .waktu = QDateTime::currentDateTime(),
                      .kasir = sesi::penggunaAktif().nilai()->nama,
                      .kodeWo = nota.kodeWo(),
                      .items = nota.items(),
                      .total = nota.total(),
                      .pembayaran = pembayaran,
                      .shiftId = shift ? std::optional<QString>(shift->id) : std::nullopt};
    transaksi_state::catatTransaksi(t);
    // The movement is booked under the sale's code, which is how its note comes to read "Penjualan
    // TRX-1043" in the first sale.
    stok_state::catatPenjualanStok(t.kode, t.items);
    if (nota.kodeWo())
        wo_state::selesaikanWo(*nota.kodeWo());
    return t;
}

// Change is what was handed over less the total: 200000 for a bill of 149850 gives 50150. An exact
// payment gives 0.
Pembayaran tunai(qint64 diserahkan, qint64 total) {
    return {.metode = MetodeBayar::tunai, .jumlah = diserahkan, .kembalian = diserahkan - total};
}

// Recomputed from the current state on each call. It needs an open drawer, because the active
// shift is dereferenced unchecked.
TotalShift totalSaatIni() {
    return shift_state::totalShift(*shift_state::shiftAktif().nilai());
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share the process-wide state, so
// each step starts from what the earlier ones left. Sale codes, shift ids and stock figures below
// depend on that order; a slot moved, added or run alone changes them. kodeJual carries the first
// sale's code to the last slot.
class UjiModeDesain : public QObject {
    Q_OBJECT

    QString kodeJual;

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so none of them runs against a
        // real client.
        if (!layanan::pengaturanTerpasang().akarServer.isEmpty())
            QSKIP("this build installs the API client: design mode cannot be entered");
        tunggu(layanan::siapkanLayanan(layanan::pengaturanTerpasang()));
        QVERIFY(!layanan::api());
    }

    // The start-up leaves no sales and no work orders; the sign-in brings the
    // sample work orders. The sample drawer is open.
    void masuk() {
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
        layanan::masukModeDesain();
        QVERIFY(sesi::penggunaAktif().nilai());
        QCOMPARE(wo_state::daftarWo().nilai().size(), 5);
        QCOMPARE(shift_state::shiftAktif().nilai()->id, QStringLiteral("s0"));
        QCOMPARE(shift_state::riwayatShift().nilai().size(), 5);
        // Fields left out of the expected value keep their defaults, so this also shows that no
        // sale, return or expense counts towards the drawer yet.
        QCOMPARE(totalSaatIni(), (TotalShift{.kasAwal = 500000}));
    }

    void jualLaluRetur() {
        // Stock and movement count are read before the sale, so the checks below compare
        // differences and do not depend on the sample's amounts.
        const qint64 busi = stok(QStringLiteral("Busi"));
        const qint64 movement = stok_state::daftarPergerakan().nilai().size();
        const std::unique_ptr<NotaDraft> nota = NotaDraft::langsung();
        for (int i = 0; i < 3; ++i)
            QVERIFY(nota->tambah(katalog(QStringLiteral("Busi"))));
        QVERIFY(nota->tambah(katalog(QStringLiteral("Ganti oli"))));
        const qint64 total = nota->total().total;
        // 3 x 35000 + 30000 is 135000, and with 11 percent tax 149850. Multiplying before dividing
        // keeps the integer arithmetic exact.
        QCOMPARE(total, (3 * 35000 + 30000) * 111 / 100);

        const Transaksi t = bayar(*nota, tunai(200000, total));
        kodeJual = t.kode;
        QCOMPARE(t.kode, QStringLiteral("TRX-1043"));
        // The lower-case search text finds the sale by its "Busi" line, so case does not matter.
        QCOMPARE(transaksi_state::cariRiwayat(FilterRiwayat::tunai, QStringLiteral("busi")).size(),
                 1);
        QCOMPARE(stok(QStringLiteral("Busi")), busi - 3);
        // One movement for a bill of two lines: the service takes nothing from stock.
        QCOMPARE(stok_state::daftarPergerakan().nilai().size(), movement + 1);
        QCOMPARE(stok_state::daftarPergerakan().nilai().last().catatan,
                 QStringLiteral("Penjualan TRX-1043"));
        QCOMPARE(totalSaatIni().jumlahTransaksi, 1);
        // The drawer grows by the bill, not by the 200000 handed over, since the change goes back
        // out: 500000 + 149850 = 649850.
        QCOMPARE(totalSaatIni().kasDiharapkan(), 500000 + total);

        // One spark plug back, refunded from the drawer.
        const QString kodeRetur = tunggu(
            riwayat_api::aksiRetur(t, {.labelAkun = mock_kasir::daftarAkunUang().first().label,
                                       .alasan = QStringLiteral("Ulir rusak"),
                                       .qty = {{0, 1}},
                                       .shiftId = shift_state::shiftAktif().nilai()->id,
                                       .tunai = true}));
        const ReturTransaksi r = transaksi_state::cariTransaksi(t.kode)->retur.first();
        QCOMPARE(r.kode, kodeRetur);
        // The refund includes the tax paid on the part: 35000 becomes 38850.
        QCOMPARE(r.nilaiBersih, 35000 * 111 / 100);
        QCOMPARE(stok(QStringLiteral("Busi")), busi - 2);
        QCOMPARE(totalSaatIni().kasRetur, r.nilaiBersih);
        // 649850 less the refund of 38850 leaves 611000 expected in the drawer.
        QCOMPARE(totalSaatIni().kasDiharapkan(), 500000 + total - r.nilaiBersih);

        // More than is left of the line, and a void of a sale with a return: refused.
        const ApiException e = galatApi(riwayat_api::aksiRetur(
            *transaksi_state::cariTransaksi(t.kode),
            {.labelAkun = QStringLiteral("x"), .alasan = QStringLiteral("x"), .qty = {{0, 3}}}));
        QCOMPARE(e.message,
                 QStringLiteral("Qty retur Busi melebihi sisa yang bisa diretur (sisa 2)."));
        // t was copied before the return was made and holds no return itself, so the refusal has
        // to come from the recorded sale.
        QCOMPARE(galatApi(riwayat_api::aksiVoid(t, QStringLiteral("Salah"), QStringLiteral("Kasir")))
                     .status,
                 400);
        // Refused calls must change nothing: the sale stays paid and the stock stays where the
        // accepted return left it.
        QCOMPARE(transaksi_state::cariTransaksi(t.kode)->status, StatusTransaksi::lunas);
        QCOMPARE(stok(QStringLiteral("Busi")), busi - 2);
    }

    // Two bills made while 5 were in stock: the second finds only 1 left, and its
    // void gives back that 1, not the 3 it sold.
    void voidMengembalikanYangDiambil() {
        const QString freon = QStringLiteral("Freon AC R134a");
        // The figures below rest on this starting stock: the first bill takes 4 of 5, the second
        // asks for 3 and gets the last 1.
        QCOMPARE(stok(freon), 5);
        const std::unique_ptr<NotaDraft> a = NotaDraft::langsung();
        const std::unique_ptr<NotaDraft> b = NotaDraft::langsung();
        for (int i = 0; i < 4; ++i)
            QVERIFY(a->tambah(katalog(freon)));
        // Filled before the first bill is paid, while the catalogue entry still shows 5. After
        // that payment it would show 1.
        for (int i = 0; i < 3; ++i)
            QVERIFY(b->tambah(katalog(freon)));
        bayar(*a, {.metode = MetodeBayar::qris, .jumlah = a->total().total});
        // Paid in cash with the exact amount, so that the void has a cash sale to take out of the
        // drawer's figures.
        const Transaksi kedua = bayar(*b, tunai(b->total().total, b->total().total));
        // Stock stops at 0 instead of going to -2.
        QCOMPARE(stok(freon), 0);
        // Taken after both sales, so the differences below come from the void alone.
        const TotalShift sebelum = totalSaatIni();

        tunggu(riwayat_api::aksiVoid(kedua, QStringLiteral("Stok tidak ada"),
                                     sesi::penggunaAktif().nilai()->nama));
        QCOMPARE(transaksi_state::cariTransaksi(kedua.kode)->status, StatusTransaksi::batal);
        QCOMPARE(stok(freon), 1);
        QCOMPARE(stok_state::daftarPergerakan().nilai().last().catatan,
                 QStringLiteral("Void nota ") + kedua.kode);
        // The movement records the quantity really given back, so the movement list and the stock
        // agree.
        QCOMPARE(stok_state::daftarPergerakan().nilai().last().jumlah, 1);
        // The voided sale leaves the drawer's figures.
        QCOMPARE(totalSaatIni().jumlahTransaksi, sebelum.jumlahTransaksi - 1);
        QCOMPARE(totalSaatIni().penjualanTunai(), sebelum.penjualanTunai() - kedua.total.total);
        // With an empty search text the filter alone decides. The refused void of the first sale
        // must not show up here.
        QCOMPARE(transaksi_state::cariRiwayat(FilterRiwayat::batal, QString()).size(), 1);
    }

    // A work order paid at the cashier and its sale voided: ready to pay again.
    void tagihanWoDibatalkan() {
        const WorkOrder wo = *wo_state::cariWo(QStringLiteral("WO-0141"));
        const std::unique_ptr<NotaDraft> nota = NotaDraft::dariWo(wo);
        // The cashier's bill and the amount the work order is said to owe are worked out by
        // separate calls and must agree.
        QCOMPARE(nota->total().total, transaksi_state::tagihanWo(wo));
        const Transaksi t = bayar(*nota, {.metode = MetodeBayar::transfer,
                                          .jumlah = nota->total().total,
                                          .akunBank = mock_kasir::bankContoh().first()});
        // The draft made from the work order carries its code, so bayar() also finishes the order.
        QCOMPARE(wo_state::cariWo(wo.kode)->tahap, TahapWo::selesai);
        // Read after the payment took its pad, so the +1 below is what the void gives back.
        const qint64 kampas = stok(QStringLiteral("Kampas rem depan"));
        tunggu(
            riwayat_api::aksiVoid(t, QStringLiteral("Pelanggan batal"), QStringLiteral("Kasir")));
        // The order returns to the stage just before payment, not to an earlier one.
        QCOMPARE(wo_state::cariWo(wo.kode)->tahap, TahapWo::siapBayar);
        QCOMPARE(stok(QStringLiteral("Kampas rem depan")), kampas + 1);
    }

    // Closed with the expected cash of everything above; the next one starts clean.
    void tutupLaluBukaShift() {
        const TotalShift total = totalSaatIni();
        // Worked out before closing, because totalSaatIni() cannot be called once no drawer is
        // open.
        const qint64 diharapkan = total.kasDiharapkan();
        // The first sale less its refund, 149850 - 38850 = 111000 in cash, keeps this above the
        // opening amount.
        QVERIFY(diharapkan > 500000);
        const std::optional<ShiftKas> ditutup =
            tunggu(shift_api::aksiTutupShift(QStringLiteral("Selesai"), diharapkan - 1000));
        QVERIFY(ditutup);
        QCOMPARE(ditutup->id, QStringLiteral("s0"));
        QCOMPARE(ditutup->kasDiharapkan, diharapkan);
        // The difference is counted cash less expected cash, so a drawer that is 1000 short gives
        // a negative figure.
        QCOMPARE(ditutup->selisih, -1000);
        // The history holds the newest shift first.
        QCOMPARE(shift_state::riwayatShift().nilai().first(), *ditutup);
        QVERIFY(!shift_state::shiftAktif().nilai());

        tunggu(shift_api::aksiBukaShift(400000, sesi::penggunaAktif().nilai()->nama));
        const ShiftKas baru = *shift_state::shiftAktif().nilai();
        QCOMPARE(baru.id, QStringLiteral("s1"));
        QCOMPARE(baru.kasir, sesi::penggunaAktif().nilai()->nama);
        // Nothing of the closed shift carries over: its sales keep the id s0 and stay out of the
        // new totals.
        QCOMPARE(totalSaatIni(), (TotalShift{.kasAwal = 400000}));
    }

    // A new vehicle and customer, a warranty work order through its stages, and
    // its cost booked as an expense.
    void woBaruDanGaransi() {
        const MasterWo master = master_wo_api::masterWoTiruan();
        const TipePelanggan member = master.tipe.at(1);
        const MekanikMaster bebas = master.mekanik.at(2);
        // The mechanic must be free at the start, or the change to busy further down would prove
        // nothing.
        QCOMPARE(bebas.status, StatusMekanik::tersedia);

        // The key is the number of vehicles plus one, so with seven registered the new one is
        // "v8". It must be built before the vehicle is added.
        const QString kunci =
            QStringLiteral("v%1").arg(kendaraan_state::daftarKendaraanBengkel().nilai().size() + 1);
        kendaraan_state::catatKendaraan({.kunci = kunci,
                                         .plat = QStringLiteral("B 5120 QTA"),
                                         .unit = JenisUnit::mobil,
                                         .merek = QStringLiteral("Solvika"),
                                         .model = QStringLiteral("Paraya"),
                                         .namaPemilik = QStringLiteral("Laras Widuri"),
                                         .teleponPemilik = QStringLiteral("0812-7000-1")});
        // The customer type given here is where the 5 percent discount checked below comes from.
        kendaraan_state::daftarkanPelanggan(QStringLiteral("Laras Widuri"),
                                            QStringLiteral("0812-7000-1"), member);
        const QString kode = kendaraan_state::buatKodeWo();
        QCOMPARE(kode, QStringLiteral("WO-0145"));
        // The claim in garansi makes this a warranty order. Its cost will not be the two selling
        // prices: the part counts at its buy price and the service at a tenth, 3500 of 35000.
        kendaraan_state::tambahWo({.kode = kode,
                                   .plat = QStringLiteral("B 5120 QTA"),
                                   .pelanggan = QStringLiteral("Laras Widuri"),
                                   .keluhan = QStringLiteral("Rem bunyi lagi"),
                                   .waktuMasuk = QDateTime::currentDateTime(),
                                   .items = {{.nama = QStringLiteral("Kampas rem depan"),
                                              .jenis = JenisItem::part,
                                              .qty = 1,
                                              .harga = 75000},
                                             {.nama = QStringLiteral("Jasa pasang kampas rem"),
                                              .jenis = JenisItem::jasa,
                                              .qty = 1,
                                              .harga = 35000}},
                                   .garansi = KlaimGaransi{.alasan = QStringLiteral("Bunyi")}});
        // Part of the plate, in lower case and without the space, is enough to find "B 5120 QTA".
        QCOMPARE(kendaraan_state::cariKendaraan(QStringLiteral("b5120")).first().kunci, kunci);
        QCOMPARE(mock_kasir::cariPelangganByNama(QStringLiteral("Laras Widuri"))->diskonPersen, 5);

        wo_state::mulaiKerja(kode, bebas.nama);
        QCOMPARE(kendaraan_state::statusMekanik(bebas.nama), StatusMekanik::sibuk);
        // The master data is fetched again because `master` is a copy from before the work began.
        QCOMPARE(master_wo_api::masterWoTiruan().mekanik.at(2).catatan,
                 QStringLiteral("1 WO aktif"));
        // Settling too early returns an error text and leaves the order open, so the same call can
        // succeed once the order is ready for payment.
        QCOMPARE(garansi_state::selesaikanGaransi(kode).galat,
                 std::optional<QString>("Klaim garansi baru bisa diselesaikan saat Siap bayar."));
        wo_state::tandaiSiapBayar(kode);

        const qint64 kampas = stok(QStringLiteral("Kampas rem depan"));
        const int nomor = pengeluaran_state::nomorPengeluaran();
        // The pad at its buy price and a tenth of the fitting.
        const qint64 beban = stok_state::cariPartByNama("Kampas rem depan")->hargaBeli + 3500;
        // Comparing the whole result also shows that no error text is set.
        QCOMPARE(garansi_state::selesaikanGaransi(kode), (HasilGaransi{.beban = beban}));
        QCOMPARE(wo_state::cariWo(kode)->tahap, TahapWo::selesai);
        QCOMPARE(wo_state::cariWo(kode)->garansi->beban, beban);
        // The pad leaves the stock although no sale is recorded for it.
        QCOMPARE(stok(QStringLiteral("Kampas rem depan")), kampas - 1);
        const Pengeluaran e = pengeluaran_state::daftarPengeluaran().nilai().first();
        // Expense ids count on from the number read before settling, and the newest expense stands
        // first in the list.
        QCOMPARE(e.id, QStringLiteral("e%1").arg(nomor + 1));
        QCOMPARE(e.jumlah, beban);
        // A finished order no longer counts as active, which leaves the mechanic without work.
        QCOMPARE(kendaraan_state::jumlahWoAktif(bebas.nama), 0);
        // Not from the drawer.
        QCOMPARE(totalSaatIni().kasKeluar, 0);
    }

    // Signing out keeps every change; the next design-mode sign-in brings the
    // sample work orders back and nothing else.
    void keluarLaluMasuk() {
        // These are copies taken by value, so they keep the state from before signing out whatever
        // happens to the live lists.
        const QList<Transaksi> penjualan = transaksi_state::daftarTransaksi().nilai();
        const QList<PartStok> part = stok_state::daftarPart().nilai();
        const QList<PergerakanStok> gerak = stok_state::daftarPergerakan().nilai();
        const std::optional<ShiftKas> shift = shift_state::shiftAktif().nilai();
        const QList<ShiftKas> riwayat = shift_state::riwayatShift().nilai();
        const QList<Pengeluaran> pengeluaran = pengeluaran_state::daftarPengeluaran().nilai();
        const QList<KendaraanPelanggan> kendaraan =
            kendaraan_state::daftarKendaraanBengkel().nilai();

        tunggu(layanan::keluarDariAplikasi());
        QVERIFY(!sesi::penggunaAktif().nilai());
        layanan::masukModeDesain();

        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), penjualan.size());
        // The lists above are compared by size only; this looks into the first sale to see that
        // its return is still attached.
        QCOMPARE(transaksi_state::cariTransaksi(kodeJual)->retur.size(), 1);
        QCOMPARE(stok_state::daftarPart().nilai(), part);
        QCOMPARE(stok_state::daftarPergerakan().nilai(), gerak);
        QCOMPARE(shift_state::shiftAktif().nilai(), shift);
        QCOMPARE(shift_state::riwayatShift().nilai(), riwayat);
        QCOMPARE(pengeluaran_state::daftarPengeluaran().nilai(), pengeluaran);
        QCOMPARE(kendaraan_state::daftarKendaraanBengkel().nilai(), kendaraan);
        QVERIFY(mock_kasir::cariPelangganByNama(QStringLiteral("Laras Widuri")));
        // The list must equal the sample exactly, so WO-0145 is gone and WO-0141 is back as it
        // was.
        QCOMPARE(wo_state::daftarWo().nilai(), mock_wo::mockWorkOrder());
        // Numbering goes on after the new sign-in: four sales used TRX-1043 to TRX-1046, voided
        // ones included, and the warranty order used none.
        QCOMPARE(transaksi_state::buatKodeTransaksi(), QStringLiteral("TRX-1047"));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(UjiModeDesain)
#include "mode_desain_test.moc"
