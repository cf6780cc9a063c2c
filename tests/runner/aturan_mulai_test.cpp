// The program's decisions at start-up: the UTF-16 text of a Windows command line as UTF-8
// (invalid text handed on as empty), the arguments without the program path, when to open a
// console, and the title bar's mode from the user's registry value.

#include "inti/aturan_mulai.h"

#include <QTest>

namespace {

// Copies code units one by one without checking them, so a lone surrogate or a NUL inside the text
// reaches the tested function unchanged.
std::u16string u16(const QString &s) {
    std::u16string hasil;
    for (const QChar c : s)
        hasil.push_back(c.unicode());
    return hasil;
}

// Makes a string of one UTF-16 code unit, which may be half of a surrogate pair; the invalid rows
// below are built from such halves.
QString satuan(char16_t c) {
    return QString(QChar(c));
}

} // namespace

// Qt Test runs each slot once for every row of the slot of the same name ending in _data; the
// column names there must match those in QFETCH.
class UjiAturanMulai : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void utf8DariUtf16_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QByteArray>("harapan");
        QTest::newRow("ASCII") << QStringLiteral("Brenvik POS") << QByteArray("Brenvik POS");
        QTest::newRow("kosong") << QString() << QByteArray();
        // The length 3 is given because the byte array would otherwise end at the NUL and expect
        // only "a".
        QTest::newRow("NUL di tengah")
            << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
            << QByteArray("a\0b", 3);
        QTest::newRow("dua bita: U+00E9")
            << QStringLiteral("caf\u00e9") << QByteArray("caf\xc3\xa9");
        // Largest code point of two bytes: its eleven one bits fill 110xxxxx 10xxxxxx, giving DF
        // BF. The next row, one higher, needs a third byte.
        QTest::newRow("dua bita terakhir: U+07FF") << satuan(0x07FF) << QByteArray("\xdf\xbf");
        QTest::newRow("tiga bita pertama: U+0800") << satuan(0x0800) << QByteArray("\xe0\xa0\x80");
        QTest::newRow("tiga bita terakhir: U+FFFF") << satuan(0xFFFF) << QByteArray("\xef\xbf\xbf");
        // The halves carry ten bits each: 0x3D << 10 is 0xF400, plus 0x297 is 0xF697, plus 0x10000
        // is 0x1F697.
        QTest::newRow("pasangan surogat: U+1F697")
            << QString(satuan(0xD83D) + satuan(0xDE97)) << QByteArray("\xf0\x9f\x9a\x97");
        QTest::newRow("kode tertinggi: U+10FFFF")
            << QString(satuan(0xDBFF) + satuan(0xDFFF)) << QByteArray("\xf4\x8f\xbf\xbf");
        // One invalid unit empties the whole result, the valid "a" before it included. Here the
        // text ends where the second half should follow.
        QTest::newRow("awal pasangan di ujung")
            << QString(QStringLiteral("a") + satuan(0xD800)) << QByteArray();
        QTest::newRow("awal pasangan tanpa akhirnya")
            << QString(satuan(0xD800) + QStringLiteral("a")) << QByteArray();
        QTest::newRow("akhir pasangan sendiri")
            << QString(QStringLiteral("a") + satuan(0xDC00)) << QByteArray();
        // Both halves are present, but a pair counts only with the high half (D800 to DBFF) first.
        QTest::newRow("pasangan terbalik")
            << QString(satuan(0xDC00) + satuan(0xD800)) << QByteArray();
    }
    void utf8DariUtf16() {
        QFETCH(QString, teks);
        QFETCH(QByteArray, harapan);
        const std::string hasil = aturan_mulai::utf8DariUtf16(u16(teks));
        // Built from the size, not up to a terminator, so that the row with a NUL compares all
        // three bytes.
        QCOMPARE(QByteArray(hasil.data(), static_cast<qsizetype>(hasil.size())), harapan);
    }

    void argumenDariUtf16_data() {
        QTest::addColumn<QStringList>("semua");
        QTest::addColumn<QStringList>("harapan");
        QTest::newRow("program dan dua argumen")
            << QStringList{QStringLiteral("C:\\kelvora.exe"), QStringLiteral("a"),
                           QStringLiteral("b")}
            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("hanya program")
            << QStringList{QStringLiteral("kelvora.exe")} << QStringList();
        // With no program path to drop, the result is an empty list as well.
        QTest::newRow("tanpa apa pun") << QStringList() << QStringList();
        // The invalid argument stays as an empty string instead of being dropped, so "b" keeps its
        // position as second argument.
        QTest::newRow("argumen tak sah jadi kosong, tempatnya tetap")
            << QStringList{QStringLiteral("kelvora.exe"), QStringLiteral("a") + satuan(0xD800),
                           QStringLiteral("b")}
            << QStringList{QString(), QStringLiteral("b")};
    }
    void argumenDariUtf16() {
        QFETCH(QStringList, semua);
        QFETCH(QStringList, harapan);
        std::vector<std::u16string> masukan;
        for (const QString &s : semua)
            masukan.push_back(u16(s));
        QStringList hasil;
        for (const std::string &a : aturan_mulai::argumenDariUtf16(masukan))
            hasil << QString::fromStdString(a);
        QCOMPARE(hasil, harapan);
    }

    void perluKonsolBaru_data() {
        QTest::addColumn<bool>("menempel");
        QTest::addColumn<bool>("debugger");
        QTest::addColumn<bool>("harapan");
        QTest::newRow("dari konsol") << true << false << false;
        QTest::newRow("dari konsol, dengan debugger") << true << true << false;
        QTest::newRow("tanpa konsol") << false << false << false;
        // The only combination that asks for a new console: none attached and a debugger present.
        QTest::newRow("tanpa konsol, dengan debugger") << false << true << true;
    }
    void perluKonsolBaru() {
        QFETCH(bool, menempel);
        QFETCH(bool, debugger);
        QFETCH(bool, harapan);
        QCOMPARE(aturan_mulai::perluKonsolBaru(menempel, debugger), harapan);
    }

    void barJudulGelap_data() {
        QTest::addColumn<bool>("terbaca");
        QTest::addColumn<uint>("nilai");
        QTest::addColumn<QString>("harapan");
        QTest::newRow("0: mode gelap") << true << 0u << QStringLiteral("gelap");
        QTest::newRow("1: mode terang") << true << 1u << QStringLiteral("terang");
        QTest::newRow("nilai lain: terang") << true << 2u << QStringLiteral("terang");
        // All 32 bits set: the value must count as non-zero, like 1 and 2.
        QTest::newRow("nilai terbesar: terang") << true << 0xFFFFFFFFu << QStringLiteral("terang");
        // The 0 in this row is never passed on; an unread value goes in as nullopt, which must
        // stay distinct from a 0 that was read and means dark.
        QTest::newRow("tak terbaca: tetap") << false << 0u << QStringLiteral("tetap");
    }
    void barJudulGelap() {
        QFETCH(bool, terbaca);
        QFETCH(uint, nilai);
        QFETCH(QString, harapan);
        const std::optional<bool> gelap = aturan_mulai::barJudulGelap(
            terbaca ? std::optional<std::uint32_t>(nilai) : std::nullopt);
        // Turns the three outcomes into words. The empty case is tested first, since an empty
        // optional must not be dereferenced.
        const QString hasil = !gelap   ? QStringLiteral("tetap")
                              : *gelap ? QStringLiteral("gelap")
                                       : QStringLiteral("terang");
        QCOMPARE(hasil, harapan);
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(UjiAturanMulai)
#include "aturan_mulai_test.moc"
