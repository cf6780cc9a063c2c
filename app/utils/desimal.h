#pragma once
// The one reading of a number typed into a field that never groups thousands: a percent (a
// bank fee, a discount, a commission), hours of work, or a whole count (stock, kilometres,
// the bill discount's percent). The decimal sign is the comma ("2,5"); a lone point is read
// as the decimal sign as well ("1.5" is 1,5), because in such a field it cannot separate
// thousands and a number pad types it. Amount fields group thousands with the point and hold
// no fractions: ribuan::nominal reads them ("1.500" is 1500). Whatever else is typed is
// refused, never read as some other number.

#include <QString>
#include <QStringView>
#include <optional>

namespace desimal {

// What a field's text holds: a value, nothing (the field is empty), or a refusal.
struct Bacaan {
    std::optional<double> nilai;
    std::optional<QString> galat; // the line shown under the field
    bool kosong() const { return !nilai && !galat; }
};

// White space around the number is ignored. Accepted: digits with at most one decimal sign,
// "," or ".", and a digit on at least one side of it ("2," is 2 while it is being typed, ",5"
// is 0,5). Refused with teksTakTerbaca: a second decimal sign ("2,51.5"), a sign, an
// exponent, white space inside, any other character, a number beyond a double.
Bacaan baca(QStringView teks);

// The value, or `kosong` for an empty field; none when the text is refused.
std::optional<double> nilaiAtau(QStringView teks, double kosong);

extern const QString teksTakTerbaca;

// A bank's fee on a QRIS or card payment: baca, and above 10 percent refused with
// teksPotonganBank.
Bacaan bacaPotonganBank(QStringView teks);

extern const QString teksPotonganBank;

// A field that holds a whole number: how many digits it takes, and the one line that refuses
// anything else typed into it (a decimal sign, a grouping point, a minus, an exponent, a
// letter, a digit past the limit). Nothing typed is dropped: the field keeps it and says so.
struct JenisBulat {
    qsizetype digitTerbanyak;
    QString galat;
};

// The bill discount in percent: up to three digits, a value above 100 counting as 100.
extern const JenisBulat persenDiskon;
// A part's stock and its minimum.
extern const JenisBulat stok;
// A quantity bought: as many digits as always fit qint64.
extern const JenisBulat jumlahBeli;
// A vehicle's odometer, in kilometres.
extern const JenisBulat odometer;

struct BacaanBulat {
    std::optional<qint64> nilai;
    std::optional<QString> galat;
};

// White space around the number is ignored; the empty field holds nothing.
BacaanBulat bacaBulat(const JenisBulat &jenis, QStringView teks);

} // namespace desimal
