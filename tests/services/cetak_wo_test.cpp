// The work-order text documents: golden documents, the document list, the
// signature block, the warranty-claim status and the fixed-width details.

#include "data/contoh/mock_kasir.h"
#include "golden.h"
#include "services/cetak_wo.h"
#include "utils/format.h"

#include <QRegularExpression>
#include <QTest>

using cetak_wo::DokumenWo;

namespace {

// A fixed print time passed to the builder by susun, so the documents don't change with the clock.
// woKartu also takes it as its entry time.
const QDateTime waktuContoh(QDate(2025, 8, 5), QTime(9, 7));

// init installs this identity again before each test, so a test may install a changed copy without
// touching the next one.
mock_kasir::IdentitasToko identitasContoh() {
    return {.namaToko = QStringLiteral("Bengkel Contoh"),
            .alamatToko = QStringLiteral("Jl. Contoh No. 1"),
            .teleponToko = QStringLiteral("021-555-0101"),
            .footerStruk = QStringLiteral("Terima kasih"),
            .npwpToko = QString(),
            .pajakPersen = 11};
}

// For a service the quantity holds hours and the price holds the hourly rate, so 1.5 and 80000
// stand for one and a half hours at Rp 80.000.
ItemWo jasa(const QString &nama, double jam, qint64 tarif, bool selesai, qint64 diskon = 0) {
    return {.nama = nama,
            .jenis = JenisItem::jasa,
            .qty = jam,
            .harga = tarif,
            .selesai = selesai,
            .diskon = diskon};
}

ItemWo part(const QString &nama, double qty, qint64 harga, bool selesai) {
    return {.nama = nama, .jenis = JenisItem::part, .qty = qty, .harga = harga, .selesai = selesai};
}

// The bay card of the example: one done service, one open part of quantity 2.
WorkOrder woKartu() {
    // The part's name has 35 characters, so at the card's golden width of 32 it can't stay on one
    // line. Members not named here keep their defaults.
    return {
        .kode = QStringLiteral("WO-0001"),
        .plat = QStringLiteral("B 1234 AB"),
        .kendaraan = QStringLiteral("Motor matik 125"),
        .pelanggan = QStringLiteral("Pelanggan A"),
        .waktuMasuk = waktuContoh,
        .items = {jasa(QStringLiteral("Servis ringan"), 1, 60000, true),
                  part(QStringLiteral("Ganti kampas rem depan dan belakang"), 2, 45000, false)}};
}

// Services and parts interleaved, so the grouping shows; long names and values
// that need wrapping and cutting.
WorkOrder woLengkap() {
    // No claim is set here; klaim() adds one. The signature tests depend on the lengths of the
    // three names: 12 characters for the customer, 11 for the mechanic and 15 for the advisor. The
    // phone number has blanks around it on purpose.
    return {
        .kode = QStringLiteral("WO-0012"),
        .plat = QStringLiteral("B 1234 XYZ"),
        .kendaraan = QStringLiteral("Toyota Avanza 1.3 G"),
        .pelanggan = QStringLiteral("Budi Santoso"),
        .keluhan = QStringLiteral("Rem depan bunyi saat mengerem dan setir bergetar di kecepatan "
                                  "tinggi"),
        .tahap = TahapWo::dikerjakan,
        .mekanik = QStringLiteral("Andi Wijaya"),
        .bay = QStringLiteral("Bay 2"),
        .waktuMasuk = QDateTime(QDate(2026, 3, 14), QTime(9, 30)),
        .items = {jasa(QStringLiteral("Servis rem depan"), 1.5, 80000, true, 10000),
                  part(QStringLiteral("Kampas rem depan original Toyota"), 1, 250000, true),
                  jasa(QStringLiteral("Spooring dan balancing"), 1, 150000, false),
                  part(QStringLiteral("Minyak rem DOT 4"), 2, 45000, false)},
        .gejala = {QStringLiteral("Rem bunyi"), QStringLiteral("Getar")},
        .catatanInternal = QStringLiteral("Pelanggan minta part lama dikembalikan"),
        .teleponPelanggan = QStringLiteral(" 0812-1111-2222 "),
        .warnaKendaraan = QStringLiteral("Hitam"),
        .odometer = 45000,
        .target = QStringLiteral("14 Mar 2026 16:00"),
        .dibuatOleh = QStringLiteral("Sari Kusumawati"),
    };
}

// Stage and cost are set independently, so a test can build a cancelled claim with a cost as well
// as one without. An empty cost means none was recorded, which is different from a recorded cost
// of 0.
WorkOrder klaim(TahapWo tahap, std::optional<qint64> beban) {
    WorkOrder wo = woLengkap();
    wo.tahap = tahap;
    wo.garansi =
        KlaimGaransi{.referensi = QStringLiteral("TRX-0042"),
                     .alasan = QStringLiteral("Rem kembali bunyi tiga hari setelah servis"),
                     .beban = beban};
    return wo;
}

// Passes the fixed print time. waktuCetakSekarang calls the builder directly, because it tests
// what happens when that argument is left out.
QStringList susun(const WorkOrder &wo, DokumenWo dokumen, int lebar) {
    return cetak_wo::susunDokumenWo(wo, dokumen, lebar, waktuContoh);
}

// The caption, underscore and name lines of the signature block.
QStringList tandaTangan(const QStringList &dokumen) {
    // The pattern has to match a whole line, and its comma keeps info lines such as "Mekanik
    // Andi Wijaya" from being taken for the caption. The document must contain a signature block,
    // since the index is used unchecked.
    const qsizetype awal =
        dokumen.indexOf(QRegularExpression(QStringLiteral("(Pelanggan|Mekanik),.*")));
    // The underscores stand four lines below the caption and the names directly under them; the
    // three lines between are left out. A change to the height of the signing space must change
    // these offsets too.
    return {dokumen.at(awal), dokumen.at(awal + 4), dokumen.at(awal + 5)};
}

} // namespace

// The data tables carry these types through QVariant, which needs them known to the meta-type
// system.
Q_DECLARE_METATYPE(WorkOrder)
Q_DECLARE_METATYPE(DokumenWo)

class UjiCetakWo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, which undoes
    // the identity set by kepalaTokoSelaluTigaBaris.
    void init() { mock_kasir::setelIdentitas(identitasContoh()); }

    // Each row names its own golden document, with the width in its name. The work-order document
    // is covered at both widths from the same record, so the two differ only by wrapping and
    // cutting.
    void golden_data() {
        QTest::addColumn<WorkOrder>("wo");
        QTest::addColumn<DokumenWo>("dokumen");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QString>("berkas");
        QTest::newRow("kartu gantung 32")
            << woKartu() << DokumenWo::kartuGantung << 32 << "kartu_gantung_32.txt";
        QTest::newRow("kartu gantung lengkap 48")
            << klaim(TahapWo::dikerjakan, std::nullopt) << DokumenWo::kartuGantung << 48
            << "kartu_gantung_lengkap_48.txt";
        QTest::newRow("perintah kerja 32")
            << woLengkap() << DokumenWo::perintahKerja << 32 << "perintah_kerja_32.txt";
        QTest::newRow("perintah kerja 48")
            << woLengkap() << DokumenWo::perintahKerja << 48 << "perintah_kerja_48.txt";
        QTest::newRow("perintah kerja garansi 32")
            << klaim(TahapWo::dikerjakan, std::nullopt) << DokumenWo::perintahKerja << 32
            << "perintah_kerja_garansi_32.txt";
        QTest::newRow("klaim diproses 32")
            << klaim(TahapWo::dikerjakan, std::nullopt) << DokumenWo::klaimGaransi << 32
            << "klaim_diproses_32.txt";
        // The finished claim is the one golden row with a recorded cost; the claims in progress
        // and the cancelled one have none.
        QTest::newRow("klaim selesai 48")
            << klaim(TahapWo::selesai, 125000) << DokumenWo::klaimGaransi << 48
            << "klaim_selesai_48.txt";
        QTest::newRow("klaim dibatalkan 32")
            << klaim(TahapWo::dibatalkan, std::nullopt) << DokumenWo::klaimGaransi << 32
            << "klaim_dibatalkan_32.txt";
    }
    void golden() {
        QFETCH(WorkOrder, wo);
        QFETCH(DokumenWo, dokumen);
        QFETCH(int, lebar);
        QFETCH(QString, berkas);
        BANDINGKAN_GOLDEN(berkas, susun(wo, dokumen, lebar));
    }

    void dokumenUntuk() {
        // The comparison includes the order: the work order first, then the card, and the claim
        // letter last and only when the order has a claim. The claim below is still in the queue,
        // so the letter doesn't wait for the work to finish.
        const QList<DokumenWo> biasa = cetak_wo::dokumenUntuk(woLengkap());
        QCOMPARE(biasa, (QList<DokumenWo>{DokumenWo::perintahKerja, DokumenWo::kartuGantung}));
        const QList<DokumenWo> garansi = cetak_wo::dokumenUntuk(klaim(TahapWo::antre, {}));
        QCOMPARE(garansi, (QList<DokumenWo>{DokumenWo::perintahKerja, DokumenWo::kartuGantung,
                                            DokumenWo::klaimGaransi}));
        // The claim's list contains the three kinds of document, so this loop checks the label of
        // each.
        QStringList label;
        for (DokumenWo d : garansi)
            label.append(cetak_wo::labelDokumen(d));
        QCOMPARE(label,
                 (QStringList{QStringLiteral("Perintah kerja"), QStringLiteral("Kartu gantung"),
                              QStringLiteral("Klaim garansi")}));
    }

    // Three columns with two single spaces between them get (width - 2) / 3 characters each: 10 at
    // 32, 12 at 39 and 40, 15 at 48. Longer text is cut, so "Budi Santoso" becomes "Budi Santo" at
    // 32. From 40 on the third caption is "Service advisor," even though the column is no wider
    // than at 39, and at 48 its 16 characters lose the comma.
    void tandaTanganTigaPenanda_data() {
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QStringList>("baris");
        QTest::newRow("32") << 32
                            << QStringList{"Pelanggan, Mekanik,   Advisor,",
                                           "__________ __________ __________",
                                           "Budi Santo Andi Wijay Sari Kusum"};
        QTest::newRow("39: Advisor") << 39
                                     << QStringList{"Pelanggan,   Mekanik,     Advisor,",
                                                    "____________ ____________ ____________",
                                                    "Budi Santoso Andi Wijaya  Sari Kusumaw"};
        QTest::newRow("40: Service advisor")
            << 40
            << QStringList{"Pelanggan,   Mekanik,     Service advi",
                           "____________ ____________ ____________",
                           "Budi Santoso Andi Wijaya  Sari Kusumaw"};
        QTest::newRow("48: koma terpotong")
            << 48
            << QStringList{"Pelanggan,      Mekanik,        Service advisor",
                           "_______________ _______________ _______________",
                           "Budi Santoso    Andi Wijaya     Sari Kusumawati"};
    }
    void tandaTanganTigaPenanda() {
        QFETCH(int, lebar);
        QFETCH(QStringList, baris);
        // The match is exact, so the last column must not be padded with trailing spaces.
        QCOMPARE(tandaTangan(susun(woLengkap(), DokumenWo::perintahKerja, lebar)), baris);
    }

    void tandaTanganTanpaMekanik() {
        WorkOrder wo = woLengkap();
        wo.mekanik.reset();
        wo.dibuatOleh.reset();
        // Missing names become a dash, padded to the 10-character column like a real name.
        QCOMPARE(tandaTangan(susun(wo, DokumenWo::perintahKerja, 32)).last(),
                 QStringLiteral("Budi Santo -          -"));
        // The claim letter has two signers, so at 32 each column gets (32 - 1) / 2 = 15 characters
        // and the customer's name fits whole. The advisor doesn't sign here.
        QCOMPARE(tandaTangan(susun(wo, DokumenWo::klaimGaransi, 32)),
                 (QStringList{QStringLiteral("Pelanggan,      Mekanik,"),
                              QStringLiteral("_______________ _______________"),
                              QStringLiteral("Budi Santoso    -")}));
    }

    // The status follows the stage, while the archive line follows the cost: a recorded cost is
    // printed even for a cancelled claim. Without a cost, a cancelled claim has no archive line
    // and the others say the claim is still running.
    void statusKlaim_data() {
        QTest::addColumn<WorkOrder>("wo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("arsip");
        const QString berjalan = QStringLiteral("Arsip bengkel: klaim masih berjalan, beban "
                                                "garansi tercatat saat klaim diselesaikan.");
        const QString tercatat = QStringLiteral("Arsip bengkel: beban garansi Rp 125.000 "
                                                "tercatat saat klaim diselesaikan.");
        QTest::newRow("antre") << klaim(TahapWo::antre, std::nullopt) << "Sedang diproses"
                               << berjalan;
        QTest::newRow("siap bayar")
            << klaim(TahapWo::siapBayar, std::nullopt) << "Sedang diproses" << berjalan;
        QTest::newRow("beban tercatat") << klaim(TahapWo::selesai, 125000) << "Selesai" << tercatat;
        // Zero is a recorded cost and must print as Rp 0; a test for a non-zero value in the
        // builder would break this row.
        QTest::newRow("beban nol tetap tercatat")
            << klaim(TahapWo::selesai, 0) << "Selesai"
            << "Arsip bengkel: beban garansi Rp 0 tercatat saat klaim diselesaikan.";
        QTest::newRow("dibatalkan")
            << klaim(TahapWo::dibatalkan, std::nullopt) << "Dibatalkan" << QString();
        QTest::newRow("dibatalkan dengan beban")
            << klaim(TahapWo::dibatalkan, 125000) << "Dibatalkan" << tercatat;
        // Asking for the claim letter of an order without a claim still gives a document, which
        // reads like a running claim.
        WorkOrder tanpaKlaim = woLengkap();
        QTest::newRow("tanpa klaim") << tanpaKlaim << "Sedang diproses" << berjalan;
    }
    void statusKlaim() {
        QFETCH(WorkOrder, wo);
        QFETCH(QString, status);
        QFETCH(QString, arsip);
        // The width of 200 keeps the archive sentence on one line. The checks below compare whole
        // lines, so a wrapped sentence would fail them.
        const QStringList surat = susun(wo, DokumenWo::klaimGaransi, 200);
        QVERIFY(surat.contains(QStringLiteral("Status      ") + status));
        const QStringList arsipDicetak =
            surat.filter(QRegularExpression(QStringLiteral("^Arsip bengkel")));
        // Comparing the filtered list, not just looking for the sentence, also shows that it is
        // printed once, or not at all when the row expects none.
        QCOMPARE(arsipDicetak, arsip.isEmpty() ? QStringList() : QStringList{arsip});
    }

    // Zero and negative readings count as unknown and print a dash like a missing one; 1 is the
    // smallest reading shown.
    void odometer_data() {
        QTest::addColumn<std::optional<qint64>>("odometer");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tidak ada") << std::optional<qint64>() << "-";
        QTest::newRow("nol") << std::optional<qint64>(0) << "-";
        QTest::newRow("negatif") << std::optional<qint64>(-5) << "-";
        QTest::newRow("satu") << std::optional<qint64>(1) << "1 km";
        QTest::newRow("ribuan") << std::optional<qint64>(123456) << "123.456 km";
    }
    void odometer() {
        QFETCH(std::optional<qint64>, odometer);
        QFETCH(QString, teks);
        WorkOrder wo = klaim(TahapWo::antre, std::nullopt);
        wo.odometer = odometer;
        for (DokumenWo d : {DokumenWo::perintahKerja, DokumenWo::klaimGaransi})
            QVERIFY(susun(wo, d, 48).contains(QStringLiteral("Odometer    ") + teks));
    }

    // The blanks come in several forms: only spaces, an empty or null string and an unset
    // optional. They must print the same dash, except the mechanic, who reads "Belum ditugaskan".
    void nilaiKosongJadiStrip() {
        WorkOrder wo = woLengkap();
        wo.pelanggan = QStringLiteral("  ");
        wo.kendaraan.clear();
        wo.keluhan = QStringLiteral(" ");
        wo.teleponPelanggan = QStringLiteral("  ");
        wo.warnaKendaraan.reset();
        wo.target.reset();
        wo.bay = QString();
        wo.mekanik.reset();
        wo.dibuatOleh = QStringLiteral(" ");
        const QStringList dokumen = susun(wo, DokumenWo::perintahKerja, 48);
        // The slice runs from the first heading to the rule after the info block, 14 lines, so a
        // line added or lost there fails as well.
        const qsizetype awal = dokumen.indexOf(QStringLiteral("PELANGGAN"));
        QCOMPARE(
            dokumen.mid(awal, 14),
            (QStringList{"PELANGGAN", "Nama        -", "Telepon     -", "KENDARAAN",
                         "Unit        -", "Warna       -", "Odometer    45.000 km", "PENGERJAAN",
                         "Masuk       14 Mar 2026 09:30", "Target      -", "Bay         -",
                         "Mekanik     Belum ditugaskan", "Dibuat oleh -", QString(48, u'-')}));
        // The complaint, two lines below the rule that ends the slice.
        QCOMPARE(dokumen.at(awal + 15), QStringLiteral("-"));
    }

    // The lines just before and after the placeholder are checked, so an item heading or an extra
    // rule left behind by the empty list is caught.
    void tanpaItem_data() {
        QTest::addColumn<DokumenWo>("dokumen");
        QTest::addColumn<QString>("sebelum");
        QTest::addColumn<QString>("sesudah");
        QTest::newRow("perintah kerja")
            << DokumenWo::perintahKerja << QString(32, u'-') << QString(32, u'=');
        QTest::newRow("kartu gantung")
            << DokumenWo::kartuGantung << "PEKERJAAN" << QString(32, u'-');
        QTest::newRow("klaim garansi")
            << DokumenWo::klaimGaransi << "PEKERJAAN DIKERJAKAN ULANG" << QString(32, u'-');
    }
    void tanpaItem() {
        QFETCH(DokumenWo, dokumen);
        QFETCH(QString, sebelum);
        QFETCH(QString, sesudah);
        WorkOrder wo = klaim(TahapWo::antre, std::nullopt);
        wo.items.clear();
        wo.catatanInternal.reset();
        const QStringList baris = susun(wo, dokumen, 32);
        const qsizetype i = baris.indexOf(QStringLiteral("Belum ada item."));
        // indexOf gives -1 when the placeholder is missing. The check stops the test there and
        // also makes i - 1 a valid index.
        QVERIFY(i > 0);
        QCOMPARE(baris.at(i - 1), sebelum);
        QCOMPARE(baris.at(i + 1), sesudah);
    }

    // The head keeps its three lines when address and phone are empty. Text is centred by (32 -
    // length) / 2 leading spaces: 9 for the 14-character name, 16 for the empty address and 14 for
    // the bare "Telp". The rule therefore stays on the fourth line.
    void kepalaTokoSelaluTigaBaris() {
        mock_kasir::IdentitasToko toko = identitasContoh();
        toko.alamatToko.clear();
        toko.teleponToko.clear();
        mock_kasir::setelIdentitas(toko);
        const QStringList dokumen = susun(woLengkap(), DokumenWo::perintahKerja, 32);
        QCOMPARE(dokumen.mid(0, 4),
                 (QStringList{QStringLiteral("         Bengkel Contoh"), QString(16, u' '),
                              QStringLiteral("              Telp"), QString(32, u'-')}));
    }

    // Without a print time the builder takes the current one. The clock may move on to another
    // minute during the call, so the time read before it and the time read after it are both
    // accepted.
    void waktuCetakSekarang() {
        const QDateTime sebelum = QDateTime::currentDateTime();
        const QStringList dokumen =
            cetak_wo::susunDokumenWo(woKartu(), DokumenWo::kartuGantung, 200);
        const QDateTime sesudah = QDateTime::currentDateTime();
        const QString kaki = dokumen.last().trimmed();
        QVERIFY2(kaki.endsWith(format::tanggalWaktuWeb(sebelum)) ||
                     kaki.endsWith(format::tanggalWaktuWeb(sesudah)),
                 qPrintable(kaki));
    }

    // Widths of zero, below zero and smaller than a label must still end and give some lines. The
    // danger is a wrapping or column loop that makes no progress when there is no room.
    void lebarSempitTetapSelesai() {
        for (int lebar = -2; lebar <= 12; ++lebar)
            for (DokumenWo d : cetak_wo::dokumenUntuk(klaim(TahapWo::selesai, 1000)))
                QVERIFY(!susun(klaim(TahapWo::selesai, 1000), d, lebar).isEmpty());
    }
};

// Plain text needs neither fonts nor a display, so a core application is enough.
QTEST_GUILESS_MAIN(UjiCetakWo)
#include "cetak_wo_test.moc"
