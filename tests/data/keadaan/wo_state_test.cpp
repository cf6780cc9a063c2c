// The work-order list and its changes, the two hand-over slots, the
// work-order rules that depend on the signed-in user, and the sample work
// orders and vehicles. The first test covers when every process-wide holder
// tells its listeners.

#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_kendaraan_bengkel.h"
#include "data/contoh/mock_wo.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "utils/plat.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

using Langkah = std::function<void()>;
using Pemegang = std::function<TeramatiDasar &()>;

// QTest keeps table cells as metatypes, so the types passed to addColumn and QFETCH are declared
// here. The macro has to stand at global scope, which is why these lines come before the unnamed
// namespace.
Q_DECLARE_METATYPE(Langkah)
Q_DECLARE_METATYPE(Pemegang)
Q_DECLARE_METATYPE(WorkOrder)
Q_DECLARE_METATYPE(Pengguna)
Q_DECLARE_METATYPE(TahapWo)
Q_DECLARE_METATYPE(QList<ItemWo>)

namespace {

// Turns an action into text, so a failed comparison in aturanWo prints readable names. The switch
// has no default branch, which lets the compiler warn when AksiWo gains a value that has no case
// here.
QString namaAksi(AksiWo a) {
    switch (a) {
    case AksiWo::mulai:
        return QStringLiteral("mulai");
    case AksiWo::menungguPart:
        return QStringLiteral("menungguPart");
    case AksiWo::lanjutkan:
        return QStringLiteral("lanjutkan");
    case AksiWo::siapBayar:
        return QStringLiteral("siapBayar");
    case AksiWo::bayar:
        return QStringLiteral("bayar");
    case AksiWo::selesaikanGaransi:
        return QStringLiteral("selesaikanGaransi");
    case AksiWo::batalkan:
        return QStringLiteral("batalkan");
    }
    // Reached only for a value that none of the cases match; the null string then differs from
    // every name in the tables.
    return {};
}

// Keeps the order of the list, so comparing the names also checks the order in which the actions
// are offered.
QStringList namaAksi(const QList<AksiWo> &aksi) {
    QStringList nama;
    for (const AksiWo a : aksi)
        nama << namaAksi(a);
    return nama;
}

// Only the name and the done flag vary between these items; quantity 1 and price 1000 are fixed
// filler.
ItemWo itemUji(const char *nama, bool selesai) {
    return {.nama = QString::fromUtf8(nama), .qty = 1, .harga = 1000, .selesai = selesai};
}

// Has three items of which only "b" is done. The table of ubahItemSelesai counts on this start of
// false, true, false, so changing the items here means changing that table too.
WorkOrder woUji(const QString &kode, TahapWo tahap = TahapWo::antre,
                std::optional<QString> mekanik = std::nullopt) {
    return {.kode = kode,
            .tahap = tahap,
            .mekanik = std::move(mekanik),
            .items = {itemUji("a", false), itemUji("b", true), itemUji("c", false)}};
}

// Wraps a getter so that holders of different types fit in one table column. H must derive from
// TeramatiDasar. The getter runs only when the result is called, and the explicit return type is
// needed because a deduced one would be a value, not a reference.
template <typename H> Pemegang pegang(H &(*ambil)()) {
    return [ambil]() -> TeramatiDasar & { return ambil(); };
}

// A row of the notification table: the list holder set to its own value.
template <typename H> void barisDaftar(const char *nama, H &(*ambil)()) {
    // The value is read inside the step, when the row runs, so the contents stay as they were. The
    // expected count is 1 even though nothing changed.
    QTest::newRow(nama) << pegang(ambil) << Langkah([] {})
                        << Langkah([ambil] { ambil().setel(ambil().nilai()); }) << 1;
}

} // namespace

// The tests write to process-wide holders, so they would affect one another without the saved
// values below. QTest runs the private slots in order of declaration and calls a slot named with
// _data first to fill the table of its namesake. A new test that writes to another holder needs
// that holder added to both initTestCase and cleanup.
class UjiWoState : public QObject {
    Q_OBJECT

    // The starting values, put back after every test.
    QList<WorkOrder> woAwal;
    // The sales, shifts, parts, stock movements and expenses are saved because the rows of
    // pemberitahuan set those holders.
    QList<Transaksi> transaksiAwal;
    std::optional<ShiftKas> shiftAwal;
    QList<ShiftKas> riwayatAwal;
    QList<PartStok> partAwal;
    QList<PergerakanStok> gerakAwal;
    // Besides being restored, this copy is what kendaraanContoh compares with the sample vehicles.
    QList<KendaraanPelanggan> kendaraanAwal;
    QList<Pengeluaran> pengeluaranAwal;

private Q_SLOTS:
    // Runs once before the first test, while the holders still have their starting contents. The
    // copy of the work orders is also the subject of setelWoAwal, woContoh and mekanikContoh, so
    // those tests do not depend on what earlier tests wrote.
    void initTestCase() {
        woAwal = wo_state::daftarWo().nilai();
        transaksiAwal = transaksi_state::daftarTransaksi().nilai();
        shiftAwal = shift_state::shiftAktif().nilai();
        riwayatAwal = shift_state::riwayatShift().nilai();
        partAwal = stok_state::daftarPart().nilai();
        gerakAwal = stok_state::daftarPergerakan().nilai();
        kendaraanAwal = kendaraan_state::daftarKendaraanBengkel().nilai();
        pengeluaranAwal = pengeluaran_state::daftarPengeluaran().nilai();
    }
    // QTest calls this after every test function and after every table row, also when one fails.
    // The two slots go back to empty, which the rows that start without a preparing step rely on.
    void cleanup() {
        wo_state::woUntukKasir().setel(std::nullopt);
        wo_state::woDipilihAntrean().setel(std::nullopt);
        wo_state::daftarWo().setel(woAwal);
        transaksi_state::daftarTransaksi().setel(transaksiAwal);
        shift_state::shiftAktif().setel(shiftAwal);
        shift_state::riwayatShift().setel(riwayatAwal);
        stok_state::daftarPart().setel(partAwal);
        stok_state::daftarPergerakan().setel(gerakAwal);
        kendaraan_state::daftarKendaraanBengkel().setel(kendaraanAwal);
        pengeluaran_state::daftarPengeluaran().setel(pengeluaranAwal);
    }

    // Single values tell only a change; list holders tell every set.
    void pemberitahuan_data() {
        // The column holds a getter and not the holder, because a QObject cannot be copied into a
        // table cell.
        QTest::addColumn<Pemegang>("pemegang");
        // This step runs before the listener is attached, so the notifications it causes are not
        // counted; the step in the next column runs after.
        QTest::addColumn<Langkah>("siapkan");
        QTest::addColumn<Langkah>("aksi");
        QTest::addColumn<int>("kabar");
        // For rows that begin straight from the state left by cleanup.
        const Langkah tanpa = [] {};
        const WorkOrder wo = woUji(QStringLiteral("WO-1"));
        const Pemegang kasir = pegang(&wo_state::woUntukKasir);
        const Pemegang antrean = pegang(&wo_state::woDipilihAntrean);
        const Pemegang shift = pegang(&shift_state::shiftAktif);
        // Returns a step that sets the slot later. The value is captured by copy because the row
        // runs after this data function has returned and its locals are gone.
        const auto keKasir = [](std::optional<WorkOrder> w) {
            return Langkah([w] { wo_state::woUntukKasir().setel(w); });
        };
        const auto keAntrean = [](std::optional<QString> kode) {
            return Langkah([kode] { wo_state::woDipilihAntrean().setel(kode); });
        };
        // Going from empty to empty is no change, so no notification is expected.
        QTest::newRow("slot kasir kosong lagi") << kasir << tanpa << keKasir(std::nullopt) << 0;
        QTest::newRow("slot kasir diisi") << kasir << tanpa << keKasir(wo) << 1;
        QTest::newRow("slot kasir wo sama") << kasir << keKasir(wo) << keKasir(wo) << 0;
        // The code is the same and only the stage differs, yet one notification is expected: the
        // slot has to compare more than the code, or the cashier would keep an outdated work
        // order.
        QTest::newRow("slot kasir wo berubah")
            << kasir << keKasir(wo) << keKasir(wo.copyWith({.tahap = TahapWo::siapBayar})) << 1;
        QTest::newRow("slot kasir diambil") << kasir << keKasir(wo) << keKasir(std::nullopt) << 1;
        QTest::newRow("slot antrean kosong lagi")
            << antrean << tanpa << keAntrean(std::nullopt) << 0;
        QTest::newRow("slot antrean kode sama")
            << antrean << keAntrean("WO-1") << keAntrean("WO-1") << 0;
        QTest::newRow("slot antrean kode lain")
            << antrean << keAntrean("WO-1") << keAntrean("WO-2") << 1;
        QTest::newRow("slot antrean diambil")
            << antrean << keAntrean("WO-1") << keAntrean(std::nullopt) << 1;
        // The active shift behaves like the two slots: setting an equal value is silent.
        QTest::newRow("shift sama") << shift << tanpa << Langkah([] {
            shift_state::shiftAktif().setel(shift_state::shiftAktif().nilai());
        }) << 0;
        // Needs a shift to be active at the start; with none, this would go from empty to empty
        // and the count would be 0.
        QTest::newRow("shift ditutup")
            << shift << tanpa << Langkah([] { shift_state::shiftAktif().setel(std::nullopt); })
            << 1;

        // A list set to an equal list still tells.
        barisDaftar("daftar wo", &wo_state::daftarWo);
        barisDaftar("penjualan", &transaksi_state::daftarTransaksi);
        barisDaftar("riwayat shift", &shift_state::riwayatShift);
        barisDaftar("part", &stok_state::daftarPart);
        barisDaftar("pergerakan stok", &stok_state::daftarPergerakan);
        barisDaftar("kendaraan", &kendaraan_state::daftarKendaraanBengkel);
        barisDaftar("pengeluaran", &pengeluaran_state::daftarPengeluaran);
        // No record has this code, but the list is still expected to tell once, in line with the
        // rule that a list holder tells every set. Skipping the write when nothing matches would
        // break this row.
        QTest::newRow("perbaruiWo kode tak dikenal")
            << pegang(&wo_state::daftarWo) << tanpa << Langkah([] {
                   wo_state::perbaruiWo(QStringLiteral("WO-9999"), [](const WorkOrder &w) {
                       return w.copyWith({.tahap = TahapWo::dibatalkan});
                   });
               })
            << 1;
    }
    void pemberitahuan() {
        QFETCH(Pemegang, pemegang);
        QFETCH(Langkah, siapkan);
        QFETCH(Langkah, aksi);
        QFETCH(int, kabar);
        // Must come before the connect below. In "slot kasir wo sama", for instance, the preparing
        // step changes the slot from empty to WO-1, and counting that would give 1 where 0 is
        // expected.
        siapkan();
        int diterima = 0;
        // Ties the connection to this test. It is declared after the counter and so destroyed
        // before it, which ends the connection; the sets made later in cleanup then cannot reach a
        // counter that no longer exists.
        QObject konteks;
        // Sender and receiver live in the same thread, so the lambda runs directly during the set
        // and the count is complete as soon as the action returns.
        QObject::connect(&pemegang(), &TeramatiDasar::berubah, &konteks, [&] { ++diterima; });
        aksi();
        QCOMPARE(diterima, kabar);
    }

    // Every work order with the code is changed, in place; the others stay.
    void perbaruiWo() {
        const WorkOrder a = woUji(QStringLiteral("WO-1"));
        const WorkOrder b = woUji(QStringLiteral("WO-2"));
        // WO-1 stands on both sides of WO-2, so a change that stops at the first match, or that
        // reorders the list, fails the comparison.
        wo_state::daftarWo().setel({a, b, a});
        QStringList dilihat;
        wo_state::perbaruiWo(QStringLiteral("WO-1"), [&](const WorkOrder &w) {
            // Records each call, to show that the function is called once for each matching record
            // and not at all for WO-2.
            dilihat << w.kode;
            return w.copyWith({.keluhan = QStringLiteral("Baru")});
        });
        const WorkOrder a2 = a.copyWith({.keluhan = QStringLiteral("Baru")});
        QCOMPARE(wo_state::daftarWo().nilai(), (QList<WorkOrder>{a2, b, a2}));
        QCOMPARE(dilihat, (QStringList{"WO-1", "WO-1"}));
        QCOMPARE(wo_state::cariWo(QStringLiteral("WO-2")), std::optional<WorkOrder>(b));
        // The lookup is case-sensitive: "wo-2" does not find WO-2.
        QVERIFY(!wo_state::cariWo(QStringLiteral("wo-2")));
    }

    // When two records share a code, the lookup gives the earlier one. They differ in stage so
    // that the result shows which was found, and WO-0 in front rules out a lookup that simply
    // returns the head of the list.
    void cariWoYangPertama() {
        const WorkOrder pertama = woUji(QStringLiteral("WO-1"), TahapWo::antre);
        const WorkOrder kedua = woUji(QStringLiteral("WO-1"), TahapWo::siapBayar);
        wo_state::daftarWo().setel({woUji(QStringLiteral("WO-0")), pertama, kedua});
        QCOMPARE(wo_state::cariWo(QStringLiteral("WO-1"))->tahap, TahapWo::antre);
    }

    // Both records are ready for payment, so the code alone decides which one becomes finished.
    void selesaikanWo() {
        const WorkOrder a = woUji(QStringLiteral("WO-1"), TahapWo::siapBayar);
        const WorkOrder b = woUji(QStringLiteral("WO-2"), TahapWo::siapBayar);
        wo_state::daftarWo().setel({a, b});
        wo_state::selesaikanWo(QStringLiteral("WO-1"));
        QCOMPARE(wo_state::daftarWo().nilai(),
                 (QList<WorkOrder>{a.copyWith({.tahap = TahapWo::selesai}), b}));
    }

    void ubahItemSelesai_data() {
        QTest::addColumn<int>("indeks");
        QTest::addColumn<bool>("selesai");
        // Expected done flags of items a, b and c after the call. The start is false, true, false,
        // so ticking index 0 gives true, true, false, and clearing index 1 gives false throughout.
        QTest::addColumn<QList<bool>>("tanda");
        QTest::newRow("centang") << 0 << true << QList<bool>{true, true, false};
        QTest::newRow("lepas") << 1 << false << QList<bool>{false, false, false};
        QTest::newRow("sudah begitu") << 2 << false << QList<bool>{false, true, false};
        // Index 3 is one past the last item. This index and the negative one below must leave the
        // items as they were.
        QTest::newRow("di luar daftar") << 3 << true << QList<bool>{false, true, false};
        QTest::newRow("negatif") << -1 << true << QList<bool>{false, true, false};
    }
    void ubahItemSelesai() {
        QFETCH(int, indeks);
        QFETCH(bool, selesai);
        QFETCH(QList<bool>, tanda);
        // Has the same stage and items as WO-1, so a change that ignores the code would show up in
        // it.
        const WorkOrder lain = woUji(QStringLiteral("WO-2"), TahapWo::dikerjakan);
        wo_state::daftarWo().setel(
            {woUji(QStringLiteral("WO-1"), TahapWo::dikerjakan, QStringLiteral("Dimas")), lain});
        wo_state::ubahItemSelesai(QStringLiteral("WO-1"), indeks, selesai);

        const WorkOrder wo = wo_state::daftarWo().nilai().first();
        // Built anew instead of read back from the list, so the comparison below also notices a
        // change to the stage, the mechanic or the item names and prices.
        const WorkOrder semula =
            woUji(QStringLiteral("WO-1"), TahapWo::dikerjakan, QStringLiteral("Dimas"));
        QList<ItemWo> harapan = semula.items;
        for (int i = 0; i < harapan.size(); ++i)
            harapan[i].selesai = tanda.at(i);
        QCOMPARE(wo, semula.copyWith({.items = harapan}));
        QCOMPARE(wo_state::daftarWo().nilai().at(1), lain);
    }

    // The same records as at the start, not new ones with new arrival times.
    void setelWoAwal() {
        // Work orders rebuilt now would get an arrival time at least 20 ms later than the saved
        // ones. Without the pause, both could fall in the same millisecond and the test could pass
        // for new records.
        QTest::qSleep(20);
        // The list is emptied first so that the next call has to fill it.
        wo_state::daftarWo().setel({});
        wo_state::setelWoAwal();
        QCOMPARE(wo_state::daftarWo().nilai(), woAwal);
        // The sample function must also hand out the same records each time, not build them anew
        // from the current time.
        QCOMPARE(wo_state::daftarWo().nilai(), mock_wo::mockWorkOrder());
    }

    // Design mode: each action changes every work order with the code, whatever
    // its stage, and nothing else.
    void operasiLokal_data() {
        // The record before the action, the action, and the record expected after it. Expected
        // records are made from the starting one with copyWith, so each row names just the fields
        // that may change.
        QTest::addColumn<WorkOrder>("awal");
        QTest::addColumn<Langkah>("aksi");
        QTest::addColumn<WorkOrder>("hasil");
        const QString k = QStringLiteral("WO-1");
        // Has a note but no mechanic, which makes it fit for showing when a note is cleared and
        // when the user is filled in as mechanic.
        WorkOrder tunggu = woUji(k, TahapWo::menungguPart);
        tunggu.catatan = QStringLiteral("Menunggu kampas");
        const WorkOrder dimas = woUji(k, TahapWo::antre, QStringLiteral("Dimas"));
        // copyWith takes a double optional for the note: an empty outer value means the note is
        // left alone, while an outer value holding an empty inner one, as here, clears it. Passing
        // std::nullopt directly would give the first meaning.
        const std::optional<std::optional<QString>> hapus = std::optional<QString>();
        const auto alasan = [](const char *teks) {
            return std::optional<std::optional<QString>>(std::optional<QString>(teks));
        };
        // No mechanic is set, so the user who starts the work becomes the mechanic. The waiting
        // note goes away at the same time.
        QTest::newRow("mulai, mekaniknya pengguna")
            << tunggu << Langkah([k] { wo_state::mulaiKerja(k, QStringLiteral("Rina")); })
            << tunggu.copyWith({.catatan = hapus,
                                .mekanik = std::optional<QString>(QStringLiteral("Rina")),
                                .tahap = TahapWo::dikerjakan});
        // Rina starts the work, but Dimas is already assigned and stays.
        QTest::newRow("mulai, mekaniknya tetap")
            << dimas << Langkah([k] { wo_state::mulaiKerja(k, QStringLiteral("Rina")); })
            << dimas.copyWith({.tahap = TahapWo::dikerjakan});
        // The reason is trimmed, so " Busi " is stored as "Busi".
        QTest::newRow("menunggu part, alasan dirapikan")
            << dimas << Langkah([k] { wo_state::tandaiMenungguPart(k, QStringLiteral(" Busi ")); })
            << dimas.copyWith({.catatan = alasan("Busi"), .tahap = TahapWo::menungguPart});
        QTest::newRow("menunggu part tanpa alasan")
            << dimas << Langkah([k] { wo_state::tandaiMenungguPart(k, std::nullopt); })
            << dimas.copyWith({.catatan = alasan("Menunggu part"), .tahap = TahapWo::menungguPart});
        // A reason of spaces only is empty once trimmed and gets the same default text as no
        // reason at all.
        QTest::newRow("menunggu part, alasan spasi")
            << dimas << Langkah([k] { wo_state::tandaiMenungguPart(k, QStringLiteral("  ")); })
            << dimas.copyWith({.catatan = alasan("Menunggu part"), .tahap = TahapWo::menungguPart});
        // Resuming clears the note but does not assign anyone: this record has no mechanic before
        // or after.
        QTest::newRow("lanjutkan")
            << tunggu << Langkah([k] { wo_state::lanjutkanKerja(k); })
            << tunggu.copyWith({.catatan = hapus, .tahap = TahapWo::dikerjakan});
        // Goes straight from waiting to ready for payment, as these local actions do not check the
        // stage. Unlike resuming, it leaves the note in place.
        QTest::newRow("siap bayar") << tunggu << Langkah([k] { wo_state::tandaiSiapBayar(k); })
                                    << tunggu.copyWith({.tahap = TahapWo::siapBayar});
        QTest::newRow("dibuka lagi dari selesai")
            << woUji(k, TahapWo::selesai) << Langkah([k] { wo_state::bukaKembaliWo(k); })
            << woUji(k, TahapWo::siapBayar);
        QTest::newRow("batalkan") << dimas << Langkah([k] { wo_state::batalkanWo(k); })
                                  << dimas.copyWith({.tahap = TahapWo::dibatalkan});
        QTest::newRow("keluhan dirapikan")
            << dimas << Langkah([k] { wo_state::ubahKeluhanLokal(k, QStringLiteral(" Rem ")); })
            << dimas.copyWith({.keluhan = QStringLiteral("Rem")});
        // A complaint that is blank after trimming is stored as "-", not as an empty text.
        QTest::newRow("keluhan kosong")
            << dimas << Langkah([k] { wo_state::ubahKeluhanLokal(k, QStringLiteral("  ")); })
            << dimas.copyWith({.keluhan = QStringLiteral("-")});
        QTest::newRow("odometer") << dimas
                                  << Langkah([k] { wo_state::ubahOdometerLokal(k, 45200); })
                                  << dimas.copyWith({.odometer = 45200});
    }
    void operasiLokal() {
        QFETCH(WorkOrder, awal);
        QFETCH(Langkah, aksi);
        QFETCH(WorkOrder, hasil);
        // Takes the stage of the starting record, so only its code keeps it out of the change.
        const WorkOrder lain = woUji(QStringLiteral("WO-2"), awal.tahap);
        wo_state::daftarWo().setel({awal, lain, awal});
        aksi();
        QCOMPARE(wo_state::daftarWo().nilai(), (QList<WorkOrder>{hasil, lain, hasil}));
    }

    // Lines keep the done flag and, unless changed, the discount of the current
    // item of the same kind and name; the last such item counts.
    void ubahItemLokal() {
        // Makes an item from the fields that matter here, for both the starting items and the
        // expected ones. Order: kind, name, quantity, price, done, discount in rupiah.
        const auto baru = [](JenisItem j, const char *nama, double qty, qint64 harga, bool selesai,
                             qint64 diskon) {
            return ItemWo{.nama = QString::fromUtf8(nama),
                          .jenis = j,
                          .qty = qty,
                          .harga = harga,
                          .selesai = selesai,
                          .diskon = diskon};
        };
        const JenisItem part = JenisItem::part;
        const JenisItem jasa = JenisItem::jasa;
        WorkOrder wo = woUji(QStringLiteral("WO-1"), TahapWo::dikerjakan);
        // The two "Kampas" items differ only in kind among the fields used for matching, so the
        // kind must count. The two "Oli" items match in both kind and name; only the first is done
        // and discounted, so the result shows which of them was used.
        wo.items = {baru(part, "Kampas", 1, 75000, true, 5000),
                    baru(jasa, "Kampas", 1, 35000, true, 0),
                    baru(part, "Oli", 1, 60000, true, 2000), baru(part, "Oli", 1, 60000, false, 0)};
        // The matching line below passes the row and catalogue ids 11 and 4, but the expected
        // first item is built without these three values.
        wo.items[0].id = 11;
        wo.items[0].idKatalog = 4;
        wo.items[0].nilaiDiskon = 5000;
        wo_state::daftarWo().setel({wo});

        // The lines replace the whole item list. The first and third say nothing about a discount,
        // so theirs comes from the matching item; the others mark it as changed. The last gives a
        // value of 10 but no discount mode.
        wo_state::ubahItemLokal(wo.kode, {{.jenis = part,
                                           .idKatalog = 4,
                                           .idBaris = 11,
                                           .nama = "Kampas",
                                           .harga = 80000,
                                           .qty = 2},
                                          {.jenis = jasa,
                                           .nama = "Kampas",
                                           .harga = 35000,
                                           .qty = 1.5,
                                           .diskonDiubah = true,
                                           .modeDiskon = ModeDiskon::persen,
                                           .nilaiDiskon = 10},
                                          {.jenis = part, .nama = "Oli", .harga = 60000},
                                          {.jenis = part,
                                           .nama = "Busi",
                                           .harga = 35000,
                                           .diskonDiubah = true,
                                           .modeDiskon = ModeDiskon::rupiah,
                                           .nilaiDiskon = 3000},
                                          {.jenis = jasa,
                                           .nama = "Tune up",
                                           .harga = 90000,
                                           .diskonDiubah = true,
                                           .nilaiDiskon = 10}});

        // Kampas (part) keeps its flag and 5000 despite the new price and quantity. Kampas (jasa)
        // gets 10% of 1.5 x 35000 = 52500, which is 5250. Oli follows the last of its two matches:
        // not done, discount 0, and quantity 1 though none was given. Busi has no match, so it is
        // not done and its rupiah discount of 3000 is taken as it is. Tune up has no mode, so its
        // discount is 0.
        QCOMPARE(wo_state::daftarWo().nilai().first().items,
                 (QList<ItemWo>{baru(part, "Kampas", 2, 80000, true, 5000),
                                baru(jasa, "Kampas", 1.5, 35000, true, 5250),
                                baru(part, "Oli", 1, 60000, false, 0),
                                baru(part, "Busi", 1, 35000, false, 3000),
                                baru(jasa, "Tune up", 1, 90000, false, 0)}));
        // With the old items put back, the record equals the original, so nothing but the items
        // was changed.
        QCOMPARE(wo_state::daftarWo().nilai().first().copyWith({.items = wo.items}), wo);
    }

    void aturanWo_data() {
        QTest::addColumn<WorkOrder>("wo");
        QTest::addColumn<Pengguna>("p");
        QTest::addColumn<bool>("ubahKeluhan");
        QTest::addColumn<bool>("ubahItem");
        QTest::addColumn<bool>("tugaskan");
        QTest::addColumn<bool>("centang");
        QTest::addColumn<QStringList>("aksi");

        // Always returns a filled optional, even for an empty list. That differs from a user
        // without a set: no set means no limit by permission, an empty set means nothing is
        // permitted.
        const auto izin = [](std::initializer_list<const char *> kode) {
            QSet<QString> set;
            for (const char *k : kode)
                set.insert(QString::fromUtf8(k));
            return std::optional<QSet<QString>>(set);
        };
        const Pengguna mekanik{.nama = QStringLiteral("Dimas"),
                               .peran = Peran::mekanik,
                               .izin = izin({"wo.read", "wo.update"})};
        // Has no permission set, to show that the limits of the mechanic role hold without one.
        const Pengguna mekanikBebas{.nama = QStringLiteral("Dimas"), .peran = Peran::mekanik};
        const Pengguna staf{.nama = QStringLiteral("Rina"), .peran = Peran::staf};
        // Shares the name Dimas with the mechanic on purpose: the limit to free or own work must
        // come from the role and not from the name.
        const Pengguna kasir{.nama = QStringLiteral("Dimas"),
                             .peran = Peran::kasir,
                             .izin = izin({"kasir.create", "wo.update", "wo.create"})};
        const Pengguna ubahHapus{.nama = QStringLiteral("Rina"),
                                 .izin = izin({"wo.update", "wo.delete"})};
        const Pengguna buatBayar{.nama = QStringLiteral("Rina"),
                                 .izin = izin({"wo.create", "kasir.create"})};
        // A set that is present but empty, the opposite case of the staff user above, who has
        // none.
        const Pengguna tanpaIzin{.nama = QStringLiteral("Rina"), .izin = izin({})};

        const std::optional<QString> sendiri = QStringLiteral("Dimas");
        const std::optional<QString> lain = QStringLiteral("Eko");
        const std::optional<QString> tanpa;
        const auto wo = [](TahapWo t, std::optional<QString> m) {
            return woUji(QStringLiteral("WO-1"), t, std::move(m));
        };
        // A warranty claim without a charge, ready for payment. In its row "selesaikanGaransi"
        // takes the place of "bayar".
        const WorkOrder garansi =
            wo(TahapWo::siapBayar, lain).copyWith({.garansi = KlaimGaransi{}});
        // The same claim with a charge of 50000. Its row differs from the uncharged one in a
        // single answer: the items can no longer be changed, while the complaint still can.
        const WorkOrder garansiBeban =
            wo(TahapWo::siapBayar, lain).copyWith({.garansi = KlaimGaransi{}.denganBeban(50000)});

        const TahapWo antre = TahapWo::antre;
        const TahapWo kerja = TahapWo::dikerjakan;
        const TahapWo tunggu = TahapWo::menungguPart;
        const TahapWo siap = TahapWo::siapBayar;
        // The four flags are, in order: change the complaint, change the items, assign a mechanic,
        // tick items. The actions must be listed in the order in which they are offered.
        const auto baris = [](const char *nama, const WorkOrder &w, const Pengguna &p, bool keluhan,
                              bool item, bool tugas, bool centang, const QStringList &aksi) {
            QTest::newRow(nama) << w << p << keluhan << item << tugas << centang << aksi;
        };
        // A mechanic works on what is free or own, and never pays or cancels.
        baris("mekanik, antre tanpa mekanik", wo(antre, tanpa), mekanik, true, true, false, false,
              {"mulai", "menungguPart"});
        // Another mechanic's queued job offers no action, yet its complaint and items stay
        // editable: those two follow the permission and the stage, not who is assigned.
        baris("mekanik, antre milik lain", wo(antre, lain), mekanik, true, true, false, false, {});
        baris("mekanik, antre milik sendiri", wo(antre, sendiri), mekanik, true, true, false, false,
              {"mulai", "menungguPart"});
        baris("mekanik, dikerjakan sendiri", wo(kerja, sendiri), mekanik, true, true, false, true,
              {"siapBayar", "menungguPart"});
        baris("mekanik, dikerjakan orang lain", wo(kerja, lain), mekanik, true, true, false, false,
              {});
        // Without a mechanic, a job already in progress is not free to take. In the queue the same
        // mechanic could start it; here there is neither an action nor ticking.
        baris("mekanik, dikerjakan tanpa mekanik", wo(kerja, tanpa), mekanik, true, true, false,
              false, {});
        baris("mekanik, menunggu part sendiri", wo(tunggu, sendiri), mekanik, true, true, false,
              false, {"lanjutkan"});
        baris("mekanik, menunggu part orang lain", wo(tunggu, lain), mekanik, true, true, false,
              false, {});
        baris("mekanik, siap bayar sendiri", wo(siap, sendiri), mekanik, true, true, false, false,
              {});
        baris("mekanik tanpa set izin, dikerjakan sendiri", wo(kerja, sendiri), mekanikBebas, true,
              true, false, true, {"siapBayar", "menungguPart"});
        // Without a permission set everything the stage allows stays.
        baris("staf, antre", wo(antre, lain), staf, true, true, true, false,
              {"mulai", "menungguPart", "batalkan"});
        // Ticking needs the stage in progress. Unlike a mechanic, staff may tick items on a job
        // assigned to someone else.
        baris("staf, dikerjakan", wo(kerja, lain), staf, true, true, true, true,
              {"siapBayar", "menungguPart", "batalkan"});
        baris("staf, menunggu part", wo(tunggu, tanpa), staf, true, true, true, false,
              {"lanjutkan", "batalkan"});
        baris("staf, siap bayar", wo(siap, lain), staf, true, true, true, false,
              {"bayar", "batalkan"});
        baris("staf, klaim garansi", garansi, staf, true, true, true, false,
              {"selesaikanGaransi", "batalkan"});
        baris("staf, klaim garansi sudah dibebani", garansiBeban, staf, true, false, true, false,
              {"selesaikanGaransi", "batalkan"});
        // Finished and cancelled work orders are closed to everyone: even a user without a
        // permission set can change nothing and gets no action.
        baris("staf, selesai", wo(TahapWo::selesai, lain), staf, false, false, false, false, {});
        baris("staf, dibatalkan", wo(TahapWo::dibatalkan, tanpa), staf, false, false, false, false,
              {});
        // The permission set filters the list.
        baris("kasir, siap bayar", wo(siap, sendiri), kasir, true, true, true, false,
              {"bayar", "batalkan"});
        // Has "wo.update" and "wo.delete" but not "kasir.create", so cancelling remains and paying
        // drops out. Assigning a mechanic is refused here as well, while the cashier above, who
        // holds "wo.create", may do it.
        baris("ubah dan hapus, siap bayar", wo(siap, lain), ubahHapus, true, true, false, false,
              {"batalkan"});
        baris("ubah dan hapus, antre", wo(antre, tanpa), ubahHapus, true, true, false, false,
              {"mulai", "menungguPart", "batalkan"});
        // Without "wo.update" the editing rights and cancelling are gone, and only paying is left.
        // In progress, as in the next row, there is nothing to pay yet and the list is empty.
        baris("buat dan bayar tanpa ubah, siap bayar", wo(siap, lain), buatBayar, false, false,
              false, false, {"bayar"});
        baris("buat dan bayar tanpa ubah, dikerjakan", wo(kerja, lain), buatBayar, false, false,
              false, false, {});
        baris("izin kosong, dikerjakan", wo(kerja, lain), tanpaIzin, false, false, false, false,
              {});
    }
    void aturanWo() {
        QFETCH(WorkOrder, wo);
        QFETCH(Pengguna, p);
        QFETCH(bool, ubahKeluhan);
        QFETCH(bool, ubahItem);
        QFETCH(bool, tugaskan);
        QFETCH(bool, centang);
        QFETCH(QStringList, aksi);
        // These functions get the record and the user as arguments, so the test sets no holder and
        // needs no signed-in user.
        QCOMPARE(wo_state::bisaUbahKeluhan(wo, p), ubahKeluhan);
        QCOMPARE(wo_state::bisaUbahItem(wo, p), ubahItem);
        QCOMPARE(wo_state::bisaTugaskanMekanik(wo, p), tugaskan);
        QCOMPARE(wo_state::bisaCentangItemDesktop(wo, p), centang);
        QCOMPARE(namaAksi(wo_state::aksiUntukDesktop(wo, p)), aksi);
    }

    // The queue board, the cashier's bay strip and the design-mode mechanic
    // status rely on these.
    void woContoh_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<TahapWo>("tahap");
        // Expected time since arrival, in minutes.
        QTest::addColumn<int>("menit");
        QTest::addColumn<QList<ItemWo>>("items"); // kind, price and done flag
        QTest::addColumn<int>("mekanik");         // position in namaMekanik; -1: none
        QTest::addColumn<QString>("bay");
        // Fills only the fields that woContoh compares one by one; names are checked there just
        // for not being empty.
        const auto jasa = [](qint64 harga, bool selesai = false) {
            return ItemWo{.jenis = JenisItem::jasa, .harga = harga, .selesai = selesai};
        };
        const auto part = [](qint64 harga, bool selesai = false) {
            return ItemWo{.jenis = JenisItem::part, .harga = harga, .selesai = selesai};
        };
        QTest::newRow("WO-0142") << "WO-0142" << TahapWo::dikerjakan << 85
                                 << QList<ItemWo>{part(65000, true), jasa(90000), jasa(30000)} << 0
                                 << "Bay 1";
        QTest::newRow("WO-0143") << "WO-0143" << TahapWo::antre << 20
                                 << QList<ItemWo>{jasa(250000), part(180000), part(95000),
                                                  jasa(105000)}
                                 << -1 << "";
        QTest::newRow("WO-0141") << "WO-0141" << TahapWo::siapBayar << 150
                                 << QList<ItemWo>{part(75000, true), jasa(35000, true)} << 1
                                 << "Bay 2";
        QTest::newRow("WO-0140") << "WO-0140" << TahapWo::siapBayar << 210
                                 << QList<ItemWo>{part(720000, true), jasa(30000, true)} << 0
                                 << "Bay 3";
        QTest::newRow("WO-0144") << "WO-0144" << TahapWo::menungguPart << 60
                                 << QList<ItemWo>{part(75000), jasa(20000, true)} << 1 << "Bay 4";
    }
    void woContoh() {
        QFETCH(QString, kode);
        QFETCH(TahapWo, tahap);
        QFETCH(int, menit);
        QFETCH(QList<ItemWo>, items);
        QFETCH(int, mekanik);
        QFETCH(QString, bay);
        // The samples in the order of the starting list, which the position lookup below depends
        // on. A new row needs its code here as well, since indexOf gives -1 for an unknown code
        // and at() does not accept that.
        const QStringList urutan{"WO-0142", "WO-0143", "WO-0141", "WO-0140", "WO-0144"};
        const WorkOrder &wo = woAwal.at(urutan.indexOf(kode));
        QCOMPARE(wo.kode, kode);
        QCOMPARE(wo.tahap, tahap);
        // The arrival time is relative to when the samples were made, so the age grows while the
        // tests run. For WO-0142 the target is 85 x 60 = 5100 seconds, and 4981 to 5219 passes.
        const qint64 detik = wo.waktuMasuk.secsTo(QDateTime::currentDateTime());
        QVERIFY2(qAbs(detik - menit * 60) < 120, qPrintable(QString::number(detik)));
        QCOMPARE(wo.mekanik, mekanik < 0 ? std::nullopt
                                         : std::optional<QString>(mock_wo::namaMekanik()[mekanik]));
        // An empty text in the table stands for a work order without a bay.
        QCOMPARE(wo.bay, bay.isEmpty() ? std::nullopt : std::optional<QString>(bay));
        QCOMPARE(wo.items.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const ItemWo &it = wo.items.at(i);
            QCOMPARE(it.jenis, items[i].jenis);
            QCOMPARE(it.harga, items[i].harga);
            QCOMPARE(it.selesai, items[i].selesai);
            QCOMPARE(it.qty, 1.0);
            QVERIFY(!it.nama.isEmpty() && it.diskon == 0 && !it.id && !it.idKatalog);
        }
        QVERIFY(wo.gejala.isEmpty() && !wo.garansi && !wo.id && !wo.idPelanggan);
        QCOMPARE(wo.diskonPersenPelanggan, 0);
        QVERIFY(!wo.keluhan.isEmpty() && wo.keluhan != QStringLiteral("-"));
        // The note is present exactly when the work order waits for a part.
        QCOMPARE(wo.catatan.has_value(), tahap == TahapWo::menungguPart);

        // The vehicle and its owner are in the sample register and customers.
        const QList<KendaraanPelanggan> &kendaraan = mock_kendaraan_bengkel::mockKendaraan();
        // Plates are compared as plain text, so the sample work order must spell the plate just as
        // the vehicle register does.
        const auto k = std::find_if(kendaraan.begin(), kendaraan.end(),
                                    [&](const KendaraanPelanggan &v) { return v.plat == wo.plat; });
        QVERIFY(k != kendaraan.end());
        QCOMPARE(wo.kendaraan, k->label());
        QCOMPARE(wo.pelanggan, k->namaPemilik);
        QVERIFY(mock_kasir::cariPelangganByNama(wo.pelanggan));
    }

    void mekanikContoh() {
        const QStringList &nama = mock_wo::namaMekanik();
        QCOMPARE(nama.size(), 3);
        QCOMPARE(QSet<QString>(nama.begin(), nama.end()).size(), 3);
        // The position is that in the starting list. A missing mechanic becomes an empty text, so
        // the comparisons below need no check for an empty optional.
        const auto mekanik = [&](int i) { return woAwal.at(i).mekanik.value_or(QString()); };
        // WO-0142 and WO-0140 share one mechanic, WO-0141 and WO-0144 another.
        QCOMPARE(mekanik(0), mekanik(3));
        QCOMPARE(mekanik(2), mekanik(4));
        QVERIFY(mekanik(0) != mekanik(2));
        // The third mechanic is kept without work, so one of the three names has no sample work
        // order.
        for (const WorkOrder &wo : std::as_const(woAwal))
            QVERIFY(wo.mekanik != nama.at(2));
        // The waiting one says which part it waits for.
        const WorkOrder &tunggu = woAwal.at(4);
        // Finds the first part that is not done yet; labour items and finished parts cannot be
        // what the work order waits for.
        const auto part =
            std::find_if(tunggu.items.begin(), tunggu.items.end(),
                         [](const ItemWo &i) { return i.jenis == JenisItem::part && !i.selesai; });
        QVERIFY(part != tunggu.items.end());
        // Case is ignored because the part name may stand in the middle of the note's sentence.
        QVERIFY2(tunggu.catatan->contains(part->nama, Qt::CaseInsensitive),
                 qPrintable(*tunggu.catatan));
    }

    void kendaraanContoh() {
        const QList<KendaraanPelanggan> &v = mock_kendaraan_bengkel::mockKendaraan();
        QCOMPARE(kendaraanAwal, v);
        // Checked before the loop and before min_element and max_element below, which are
        // dereferenced and so need a list that is not empty.
        QCOMPARE(v.size(), 7);
        const QList<Pelanggan> pelanggan = mock_kasir::semuaPelanggan();
        QMap<QString, int> perPemilik;
        QSet<QString> kunciPlat;
        QList<qint64> odometer;
        QList<qsizetype> kunjungan;
        int motor = 0;
        for (int i = 0; i < v.size(); ++i) {
            const KendaraanPelanggan &k = v[i];
            // Keys follow the position, from v1 to v7, so inserting a sample in the middle
            // renumbers the ones after it.
            QCOMPARE(k.kunci, QStringLiteral("v%1").arg(i + 1));
            QVERIFY(k.tahun >= 2018 && k.tahun <= 2022);
            QVERIFY(!k.merek.isEmpty() && !k.model.isEmpty() && !k.idServer && !k.idPemilik);
            // Collects the plates in their key form. The size check after the loop then shows that
            // no two vehicles share a key, even if their plates are written differently.
            kunciPlat.insert(plat::kunciPlat(k.plat));
            odometer << k.odometer;
            // The comparison counts as 1 or 0, so this adds up the motorcycles.
            motor += k.unit == JenisUnit::motor;
            const std::optional<Pelanggan> p = mock_kasir::cariPelangganByNama(k.namaPemilik);
            QVERIFY(p);
            QCOMPARE(k.teleponPemilik, p->telepon);
            // Counted by customer key, so only customers who own a vehicle get an entry.
            ++perPemilik[p->kunci];
            kunjungan << k.riwayat.size();
            for (const Kunjungan &kj : k.riwayat) {
                QVERIFY(kj.waktu.date() >= QDate(2026, 3, 1) &&
                        kj.waktu.date() <= QDate(2026, 9, 30));
                QVERIFY(!kj.keluhan.isEmpty());
            }
        }
        QCOMPARE(motor, 3);
        QCOMPARE(kunciPlat.size(), 7);
        QCOMPARE(*std::min_element(odometer.begin(), odometer.end()), 18450);
        QCOMPARE(*std::max_element(odometer.begin(), odometer.end()), 154000);
        // Sorted from most to fewest visits, so the check does not depend on which vehicle has
        // them: 3 + 2 + 1 + 1 makes 7 visits, and three vehicles have none.
        std::sort(kunjungan.begin(), kunjungan.end(), std::greater<>());
        QCOMPARE(kunjungan, (QList<qsizetype>{3, 2, 1, 1, 0, 0, 0}));
        QList<int> jumlah = perPemilik.values();
        std::sort(jumlah.begin(), jumlah.end());
        // Six owners for seven vehicles: five with one each and one with two.
        QCOMPARE(jumlah, (QList<int>{1, 1, 1, 1, 1, 2}));
        // value() gives 0 for a missing key, so this also fails when the customer owns no vehicle.
        QCOMPARE(perPemilik.value(QStringLiteral("c6")), 1); // the company
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UjiWoState)
#include "wo_state_test.moc"
