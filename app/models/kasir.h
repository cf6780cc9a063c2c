#pragma once
// The value records of selling: bill lines, catalogue entries, customers,
// bill discounts, payment accounts and terminals, payments.

#include "models/work_order.h"
#include "utils/grosir.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

enum class ModeDiskon { persen, rupiah };
enum class CakupanDiskon { semua, jasa, part };
enum class MetodeBayar { tunai, qris, kartu, transfer, tempo };
enum class JenisUnit { motor, mobil };

// One line of a bill or of a recorded sale. Immutable by convention: changes
// are copies (salin and the pricing copies below).
struct ItemNota {
    QString nama;
    JenisItem jenis = JenisItem::part;
    qint64 harga = 0;
    double qty = 1;
    std::optional<qint64> id;
    std::optional<ModeDiskon> mode;
    double nilai = 0;
    std::optional<qint64> diskonTetap; // when set it wins over mode/nilai, even at 0
    bool manual = false;
    std::optional<qint64> batasStok;
    std::optional<qint64> paketId;
    std::optional<QString> paketNama;
    std::optional<qint64> hargaNormal;
    std::optional<qint64> hargaList;
    QList<TingkatGrosir> tingkat;
    bool grosirOtomatis = false;
    bool grosirDihapus = false;
    bool dd = false;
    std::optional<QString> ddTipe;
    double ddNilai = 0;

    bool operator==(const ItemNota &) const = default;

    qint64 kotor() const;
    qint64 diskon() const;
    std::optional<QString> labelDiskon() const;
    QString labelOtomatis() const;

    bool bisaGrosir() const;
    // The rupiah line discount that needs no permission.
    qint64 rupiahBebas() const;
    ItemNota sinkronGrosir() const;
    ItemNota denganDiskon(std::optional<ModeDiskon> mode, double nilai) const;
    ItemNota denganInfoGrosir(const InfoGrosir &info) const;

    // A field left absent keeps its value. mode and nilai change only with
    // ubahDiskon; then an absent mode clears the discount (nilai 0). nama, jenis,
    // id, diskonTetap, manual, paketId and paketNama never change by copying.
    struct Salin {
        std::optional<std::optional<qint64>> batasStok;
        std::optional<bool> dd;
        std::optional<double> ddNilai;
        std::optional<std::optional<QString>> ddTipe;
        std::optional<bool> grosirDihapus;
        std::optional<bool> grosirOtomatis;
        std::optional<qint64> harga;
        std::optional<std::optional<qint64>> hargaList;
        std::optional<std::optional<qint64>> hargaNormal;
        std::optional<ModeDiskon> mode;
        std::optional<double> nilai;
        std::optional<double> qty;
        std::optional<QList<TingkatGrosir>> tingkat;
        bool ubahDiskon = false;
    };
    ItemNota salin(const Salin &s) const;

private:
    std::optional<DiskonOtomatis> diskonOtomatisBaris() const;
    bool diskonIkutOtomatis(const DiskonOtomatis &a) const;
};

// A catalogue entry offered to a bill.
struct ItemKatalog {
    QString kunci;
    QString nama;
    JenisItem jenis = JenisItem::part;
    qint64 harga = 0;
    std::optional<qint64> stok;
    qint64 dipesan = 0;
    std::optional<qint64> id;
    std::optional<QString> grup;
    std::optional<qint64> hargaList;
    QList<TingkatGrosir> tingkat;
    bool dd = false;
    std::optional<QString> ddTipe;
    double ddNilai = 0;
};

struct Pelanggan {
    QString kunci;
    QString nama;
    QString telepon = QStringLiteral("-");
    QString tier = QStringLiteral("Umum");
    qint64 diskonPersen = 0;
    std::optional<qint64> idApi;
};

// A bill-level discount, chosen by hand with a reason or given by a voucher.
struct DiskonManual {
    ModeDiskon mode = ModeDiskon::persen;
    qint64 nilai = 0;
    CakupanDiskon cakupan = CakupanDiskon::semua;
    std::optional<QString> labelAlasan;
    std::optional<QString> kodeVoucher;
    std::optional<qint64> idAlasan;

    bool operator==(const DiskonManual &) const = default;

    QString label() const;
};

struct AkunBank {
    QString kunci;
    QString bank;
    QString noRekening;
    QString namaRekening;
    std::optional<qint64> id;
    double qrisMdrPersen = 0;
    qint64 qrisMdrMin = 0;

    bool operator==(const AkunBank &) const = default;
};

struct MesinEdc {
    QString kunci;
    QString label = QStringLiteral("EDC");
    std::optional<qint64> id;
    double mdrDebit = 0;
    double mdrKredit = 0;
    double mdrDebitLain = 0;
    double mdrKreditLain = 0;

    bool operator==(const MesinEdc &) const = default;
};

struct Pembayaran {
    MetodeBayar metode = MetodeBayar::tunai;
    qint64 jumlah = 0;
    qint64 kembalian = 0;
    std::optional<AkunBank> akunBank;
    std::optional<MesinEdc> mesinEdc;
    std::optional<QString> kartu4;
    std::optional<QString> kodeApproval;
    std::optional<QString> tipeKartu;
    std::optional<QString> cakupanKartu;
    std::optional<double> mdrPersen;
    std::optional<QDateTime> jatuhTempo;
    std::optional<QString> picTempo;
    std::optional<QString> noPoTempo;
    bool lunasDariUangMuka = false;

    bool operator==(const Pembayaran &) const = default;
};

// An account through which the money of a return moves.
struct AkunUang {
    QString label;
    bool tunai = false;
    std::optional<qint64> idAkun;
};

namespace kasir {

// Wire codes. A reader of an unknown code takes the documented fallback.
QString kodeModeDiskon(ModeDiskon m);                              // "persen" / "nominal"
std::optional<ModeDiskon> modeDiskonDariKode(const QString &kode); // "persen"/"nominal", else none
QString kodeCakupan(CakupanDiskon c);                              // "all" / "jasa" / "part"
CakupanDiskon cakupanDariKode(const QString &kode);
QString kodeMetode(MetodeBayar m);               // "cash", "qris", ...
MetodeBayar metodeDariKode(const QString &kode); // unknown -> tunai
QString labelMetode(MetodeBayar m);              // "Tunai", "QRIS", ...
QString kodeUnit(JenisUnit u);                   // "motor" / "mobil"
JenisUnit unitDariKode(const QString &kode);     // "mobil" -> mobil, else motor
QString labelUnit(JenisUnit u);                  // "Motor" / "Mobil"

} // namespace kasir
