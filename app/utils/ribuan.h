#pragma once
// The thousands-separated amount field: what it shows while the user types, and the
// amount read back from it.

#include <QValidator>
#include <optional>

namespace ribuan {

// The amount in a field's text: every "." removed, the rest a whole decimal number
// with an optional leading sign. Anything else, the empty text included, is none, as
// is a number beyond qint64.
std::optional<qint64> bacaRibuan(const QString &s);

// Rewrites every edit of an amount field into grouped digits ("1.234.567"): non-digits
// are dropped, at most 10 digits are kept so that any typed amount fits qint64, and
// the caret goes to the end. QLineEdit applies the rewritten text of its validator,
// which is why this is a QValidator that always accepts.
class RibuanFormatter : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    // The one instance every amount field shares; it holds no state. Created on first
    // use, which has to come after the application object exists.
    static const RibuanFormatter *instans();

    State validate(QString &teks, int &posisi) const override;
};

} // namespace ribuan
