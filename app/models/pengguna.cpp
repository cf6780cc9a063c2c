#include "models/pengguna.h"

#include <QStringList>

QString Pengguna::labelPeran() const {
    switch (peran) {
    case Peran::kasir:
        return QStringLiteral("Kasir");
    case Peran::mekanik:
        return QStringLiteral("Mekanik");
    case Peran::staf:
        break;
    }
    const QString nama = namaPeran.value_or(QString()).trimmed();
    return nama.isEmpty() ? QStringLiteral("Staf") : nama;
}

QString Pengguna::inisial() const {
    // Split on white space without a regular expression: the shell asks for this as it is
    // built, and would bring the regular-expression engine's code into memory for it alone.
    const QStringList bagian = nama.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString hasil;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, bagian.size()); ++i)
        hasil += bagian[i].left(1).toUpper();
    return hasil;
}

Pengguna Pengguna::denganIzin(std::optional<QSet<QString>> baru) const {
    Pengguna salinan = *this;
    salinan.izin = std::move(baru);
    return salinan;
}
