#pragma once
// The thousands-separated amount field: what it shows while the user types, and the
// amount read back from it. Rupiah is whole: the point groups thousands, and whatever else
// is typed stays as typed and is refused.

#include <QString>
#include <QStringView>
#include <QValidator>
#include <optional>

namespace ribuan {

// The amount in a field's text: every "." removed, the rest a whole decimal number
// with an optional leading sign. Anything else, the empty text included, is none, as
// is a number beyond qint64.
std::optional<qint64> bacaRibuan(const QString &s);

// The line an amount field shows while its text holds anything but a whole amount: a decimal
// part, a minus, an exponent, a letter, or a point that does not group three digits.
extern const QString teksTakTerbaca;

// The line an amount field shows while its text holds more digits than the field takes.
extern const QString teksBatas;

// The one rule of an amount field's text: none for the empty text and for a whole amount of
// at most 10 digits, its points (if any) grouping thousands ("1.500"); teksBatas for more
// digits; teksTakTerbaca for anything else. The field's action waits until it is mended.
std::optional<QString> galatRibuan(QStringView teks);

// The amount an amount field holds: none while it is empty or galatRibuan refuses it.
std::optional<qint64> nominal(QStringView teks);

// Rewrites an edit of an amount field into grouped digits ("1.234.567") when it holds a whole
// amount of at most 10 digits, and leaves it as typed otherwise, for galatRibuan to refuse:
// a typed character is never dropped and an amount never cut to the cap, so that what is
// read is what was typed. A point is taken as grouping when the text groups by threes, or
// when the edit typed none and changed the digits of a grouped text (deleting the last digit
// of 1.000 shows 100). The caret goes to the end of a rewritten text; a closing ",-", the way
// a whole amount is written, is dropped. QLineEdit applies the rewritten text of its
// validator, which is why this is a QValidator. Each field has its own, which remembers the
// field's text before the edit.
class RibuanFormatter : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &teks, int &posisi) const override;

private:
    mutable QString sebelum_;
};

} // namespace ribuan
