#include "data/jurnal_ragu.h"
#include "data/sesi.h"
#include "support/tunggu.h"
#include "utils/tugas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <qcoro/qcorosignal.h>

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

    // The check of every kind runs once however many ask while it runs: a second caller gets
    // what it found, and a kind's own check asked meanwhile waits for it and tells nothing of
    // its own (the first caller tells it all).
    void periksaSemuaSekaliJalan() {
        using jurnal_ragu::Laporan;
        const QString jenis = QStringLiteral("uji_semua");
        QObject gerbang; // its new name lets the check through
        int dipanggil = 0;
        jurnal_ragu::daftarkan(jenis, [&]() -> QCoro::Task<QList<Laporan>> {
            ++dipanggil;
            co_await qCoro(&gerbang, &QObject::objectNameChanged);
            for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang(jenis))
                jurnal_ragu::hapus(e.id);
            co_return QList<Laporan>{{jenis, QStringLiteral("tercatat"), true}};
        });
        jurnal_ragu::lepas(jurnal_ragu::catat(jenis, {}, mulai));
        std::array<std::optional<QList<Laporan>>, 3> hasil;
        const auto simpan = [](std::optional<QList<Laporan>> &ke,
                               QCoro::Task<QList<Laporan>> t) -> QCoro::Task<void> {
            ke = co_await std::move(t);
        };
        tugas::jalankan(simpan(hasil[0], jurnal_ragu::periksaSemua()));
        tugas::jalankan(simpan(hasil[1], jurnal_ragu::periksaSemua()));
        tugas::jalankan(simpan(hasil[2], jurnal_ragu::periksa(jenis)));
        gerbang.setObjectName(QStringLiteral("buka"));
        QVERIFY(uji::putarSampai([&] { return hasil[0] && hasil[1] && hasil[2]; }));
        QCOMPARE(dipanggil, 1);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(hasil[i]->size(), 1);
            QCOMPARE(hasil[i]->first().teks, QStringLiteral("tercatat"));
        }
        QVERIFY(hasil[2]->isEmpty());
        QVERIFY(jurnal_ragu::semua().nilai().isEmpty());
        jurnal_ragu::daftarkan(jenis, {});
    }
};

QTEST_GUILESS_MAIN(UjiJurnalRagu)
#include "jurnal_ragu_test.moc"
