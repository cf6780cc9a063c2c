// Print settings: built-in values, loading from and saving to the preferences store, copies.

#include "services/pengaturan_cetak.h"
#include "support/cetak_uji.h"
#include "support/tunggu.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace uji;
using pengaturan_cetak::bawaan;
using pengaturan_cetak::pengaturanCetak;

namespace {

// Tests the print settings against a real QSettings store that init points at a new temporary
// folder before each run. The settings live in two places: a map in memory, reached through
// pengaturanCetak(), and the store's file, which the tests open themselves through preferensi().
// Most tests prepare one side, run a load or save to its end with tunggu, then compare the other
// side. The map outlasts a single test, so each run starts by resetting it, and a test that must
// prove a value came from the file first overwrites the map.
PetaPengaturanCetak petaBawaan() {
    PetaPengaturanCetak peta;
    for (JenisCetak j : pengaturan_cetak::semuaJenis())
        peta.insert(j, bawaan(j));
    return peta;
}

// What a failed load must leave in place: nothing like anything stored.
PetaPengaturanCetak petaPenanda() {
    // The built-in values use mm58 or A4, so mm80 with this printer name tells a load that fell
    // back to them apart from one that left the map alone.
    PetaPengaturanCetak peta;
    for (JenisCetak j : pengaturan_cetak::semuaJenis())
        peta.insert(j, {.printer = QStringLiteral("penanda"), .kertas = KertasCetak::mm80});
    return peta;
}

// The store the application opens, as another program on the machine would see it.
std::unique_ptr<QSettings> preferensi() {
    // Each call opens a new object, and destroying it writes its pending changes to the file.
    return std::make_unique<QSettings>(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS"));
}

// The new path applies only to QSettings objects created afterwards, so this must run before a
// load or save opens the store. Both formats are redirected, so it does not matter which of the
// two a store is opened with.
void aturFolderPreferensi(const QString &folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace

// Each private slot is a test, and a slot ending in _data fills the table for its namesake, which
// then runs once per row with init and cleanup around every row. The class owns the temporary
// directory through a pointer so that each run can replace it; destroying it deletes the files
// inside.
class UjiPengaturanCetak : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;

    // Where the store's file lies in the folder of this test.
    QString berkasPreferensi() const { return preferensi()->fileName(); }

private Q_SLOTS:
    // The folder must exist before the store path is set to it. The map is reset as well, because
    // values from the previous test would otherwise still be there.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        aturFolderPreferensi(folder->path());
        pengaturanCetak().setel(petaBawaan());
    }
    void cleanup() { folder.reset(); }

    void nilaiBawaan_data() {
        QTest::addColumn<JenisCetak>("jenis");
        QTest::addColumn<PengaturanCetak>("harapan");
        QTest::newRow("struk") << JenisCetak::struk
                               << PengaturanCetak{.kertas = KertasCetak::mm58, .otomatis = true};
        QTest::newRow("wo") << JenisCetak::wo
                            << PengaturanCetak{.kertas = KertasCetak::a4, .otomatis = false};
        QTest::newRow("estimasi") << JenisCetak::estimasi
                                  << PengaturanCetak{.kertas = KertasCetak::a4, .otomatis = false};
    }
    // The map already holds the built-in values from init, so the load has to end with equal ones.
    void nilaiBawaan() {
        QFETCH(JenisCetak, jenis);
        QFETCH(PengaturanCetak, harapan);
        QCOMPARE(bawaan(jenis), harapan);
        // An empty store gives the same at start-up.
        tunggu(pengaturan_cetak::muatPengaturanCetak());
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(jenis), harapan);
    }

    // The codes are the texts stored under the kertas keys. Changing one would make settings
    // already saved with it unknown, and they would fall back to the built-in paper. Both lists
    // follow the order of semuaKertas(), so mm80 pairs with 48 columns.
    void kunciDanKolom() {
        QStringList kode;
        QList<int> kolom;
        for (KertasCetak k : pengaturan_cetak::semuaKertas()) {
            kode << pengaturan_cetak::kode(k);
            kolom << pengaturan_cetak::kolom(k);
        }
        QCOMPARE(kode, QStringList({"mm58", "mm80", "a5", "a4"}));
        QCOMPARE(kolom, QList<int>({32, 48, 70, 90}));
    }

    // The column entri is what the store holds before the load, and terpasang tells whether the
    // load replaces the map. A missing or unknown paper falls back for that field alone, while a
    // value of the wrong type stops the load.
    void muat_data() {
        QTest::addColumn<QVariantMap>("entri");
        QTest::addColumn<bool>("terpasang");
        QTest::addColumn<PengaturanCetak>("struk");
        QTest::addColumn<PengaturanCetak>("wo");
        QTest::addColumn<PengaturanCetak>("estimasi");
        const PengaturanCetak struk = bawaan(JenisCetak::struk);
        const PengaturanCetak wo = bawaan(JenisCetak::wo);
        const PengaturanCetak estimasi = bawaan(JenisCetak::estimasi);
        const PengaturanCetak woA5{.kertas = KertasCetak::a5, .otomatis = false};

        QTest::newRow("kosong") << QVariantMap() << true << struk << wo << estimasi;
        QTest::newRow("hanya kertas wo")
            << QVariantMap{{"cetak.wo.kertas", "a5"}} << true << struk << woA5 << estimasi;
        // Codes are matched with their case. The row uses struk because its built-in paper is
        // mm58: accepting "A4" would give a4 and fail, while for wo the two results would look the
        // same.
        QTest::newRow("A4 huruf besar tidak dikenal")
            << QVariantMap{{"cetak.struk.kertas", "A4"}} << true << struk << wo << estimasi;
        QTest::newRow("kertas kosong")
            << QVariantMap{{"cetak.estimasi.kertas", ""}} << true << struk << wo << estimasi;
        // The flag is accepted both as a bool and as the text "true". Fields without an entry keep
        // their built-in value, so wo stays on a4 although its printer and flag are set.
        QTest::newRow("lengkap")
            << QVariantMap{{"cetak.struk.printer", "Kasir 1"}, {"cetak.struk.kertas", "mm80"},
                           {"cetak.struk.otomatis", false},    {"cetak.wo.printer", "PDF"},
                           {"cetak.wo.otomatis", "true"},      {"cetak.estimasi.kertas", "mm58"}}
            << true << PengaturanCetak{QStringLiteral("Kasir 1"), KertasCetak::mm80, false}
            << PengaturanCetak{QStringLiteral("PDF"), KertasCetak::a4, true}
            << PengaturanCetak{std::nullopt, KertasCetak::mm58, false};
        // One entry of another type abandons the whole load, the valid ones included.
        const PengaturanCetak penanda = petaPenanda().value(JenisCetak::struk);
        // The valid a5 entry for wo is there to catch a load that installs entries one at a time.
        QTest::newRow("kertas berupa daftar")
            << QVariantMap{{"cetak.wo.kertas", "a5"},
                           {"cetak.estimasi.kertas", QStringList{"a4", "a5"}}}
            << false << penanda << penanda << penanda;
        // QVariant's own toBool would turn "ya" into true, so the load has to check the text
        // itself.
        QTest::newRow("flag bukan benar/salah")
            << QVariantMap{{"cetak.wo.kertas", "a5"}, {"cetak.struk.otomatis", "ya"}} << false
            << penanda << penanda << penanda;
        QTest::newRow("printer berupa ukuran")
            << QVariantMap{{"cetak.wo.kertas", "a5"}, {"cetak.estimasi.printer", QSize(1, 2)}}
            << false << penanda << penanda << penanda;
    }
    void muat() {
        QFETCH(QVariantMap, entri);
        QFETCH(bool, terpasang);
        QFETCH(PengaturanCetak, struk);
        QFETCH(PengaturanCetak, wo);
        QFETCH(PengaturanCetak, estimasi);
        {
            // The inner block destroys the store object, and so writes the entries out, before the
            // load starts.
            const auto s = preferensi();
            for (auto it = entri.cbegin(); it != entri.cend(); ++it)
                s->setValue(it.key(), it.value());
        }
        pengaturanCetak().setel(petaPenanda());
        int diberitahu = 0;
        QObject konteks;
        // Registered after the setel above, so that only changes made by the load are counted.
        pengaturanCetak().dengar(&konteks, [&] { ++diberitahu; });

        tunggu(pengaturan_cetak::muatPengaturanCetak());

        QCOMPARE(diberitahu, terpasang ? 1 : 0); // one map, installed in one step
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), struk);
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), wo);
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::estimasi), estimasi);
    }

    // An empty store yields the built-in values, but one that cannot be read must leave the map
    // exactly as it was.
    void muatDariPenyimpananRusak() {
        // A folder where the file should be: the store cannot be read at all.
        QVERIFY(QDir().mkpath(berkasPreferensi()));
        pengaturanCetak().setel(petaPenanda());
        tunggu(pengaturan_cetak::muatPengaturanCetak());
        QCOMPARE(pengaturanCetak().nilai(), petaPenanda());
    }

    void simpanLaluMuatUlang() {
        const PengaturanCetak baru{QStringLiteral("Kasir 1"), KertasCetak::mm80, false};
        QVERIFY(tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::struk, baru)));
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), baru);
        {
            // Reads through a new store object, to check the file's keys and not just the map.
            const auto s = preferensi();
            QCOMPARE(s->value("cetak.struk.printer").toString(), QStringLiteral("Kasir 1"));
            QCOMPARE(s->value("cetak.struk.kertas").toString(), QStringLiteral("mm80"));
            QCOMPARE(s->value("cetak.struk.otomatis").toBool(), false);
            QVERIFY(!s->contains("cetak.wo.kertas")); // only the kind saved is written
        }
        // A restart: the built-in values, then the load.
        pengaturanCetak().setel(petaBawaan());
        tunggu(pengaturan_cetak::muatPengaturanCetak());
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), baru);
        // No key was written for wo, so the load gives it the built-in values.
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), bawaan(JenisCetak::wo));
    }

    void simpanMemberitahuSebelumMenulis() {
        // Starts as true so that the test also fails if the listener never runs.
        bool sudahTertulis = true;
        int diberitahu = 0;
        QObject konteks;
        pengaturanCetak().dengar(&konteks, [&] {
            ++diberitahu;
            // Looks into the store at the moment of the notice: the map changes first, and the key
            // may appear only later.
            sudahTertulis = preferensi()->contains("cetak.wo.kertas");
        });
        const PengaturanCetak baru = bawaan(JenisCetak::wo).salin({.kertas = KertasCetak::a5});
        QVERIFY(tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::wo, baru)));
        QCOMPARE(diberitahu, 1);
        QVERIFY(!sudahTertulis);
    }

    void kembaliKeDialogMenghapusPrinter() {
        const PengaturanCetak denganPrinter =
            bawaan(JenisCetak::wo).salin({.printer = QStringLiteral("PDF")});
        QVERIFY(tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::wo, denganPrinter)));
        QVERIFY(preferensi()->contains("cetak.wo.printer"));

        // An empty optional given as the printer means "remove it", whereas leaving the field out
        // of salin keeps the old one.
        const PengaturanCetak tanpa = denganPrinter.salin({.printer = std::optional<QString>()});
        QVERIFY(tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::wo, tanpa)));
        // The key itself has to go, or the next load would bring "PDF" back. The kind's other keys
        // stay.
        QVERIFY(!preferensi()->contains("cetak.wo.printer"));
        QVERIFY(preferensi()->contains("cetak.wo.kertas"));
        pengaturanCetak().setel(petaPenanda());
        tunggu(pengaturan_cetak::muatPengaturanCetak());
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), bawaan(JenisCetak::wo));
    }

    void simpanBeruntunMenyimpanKeduanya() {
        const PengaturanCetak struk{QStringLiteral("Kasir 1"), KertasCetak::mm80, true};
        const PengaturanCetak wo{QStringLiteral("Gudang"), KertasCetak::a5, false};
        // Both saves are started before either is waited for, so neither may undo what the other
        // writes.
        auto pertama = pengaturan_cetak::simpanPengaturanCetak(JenisCetak::struk, struk);
        auto kedua = pengaturan_cetak::simpanPengaturanCetak(JenisCetak::wo, wo);
        // The map holds both values as soon as the calls return, before anything is waited for.
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), struk);
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), wo);
        QVERIFY(tunggu(std::move(pertama)));
        QVERIFY(tunggu(std::move(kedua)));
        pengaturanCetak().setel(petaBawaan());
        tunggu(pengaturan_cetak::muatPengaturanCetak());
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), struk);
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), wo);
    }

    // A store that cannot keep the settings says so, and they still hold for this run.
    void simpanGagal_data() {
        QTest::addColumn<QString>("rusak");
        QTest::newRow("folder di tempat berkas") << "folder";
        QTest::newRow("induk berupa berkas") << "induk";
    }
    void simpanGagal() {
        QFETCH(QString, rusak);
        if (rusak == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(berkasPreferensi()));
        } else {
            // Even root cannot make a folder below a plain file.
            const QString berkas = folder->filePath(QStringLiteral("berkas"));
            QFile f(berkas);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // Replaces the path set by init, and must come before the save opens the store. The
            // next init sets a usable folder again.
            aturFolderPreferensi(berkas + QStringLiteral("/pref"));
        }
        const PengaturanCetak baru{QStringLiteral("Kasir 2"), KertasCetak::a5, false};
        QVERIFY(!tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::struk, baru)));
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), baru);
    }

    // The calls to salin happen here, while the rows are built; the test only compares. Each row
    // changes at most one field of awal and expects the others to be carried over.
    void salin_data() {
        QTest::addColumn<PengaturanCetak>("hasil");
        QTest::addColumn<PengaturanCetak>("harapan");
        const PengaturanCetak awal{QStringLiteral("Kasir 1"), KertasCetak::mm58, true};
        QTest::newRow("tanpa perubahan") << awal.salin({}) << awal;
        QTest::newRow("hanya kertas") << awal.salin({.kertas = KertasCetak::a4})
                                      << PengaturanCetak{awal.printer, KertasCetak::a4, true};
        QTest::newRow("printer diganti")
            << awal.salin({.printer = QStringLiteral("PDF")})
            << PengaturanCetak{QStringLiteral("PDF"), KertasCetak::mm58, true};
        QTest::newRow("printer dihapus") << awal.salin({.printer = std::optional<QString>()})
                                         << PengaturanCetak{std::nullopt, KertasCetak::mm58, true};
        QTest::newRow("flag") << awal.salin({.otomatis = false})
                              << PengaturanCetak{awal.printer, KertasCetak::mm58, false};
    }
    void salin() {
        QFETCH(PengaturanCetak, hasil);
        QFETCH(PengaturanCetak, harapan);
        QCOMPARE(hasil, harapan);
    }

    // The map holds struk only. Looking up wo must give its built-in a4 paper, not an error or an
    // empty value.
    void jenisTanpaEntriMemakaiBawaan() {
        const PengaturanCetak struk{QStringLiteral("Kasir 1"), KertasCetak::mm80, false};
        pengaturanCetak().setel({{JenisCetak::struk, struk}});
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk), struk);
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::wo), bawaan(JenisCetak::wo));
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(UjiPengaturanCetak)
#include "pengaturan_cetak_test.moc"
