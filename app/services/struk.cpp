#include "services/struk.h"

#include <QStringList>

namespace struk {

QString terbilang(qint64 n) {
    static const QStringList satuan = {
        QString(),           QStringLiteral("satu"),    QStringLiteral("dua"),     QStringLiteral("tiga"),
        QStringLiteral("empat"),   QStringLiteral("lima"),    QStringLiteral("enam"),    QStringLiteral("tujuh"),
        QStringLiteral("delapan"), QStringLiteral("sembilan"), QStringLiteral("sepuluh"), QStringLiteral("sebelas"),
    };
    const auto susun = [](const QString &depan, const QString &belakang) { return (depan + belakang).trimmed(); };
    if (n <= 0)
        return QString();
    if (n < 12)
        return satuan.at(static_cast<int>(n));
    if (n < 20)
        return susun(terbilang(n - 10), QStringLiteral(" belas"));
    if (n < 100)
        return susun(terbilang(n / 10) + QStringLiteral(" puluh "), terbilang(n % 10));
    if (n < 200)
        return susun(QStringLiteral("seratus "), terbilang(n - 100));
    if (n < 1000)
        return susun(terbilang(n / 100) + QStringLiteral(" ratus "), terbilang(n % 100));
    if (n < 2000)
        return susun(QStringLiteral("seribu "), terbilang(n - 1000));
    if (n < 1000000)
        return susun(terbilang(n / 1000) + QStringLiteral(" ribu "), terbilang(n % 1000));
    if (n < 1000000000)
        return susun(terbilang(n / 1000000) + QStringLiteral(" juta "), terbilang(n % 1000000));
    return susun(terbilang(n / 1000000000) + QStringLiteral(" miliar "), terbilang(n % 1000000000));
}

QString formatTerbilang(qint64 jumlah) {
    QString kata = terbilang(jumlah).simplified();
    if (kata.isEmpty())
        kata = QStringLiteral("nol");
    kata[0] = kata[0].toUpper();
    return QStringLiteral("Terbilang: ") + kata + QStringLiteral(" rupiah");
}

QString labelMetode(MetodeBayar metode) {
    switch (metode) {
    case MetodeBayar::tunai:
        return QStringLiteral("Tunai");
    case MetodeBayar::qris:
        return QStringLiteral("QRIS");
    case MetodeBayar::kartu:
        return QStringLiteral("Kartu Debit/Kredit");
    case MetodeBayar::transfer:
        return QStringLiteral("Transfer Bank");
    case MetodeBayar::tempo:
        return QStringLiteral("Tempo/Piutang");
    }
    return QString();
}

} // namespace struk
