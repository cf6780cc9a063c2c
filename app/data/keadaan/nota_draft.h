#pragma once
// The bill being edited: the cashier's direct sale, the bill of a work order
// taken over for payment, a bill resumed from the saved bills, and the line
// list of the new-work-order dialog. It enforces the edit rules (stock limits,
// quantity steps and caps, package lines, the locks of a work-order bill),
// gives the totals and converts itself to and from the saved-bill cart.
// It stays whole past 1,000 lines: the edit rules act on one line list and one lock state, and
// apart would reach into each other's members.
//
// Observable: every mutator that acts emits berubah() once, also when the
// result equals the old state; a call that is ignored or refused emits
// nothing. The screen or dialog that creates a bill owns it.
//
// A payment whose outcome is unknown stays with the bill (BayarRagu): until it is
// settled every edit is refused, so that the next payment posts exactly what the server
// may already have recorded. It is kept in the journal of writes in doubt with the bill
// as it was paid (PenahanRagu), so that the bill comes back after a sign-out or a restart.

#include "data/api/paket_katalog.h"
#include "data/ragu/jurnal_ragu.h"
#include "models/kasir.h"
#include "models/work_order.h"
#include "utils/grosir.h"
#include "utils/json_tulis.h"
#include "utils/nota_hitung.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A payment of a bill that may have been recorded: what was posted, sent again unchanged
// by every later payment of the bill (the server answers a repeat of its client request
// id with the sale it recorded).
// A deposit a payment applies: the dialog's caption of it and the amount taken from it.
struct UangMukaDipakai {
    qint64 id = 0;
    QString judul;
    qint64 jumlah = 0;

    bool operator==(const UangMukaDipakai &) const = default;
};

struct BayarRagu {
    json_tulis::Objek badan; // carries the client request id
    Pembayaran rekam;
    TotalNota total;
    qint64 uangMuka = 0;
    // The deposits the body applies, as they stood when it was posted: the server's list
    // shows what is left of them once the sale went through.
    QList<UangMukaDipakai> dipakai;

    bool operator==(const BayarRagu &) const = default;
};

// Holds the payment in doubt of a bill and keeps it in the journal of writes in doubt
// (jurnal_ragu, kind "penjualan") with the bill as it was paid, so that the doubt outlives
// the bill, the session and the process. Every bill built for the same work order shares
// one, and a payment whose bill went while it ran gives its outcome here. While a holder
// lives it holds its journal entry, so that no other bill of this process brings it back;
// once it goes, the entry waits for the next cashier screen or the work order's next bill.
class PenahanRagu : public QObject {
    Q_OBJECT

public:
    PenahanRagu() = default;

    const std::optional<BayarRagu> &ragu() const { return ragu_; }
    // When the payment held was first posted, on the server's clock; invalid when none is
    // held. A retry is the same attempt: a sale recorded since then may be its own.
    const QDateTime &mulai() const { return mulai_; }
    // Before `bayar` is posted for the bill whose journal form is `nota` (NotaDraft::keJurnal),
    // starting at `mulai` (on the server's clock): both are written to the journal, named by
    // the bill's total and first lines. A retry of the payment in doubt has its entry there,
    // and keeps its first start.
    void catat(const QJsonObject &nota, const BayarRagu &bayar, const QDateTime &mulai);
    // The outcome of the post: an unknown one is held and its entry kept; none (a readable
    // reply or a refusal) removes the entry.
    void setel(std::optional<BayarRagu> ragu);

Q_SIGNALS:
    void berubah();

private:
    friend class NotaDraft;

    std::optional<BayarRagu> ragu_;
    QDateTime mulai_;
    jurnal_ragu::Pegangan pegangan_; // the journal's entry of ragu_
};

// What a bill whose payment is in doubt belongs to, as its journal entry tells: a work
// order, a saved bill, or neither (a direct sale).
struct TautanRagu {
    std::optional<QString> kodeWo;
    std::optional<qint64> draftId;
};

class NotaDraft : public QObject {
    Q_OBJECT

public:
    // A direct-sale bill: no lines, no customer, no discount, motor, no links.
    static std::unique_ptr<NotaDraft> langsung();
    // The locked bill of a work order, one line per work-order item; in server mode, when a
    // payment of it is in doubt that no bill holds, its bill as it was paid (kembalikanRagu).
    static std::unique_ptr<NotaDraft> dariWo(const WorkOrder &wo);
    // A direct-sale bill rebuilt from a saved cart. Throws GalatBaca when a
    // member that must be a number or a text is something else.
    static std::unique_ptr<NotaDraft> dariCart(const QJsonObject &cart);
    // The bill of the oldest payment in doubt of the branch signed in that no bill of this
    // process holds and whose links `cocok` takes (any when not given): rebuilt as it was
    // paid (lines, customer, discount, vehicle kind, its work order or saved bill) and
    // holding that payment, so that it is locked and posts the same body. Null when there
    // is none.
    static std::unique_ptr<NotaDraft>
    kembalikanRagu(const std::function<bool(const TautanRagu &)> &cocok = {});
    // How many payments in doubt of the branch signed in wait with no bill holding them.
    static qsizetype jumlahRaguTertunda();
    // Whether a payment of the saved bill `id` is in doubt, held by a bill or not.
    static bool draftRagu(qint64 id);

    // Set = a work-order bill, on which quantities, line discounts, removals,
    // the customer and the vehicle kind cannot change.
    const std::optional<QString> &kodeWo() const { return kodeWo_; }
    const std::optional<QString> &label() const { return label_; }
    const std::optional<qint64> &woId() const { return woId_; }
    QList<ItemNota> items() const { return items_; }
    const std::optional<Pelanggan> &pelanggan() const { return pelanggan_; }
    const std::optional<DiskonManual> &diskonManual() const { return diskonManual_; }
    JenisUnit unit() const { return unit_; }
    const std::optional<qint64> &draftId() const { return draftId_; }
    const std::optional<QString> &draftLabel() const { return draftLabel_; }
    // The client request id of a saved bill's payment, kept in its cart: one per saved bill,
    // whichever desk pays it, so that two desks paying it make one sale.
    const std::optional<QString> &idBayar() const { return idBayar_; }

    // The payment in doubt; none = the bill may be edited and paid afresh.
    const std::optional<BayarRagu> &bayarRagu() const { return ragu_->ragu(); }
    // The holder of that doubt; every change of it is a change of the bill.
    std::shared_ptr<PenahanRagu> penahanRagu() const { return ragu_; }

    TotalNota total() const;
    // The totals before the bill's own discount (after the line and customer discounts): the
    // base a bill discount is taken from.
    TotalNota totalSebelumDiskonNota() const;
    // 1 per service line plus the whole units of every part line.
    qint64 jumlahItem() const;
    // The quantity of the first line outside packages with exactly that name; 0 when none.
    double qtyDi(const QString &nama) const;

    // One unit of a catalogue item, merged into its line when there is one;
    // false = refused by stock (or by a payment in doubt), nothing changed.
    bool tambah(const ItemKatalog &k);
    void tambahManual(qint64 harga, JenisItem jenis, const QString &nama, double qty);
    // Checks nothing: ask galatTambahPaket first.
    void tambahPaket(const DetailPaket &paket);
    // Why the package may not be added; none = it may.
    std::optional<QString> galatTambahPaket(const DetailPaket &paket) const;
    void setDiskonBaris(int i, std::optional<ModeDiskon> mode, double nilai);
    // True also when nothing changed (locked bill, index outside the lines);
    // false only when the stock limit refuses.
    bool tambahLangkah(int i);
    void kurangiLangkah(int i);
    bool ubahQty(int i, double delta);
    void setQtyFrt(int i, double qty);
    // A package line takes the whole package with it.
    void hapusBaris(int i);
    // Keeps the vehicle kind and the work-order link; drops the saved-bill link and its
    // payment's request id.
    void kosongkan();
    void setPelanggan(std::optional<Pelanggan> pelanggan);
    void setDiskon(std::optional<DiskonManual> diskon);
    // Only the part lines outside packages survive a change of vehicle kind.
    void setUnit(JenisUnit unit);
    void pasangDraft(qint64 id, std::optional<QString> label);
    // Gives the bill its payment's request id when it has none (a bill saved for the first
    // time, or one an older version saved), or a new one when `baru` (saved as a new bill:
    // its payment is another intent). Tells nobody: the cart changes, not what is shown.
    void siapkanIdBayar(bool baru = false);
    // Takes the payment's request id that `cart` carries (a save of this bill taken over from
    // the journal), so that its retry sends what the attempt sent.
    void ambilIdBayar(const QJsonObject &cart);
    // The lines, customer, discount and vehicle kind of a saved cart, as dariCart reads them
    // (and throws); the links stay, and so does the payment's request id unless the cart
    // carries one. A customer the cart names as the bill has it stays as it
    // is. Refused on a work-order bill and while a payment is in doubt.
    void isiDariCart(const QJsonObject &cart);
    void terapkanInfoGrosir(const QHash<qint64, InfoGrosir> &info);

    // The saved cart: in its documented key order, as the saved bill's body carries it,
    // and the same as an object for readers.
    json_tulis::Objek keCartUrut() const;
    QJsonObject keCart() const;
    // The bill as the journal keeps it beside a payment posted for it: the saved cart, and
    // what the cart does not carry (the customer as it is, the fixed discounts of a work
    // order's lines, the work-order and saved-bill links).
    QJsonObject keJurnal() const;

Q_SIGNALS:
    void berubah();

private:
    NotaDraft() = default;

    // The bill and its payment of a journal entry's contents; null when this version
    // cannot read them.
    static std::unique_ptr<NotaDraft> bacaJurnal(const QJsonObject &isi);
    // The holder of the bill's payment in doubt; its changes are the bill's.
    void aturPenahan(std::shared_ptr<PenahanRagu> penahan);
    bool notaWo() const { return kodeWo_.has_value(); }
    bool dikunciBayar() const { return ragu_->ragu().has_value(); }
    bool adaBaris(int i) const { return i >= 0 && i < items_.size(); }
    // The catalogue line that a new unit of k joins; -1 when none.
    qsizetype indeksKatalog(const ItemKatalog &k) const;
    // The link of the next package without a server id: negative, so it never
    // meets a server id, and distinct, so removing one package leaves the others.
    qint64 paketLokalBaru() { return --paketLokalTerakhir_; }

    std::optional<QString> kodeWo_;
    std::optional<QString> label_;
    std::optional<qint64> woId_;
    QList<ItemNota> items_;
    std::optional<Pelanggan> pelanggan_;
    std::optional<DiskonManual> diskonManual_;
    JenisUnit unit_ = JenisUnit::motor;
    std::optional<qint64> draftId_;
    std::optional<QString> draftLabel_;
    std::optional<QString> idBayar_;
    qint64 paketLokalTerakhir_ = 0;
    std::shared_ptr<PenahanRagu> ragu_;
};
