#include "screens/riwayat/dialog_riwayat.h"

#include "data/api/riwayat_api.h"
#include "screens/riwayat/dialog_retur.h"
#include "screens/riwayat/dialog_void.h"

#include <QPointer>
#include <utility>

namespace dialog_riwayat {

namespace {

// No dialog opens on a stale copy: it is read afresh first (failing as
// riwayat_api::bacaNota). None when the context went meanwhile.
QCoro::Task<std::optional<Transaksi>> notaSegar(QWidget *konteks, Transaksi t) {
    if (!riwayat_api::basi(t.kode))
        co_return std::optional<Transaksi>(std::move(t));
    QPointer<QWidget> k(konteks);
    Transaksi segar = co_await riwayat_api::bacaNota(t.kode);
    if (!k)
        co_return std::nullopt;
    co_return std::optional<Transaksi>(std::move(segar));
}

} // namespace

QCoro::Task<bool> tampilkanVoid(QWidget *konteks, Transaksi transaksi) {
    const std::optional<Transaksi> t = co_await notaSegar(konteks, std::move(transaksi));
    // The copy read may show the sale voided or returned since.
    if (!t || !dialog_void::bisaDivoid(*t))
        co_return false;
    co_return co_await dialog_void::tampilkan(konteks, *t);
}

QCoro::Task<std::optional<QString>> tampilkanRetur(QWidget *konteks, Transaksi transaksi) {
    const std::optional<Transaksi> t = co_await notaSegar(konteks, std::move(transaksi));
    if (!t)
        co_return std::nullopt;
    co_return co_await dialog_retur::tampilkan(konteks, *t);
}

} // namespace dialog_riwayat
