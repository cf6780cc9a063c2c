#pragma once
// The payment dialog's method entries: the method chips and under them the chosen method's
// panel (the reference block while the accounts and terminals load, cash, bank account, card,
// bank fee, credit terms), each panel made the first time it is to show. The choices are the
// dialog's state: the entries show what they are given and tell what the cashier picks or types.

#include "data/api/kasir_api.h"
#include "models/kasir.h"
#include "screens/bagian_dialog.h"
#include "utils/desimal.h"
#include "widgets/letak_tunda.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class Putaran;
struct Palet;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bagian_pembayaran {
class ChipMetode;
class KolomAfiks;
} // namespace bagian_pembayaran

namespace dialog_kasir {
class PilihChip;
} // namespace dialog_kasir

class IsianPembayaran : public QWidget {
public:
    // What the cashier's clicks and keys ask of the dialog.
    struct Aksi {
        std::function<void(MetodeBayar)> pilihMetode;
        std::function<void(const AkunBank &)> pilihAkun;
        std::function<void(const MesinEdc &)> pilihEdc;
        std::function<void(bool kredit)> pilihKredit;
        std::function<void(bool bankLain)> pilihBankLain;
        std::function<void(int hari)> pilihTempo;
        // The cashier typed a fee percent of their own.
        std::function<void()> mdrDiketik;
        // The cash amount, the card digits or the approval code changed.
        std::function<void()> diketik;
        std::function<void()> muatUlangRef;
        // The first widget after the entries that Tab stops at: a part made later goes
        // before it.
        std::function<QWidget *()> tabBerikut;
    };
    // What the dialog's state says the entries show.
    struct Tampil {
        MetodeBayar metode = MetodeBayar::tunai;
        std::optional<AkunBank> akun;
        std::optional<MesinEdc> edc;
        bool kredit = false;
        bool bankLain = false;
        std::optional<int> hariTempo;
        bool mdrDiubah = false;
        // The fee percent the choices give; the field shows it unless the cashier typed one.
        double persenBawaan = 0;
        // What is left to pay after the deposits.
        qint64 sisa = 0;
        bool adaPelanggan = false;
        // The accounts and terminals: the server's once loaded, the samples in design mode.
        bool online = false;
        std::optional<RefBayar> ref;
        bool memuatRef = false;
        std::optional<QString> galatRef;
        // The payment in doubt, whose details a panel shows when it is made.
        std::optional<Pembayaran> ragu;
    };

    IsianPembayaran(Aksi aksi, QWidget *induk);

    void tampilkan(Tampil t);
    // The account and terminal chips of the panels made so far, after the references came
    // or the method changed (the accounts carry the accent and heading of QRIS or transfer).
    void bangunPilihan(Tampil t);
    // The default fee percent in the fee field, once it is made.
    void aturMdr(double persen);

    // What the cashier typed; empty where its panel has not been made (it never showed).
    QString teksUang() const;
    // The cash amount; 0 while it cannot be read.
    qint64 uang() const;
    desimal::Bacaan mdrBacaan() const;
    QString kartu4() const;
    QString kodeApproval() const;
    QString pic() const;
    QString noPo() const;

    // The fields the dialog hands the keyboard to; none before their panel is made.
    QLineEdit *kolomUang() const;
    QLineEdit *kolomKartu4() const;
    // Where the keyboard starts when the method's field cannot take it: the chosen method's
    // chip, else the first of the entries; each only where `bisa` allows it.
    QWidget *masukanPertama(const std::function<bool(const QWidget *)> &bisa) const;

private:
    qint64 sisa() const { return t_.sisa; }
    QList<AkunBank> daftarAkun() const;
    QList<MesinEdc> daftarEdc() const;
    bool blokRefTampil() const;

    QWidget *buatBarisMetode();
    QWidget *tabSesudah(const QWidget *panel) const;
    template <typename T> bool tampilkan(T *&bagian, bool tampil, void (IsianPembayaran::*buat)());
    void buatBlokRef();
    void buatPanelTunai();
    void buatPanelBank();
    void buatPanelKartu();
    void buatPanelMdr();
    void buatPanelTempo();
    void bangunAkun();
    void bangunMesin();

    void segarkanRef();
    void segarkanTunai(const Palet &w);
    void segarkanBank();
    void segarkanKartu();
    void segarkanTempo();
    void segarkanMdr(const Palet &w);

    Aksi aksi_;
    Tampil t_;

    QWidget *barisMetode_ = nullptr;
    QList<bagian_pembayaran::ChipMetode *> chipMetode_;
    // The panels' places, in the order they stand.
    letak_tunda::Letak letakRef_;
    letak_tunda::Letak letakTunai_;
    letak_tunda::Letak letakBank_;
    letak_tunda::Letak letakKartu_;
    letak_tunda::Letak letakMdr_;
    letak_tunda::Letak letakTempo_;
    QWidget *blokRef_ = nullptr;
    Putaran *putaranRef_ = nullptr;
    QLabel *galatRefLabel_ = nullptr;
    QPushButton *cobaLagi_ = nullptr;
    QWidget *panelTunai_ = nullptr;
    bagian_pembayaran::KolomAfiks *uang_ = nullptr;
    QLabel *labelHasil_ = nullptr;
    QLabel *nilaiHasil_ = nullptr;
    QWidget *panelBank_ = nullptr;
    QLabel *belumAdaBank_ = nullptr;
    QLabel *judulBank_ = nullptr;
    QGridLayout *chipBank_ = nullptr;
    QList<std::pair<QString, bagian_dialog::PilihChip *>> chipAkun_;
    QWidget *panelKartu_ = nullptr;
    QLabel *belumAdaEdc_ = nullptr;
    QWidget *isiKartu_ = nullptr;
    QGridLayout *chipEdc_ = nullptr;
    QList<std::pair<QString, bagian_dialog::PilihChip *>> chipMesin_;
    bagian_dialog::PilihChip *chipDebit_ = nullptr;
    bagian_dialog::PilihChip *chipKredit_ = nullptr;
    bagian_dialog::PilihChip *chipBankSendiri_ = nullptr;
    bagian_dialog::PilihChip *chipBankLain_ = nullptr;
    QLineEdit *kartu4_ = nullptr;
    QLineEdit *approval_ = nullptr;
    QWidget *panelMdr_ = nullptr;
    bagian_pembayaran::KolomAfiks *mdr_ = nullptr;
    QLabel *catatanMdr_ = nullptr;
    QWidget *panelTempo_ = nullptr;
    QLabel *tanpaPelanggan_ = nullptr;
    QList<std::pair<int, bagian_dialog::PilihChip *>> chipHari_;
    QLineEdit *pic_ = nullptr;
    QLineEdit *noPo_ = nullptr;
};
