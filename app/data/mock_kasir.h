#pragma once
// The shop's identity: process-wide values read by every bill total and every
// printed document. They start with built-in values, so a bill can be totalled
// and a document printed before the shop settings are loaded (and in design
// mode); only the shop loader writes them, and nothing resets them.

#include "models/kasir.h"

#include <QList>
#include <QString>
#include <optional>

namespace mock_kasir {

struct IdentitasToko {
    QString namaToko;
    QString alamatToko;
    QString teleponToko;
    QString footerStruk;
    QString npwpToko;
    double pajakPersen;
};

const IdentitasToko &identitas();
// The shop loader sets all six in one go.
void setelIdentitas(IdentitasToko baru);

inline const QString &namaToko() {
    return identitas().namaToko;
}
inline const QString &alamatToko() {
    return identitas().alamatToko;
}
inline const QString &teleponToko() {
    return identitas().teleponToko;
}
inline const QString &footerStruk() {
    return identitas().footerStruk;
}
inline const QString &npwpToko() {
    return identitas().npwpToko;
}
inline double pajakPersen() {
    return identitas().pajakPersen;
}

// The six sample customers followed by those added in design mode.
QList<Pelanggan> semuaPelanggan();
// The first of semuaPelanggan whose name equals the given one exactly.
std::optional<Pelanggan> cariPelangganByNama(const QString &nama);

} // namespace mock_kasir
