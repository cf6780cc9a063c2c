#pragma once
// The actions of the work-order panel: its stage changes, the edits through its dialogs,
// the ticks, the mechanic notes and the prints. They run on the panel's state,
// `PanelWo::Isi`, which is declared here: the panel's parts (panel_wo.cpp) are built from
// the same state.

#include "data/api/master_wo_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "screens/work_order/kartu_kirim.h"
#include "screens/work_order/panel_wo.h"
#include "services/cetak_wo.h"
#include "services/layanan.h"
#include "utils/teramati.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SeksiUangMuka;

namespace aksi_panel_wo {

// A short notice of the panel, in front of `konteks`.
void kabari(QWidget *konteks, const QString &teks, bool galat);

// Prints are not bound to a panel: one runs at a time in the whole application, and it
// finishes after the panel that started it has gone.
Teramati<bool> &cetakBerjalan();

// Prints `dokumen` of a fresh copy of `ditampilkan`; the outcome's notice goes to the
// panel when it is still there, else to the page it was on.
QCoro::Task<void> cetak(WorkOrder ditampilkan, cetak_wo::DokumenWo dokumen, QPointer<QWidget> panel,
                        QPointer<QWidget> halaman);

} // namespace aksi_panel_wo

// What the panel shows, its flags and its parts: built in panel_wo.cpp, acted on here.
struct PanelWo::Isi {
    PanelWo *panel;
    WorkOrder wo;
    Pengguna pengguna;
    std::function<void()> tutup;
    std::function<void()> bayar;
    int lebar;
    const bool server = layanan::adaServer();

    QList<CatatanWo> catatan{};
    // The notes typed and not sent of the other work orders shown, by code: a note belongs
    // to the work order it was typed for.
    QHash<QString, QString> drafCatatan{};
    bool memuatCatatan = false;
    quint64 nomorCatatan = 0; // of the latest notes load
    bool mengirimCatatan = false;
    bool aksiBerjalan = false;
    bool aksiTerkirim = false; // the running stage action has sent its change
    bool tahapRagu = false;

    // Rebuilt parts.
    QWidget *kepala = nullptr;
    QWidget *rincian = nullptr;
    QWidget *judulCatatan = nullptr;
    QWidget *daftarCatatan = nullptr;
    QWidget *barisAksi = nullptr;
    QWidget *barisBawah = nullptr;
    // Parts that stay: their state (scroll, typed note, deposits) must survive rebuilds.
    QVBoxLayout *tataKartu = nullptr;
    // The action rows and the print row: under the body, or at the end of it in a short panel.
    QWidget *kaki = nullptr;
    QVBoxLayout *tataKaki = nullptr;
    bool kakiDiGulir = false;
    QScrollArea *gulir = nullptr;
    QVBoxLayout *tataGulir = nullptr;
    QPointer<SeksiUangMuka> seksi{};
    // Of the details shown now.
    QList<QAbstractButton *> kotakCentang{};
    QList<QAbstractButton *> tautanTerbuka{};
    QLabel *judulItem = nullptr;
    QWidget *blokCatatan = nullptr;
    QVBoxLayout *tataCatatan = nullptr;
    QWidget *barisMasukan = nullptr;
    QLineEdit *masukan = nullptr;
    QPushButton *kirim = nullptr;

    QList<AksiWo> aksiTersedia() const {
        if (wo_api::tahapBelumPasti(wo.kode))
            return {};
        return wo_state::aksiUntukDesktop(wo, pengguna);
    }
    bool sibuk() const { return wo_api::woSibuk().nilai() || aksiBerjalan; }
    bool ringkas() const;

    void bangunKerangka();
    // Everything from the work order: on every new value, user or width.
    void bangun();
    // Only what the busy flags, the print flag, an unknown stage and the width change: the
    // action rows, and whether edits and ticks are open. The lines stay as they are.
    void segarkanSibuk();
    // Runs `ubah` keeping the focus and the scroll position.
    void pertahankan(const std::function<void()> &ubah);
    void bangunAksi();
    // Moves the action area into the body when below it the body would be too short.
    void aturTempatKaki();
    void aturAktif();
    // An edit link of the details, opened and closed by the busy flags.
    QPushButton *tautanUbah(const QString &teks, const QString &nama,
                            std::function<QCoro::Task<void>()> kerja);
    void bangunCatatan();
    QWidget *buatKepala();
    QWidget *buatRincian();
    QWidget *buatFakta(const QString &label, const QString &nilai, const QString &nama,
                       QPushButton *tautan = nullptr);
    QWidget *buatKeluhan(bool bolehUbah);
    QWidget *buatGaransi();
    QWidget *buatBarisItem(int indeks, bool bolehCentang);
    QWidget *buatJudulCatatan();
    QWidget *buatDaftarCatatan();
    QWidget *buatBarisAksi();
    QWidget *buatBarisBawah();
    void aturSeksi();

    void laksanakan(AksiWo aksi);
    QCoro::Task<void> jalankanAksi(AksiWo aksi);
    QCoro::Task<void> aksiInti(AksiWo aksi);
    QCoro::Task<void> mulaiDenganPilihan();
    QCoro::Task<void> batalkanWo();
    // The mechanic picker, whose choice `kirim` sends; gives the mechanic once it is sent.
    QCoro::Task<std::optional<MekanikMaster>> pilihMekanik(kartu_kirim::Kirim<MekanikMaster> kirim);
    QCoro::Task<void> tugaskan();
    QCoro::Task<void> ubahKeluhan();
    QCoro::Task<void> ubahOdometer();
    QCoro::Task<void> ubahItem();
    QCoro::Task<void> centang(int indeks);
    QCoro::Task<void> kirimCatatanBaru();
    QCoro::Task<void> muatCatatan();
    // Keeps the note typed for the work order shown and brings back the one of `kodeBaru`.
    void gantiDrafCatatan(const QString &kodeBaru);
    // Forgets `teks` as the unsent note of `kode` once it is recorded, unless edited since.
    void lepasDrafCatatan(const QString &kode, const QString &teks);
    // Runs `kerja` as the panel's one action of the moment.
    void jalankanSatu(std::function<QCoro::Task<void>()> kerja);
    // False, with the notice, when the work order shown has changed under a dialog so
    // that `aksi` is no longer offered, or the edit no longer allowed (`boleh`).
    bool masihBerlaku(const QString &kode, AksiWo aksi);
    using Izin = bool (*)(const WorkOrder &, const Pengguna &);
    bool masihBoleh(const QString &kode, Izin boleh);
    // The work order as the server holds it now, for an edit dialog to start from; none,
    // with the notice, when the panel has gone or the edit is no longer allowed (`boleh`).
    QCoro::Task<std::optional<WorkOrder>> salinanUntukUbah(Izin boleh);
    void sudahBerubah(const QString &kode) {
        kabari(kode + QStringLiteral(" sudah berubah. Periksa lagi."), true);
    }
    // The sender of a dialog: `kirim` while `masih` holds (which tells the user when it
    // does not, and the dialog closes); a failure is the dialog's answer.
    template <typename T>
    kartu_kirim::Kirim<T> pengirim(std::function<bool()> masih, kartu_kirim::Kirim<T> kirim);
    // The assignment of a start from the picker: the start goes on once it is made.
    QCoro::Task<std::optional<kartu_kirim::Balasan>> tugaskanUntukMulai(MekanikMaster m);
    // A stage action sent from its dialog, with `sukses` as the notice.
    QCoro::Task<std::optional<kartu_kirim::Balasan>>
    kirimTahap(std::function<QCoro::Task<void>()> kirim, QString sukses);
    // An edit sent from its dialog, made on `dasar`, the copy the dialog started from:
    // `sukses` as the notice, or `sudah` in the dialog when the work order holds it
    // already. When another desk changed what it replaces, the dialog says so and `dasar`
    // becomes the fresh copy, on which the next save makes it. After anything was sent the
    // notes load again when `catatanLagi` (the server notes every edit there).
    using Ubah = std::function<QCoro::Task<wo_api::HasilUbah>(WorkOrder)>;
    QCoro::Task<std::optional<kartu_kirim::Balasan>> kirimUbahan(Ubah ubah,
                                                                 std::shared_ptr<WorkOrder> dasar,
                                                                 QString sukses, QString sudah,
                                                                 bool catatanLagi);
    QCoro::Task<std::optional<kartu_kirim::Balasan>>
    kirimOdometer(QString teks, std::shared_ptr<WorkOrder> dasar);
    void kabari(const QString &teks, bool galat = false) {
        aksi_panel_wo::kabari(panel, teks, galat);
    }
};
