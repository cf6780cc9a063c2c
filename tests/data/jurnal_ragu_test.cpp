#include "data/jurnal_ragu.h"
#include "data/sesi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

Pengguna pengguna(const QString &nama, const QString &cabang) {
    Pengguna p;
    p.nama = nama;
    p.cabang = cabang;
    return p;
}

const QDateTime mulai = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 15, 250));

} // namespace

class UjiJurnalRagu : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    QString berkas;

    void tulisBerkas(const QByteArray &isi) {
        QFile f(berkas);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(isi);
    }

private Q_SLOTS:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        berkas = folder->filePath(QStringLiteral("data/ragu.json"));
        jurnal_ragu::pesan().setel(std::nullopt);
        jurnal_ragu::buka(berkas);
        sesi::penggunaAktif().setel(pengguna(QStringLiteral("Rina"), QStringLiteral("Pusat")));
    }

    // What was written is what a new process reads, for this PC's branch and any user, and
    // only the owner can read the file.
    void catatanBertahanDanMilikCabang() {
        const QJsonObject isi{{"amount", 200000}, {"payer_name", "Pak Joko"}};
        const QString id = jurnal_ragu::catat(QStringLiteral("uang_muka"), isi, mulai);
        QVERIFY(jurnal_ragu::diklaim(id));
        const QFileDevice::Permissions hak = QFile::permissions(berkas);
        QVERIFY(hak.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(!(hak & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther)));

        jurnal_ragu::buka(berkas); // a new process: no claims
        QVERIFY(!jurnal_ragu::diklaim(id));
        sesi::penggunaAktif().setel(pengguna(QStringLiteral("Budi"), QStringLiteral("Pusat")));
        const QList<jurnal_ragu::Entri> d = jurnal_ragu::milikCabang(QStringLiteral("uang_muka"));
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.first().isi, isi);
        QCOMPARE(d.first().mulai, mulai);
        QCOMPARE(d.first().pengguna, QStringLiteral("Rina"));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("booking")).isEmpty());

        sesi::penggunaAktif().setel(pengguna(QStringLiteral("Rina"), QStringLiteral("Selatan")));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QVERIFY(!jurnal_ragu::klaim(QStringLiteral("uang_muka")));
        sesi::penggunaAktif().setel(std::nullopt);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());

        sesi::penggunaAktif().setel(pengguna(QStringLiteral("Budi"), QStringLiteral("Pusat")));
        jurnal_ragu::tandaiBelumTercatat(id);
        QCOMPARE(jurnal_ragu::jumlahRagu(), 0);
        jurnal_ragu::hapus(id);
        jurnal_ragu::buka(berkas);
        QVERIFY(jurnal_ragu::semua().nilai().isEmpty());
        QVERIFY(!jurnal_ragu::pesan().nilai());
    }

    // One claim at a time: a second form does not take what the first holds, and an entry
    // given back waits for the next.
    void klaimSatuPemegang() {
        const QString a = jurnal_ragu::catat(QStringLiteral("booking"), {{"n", 1}}, mulai);
        const QString b = jurnal_ragu::catat(QStringLiteral("booking"), {{"n", 2}}, mulai);
        QVERIFY(!jurnal_ragu::klaim(QStringLiteral("booking")));
        jurnal_ragu::lepas(b);
        jurnal_ragu::lepas(a);
        QCOMPARE(jurnal_ragu::klaim(QStringLiteral("booking"))->id, a);
        const auto kedua = jurnal_ragu::klaim(QStringLiteral("booking"), [](const auto &e) {
            return e.isi.value("n").toInt() == 2;
        });
        QCOMPARE(kedua->id, b);
    }

    // A journal that cannot be read is set aside, never emptied in silence; the program
    // runs on with an empty one and says where the old file went.
    void berkasRusakDisisihkan_data() {
        QTest::addColumn<QByteArray>("isi");
        QTest::newRow("terpotong") << QByteArray(R"({"versi":1,"entri":[{"id":"a")");
        QTest::newRow("bukan json") << QByteArray("\x00\x01 bukan json");
        QTest::newRow("versi baru") << QByteArray(R"({"versi":2,"entri":[]})");
        QTest::newRow("entri cacat")
            << QByteArray(R"({"versi":1,"entri":[{"id":"a","jenis":"booking","isi":[]}]})");
    }
    void berkasRusakDisisihkan() {
        QFETCH(QByteArray, isi);
        QVERIFY(QDir().mkpath(QFileInfo(berkas).absolutePath()));
        tulisBerkas(isi);
        jurnal_ragu::buka(berkas);
        QVERIFY(jurnal_ragu::semua().nilai().isEmpty());
        QVERIFY(jurnal_ragu::pesan().nilai());
        QVERIFY(jurnal_ragu::pesan().nilai()->startsWith(
            QStringLiteral("Catatan simpanan yang belum pasti tercatat tidak dapat dibaca")));
        const QStringList sisih =
            QDir(QFileInfo(berkas).absolutePath()).entryList({QStringLiteral("ragu.json.rusak-*")});
        QCOMPARE(sisih.size(), 1);
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(sisih.first()));
        QFile lama(QFileInfo(berkas).absolutePath() + QLatin1Char('/') + sisih.first());
        QVERIFY(lama.open(QIODevice::ReadOnly));
        QCOMPARE(lama.readAll(), isi);

        // The journal goes on working in its place.
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        jurnal_ragu::buka(berkas);
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 1);
    }

    // A folder that cannot be written keeps the entry for this run and says so.
    void takTertulisTetapDiingat() {
        QVERIFY(QDir().mkpath(QFileInfo(berkas).absolutePath()));
        QVERIFY(QDir().mkpath(berkas)); // a folder where the file should be
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        QCOMPARE(jurnal_ragu::milikCabang(QStringLiteral("booking")).size(), 1);
        QVERIFY(jurnal_ragu::pesan().nilai());
    }
};

QTEST_GUILESS_MAIN(UjiJurnalRagu)
#include "jurnal_ragu_test.moc"
