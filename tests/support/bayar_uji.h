#pragma once
// What the tests of a sale's payment share: where a sale is posted, what the cashier reads
// when its reply was lost, and a back office's sales as the server keeps them.

#include "support/uji_api.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace uji {

inline const QString jalurJual = QStringLiteral("/sales");
inline const QString teksMungkinTercatat =
    QStringLiteral("Jawaban server tidak sampai atau tidak dapat dibaca. Pembayaran mungkin sudah "
                   "tercatat. Tekan Bayar (F9) lagi untuk memastikan: pembayaran yang sama "
                   "dikirim ulang dan tidak tercatat dua kali.");
// A post that never left.
inline const QString teksTakTerkirim =
    QStringLiteral("Koneksi terputus. Pembayaran mungkin sudah tercatat — cek Riwayat sebelum "
                   "mengulang agar tidak ganda.");

// The sales of a back office that keeps one sale per client request id: a post whose id it
// knows is answered with the sale recorded first, as it was. A sale is stamped ("paid_at", in
// whole seconds) with `jam` when it is recorded. Several servers (the desks' own loopback
// servers) may share one store, as two desks share one back office; each post's reply goes
// through `gangguan` (given the desk it came from), which can hold or drop it after the sale
// was recorded.
class PenjualanUji {
public:
    std::function<QDateTime()> jam = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<Jawaban(int meja, Jawaban jawaban)> gangguan = [](int, Jawaban j) { return j; };

    // Routes POST /sales of the server of desk `meja` to this store.
    void pasang(ServerApiUji &u, int meja = 0) {
        u.rute("POST", jalurJual,
               [this, meja](const PermintaanTercatat &p) { return gangguan(meja, terima(p)); });
    }

    // The sales recorded, in order; each the reply it is answered with.
    const QList<QJsonObject> &penjualan() const { return penjualan_; }
    // Every client request id posted, in order (repeats included).
    const QList<QString> &idDiterima() const { return idDiterima_; }

private:
    Jawaban terima(const PermintaanTercatat &p) {
        const QString id =
            QJsonDocument::fromJson(p.badan).object().value(u"client_request_id").toString();
        idDiterima_.append(id);
        if (!menurutId_.contains(id)) {
            const qsizetype nomor = penjualan_.size() + 1;
            menurutId_.insert(id, penjualan_.size());
            penjualan_.append({{"id", 500 + nomor},
                               {"code", QStringLiteral("INV-%1").arg(nomor)},
                               {"total", 1},
                               {"paid_at", jam().toUTC().toString(Qt::ISODate)}});
        }
        const QJsonObject &jual = penjualan_.at(menurutId_.value(id));
        return Jawaban::data(QJsonDocument(jual).toJson(QJsonDocument::Compact));
    }

    QList<QJsonObject> penjualan_;
    QHash<QString, qsizetype> menurutId_;
    QList<QString> idDiterima_;
};

} // namespace uji
