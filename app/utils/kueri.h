#pragma once
// Query strings for the back-office server, encoded the one way the server
// expects: letters, digits and "-._~" as they are, a space as "+", everything
// else as the percent-encoded bytes of its UTF-8 form. QUrlQuery encodes
// differently ("+" and "&" stay), so every data unit builds its queries here.

#include <QString>

namespace kueri {

// How a pair with an empty value is written: "q=" or the key alone, "q". The
// master-data and purchase repositories take the key alone; the other calls write "q=".
enum class NilaiKosong { samaDengan, kunciSaja };

// Parameters in the order added: Kueri().tambah("q", teks).tambah("limit", "50").
class Kueri {
public:
    explicit Kueri(NilaiKosong nilaiKosong = NilaiKosong::samaDengan)
        : nilaiKosong_(nilaiKosong) {}
    Kueri &tambah(const QString &kunci, const QString &nilai);
    Kueri &tambah(const QString &kunci, qint64 nilai);
    bool kosong() const { return teks_.isEmpty(); }
    // "a=1&b=2", without the leading "?".
    const QString &teks() const { return teks_; }
    // path + "?" + query, or the path alone when there is no parameter.
    QString untuk(const QString &jalur) const;

private:
    NilaiKosong nilaiKosong_;
    QString teks_;
};

// One key or value encoded as a query component.
QString kodekan(const QString &komponen);

} // namespace kueri
