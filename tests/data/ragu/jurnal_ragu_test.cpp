#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "services/api_klien.h"
#include "support/basis_rusak_uji.h"
#include "support/proses_lain_uji.h"
#include "support/tunggu.h"
#include "utils/tugas.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

namespace {

Pengguna pengguna(const QString &nama, const QString &cabang) {
    Pengguna p;
    p.nama = nama;
    p.cabang = cabang;
    return p;
}

const QDateTime mulai = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 15, 250));

// A second window starts a sanitised program of its own: on a busy machine of two cores
// that alone takes seconds.
constexpr int batasJendelaMs = 30000;

} // namespace

class UjiJurnalRagu : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    QString berkas;

    void mulaiJendelaLain(QProcess &p, const QStringList &perintah) {
        p.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--jendela-lain"), berkas} + perintah);
        QVERIFY(p.waitForStarted());
    }
    // What the other window printed, once it has ended.
    QStringList jendelaLain(const QStringList &perintah) {
        QProcess p;
        mulaiJendelaLain(p, perintah);
        if (!p.waitForFinished(batasJendelaMs) || p.exitCode() != 0)
            return {QStringLiteral("gagal")};
        return QString::fromUtf8(p.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static constexpr QFileDevice::Permissions hakBukanPemilik =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

    static void tulisBerkas(const QString &nama, const QByteArray &isi) {
        QVERIFY(QDir().mkpath(QFileInfo(nama).absolutePath()));
        QFile f(nama);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(isi);
    }

private Q_SLOTS:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        berkas = folder->filePath(QStringLiteral("data/ragu.db"));
        jurnal_ragu::pesan().setel(std::nullopt);
        jurnal_ragu::buka(berkas);
        sesi::penggunaAktif().setel(pengguna(QStringLiteral("Rina"), QStringLiteral("Pusat")));
    }
    void cleanup() { jurnal_ragu::tutup(); }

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

    // Where nothing of the journal's is on the disk yet, its first use opens no database: the
    // database is made with the first entry here, or read once another window has made it.
    // A folder that cannot take it is told at that first use all the same.
    void basisDibuatSaatPerlu_data() {
        QTest::addColumn<bool>("lainDulu");
        QTest::newRow("entri pertama di sini") << false;
        QTest::newRow("entri pertama di jendela lain") << true;
    }
    void basisDibuatSaatPerlu() {
        QFETCH(bool, lainDulu);
        jurnal_ragu::tutup();
        const QByteArray dataLama = qgetenv("XDG_DATA_HOME");
        const auto pulihkan = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataLama); });
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder->filePath(QStringLiteral("xdg"))));
        berkas = jurnal_ragu::berkasBawaan();
        QVERIFY(berkas.startsWith(folder->path()));

        QCOMPARE(jurnal_ragu::berkas(), berkas);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QVERIFY(!QFileInfo::exists(berkas));
        QVERIFY(QFileInfo(QFileInfo(berkas).absolutePath()).isDir());
        QVERIFY(!jurnal_ragu::pesan().nilai());
        QVERIFY(!jurnal_ragu::klaim(QStringLiteral("booking")));
        QVERIFY(!QFileInfo::exists(berkas));

        const QString lain =
            lainDulu ? jendelaLain({QStringLiteral("catat:booking")}).value(0) : QString();
        QCOMPARE(jurnal_ragu::milikCabang().size(), lainDulu ? 1 : 0);
        const QString ini = jurnal_ragu::catat(QStringLiteral("uang_muka"), {}, mulai);
        QVERIFY(jurnal_ragu::diklaim(ini));
        QCOMPARE(jendelaLain({QStringLiteral("jumlah")}),
                 QStringList{QString::number(lainDulu ? 2 : 1)});
        if (lainDulu)
            QVERIFY(!jurnal_ragu::diklaim(lain)); // that window has ended

        jurnal_ragu::tutup();
        QVERIFY(QFile::remove(berkas));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder->filePath(QStringLiteral("berkas"))));
        tulisBerkas(folder->filePath(QStringLiteral("berkas/Brenvik")), "bukan folder");
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QVERIFY2(jurnal_ragu::pesan().nilai().value_or(QString()).contains(
                     QStringLiteral("tidak dapat dibuka")),
                 qPrintable(jurnal_ragu::pesan().nilai().value_or(QString())));
    }

    // Before leaving, each entry still in doubt is told as it stands: as the check just run
    // found it; in its kind's own words where no check can settle it; else as one whose next
    // holder reads the server first. What another entry's check found says nothing of it. One
    // found not recorded is no doubt, but while a form here shows its input it is told too.
    void teksTiapRaguMenurutKeadaan() {
        const QString booking = QStringLiteral("booking");
        const QString part = QStringLiteral("part");
        const QString diperiksa =
            jurnal_ragu::catat(booking, {}, mulai, QStringLiteral("Booking B 1 CD"));
        jurnal_ragu::catat(QStringLiteral("uji_jelas"), {}, mulai, QStringLiteral("Penjualan"));
        jurnal_ragu::catat(part, {}, mulai, QStringLiteral("Part Busi"));
        jurnal_ragu::tandaiBelumTercatat(
            jurnal_ragu::catat(part, {}, mulai, QStringLiteral("Part Oli")));
        const QString dikembalikan =
            jurnal_ragu::catat(part, {}, mulai, QStringLiteral("Part Aki"));
        jurnal_ragu::tandaiBelumTercatat(dikembalikan);
        jurnal_ragu::lepas(dikembalikan);
        jurnal_ragu::daftarkanPenjelas(QStringLiteral("uji_jelas"), [](const QString &ringkas) {
            return ringkas + QStringLiteral(" dikirim lagi nanti.");
        });
        const QList<jurnal_ragu::Laporan> laporan{
            {booking, QStringLiteral("Booking B 1 CD: server tak terbaca."), false, diperiksa},
            {part, QStringLiteral("Part lain: server tak terbaca."), false, QStringLiteral("x")}};
        QCOMPARE(jurnal_ragu::teksTiapRagu(laporan),
                 (QStringList{QStringLiteral("Booking B 1 CD: server tak terbaca."),
                              QStringLiteral("Penjualan dikirim lagi nanti."),
                              QStringLiteral("Part Busi belum pasti tercatat; server diperiksa "
                                             "dulu sebelum apa pun dikirim lagi."),
                              QStringLiteral("Part Oli ada di formulir yang masih terbuka dan "
                                             "belum dikirim; isiannya ditawarkan lagi di "
                                             "formulir berikutnya.")}));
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
    // runs on with an empty one and says where the old file went. So is a damaged database.
    void berkasRusakDisisihkan_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QByteArray>("isi");
        const QString lama = QStringLiteral("ragu.json");
        QTest::newRow("terpotong") << lama << QByteArray(R"({"versi":1,"entri":[{"id":"a")");
        QTest::newRow("bukan json") << lama << QByteArray("\x00\x01 bukan json");
        QTest::newRow("kosong") << lama << QByteArray();
        QTest::newRow("versi baru") << lama << QByteArray(R"({"versi":2,"entri":[]})");
        QTest::newRow("entri cacat")
            << lama << QByteArray(R"({"versi":1,"entri":[{"id":"a","jenis":"booking","isi":[]}]})");
        QTest::newRow("basis data bukan sqlite")
            << QStringLiteral("ragu.db") << QByteArray(4096, 'x');
        QByteArray kepala("SQLite format 3");
        kepala.append('\0');
        QTest::newRow("basis data terpotong")
            << QStringLiteral("ragu.db") << kepala + QByteArray(84, '\xff');
    }
    void berkasRusakDisisihkan() {
        QFETCH(QString, nama);
        QFETCH(QByteArray, isi);
        const QString folderData = QFileInfo(berkas).absolutePath();
        jurnal_ragu::tutup();
        QFile::remove(berkas);
        tulisBerkas(folderData + QLatin1Char('/') + nama, isi);
        jurnal_ragu::buka(berkas);
        QVERIFY(jurnal_ragu::semua().nilai().isEmpty());
        QVERIFY(jurnal_ragu::pesan().nilai());
        QVERIFY(jurnal_ragu::pesan().nilai()->startsWith(
            QStringLiteral("Catatan simpanan yang belum pasti tercatat tidak dapat dibaca")));
        const QStringList sisih = QDir(folderData).entryList({nama + QStringLiteral(".rusak-*")});
        QCOMPARE(sisih.size(), 1);
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(sisih.first()));
        QFile disisihkan(folderData + QLatin1Char('/') + sisih.first());
        QVERIFY(disisihkan.open(QIODevice::ReadOnly));
        QCOMPARE(disisihkan.readAll(), isi);
        QCOMPARE(disisihkan.permissions() & hakBukanPemilik, QFileDevice::Permissions());
        QVERIFY(!QFile::exists(folderData + QStringLiteral("/ragu.json")));

        // The journal goes on working in its place.
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        jurnal_ragu::buka(berkas);
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 1);
    }

    // A journal set aside is kept for its days and goes after them, by the date in its name.
    void sisihanLamaDihapus() {
        const QString folderData = QFileInfo(berkas).absolutePath() + QLatin1Char('/');
        const auto cap = [](int hariLalu) {
            return QDate::currentDate().addDays(-hariLalu).toString(QStringLiteral("yyyyMMdd")) +
                   QStringLiteral("-101500");
        };
        const QString lewat = folderData + QStringLiteral("ragu.db.rusak-") + cap(45);
        const QString disimpan = folderData + QStringLiteral("ragu.db.rusak-") + cap(2);
        jurnal_ragu::tutup();
        for (const QString &nama : {lewat, disimpan})
            tulisBerkas(nama, "x");
        jurnal_ragu::buka(berkas);
        QVERIFY(!QFile::exists(lewat));
        QVERIFY(QFile::exists(disimpan));
    }

    // What a damaged journal still holds is recovered, named, and checked as usual: every
    // whole entry of a file cut short, the rows of a database that can still be read. What is
    // lost is named as far as the bytes tell.
    void berkasRusakDipulihkan() {
        const QString folderData = QFileInfo(berkas).absolutePath();
        const QString a = jurnal_ragu::catat(QStringLiteral("uang_muka"), {{"amount", 200000}},
                                             mulai, QStringLiteral("Uang muka Rp 200.000"));
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai, QStringLiteral("Booking B 1"));
        jurnal_ragu::tutup();
        // The index of the ids damaged: the rows are there, the check of the file fails.
        uji::rusakkanHalaman(berkas, QStringLiteral("sqlite_autoindex_entri_1"));
        jurnal_ragu::buka(berkas);
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 2);
        QCOMPARE(jurnal_ragu::semua().nilai().first().id, a);
        QCOMPARE(jurnal_ragu::semua().nilai().first().isi, (QJsonObject{{"amount", 200000}}));
        QVERIFY(!jurnal_ragu::diklaim(a));
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(
            QStringLiteral("dipulihkan dan diperiksa ke server seperti biasa: Uang muka Rp "
                           "200.000; Booking B 1.")));
        QStringList sisih = QDir(folderData).entryList({QStringLiteral("ragu.db.rusak-*")});
        sisih.removeIf([](const QString &n) { return n.endsWith(u"-wal") || n.endsWith(u"-shm"); });
        QCOMPARE(sisih.size(), 1);

        const QByteArray baris = R"({"belum_tercatat":false,"cabang":"Pusat","id":"%1",)"
                                 R"("isi":{"n":%1},"jenis":"booking",)"
                                 R"("mulai":"2026-12-17T09:30:15.250","pengguna":"Rina",)"
                                 R"("ringkas":"Booking %1"})";
        tulisBerkas(folderData + QStringLiteral("/ragu.json"),
                    R"({"entri":[)" + QByteArray(baris).replace("%1", "1") + ',' +
                        QByteArray(baris).replace("%1", "2").chopped(1));
        jurnal_ragu::buka(berkas);
        QCOMPARE(jurnal_ragu::milikCabang(QStringLiteral("booking")).size(), 2);
        QCOMPARE(jurnal_ragu::milikCabang(QStringLiteral("booking")).last().isi,
                 (QJsonObject{{"n", 1}}));
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(QStringLiteral(": Booking 1.")));
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(
            QStringLiteral("Yang tidak terbaca lagi mungkin: Booking 2 (17-12-2026 09:30).")));
    }

    // The journal of the earlier version moves in once, whole, with its claims: an entry its
    // live window holds stays that window's, one of a window that ended is free. The file
    // goes once the rows are in; its lock files of ended windows go too.
    void pindahDariBerkasLama() {
        const QString folderData = QFileInfo(berkas).absolutePath();
        const QByteArray isi =
            R"({"entri":[)"
            R"({"belum_tercatat":false,"cabang":"Pusat","id":"a","isi":{"n":1},"jenis":"booking",)"
            R"("mulai":"2026-12-17T09:30:15.250","pengguna":"Rina","ringkas":"Booking 1"},)"
            R"({"belum_tercatat":true,"cabang":"Pusat","id":"b","isi":{"n":2},"jenis":"booking",)"
            R"("mulai":"2026-12-17T09:31:00.000","pengguna":"Budi","ringkas":"Booking 2"},)"
            R"({"belum_tercatat":false,"cabang":"Pusat","id":"c","isi":{"n":3},"jenis":"booking",)"
            R"("mulai":"2026-12-17T09:32:00.000","pengguna":"Budi","ringkas":"Booking 3"}],)"
            R"("klaim":{"a":"hidup","b":"mati"},"versi":1})";
        jurnal_ragu::tutup();
        QFile::remove(berkas);
        tulisBerkas(folderData + QStringLiteral("/ragu.json"), isi);
        // The earlier version's window that still runs holds its lock; the other one's is gone.
        QLockFile hidup(folderData + QStringLiteral("/ragu.json.proses-hidup"));
        QVERIFY(hidup.tryLock(0));
        tulisBerkas(folderData + QStringLiteral("/ragu.json.proses-mati"), "999999\nx\n");
        jurnal_ragu::buka(berkas);
        QVERIFY(!jurnal_ragu::pesan().nilai());
        QVERIFY(!QFile::exists(folderData + QStringLiteral("/ragu.json")));
        QVERIFY(!QFile::exists(folderData + QStringLiteral("/ragu.json.proses-mati")));
        const QList<jurnal_ragu::Entri> d = jurnal_ragu::milikCabang(QStringLiteral("booking"));
        QCOMPARE(d.size(), 3);
        QCOMPARE(d.at(0).id, QStringLiteral("a"));
        QCOMPARE(d.at(1).isi, (QJsonObject{{"n", 2}}));
        QVERIFY(d.at(1).belumTercatat);
        QCOMPARE(d.at(2).pengguna, QStringLiteral("Budi"));
        QCOMPARE(d.at(0).mulai, mulai);
        QVERIFY(jurnal_ragu::diklaim(QStringLiteral("a")));
        QVERIFY(!jurnal_ragu::diklaim(QStringLiteral("b")));
        QCOMPARE(jurnal_ragu::klaim(QStringLiteral("booking"))->id, QStringLiteral("b"));
        hidup.unlock();
        QCOMPARE(jurnal_ragu::klaim(QStringLiteral("booking"))->id, QStringLiteral("a"));
        jurnal_ragu::buka(berkas); // a second start moves nothing again
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 3);
    }

    // Every file the journal keeps is its user's alone, in a folder that is too, and the lock
    // of this window goes when the journal closes.
    void berkasMilikPenggunaSaja() {
        const QString folderData = QFileInfo(berkas).absolutePath();
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        QCOMPARE(QFile::permissions(folderData) & hakBukanPemilik, QFileDevice::Permissions());
        const QStringList semuaBerkas = QDir(folderData).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(semuaBerkas.contains(QStringLiteral("ragu.db-wal")));
        QVERIFY(std::any_of(semuaBerkas.cbegin(), semuaBerkas.cend(),
                            [](const QString &n) { return n.startsWith(u"ragu.db.proses-"); }));
        for (const QString &nama : semuaBerkas) {
            const QFileDevice::Permissions hak = QFile::permissions(folderData + u'/' + nama);
            QVERIFY2(hak.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                     qPrintable(nama));
            QVERIFY2(!(hak & hakBukanPemilik), qPrintable(nama));
        }
        jurnal_ragu::tutup();
        QCOMPARE(QDir(folderData).entryList({QStringLiteral("*.proses-*")}, QDir::Files),
                 QStringList());
    }

    // Another window holds the database longer than a change waits for it: nothing is
    // handed out on a claim the database did not take, no entry is written in memory only, and
    // each refusal is told as that, not as a folder that cannot be written.
    void terkunciDitolakDanDikabarkan() {
        const QString id = jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        jurnal_ragu::lepas(id);
        QProcess lain;
        mulaiJendelaLain(lain, {QStringLiteral("kunci")});
        QVERIFY(lain.waitForReadyRead(batasJendelaMs));
        QCOMPARE(QString::fromUtf8(lain.readLine()).trimmed(), QStringLiteral("terkunci"));
        QVERIFY(!jurnal_ragu::klaim(QStringLiteral("booking")));
        QVERIFY(jurnal_ragu::pesan().nilai());
        QVERIFY(
            jurnal_ragu::pesan().nilai()->contains(QStringLiteral("sedang dipakai jendela lain")));
        try {
            jurnal_ragu::catat(QStringLiteral("booking"), {{"n", 2}}, mulai);
            QFAIL("tercatat");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("jurnal_tak_tertulis"));
            QCOMPARE(e.message, jurnal_ragu::teksTakTercatat(jurnal_ragu::Sebab::terkunci));
        }
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 1);
        QVERIFY(!jurnal_ragu::diklaim(id));
        lain.closeWriteChannel();
        QVERIFY(lain.waitForFinished(batasJendelaMs));
        QCOMPARE(jurnal_ragu::klaim(QStringLiteral("booking"))->id, id);
    }

    // A journal whose folder cannot be written is still read, and its entries can be taken
    // for a check; nothing new is recorded, so nothing journalled is sent, and the start says
    // so. Run by the folder's owner, which for a test run as root is another user: root may
    // write anywhere.
    void folderHanyaBaca() {
        const QString folderData = QFileInfo(berkas).absolutePath();
        jurnal_ragu::lepas(jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai));
        jurnal_ragu::lepas(jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai));
        jurnal_ragu::tutup();
        const uid_t pemilik = ::geteuid() == 0 ? 65534 : ::geteuid();
        for (const QString &jalur : {folder->path(), folderData, berkas})
            QVERIFY(::chown(QFile::encodeName(jalur).constData(), pemilik, gid_t(-1)) == 0);
        QVERIFY(QFile::setPermissions(folderData, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QProcess lain;
        lain.setChildProcessModifier([pemilik] {
            if (::geteuid() != pemilik && ::setuid(pemilik) != 0)
                ::_exit(3);
        });
        mulaiJendelaLain(lain,
                         {QStringLiteral("jumlah"), QStringLiteral("pesan"),
                          QStringLiteral("klaim:booking"), QStringLiteral("klaim:booking"),
                          QStringLiteral("klaim:booking"), QStringLiteral("coba-catat:booking")});
        QVERIFY(lain.waitForFinished(batasJendelaMs));
        const QStringList keluar =
            QString::fromUtf8(lain.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(QFile::setPermissions(folderData, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        QCOMPARE(lain.exitCode(), 0);
        QCOMPARE(keluar.value(0), QStringLiteral("2"));
        QVERIFY2(keluar.value(1).contains(QStringLiteral("hanya dapat dibaca")) &&
                     keluar.value(1).contains(QStringLiteral("tidak dapat ditulis")),
                 qPrintable(keluar.value(1)));
        QVERIFY(!keluar.value(2).isEmpty() && !keluar.value(3).isEmpty());
        QVERIFY(keluar.value(2) != keluar.value(3));
        QCOMPARE(keluar.value(4), QString()); // both taken
        QVERIFY2(keluar.value(5).startsWith(QStringLiteral("ditolak: Simpanan ini belum dikirim")),
                 qPrintable(keluar.value(5)));
    }

    // Another program reads the file in SQLite's rollback journal as this window starts: the
    // journal cannot be written, and the start and every refusal say it is held by another,
    // not that the folder cannot be written.
    void terkunciSaatDibuka() {
        jurnal_ragu::tutup();
        QProcess lain;
        mulaiJendelaLain(lain, {QStringLiteral("kunci-baca")});
        QVERIFY(lain.waitForReadyRead(batasJendelaMs));
        QCOMPARE(QString::fromUtf8(lain.readLine()).trimmed(), QStringLiteral("terkunci"));
        jurnal_ragu::buka(berkas);
        QVERIFY(jurnal_ragu::pesan().nilai());
        QVERIFY2(jurnal_ragu::pesan().nilai()->contains(u"sedang dipakai jendela lain"),
                 qPrintable(*jurnal_ragu::pesan().nilai()));
        try {
            jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
            QFAIL("tercatat");
        } catch (const ApiException &e) {
            QCOMPARE(e.message, jurnal_ragu::teksTakTercatat(jurnal_ragu::Sebab::terkunci));
        }
        lain.closeWriteChannel();
        QVERIFY(lain.waitForFinished(batasJendelaMs));
    }

    // A disk without room for a change: the journal says the disk is full, wherever SQLite
    // met it (a file of its own, its shared memory), not that the folder cannot be written.
    // On a small disk of its own, which only root may mount.
    void diskPenuhDikabarkan_data() {
        QTest::addColumn<bool>("terbukaDulu");
        QTest::newRow("penuh sebelum dibuka") << false;
        QTest::newRow("penuh sesudah dibuka") << true;
    }
    void diskPenuhDikabarkan() {
        QFETCH(bool, terbukaDulu);
        const QString titik = folder->filePath(QStringLiteral("kecil"));
        QVERIFY(QDir().mkpath(titik));
        if (::geteuid() != 0 ||
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=2m"), QStringLiteral("tmpfs"), titik}) != 0)
            QSKIP("Disk kecil tidak dapat dipasang di sini");
        const auto lepas = qScopeGuard([&] {
            jurnal_ragu::tutup();
            QProcess::execute(QStringLiteral("umount"), {titik});
        });
        const QString kecil = titik + QStringLiteral("/data/ragu.db");
        jurnal_ragu::buka(kecil);
        if (!terbukaDulu)
            jurnal_ragu::tutup();
        QFile isi(titik + QStringLiteral("/isi"));
        QVERIFY(isi.open(QIODevice::WriteOnly));
        const QByteArray blok(4096, 'x');
        while (isi.write(blok) == blok.size() && isi.flush()) {
        }
        isi.close();
        if (!terbukaDulu)
            jurnal_ragu::buka(kecil);
        QString teks;
        for (int i = 0; i < 200 && teks.isEmpty(); ++i)
            try {
                jurnal_ragu::catat(QStringLiteral("booking"), {{"n", i}}, mulai);
            } catch (const ApiException &e) {
                teks = e.message;
            }
        QVERIFY2(teks.contains(u"disk PC ini penuh"), qPrintable(teks));
    }

    // The causes of a refusal are told apart, each naming where and what to do.
    void teksTiapSebab_data() {
        QTest::addColumn<jurnal_ragu::Sebab>("sebab");
        QTest::addColumn<QString>("alasan");
        QTest::newRow("terkunci") << jurnal_ragu::Sebab::terkunci
                                  << QStringLiteral("sedang dipakai jendela lain program ini");
        QTest::newRow("folder") << jurnal_ragu::Sebab::folder
                                << QStringLiteral("tidak dapat ditulis");
        QTest::newRow("penuh") << jurnal_ragu::Sebab::penuh << QStringLiteral("disk PC ini penuh");
        QTest::newRow("rusak") << jurnal_ragu::Sebab::rusak
                               << QStringLiteral("berkas catatannya rusak");
        QTest::newRow("hak") << jurnal_ragu::Sebab::hak
                             << QStringLiteral("tidak diizinkan membuka");
    }
    void teksTiapSebab() {
        QFETCH(jurnal_ragu::Sebab, sebab);
        QFETCH(QString, alasan);
        const QString teks = jurnal_ragu::teksTakTercatat(sebab);
        QVERIFY(teks.startsWith(QStringLiteral("Simpanan ini belum dikirim: ")));
        QVERIFY2(teks.contains(alasan), qPrintable(teks));
        QVERIFY(teks.contains(QDir::toNativeSeparators(QFileInfo(berkas).absolutePath())));
        QVERIFY(teks.contains(QStringLiteral("Isian tetap di formulir")));
    }

    // An entry that cannot reach the disk is not kept: its write must not go out. The
    // refusal names the folder, and is no doubt of the write.
    void takTertulisTidakDicatat_data() {
        QTest::addColumn<bool>("indukBerkas");
        QTest::newRow("folder di tempat berkas") << false;
        QTest::newRow("foldernya sebuah berkas") << true;
    }
    void takTertulisTidakDicatat() {
        QFETCH(bool, indukBerkas);
        const QString folderData = QFileInfo(berkas).absolutePath();
        jurnal_ragu::tutup();
        QVERIFY(QDir(folderData).removeRecursively());
        if (indukBerkas) {
            QFile f(folderData); // a file where the folder should be
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
        } else {
            QVERIFY(QDir().mkpath(berkas)); // a folder where the file should be
        }
        jurnal_ragu::buka(berkas);
        QVERIFY(jurnal_ragu::pesan().nilai()->contains(QStringLiteral("tidak dapat dibuka")));
        try {
            jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
            QFAIL("tercatat");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("jurnal_tak_tertulis"));
            QVERIFY(!e.hasilTakPasti());
            QCOMPARE(e.message, jurnal_ragu::teksTakTercatat());
            QVERIFY(e.message.contains(QDir::toNativeSeparators(folderData)));
        }
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // Two windows of the program over one journal, in every order of their writes: each
    // keeps the other's entries, a settled one never comes back, and an entry one holds is
    // not the other's to take until that window has gone (closed or killed).
    void duaJendela_data() {
        QTest::addColumn<int>("urutan");
        QTest::newRow("ini dulu, lalu yang lain") << 0;
        QTest::newRow("yang lain dulu, lalu ini") << 1;
        QTest::newRow("yang lain menyelesaikan milik ini") << 2;
        QTest::newRow("ini menyelesaikan milik yang lain") << 3;
    }
    void duaJendela() {
        QFETCH(int, urutan);
        jurnal_ragu::semua().nilai(); // this window read the journal before the other wrote
        QString milikIni;
        QString milikLain;
        if (urutan == 1)
            milikLain = jendelaLain({QStringLiteral("catat:uang_muka")}).value(0);
        milikIni = jurnal_ragu::catat(QStringLiteral("penjualan"), {{"n", 1}}, mulai);
        if (urutan != 1)
            milikLain = jendelaLain({QStringLiteral("catat:uang_muka")}).value(0);
        QVERIFY(!milikLain.isEmpty());
        QStringList tersisa{milikIni, milikLain};
        if (urutan == 2) {
            jurnal_ragu::lepas(milikIni);
            QCOMPARE(jendelaLain({QStringLiteral("hapus:") + milikIni}), QStringList());
            tersisa.removeOne(milikIni);
        }
        if (urutan == 3) {
            jurnal_ragu::hapus(milikLain);
            tersisa.removeOne(milikLain);
        }
        // A later change here writes what the other window did too.
        jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        QCOMPARE(jurnal_ragu::milikCabang().size(), tersisa.size() + 1);
        jurnal_ragu::buka(berkas);
        QStringList id;
        for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang())
            id.append(e.id);
        for (const QString &e : tersisa)
            QVERIFY2(id.contains(e), qPrintable(e));
        QCOMPARE(id.size(), tersisa.size() + 1);
    }

    void klaimJendelaLain_data() {
        QTest::addColumn<bool>("dibunuh");
        QTest::newRow("ditutup") << false;
        QTest::newRow("dibunuh") << true;
    }
    void klaimJendelaLain() {
        QFETCH(bool, dibunuh);
        const QString id = jurnal_ragu::catat(QStringLiteral("booking"), {}, mulai);
        jurnal_ragu::lepas(id);
        QProcess lain;
        mulaiJendelaLain(lain, {QStringLiteral("klaim:booking"), QStringLiteral("tahan")});
        QVERIFY(lain.waitForReadyRead(batasJendelaMs));
        QCOMPARE(QString::fromUtf8(lain.readLine()).trimmed(), id);
        QVERIFY(jurnal_ragu::diklaim(id));
        QVERIFY(!jurnal_ragu::klaim(QStringLiteral("booking")));
        if (dibunuh)
            lain.kill();
        else
            lain.closeWriteChannel();
        QVERIFY(lain.waitForFinished(batasJendelaMs));
        QVERIFY(!jurnal_ragu::diklaim(id));
        QCOMPARE(jurnal_ragu::klaim(QStringLiteral("booking"))->id, id);
    }

    // The check of every kind runs once however many ask while it runs: a second caller gets
    // what it found, and a kind's own check asked meanwhile waits for it and tells nothing of
    // its own (the first caller tells it all).
    void periksaSemuaSekaliJalan() {
        using jurnal_ragu::Laporan;
        const QString jenis = QStringLiteral("uji_semua");
        tugas::SinyalSelesai gerbang; // its signal lets the check through
        int dipanggil = 0;
        jurnal_ragu::daftarkan(jenis, [&]() -> QCoro::Task<QList<Laporan>> {
            ++dipanggil;
            co_await qCoro(&gerbang, &tugas::SinyalSelesai::selesai);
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
        Q_EMIT gerbang.selesai();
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

// Holds the database's write lock, as a window stuck in a change would, until its input closes.
// `membaca`: instead a read of the file in SQLite's rollback journal, as a program that
// opened the database to look into it would, which no other connection may change meanwhile.
void tahanKunci(bool membaca) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lain"));
    db.setDatabaseName(jurnal_ragu::berkas());
    if (membaca) // that program alone has the file
        jurnal_ragu::tutup();
    QSqlQuery q(db);
    if (!db.open() || (membaca && !q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) ||
        !q.exec(membaca ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")) ||
        (membaca && !(q.exec(QStringLiteral("SELECT count(*) FROM entri")) && q.next())))
        return;
    QTextStream(stdout) << "terkunci" << Qt::endl;
    QFile masukan;
    if (masukan.open(stdin, QIODevice::ReadOnly))
        masukan.readAll();
    q.exec(QStringLiteral("ROLLBACK"));
}

QString cobaCatat(const QString &jenis) {
    try {
        return jurnal_ragu::catat(jenis, {}, mulai);
    } catch (const ApiException &e) {
        return QStringLiteral("ditolak: ") + e.message;
    }
}

// The other window: this program started again over the same journal, signed in at the same
// branch, doing `perintah` in order ("catat:<kind>" and "klaim:<kind>" print the id, "coba-catat:
// <kind>" the id or the refusal, "hapus:<id>", "jumlah" the entries, "pesan" the journal's
// message, "tahan" waits for its input to close, "kunci" holds the write lock until then,
// "kunci-baca" holds a read of it) and
// printing one line for each that answers.
int jendelaLainJalan(const QStringList &argumen) {
    sesi::penggunaAktif().setel(pengguna(QStringLiteral("Budi"), QStringLiteral("Pusat")));
    jurnal_ragu::buka(argumen.value(2));
    QTextStream keluar(stdout);
    for (const QString &p : argumen.mid(3)) {
        const QString jenis = p.section(QLatin1Char(':'), 1);
        if (p.startsWith(u"catat:"))
            keluar << jurnal_ragu::catat(jenis, {}, mulai) << Qt::endl;
        else if (p.startsWith(u"klaim:"))
            keluar << jurnal_ragu::klaim(jenis).value_or(jurnal_ragu::Entri{}).id << Qt::endl;
        else if (p.startsWith(u"hapus:"))
            jurnal_ragu::hapus(jenis);
        else if (p.startsWith(u"coba-catat:"))
            keluar << cobaCatat(jenis) << Qt::endl;
        else if (p == u"jumlah")
            keluar << jurnal_ragu::milikCabang().size() << Qt::endl;
        else if (p == u"pesan")
            keluar << jurnal_ragu::pesan().nilai().value_or(QString()) << Qt::endl;
        else if (p == u"kunci" || p == u"kunci-baca")
            tahanKunci(p == u"kunci-baca");
        else if (p == u"tahan")
            QFile().open(stdin, QIODevice::ReadOnly) ? void(QTextStream(stdin).readAll()) : void();
    }
    return 0;
}

int main(int argc, char **argv) {
    return uji::mainDenganProsesLain<UjiJurnalRagu>(argc, argv, u"--jendela-lain",
                                                    jendelaLainJalan);
}
#include "jurnal_ragu_test.moc"
