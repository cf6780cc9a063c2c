/*
 * Turns a bill into a sale record and does the follow-up once that sale stands. The copy made by
 * salin feeds both buatTransaksi and rampungkan, so neither needs the live bill for its data;
 * rampungkan touches the bill itself only to empty it. The cashier and the shift come from shared
 * state at the moment the record is built, not from the copy.
 */
#include "screens/kasir/rekam_penjualan.h"

#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/wo_state.h"
#include "utils/tugas.h"

namespace rekam_penjualan {

namespace {

// Keeps the part of the label before the first " • ": "B 1234 XY • Avanza" gives "B 1234 XY". A
// label without the separator is returned whole.
std::optional<QString> platDari(const std::optional<QString> &label) {
    if (!label)
        return std::nullopt;
    const qsizetype batas = label->indexOf(QStringLiteral(" • "));
    return batas < 0 ? *label : label->left(batas);
}

} // namespace

SalinanNota salin(const NotaDraft &nota) {
    return {.items = nota.items(),
            .pelanggan = nota.pelanggan(),
            .label = nota.label(),
            .kodeWo = nota.kodeWo(),
            .diskon = nota.diskonManual(),
            .draftId = nota.draftId(),
            .draftLabel = nota.draftLabel()};
}

Transaksi buatTransaksi(const SalinanNota &n, const TotalNota &total, const Pembayaran &bayar,
                        qint64 uangMuka, const AsalTransaksi &asal) {
    const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
    const std::optional<ShiftKas> &shift = shift_state::shiftAktif().nilai();
    return {.kode = asal.kode,
            .id = asal.id,
            .waktu = asal.waktu,
            .kasir = pengguna ? pengguna->nama : QStringLiteral("Kasir"),
            .pelanggan = n.pelanggan ? std::optional<QString>(n.pelanggan->nama) : std::nullopt,
            .tier = n.pelanggan ? std::optional<QString>(n.pelanggan->tier) : std::nullopt,
            .plat = platDari(n.label),
            .kodeWo = n.kodeWo,
            .items = n.items,
            .total = total,
            .diskonManual = n.diskon,
            .pembayaran = bayar,
            .shiftId = shift ? std::optional<QString>(shift->id) : std::nullopt,
            .status = StatusTransaksi::lunas,
            .piutangSisa = 0,
            .uangMuka = uangMuka,
            .catatanServis = asal.catatanServis};
}

Transaksi menurutServer(Transaksi t, const HasilBayar &h) {
    if (h.total)
        t.total.total = *h.total;
    // Change is overwritten for cash only; a field the server left out keeps the value already in
    // the record.
    if (h.kembalian && t.pembayaran.metode == MetodeBayar::tunai)
        t.pembayaran.kembalian = *h.kembalian;
    return t;
}

void rampungkan(const SalinanNota &n, const QPointer<NotaDraft> &nota, const QString &kode,
                bool online) {
    // Runs before the branch below, so a saved bill is removed for work orders too. The request is
    // started, not awaited.
    if (n.draftId)
        tugas::jalankan(nota_draft_api::hapusSetelahBayar(*n.draftId, n.draftLabel, kode));
    if (!n.kodeWo) {
        // The pointer is null once the bill has been destroyed, and then nothing is left to empty.
        if (nota)
            nota->kosongkan();
        return;
    }
    wo_state::selesaikanWo(*n.kodeWo);
    if (online)
        tugas::jalankan(wo_api::muatUlangWo(true));
}

} // namespace rekam_penjualan
