#pragma once
// The thousands-separated amount field: what it shows while the user types, and the
// amount read back from it. Rupiah is whole: the point groups thousands, and a comma
// starts a decimal part, which the field keeps as typed and refuses.

#include <QStringView>
#include <QValidator>
#include <optional>
#include <utility>

namespace ribuan {

// The amount in a field's text: every "." removed, the rest a whole decimal number
// with an optional leading sign. Anything else, the empty text included, is none, as
// is a number beyond qint64.
std::optional<qint64> bacaRibuan(const QString &s);

// The line an amount field shows while its text holds a decimal part.
extern const QString teksPecahan;

// teksPecahan while the text holds a comma, a decimal part the amount cannot take; the
// field's action waits until it is removed.
std::optional<QString> galatRibuan(QStringView teks);

// Rewrites every edit of an amount field into grouped digits ("1.234.567"): non-digits
// are dropped, at most 10 digits are kept so that any typed amount fits qint64, and
// the caret goes to the end. QLineEdit applies the rewritten text of its validator,
// which is why this is a QValidator that accepts every edit. From a comma on the text
// stays as typed (Intermediate), so that digits typed after a decimal sign are never
// taken into the amount ("1500,50" is not 150.050); a closing ",-", the way a whole
// amount is written, is dropped.
class RibuanFormatter : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    // The one instance every amount field shares; it holds no state. Created on first
    // use, which has to come after the application object exists.
    static const RibuanFormatter *instans();

    State validate(QString &teks, int &posisi) const override;
};

// The line an amount field shows when an edit went past its cap.
extern const QString teksBatas;

// An amount field's own formatter: RibuanFormatter, which also keeps whether an edit went
// past the cap (digits beyond the tenth dropped), so that the field can say so.
class RibuanBerbatas : public RibuanFormatter {
    Q_OBJECT

public:
    using RibuanFormatter::RibuanFormatter;

    State validate(QString &teks, int &posisi) const override;
    // Whether an edit was cut to the cap since the last call; the call forgets it. Qt
    // validates a text again after an edit (the cut text, the text as it stands), so
    // only a cut sets it.
    bool ambilDibatasi() { return std::exchange(dibatasi_, false); }

private:
    mutable bool dibatasi_ = false;
};

} // namespace ribuan
