/*
 * Turns the filled form into a work order and closes the dialog with the result. Online, simpan
 * starts simpanServer, which sends one snapshot of the three columns and hands the outcome to
 * tuntaskan; that either closes the dialog or asks through tanyaTercatat, which may start a new
 * save. Offline, simpanTiruan builds the work order locally. An earlier attempt is taken over by
 * ambilTertunda, written back by isiDari, completed by masterTiba and checked by lanjutkanAmbil,
 * which ends in the same tuntaskan. The flag menyimpan_ keeps saving, checking and closing from
 * overlapping.
 */
#include "screens/work_order/simpan_wo_baru.h"

#include "data/api/booking_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/keadaan/nota_draft.h"
#include "data/pesan_galat.h"
#include "screens/work_order/bagian_wo_baru.h"
#include "screens/work_order/kolom_kendaraan.h"
#include "screens/work_order/kolom_pekerjaan.h"
#include "screens/work_order/kolom_penugasan.h"
#include "utils/format.h"
#include "utils/plat.h"
#include "utils/tugas.h"

#include <QPointer>
#include <exception>
#include <utility>

namespace dialog_wo_baru {

// The dialog becomes the QObject parent, so this object dies with it. The coroutines rely on that:
// their QPointer turns null when the dialog is destroyed while they wait.
SimpanWoBaru::SimpanWoBaru(dialog_standar::Penutup<WoTersimpan> penutup,
                           std::optional<Booking> booking, Bersama &bersama,
                           KolomKendaraan &kendaraan, KolomPekerjaan &pekerjaan,
                           KolomPenugasan &penugasan, QWidget *dialog)
    : QObject(dialog)
    , penutup_(std::move(penutup))
    , bersama_(bersama)
    , kendaraan_(kendaraan)
    , pekerjaan_(pekerjaan)
    , penugasan_(penugasan)
    , dialog_(dialog)
    , booking_(std::move(booking)) {}

// ---- the checks ---------------------------------------------------------------------------------

// An attempt taken over waits for the master data to give back its symptoms, mechanic and
// tier before it can be sent again.
bool SimpanWoBaru::siap() const {
    return kendaraan_.kendaraanValid() && kendaraan_.pelangganValid() &&
           pekerjaan_.pekerjaanValid() && penugasan_.adaPenugasan() && !ambilMaster_;
}

// Follows the order of the checks in siap() and reports only the first gap, so the user is led
// through the form one message at a time.
std::optional<QString> SimpanWoBaru::kekurangan() const {
    // Which field holds the save back: the form does not mark them.
    if (const std::optional<QString> kurang = kendaraan_.kurangKendaraan())
        return QStringLiteral("Lengkapi data kendaraan dan odometer: %1.").arg(*kurang);
    if (!kendaraan_.pelangganValid())
        return QStringLiteral("Isi nama pelanggan (dan nomor telepon valid).");
    // One failed check has two possible reasons. Without lines the message asks for a service or
    // part; with lines present it asks for the reason of the warranty claim.
    if (!pekerjaan_.pekerjaanValid())
        return pekerjaan_.nota().items().isEmpty()
                   ? QStringLiteral("Tambahkan minimal satu jasa atau part.")
                   : QStringLiteral("Isi alasan klaim garansi.");
    if (!penugasan_.adaPenugasan())
        return QStringLiteral("Pilih mekanik, atau masukkan ke antrean tanpa mekanik.");
    // No field is lacking, yet siap() can still be false here: the wait for master data in
    // ambilMaster_ is not reported as a gap.
    return std::nullopt;
}

// Decides whether closing warns of lost data. A chosen mechanic or a typed complaint alone does
// not count; vehicle input or at least one line does.
bool SimpanWoBaru::adaIsian() const {
    return kendaraan_.adaIsian() || !pekerjaan_.nota().items().isEmpty();
}

// ---- saving -------------------------------------------------------------------------------------

IsiBuatWo SimpanWoBaru::isiBuatWo() const {
    IsiBuatWo isi;
    penugasan_.tulisKe(isi);
    pekerjaan_.tulisKe(isi);
    kendaraan_.tulisKe(isi);
    // Either the booking the dialog was opened with or the one ambilTertunda took from the earlier
    // attempt.
    isi.booking = booking_;
    return isi;
}

// A press while the form is incomplete or a save is running does nothing. The value of baru
// matters only online, where it is passed on to penjaga_; tanyaTercatat sets it when the user
// wants a new work order despite the one found.
void SimpanWoBaru::simpan(bool baru) {
    if (!siap() || menyimpan_)
        return;
    if (bersama_.online)
        tugas::jalankan(simpanServer(baru));
    else
        simpanTiruan();
}

QCoro::Task<void> SimpanWoBaru::simpanServer(bool baru) {
    QPointer<SimpanWoBaru> diri(this);
    // Set before the first co_await, so a second press during the vehicle lookup is already turned
    // away by simpan.
    menyimpan_ = true;
    bersama_.pesan.reset();
    bersama_.segarkanRingkasan();
    // A new vehicle the server may hold is not sent before the lookup has had its say (a
    // press before the lookup answered, or after it failed). A vehicle of another kind
    // empties the lines: then there is nothing to send yet.
    if (kendaraan_.menungguKendaraan()) {
        co_await kendaraan_.cariPlatLagi();
        if (!diri)
            co_return;
        // This early way out must release menyimpan_, otherwise both simpan and tutup would refuse
        // from then on.
        if (!siap()) {
            menyimpan_ = false;
            bersama_.segarkan();
            co_return;
        }
    }
    // Taken after the lookup so its effect on the form is included. The same copy is sent, used
    // after a failure and summarised for the journal, whatever happens to the form during the
    // wait.
    const IsiBuatWo isi = isiBuatWo();
    std::optional<kiriman::Hasil<WorkOrder>> hasil;
    std::optional<QString> galat;
    // Only locals are written in here, because the object may be gone when the wait ends. The
    // error becomes text inside the handler, while the exception is still current, and is shown
    // after the check of diri.
    try {
        QCoro::Task<kiriman::Hasil<WorkOrder>> simpan = penjaga_.simpan(isi, baru);
        hasil = co_await std::move(simpan);
    } catch (...) {
        galat = pesan_galat::teks(std::current_exception());
    }
    if (!diri)
        co_return;
    // Cleared before tuntaskan runs: its question can lead to simpan(true), which would return at
    // once if the flag were still set.
    menyimpan_ = false;
    if (!hasil) {
        bersama_.pesan = galat;
        kendaraan_.platMungkinTerdaftar(isi);
        bersama_.segarkan();
        co_return;
    }
    co_await tuntaskan(*hasil, isi);
}

// Both parameters are taken by value, so the coroutine owns them while it is suspended and does
// not depend on the caller's copies.
QCoro::Task<void> SimpanWoBaru::tuntaskan(kiriman::Hasil<WorkOrder> hasil, IsiBuatWo isi) {
    if (hasil.akhir == kiriman::Akhir::perluPilih) {
        bersama_.segarkan();
        co_await tanyaTercatat(hasil.rekaman, hasil.pertanyaan);
        co_return;
    }
    if (hasil.akhir == kiriman::Akhir::terkirim) {
        layaniBookingDiambil(hasil.rekaman);
        penutup_.tutup({hasil.rekaman, std::nullopt});
        co_return;
    }
    // The creation reloads the list itself; a work order found by the check does not.
    tugas::jalankan(wo_api::muatUlangWo(true));
    const QString ringkas = master_wo_api::jurnalBuatWo().ringkas(isi);
    penutup_.tutup({hasil.rekaman,
                    kiriman::teksTemuan(kiriman::Temuan::ada, ringkas, hasil.rekaman.kode, true)});
}

QCoro::Task<void> SimpanWoBaru::tanyaTercatat(WorkOrder wo, kiriman::Pertanyaan pertanyaan) {
    QPointer<SimpanWoBaru> diri(this);
    QString kendaraan = wo.kode + QStringLiteral(" \u00b7 ") + wo.plat;
    if (!wo.kendaraan.isEmpty())
        kendaraan += QStringLiteral(" \u00b7 ") + wo.kendaraan;
    QStringList rincian{kendaraan, QStringLiteral("Masuk ") + format::tanggalPendek(wo.waktuMasuk) +
                                       QLatin1Char(' ') + format::jam(wo.waktuMasuk)};
    // The last entry is still the arrival line at this point, so the customer joins it. The
    // complaint must be appended afterwards to get a line of its own.
    if (!wo.pelanggan.isEmpty())
        rincian.last() += QStringLiteral(" \u00b7 ") + wo.pelanggan;
    rincian.append(wo.keluhan);
    auto tanya = dialog_ragu::tanya(dialog_, rincian.join(QLatin1Char('\n')), wo.kode, pertanyaan);
    const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
    // Without an answer, or with the dialog already closed, nothing is settled: the doubt stays
    // and no work order is returned.
    if (!diri || !pilihan || !penutup_.terbuka())
        co_return;
    if (*pilihan == dialog_ragu::Pilihan::simpanBaru) {
        simpan(true);
        co_return;
    }
    // Taken as the one saved: the doubt is settled, in the journal too.
    penjaga_.lupakan();
    tugas::jalankan(wo_api::muatUlangWo(true));
    layaniBookingDiambil(wo);
    penutup_.tutup({wo, std::nullopt});
}

void SimpanWoBaru::layaniBookingDiambil(const WorkOrder &wo) const {
    // The flag is set only together with booking_ in ambilTertunda, so the dereference has a
    // value. A booking passed to the constructor is not handled here.
    if (bookingDiambil_)
        tugas::jalankan(booking_api::layaniBooking(*booking_, wo.kode));
}

// ---- a save an earlier dialog, session or process left in doubt ---------------------------------

std::optional<kiriman::Diambil<IsiBuatWo>>
SimpanWoBaru::ambilTertunda(const std::optional<QString> &platAwal) {
    if (!bersama_.online)
        return std::nullopt;
    const std::optional<QString> plat = platAwal;
    const std::optional<qint64> idBooking =
        booking_ ? std::optional<qint64>(booking_->id) : std::nullopt;
    std::optional<kiriman::Diambil<IsiBuatWo>> diambil =
        penjaga_.ambilAlih([plat, idBooking](const IsiBuatWo &isi) {
            // Only two different bookings rule each other out. With booking 7 in the dialog, an
            // attempt for booking 9 is refused, while one for 7 or without a booking passes; a
            // dialog without a booking accepts either.
            const bool bookingCocok = !idBooking || !isi.booking || isi.booking->id == *idBooking;
            // Plates are compared by their kunciPlat keys, not by their raw text. Without a
            // starting plate, the vehicle of the attempt does not matter.
            return bookingCocok &&
                   (!plat || plat::kunciPlat(*plat) ==
                                 plat::kunciPlat(isi.kendaraan.objek().value(u"plate").toString()));
        });
    // The dialog adopts the attempt's booking, so a repeated save carries it again, and the flag
    // lets layaniBookingDiambil link the finished work order to it.
    if (diambil && !booking_ && diambil->isi.booking) {
        booking_ = diambil->isi.booking;
        bookingDiambil_ = true;
    }
    return diambil;
}

void SimpanWoBaru::isiDari(const IsiBuatWo &isi) {
    kendaraan_.isiDari(isi);
    pekerjaan_.isiDari(isi);
    penugasan_.isiDari(isi);
    // Lines go in after the vehicle, since a vehicle of another kind empties them.
    pekerjaan_.isiBaris(isi.baris);
    // From here siap() stays false until masterTiba has applied the master data.
    ambilMaster_ = isi;
}

void SimpanWoBaru::masterTiba() {
    // The exchange empties ambilMaster_ before the columns are updated, so siap() no longer waits
    // during that update and a second arrival of master data does nothing.
    if (ambilMaster_)
        terapkanMaster(*std::exchange(ambilMaster_, std::nullopt));
}

void SimpanWoBaru::terapkanMaster(const IsiBuatWo &isi) {
    pekerjaan_.terapkanMaster(isi);
    penugasan_.terapkanMaster(isi);
    kendaraan_.terapkanMaster(isi);
}

// Still in doubt, the server is read at once: found, the dialog closes with the work order
// and says so; may be, the user is asked; not there, the input waits here to be sent. Found
// not recorded by an earlier check, the input is only given back.
void SimpanWoBaru::lanjutkanAmbil(const kiriman::Diambil<IsiBuatWo> &diambil) {
    // The callbacks hold their own copy of the input, because diambil is only a reference and the
    // check can go on after this method has returned.
    dialog_ragu::Ambilan<kiriman::Hasil<WorkOrder>> ambilan{
        .ringkas = master_wo_api::jurnalBuatWo().ringkas(diambil.isi),
        .periksa = [this, isi = diambil.isi] { return penjaga_.periksaSekarang(isi); },
        .sibuk =
            [this](bool sibuk) {
                // The check borrows the saving flag, so the form can be neither sent nor closed by
                // tutup while it runs.
                menyimpan_ = sibuk;
                if (sibuk)
                    bersama_.segarkanRingkasan();
            },
        .kembalikan =
            [this](const QString &teks) {
                bersama_.pesan = teks;
                bersama_.segarkan();
            },
        .tuntaskan =
            [this, isi = diambil.isi](kiriman::Hasil<WorkOrder> hasil) {
                return tuntaskan(std::move(hasil), isi);
            }};
    tugas::jalankan(dialog_ragu::periksaAmbilan(this, diambil.ragu, std::move(ambilan)));
}

void SimpanWoBaru::simpanTiruan() {
    const KendaraanPelanggan k = kendaraan_.catatKendaraanTiruan();
    const QString nama = kendaraan_.namaPelanggan();
    QList<ItemWo> items;
    for (const ItemNota &b : pekerjaan_.nota().items())
        items.append({.nama = b.nama, .jenis = b.jenis, .qty = b.qty, .harga = b.harga});
    QString keluhan = pekerjaan_.keluhan();
    if (keluhan.isEmpty())
        keluhan = pekerjaan_.gejala().join(QStringLiteral(", "));
    // Last fallback, after the typed complaint and the symptoms: the names of the first two lines.
    // Lines A, B and C give "A, B"; a single line A gives "A".
    if (keluhan.isEmpty()) {
        QStringList nama2;
        for (const ItemWo &i : items.mid(0, 2))
            nama2.append(i.nama);
        keluhan = nama2.join(QStringLiteral(", "));
    }
    const QString catatan = penugasan_.catatanGabung();
    // The work order starts in the antre stage even when a mechanic is named, and an empty note is
    // stored as no value instead of an empty string.
    const WorkOrder wo{.kode = kendaraan_state::buatKodeWo(),
                       .plat = k.plat,
                       .kendaraan = k.label(),
                       .pelanggan = nama,
                       .keluhan = keluhan,
                       .tahap = TahapWo::antre,
                       .mekanik = penugasan_.namaMekanik(),
                       .waktuMasuk = QDateTime::currentDateTime(),
                       .items = items,
                       .gejala = pekerjaan_.gejala(),
                       .catatanInternal =
                           catatan.isEmpty() ? std::nullopt : std::optional<QString>(catatan),
                       .garansi = pekerjaan_.klaim(),
                       .diskonPersenPelanggan = 0};
    kendaraan_state::tambahWo(wo);
    penutup_.tutup({wo, std::nullopt});
}

// ---- closing ------------------------------------------------------------------------------------

// What closing asks: a save in doubt keeps its input in the journal and may have made the work
// order, input given back by a check is only here, anything else typed is lost.
std::optional<dialog_ragu::TanyaTutup> SimpanWoBaru::tanyaTutup() const {
    // Stays empty when nothing was typed, so the plain question about losing data is offered only
    // if there is data to lose.
    std::optional<dialog_ragu::TanyaTutup> lain;
    if (adaIsian())
        lain = dialog_ragu::TanyaTutup{.judul = QStringLiteral("Batalkan work order baru?"),
                                       .teks = QStringLiteral("Data yang sudah diisi akan hilang."),
                                       .buang = QStringLiteral("Batalkan")};
    std::optional<dialog_ragu::TanyaTutup> t = dialog_ragu::tanyaTutupForm(
        penjaga_.ragu(), penjaga_.isianDikembalikan(),
        {QStringLiteral("Work order"), QStringLiteral("WO Baru")}, lain);
    if (t) {
        t->nama = QStringLiteral("konfirmasi-batal-wo");
        t->namaBuang = QStringLiteral("batalkan-wo");
    }
    return t;
}

QCoro::Task<void> SimpanWoBaru::tutup() {
    if (menyimpan_ || !penutup_.terbuka())
        co_return;
    QPointer<SimpanWoBaru> diri(this);
    QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(dialog_, tanyaTutup());
    const bool tutup = co_await std::move(boleh);
    // The flag is tested again because a save may have started while the question was open;
    // closing then would cut across it.
    if (!diri || !tutup || menyimpan_)
        co_return;
    // The kept input is dropped only after closing was agreed, so a declined question leaves it in
    // place.
    penjaga_.buangIsian();
    penutup_.batal();
}

} // namespace dialog_wo_baru
