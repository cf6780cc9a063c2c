#include "data/mock_kasir.h"

namespace mock_kasir {

namespace {
IdentitasToko &nilai() {
    // 11 % is the PPN rate the server also assumes when it sends none.
    static IdentitasToko t{
        QStringLiteral("Bengkel Maju Jaya Motor"),
        QStringLiteral("Jl. Raya Kalimalang No. 27, Bekasi"),
        QStringLiteral("0812-3456-7890"),
        QStringLiteral("Garansi jasa 14 hari \u00b7 garansi part sesuai kartu pabrikan.\n"
                       "Nota ini sah tanpa tanda tangan."),
        QStringLiteral("01.234.567.8-432.000"),
        11.0};
    return t;
}
} // namespace

const IdentitasToko &identitas() {
    return nilai();
}

void setelIdentitas(IdentitasToko baru) {
    nilai() = std::move(baru);
}

} // namespace mock_kasir
