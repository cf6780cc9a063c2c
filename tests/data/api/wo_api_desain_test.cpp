// Design mode (no API client): the work-order reads do nothing and give empty or
// unchanged results; the changes are made on the list in memory at once, without
// the busy flag.

#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

// Both cases work on the same global stores, and each begins by putting its own list in place with
// setel, so neither depends on what the other left behind.
class UjiWoApiDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The premise of both cases. If a client were set this check fails, and Qt Test then runs none
    // of the cases below.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void tanpaKlien() {
        const WorkOrder wo{.kode = QStringLiteral("WO-0001"), .id = 1};
        wo_state::daftarWo().setel({wo});
        QObject konteks;
        // One counter serves both stores. The listeners are added after setel, so filling the list
        // is not counted and the reload must leave the count at 0.
        int perubahan = 0;
        wo_api::keadaanWo().dengar(&konteks, [&] { ++perubahan; });
        wo_state::daftarWo().dengar(&konteks, [&] { ++perubahan; });

        // Forced, so that the limit on repeated reloads cannot be the reason why nothing happens.
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(perubahan, 0);
        QCOMPARE(wo_state::daftarWo().nilai(), QList<WorkOrder>{wo});
        QCOMPARE(wo_api::keadaanWo().nilai(), KeadaanWo());

        QVERIFY(tunggu(wo_api::muatCatatanWo(wo)).isEmpty());
        QCOMPARE(tunggu(wo_api::muatWoSegar(wo)), wo);
        const wo_api::ChecklistCetak c = tunggu(wo_api::muatChecklistCetak());
        QVERIFY(c.kondisi.isEmpty() && c.pemeriksaan.isEmpty());
        const HalamanWo h = tunggu(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QVERIFY(h.rows.isEmpty());
        // The counts are filled in even without rows: one entry for each of the four stages that a
        // page counts.
        QCOMPARE(h.hitungan.size(), 4);

        wo_api::bersihkanDataWo();
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
    }

    void ubahanLokal() {
        const QString kode = QStringLiteral("WO-0001");
        wo_state::daftarWo().setel({{.kode = kode,
                                     .items = {{.nama = QStringLiteral("Ganti oli"),
                                                .jenis = JenisItem::jasa,
                                                .qty = 1,
                                                .harga = 30000}}}});
        QObject konteks;
        int sibuk = 0;
        wo_api::woSibuk().dengar(&konteks, [&] { ++sibuk; });
        // Looks the order up again at each use, so every action receives, and every check reads,
        // what the previous action left in the list.
        const auto wo = [&] { return wo_state::cariWo(kode).value(); };

        tunggu(wo_api::aksiMulai(wo(), QStringLiteral("Andi"), std::nullopt));
        QCOMPARE(wo().tahap, TahapWo::dikerjakan);
        QCOMPARE(wo().mekanik, std::optional(QStringLiteral("Andi")));
        tunggu(wo_api::aksiTugaskanMekanik(wo(), std::nullopt, QStringLiteral("Dedi")));
        QCOMPARE(wo().mekanik, std::optional(QStringLiteral("Dedi")));
        tunggu(wo_api::aksiCentang(wo(), 0, true));
        QVERIFY(wo().items.at(0).selesai);
        // The text is trimmed before it is kept: " aki " becomes "aki".
        tunggu(wo_api::aksiMenungguPart(wo(), QStringLiteral(" aki ")));
        QCOMPARE(wo().catatan, std::optional(QStringLiteral("aki")));
        tunggu(wo_api::aksiLanjutkan(wo()));
        QCOMPARE(wo().tahap, TahapWo::dikerjakan);
        // A complaint of only spaces is not kept as it is; "-" takes its place.
        tunggu(wo_api::aksiUbahKeluhan(wo(), QStringLiteral("  ")));
        QCOMPARE(wo().keluhan, QStringLiteral("-"));
        tunggu(wo_api::aksiUbahOdometer(wo(), 1200));
        QCOMPARE(wo().odometer, std::optional<qint64>(1200));
        // The new items do not say whether the work is done. The tick set by aksiCentang must
        // survive the change of qty from 1 to 2.
        tunggu(wo_api::aksiUbahItem(wo(), {{.jenis = JenisItem::jasa,
                                            .nama = QStringLiteral("Ganti oli"),
                                            .harga = 30000,
                                            .qty = 2}}));
        QCOMPARE(wo().items.at(0).qty, 2.0);
        QVERIFY(wo().items.at(0).selesai);
        tunggu(wo_api::kirimCatatanWo(wo(), QStringLiteral("catatan")));
        tunggu(wo_api::aksiSiapBayar(wo()));
        QCOMPARE(wo().tahap, TahapWo::siapBayar);
        // Not a warranty claim: the local completion refuses with its own text.
        QCOMPARE(tunggu(wo_api::aksiSelesaikanGaransi(wo())).galat,
                 std::optional(QStringLiteral("Work order ini bukan klaim garansi.")));
        tunggu(wo_api::aksiBatalkan(wo(), QString()));
        QCOMPARE(wo().tahap, TahapWo::dibatalkan);
        // The listener was there before the first action, so 0 covers the whole sequence, the
        // refused warranty completion included.
        QCOMPARE(sibuk, 0);
    }
};

QTEST_GUILESS_MAIN(UjiWoApiDesain)
#include "wo_api_desain_test.moc"
