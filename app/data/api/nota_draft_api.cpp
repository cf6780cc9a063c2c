#include "data/api/nota_draft_api.h"

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/ragu/waktu_klien.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

QString RingkasanDraft::judul() const {
    const auto isi = [](const std::optional<QString> &t) { return t && !t->trimmed().isEmpty(); };
    if (isi(label))
        return *label;
    if (isi(labelPelanggan))
        return *labelPelanggan;
    if (kodeWo)
        return QStringLiteral("WO ") + *kodeWo;
    return QStringLiteral("Nota tanpa nama");
}

namespace nota_draft_api {

namespace {

using namespace json_baca;

const QString jalurDraft = QStringLiteral("/drafts");

QString jalurSatu(qint64 id) {
    return jalurDraft + QLatin1Char('/') + QString::number(id);
}

// ---- reading the server's replies

RingkasanDraft ringkasanDariJson(const QJsonObject &o, const QDateTime &sekarang) {
    const std::optional<QString> diubah = teksOpsional(o, "updated_at");
    const std::optional<QDateTime> waktu = diubah ? wo_api::waktuLokal(*diubah) : std::nullopt;
    return {
        .id = bulatPotong(o, "id"),
        .label = teksOpsional(o, "label"),
        .labelPelanggan = teksOpsional(o, "customer_label"),
        .kodeWo = teksOpsional(o, "wo_code"),
        .jumlahItem = bulatPotongAtau(o, "item_count"),
        .total = rupiah(o, "total"),
        .waktuUbah = waktu.value_or(sekarang),
        .namaKaryawan = teksOpsional(o, "employee_name"),
    };
}

InfoGrosir infoGrosirDariJson(const QJsonObject &o) {
    const QJsonValue dd = o.value(u"default_discount");
    const QJsonObject ddObjek = dd.isObject() ? dd.toObject() : QJsonObject();
    return {
        .hargaList = bulat::bulat(angka(o, "list_price")),
        .harga = bulat::bulat(angka(o, "price")),
        .tingkat = grosir::tingkatDariJson(o.value(u"tiers")),
        .adaDiskonDefault = !dd.isUndefined(),
        .tipe = teksOpsional(ddObjek, "type"),
        .nilai = angkaAtau(ddObjek, "value"),
    };
}

// What a saved bill holds before it becomes a bill again.
struct DraftMentah {
    QJsonObject cart;
    std::optional<QString> label;

    bool operator==(const DraftMentah &) const = default;
};

// ---- design mode

qint64 &idTiruanTerakhir() {
    static qint64 id = 0;
    return id;
}

ApiException tidakDitemukan(const QString &pesan) {
    return ApiException(404, QStringLiteral("draft_not_found"), pesan);
}

QList<DraftTiruan>::iterator cariTiruan(qint64 id) {
    QList<DraftTiruan> &simpanan = draftTiruan();
    return std::find_if(simpanan.begin(), simpanan.end(),
                        [id](const DraftTiruan &d) { return d.id == id; });
}

QList<RingkasanDraft> daftarTiruan() {
    const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
    QList<RingkasanDraft> hasil;
    for (const DraftTiruan &d : std::as_const(draftTiruan())) {
        const QJsonValue pelanggan = d.cart.value(u"customerLabel");
        hasil.append(
            {.id = d.id,
             .label = d.label,
             .labelPelanggan =
                 pelanggan.isString() ? std::optional<QString>(pelanggan.toString()) : std::nullopt,
             .jumlahItem = hitungItem(d.cart),
             .total = d.total,
             .waktuUbah = d.waktu,
             .namaKaryawan = pengguna ? std::optional<QString>(pengguna->nama) : std::nullopt});
    }
    // Newest first; two saves within one millisecond keep the newer bill first.
    std::sort(hasil.begin(), hasil.end(), [](const RingkasanDraft &a, const RingkasanDraft &b) {
        return a.waktuUbah != b.waktuUbah ? a.waktuUbah > b.waktuUbah : a.id > b.id;
    });
    return hasil;
}

qint64 simpanTiruan(const IsiDraft &isi) {
    DraftTiruan baru{.label = isi.label,
                     .cart = isi.cart.objek(),
                     .total = isi.total,
                     .waktu = QDateTime::currentDateTime()};
    if (!isi.id) {
        baru.id = ++idTiruanTerakhir();
        draftTiruan().append(baru);
        return baru.id;
    }
    const auto ada = cariTiruan(*isi.id);
    if (ada == draftTiruan().end())
        throw tidakDitemukan(
            QStringLiteral("Nota tersimpan tidak ditemukan (mungkin sudah dihapus kasir lain)."));
    baru.id = ada->id;
    *ada = baru;
    return baru.id;
}

DraftMentah muatTiruan(qint64 id) {
    const auto ada = cariTiruan(id);
    if (ada == draftTiruan().end())
        throw tidakDitemukan(
            QStringLiteral("Nota tersimpan tidak ditemukan (mungkin sudah dihapus)."));
    return {ada->cart, ada->label};
}

// ---- the server

QCoro::Task<DraftMentah> muatDariServer(ApiKlien &klien, qint64 id) {
    const QJsonObject o = objek(co_await klien.ambil(jalurSatu(id)), "nota tersimpan");
    co_return DraftMentah{objekOpsional(o, "cart").value_or(QJsonObject()),
                          teksOpsional(o, "label")};
}

// The catalogue parts whose wholesale and customer prices the server can tell. Manual and
// package lines keep their prices whatever it says.
QList<qint64> idPartGrosir(const NotaDraft &nota) {
    QList<qint64> ids;
    for (const ItemNota &b : nota.items())
        if (b.jenis == JenisItem::part && b.id && !b.manual && !b.paketId)
            ids.append(*b.id);
    return ids;
}

std::optional<qint64> idPelanggan(const NotaDraft &nota) {
    return nota.pelanggan() ? nota.pelanggan()->idApi : std::nullopt;
}

} // namespace

QList<DraftTiruan> &draftTiruan() {
    static QList<DraftTiruan> simpanan;
    return simpanan;
}

qint64 hitungItem(const QJsonObject &cart) {
    qint64 n = 0;
    for (const QJsonValue &v : cart.value(u"items").toArray()) {
        const QJsonObject baris = v.toObject();
        const QJsonValue qty = baris.value(u"qty");
        const bool jasa = baris.value(u"type") == QJsonValue(QStringLiteral("jasa"));
        n = bulat::tambah(n, !jasa && qty.isDouble() ? bulat::bulat(qty.toDouble()) : 1);
    }
    return n;
}

namespace {

QCoro::Task<QList<RingkasanDraft>> bacaDaftar() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return daftarTiruan();
    const QJsonValue data = co_await klien->ambil(jalurDraft);
    const QDateTime sekarang = klien->sekarang();
    QList<RingkasanDraft> hasil;
    for (const QJsonValue &v : daftar(data, "nota tersimpan"))
        hasil.append(ringkasanDariJson(objek(v, "nota tersimpan"), sekarang));
    co_return hasil;
}

// “Pak Budi”, or "tanpa nama".
QString kutip(const std::optional<QString> &label) {
    return label ? QStringLiteral("\u201c") + *label + QStringLiteral("\u201d")
                 : QStringLiteral("tanpa nama");
}

// ---- the clean-up after a sale
//
// The DELETE of a saved bill just paid is a write too: kept in the journal (kind
// "nota_terbayar") before it is sent and until the server confirms the bill gone, so that a
// failed one is sent again later and, meanwhile, the list shows the bill as paid instead of
// offering it for a second payment.

const QString jenisTerbayar = QStringLiteral("nota_terbayar");

// A saved bill paid as the sale `kode`, waiting to leave the server.
struct Terbayar {
    qint64 id = 0;
    std::optional<QString> label;
    QString kode;
};

QJsonObject terbayarKeJurnal(const Terbayar &t) {
    return {{"id", t.id},
            {"label", t.label ? QJsonValue(*t.label) : QJsonValue(QJsonValue::Null)},
            {"kode", t.kode}};
}

std::optional<Terbayar> terbayarDariJurnal(const QJsonObject &o) {
    const QJsonValue label = o.value(u"label");
    if (!o.value(u"id").isDouble() || !o.value(u"kode").isString() ||
        !(label.isString() || label.isNull()))
        return std::nullopt;
    return Terbayar{.id = bulatPotong(o, "id"),
                    .label = label.isString() ? std::optional(label.toString()) : std::nullopt,
                    .kode = o.value(u"kode").toString()};
}

// "Nota tersimpan “Pak Budi” (INV-7)": the entry, for the texts.
QString ringkasTerbayar(const Terbayar &t) {
    return QStringLiteral("Nota tersimpan ") + kutip(t.label) + QStringLiteral(" (") + t.kode +
           QLatin1Char(')');
}

// The sale of every saved bill whose clean-up is pending on this PC, by saved-bill id.
QHash<qint64, QString> terbayarTertunda() {
    QHash<qint64, QString> hasil;
    for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang(jenisTerbayar))
        if (const std::optional<Terbayar> t = terbayarDariJurnal(e.isi))
            hasil.insert(t->id, t->kode);
    return hasil;
}

// A paid saved bill is neither resumed nor paid again while its clean-up is pending.
void tolakTerbayar(qint64 id) {
    const QHash<qint64, QString> terbayar = terbayarTertunda();
    if (const auto ada = terbayar.constFind(id); ada != terbayar.cend())
        throw ApiException(409, QStringLiteral("draft_terbayar"),
                           QStringLiteral("Nota ini sudah dibayar sebagai ") + *ada +
                               QStringLiteral("; tidak ada pembayaran baru. Nota tersimpannya "
                                              "dihapus dari server secepatnya."));
}

// Sends the DELETE; whether the server confirmed the bill gone (404 included: gone already).
QCoro::Task<bool> kirimHapus(qint64 id) {
    try {
        QCoro::Task<void> hapus = hapusDraftApi(id);
        co_await std::move(hapus);
        co_return true;
    } catch (const ApiException &e) {
        co_return e.status == 404;
    } catch (...) {
        co_return false;
    }
}

// A DELETE sent before may have taken the bill although no reply said so: the server is read
// first, and the DELETE goes again only to a bill still there. Whether the bill is gone now.
QCoro::Task<bool> hapusLagi(ApiKlien &klien, qint64 id) {
    try {
        QCoro::Task<DraftMentah> baca = muatDariServer(klien, id);
        co_await std::move(baca);
    } catch (const ApiException &e) {
        co_return e.status == 404;
    } catch (...) {
        co_return false;
    }
    QCoro::Task<bool> hapus = kirimHapus(id);
    co_return co_await std::move(hapus);
}

QString teksTerbayar(const Terbayar &t, bool terhapus) {
    return ringkasTerbayar(t) +
           (terhapus ? QStringLiteral(" sudah dibayar dan kini terhapus dari Nota Tersimpan.")
                     : QStringLiteral(" sudah dibayar tetapi belum terhapus dari server; "
                                      "penghapusannya dicoba lagi saat Nota Tersimpan dibuka."));
}

// Sends again the clean-up of every paid saved bill that no window of this PC is sending now;
// what became of each.
QCoro::Task<QList<jurnal_ragu::Laporan>> ulangiHapusTerbayar() {
    QList<jurnal_ragu::Laporan> laporan;
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return laporan;
    QSet<QString> dilihat;
    while (const std::optional<jurnal_ragu::Entri> e =
               jurnal_ragu::klaim(jenisTerbayar, [&](const jurnal_ragu::Entri &e) {
                   return !dilihat.contains(e.id) && terbayarDariJurnal(e.isi).has_value();
               })) {
        dilihat.insert(e->id);
        jurnal_ragu::Pegangan pegangan(e->id);
        const Terbayar t = *terbayarDariJurnal(e->isi);
        QCoro::Task<bool> hapus = hapusLagi(*klien, t.id);
        const bool terhapus = co_await std::move(hapus);
        if (terhapus)
            pegangan.selesai();
        laporan.append({jenisTerbayar, teksTerbayar(t, terhapus), terhapus, e->id});
    }
    co_return laporan;
}

// A sign-in, sign-out and closing the program send what is pending too.
[[maybe_unused]] const bool terbayarTerdaftar =
    jurnal_ragu::daftarkan(jenisTerbayar, &ulangiHapusTerbayar);

// The list as the server holds it, each bill whose clean-up is pending marked paid.
QCoro::Task<QList<RingkasanDraft>> bacaDaftarTerbayar() {
    QCoro::Task<QList<jurnal_ragu::Laporan>> ulangi = ulangiHapusTerbayar();
    co_await std::move(ulangi);
    const QHash<qint64, QString> tertundaSebelum = terbayarTertunda();
    QList<RingkasanDraft> daftar = co_await bacaDaftar();
    const QHash<qint64, QString> terbayar = terbayarTertunda();
    // A clean-up that the server confirmed while the list was on its way took its bill after
    // the server listed it: the server holds it no more.
    daftar.removeIf([&](const RingkasanDraft &d) {
        return tertundaSebelum.contains(d.id) && !terbayar.contains(d.id);
    });
    for (RingkasanDraft &d : daftar)
        if (const auto ada = terbayar.constFind(d.id); ada != terbayar.cend())
            d.kodeTerbayar = *ada;
    co_return daftar;
}

// The latest list read started, and the one whose count jumlahDraft holds.
int nomorDaftar = 0;
int nomorJumlah = 0;

} // namespace

QCoro::Task<QList<RingkasanDraft>> daftarDraftApi() {
    const int nomor = ++nomorDaftar;
    QList<RingkasanDraft> hasil = co_await bacaDaftarTerbayar();
    if (nomor > nomorJumlah) {
        nomorJumlah = nomor;
        jumlahDraft().setel(std::count_if(hasil.cbegin(), hasil.cend(),
                                          [](const RingkasanDraft &d) { return !d.kodeTerbayar; }));
    }
    co_return hasil;
}

Teramati<qsizetype> &jumlahDraft() {
    static Teramati<qsizetype> jumlah;
    return jumlah;
}

IsiDraft IsiDraft::dari(const NotaDraft &nota, std::optional<QString> label) {
    return {.id = nota.draftId(),
            .label = std::move(label),
            .total = nota.total().total,
            .cart = nota.keCartUrut()};
}

QCoro::Task<qint64> simpanDraftApi(const NotaDraft &nota, std::optional<QString> label) {
    return simpanDraftApi(IsiDraft::dari(nota, std::move(label)));
}

QCoro::Task<qint64> simpanDraftApi(IsiDraft isi) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return simpanTiruan(isi);
    json_tulis::Objek badan;
    if (isi.id)
        badan.tambah("id", *isi.id);
    badan.tambah("label", isi.label ? QJsonValue(*isi.label) : QJsonValue(QJsonValue::Null));
    badan.tambah("total", isi.total);
    badan.tambah("cart", isi.cart);
    const QJsonValue data = co_await klien->ambil(jalurDraft, "POST", badan);
    co_return bulatPotong(objek(data, "nota tersimpan"), "id");
}

namespace {

QCoro::Task<RingkasanDraft> kirimDraft(IsiDraft isi) {
    QCoro::Task<qint64> simpan = simpanDraftApi(isi);
    const qint64 id = co_await std::move(simpan);
    co_return RingkasanDraft{.id = id,
                             .label = isi.label,
                             .jumlahItem = hitungItem(isi.cart.objek()),
                             .total = isi.total,
                             .waktuUbah = waktu_klien::sekarang()};
}

// ---- the journal of new saved bills' saves

const QString jenisJurnal = QStringLiteral("nota_tersimpan");

// "Nota tersimpan Rp 104.895 · Pak Budi": the attempt, for the texts.
QString ringkasDraft(const IsiDraft &isi) {
    QString teks = QStringLiteral("Nota tersimpan ") + format::rupiah(isi.total);
    if (isi.label)
        teks += QStringLiteral(" \u00b7 ") + *isi.label;
    return teks;
}

// The cart as it was written, so that a later save sends it unchanged.
QJsonObject draftKeJurnal(const IsiDraft &isi) {
    return {{"label", isi.label ? QJsonValue(*isi.label) : QJsonValue(QJsonValue::Null)},
            {"total", isi.total},
            {"cart", QString::fromUtf8(isi.cart.teks())}};
}

std::optional<IsiDraft> draftDariJurnal(const QJsonObject &o) {
    const QJsonValue label = o.value(u"label");
    const std::optional<json_tulis::Objek> cart =
        json_tulis::Objek::dariTeks(o.value(u"cart").toString().toUtf8());
    if (!cart || !o.value(u"total").isDouble() || !(label.isString() || label.isNull()))
        return std::nullopt;
    return IsiDraft{.label = label.isString() ? std::optional(label.toString()) : std::nullopt,
                    .total = bulatPotong(o, "total"),
                    .cart = *cart};
}

kiriman::Jurnal<IsiDraft, RingkasanDraft> jurnalDraft() {
    return {.jenis = jenisJurnal,
            .keJson = draftKeJurnal,
            .dariJson = draftDariJurnal,
            .ringkas = ringkasDraft,
            .kode =
                [](const RingkasanDraft &d) {
                    return QStringLiteral("\u201c") + d.judul() + QStringLiteral("\u201d");
                },
            .baru = [](const IsiDraft &isi) { return !isi.id; }};
}

PenjagaDraft penjagaBaru() {
    return PenjagaDraft(&kirimDraft, &periksaDraft, {}, jurnalDraft());
}

// A saved bill as a bill linked to it last knew it.
struct SalinanDraft {
    qint64 id = 0;
    DraftMentah isi;
};

// The guard rides on the bill as a child object, so it goes when the bill goes; with it
// what the bill's saved bill held when the bill was resumed from it or last saved into it,
// and what an update whose reply was lost sent.
class PemegangPenjaga : public QObject {
public:
    explicit PemegangPenjaga(NotaDraft *nota)
        : QObject(nota) {
        setObjectName(nama());
    }
    static QString nama() { return QStringLiteral("penjaga-simpan-draft"); }

    static PemegangPenjaga &dari(NotaDraft &nota) {
        QObject *ada =
            nota.findChild<QObject *>(PemegangPenjaga::nama(), Qt::FindDirectChildrenOnly);
        return ada ? *static_cast<PemegangPenjaga *>(ada) : *new PemegangPenjaga(&nota);
    }

    PenjagaDraft penjaga = penjagaBaru();
    std::optional<SalinanDraft> asal;
    std::optional<SalinanDraft> ragu;
};

// Sign-out and closing the program settle what no bill holds.
[[maybe_unused]] const bool terdaftar =
    jurnal_ragu::daftarkan(jenisJurnal, [] { return penjagaBaru().selesaikanTertunda(); });

// A cart as its bill holds it, without the payment's request id, which every bill makes anew.
QJsonObject isiCart(QJsonObject cart) {
    cart.remove(QStringLiteral("paymentRequestId"));
    return cart;
}

} // namespace

PenjagaDraft &penjagaDraft(NotaDraft &nota) {
    return PemegangPenjaga::dari(nota).penjaga;
}

std::optional<SimpanDiambil> ambilAlihSimpan(NotaDraft &nota) {
    // Only the attempt of this very bill: another bill's name over these lines would save
    // the wrong bill, and that attempt's lines would be lost with it.
    const QJsonObject cart = isiCart(nota.keCart());
    const std::optional<kiriman::Diambil<IsiDraft>> d = penjagaDraft(nota).ambilAlih(
        [&cart](const IsiDraft &isi) { return isiCart(isi.cart.objek()) == cart; });
    if (!d)
        return std::nullopt;
    nota.ambilIdBayar(d->isi.cart.objek());
    // Found not recorded, it is no longer in doubt: only its name is offered back.
    const QString teks =
        d->ragu ? kiriman::teksTakPasti
                : kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkasDraft(d->isi), {}, true);
    return SimpanDiambil{d->isi.label, teks};
}

QCoro::Task<QList<jurnal_ragu::Laporan>> selesaikanSimpanTertunda() {
    return jurnal_ragu::periksa(jenisJurnal);
}

QCoro::Task<kiriman::HasilPeriksa<RingkasanDraft>> periksaDraft(kiriman::Percobaan<IsiDraft> p,
                                                                IsiDraft sekarang) {
    using Hasil = kiriman::HasilPeriksa<RingkasanDraft>;
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return Hasil::tidakAda(); // design mode saves never lose their reply
    QCoro::Task<QList<RingkasanDraft>> muat = daftarDraftApi();
    const QList<RingkasanDraft> daftar = co_await std::move(muat);
    const IsiDraft &isi = p.isi;
    const qint64 jumlahItem = hitungItem(isi.cart.objek());
    for (const RingkasanDraft &d : daftar) {
        const bool calon =
            isi.id ? d.id == *isi.id
                   : d.label == isi.label && d.total == isi.total && d.jumlahItem == jumlahItem;
        if (!calon)
            continue;
        QCoro::Task<DraftMentah> baca = muatDariServer(*klien, d.id);
        const DraftMentah mentah = co_await std::move(baca);
        if (mentah.cart != isi.cart.objek() || mentah.label != isi.label)
            continue;
        // An update is a state: the saved bill holds what was sent, whenever that was.
        if (isi.id)
            co_return sekarang == isi ? Hasil::ada(d) : Hasil::tidakAda();
        // A new bill's is only one saved since the attempt started: an older one with the same
        // lines is another bill, and saving into it would make two bills one.
        if (kiriman::dibuatSejak(d.waktuUbah, p.mulai))
            co_return sekarang == isi ? Hasil::ada(d) : Hasil::mungkin(d);
    }
    co_return Hasil::tidakAda();
}

namespace {

// ---- a saved bill changed at another desk

// The names of a cart's lines, each as often as it is there.
QStringList namaItem(const QJsonObject &cart) {
    QStringList nama;
    for (const QJsonValue &v : cart.value(u"items").toArray())
        nama.append(v.toObject().value(u"name").toString());
    return nama;
}

// The names of `dari` that `kurang` does not hold as often.
QStringList selisih(QStringList dari, const QStringList &kurang) {
    for (const QString &n : kurang)
        dari.removeOne(n);
    return dari;
}

QString judulMentah(const DraftMentah &d) {
    const QJsonValue pelanggan = d.cart.value(u"customerLabel");
    return RingkasanDraft{.label = d.label,
                          .labelPelanggan = pelanggan.isString()
                                                ? std::optional(pelanggan.toString())
                                                : std::nullopt}
        .judul();
}

// "item Ganti oli ditambahkan, nama “A” diganti “B”": what changed from `dulu` to `kini`.
QStringList perubahan(const DraftMentah &dulu, const DraftMentah &kini) {
    QStringList bagian;
    const QStringList namaDulu = namaItem(dulu.cart);
    const QStringList namaKini = namaItem(kini.cart);
    for (const QString &n : selisih(namaKini, namaDulu))
        bagian << QStringLiteral("item ") + n + QStringLiteral(" ditambahkan");
    for (const QString &n : selisih(namaDulu, namaKini))
        bagian << QStringLiteral("item ") + n + QStringLiteral(" dihapus");
    QJsonObject cartDulu = dulu.cart;
    QJsonObject cartKini = kini.cart;
    const bool itemLain = cartDulu.take(u"items") != cartKini.take(u"items");
    if (bagian.isEmpty() && itemLain)
        bagian << QStringLiteral("jumlah atau harga item diubah");
    if (cartDulu != cartKini)
        bagian << QStringLiteral("pelanggan atau diskon diubah");
    if (dulu.label != kini.label)
        bagian << QStringLiteral("nama ") + kutip(dulu.label) + QStringLiteral(" diganti ") +
                      kutip(kini.label);
    return bagian;
}

// What the read of a saved bill just before a send is for.
enum class Untuk { perbarui, bayar };

// What becomes of this bill beside the fresh copy: its changes applied to it, or kept as it is
// (locked by a payment in doubt, or its changes cannot be told apart from the other desk's).
enum class Nasib { diterapkan, dikunci, diperiksa };

const QString teksTakTerpadu = QStringLiteral(
    ". Perubahan Anda tidak dapat dipadukan dengan pasti karena ada item yang sama lebih dari "
    "sekali");
const QString teksPeriksaNota =
    QStringLiteral("tekan Perbarui lagi untuk menggantinya dengan isi nota ini, atau buka nota "
                   "tersimpan itu untuk memakai isi terbaru.");

QString lanjutanDiubah(Untuk untuk, Nasib nasib) {
    if (untuk == Untuk::bayar)
        return nasib == Nasib::diperiksa
                   ? teksTakTerpadu +
                         QStringLiteral(", jadi pembayaran belum dikirim. Tutup "
                                        "pembayaran ini dan periksa notanya: ") +
                         teksPeriksaNota
                   : QStringLiteral(". Pembayaran belum dikirim; perubahan Anda diterapkan pada "
                                    "isi terbaru. Tutup pembayaran ini, periksa notanya, lalu "
                                    "bayar lagi.");
    switch (nasib) {
    case Nasib::diterapkan:
        return QStringLiteral(". Perubahan Anda diterapkan pada isi terbaru; tekan Perbarui lagi "
                              "untuk menyimpannya.");
    case Nasib::dikunci:
        break;
    case Nasib::diperiksa:
        return teksTakTerpadu +
               QStringLiteral(", jadi nota ini belum dikirim. Periksa nota ini: ") +
               teksPeriksaNota;
    }
    return QStringLiteral(". Nota ini belum dikirim; tekan Perbarui lagi untuk menggantinya dengan "
                          "isi nota ini.");
}

// What changed there and what the saved bill holds now, then what becomes of this bill.
QString teksDiubah(const DraftMentah &dulu, const DraftMentah &kini, const QString &lanjutan) {
    const QStringList item = namaItem(kini.cart);
    return QStringLiteral("Nota tersimpan \u201c") + judulMentah(dulu) +
           QStringLiteral("\u201d diubah di tempat lain: ") +
           perubahan(dulu, kini).join(QStringLiteral(", ")) +
           QStringLiteral(". Di server sekarang: ") + judulMentah(kini) +
           QStringLiteral(" \u00b7 ") +
           (item.isEmpty() ? QStringLiteral("belum ada item") : item.join(QStringLiteral(", "))) +
           lanjutan;
}

// The saved bill is no longer on the server: another desk paid or deleted it.
ApiException draftHilang(const DraftMentah &dulu, Untuk untuk) {
    return ApiException(
        404, QStringLiteral("draft_hilang"),
        QStringLiteral("Nota tersimpan \u201c") + judulMentah(dulu) +
            QStringLiteral("\u201d sudah tidak ada di server: mungkin sudah dibayar atau "
                           "dihapus di kasir lain. ") +
            (untuk == Untuk::bayar
                 ? QStringLiteral("Pembayaran tidak dikirim; cek Riwayat sebelum membayarnya.")
                 : QStringLiteral("Nota ini belum dikirim.")));
}

QCoro::Task<DraftMentah> bacaAsal(ApiKlien &klien, const SalinanDraft &asal, Untuk untuk) {
    try {
        QCoro::Task<DraftMentah> baca = muatDariServer(klien, asal.id);
        co_return co_await std::move(baca);
    } catch (const ApiException &e) {
        if (e.status == 404)
            throw draftHilang(asal.isi, untuk);
        throw;
    }
}

// A saved bill's update or payment reads it first: none when it still holds what the bill
// started from (or what an update of it left in doubt sent), else the change. The fresh copy
// is then what the next send replaces and the bill takes its name; the bill's lines, customer
// and discount become that copy with this bill's own changes since it started applied, so the
// next press sends what the cashier sees. A bill locked by a payment in doubt stays as it is, and
// so does one whose changes cannot be told apart from the other desk's: the text asks the
// cashier to check it and keep one of the two.
QCoro::Task<std::optional<DraftDiubah>> bacaSebelumKirim(ApiKlien &klien, QPointer<NotaDraft> nota,
                                                         Untuk untuk) {
    PemegangPenjaga &awal = PemegangPenjaga::dari(*nota);
    const std::optional<SalinanDraft> asal = awal.asal;
    if (!asal || asal->id != nota->draftId())
        co_return std::nullopt;
    QCoro::Task<DraftMentah> baca = bacaAsal(klien, *asal, untuk);
    const DraftMentah kini = co_await std::move(baca);
    if (!nota)
        throw std::runtime_error("nota tertutup");
    PemegangPenjaga &p = PemegangPenjaga::dari(*nota);
    if (kini == asal->isi || (p.ragu && p.ragu->id == asal->id && kini == p.ragu->isi))
        co_return std::nullopt;
    p.asal = SalinanDraft{asal->id, kini};
    nota->pasangDraft(asal->id, kini.label);
    const std::optional<QJsonObject> gabungan =
        nota->bayarRagu() ? std::nullopt : gabungCart(asal->isi.cart, nota->keCart(), kini.cart);
    const Nasib nasib = gabungan            ? Nasib::diterapkan
                        : nota->bayarRagu() ? Nasib::dikunci
                                            : Nasib::diperiksa;
    const DraftDiubah diubah{teksDiubah(asal->isi, kini, lanjutanDiubah(untuk, nasib)), kini.label};
    if (gabungan) {
        nota->isiDariCart(*gabungan);
        // The lines read from the cart lack their wholesale tiers, as a resumed bill's do.
        QCoro::Task<void> segarkan = segarkanTingkatDraft(nota);
        co_await std::move(segarkan);
    }
    co_return DraftDiubah(diubah);
}

} // namespace

QCoro::Task<HasilSimpanNota> simpanNota(NotaDraft *nota, std::optional<QString> label,
                                        bool sebagaiBaru) {
    QPointer<NotaDraft> tetap(nota);
    if (ApiKlien *klien = layanan::api(); klien && !sebagaiBaru) {
        QCoro::Task<std::optional<DraftDiubah>> baca =
            bacaSebelumKirim(*klien, tetap, Untuk::perbarui);
        if (std::optional<DraftDiubah> diubah = co_await std::move(baca))
            co_return HasilSimpanNota(*diubah);
    }
    if (!tetap)
        throw std::runtime_error("nota tertutup");
    if (!label && tetap->draftId())
        label = tetap->draftLabel();
    // A new saved bill is a new intent to pay: its payment's request id is its own.
    if (sebagaiBaru || !tetap->draftId())
        tetap->siapkanIdBayar(sebagaiBaru);
    const IsiDraft isi = IsiDraft::dari(*tetap, label);
    PemegangPenjaga &p = PemegangPenjaga::dari(*tetap);
    std::optional<kiriman::Hasil<RingkasanDraft>> hasil;
    try {
        QCoro::Task<kiriman::Hasil<RingkasanDraft>> simpan = p.penjaga.simpan(isi, sebagaiBaru);
        hasil = co_await std::move(simpan);
    } catch (...) {
        if (tetap && isi.id && kiriman::takPasti(std::current_exception()))
            PemegangPenjaga::dari(*tetap).ragu = SalinanDraft{*isi.id, {isi.cart.objek(), isi.label}};
        throw;
    }
    if (tetap && isi.id && hasil->akhir != kiriman::Akhir::perluPilih) {
        PemegangPenjaga &sesudah = PemegangPenjaga::dari(*tetap);
        sesudah.asal = SalinanDraft{*isi.id, {isi.cart.objek(), isi.label}};
        sesudah.ragu.reset();
    }
    co_return HasilSimpanNota(*hasil);
}

namespace {

// A saved bill whose payment is in doubt is never paid under a new client request id: its
// bill as it was paid when no bill holds it, a refusal while one does; none when no payment
// of it is in doubt (never in design mode, which records its sales locally).
std::unique_ptr<NotaDraft> notaRagu(qint64 id) {
    if (!layanan::api())
        return nullptr;
    std::unique_ptr<NotaDraft> nota =
        NotaDraft::kembalikanRagu([id](const TautanRagu &t) { return t.draftId == id; });
    if (!nota && NotaDraft::draftRagu(id))
        throw ApiException(409, QStringLiteral("draft_ragu"),
                           QStringLiteral("Pembayaran nota ini mungkin sudah tercatat, dan notanya "
                                          "sedang terbuka di kasir. Selesaikan di sana dengan "
                                          "Bayar (F9): pembayaran yang sama dikirim ulang."));
    return nota;
}

} // namespace

QCoro::Task<std::optional<DraftDiubah>> bacaSebelumBayar(NotaDraft *nota) {
    ApiKlien *klien = layanan::api();
    if (!klien || !nota || !nota->draftId() || nota->bayarRagu())
        co_return std::nullopt;
    if (NotaDraft::draftRagu(*nota->draftId()))
        throw ApiException(409, QStringLiteral("draft_ragu"),
                           QStringLiteral("Pembayaran nota tersimpan ini dari nota lain di PC ini "
                                          "mungkin sudah tercatat. Pembayaran ini tidak dikirim; "
                                          "selesaikan yang itu dengan Bayar (F9) di notanya, atau "
                                          "buka lagi dari Nota Tersimpan."));
    tolakTerbayar(*nota->draftId());
    QCoro::Task<std::optional<DraftDiubah>> baca =
        bacaSebelumKirim(*klien, QPointer<NotaDraft>(nota), Untuk::bayar);
    co_return co_await std::move(baca);
}

QCoro::Task<std::unique_ptr<NotaDraft>> muatDraftApi(qint64 id) {
    if (std::unique_ptr<NotaDraft> ragu = notaRagu(id))
        co_return ragu;
    tolakTerbayar(id);
    ApiKlien *klien = layanan::api();
    DraftMentah mentah;
    if (klien)
        mentah = co_await muatDariServer(*klien, id);
    else
        mentah = muatTiruan(id);
    if (!kosong(mentah.cart.value(u"woInfo")))
        throw ApiException(422, QStringLiteral("draft_dari_wo"),
                           QStringLiteral("Nota ini berasal dari Work Order — bayar langsung dari "
                                          "kartu \"Siap Bayar\", bukan lewat Nota Tersimpan."));
    std::unique_ptr<NotaDraft> nota = NotaDraft::dariCart(mentah.cart);
    nota->pasangDraft(id, mentah.label);
    nota->siapkanIdBayar();
    if (klien)
        PemegangPenjaga::dari(*nota).asal = SalinanDraft{id, mentah};
    if (klien) {
        try {
            const QHash<qint64, InfoGrosir> info =
                co_await muatInfoGrosirApi(*klien, idPartGrosir(*nota), idPelanggan(*nota));
            nota->terapkanInfoGrosir(info);
        } catch (...) {
            // Prices stay as saved; the payment checks them again on the server.
        }
    }
    co_return nota;
}

QCoro::Task<void> hapusDraftApi(qint64 id) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        draftTiruan().removeIf([id](const DraftTiruan &d) { return d.id == id; });
        co_return;
    }
    co_await klien->ambil(jalurSatu(id), "DELETE");
}

QCoro::Task<void> hapusSetelahBayar(qint64 id, std::optional<QString> label, QString kode) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        QCoro::Task<void> hapus = hapusDraftApi(id);
        co_await std::move(hapus);
        co_return;
    }
    const Terbayar t{id, std::move(label), std::move(kode)};
    std::optional<jurnal_ragu::Pegangan> pegangan;
    try {
        pegangan.emplace(jurnal_ragu::catat(jenisTerbayar, terbayarKeJurnal(t),
                                            klien->sekarangServer(), ringkasTerbayar(t)));
    } catch (...) {
        // Not journalled, it is not sent. The bill stays offered, and paying it again posts
        // its request id, which the server answers with this sale.
        co_return;
    }
    QCoro::Task<bool> hapus = kirimHapus(id);
    if (co_await std::move(hapus))
        pegangan->selesai();
}

QCoro::Task<QHash<qint64, InfoGrosir>> muatInfoGrosirApi(ApiKlien &klien, QList<qint64> ids,
                                                         std::optional<qint64> idPelanggan) {
    QHash<qint64, InfoGrosir> hasil;
    if (ids.isEmpty())
        co_return hasil;
    QStringList daftarId;
    for (const qint64 id : std::as_const(ids))
        daftarId.append(QString::number(id));
    kueri::Kueri q;
    q.tambah(QStringLiteral("ids"), daftarId.join(QLatin1Char(',')))
        .tambah(QStringLiteral("with_tiers"), QStringLiteral("1"));
    if (idPelanggan)
        q.tambah(QStringLiteral("customer_id"), *idPelanggan);
    const QJsonValue data = co_await klien.ambil(q.untuk(QStringLiteral("/catalog/wholesale")));
    if (!data.isObject())
        co_return hasil;
    const QJsonObject o = data.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool angkaBulat = false;
        const qint64 id = it.key().toLongLong(&angkaBulat);
        if (angkaBulat && it.value().isObject())
            hasil.insert(id, infoGrosirDariJson(it.value().toObject()));
    }
    co_return hasil;
}

QCoro::Task<void> segarkanTingkatDraft(NotaDraft *nota) {
    ApiKlien *klien = layanan::api();
    if (!klien || !nota)
        co_return;
    const QList<qint64> ids = idPartGrosir(*nota);
    if (ids.isEmpty())
        co_return;
    QPointer<NotaDraft> tetap(nota);
    const std::optional<qint64> pelanggan = idPelanggan(*nota);
    try {
        const QHash<qint64, InfoGrosir> info = co_await muatInfoGrosirApi(*klien, ids, pelanggan);
        // A customer chosen meanwhile has its own refresh on the way; these prices are not
        // for that customer.
        if (tetap && idPelanggan(*tetap) == pelanggan)
            tetap->terapkanInfoGrosir(info);
    } catch (...) {
        // The bill keeps its prices; the payment checks them again on the server.
    }
}

} // namespace nota_draft_api
