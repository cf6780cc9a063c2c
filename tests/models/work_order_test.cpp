/*
 * Checks the work order model: totals over its lines, partial copies, the mapping between enum
 * values and stored codes, and the label of a customer's vehicle. The small builders below supply
 * lines and a fully filled order, which the copy tests alter by hand to form the expected result.
 * Tests with a _data slot take their cases from its rows.
 */
#include "models/kendaraan_pelanggan.h"
#include "models/work_order.h"

#include <QTest>

namespace {

// For labour the quantity is hours and the price an hourly rate. The discount is an amount off the
// whole line, not a percentage: jasa(1.5, 80000, 10000) is worth 120000 - 10000 = 110000.
ItemWo jasa(double jam, qint64 tarif, qint64 diskon = 0, bool selesai = false) {
    return {.nama = QStringLiteral("Servis"),
            .jenis = JenisItem::jasa,
            .qty = jam,
            .harga = tarif,
            .selesai = selesai,
            .diskon = diskon};
}

// Sets no discount, so the line is worth quantity times price.
ItemWo part(double qty, qint64 harga, bool selesai = false) {
    return {.nama = QStringLiteral("Kampas rem"),
            .jenis = JenisItem::part,
            .qty = qty,
            .harga = harga,
            .selesai = selesai};
}

// Every field set, so that a copy that drops one shows.
WorkOrder woLengkap() {
    // The designated initialisers must stay in the order in which WorkOrder declares its fields,
    // or this does not compile. The mechanic "Andi" is also the expected value in the
    // copyWithMekanik rows that leave him unchanged, so both places change together.
    return {
        .kode = QStringLiteral("WO-0012"),
        .plat = QStringLiteral("B 1234 XYZ"),
        .kendaraan = QStringLiteral("Toyota Avanza"),
        .pelanggan = QStringLiteral("Budi"),
        .keluhan = QStringLiteral("Rem bunyi"),
        .tahap = TahapWo::menungguPart,
        .mekanik = QStringLiteral("Andi"),
        .bay = QStringLiteral("Bay 2"),
        .waktuMasuk = QDateTime(QDate(2026, 3, 14), QTime(9, 30)),
        .items = {jasa(1.5, 80000, 10000, true), part(2, 45000)},
        .catatan = QStringLiteral("Menunggu part"),
        .gejala = {QStringLiteral("Rem bunyi"), QStringLiteral("Getar")},
        .catatanInternal = QStringLiteral("Pelanggan lama"),
        .garansi =
            KlaimGaransi{.referensi = QStringLiteral("TRX-9"), .alasan = QStringLiteral("Bocor")},
        .id = 12,
        .idPelanggan = 40,
        .tierPelanggan = QStringLiteral("Member"),
        .diskonPersenPelanggan = 5,
        .teleponPelanggan = QStringLiteral("0812"),
        .warnaKendaraan = QStringLiteral("Hitam"),
        .odometer = 45000,
        .target = QStringLiteral("14 Mar 2026 16:00"),
        .dibuatOleh = QStringLiteral("Sari"),
        .jenisKendaraan = QStringLiteral("mobil"),
    };
}

} // namespace

class UjiWorkOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void total_data() {
        QTest::addColumn<QList<ItemWo>>("items");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("selesai");
        // 1.5 × 80000 - 10000 = 110000 for the labour and 2 × 45000 = 90000 for the parts, 200000
        // in all. The unfinished part still counts in the total, but not among the finished lines.
        QTest::newRow("jasa berdiskon dan part")
            << QList<ItemWo>{jasa(1.5, 80000, 10000, true), part(2, 45000)} << qint64(200000)
            << qint64(1);
        QTest::newRow("tanpa baris") << QList<ItemWo>{} << qint64(0) << qint64(0);
        // 30000 + 0.5 × 60000 = 60000, with both lines finished.
        QTest::newRow("semua selesai")
            << QList<ItemWo>{part(1, 30000, true), jasa(0.5, 60000, 0, true)} << qint64(60000)
            << qint64(2);
    }
    void total() {
        QFETCH(QList<ItemWo>, items);
        QFETCH(qint64, total);
        QFETCH(qint64, selesai);
        const WorkOrder wo{.items = items};
        QCOMPARE(wo.total(), total);
        QCOMPARE(wo.jumlahSelesai(), selesai);
    }

    // The mechanic in SalinWo is an optional inside an optional. The outer one tells whether the
    // argument was given, the inner one holds the new value, which may be empty. That is how a
    // caller can remove the mechanic without this being taken for "leave as is".
    void copyWithMekanik_data() {
        QTest::addColumn<SalinWo>("ubah");
        QTest::addColumn<std::optional<QString>>("mekanik");
        QTest::newRow("tidak diberi")
            << SalinWo{} << std::optional<QString>(QStringLiteral("Andi"));
        // An empty std::optional<QString> becomes the inner value of a filled outer optional, so
        // the argument counts as given and the mechanic is cleared.
        QTest::newRow("dikosongkan")
            << SalinWo{.mekanik = std::optional<QString>()} << std::optional<QString>();
        QTest::newRow("diganti") << SalinWo{.mekanik = QStringLiteral("Joko")}
                                 << std::optional<QString>(QStringLiteral("Joko"));
        // A bare std::nullopt empties the outer optional instead, which equals not passing the
        // argument: "Andi" stays.
        QTest::newRow("nullopt luar berarti tetap")
            << SalinWo{.mekanik = std::nullopt} << std::optional<QString>(QStringLiteral("Andi"));
    }
    void copyWithMekanik() {
        QFETCH(SalinWo, ubah);
        QFETCH(std::optional<QString>, mekanik);
        const WorkOrder asal = woLengkap();
        // The expected order differs from the source in the mechanic alone, so a copy that also
        // loses or alters another compared field fails.
        WorkOrder harapan = asal;
        harapan.mekanik = mekanik;
        QVERIFY(asal.copyWith(ubah) == harapan);
    }

    // Passes seven replacements in one call, so that a value landing in the wrong field, or one
    // argument suppressing another, shows up against the order edited by hand.
    void copyWithSemuaArgumen() {
        const WorkOrder asal = woLengkap();
        const KlaimGaransi garansi{.alasan = QStringLiteral("Oli rembes"), .beban = 75000};
        const QList<ItemWo> items{part(4, 12000)};
        const WorkOrder salinan = asal.copyWith({
            .catatan = std::optional<QString>(),
            .garansi = garansi,
            .items = items,
            .keluhan = QStringLiteral("Mesin panas"),
            .mekanik = QStringLiteral("Joko"),
            .odometer = 46000,
            .tahap = TahapWo::siapBayar,
        });
        WorkOrder harapan = asal;
        // The note was passed as a filled outer optional with nothing inside, so it must be
        // cleared rather than kept.
        harapan.catatan.reset();
        harapan.garansi = garansi;
        // The new list replaces the old one whole: the two original lines go and the single part
        // line remains.
        harapan.items = items;
        harapan.keluhan = QStringLiteral("Mesin panas");
        harapan.mekanik = QStringLiteral("Joko");
        harapan.odometer = 46000;
        harapan.tahap = TahapWo::siapBayar;
        QVERIFY(salinan == harapan);
    }

    // Each stage has a label in Indonesian for display and a separate English code. The codes must
    // convert back to the same stage, so a new stage needs a row here with both.
    void tahap_data() {
        QTest::addColumn<TahapWo>("tahap");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("kode");
        QTest::newRow("antre") << TahapWo::antre << "Antre"
                               << "queue";
        QTest::newRow("dikerjakan") << TahapWo::dikerjakan << "Dikerjakan"
                                    << "work";
        QTest::newRow("menunggu part") << TahapWo::menungguPart << "Menunggu part"
                                       << "hold";
        QTest::newRow("siap bayar") << TahapWo::siapBayar << "Siap bayar"
                                    << "ready";
        QTest::newRow("selesai") << TahapWo::selesai << "Selesai"
                                 << "done";
        QTest::newRow("dibatalkan") << TahapWo::dibatalkan << "Dibatalkan"
                                    << "cancelled";
    }
    void tahap() {
        QFETCH(TahapWo, tahap);
        QFETCH(QString, label);
        QFETCH(QString, kode);
        QCOMPARE(work_order::labelTahap(tahap), label);
        QCOMPARE(work_order::kodeTahap(tahap), kode);
        QCOMPARE(work_order::tahapDariKode(kode), tahap);
    }

    // Codes that match no stage fall back to antre instead of failing. Matching is exact: "DONE"
    // is not "done", and the label "Selesai" is not accepted in place of its code.
    void tahapTakDikenal_data() {
        QTest::addColumn<QString>("kode");
        QTest::newRow("kosong") << "";
        QTest::newRow("huruf besar") << "DONE";
        QTest::newRow("label bukan kode") << "Selesai";
        QTest::newRow("lain") << "paused";
    }
    void tahapTakDikenal() {
        QFETCH(QString, kode);
        QCOMPARE(work_order::tahapDariKode(kode), TahapWo::antre);
    }

    // Just the exact text "jasa" yields labour here; a capital letter or an empty string falls
    // back to part.
    void jenis_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<JenisItem>("jenis");
        QTest::newRow("jasa") << "jasa" << JenisItem::jasa;
        QTest::newRow("part") << "part" << JenisItem::part;
        QTest::newRow("huruf besar") << "Jasa" << JenisItem::part;
        QTest::newRow("kosong") << "" << JenisItem::part;
    }
    void jenis() {
        QFETCH(QString, kode);
        QFETCH(JenisItem, jenis);
        QCOMPARE(work_order::jenisDariKode(kode), jenis);
        // The round trip starts from the expected kind, not from the row's code, so it holds for
        // the fallback rows too: "Jasa" gives part, whose own code must again give part.
        QCOMPARE(work_order::jenisDariKode(work_order::kodeJenis(jenis)), jenis);
    }

    // The label joins brand, model and year with single spaces. Parts that are blank after
    // trimming are left out, and so is a year of zero or less, so no stray space or "0" appears.
    void labelKendaraan_data() {
        QTest::addColumn<QString>("merek");
        QTest::addColumn<QString>("model");
        QTest::addColumn<qint64>("tahun");
        QTest::addColumn<QString>("label");
        QTest::newRow("lengkap") << "Honda"
                                 << "Vario 125" << qint64(2021) << "Honda Vario 125 2021";
        QTest::newRow("merek saja") << "Honda"
                                    << "" << qint64(0) << "Honda";
        // Three spaces count as no model; without the trimming the label would hold a gap between
        // "Yamaha" and "2019".
        QTest::newRow("model berspasi saja") << "Yamaha"
                                             << "   " << qint64(2019) << "Yamaha 2019";
        QTest::newRow("bagian berspasi di tepi") << "  Toyota "
                                                 << " Avanza" << qint64(0) << "Toyota Avanza";
        QTest::newRow("tahun saja") << ""
                                    << "" << qint64(2018) << "2018";
        // -1 is treated like 0, as an unknown year.
        QTest::newRow("tahun negatif") << "Suzuki"
                                       << "Ertiga" << qint64(-1) << "Suzuki Ertiga";
        QTest::newRow("kosong") << ""
                                << "" << qint64(0) << "";
    }
    void labelKendaraan() {
        QFETCH(QString, merek);
        QFETCH(QString, model);
        QFETCH(qint64, tahun);
        QFETCH(QString, label);
        const KendaraanPelanggan k{.merek = merek, .model = model, .tahun = tahun};
        QCOMPARE(k.label(), label);
    }
};

QTEST_GUILESS_MAIN(UjiWorkOrder)
#include "work_order_test.moc"
