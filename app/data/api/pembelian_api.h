#pragma once
// Direct purchases ("Pembelian Langsung"): small buys at a shop, paid from a cash or bank
// account of the workshop or advanced by the staff member, recorded as a draft with its
// lines and photos of the supplier's note and then posted. Posting moves stock and money
// on the server; the client only drafts, documents and asks for the posting.
//
// The screens reach purchases only through PembelianRepo, taken anew from pembelianRepo()
// for every operation: a server variant over the global API client, or, in design mode,
// one in-memory sample that lives as long as the process.
//
// Readers throw GalatBaca on a reply of another shape; server refusals and lost replies
// arrive as the client's ApiException unchanged.
//
// It stays whole past 1,000 lines: the server and design-mode variants answer one interface,
// and a purchase's draft, its check after a lost reply and its posting read the same records.

#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/salinan_lama.h"
#include "models/master_data.h"
#include "platform/pemilih_foto.h"
#include "utils/json_tulis.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

struct PembelianRingkas {
    qint64 id = 0;
    QString kode{};
    QString status{}; // "draft" or "posted"
    QString keperluan = QStringLiteral("stok");
    QString namaToko{};
    std::optional<QDateTime> tanggal{}; // local time
    qint64 total = 0;
    qint64 jumlahBarang = 0;

    static PembelianRingkas dariJson(const QJsonObject &o);
    bool draf() const { return status == u"draft"; }

    bool operator==(const PembelianRingkas &) const = default;
};

struct BuktiPembelian {
    qint64 id = 0;
    QString nama{};

    bool operator==(const BuktiPembelian &) const = default;
};

struct BarisBelanja {
    std::optional<qint64> idPart{}; // none: a non-catalogue item, created when posted
    QString nama{};
    std::optional<qint64> idSatuan{};
    QString satuan{};
    qint64 qty = 0;
    qint64 hargaBeli = 0; // per unit

    static BarisBelanja dariJson(const QJsonObject &o);
    BarisBelanja salin(qint64 qtyBaru) const;
    // A catalogue line {part_id, qty, cost_price}; another {manual_name, unit_id, qty,
    // cost_price}. The unit's name is the server's to know.
    json_tulis::Objek keJson() const;
    // qty × cost price; none when it does not fit qint64.
    std::optional<qint64> jumlah() const;

    bool operator==(const BarisBelanja &) const = default;
};

struct PembelianDetail {
    qint64 id = 0;
    QString kode{};
    QString status{};
    QString keperluan = QStringLiteral("stok"); // "stok", "operasional", "wo"
    QString namaToko{};
    std::optional<QString> noNota{};
    QString sumberDana = QStringLiteral("kas"); // "pribadi", "kas", "transfer"
    std::optional<qint64> idAkun{};
    std::optional<QString> namaAkun{};
    qint64 ongkosKirim = 0;
    std::optional<QString> catatan{};
    qint64 total = 0;
    std::optional<qint64> batas{}; // ceiling on the total of one direct purchase
    std::optional<QString> dibeliOleh{};
    QList<BarisBelanja> barang{};
    QList<BuktiPembelian> bukti{};

    static PembelianDetail dariJson(const QJsonObject &o);
    bool draf() const { return status == u"draft"; }

    bool operator==(const PembelianDetail &) const = default;
};

// The payload of a save.
struct FormPembelian {
    QString namaToko{};
    QString keperluan = QStringLiteral("stok");
    QString sumberDana = QStringLiteral("kas");
    std::optional<qint64> idAkun{};
    QString noNota{};
    qint64 ongkosKirim = 0;
    QString catatan{};
    QList<BarisBelanja> barang{};

    json_tulis::Objek keJson() const;
    // What a save of the fields as `d` holds them would send.
    static FormPembelian dari(const PembelianDetail &d);
    // Whether `d` holds what this payload stores (the server's own names of parts and
    // units aside).
    bool tersimpanDi(const PembelianDetail &d) const;

    bool operator==(const FormPembelian &) const = default;
};

struct AkunSumber {
    qint64 id = 0;
    QString tipe = QStringLiteral("bank"); // "cash" marks a cash box
    QString nama{};

    static AkunSumber dariJson(const QJsonObject &o);
    bool kas() const { return tipe == u"cash"; }

    bool operator==(const AkunSumber &) const = default;
};

struct PartBelanja {
    qint64 id = 0;
    QString nama{};
    QString sku{};
    std::optional<qint64> idSatuan{};
    QString satuan{};
    qint64 hargaBeli = 0;
    qint64 stok = 0;

    static PartBelanja dariJson(const QJsonObject &o);

    bool operator==(const PartBelanja &) const = default;
};

class PembelianRepo {
public:
    virtual ~PembelianRepo() = default;

    // `status`: none for all, "draft" or "posted". The search text is trimmed here.
    virtual QCoro::Task<HalamanMaster<PembelianRingkas>>
    daftar(int halaman, QString cari, std::optional<QString> status, int ukuran) = 0;
    virtual QCoro::Task<PembelianDetail> detail(qint64 id) = 0;
    virtual QCoro::Task<QList<AkunSumber>> akun() = 0;
    virtual QCoro::Task<QList<Pilihan>> satuan() = 0;
    virtual QCoro::Task<QList<PartBelanja>> cariPart(QString cari) = 0;
    // Stores a new purchase (no id) or replaces a draft; gives the purchase's id, and for a
    // new one its code when the reply carries it (empty otherwise).
    virtual QCoro::Task<PembelianRingkas> simpanDraf(std::optional<qint64> id,
                                                     FormPembelian form) = 0;
    virtual QCoro::Task<void> unggahBukti(qint64 id, QByteArray isi, QString nama) = 0;
    virtual QCoro::Task<void> hapusBukti(qint64 id, qint64 idBukti) = 0;
    // Refused with code "low_balance" when the account holds too little, unless `konfirmasi`.
    virtual QCoro::Task<void> posting(qint64 id, bool konfirmasi) = 0;
    virtual QCoro::Task<void> hapusDraf(qint64 id) = 0;
};

namespace pembelian_api {

// The repository for one operation: over the global API client when there is one, else
// the design-mode sample. Take it anew for each operation and hold it across its await.
std::shared_ptr<PembelianRepo> pembelianRepo();

// The photo picker the purchase dialog uses; tests replace it.
using PemilihFoto = std::function<QCoro::Task<std::optional<FotoTerpilih>>(SumberFoto)>;
PemilihFoto &pemilihFoto();

// Guards the save of one purchase's fields (kiriman::Penjaga); the record is the purchase
// saved, with at least its id.
using PenjagaDraf = kiriman::Penjaga<FormPembelian, PembelianRingkas>;
// For a new purchase. After a lost reply the next save reads the drafts of the same store
// first: one that holds the payload and is dated from the attempt's start on is the
// attempt's, taken as saved while the payload is unchanged and offered its update once it
// changed; one that holds the payload undated or dated before may be the user's and is
// offered beside a new draft; a draft of other content is another purchase.
// Its creates are journalled (jurnal_ragu, kind jenisJurnal): a doubt outlives the dialog,
// the session and the process, and the next new purchase dialog takes it over.
PenjagaDraf penjagaBaru();
inline const QString jenisJurnal = QStringLiteral("pembelian");
// For the draft `id`. After a lost reply the next save reads it first and sends nothing
// when it holds the payload already.
PenjagaDraf penjagaUbah(qint64 id);

// A save of a draft replaces all its fields and lines, so it reads the draft just before
// it is sent: when another desk changed what the save replaces since `dasar` (the copy the
// fields started from) was read, nothing is to be sent and this fails with DrafBerubah
// ("BL-0041 diubah di tempat lain: nama toko kini “Toko Baru”; barang Oli ditambahkan"),
// which holds the draft as it is now. A draft no longer a draft is left to the save, which
// the server refuses. A read that fails passes its failure on.
using DrafBerubah = salinan_lama::Berubah<PembelianDetail>;
QCoro::Task<void> tolakBilaBerubah(PembelianDetail dasar);
// The draft `dasar` as a save of `isi` leaves it (the server's names of parts, units and the
// account aside): the copy a form's next save compares with, so that what the form itself
// saved is never told as changed elsewhere, also when a step after the save failed before
// the draft was read back.
PembelianDetail setelahSimpan(PembelianDetail dasar, const FormPembelian &isi);
// The user's edit (the fields `kini`, started from `dasar`) made on `segar`, the draft as
// another desk left it: a field the user changed keeps the user's value, every other one
// takes the draft's; the lines the user removed stay removed, the ones the user added or
// changed stay so, and every other line is as the draft holds it now.
FormPembelian terapkan(const PembelianDetail &dasar, const FormPembelian &kini,
                       const PembelianDetail &segar);

// A purchase a form created and has not read back since (the read after the save failed,
// or a step before it did): the form's copy may not be what the server holds, so the
// purchase stays in the journal of writes in doubt as the create it was (what was sent,
// from when the attempt started), claimed by the form. A form closed in that state leaves
// it to the next new purchase dialog, the list screen or the sign-out, whose check finds
// the draft as it finds one after a lost create; a read of it that succeeds settles it.
class DrafBelumDibaca {
public:
    DrafBelumDibaca(PembelianRingkas draf, const FormPembelian &isi, const QDateTime &mulai);
    DrafBelumDibaca(const DrafBelumDibaca &) = delete;
    DrafBelumDibaca &operator=(const DrafBelumDibaca &) = delete;

    // The purchase as its save gave it: its id, and its code when the reply carried one.
    const PembelianRingkas &draf() const { return draf_; }
    // The purchase was read (or was found posted or gone): no longer in doubt.
    void selesai();

private:
    PembelianRingkas draf_;
    // When the form goes, the purchase waits in the journal for whoever checks next.
    jurnal_ragu::Pegangan pegangan_;
};

// "Belanja Rp 88.000 · Toko Maju": the payload as the texts about an attempt name it.
QString ringkas(const FormPembelian &form);

// a × b + c, or none when any step leaves qint64: quantities may have any number of
// digits, so amounts are never computed unchecked.
std::optional<qint64> kaliTambah(qint64 a, qint64 b, qint64 c = 0);
// `tambahan` plus the amounts of all lines; none when it does not fit qint64.
std::optional<qint64> totalBarang(const QList<BarisBelanja> &barang, qint64 tambahan = 0);

} // namespace pembelian_api
