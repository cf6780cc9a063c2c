#pragma once
// The one reading of a decimal number typed into a field that never groups thousands: a
// percent (a bank fee, a discount, a commission) or hours of work. The decimal sign is the
// comma ("2,5"); a lone point is read as the decimal sign as well ("1.5" is 1,5), because in
// such a field it cannot separate thousands and a number pad types it. Amount fields group
// thousands with the point and hold no fractions: ribuan::bacaRibuan reads them ("1.500" is
// 1500). Whatever else is typed is refused, never read as some other number.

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

} // namespace desimal
