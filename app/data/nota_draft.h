#pragma once
// The bill being edited: the cashier's direct sale, the bill of a work order
// taken over for payment, a bill resumed from the saved bills, and the line
// list of the new-work-order dialog. It enforces the edit rules (stock limits,
// quantity steps and caps, package lines, the locks of a work-order bill),
// gives the totals and converts itself to and from the saved-bill cart.
//
// Observable: every mutator that acts emits berubah() once, also when the
// result equals the old state; a call that is ignored or refused emits
// nothing. The screen or dialog that creates a bill owns it.
//
// A payment whose outcome is unknown stays with the bill (BayarRagu): until it is
// settled every edit is refused, so that the next payment posts exactly what the server
// may already have recorded.

#include "data/paket_katalog.h"
#include "models/kasir.h"
#include "models/work_order.h"
#include "utils/grosir.h"
#include "utils/json_tulis.h"
#include "utils/nota_hitung.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// A payment of a bill that may have been recorded: what was posted, sent again unchanged
// by every later payment of the bill (the server answers a repeat of its client request
// id with the sale it recorded).
struct BayarRagu {
    json_tulis::Objek badan; // carries the client request id
    Pembayaran rekam;
    TotalNota total;
    qint64 uangMuka = 0;
};

class NotaDraft : public QObject {
    Q_OBJECT

public:
    // A direct-sale bill: no lines, no customer, no discount, motor, no links.
    static std::unique_ptr<NotaDraft> langsung();
    // The locked bill of a work order, one line per work-order item.
    static std::unique_ptr<NotaDraft> dariWo(const WorkOrder &wo);
    // A direct-sale bill rebuilt from a saved cart. Throws GalatBaca when a
    // member that must be a number or a text is something else.
    static std::unique_ptr<NotaDraft> dariCart(const QJsonObject &cart);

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

    // The payment in doubt; none = the bill may be edited and paid afresh.
    const std::optional<BayarRagu> &bayarRagu() const { return *ragu_; }
    // The holder of that doubt, shared by every bill built for the same work order: a
    // payment whose bill went while it ran writes its outcome there.
    std::shared_ptr<std::optional<BayarRagu>> penahanRagu() const { return ragu_; }
    // Records (or, with none, settles) the payment in doubt.
    void setBayarRagu(std::optional<BayarRagu> ragu);

    TotalNota total() const;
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
    // Keeps the vehicle kind and the work-order link; drops the saved-bill link.
    void kosongkan();
    void setPelanggan(std::optional<Pelanggan> pelanggan);
    void setDiskon(std::optional<DiskonManual> diskon);
    // Only the part lines outside packages survive a change of vehicle kind.
    void setUnit(JenisUnit unit);
    void pasangDraft(qint64 id, std::optional<QString> label);
    void terapkanInfoGrosir(const QHash<qint64, InfoGrosir> &info);

    // The saved cart: in its documented key order, as the saved bill's body carries it,
    // and the same as an object for readers.
    json_tulis::Objek keCartUrut() const;
    QJsonObject keCart() const;

Q_SIGNALS:
    void berubah();

private:
    NotaDraft() = default;

    bool notaWo() const { return kodeWo_.has_value(); }
    bool dikunciBayar() const { return ragu_->has_value(); }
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
    qint64 paketLokalTerakhir_ = 0;
    std::shared_ptr<std::optional<BayarRagu>> ragu_ = std::make_shared<std::optional<BayarRagu>>();
};
