/*
 * Answers the questions of work-order entry from two shared lists: the vehicle register held here
 * and the work orders held by wo_state. Vehicles are matched by plate key or by lower-cased text,
 * and mechanics are judged by the stages of the orders under their name. The next order code is
 * found by arithmetic on digit strings. Changes replace a whole list through its setter, except
 * for added customers, which are appended in place.
 */
#include "data/keadaan/kendaraan_state.h"

#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_kendaraan_bengkel.h"
#include "data/keadaan/wo_state.h"
#include "utils/plat.h"

#include <algorithm>

namespace kendaraan_state {

namespace {

QList<WorkOrder> woMekanik(const QString &nama) {
    QList<WorkOrder> hasil;
    for (const WorkOrder &wo : wo_state::daftarWo().nilai()) {
        if (wo.mekanik == nama)
            hasil.append(wo);
    }
    return hasil;
}

bool adaTahap(const QList<WorkOrder> &daftar, TahapWo tahap) {
    return std::any_of(daftar.begin(), daftar.end(),
                       [&](const WorkOrder &wo) { return wo.tahap == tahap; });
}

bool cocok(const KendaraanPelanggan &k, const QString &kunci, const QString &teks) {
    // An empty key must not reach the plate test, since every string contains the empty one: a
    // text of punctuation alone would match each vehicle. The text must already be trimmed and in
    // lower case.
    return (!kunci.isEmpty() && plat::kunciPlat(k.plat).contains(kunci)) ||
           k.namaPemilik.toLower().contains(teks) || k.label().toLower().contains(teks);
}

// The digits of a code as one number without leading zeros; empty for none.
// Kept as text: a code may carry more digits than any integer holds.
QString angkaKode(const QString &kode) {
    QString angka;
    for (const QChar c : kode) {
        // Digits are joined from anywhere in the code: "WO-0142" gives "142", and "WO-0000" gives
        // an empty text.
        if (c >= u'0' && c <= u'9' && !(angka.isEmpty() && c == u'0'))
            angka.append(c);
    }
    return angka;
}

bool lebihBesar(const QString &a, const QString &b) {
    // Without leading zeros the longer number is the larger, so "142" beats "99"; only equal
    // lengths can be compared as text.
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

QString tambahSatu(QString angka) {
    // Trailing nines turn to zero while the carry moves left: "199" becomes "200", and "999" runs
    // off the front and becomes "1000".
    qsizetype i = angka.size() - 1;
    for (; i >= 0 && angka[i] == u'9'; --i)
        angka[i] = u'0';
    if (i < 0)
        angka.prepend(u'1');
    else
        angka[i] = QChar(angka[i].unicode() + 1);
    return angka;
}

} // namespace

TeramatiDaftar<KendaraanPelanggan> &daftarKendaraanBengkel() {
    static TeramatiDaftar<KendaraanPelanggan> nilai(mock_kendaraan_bengkel::mockKendaraan());
    return nilai;
}

std::optional<KendaraanPelanggan> cariKendaraanByPlat(const QString &platDicari) {
    const QString kunci = plat::kunciPlat(platDicari);
    for (const KendaraanPelanggan &k : daftarKendaraanBengkel().nilai()) {
        if (plat::kunciPlat(k.plat) == kunci)
            return k;
    }
    return std::nullopt;
}

QList<KendaraanPelanggan> cariKendaraan(const QString &teks, int batas) {
    const QString rapi = teks.trimmed().toLower();
    QList<KendaraanPelanggan> hasil;
    if (rapi.isEmpty())
        return hasil;
    const QString kunci = plat::kunciPlat(teks);
    for (const KendaraanPelanggan &k : daftarKendaraanBengkel().nilai()) {
        if (hasil.size() >= batas)
            break;
        if (cocok(k, kunci, rapi))
            hasil.append(k);
    }
    return hasil;
}

void catatKendaraan(const KendaraanPelanggan &kendaraan) {
    QList<KendaraanPelanggan> daftar = daftarKendaraanBengkel().nilai();
    // The search runs on the stored key, not the plate, and on a copy of the list; nothing changes
    // in the register until the copy is set.
    const auto ada = std::find_if(daftar.begin(), daftar.end(), [&](const KendaraanPelanggan &k) {
        return k.kunci == kendaraan.kunci;
    });
    if (ada != daftar.end())
        *ada = kendaraan;
    else
        daftar.append(kendaraan);
    daftarKendaraanBengkel().setel(daftar);
}

void daftarkanPelanggan(const QString &nama, const QString &telepon, const TipePelanggan &tipe) {
    if (mock_kasir::cariPelangganByNama(nama))
        return;
    QList<Pelanggan> &tambahan = mock_kasir::pelangganTambahan();
    tambahan.append({.kunci = QStringLiteral("baru-%1").arg(tambahan.size() + 1),
                     .nama = nama,
                     .telepon = telepon,
                     .tier = tipe.nama,
                     .diskonPersen = tipe.diskonPersen});
}

void tambahWo(const WorkOrder &wo) {
    wo_state::daftarWo().setel(wo_state::daftarWo().nilai() + QList<WorkOrder>{wo});
}

QString buatKodeWo() {
    QString terbesar;
    for (const WorkOrder &wo : wo_state::daftarWo().nilai()) {
        const QString angka = angkaKode(wo.kode);
        if (lebihBesar(angka, terbesar))
            terbesar = angka;
    }
    // With "WO-0142" as the largest this gives "WO-0143", and with no orders "WO-0001"; longer
    // numbers are not cut. The code is not reserved, so a second call before tambahWo returns the
    // same one.
    return QStringLiteral("WO-") +
           tambahSatu(terbesar.isEmpty() ? QStringLiteral("0") : terbesar).rightJustified(4, u'0');
}

StatusMekanik statusMekanik(const QString &nama) {
    const QList<WorkOrder> milik = woMekanik(nama);
    // Work in hand outranks waiting for parts. A mechanic whose only order is at siapBayar is
    // tersedia, although jumlahWoAktif still counts that order.
    if (adaTahap(milik, TahapWo::dikerjakan))
        return StatusMekanik::sibuk;
    if (adaTahap(milik, TahapWo::menungguPart))
        return StatusMekanik::hampir;
    return StatusMekanik::tersedia;
}

int jumlahWoAktif(const QString &nama) {
    const QList<WorkOrder> milik = woMekanik(nama);
    return static_cast<int>(std::count_if(milik.begin(), milik.end(), [](const WorkOrder &wo) {
        return wo.tahap != TahapWo::selesai && wo.tahap != TahapWo::dibatalkan;
    }));
}

} // namespace kendaraan_state
