#pragma once
// The cashier's point-of-sale page: a keyboard-driven screen in two columns. On the
// left the header (title, shop name, catalogue search, saved bills, history, manual
// item), the no-cash-session warning, the work-order bay strip and the catalogue; on
// the right, 384 wide, the bill panel.
// It stays whole past 1,000 lines: it is the one interface the cashier's panels read, and its
// actions on the whole bill share its state.
//
// The screen is the hub its panels share: it holds the direct-sale bill (see NotaKasir)
// and knows which bill is on screen (the direct-sale bill, a work-order bill, or a resumed
// saved bill that became the direct-sale bill), the chosen payment method and the
// saved-bill count, and it runs the actions on the bill as a whole. The panels are
// widgets of their own (kasir_nota, kasir_katalog, kasir_antrean) that read the
// screen's state through this interface and follow its signals.
//
// Every action that awaits checks afterwards that the screen still exists; a panel
// that starts one holds the screen by QPointer.

#include "models/kasir.h"
#include "models/pengguna.h"
#include "models/work_order.h"

#include <QColor>
#include <QLabel>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

struct Aksen;
class KolomCari;
class NotaDraft;
class PanelKatalog;
class PanelNota;
class QTimer;

// What the catalogue shows: its tab (a kind of item, or the packages) and the search text.
struct TampilanKatalog {
    JenisItem jenis = JenisItem::jasa;
    bool paket = false;
    QString cari;
};

// The cashier's direct-sale bill, held apart from the screen that shows it. The shell
// keeps one for its user, so that the bill under construction waits while the cashier is
// on another page and stays when the screen is built afresh for new permissions; it goes
// with the shell (sign-out, another user). The catalogue's tab and search stay with it.
struct NotaKasir {
    NotaKasir();
    ~NotaKasir();
    std::unique_ptr<NotaDraft> langsung;
    TampilanKatalog katalog;
};

class KasirDesktop : public QWidget {
    Q_OBJECT
public:
    // A screen with a direct-sale bill of its own.
    KasirDesktop(Pengguna pengguna, std::function<void()> onLihatAntrean,
                 std::function<void()> onRiwayat, QWidget *induk = nullptr);
    // A screen showing the direct-sale bill kept in `nota`.
    KasirDesktop(Pengguna pengguna, std::function<void()> onLihatAntrean,
                 std::function<void()> onRiwayat, std::shared_ptr<NotaKasir> nota,
                 QWidget *induk = nullptr);
    ~KasirDesktop() override;

    const Pengguna &pengguna() const { return pengguna_; }
    // Server mode: the global API client existed when the screen was made.
    bool online() const { return online_; }
    // The user may save bills and take payment ("kasir.create").
    bool boleBayar() const;

    // The bill on screen.
    NotaDraft &draft() const { return *draft_; }
    // The direct-sale bill (also a resumed saved bill); the catalogue prices follow
    // its vehicle kind.
    NotaDraft &langsung() const { return *nota_->langsung; }
    bool notaWo() const;
    // The catalogue's tab and search, kept for the next screen built for this bill.
    TampilanKatalog &tampilanKatalog() const { return nota_->katalog; }

    MetodeBayar metode() const { return metode_; }
    void setMetode(MetodeBayar metode);
    // The saved-bill count of the header badge: what the server held at the latest read
    // (0 for a user who may not save bills).
    int jumlahDraft() const;

    // A short notice: 380 wide, 1.6 s (3.2 s for an error). Nothing once the screen is
    // no longer shown.
    void toast(const QString &judul, const QString &sub = {}, bool galat = false);
    // A bill whose payment is in doubt takes no edit until the payment is settled: true
    // = refused, and the cashier is told why.
    bool tolakUbah(const NotaDraft &nota);

    // The bill header's empty / new-bill action: empties a direct-sale bill, leaves a
    // work-order bill for the direct-sale bill.
    void kosongkan();
    // F7 and "Simpan Nota".
    QCoro::Task<void> simpanNota();
    // The header button "Nota Tersimpan".
    QCoro::Task<void> bukaNotaTersimpan();
    // F4 and the summary's discount button.
    QCoro::Task<void> diskon();
    // Reads the saved bills again for the header badge's count; failures keep the count.
    QCoro::Task<void> segarkanJumlahDraft();
    // F9 and the pay button (kasir_bayar::bayar).
    QCoro::Task<void> bayar();
    // Reloads the catalogue (server mode).
    QCoro::Task<void> muatKatalog();

    // Makes a work order the bill on screen (built afresh from the value given, or its bill
    // as it was paid when a payment of it is in doubt).
    void muatWo(const WorkOrder &wo);
    // Brings back the oldest bill whose payment is in doubt and that no bill holds (after a
    // sign-out or a restart, or a work-order bill let go), as it was paid and locked, and
    // tells the cashier; only onto an empty direct-sale bill, so nothing typed is replaced.
    // Server mode, for a user who may take payment.
    void pulihkanRagu();
    // Takes a work order waiting in wo_state::woUntukKasir, emptying the slot first.
    void ambilWoDariLuar();
    // Shows the direct-sale bill again.
    void kembaliKeLangsung();
    // Empties the voucher field and its refusal text (the bill panel's).
    void bersihkanVoucher();
    // Switches the shell to the queue board.
    void lihatAntrean();

    KolomCari *kolomCari() const { return cari_; }
    PanelNota *panelNota() const { return panelNota_; }
    PanelKatalog *panelKatalog() const { return panelKatalog_; }

Q_SIGNALS:
    // draft() now refers to another bill (also when the bill on screen was rebuilt).
    void draftDiganti();
    void metodeBerubah();
    void jumlahDraftBerubah();

private:
    void showEvent(QShowEvent *e) override;

    QWidget *buatKepala();
    void pasangTombolFungsi();
    void mulai();
    QCoro::Task<void> muatToko();
    void perbaruiNamaToko();
    void perbaruiTombolKepala();
    void perbaruiLencanaDraft();
    // The function keys act only while the screen is shown and no dialog is open.
    bool bolehTombolFungsi() const;
    void escape();
    // The focus rule: schedules one check for when control is back in the event loop.
    void pulihkanFokus();
    void periksaFokus();
    // A bill that leaves the screen goes once control is back in the event loop: the
    // action that replaced it may still be using it.
    void buangNanti(std::unique_ptr<NotaDraft> nota);
    // `nota` becomes the work-order bill on screen / the direct-sale bill.
    void tampilkanNotaWo(std::unique_ptr<NotaDraft> nota);
    void gantiLangsung(std::unique_ptr<NotaDraft> nota);
    // A notice about a payment in doubt, long enough to be read.
    void beritahu(const QString &judul, const QString &sub);

    Pengguna pengguna_;
    std::function<void()> onLihatAntrean_;
    std::function<void()> onRiwayat_;
    bool online_;
    std::shared_ptr<NotaKasir> nota_;   // the direct-sale bill
    std::unique_ptr<NotaDraft> notaWo_; // the work-order bill while one is on screen
    NotaDraft *draft_;
    MetodeBayar metode_ = MetodeBayar::tunai;
    KolomCari *cari_ = nullptr;
    PanelNota *panelNota_ = nullptr;
    PanelKatalog *panelKatalog_ = nullptr;
    QWidget *namaToko_ = nullptr;
    QWidget *tombolItemManual_ = nullptr;
    QLabel *lencanaDraft_ = nullptr; // null without "kasir.create"
    QTimer *timerWo_ = nullptr;      // null unless it reloads work orders
    bool sudahTampil_ = false;
    bool fokusTertunda_ = false;
    QMetaObject::Connection dengarWo_;
    QMetaObject::Connection dengarFokus_;
};

// Small views and a text function shared by the panels of the cashier screen.
namespace kasir_desktop {

// Why a bill whose payment is in doubt cannot be changed, and how to settle it.
extern const QString teksNotaRagu;
// The notice of a bill whose payment is in doubt brought back: what it means, and how
// many more wait (`sisa`).
extern const QString judulNotaKembali;
QString teksNotaKembali(qsizetype sisa);
// The notice when bills whose payment is in doubt wait and none could come back.
QString judulNotaMenunggu(qsizetype jumlah);
extern const QString teksNotaMenunggu;
// The notice when a work-order bill whose payment is in doubt is closed.
QString judulTutupWoRagu(const QString &kodeWo);
extern const QString teksTutupWoRagu;

// A grey key-cap chip showing a key name such as "F2"; it does not react.
class Kbd : public QLabel {
    Q_OBJECT
public:
    explicit Kbd(const QString &tombol, QWidget *induk = nullptr);

private:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace kasir_desktop
