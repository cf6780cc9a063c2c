#pragma once
// A labelled text field of a form, laid out in its column rather than as a widget of its own:
// its caption (painted by the column), the field, and the help, warning and error lines under
// it, each made the first time it has something to say (most never do).

#include <QString>
#include <array>
#include <optional>

class QBoxLayout;
class QLabel;
class QLayoutItem;
class QLineEdit;
class QVBoxLayout;
class WadahLukis;

namespace medan {

struct Medan {
    enum Baris { bantu, peringatan, galat };

    WadahLukis *lukis = nullptr; // holds the field and its lines, and paints the caption
    QVBoxLayout *kolom = nullptr;
    QLineEdit *edit = nullptr;
    std::array<QLabel *, 3> baris{};

    // Shows line `b` with `isi`, or hides it when there is none.
    void atur(Baris b, const std::optional<QString> &isi);

private:
    void buatBaris(Baris b);
};

// A field's caption, painted by `wadah`.
QLayoutItem *keterangan(WadahLukis *wadah, const QString &teks);

// A field under its caption, added to `tata` (a layout of `lukis`) with `regang`; `akhiran`, when
// given, is painted after the field (a unit).
Medan buatMedan(WadahLukis *lukis, QBoxLayout *tata, const QString &label, const QString &hint,
                const QString &nama, const QString &akhiran = {}, int regang = 0);

// A field's text, "" while the field is not made yet.
QString teksMedan(const Medan &m);

} // namespace medan
