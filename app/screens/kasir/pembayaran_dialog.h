#pragma once
// The payment dialog: applies the customer's deposits, takes how the rest is paid
// (cash, QRIS, card, transfer, credit terms), refuses to go on until that method's
// details are complete, records the sale (posted to the server, or locally in design
// mode) and brings the shared state up to date.
// It stays whole past 1,000 lines: the deposits, the method's details and the posting are
// checked together before one sale is recorded.

#include "models/kasir.h"
#include "models/transaksi.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

struct Aksen;
class NotaDraft;
class QPainter;
class QRectF;

namespace pembayaran_dialog {

// Opens the dialog on `nota` (a tap outside does not close it). Completes with the
// recorded sale, or none when the dialog was closed without paying. The bill may be
// destroyed while the dialog is open (the screen torn down): the dialog then closes.
QCoro::Task<std::optional<Transaksi>> tampilkanPembayaran(QWidget *konteks, NotaDraft *nota,
                                                          MetodeBayar pertama);

// The methods on offer: all five while the shop settings are not loaded, else each
// one the server does not switch off; in the order tunai, qris, kartu, transfer, tempo.
QList<MetodeBayar> metodeTersedia();
QString labelMetodeSingkat(MetodeBayar metode);
const Aksen &aksenMetode(MetodeBayar metode);
// 50 000 -> "50rb", 1 500 000 -> "1,5jt".
QString rupiahSingkat(qint64 jumlah);

// The method's line icon (banknotes, QR code, card, bank, clock) filling `kotak` in
// `warna`: the dialog's method chips and the bill panel's method buttons show the same.
void lukisIkonMetode(QPainter &p, const QRectF &kotak, const QColor &warna, MetodeBayar metode);

} // namespace pembayaran_dialog
