#pragma once
// Query strings for the back-office server, encoded the one way the server
// expects: letters, digits and "-._~" as they are, a space as "+", everything
// else as the percent-encoded bytes of its UTF-8 form. QUrlQuery encodes
// differently ("+" and "&" stay), so every data unit builds its queries here.

#include <QString>

namespace kueri {

// Parameters in the order added: Kueri().tambah("q", teks).tambah("limit", "50").
class Kueri {
public:
    Kueri &tambah(const QString &kunci, const QString &nilai);
    Kueri &tambah(const QString &kunci, qint64 nilai);
    bool kosong() const { return teks_.isEmpty(); }
    // "a=1&b=2", without the leading "?".
    const QString &teks() const { return teks_; }
    // path + "?" + query, or the path alone when there is no parameter.
    QString untuk(const QString &jalur) const;

private:
    QString teks_;
};

// One key or value encoded as a query component.
QString kodekan(const QString &komponen);

} // namespace kueri
