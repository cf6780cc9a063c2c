/*
 * Exercises the token store: the stored pair as JSON text, its deletion, the device identifier and
 * the files that record spent refresh tokens. A test typically writes through one
 * PenyimpananTokenAman and checks through another on the same service name, so the result has to
 * come from shared storage and not from one object's memory. Asynchronous calls are awaited with
 * tunggu, apart from one write that is left running on purpose while a deletion overtakes it. All
 * tests share a service name, so each depends on init having blanked both entries first.
 */
#include "services/penyimpanan_token.h"
#include "support/tunggu.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace uji;

namespace {
const QString layananUji = QStringLiteral("Brenvik POS uji penyimpanan");
const QString kunciToken = QString::fromLatin1(PenyimpananTokenAman::kunciToken);
const QString kunciId = QString::fromLatin1(PenyimpananTokenAman::kunciIdPerangkat);
} // namespace

class UjiPenyimpananToken : public QObject {
    Q_OBJECT

    // A fresh instance reads the keyring itself, not the memory of the one that wrote.
    static std::optional<TokenPasangan> bacaBaru() {
        PenyimpananTokenAman p(layananUji);
        return tunggu(p.baca());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row.
    void init() {
        PenyimpananTokenAman p(layananUji);
        tunggu(p.hapus());
        // hapus keeps the device identifier, as idPerangkatDibuatSekali shows, so it has to be
        // blanked separately.
        tunggu(p.tulisMentah(kunciId, QString())); // "no identifier yet"
    }

    void simpanLaluBaca() {
        const QDateTime kedaluwarsa = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123);
        PenyimpananTokenAman p(layananUji);
        // Sub-millisecond parts cannot exist in QDateTime; a past expiry is kept as it is.
        tunggu(p.simpan({QStringLiteral("akses-1"), kedaluwarsa, QStringLiteral("segar-1")}));
        // Pins the exact stored text: no spaces, members in the order a, e, r, and the expiry as
        // whole milliseconds.
        QCOMPARE(tunggu(p.bacaMentah(kunciToken)),
                 std::optional<QString>(R"({"a":"akses-1","e":1765000000123,"r":"segar-1"})"));
        const auto dibaca = bacaBaru();
        QVERIFY(dibaca);
        QCOMPARE(dibaca->akses, QStringLiteral("akses-1"));
        QCOMPARE(dibaca->refresh, QStringLiteral("segar-1"));
        QCOMPARE(dibaca->kedaluwarsa.toMSecsSinceEpoch(), 1'765'000'000'123);
        // The milliseconds alone would not tell local time from UTC.
        QCOMPARE(dibaca->kedaluwarsa.timeSpec(), Qt::LocalTime);
    }

    // A sign-out's deletion while the sign-in's write is still on its way: the
    // write ending later must not bring the pair back into memory.
    void hapusSaatSimpanBerjalan() {
        PenyimpananTokenAman p(layananUji);
        // A QCoro task starts running when it is created, so the write is under way although
        // nothing has awaited it yet.
        QCoro::Task<void> tulis = p.simpan(
            {QStringLiteral("akses-1"), QDateTime::currentDateTime(), QStringLiteral("segar-1")});
        tunggu(p.hapus());
        tunggu(std::move(tulis));
        // Asks for agreement, not for emptiness: whichever operation reached the keyring last, the
        // memory of p must show the same as a fresh read.
        QCOMPARE(tunggu(p.baca()), bacaBaru());
    }

    void tanpaEntri() {
        QVERIFY(!bacaBaru());
        PenyimpananTokenAman p(layananUji);
        QVERIFY(!tunggu(p.bacaMentah(kunciToken))); // reading does not create it
    }

    void entriRusakDihapus_data() {
        QTest::addColumn<QString>("teks");
        QTest::newRow("bukan json") << "bukan json";
        QTest::newRow("daftar") << R"(["a",1,"r"])";
        QTest::newRow("e pecahan") << R"({"a":"x","e":1765000000123.5,"r":"y"})";
        // 1765000000123.0 and 1e12 are whole values and still refused: the expiry must also be
        // written as an integer.
        QTest::newRow("e ditulis real") << R"({"a":"x","e":1765000000123.0,"r":"y"})";
        QTest::newRow("e eksponen") << R"({"a":"x","e":1e12,"r":"y"})";
        QTest::newRow("e teks") << R"({"a":"x","e":"1765000000123","r":"y"})";
        // Above the 64-bit maximum of 9223372036854775807.
        QTest::newRow("e di luar jangkauan") << R"({"a":"x","e":99999999999999999999,"r":"y"})";
        QTest::newRow("a bukan teks") << R"({"a":5,"e":1,"r":"y"})";
        QTest::newRow("r hilang") << R"({"a":"x","e":1})";
    }
    void entriRusakDihapus() {
        QFETCH(QString, teks);
        PenyimpananTokenAman penulis(layananUji);
        tunggu(penulis.tulisMentah(kunciToken, teks));
        // This read is what removes the damaged entry, so it has to come before the raw read
        // below.
        QVERIFY(!bacaBaru());
        QVERIFY(!tunggu(penulis.bacaMentah(kunciToken)));
    }

    void entriLainTetapTerbaca() {
        // Spacing, member order and escapes are the writer's business.
        PenyimpananTokenAman penulis(layananUji);
        // An expiry of -5, five milliseconds before the epoch, is accepted like any other integer.
        tunggu(penulis.tulisMentah(kunciToken,
                                   QStringLiteral(R"( { "r" : "y\"z" , "e" : -5 , "a" : "x" } )")));
        const auto p = bacaBaru();
        QVERIFY(p);
        QCOMPARE(p->refresh, QStringLiteral("y\"z"));
        QCOMPARE(p->kedaluwarsa.toMSecsSinceEpoch(), -5);
    }

    // A refresh token that may have been spent is seen by every store of the service (each
    // window has its own), that token only, as a hash, and until a pair is stored again.
    void tokenHangus() {
        PenyimpananTokenAman p(layananUji);
        p.tandaiHangus(QStringLiteral("segar-1"));
        PenyimpananTokenAman lain(layananUji);
        QVERIFY(lain.hangus(QStringLiteral("segar-1")));
        QVERIFY(!lain.hangus(QStringLiteral("segar-2")));
        QVERIFY(!PenyimpananTokenAman(layananUji + QStringLiteral(" lain"))
                     .hangus(QStringLiteral("segar-1")));
        // A mark made through another instance has to add to the first one, not replace it.
        lain.tandaiHangus(QStringLiteral("segar-2"));
        QVERIFY(p.hangus(QStringLiteral("segar-1")));
        QVERIFY(p.hangus(QStringLiteral("segar-2")));
        QDirIterator berkas(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            {QStringLiteral("*.hangus")}, QDir::Files,
                            QDirIterator::Subdirectories);
        // Without this check the loop could pass by finding no file at all.
        QVERIFY(berkas.hasNext());
        while (berkas.hasNext()) {
            QFile f(berkas.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains("segar-"));
        }

        // Storing through p must also clear the marks that lain sees, including the one lain made.
        tunggu(p.simpan(
            {QStringLiteral("akses-3"), QDateTime::currentDateTime(), QStringLiteral("segar-3")}));
        QVERIFY(!lain.hangus(QStringLiteral("segar-1")));
        QVERIFY(!lain.hangus(QStringLiteral("segar-2")));
    }

    // The stamps beside the keyring's entries are the user's alone, in a folder that is too.
    void berkasMilikPenggunaSaja() {
        PenyimpananTokenAman p(layananUji);
        tunggu(p.simpan(
            {QStringLiteral("akses-1"), QDateTime::currentDateTime(), QStringLiteral("segar-1")}));
        // Marked after simpan, because storing a pair clears earlier marks.
        p.tandaiHangus(QStringLiteral("segar-1"));
        constexpr QFileDevice::Permissions bukanPemilik =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QDirIterator berkas(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            {QStringLiteral("token-*")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList akhiran;
        while (berkas.hasNext()) {
            const QString nama = berkas.next();
            akhiran.append(QFileInfo(nama).suffix());
            QCOMPARE(QFile::permissions(nama) & bukanPemilik, QFileDevice::Permissions());
            QCOMPARE(QFile::permissions(QFileInfo(nama).path()) & bukanPemilik,
                     QFileDevice::Permissions());
        }
        // Both kinds of file must have been met, or the permission checks above prove nothing
        // about the absent kind.
        QVERIFY(akhiran.contains(u"cap") && akhiran.contains(u"hangus"));
    }

    void idPerangkatDibuatSekali() {
        QString pertama;
        {
            // The block ends this instance, so the next one cannot share its memory.
            PenyimpananTokenAman p(layananUji);
            pertama = tunggu(p.idPerangkat());
        }
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        QVERIFY2(hex.match(pertama).hasMatch(), qPrintable(pertama));
        PenyimpananTokenAman lain(layananUji);
        QCOMPARE(tunggu(lain.idPerangkat()), pertama);
        tunggu(lain.hapus()); // signing out keeps the identifier
        QCOMPARE(tunggu(PenyimpananTokenAman(layananUji).idPerangkat()), pertama);
    }

    void idPerangkatBaruSelaluBerbeda() {
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        QSet<QString> terlihat;
        for (int i = 0; i < 200; ++i) {
            const QString id = api_klien::buatIdPerangkat();
            QVERIFY(hex.match(id).hasMatch());
            terlihat.insert(id);
        }
        // The set drops repeats, so 200 entries mean 200 different identifiers.
        QCOMPARE(terlihat.size(), 200);
    }
};

QTEST_GUILESS_MAIN(UjiPenyimpananToken)
#include "penyimpanan_token_test.moc"
