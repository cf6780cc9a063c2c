#pragma once
// The refusal line under a number field: the field keeps what was typed, and this line says
// why it cannot be taken, after every change of the field's text.

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

namespace galat_medan {

// The refusal of a field's text, none when it is taken.
using Aturan = std::function<std::optional<QString>(const QString &teks)>;

// A wrapped line in the error colour, named `nama`, that shows `aturan` of `medan`'s text
// and hides while there is none; laid out by the caller, under the field.
QLabel *pasang(QLineEdit *medan, Aturan aturan, QWidget *induk, const QString &nama);

} // namespace galat_medan
