/*
 * Carries out what a user does to a work order from its panel: printing it, moving it to another
 * stage, editing its details, ticking its items and adding notes. A stage action runs from
 * laksanakan through jalankanSatu, which holds the busy flag, to jalankanAksi and aksiInti, which
 * call wo_api. Where a dialog asks for input first, pengirim wraps the send so that the work order
 * is checked again at the moment of sending, and failures come back to the dialog as a Balasan.
 * The methods share the member wo, which may change or vanish with the panel during any wait. Code
 * that resumes after a co_await therefore tests its QPointer before it touches a member, and
 * compares against a kode copied beforehand.
 */
#include "screens/work_order/aksi_panel_wo.h"

#include "data/api/sesi.h"
#include "data/api/uang_muka_api.h"
#include "data/pesan_galat.h"
#include "screens/work_order/dialog_konfirmasi.h"
#include "screens/work_order/dialog_mekanik.h"
#include "screens/work_order/dialog_odometer.h"
#include "screens/work_order/dialog_tanya.h"
#include "screens/work_order/dialog_ubah_item.h"
#include "services/api_galat.h"
#include "services/dokumen_a4.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/notis.h"

#include <QLineEdit>
#include <QPushButton>

namespace aksi_panel_wo {

namespace {

constexpr int lebarNotis = 440;

// Wraps the synchronous builder in a coroutine, so that it can serve as the document builder
// handed to cetakPdfA4. The parameters are taken by value because they must live in the coroutine
// frame, not in the caller's.
QCoro::Task<dokumen_vektor::DokumenVektor> perintahKerjaA4(WorkOrder wo, QStringList kondisi,
                                                           QStringList pemeriksaan) {
    co_return dokumen_a4::perintahKerjaA4(wo, kondisi, pemeriksaan);
}

} // namespace

void kabari(QWidget *konteks, const QString &teks, bool galat) {
    notis::tampilkan(konteks, {.judul = teks, .lebar = lebarNotis, .latarGalat = galat});
}

// One flag for the whole program, created on first use. It is returned by reference, so each
// caller reads and sets the same object.
Teramati<bool> &cetakBerjalan() {
    static Teramati<bool> berjalan(false);
    return berjalan;
}

// Panel and page come as QPointer because either may be destroyed while the job runs; the work
// order comes by value for the same reason. Errors thrown on the way are not caught here but go to
// the caller.
QCoro::Task<void> cetak(WorkOrder ditampilkan, cetak_wo::DokumenWo dokumen, QPointer<QWidget> panel,
                        QPointer<QWidget> halaman) {
    // Raises the printing flag for as long as the coroutine frame holds this object. The
    // destructor lowers it on normal return and on an exception alike, so a failed load or print
    // cannot leave the flag stuck at true.
    struct Tanda {
        Tanda() { cetakBerjalan().setel(true); }
        ~Tanda() { cetakBerjalan().setel(false); }
    } tanda;
    // What gets printed is the copy returned here, not the one passed in as ditampilkan.
    const WorkOrder wo = co_await wo_api::muatWoSegar(ditampilkan);
    const KertasCetak kertas = pengaturan_cetak::pengaturanUntuk(JenisCetak::wo).kertas;
    HasilCetak hasil;
    // Both conditions must hold for the PDF route. Any other document on A4 paper, and every
    // document on other paper, is laid out as text lines below, at the column count of that paper.
    if (kertas == KertasCetak::a4 && dokumen == cetak_wo::DokumenWo::perintahKerja) {
        const wo_api::ChecklistCetak daftar = co_await wo_api::muatChecklistCetak();
        // Built before the co_await: GCC 12 destroys a converted temporary there twice.
        pencetak::PembuatDokumen pembuat = [wo, daftar] {
            return perintahKerjaA4(wo, daftar.kondisi, daftar.pemeriksaan);
        };
        hasil = co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::wo,
                                              QStringLiteral("Perintah kerja ") + wo.kode);
    } else {
        const QStringList baris =
            cetak_wo::susunDokumenWo(wo, dokumen, pengaturan_cetak::kolom(kertas));
        hasil = co_await pencetak::cetakTeks(baris, JenisCetak::wo,
                                             cetak_wo::labelDokumen(dokumen) + u' ' + wo.kode);
    }
    // The result is shown on the panel if it still exists, otherwise on the page around it, so
    // that closing the panel during a print does not lose the message.
    QWidget *konteks = panel ? panel.data() : halaman.data();
    kabari(konteks, hasil.pesan, !hasil.ok);
}

} // namespace aksi_panel_wo

namespace {

using dialog_konfirmasi::konfirmasi;
using dialog_tanya::Tanya;
using dialog_tanya::tanyaTeks;
using kartu_kirim::Balasan;
using kartu_kirim::Kirim;
using kartu_kirim::KirimIsi;

// Both counts are cast to int before subtracting, so the result is a plain signed number: five
// items with three done give 2. An empty work order gives 0.
int belumSelesai(const WorkOrder &wo) {
    return static_cast<int>(wo.items.size()) - static_cast<int>(wo.jumlahSelesai());
}

} // namespace

// Runs one job at a time for this panel: a call made while sibuk() holds is dropped without a
// message, not queued. The flag is raised before the job starts, so a second click in the same
// moment already finds it set.
void PanelWo::Isi::jalankanSatu(std::function<QCoro::Task<void>()> kerja) {
    if (sibuk())
        return;
    aksiBerjalan = true;
    segarkanSibuk();
    QPointer<PanelWo> diri(panel);
    // The lambda captures nothing and takes its data as parameters. Parameters are moved into the
    // coroutine frame, whereas captures would die with the temporary lambda at the end of this
    // statement, while the job may still be waiting. Holding kerja in the frame also keeps alive
    // what kerja itself captured.
    tugas::jalankan(
        [](std::function<QCoro::Task<void>()> kerja, QPointer<PanelWo> diri) -> QCoro::Task<void> {
            // Catching everything here lets control reach the lines that clear the flag; an
            // escaping exception would leave the panel busy.
            try {
                QCoro::Task<void> tugas = kerja();
                co_await std::move(tugas);
            } catch (...) {
                if (diri)
                    aksi_panel_wo::kabari(diri, pesan_galat::teks(std::current_exception()), true);
            }
            if (!diri)
                co_return;
            // Cleared through diri, not through this, because the panel may have been destroyed
            // during the job.
            diri->isi_->aksiBerjalan = false;
            diri->isi_->segarkanSibuk();
        }(std::move(kerja), diri));
}

// Payment changes nothing on the server here, so it bypasses jalankanSatu and runs at once. The
// other actions go through jalankanSatu and hold the busy flag until they end.
void PanelWo::Isi::laksanakan(AksiWo aksi) {
    if (aksi == AksiWo::bayar) {
        if (sibuk())
            return;
        // Set before bayar() is called, so that code run by that callback already finds this work
        // order.
        wo_state::woUntukKasir().setel(wo);
        if (bayar)
            bayar();
        return;
    }
    jalankanSatu([this, aksi] { return jalankanAksi(aksi); });
}

// Asked again after a dialog, when the panel may show another work order or the action may no
// longer be offered. On false the user has already been told through sudahBerubah, so the caller
// just stops.
bool PanelWo::Isi::masihBerlaku(const QString &kode, AksiWo aksi) {
    if (wo.kode == kode && aksiTersedia().contains(aksi))
        return true;
    sudahBerubah(kode);
    return false;
}

// The counterpart of masihBerlaku for edits that are not an AksiWo: the right is tested by the
// predicate boleh against the work order shown now and the current user.
bool PanelWo::Isi::masihBoleh(const QString &kode, Izin boleh) {
    if (wo.kode == kode && boleh(wo, pengguna))
        return true;
    sudahBerubah(kode);
    return false;
}

namespace {

// Runs when a dialog sends. The order of the test matters: masih and kirim hold a raw pointer to
// the panel's data, so panel must be found alive before either is called. If the check fails, the
// reply asks for closing and nothing is sent.
template <typename T>
QCoro::Task<std::optional<Balasan>>
kirimDariDialog(QPointer<PanelWo> panel, std::function<bool()> masih, Kirim<T> kirim, T isi) {
    // A panel gone while its dialog stayed open sends nothing.
    if (!panel || !masih())
        co_return Balasan{.tutup = true};
    try {
        QCoro::Task<std::optional<Balasan>> tugas = kirim(std::move(isi));
        // Awaited inside the try, so that errors thrown after the send has suspended are caught
        // too. Returning the task itself would let them pass by.
        co_return co_await std::move(tugas);
    } catch (...) {
        // An error becomes the text of the reply instead of leaving the coroutine, so the dialog
        // has something to show.
        co_return Balasan{pesan_galat::teks(std::current_exception())};
    }
}

} // namespace

// Joins a check and a send into the one callable a dialog takes. Callers may capture this in both,
// because the QPointer stored beside them is tested before they run.
template <typename T> Kirim<T> PanelWo::Isi::pengirim(std::function<bool()> masih, Kirim<T> kirim) {
    return [diri = QPointer<PanelWo>(panel), masih = std::move(masih), kirim = std::move(kirim)](
               T isi) { return kirimDariDialog<T>(diri, masih, kirim, std::move(isi)); };
}

// Sends a stage change from a dialog and returns nullopt on success. Exceptions pass through to
// kirimDariDialog, which turns them into a reply.
QCoro::Task<std::optional<Balasan>>
PanelWo::Isi::kirimTahap(std::function<QCoro::Task<void>()> kirim, QString sukses) {
    QPointer<PanelWo> diri(panel);
    // Set before the send, not after it: if the reply is lost, jalankanAksi must still reload the
    // notes.
    aksiTerkirim = true;
    QCoro::Task<void> tugas = kirim();
    co_await std::move(tugas);
    if (diri)
        kabari(sukses);
    co_return std::nullopt;
}

// Sends an edit made against *dasar and sorts the outcome into saved, already stored, changed by
// someone else, or failed. The base is a shared pointer because the dialog may send more than
// once: after a conflict it is replaced by the fresh copy, and the next attempt starts from that.
// It must not be null.
QCoro::Task<std::optional<Balasan>> PanelWo::Isi::kirimUbahan(Ubah ubah,
                                                              std::shared_ptr<WorkOrder> dasar,
                                                              QString sukses, QString sudah,
                                                              bool catatanLagi) {
    QPointer<PanelWo> diri(panel);
    // The outcome is kept in variables and handled after the try, because C++ does not allow
    // co_await inside a catch handler and the conflict branch needs one.
    std::optional<wo_api::HasilUbah> hasil;
    std::optional<wo_api::WoBerubah> berubah;
    std::exception_ptr galat;
    try {
        QCoro::Task<wo_api::HasilUbah> tugas = ubah(*dasar);
        hasil = co_await std::move(tugas);
    } catch (const wo_api::WoBerubah &e) {
        berubah = e;
    } catch (...) {
        galat = std::current_exception();
    }
    if (!diri)
        co_return std::nullopt;
    if (berubah) {
        *dasar = berubah->segar;
        // The panel and the dialog show the work order as the other desk left it.
        co_await wo_api::muatUlangWo(true);
        co_return Balasan{.teks = pesan_galat::teks(*berubah), .berubah = true};
    }
    // If the call threw, hasil is empty and the comparison is false, so a failed edit does not
    // count as already stored.
    const bool sudahAda = hasil == wo_api::HasilUbah::sudahAda;
    // Placed before the rethrow, so that the notes are reloaded after a failure as well as after a
    // success. An edit that was already stored skips it.
    if (catatanLagi && !sudahAda)
        tugas::jalankan(muatCatatan());
    if (galat)
        std::rethrow_exception(galat);
    if (sudahAda)
        co_return Balasan{sudah, false};
    kabari(sukses);
    co_return std::nullopt;
}

// Reports an ApiException itself and lets other errors travel on to jalankanSatu, but only after
// the notes reload has been started. aksiTerkirim is reset first, so it speaks for this run alone.
QCoro::Task<void> PanelWo::Isi::jalankanAksi(AksiWo aksi) {
    QPointer<PanelWo> diri(panel);
    aksiTerkirim = false;
    std::exception_ptr lain;
    try {
        co_await aksiInti(aksi);
    } catch (const ApiException &e) {
        // After a lost reply the data unit has reloaded the list: its text says so.
        if (diri)
            kabari(pesan_galat::teks(e), true);
    } catch (...) {
        lain = std::current_exception();
    }
    // A refused or unanswered change may have been noted by the server all the same; one
    // given up before it was sent changed nothing.
    if (diri && aksiTerkirim)
        tugas::jalankan(muatCatatan());
    if (lain)
        std::rethrow_exception(lain);
}

QCoro::Task<void> PanelWo::Isi::aksiInti(AksiWo aksi) {
    QPointer<PanelWo> diri(panel);
    // Copied now because wo may show another work order after a wait. Messages and checks below
    // refer to the one the action was started on.
    const QString kode = wo.kode;
    switch (aksi) {
    case AksiWo::mulai:
        // With no mechanic assigned, someone who is not a mechanic must choose one first. A
        // mechanic goes straight on and starts the work under their own name and id.
        if (!wo.mekanik && pengguna.peran != Peran::mekanik) {
            co_await mulaiDenganPilihan();
            co_return;
        }
        aksiTerkirim = true;
        co_await wo_api::aksiMulai(wo, pengguna.nama, pengguna.id);
        // With the panel gone, members such as wo can no longer be used. The change has been made;
        // just the notice is dropped.
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" mulai dikerjakan"));
        break;
    case AksiWo::menungguPart: {
        const Tanya tanya{.judul = QStringLiteral("Menunggu part"),
                          .label = QStringLiteral("Part yang ditunggu (opsional)"),
                          .petunjuk = QStringLiteral("Contoh: kampas rem dari supplier")};
        // The inner lambda reads wo when the dialog sends, not when it opens. This is sound
        // because the check before it has confirmed that wo still carries the same kode.
        KirimIsi kirim = pengirim<QString>(
            [this, kode, aksi] { return masihBerlaku(kode, aksi); },
            [this, kode](QString alasan) {
                return kirimTahap([this, alasan] { return wo_api::aksiMenungguPart(wo, alasan); },
                                  kode + QStringLiteral(" ditandai menunggu part"));
            });
        co_await tanyaTeks(panel, tanya, kirim);
        break;
    }
    case AksiWo::lanjutkan:
        aksiTerkirim = true;
        co_await wo_api::aksiLanjutkan(wo);
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" dilanjutkan"));
        break;
    case AksiWo::siapBayar: {
        // The question comes up only when items are open: five items with three done ask about 2,
        // while a fully ticked work order goes straight to the change.
        if (const int n = belumSelesai(wo); n > 0) {
            const bool ya = co_await konfirmasi(
                panel, QStringLiteral("Masih ada pekerjaan belum dicentang"),
                QStringLiteral("%1 pekerjaan belum ditandai selesai. Tetap tandai %2 siap bayar?")
                    .arg(n)
                    .arg(kode),
                QStringLiteral("Tandai siap bayar"));
            // The dialog may have stood open for a while, so the action is checked again. diri
            // comes first because masihBerlaku reads members.
            if (!diri || !ya || !masihBerlaku(kode, aksi))
                co_return;
        }
        aksiTerkirim = true;
        co_await wo_api::aksiSiapBayar(wo);
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" siap dibayar di kasir"));
        break;
    }
    case AksiWo::selesaikanGaransi: {
        const bool ya = co_await konfirmasi(
            panel, QStringLiteral("Selesaikan klaim garansi?"),
            QStringLiteral("Pelanggan tidak ditagih. Part yang dipakai memotong stok dan biayanya "
                           "(HPP part + komisi jasa) dicatat sebagai beban garansi."),
            QStringLiteral("Selesaikan klaim"));
        if (!diri || !ya || !masihBerlaku(kode, aksi))
            co_return;
        aksiTerkirim = true;
        const HasilGaransi hasil = co_await wo_api::aksiSelesaikanGaransi(wo);
        if (!diri)
            co_return;
        // This call can also report a failure as a value in its result, so returning without an
        // exception is not yet success. A missing beban is shown as 0.
        if (hasil.galat)
            kabari(*hasil.galat, true);
        else
            kabari(QStringLiteral("Klaim garansi ") + kode + QStringLiteral(" selesai · beban ") +
                   format::rupiah(hasil.beban.value_or(0)));
        break;
    }
    case AksiWo::batalkan:
        co_await batalkanWo();
        break;
    // Handled in laksanakan before this method is reached.
    case AksiWo::bayar:
        break;
    }
}

// Returns nullopt when the mechanic list could not be loaded or the panel is gone, so callers can
// treat it as no choice made. Without a server the list comes from masterWoTiruan. The dialog
// calls kirim itself.
QCoro::Task<std::optional<MekanikMaster>> PanelWo::Isi::pilihMekanik(Kirim<MekanikMaster> kirim) {
    QPointer<PanelWo> diri(panel);
    MasterWo master;
    if (layanan::adaServer()) {
        try {
            master = co_await master_wo_api::muatMasterWoApi(*layanan::api());
        } catch (const ApiException &e) {
            if (diri)
                kabari(pesan_galat::teks(e), true);
            co_return std::nullopt;
        }
    } else {
        master = master_wo_api::masterWoTiruan();
    }
    if (!diri)
        co_return std::nullopt;
    co_return co_await dialog_mekanik::pilihMekanik(panel, wo, master.mekanik, std::move(kirim));
}

// Shows no notice of its own, since mulaiDenganPilihan announces the start once both steps are
// through.
QCoro::Task<std::optional<Balasan>> PanelWo::Isi::tugaskanUntukMulai(MekanikMaster m) {
    co_await wo_api::aksiTugaskanMekanik(wo, m.id, m.nama);
    co_return std::nullopt;
}

// Starting with a chosen mechanic takes two requests in a fixed order: the dialog sends the
// assignment, then the work order is advanced. An error in the second goes up to jalankanAksi with
// the assignment already made.
QCoro::Task<void> PanelWo::Isi::mulaiDenganPilihan() {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    Kirim<MekanikMaster> kirim = pengirim<MekanikMaster>(
        [this, kode] { return masihBerlaku(kode, AksiWo::mulai); },
        [this](MekanikMaster m) { return tugaskanUntukMulai(std::move(m)); });
    const std::optional<MekanikMaster> m = co_await pilihMekanik(kirim);
    if (!diri || !m)
        co_return;
    // The assignment reloaded the list: the work order as shown now is advanced.
    if (wo.kode != kode) {
        sudahBerubah(kode);
        co_return;
    }
    co_await wo_api::aksiLanjutkan(wo);
    if (!diri)
        co_return;
    kabari(kode + QStringLiteral(" mulai dikerjakan oleh ") + m->nama);
}

// Looks up the deposits still held before asking for the reason, so that the dialog can say what
// happens to the money.
QCoro::Task<void> PanelWo::Isi::batalkanWo() {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    // Feeds just the dialog's note and the success text. If the lookup fails it stays 0, and the
    // cancellation goes on without mentioning a deposit.
    qint64 dipegang = 0;
    if (server && wo.id) {
        try {
            const uang_muka_api::SaringUangMuka saring{.status = StatusUangMuka::dipegang,
                                                       .woId = wo.id};
            const HalamanUangMuka h = co_await uang_muka_api::muatDaftarUangMuka(saring);
            dipegang = h.ringkasan.totalDipegang;
        } catch (...) {
        }
    }
    if (!diri)
        co_return;
    std::optional<QString> catatanDipegang;
    // The note depends on the user's right: with kasir.update it announces the refund, without it
    // the user is told to have a cashier or the owner cancel.
    if (dipegang > 0)
        catatanDipegang =
            sesi::bisaIzin(QStringLiteral("kasir.update"))
                ? QStringLiteral("Uang muka ") + format::rupiah(dipegang) +
                      QStringLiteral(" dari pelanggan akan dikembalikan otomatis (uang keluar dari "
                                     "kas/rekening tempat diterima).")
                : QStringLiteral("WO ini punya uang muka ") + format::rupiah(dipegang) +
                      QStringLiteral(" yang harus dikembalikan. Akun Anda belum berizin "
                                     "mengembalikan uang — minta kasir/pemilik yang membatalkan.");
    const Tanya tanya{.judul = QStringLiteral("Batalkan ") + kode + u'?',
                      .label = QStringLiteral("Alasan"),
                      .catatan = catatanDipegang,
                      .tombol = QStringLiteral("Batalkan WO"),
                      .wajib = server};
    // Put together before the dialog opens, so the amount it names is the one loaded above.
    const QString sukses = dipegang > 0
                               ? kode + QStringLiteral(" dibatalkan • uang muka ") +
                                     format::rupiah(dipegang) + QStringLiteral(" dikembalikan")
                               : kode + QStringLiteral(" dibatalkan");
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBerlaku(kode, AksiWo::batalkan); },
        [this, sukses](QString alasan) {
            return kirimTahap([this, alasan] { return wo_api::aksiBatalkan(wo, alasan); }, sukses);
        });
    co_await tanyaTeks(panel, tanya, kirim);
}

// The base is the work order as shown, without fetching a fresh copy first as the other edits do.
// If someone else has changed it meanwhile, kirimUbahan reports that and renews the base for
// another try.
QCoro::Task<void> PanelWo::Isi::tugaskan() {
    const QString kode = wo.kode;
    auto dasar = std::make_shared<WorkOrder>(wo);
    Kirim<MekanikMaster> kirim = pengirim<MekanikMaster>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaTugaskanMekanik); },
        [this, kode, dasar](MekanikMaster m) {
            return kirimUbahan(
                [m](WorkOrder w) { return wo_api::aksiTugaskanMekanik(w, m.id, m.nama); }, dasar,
                kode + QStringLiteral(" ditugaskan ke ") + m.nama,
                kode + QStringLiteral(" sudah ditugaskan ke ") + m.nama + u'.', false);
        });
    co_await pilihMekanik(kirim);
}

// Fetches the copy an edit dialog starts from. The right is tested after the wait, against the
// work order then shown, and nullopt means the caller should stop quietly because the user has
// been told or the panel is gone.
QCoro::Task<std::optional<WorkOrder>> PanelWo::Isi::salinanUntukUbah(Izin boleh) {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    WorkOrder segar = co_await wo_api::muatWoSegar(wo);
    if (!diri || !masihBoleh(kode, boleh))
        co_return std::nullopt;
    co_return segar;
}

QCoro::Task<void> PanelWo::Isi::ubahKeluhan() {
    const QString kode = wo.kode;
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahKeluhan);
    if (!segar)
        co_return;
    // A complaint of "-" opens as an empty field, so the dash does not end up in front of what the
    // user types.
    const Tanya tanya{.judul = QStringLiteral("Ubah keluhan"),
                      .label = QStringLiteral("Keluhan pelanggan"),
                      .awal = segar->keluhan == u"-" ? QString() : segar->keluhan,
                      .baris = 3};
    // The base is the same fresh copy whose text the dialog shows, so the edit is sent against
    // what the user actually saw.
    auto dasar = std::make_shared<WorkOrder>(*segar);
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaUbahKeluhan); },
        [this, dasar](QString teks) {
            return kirimUbahan([teks](WorkOrder w) { return wo_api::aksiUbahKeluhan(w, teks); },
                               dasar, QStringLiteral("Keluhan diperbarui."),
                               QStringLiteral("Keluhan ini sudah tersimpan."), true);
        });
    co_await tanyaTeks(panel, tanya, kirim);
}

// Text that cannot be read as a whole number is answered with a hint, and nothing is sent.
QCoro::Task<std::optional<Balasan>> PanelWo::Isi::kirimOdometer(QString teks,
                                                                std::shared_ptr<WorkOrder> dasar) {
    const std::optional<qint64> bacaan = desimal::bacaBulat(desimal::odometer, teks).nilai;
    if (!bacaan)
        co_return Balasan{QStringLiteral("Isi odometer dengan angka.")};
    const qint64 km = *bacaan;
    QCoro::Task<std::optional<Balasan>> kirim = kirimUbahan(
        [km](WorkOrder w) { return wo_api::aksiUbahOdometer(w, km); }, dasar,
        QStringLiteral("Odometer diperbarui."),
        QStringLiteral("Odometer ") + format::kilometer(km) + QStringLiteral(" sudah tersimpan."),
        true);
    co_return co_await std::move(kirim);
}

// Governed by the same right as the complaint, bisaUbahKeluhan, both before the dialog opens and
// again when it sends.
QCoro::Task<void> PanelWo::Isi::ubahOdometer() {
    const QString kode = wo.kode;
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahKeluhan);
    if (!segar)
        co_return;
    const std::optional<qint64> km = segar->odometer;
    auto dasar = std::make_shared<WorkOrder>(*segar);
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaUbahKeluhan); },
        [this, dasar](QString teks) { return kirimOdometer(std::move(teks), dasar); });
    co_await dialog_odometer::tampilkanOdometer(panel, kode, km, std::move(kirim));
}

// Unlike the other edits this dialog gets no send function; it returns whether something was
// saved. The notice and the notes reload follow only then.
QCoro::Task<void> PanelWo::Isi::ubahItem() {
    QPointer<PanelWo> diri(panel);
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahItem);
    if (!segar)
        co_return;
    const bool disimpan = co_await dialog_ubah_item::tampilkanUbahItem(panel, *segar);
    if (!diri || !disimpan)
        co_return;
    kabari(QStringLiteral("Item work order diperbarui."));
    tugas::jalankan(muatCatatan());
}

// The range is tested before anything else because the index is later used with at(), which
// requires a valid position. A tick made while woSibuk is set is ignored without a message.
QCoro::Task<void> PanelWo::Isi::centang(int indeks) {
    QPointer<PanelWo> diri(panel);
    if (indeks < 0 || indeks >= wo.items.size() || wo_api::woSibuk().nilai() ||
        !wo_state::bisaCentangItemDesktop(wo, pengguna))
        co_return;
    try {
        // Sends the opposite of the state shown: an open item is sent as done, a done one as open.
        co_await wo_api::aksiCentang(wo, indeks, !wo.items.at(indeks).selesai);
    } catch (...) {
        if (diri)
            kabari(pesan_galat::teks(std::current_exception()), true);
    }
}

// Must run while wo is still the old work order, since the text is stored under wo.kode. Leaving A
// with "cek rem" typed stores it under A and fills the field with B's draft, or empties it if B
// has none. take() removes the draft from the map, so the field is then its one holder.
void PanelWo::Isi::gantiDrafCatatan(const QString &kodeBaru) {
    if (!masukan)
        return;
    if (masukan->text().isEmpty())
        drafCatatan.remove(wo.kode);
    else
        drafCatatan.insert(wo.kode, masukan->text());
    masukan->setText(drafCatatan.take(kodeBaru));
}

// Drops a note once it is recorded, but only if the draft still matches what was sent. If "cek
// rem" was sent and the field now reads "cek rem depan", the text stays. When the user has moved
// to another work order, the stored draft is compared instead of the field.
void PanelWo::Isi::lepasDrafCatatan(const QString &kode, const QString &teks) {
    if (kode != wo.kode) {
        if (drafCatatan.value(kode).trimmed() == teks)
            drafCatatan.remove(kode);
    } else if (masukan->text().trimmed() == teks) {
        masukan->clear();
    }
}

QCoro::Task<void> PanelWo::Isi::kirimCatatanBaru() {
    QPointer<PanelWo> diri(panel);
    // Code and text are taken before the wait, because the user may switch work orders or go on
    // typing while the note is sent.
    const QString kode = wo.kode;
    const QString teks = masukan->text().trimmed();
    if (teks.isEmpty() || mengirimCatatan)
        co_return;
    mengirimCatatan = true;
    kirim->setEnabled(false);
    bool tercatat = false;
    try {
        co_await wo_api::kirimCatatanWo(wo, teks);
        tercatat = true;
    } catch (...) {
        if (diri)
            kabari(pesan_galat::teks(std::current_exception()), true);
    }
    if (!diri)
        co_return;
    // A note that is not recorded stays to be sent again, with its work order.
    if (tercatat)
        lepasDrafCatatan(kode, teks);
    // Released after success and failure alike, so that a failed note can be sent again.
    mengirimCatatan = false;
    kirim->setEnabled(true);
    co_await muatCatatan();
}

QCoro::Task<void> PanelWo::Isi::muatCatatan() {
    if (!server)
        co_return;
    QPointer<PanelWo> diri(panel);
    // Numbers each load so that a later one overrules it. If load 4 is still waiting when load 5
    // starts, the reply to 4 finds 5 in nomorCatatan and stops, leaving the loading state for 5 to
    // end.
    const quint64 nomor = ++nomorCatatan;
    // A copy, since wo may change during the wait; it is also what the reply is checked against.
    const WorkOrder untuk = wo;
    memuatCatatan = true;
    bangunCatatan();
    std::optional<QList<CatatanWo>> hasil;
    try {
        hasil = co_await wo_api::muatCatatanWo(untuk);
    } catch (...) {
    }
    // Only the latest load for the work order shown: a late reply for the previous one
    // must not fill this one's notes.
    if (!diri || nomor != nomorCatatan || wo.kode != untuk.kode)
        co_return;
    // A failed load leaves catatan as it was, and the loading state still ends.
    if (hasil)
        catatan = *hasil;
    memuatCatatan = false;
    bangunCatatan();
}
