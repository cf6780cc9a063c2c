/*
 * Builds query strings from pairs that are encoded as they are added, so the text held is ready to
 * append to a path.
 */
#include "utils/kueri.h"

namespace kueri {

QString kodekan(const QString &komponen) {
    static constexpr char heksa[] = "0123456789ABCDEF";
    QString hasil;
    const QByteArray utf8 = komponen.toUtf8();
    hasil.reserve(utf8.size());
    for (const char c : utf8) {
        // char may be signed; as a negative number a UTF-8 byte would fail as an index into heksa
        // after the shift.
        const auto b = static_cast<unsigned char>(c);
        const bool polos = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
        if (polos) {
            hasil += QLatin1Char(c);
        } else if (b == ' ') {
            hasil += QLatin1Char('+');
        } else {
            hasil += QLatin1Char('%');
            // High half first: "é" is the bytes C3 A9 and becomes %C3%A9. A literal "+" becomes
            // %2B, distinct from a space.
            hasil += QLatin1Char(heksa[b >> 4]);
            hasil += QLatin1Char(heksa[b & 0xF]);
        }
    }
    return hasil;
}

Kueri &Kueri::tambah(const QString &kunci, const QString &nilai) {
    if (!teks_.isEmpty())
        teks_ += QLatin1Char('&');
    teks_ += kodekan(kunci);
    // With kunciSaja an empty value leaves the key alone, without "=".
    if (!nilai.isEmpty() || nilaiKosong_ == NilaiKosong::samaDengan)
        teks_ += QLatin1Char('=') + kodekan(nilai);
    return *this;
}

Kueri &Kueri::tambah(const QString &kunci, qint64 nilai) {
    return tambah(kunci, QString::number(nilai));
}

QString Kueri::untuk(const QString &jalur) const {
    return teks_.isEmpty() ? jalur : jalur + QLatin1Char('?') + teks_;
}

} // namespace kueri
