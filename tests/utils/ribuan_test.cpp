/*
 * Checks three levels of number handling: turning JSON values into a whole number or a real,
 * reading text with thousands points, and a line edit that regroups its amount as it is edited.
 * The field tests share one line edit, made anew before each test row and deleted after it, with
 * the formatter attached as its validator. Edits pass through the formatter first, and the text it
 * leaves is then judged by separate functions, one for the refusal line and one for the amount.
 * Many cases therefore fix how far these functions agree and where one is stricter than another.
 */
#include "utils/angka.h"
#include "utils/format.h"
#include "utils/ribuan.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <limits>

namespace {

// The two ends are not symmetric: the smallest value has no positive counterpart in qint64, so
// reading the digits first and negating afterwards would overflow. Both ends get their own rows.
constexpr qint64 terkecil = std::numeric_limits<qint64>::min();
constexpr qint64 terbesar = std::numeric_limits<qint64>::max();

// A readable form of a coercion result that also tells a whole number from a real.
QString uraikan(const std::optional<angka::Angka> &a) {
    if (!a)
        return QStringLiteral("kosong");
    // The pointer form of get_if gives null when the variant holds a double, so the real case
    // falls through to the next return.
    if (const auto *bulat = std::get_if<qint64>(&*a))
        return QStringLiteral("bulat %1").arg(*bulat);
    // The leading word keeps 12 and 12.0 apart, as "bulat 12" and "real 12". The shortest form
    // prints just enough digits to read back the same double, so 9223372036854775808 shows as
    // 9223372036854776000.
    return QStringLiteral("real ") +
           QString::number(std::get<double>(*a), 'g', QLocale::FloatingPointShortest);
}

// The value is wrapped in brackets so that a bare number parses as part of an array: 1.5 is read
// from [1.5]. A literal that does not parse gives an empty array, and at(0) then returns an
// undefined value instead of failing, so a typing error here looks like the "tak terdefinisi"
// case.
QJsonValue dariJson(const char *json) {
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

class UjiRibuan : public QObject {
    Q_OBJECT

    QLineEdit *kolom_ = nullptr;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no row sees text or a
    // cursor left by another.
    void init() {
        kolom_ = new QLineEdit;
        // setValidator does not take ownership; the field is passed as parent so that the
        // formatter is deleted with it.
        kolom_->setValidator(new ribuan::RibuanFormatter(kolom_));
        kolom_->show();
        QVERIFY(QTest::qWaitForWindowExposed(kolom_));
        kolom_->setFocus();
    }
    void cleanup() {
        delete kolom_;
        kolom_ = nullptr;
    }

    void angkaJson_data() {
        QTest::addColumn<QJsonValue>("v");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("bulat") << dariJson("12") << "bulat 12";
        QTest::newRow("real") << dariJson("1.5") << "real 1.5";
        QTest::newRow("real negatif") << dariJson("-0.25") << "real -0.25";
        // Built from a qint64 and not through a double, which would round this value up to
        // 9223372036854775808.
        QTest::newRow("bulat terbesar") << QJsonValue(terbesar) << "bulat 9223372036854775807";
        QTest::newRow("bulat terkecil") << QJsonValue(terkecil) << "bulat -9223372036854775808";
        QTest::newRow("di atas qint64")
            << dariJson("9223372036854775808") << "real 9223372036854776000";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "kosong";
        QTest::newRow("tak terdefinisi") << QJsonValue(QJsonValue::Undefined) << "kosong";
        // Booleans are not taken as 1 and 0.
        QTest::newRow("benar") << QJsonValue(true) << "kosong";
        QTest::newRow("salah") << QJsonValue(false) << "kosong";
        QTest::newRow("daftar") << dariJson("[1]") << "kosong";
        QTest::newRow("peta") << dariJson(R"({"a":1})") << "kosong";
    }
    void angkaJson() {
        QFETCH(QJsonValue, v);
        QFETCH(QString, hasil);
        QCOMPARE(uraikan(angka::angka(v)), hasil);
    }

    void angkaTeks_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("berspasi") << " 12 "
                                  << "bulat 12";
        QTest::newRow("tab dan baris baru") << "\t12\n"
                                            << "bulat 12";
        QTest::newRow("negatif") << "-7"
                                 << "bulat -7";
        QTest::newRow("tanda plus") << "+7"
                                    << "bulat 7";
        QTest::newRow("nol di depan") << "007"
                                      << "bulat 7";
        QTest::newRow("terbesar") << "9223372036854775807"
                                  << "bulat 9223372036854775807";
        QTest::newRow("terkecil") << "-9223372036854775808"
                                  << "bulat -9223372036854775808";
        // One past the largest qint64 becomes a real and loses its last digits; it is neither
        // refused nor wrapped round.
        QTest::newRow("bulat di atas qint64") << "9223372036854775808"
                                              << "real 9223372036854776000";
        QTest::newRow("pecahan") << "1.5"
                                 << "real 1.5";
        // The point alone makes it a real, even with nothing but zeros after it; an exponent does
        // the same in "1e3".
        QTest::newRow("pecahan nol") << "12.0"
                                     << "real 12";
        QTest::newRow("tanpa bulat") << ".5"
                                     << "real 0.5";
        QTest::newRow("titik di akhir") << "5."
                                        << "real 5";
        QTest::newRow("eksponen") << "1e3"
                                  << "real 1000";
        QTest::newRow("eksponen negatif") << "-2.5E-1"
                                          << "real -0.25";
        QTest::newRow("koma") << "1,5"
                              << "kosong";
        QTest::newRow("kosong") << ""
                                << "kosong";
        QTest::newRow("spasi saja") << "   "
                                    << "kosong";
        QTest::newRow("huruf") << "abc"
                               << "kosong";
        QTest::newRow("angka lalu huruf") << "12abc"
                                          << "kosong";
        QTest::newRow("spasi di tengah") << "1 000"
                                         << "kosong";
        QTest::newRow("heksadesimal") << "0x1A"
                                      << "kosong";
        QTest::newRow("inf") << "inf"
                             << "kosong";
        QTest::newRow("nan") << "nan"
                             << "kosong";
        QTest::newRow("Infinity") << "Infinity"
                                  << "kosong";
        QTest::newRow("eksponen tanpa angka") << "1e"
                                              << "kosong";
        QTest::newRow("titik saja") << "."
                                    << "kosong";
        QTest::newRow("tanda saja") << "-"
                                    << "kosong";
        QTest::newRow("dua tanda") << "+-5"
                                   << "kosong";
        // These are Unicode decimal digits, which QChar::isDigit accepts; only ASCII digits may
        // count here.
        QTest::newRow("digit Arab") << QString::fromUtf8("١٢") << "kosong";
        // Past the range of a double the answer is no value, not infinity.
        QTest::newRow("real di atas double") << "1e400"
                                             << "kosong";
    }
    void angkaTeks() {
        QFETCH(QString, teks);
        QFETCH(QString, hasil);
        QCOMPARE(uraikan(angka::angka(QJsonValue(teks))), hasil);
    }

    void bacaRibuan_data() {
        QTest::addColumn<QString>("teks");
        // The column holds an optional, and Qt Test compares the type of each value with that of
        // its column, so plain numbers must be wrapped.
        QTest::addColumn<std::optional<qint64>>("hasil");
        QTest::newRow("berkelompok") << "1.250.000" << std::optional<qint64>(1250000);
        QTest::newRow("nol") << "0" << std::optional<qint64>(0);
        QTest::newRow("nol di depan") << "007" << std::optional<qint64>(7);
        QTest::newRow("negatif") << "-1.500" << std::optional<qint64>(-1500);
        QTest::newRow("tanda plus") << "+1.000" << std::optional<qint64>(1000);
        // Reading drops points wherever they stand, so "1..2.3" gives 123. Whether the groups are
        // well formed is for galatRibuan to say, and it also refuses the signs that are accepted
        // here.
        QTest::newRow("titik di mana saja") << "1..2.3" << std::optional<qint64>(123);
        QTest::newRow("terbesar") << "9.223.372.036.854.775.807" << std::optional<qint64>(terbesar);
        QTest::newRow("terkecil") << "-9.223.372.036.854.775.808"
                                  << std::optional<qint64>(terkecil);
        // One past the largest value gives no value instead of wrapping to a negative amount.
        QTest::newRow("di atas qint64") << "9.223.372.036.854.775.808" << std::optional<qint64>();
        QTest::newRow("kosong") << "" << std::optional<qint64>();
        QTest::newRow("titik saja") << "." << std::optional<qint64>();
        QTest::newRow("tanda saja") << "-" << std::optional<qint64>();
        QTest::newRow("koma") << "12,5" << std::optional<qint64>();
        QTest::newRow("eksponen") << "1e3" << std::optional<qint64>();
        QTest::newRow("huruf") << "1.2a" << std::optional<qint64>();
        // Unlike the JSON text coercion above, this reader does not trim.
        QTest::newRow("spasi") << " 12" << std::optional<qint64>();
    }
    void bacaRibuan() {
        QFETCH(QString, teks);
        QFETCH(std::optional<qint64>, hasil);
        QCOMPARE(ribuan::bacaRibuan(teks), hasil);
    }

    // What an amount field shows for what is typed at its end, whether it refuses it and
    // with which line, and the amount it then holds: a typed character is never dropped and
    // an amount never cut to the cap.
    void ketik_data() {
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<std::optional<QString>>("galat");
        QTest::addColumn<std::optional<qint64>>("nilai");
        // Copied into optionals because the "galat" column has that type; an empty one means the
        // text is accepted.
        const std::optional<QString> takTerbaca = ribuan::teksTakTerbaca;
        const std::optional<QString> batas = ribuan::teksBatas;
        const std::optional<QString> terima;
        QTest::newRow("berkelompok") << "1234567"
                                     << "1.234.567" << terima << std::optional<qint64>(1234567);
        QTest::newRow("nol di depan hilang") << "007"
                                             << "7" << terima << std::optional<qint64>(7);
        QTest::newRow("nol saja") << "000"
                                  << "0" << terima << std::optional<qint64>(0);
        // On the way the field holds "1.", "1.5" and "1.50", none of them a full group. They must
        // stay as typed, or the point would be gone before the third digit completes "1.500".
        QTest::newRow("titik ribuan diketik") << "1.500"
                                              << "1.500" << terima << std::optional<qint64>(1500);
        QTest::newRow("titik ribuan bertingkat")
            << "1.250.000"
            << "1.250.000" << terima << std::optional<qint64>(1250000);
        // Ten digits is the most an amount may have, so this is the largest accepted value.
        QTest::newRow("sepuluh digit")
            << "9999999999"
            << "9.999.999.999" << terima << std::optional<qint64>(9999999999);
        // The ending ",-" is dropped once its last character arrives. Before that the text is
        // "2.500.000,", which is refused like the row "koma saja di akhir".
        QTest::newRow("koma strip tanda bulat")
            << "2500000,-"
            << "2.500.000" << terima << std::optional<qint64>(2500000);
        QTest::newRow("titik bukan ribuan") << "2.5"
                                            << "2.5" << takTerbaca << std::optional<qint64>();
        QTest::newRow("dua titik") << "2.5.1"
                                   << "2.5.1" << takTerbaca << std::optional<qint64>();
        // The digits were grouped to "1.500" before the last point came, so that point is added to
        // grouped text and kept.
        QTest::newRow("titik di akhir") << "1500."
                                        << "1.500." << takTerbaca << std::optional<qint64>();
        QTest::newRow("minus") << "-3"
                               << "-3" << takTerbaca << std::optional<qint64>();
        QTest::newRow("eksponen") << "1e5"
                                  << "1e5" << takTerbaca << std::optional<qint64>();
        QTest::newRow("huruf") << "12a3"
                               << "12a3" << takTerbaca << std::optional<qint64>();
        QTest::newRow("tanpa digit") << "abc"
                                     << "abc" << takTerbaca << std::optional<qint64>();
        QTest::newRow("spasi") << "1 000"
                               << "1 000" << takTerbaca << std::optional<qint64>();
        // The comma and what follows stay visible and the amount is empty; neither 1500 nor 150050
        // may be read from it.
        QTest::newRow("pecahan tetap seperti diketik")
            << "1500,50"
            << "1.500,50" << takTerbaca << std::optional<qint64>();
        QTest::newRow("koma saja di akhir") << "1500,"
                                            << "1.500," << takTerbaca << std::optional<qint64>();
        QTest::newRow("koma di depan") << ",5"
                                       << ",5" << takTerbaca << std::optional<qint64>();
        QTest::newRow("titik lalu koma") << "1.500,5.5"
                                         << "1.500,5.5" << takTerbaca << std::optional<qint64>();
        // The first ten digits are grouped as 1.234.567.890. The eleventh is then added without
        // regrouping, which leaves four digits in the last group.
        QTest::newRow("sebelas digit") << "12345678901"
                                       << "1.234.567.8901" << batas << std::optional<qint64>();
        QTest::newRow("tiga belas digit") << "9999999999999"
                                          << "9.999.999.999999" << batas << std::optional<qint64>();
    }
    void ketik() {
        QFETCH(QString, ketikan);
        QFETCH(QString, tampil);
        QFETCH(std::optional<QString>, galat);
        QFETCH(std::optional<qint64>, nilai);
        QTest::keyClicks(kolom_, ketikan);
        QCOMPARE(kolom_->text(), tampil);
        // Added points make the text longer, so the cursor must follow to the end or the next
        // typed digit would land inside the number.
        QCOMPARE(kolom_->cursorPosition(), tampil.size());
        QCOMPARE(ribuan::galatRibuan(kolom_->text()), galat);
        // The validator and the refusal line must agree: the field is acceptable exactly when
        // there is no line to show.
        QCOMPARE(kolom_->hasAcceptableInput(), !galat);
        QCOMPARE(ribuan::nominal(kolom_->text()), nilai);
    }

    void galatRibuan_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<std::optional<QString>>("galat");
        const std::optional<QString> tolak = ribuan::teksTakTerbaca;
        QTest::newRow("berkelompok") << "1.250.000" << std::optional<QString>();
        QTest::newRow("tanpa titik") << "1250000" << std::optional<QString>();
        // An empty field is not an error here, though bacaRibuan finds no value in it.
        QTest::newRow("kosong") << "" << std::optional<QString>();
        QTest::newRow("pecahan") << "1.500,50" << tolak;
        QTest::newRow("pecahan nol") << "1.500,00" << tolak;
        QTest::newRow("koma di akhir") << "1.500," << tolak;
        QTest::newRow("koma ribuan gaya Inggris") << "1,500" << tolak;
        // The first group may have one to three digits and each later one exactly three; text with
        // no points at all also passes.
        QTest::newRow("kelompok pertama panjang") << "1234.567" << tolak;
        QTest::newRow("kelompok pendek") << "1.50" << tolak;
        QTest::newRow("titik di depan") << ".500" << tolak;
        QTest::newRow("titik saja") << "." << tolak;
        QTest::newRow("minus") << "-1.500" << tolak;
        QTest::newRow("plus") << "+1.500" << tolak;
        QTest::newRow("sebelas digit") << "12.345.678.901" << std::optional(ribuan::teksBatas);
        // Both the grouping and the length are wrong here, and the line about the cap must win.
        // This is the text the field holds after an eleventh typed digit.
        QTest::newRow("sebelas digit tak berkelompok")
            << "1.234.567.8901" << std::optional(ribuan::teksBatas);
    }
    void galatRibuan() {
        QFETCH(QString, teks);
        QFETCH(std::optional<QString>, galat);
        QCOMPARE(ribuan::galatRibuan(teks), galat);
    }

    // A paste past the cap stays whole and is refused, not cut to ten digits.
    void tempelEmpatBelasDigit() {
        QGuiApplication::clipboard()->setText(QStringLiteral("12345678901234"));
        kolom_->paste();
        // All fourteen digits arrive in one change, so there was no shorter amount to group first
        // and the text keeps no points.
        QCOMPARE(kolom_->text(), QStringLiteral("12345678901234"));
        QCOMPARE(ribuan::galatRibuan(kolom_->text()), std::optional(ribuan::teksBatas));
        QCOMPARE(ribuan::nominal(kolom_->text()), std::nullopt);
    }

    // A point typed over a grouped amount is the user's own, and read as typed.
    void timpaDenganPecahan() {
        QTest::keyClicks(kolom_, QStringLiteral("1234567"));
        kolom_->selectAll();
        QTest::keyClicks(kolom_, QStringLiteral("2.5"));
        QCOMPARE(kolom_->text(), QStringLiteral("2.5"));
        QCOMPARE(ribuan::galatRibuan(kolom_->text()), std::optional(ribuan::teksTakTerbaca));
        // Two more digits turn "2.5" into "2.500", a complete group, so the same point now counts
        // as a thousands point and the amount is 2500.
        QTest::keyClicks(kolom_, QStringLiteral("00"));
        QCOMPARE(kolom_->text(), QStringLiteral("2.500"));
        QCOMPARE(ribuan::nominal(kolom_->text()), std::optional<qint64>(2500));
    }

    // Deleting the refused sign leaves a whole amount, grouped again.
    void hapusTandaYangDitolak() {
        QTest::keyClicks(kolom_, QStringLiteral("2.5"));
        // Position 2 lies just after the point in "2.5", so Backspace removes the point.
        kolom_->setCursorPosition(2);
        QTest::keyClick(kolom_, Qt::Key_Backspace);
        QCOMPARE(kolom_->text(), QStringLiteral("25"));
        QVERIFY(kolom_->hasAcceptableInput());
    }

    void setelTeks() {
        // A text set by the program goes through the same rewriting.
        kolom_->setText(QStringLiteral("2500000,-"));
        QCOMPARE(kolom_->text(), QStringLiteral("2.500.000"));
    }

    void hapusDigitTerakhir() {
        QTest::keyClicks(kolom_, QStringLiteral("1000"));
        QCOMPARE(kolom_->text(), QStringLiteral("1.000"));
        // This leaves "1.00" for a moment, which would be refused if typed. After a deletion the
        // field's own points are regrouped, giving "100".
        QTest::keyClick(kolom_, Qt::Key_Backspace);
        QCOMPARE(kolom_->text(), QStringLiteral("100"));
    }

    void hapusDigitPertama() {
        QTest::keyClicks(kolom_, QStringLiteral("1000"));
        kolom_->setCursorPosition(0);
        // Without its first digit "1.000" becomes ".000", and the remaining zeros shrink to a
        // single "0".
        QTest::keyClick(kolom_, Qt::Key_Delete);
        QCOMPARE(kolom_->text(), QStringLiteral("0"));
    }

    void kosongkan() {
        QTest::keyClicks(kolom_, QStringLiteral("1234"));
        kolom_->selectAll();
        QTest::keyClick(kolom_, Qt::Key_Backspace);
        // An emptied field stays empty and does not turn into "0", whether by a key or by clear().
        QCOMPARE(kolom_->text(), QString());
        QTest::keyClicks(kolom_, QStringLiteral("5"));
        kolom_->clear();
        QCOMPARE(kolom_->text(), QString());
    }

    // The field's own points, moved by deleting a digit between them, group again.
    void hapusDiTengah() {
        QTest::keyClicks(kolom_, QStringLiteral("12345"));
        // Position 4 in "12.345" lies after the 3. Removing it gives "12.45", which regroups to
        // "1.245".
        kolom_->setCursorPosition(4);
        QTest::keyClick(kolom_, Qt::Key_Backspace);
        QCOMPARE(kolom_->text(), QStringLiteral("1.245"));
        QCOMPARE(kolom_->cursorPosition(), 5);
    }

    void sisipDiTengah() {
        QTest::keyClicks(kolom_, QStringLiteral("1234"));
        kolom_->setCursorPosition(1);
        QTest::keyClicks(kolom_, QStringLiteral("5"));
        QCOMPARE(kolom_->text(), QStringLiteral("15.234"));
        // The cursor goes to the end, not behind the inserted 5, although "15.234" is already well
        // grouped as soon as the digit is in.
        QCOMPARE(kolom_->cursorPosition(), 6);
    }

    void bacaKembali_data() {
        QTest::addColumn<qint64>("n");
        // The values lie on both sides of the first grouping step, 999 and 1000, and run up to the
        // ten-digit cap.
        for (const qint64 n : {qint64(0), qint64(7), qint64(999), qint64(1000), qint64(1250000),
                               qint64(1234567890), qint64(9999999999)})
            QTest::addRow("%lld", static_cast<long long>(n)) << n;
    }
    void bacaKembali() {
        QFETCH(qint64, n);
        // Typed without points, grouped by the field and read back: the points it adds must never
        // change the amount.
        QTest::keyClicks(kolom_, QString::number(n));
        QCOMPARE(ribuan::bacaRibuan(kolom_->text()), std::optional<qint64>(n));
    }
};

// The line edit and the clipboard need a full QApplication, unlike tests of plain functions.
QTEST_MAIN(UjiRibuan)
#include "ribuan_test.moc"
