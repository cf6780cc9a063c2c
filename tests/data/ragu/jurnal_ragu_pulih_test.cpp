// A damaged journal of writes in doubt met at start-up, with a sale and a deposit in doubt
// written by the real data functions: what can still be read comes back and is checked
// against the loopback server as usual, what cannot is named, and the check sends nothing.

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/api/uang_muka_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/ragu/jurnal_ragu.h"
#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "support/baca_uji.h"
#include "support/basis_rusak_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/proses_lain_uji.h"
#include "support/uji_api.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace uji;

namespace {

const QString jalurDp = QStringLiteral("/deposits");
const QString jalurJual = QStringLiteral("/sales");

const uang_muka_api::UangMukaBaru terima{.jumlah = 200000,
                                         .metode = QStringLiteral("qris"),
                                         .idAkunBank = 4,
                                         .namaPembayar = QStringLiteral("Pak Joko"),
                                         .catatan = QStringLiteral("DP servis"),
                                         .persenMdr = 0.7};

// The deposit the server recorded of `terima`, received at `waktu`.
QByteArray dpTercatat(const QDateTime &waktu) {
    const QJsonObject o{{"id", 91},
                        {"code", "DP-1217-004"},
                        {"amount", 200000},
                        {"method", "qris"},
                        {"display_name", "Pak Joko"},
                        {"mdr_percent", 0.7},
                        {"received_at", waktu.toUTC().toString(Qt::ISODate)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An entry as the earlier version wrote it in ragu.json.
QByteArray entriLama(const jurnal_ragu::Entri &e) {
    const QJsonObject o{{"id", e.id},
                        {"jenis", e.jenis},
                        {"isi", e.isi},
                        {"mulai", e.mulai.toString(Qt::ISODateWithMs)},
                        {"pengguna", e.pengguna},
                        {"cabang", e.cabang},
                        {"ringkas", e.ringkas},
                        {"belum_tercatat", e.belumTercatat}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

constexpr QFileDevice::Permissions hakBukanPemilik =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// How the journal is damaged before the next start.
enum class Rusak {
    jsonTerpotong,   // the earlier version's file cut inside its second entry
    indeksRusak,     // the database's index of ids overwritten: its rows still read
    bukanSqlite,     // the database overwritten with garbage
    basisTerpotong,  // the database cut after its first page
    tanpaHak,        // the database's rights taken away (mode 000)
    folderHanyaBaca, // the data folder made read-only
};

Pengguna rina() {
    return Pengguna{.nama = QStringLiteral("Rina"), .cabang = QStringLiteral("Pusat")};
}

// The next start over `berkas` and its start-up check, in this process or another: the
// notice, the kinds read back, what the check found, each doubt as told before leaving, the
// body the sale's bill would post, and (with `cobaCatat`) how a new receipt fares.
QJsonObject mulaiLaluPeriksa(const QString &berkas, bool cobaCatat) {
    jurnal_ragu::pesan().setel(std::nullopt);
    jurnal_ragu::buka(berkas);
    QJsonObject hasil{{"pesan", jurnal_ragu::pesan().nilai().value_or(QString())}};
    QStringList jenis;
    for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang())
        jenis.append(e.jenis);
    jenis.sort();
    hasil.insert("jenis", QJsonArray::fromStringList(jenis));
    const QList<jurnal_ragu::Laporan> laporan = tunggu(jurnal_ragu::periksaSemua());
    QJsonArray l;
    for (const jurnal_ragu::Laporan &x : laporan)
        l.append(QJsonObject{{"id", x.id}, {"teks", x.teks}, {"selesai", x.selesai}});
    hasil.insert("laporan", l);
    hasil.insert("tiap", QJsonArray::fromStringList(jurnal_ragu::teksTiapRagu(laporan)));
    if (const std::unique_ptr<NotaDraft> nota = NotaDraft::kembalikanRagu();
        nota && nota->bayarRagu())
        hasil.insert("badan", QString::fromUtf8(nota->bayarRagu()->badan.teks()));
    if (cobaCatat) {
        try {
            uang_muka_api::UangMukaBaru lain = terima;
            lain.jumlah = 350000; // not the one in doubt: a new receipt
            tunggu(uang_muka_api::penjagaTerima().simpan(lain));
            hasil.insert("tolak", QString());
        } catch (const ApiException &e) {
            hasil.insert("tolak", e.code);
        }
    }
    return hasil;
}

} // namespace

Q_DECLARE_METATYPE(Rusak)

class UjiJurnalRaguPulih : public QObject {
    Q_OBJECT
    LayananUji u;
    // Where a second process of another user can reach it, unlike the test's home.
    QTemporaryDir folder;
    QString berkas;
    QString folderData;

    // The next start as the user 65534, for whom rights count as they do for a cashier (root
    // may read and write anywhere): a process of its own in a session of its own (home,
    // D-Bus, keyring), signed in to the same server.
    QJsonObject mulaiSebagaiLain(bool cobaCatat) {
        const uid_t lain = 65534;
        QStringList jalur{folder.path(), folderData};
        for (const QString &nama : berkasFolder())
            jalur.append(folderData + u'/' + nama);
        for (const QString &j : jalur)
            if (::chown(QFile::encodeName(j).constData(), lain, gid_t(-1)) != 0)
                return {};
        QProcess p;
        p.setChildProcessModifier([lain] {
            if (::setgid(lain) != 0 || ::setuid(lain) != 0)
                ::_exit(3);
        });
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(BRENVIK_SESI_UJI),
                {QCoreApplication::applicationFilePath(), QStringLiteral("--proses-lain"), berkas,
                 QString::number(u.server.port()), u.sekarang.toString(Qt::ISODateWithMs),
                 cobaCatat ? QStringLiteral("coba-catat") : QString()});
        // The server answers in this process: its events run while the other one checks.
        if (!p.waitForStarted() ||
            !putarSampai([&] { return p.state() == QProcess::NotRunning; }, 60000) ||
            p.exitCode() != 0)
            return {};
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    void tulisBerkas(const QString &nama, const QByteArray &isi) {
        QFile f(folderData + u'/' + nama);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(isi);
    }

    QStringList berkasFolder() const {
        return QDir(folderData).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        QVERIFY(folder.isValid());
        u.pasang(QStringLiteral("Brenvik POS uji jurnal_ragu_pulih"));
        sesi::penggunaAktif().setel(rina());
        folderData = folder.filePath(QStringLiteral("data"));
        berkas = folderData + QStringLiteral("/ragu.db");
    }

    void init() {
        jurnal_ragu::tutup();
        QDir(folderData).removeRecursively();
        jurnal_ragu::pesan().setel(std::nullopt);
        jurnal_ragu::buka(berkas);
        u.server.bersihkanLog();
    }

    void cleanupTestCase() { jurnal_ragu::tutup(); }

    // Damaged in each way, with the deposit received on the server or not: every entry that
    // can still be read comes back, is checked (the deposit read back from the server, the
    // sale told in its kind's words, its bill rebuilt to post the same body) and named in the
    // start-up notice; what cannot be read is named there with its kind and time, or the
    // notice says the server must be looked at first. The check posts nothing, and a file
    // set aside is the user's alone.
    void rusakLaluDiperiksa_data() {
        QTest::addColumn<Rusak>("rusak");
        QTest::addColumn<bool>("penjualanDulu"); // the sale written before the deposit
        QTest::addColumn<bool>("tersimpan");     // the server recorded the deposit
        QTest::addColumn<QStringList>("pulih");  // the kinds that come back
        const QString dp = QStringLiteral("uang_muka");
        const QString jual = QStringLiteral("penjualan");
        for (const bool tersimpan : {true, false}) {
            const char *server = tersimpan ? "uang muka di server" : "uang muka tidak di server";
            QTest::addRow("json terpotong, penjualan terpotong, %s", server)
                << Rusak::jsonTerpotong << false << tersimpan << QStringList{dp};
            QTest::addRow("json terpotong, uang muka terpotong, %s", server)
                << Rusak::jsonTerpotong << true << tersimpan << QStringList{jual};
            QTest::addRow("indeks rusak, %s", server)
                << Rusak::indeksRusak << false << tersimpan << QStringList{dp, jual};
            QTest::addRow("bukan sqlite, %s", server)
                << Rusak::bukanSqlite << false << tersimpan << QStringList{};
            QTest::addRow("basis data terpotong, %s", server)
                << Rusak::basisTerpotong << false << tersimpan << QStringList{};
            QTest::addRow("tanpa hak, %s", server)
                << Rusak::tanpaHak << false << tersimpan << QStringList{};
            QTest::addRow("folder hanya baca, %s", server)
                << Rusak::folderHanyaBaca << false << tersimpan << QStringList{dp, jual};
        }
    }
    void rusakLaluDiperiksa() {
        QFETCH(Rusak, rusak);
        QFETCH(bool, penjualanDulu);
        QFETCH(bool, tersimpan);
        QFETCH(QStringList, pulih);
        const bool hak = rusak == Rusak::tanpaHak || rusak == Rusak::folderHanyaBaca;
        // A sale and a deposit whose replies were lost, written as the program writes them.
        u.rute("POST", jalurJual, Jawaban::json(200, "<html>Bad gateway</html>"));
        u.rute("POST", jalurDp, LayananUji::tanpaBalasan());
        std::optional<QByteArray> badanJual;
        const auto bayar = [&] {
            auto nota = NotaDraft::langsung();
            nota->tambahManual(20000, JenisItem::part, QStringLiteral("Baut"), 2);
            const BayarRagu b{kasir_api::susunBadanBayar(*nota, std::nullopt,
                                                         kasir_api::idPermintaanBaru(),
                                                         {.jumlah = 500000}, 1, 0, {}),
                              {.jumlah = 500000},
                              nota->total(),
                              0};
            galatApi(kasir_api::bayarTercatat(u.klien(), nota->penahanRagu(), nota->keJurnal(), b));
            badanJual = u.satu(jalurJual).badan;
        };
        if (penjualanDulu)
            bayar();
        galatApi(uang_muka_api::penjagaTerima().simpan(terima));
        if (!penjualanDulu)
            bayar();
        const QList<jurnal_ragu::Entri> ditulis = jurnal_ragu::semua().nilai();
        QCOMPARE(ditulis.size(), 2);
        QMap<QString, jurnal_ragu::Entri> menurutJenis;
        for (const jurnal_ragu::Entri &e : ditulis)
            menurutJenis.insert(e.jenis, e);
        QVERIFY(!menurutJenis.value(QStringLiteral("penjualan")).ringkas.isEmpty());
        QVERIFY(!menurutJenis.value(QStringLiteral("uang_muka")).ringkas.isEmpty());
        jurnal_ragu::tutup();

        QString namaRusak = QStringLiteral("ragu.db");
        switch (rusak) {
        case Rusak::jsonTerpotong: {
            for (const QString &nama : berkasFolder())
                if (nama.startsWith(u"ragu.db"))
                    QVERIFY(QFile::remove(folderData + u'/' + nama));
            // Cut inside the second entry, past its start time: the bytes still tell its kind
            // and when.
            QByteArray kedua = entriLama(ditulis.at(1));
            kedua.truncate(kedua.indexOf("\"pengguna\""));
            tulisBerkas(QStringLiteral("ragu.json"),
                        R"({"versi":1,"entri":[)" + entriLama(ditulis.at(0)) + ',' + kedua);
            namaRusak = QStringLiteral("ragu.json");
            break;
        }
        case Rusak::indeksRusak:
            uji::rusakkanHalaman(berkas, QStringLiteral("sqlite_autoindex_entri_1"));
            break;
        case Rusak::bukanSqlite:
            tulisBerkas(QStringLiteral("ragu.db"), QByteArray(8192, 'x'));
            break;
        case Rusak::basisTerpotong:
            QVERIFY(QFile::resize(berkas, 4096));
            break;
        case Rusak::tanpaHak:
            QVERIFY(QFile::setPermissions(berkas, {}));
            break;
        case Rusak::folderHanyaBaca:
            QVERIFY(
                QFile::setPermissions(folderData, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            break;
        }
        const QStringList sebelum = berkasFolder();
        const auto isiBerkas = [&] {
            QFile f(berkas);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray isiSebelum = rusak == Rusak::folderHanyaBaca ? isiBerkas() : QByteArray();
        const auto pulihkanHak = qScopeGuard([&] {
            QFile::setPermissions(folderData, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
            QFile::setPermissions(berkas, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });

        // The next start, and its check against a server that holds the deposit or not.
        u.rute("GET", jalurDp,
               Jawaban::data(tersimpan ? R"({"rows":[)" + dpTercatat(u.sekarang) + "]}"
                                       : QByteArray(R"({"rows":[]})")));
        u.rute("POST", jalurDp, Jawaban::galat(500, QStringLiteral("uji"), QStringLiteral("-")));
        u.rute("POST", jalurJual, Jawaban::galat(500, QStringLiteral("uji"), QStringLiteral("-")));
        u.server.bersihkanLog();
        const bool cobaCatat = rusak == Rusak::folderHanyaBaca;
        const QJsonObject h = hak && ::geteuid() == 0 ? mulaiSebagaiLain(cobaCatat)
                                                      : mulaiLaluPeriksa(berkas, cobaCatat);
        QVERIFY(!h.isEmpty());
        const QString pesan = h.value("pesan").toString();
        QVERIFY(!pesan.isEmpty());
        QStringList harapan = pulih;
        harapan.sort();
        QCOMPARE(h.value("jenis").toVariant().toStringList(), harapan);

        // Nothing is sent twice: the check only reads, and a journal that cannot be written
        // sends no new receipt.
        QCOMPARE(u.jumlah("POST", jalurDp), 0);
        QCOMPARE(u.jumlah("POST", jalurJual), 0);
        QCOMPARE(u.jumlah("GET", jalurDp), pulih.contains(u"uang_muka") ? 1 : 0);

        // The notice: the file set aside, or left where it is, and what came back of it.
        const QStringList disisihkan =
            QDir(folderData)
                .entryList({namaRusak + QStringLiteral(".rusak-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(disisihkan.isEmpty(), hak);
        if (!hak) {
            QVERIFY2(
                pesan.contains(QDir::toNativeSeparators(folderData + u'/' + disisihkan.first())),
                qPrintable(pesan));
            for (const QString &nama : disisihkan) {
                const QFileDevice::Permissions mode = QFile::permissions(folderData + u'/' + nama);
                QVERIFY2(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                             !(mode & hakBukanPemilik),
                         qPrintable(nama));
            }
        } else {
            QVERIFY2(pesan.contains(
                         QDir::toNativeSeparators(rusak == Rusak::tanpaHak ? berkas : folderData)),
                     qPrintable(pesan));
        }
        for (const jurnal_ragu::Entri &e : ditulis) {
            if (pulih.contains(e.jenis) && !hak)
                QVERIFY2(pesan.contains(e.ringkas), qPrintable(pesan));
            else if (rusak == Rusak::jsonTerpotong)
                QVERIFY2(pesan.contains(QStringLiteral("Yang tidak terbaca lagi mungkin: ") +
                                        e.jenis + e.mulai.toString(u" (dd-MM-yyyy HH:mm)")),
                         qPrintable(pesan));
        }
        if (pulih.size() < ditulis.size() && !hak)
            QVERIFY2(pesan.contains(QStringLiteral("Periksa di server apakah simpanan terakhir "
                                                   "sudah tercatat")),
                     qPrintable(pesan));

        // Each entry that came back is named in what its check found.
        const QJsonArray laporan = h.value("laporan").toArray();
        const QStringList tiap = h.value("tiap").toVariant().toStringList();
        const jurnal_ragu::Entri dp = menurutJenis.value(QStringLiteral("uang_muka"));
        const QString teksDp =
            dp.ringkas + (tersimpan ? QStringLiteral(" sudah tercatat sebagai DP-1217-004.")
                                    : QStringLiteral(" tidak tercatat di server; isiannya "
                                                     "ditawarkan lagi di formulir berikutnya."));
        if (pulih.contains(u"uang_muka")) {
            QCOMPARE(laporan.size(), 1);
            QCOMPARE(laporan.first()["id"].toString(), dp.id);
            QCOMPARE(laporan.first()["teks"].toString(), teksDp);
            QVERIFY(laporan.first()["selesai"].toBool());
        } else {
            QVERIFY(laporan.isEmpty());
        }
        // Before leaving, the sale is told in its kind's words; a deposit settled in a journal
        // that cannot be written stays there, told as its check found it.
        QStringList harapanTiap;
        for (const jurnal_ragu::Entri &e : ditulis)
            if (pulih.contains(e.jenis) && (e.jenis == u"penjualan" || hak))
                harapanTiap.append(e.jenis == u"penjualan"
                                       ? e.ringkas + QStringLiteral(": pembayarannya mungkin "
                                                                    "sudah tercatat")
                                       : teksDp);
        QVERIFY2(tiap.size() == harapanTiap.size(), qPrintable(tiap.join(u'\n')));
        for (qsizetype i = 0; i < tiap.size(); ++i)
            QVERIFY2(tiap.at(i).startsWith(harapanTiap.at(i)), qPrintable(tiap.at(i)));
        if (pulih.contains(u"penjualan"))
            // Its bill comes back to post the same body: the server knows its request id.
            QCOMPARE(QJsonDocument::fromJson(h.value("badan").toString().toUtf8()),
                     QJsonDocument::fromJson(*badanJual));
        else
            QVERIFY(!h.contains("badan"));

        // A folder that cannot be written is read and checked, and nothing is written there.
        if (rusak == Rusak::folderHanyaBaca) {
            QVERIFY2(pesan.contains(QStringLiteral("hanya dapat dibaca")), qPrintable(pesan));
            QCOMPARE(h.value("tolak").toString(), QStringLiteral("jurnal_tak_tertulis"));
            QCOMPARE(berkasFolder(), sebelum);
            QVERIFY(isiBerkas() == isiSebelum);
        }
        // A file left for its rights is read once they are back, and checked then.
        if (rusak == Rusak::tanpaHak) {
            QVERIFY2(pesan.contains(QStringLiteral("tidak dapat dibuka")), qPrintable(pesan));
            // What it holds cannot be told, so the user is sent to the server first.
            QVERIFY2(pesan.contains(QStringLiteral("Periksa di server")), qPrintable(pesan));
            QCOMPARE(berkasFolder(), sebelum);
            QVERIFY(
                QFile::setPermissions(berkas, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            const QJsonObject lagi = mulaiLaluPeriksa(berkas, false);
            QCOMPARE(lagi.value("jenis").toVariant().toStringList(),
                     (QStringList{QStringLiteral("penjualan"), QStringLiteral("uang_muka")}));
            QCOMPARE(lagi.value("laporan").toArray().size(), 1);
            QCOMPARE(lagi.value("laporan").toArray().first()["teks"].toString(), teksDp);
            QCOMPARE(u.jumlah("GET", jalurDp), 1);
            QCOMPARE(u.jumlah("POST", jalurDp), 0);
            QCOMPARE(u.jumlah("POST", jalurJual), 0);
        }
        jurnal_ragu::tutup();
    }
};

// The other process: signed in to the server on port `argumen[3]`, its clock at
// `argumen[4]`, it starts over the journal `argumen[2]` and prints what mulaiLaluPeriksa found.
int prosesLain(const QStringList &argumen) {
    const QDateTime jam = QDateTime::fromString(argumen.value(4), Qt::ISODateWithMs);
    tunggu(layanan::siapkanLayanan({QStringLiteral("http://127.0.0.1:") + argumen.value(3),
                                    QStringLiteral("Brenvik POS uji jurnal_ragu_pulih lain"),
                                    [jam] { return jam; }}));
    tunggu(layanan::api()->penyimpanan()->simpan(
        {QStringLiteral("A1"), jam.addYears(1), QStringLiteral("R1")}));
    sesi::penggunaAktif().setel(rina());
    QTextStream(stdout) << QJsonDocument(mulaiLaluPeriksa(argumen.value(2),
                                                          argumen.value(5) == u"coba-catat"))
                               .toJson(QJsonDocument::Compact)
                        << Qt::endl;
    jurnal_ragu::tutup();
    return 0;
}

int main(int argc, char **argv) {
    return uji::mainDenganProsesLain<UjiJurnalRaguPulih>(argc, argv, u"--proses-lain", prosesLain);
}
#include "jurnal_ragu_pulih_test.moc"
