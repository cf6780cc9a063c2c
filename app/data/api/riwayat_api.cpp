#include "data/api/riwayat_api.h"

#include "data/api/sesi.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "data/ragu/salinan_lama.h"
#include "data/ragu/waktu_klien.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/angka.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"
#include "utils/kueri.h"
#include "utils/tugas.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <utility>

namespace riwayat_api {

namespace {

using namespace json_baca;

const QString teksTanpaKoneksi =
    QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama.");
// Before any load was read there is no data to be old.
const QString teksTanpaKoneksiAwal = QStringLiteral("Tidak ada koneksi ke server.");
const QString teksTakTerbaca =
    QStringLiteral("Data dari server tidak dapat dibaca. Perbarui aplikasi.");

using waktu_klien::sekarang;

// ---- Reading the sale object ----------------------------------------------

std::optional<QDateTime> tgl(const std::optional<QString> &iso) {
    if (!iso)
        return std::nullopt;
    const QDateTime waktu = QDateTime::fromString(*iso, Qt::ISODateWithMs);
    return waktu.isValid() ? std::optional<QDateTime>(waktu.toLocalTime()) : std::nullopt;
}

// A time member; missing, null or unparsable gives the time of reading.
QDateTime waktuAtauSekarang(const QJsonObject &o, const char *kunci) {
    return tgl(teksOpsional(o, kunci)).value_or(sekarang());
}

JenisItem jenisDariJson(const QJsonObject &o) {
    return o.value(u"type") == QJsonValue(QStringLiteral("jasa")) ? JenisItem::jasa
                                                                  : JenisItem::part;
}


ItemNota itemDariJson(const QJsonObject &o) {
    return {
        .nama = teks(o, "name"),
        .jenis = jenisDariJson(o),
        .harga = bulatPotong(o, "price"),
        .qty = json_baca::angka(o, "qty"),
        .id = bulatPotongOpsional(o, "id"),
        .diskonTetap = bulatPotongAtau(o, "discount"),
    };
}

ItemNota penggantiDariJson(const QJsonObject &o) {
    return {.nama = teks(o, "name"),
            .harga = bulatPotong(o, "price"),
            .qty = json_baca::angka(o, "qty")};
}

// The position must name a line of the sale: a return counted against another
// line would show wrong remaining quantities and let that line be returned twice.
qint64 indeksItem(const QJsonObject &o, qint64 jumlahItem) {
    const double indeks = json_baca::angka(o, "item_index");
    if (indeks != std::trunc(indeks) || indeks < 0 || indeks >= static_cast<double>(jumlahItem))
        throw GalatBaca(QStringLiteral("item_index %1 bukan baris nota").arg(indeks));
    return static_cast<qint64>(indeks);
}

ItemRetur itemReturDariJson(const QJsonObject &o, qint64 jumlahItem) {
    angkaOpsional(o, "line_total"); // not held, but still a number
    return {
        .indeksItem = indeksItem(o, jumlahItem),
        .nama = teks(o, "name"),
        .jenis = jenisDariJson(o),
        .harga = bulatPotong(o, "price"),
        .qty = json_baca::angka(o, "qty"),
    };
}

ReturTransaksi returDariJson(const QJsonObject &o, qint64 jumlahItem) {
    teksOpsional(o, "by"); // not held, but still a text
    ReturTransaksi r{
        .kode = teks(o, "code"),
        .waktu = waktuAtauSekarang(o, "created_at"),
        .alasan = teksAtau(o, "reason", QStringLiteral("-")),
        .nilaiBersih = bulatPotong(o, "net_amount"),
        .akun = teksOpsional(o, "account"),
        .tunai = benar(o, "cash"),
        .kreditPiutang = bulatPotongAtau(o, "receivable_credit"),
    };
    for (const QJsonValue &v : daftarAtauKosong(o, "items"))
        r.items.append(itemReturDariJson(objek(v, "item retur"), jumlahItem));
    for (const QJsonValue &v : daftarAtauKosong(o, "replacement_items"))
        r.pengganti.append(penggantiDariJson(objek(v, "barang pengganti")));
    return r;
}

MetodeBayar metodeDariServer(const QString &kode) {
    return kasir::metodeDariKode(kode); // "cash", "deposit" and anything unknown: tunai
}

AkunBank bankDariJson(const QJsonObject &o) {
    return {
        .kunci = idApi(o, "id"),
        .bank = teksAtau(o, "bank"),
        .noRekening = teksAtau(o, "account_no"),
        .namaRekening = teksAtau(o, "account_name"),
        .id = bulatPotong(o, "id"),
    };
}

MesinEdc edcDariJson(const QJsonObject &o) {
    return {
        .kunci = idApi(o, "id"),
        .label = teksAtau(o, "label", QStringLiteral("EDC")),
        .id = bulatPotong(o, "id"),
    };
}

Pembayaran pembayaranDariJson(const QJsonObject &o) {
    const std::optional<QString> metode = teksOpsional(o, "method");
    const std::optional<QJsonObject> bank = objekOpsional(o, "bank");
    const std::optional<QJsonObject> edc = objekOpsional(o, "edc");
    const bool adaDiterima = angkaOpsional(o, "tendered").has_value();
    return {
        .metode = metodeDariServer(metode.value_or(QString())),
        .jumlah = bulatPotongAtau(o, adaDiterima ? "tendered" : "amount"),
        .kembalian = bulatPotongAtau(o, "change"),
        .akunBank = bank ? std::optional<AkunBank>(bankDariJson(*bank)) : std::nullopt,
        .mesinEdc = edc ? std::optional<MesinEdc>(edcDariJson(*edc)) : std::nullopt,
        .kartu4 = teksOpsional(o, "card_last4"),
        .kodeApproval = teksOpsional(o, "approval_code"),
        .jatuhTempo = tgl(teksOpsional(o, "tempo_due_date")),
        .picTempo = teksOpsional(o, "tempo_pic"),
        .noPoTempo = teksOpsional(o, "tempo_po_no"),
        .lunasDariUangMuka = metode == u"deposit",
    };
}

TotalNota totalDariJson(const QJsonObject &o) {
    return {
        .subtotalJasa = bulatPotongAtau(o, "subtotal_jasa"),
        .subtotalPart = bulatPotongAtau(o, "subtotal_part"),
        .diskonOtomatis = bulatPotongAtau(o, "auto_discount"),
        .diskonManual = bulatPotongAtau(o, "manual_discount"),
        .pajak = bulatPotongAtau(o, "tax"),
        .pajakPersen = angkaAtau(o, "tax_percent", 11),
        .total = bulatPotong(o, "total"),
    };
}

std::optional<DiskonManual> diskonManualDariJson(const QJsonObject &o, qint64 jumlah) {
    const std::optional<QString> alasan = teksOpsional(o, "discount_reason");
    if (jumlah < 1)
        return std::nullopt;
    return DiskonManual{.mode = ModeDiskon::rupiah, .nilai = jumlah, .labelAlasan = alasan};
}

// ---- Loading the page -------------------------------------------------------

struct HalamanRiwayat {
    QList<Transaksi> rows;
    RingkasanRiwayat ringkasan;
};

HalamanRiwayat halamanDariJson(const QJsonObject &o) {
    const QJsonObject ringkas = objekOpsional(o, "summary").value_or(QJsonObject());
    HalamanRiwayat h{.ringkasan = {
                         .total = bulatPotongAtau(o, "total"),
                         .lunas = bulatPotongAtau(ringkas, "paid"),
                         .batal = bulatPotongAtau(ringkas, "void"),
                         .omzet = bulatPotongAtau(ringkas, "revenue"),
                     }};
    for (const QJsonValue &v : daftar(o.value(u"rows"), "rows"))
        h.rows.append(transaksiDariJson(objek(v, "nota")));
    return h;
}

QString isoTanggal(const QDate &d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// The server's method code of a payment filter; none for semua and batal.
std::optional<QString> metodeServer(FilterRiwayat f) {
    switch (f) {
    case FilterRiwayat::tunai:
        return kasir::kodeMetode(MetodeBayar::tunai);
    case FilterRiwayat::qris:
        return kasir::kodeMetode(MetodeBayar::qris);
    case FilterRiwayat::kartu:
        return kasir::kodeMetode(MetodeBayar::kartu);
    case FilterRiwayat::transfer:
        return kasir::kodeMetode(MetodeBayar::transfer);
    case FilterRiwayat::tempo:
        return kasir::kodeMetode(MetodeBayar::tempo);
    case FilterRiwayat::semua:
    case FilterRiwayat::batal:
        break;
    }
    return std::nullopt;
}

QString jalurHalaman(const QueryRiwayat &q, const RentangRiwayat &r) {
    kueri::Kueri k;
    k.tambah(QStringLiteral("paged"), QStringLiteral("1"))
        .tambah(QStringLiteral("date_from"), isoTanggal(r.dari))
        .tambah(QStringLiteral("date_to"), isoTanggal(r.sampai))
        .tambah(QStringLiteral("page"), q.halaman)
        .tambah(QStringLiteral("page_size"), q.ukuranHalaman);
    if (const QString cari = q.cari.trimmed(); !cari.isEmpty())
        k.tambah(QStringLiteral("q"), cari);
    if (q.filter == FilterRiwayat::batal)
        k.tambah(QStringLiteral("status"), QStringLiteral("void"));
    if (const std::optional<QString> metode = metodeServer(q.filter))
        k.tambah(QStringLiteral("method"), *metode);
    return k.untuk(QStringLiteral("/sales"));
}

// Who the loaded page is for: none while nobody is signed in, else the user's id.
std::optional<std::optional<qint64>> pemilikSesi() {
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    return p ? std::optional<std::optional<qint64>>(p->id) : std::nullopt;
}

// One load at a time, and at most one more asked for meanwhile.
struct Pemuat {
    bool berjalan = false;
    bool antrean = false;
    tugas::SinyalSelesai selesai;
    // Why the last load failed, none after one that succeeded: a write that reads the sale
    // first is told the very failure, not the banner's words.
    std::exception_ptr galat;
};

Pemuat &pemuat() {
    static Pemuat p;
    return p;
}

// ---- Stale copies -----------------------------------------------------------

// A sale in doubt: the number of loads started when its last write ended (only a load
// numbered above it can have been answered after the write), and what that write was
// ("Void nota …") when it got no answer that tells its outcome.
struct NotaBasi {
    quint64 sejak = 0;
    std::optional<QString> ragu;
};

std::optional<QString> teksNotaRagu(const QString &, const NotaBasi &n) {
    if (!n.ragu)
        return std::nullopt;
    return ragu_proses::teks(*n.ragu, QStringLiteral("Riwayat Transaksi"));
}

// A load begun after the write that shows the sale settles it (lepasBasi), as the list's
// own reload does; one its page no longer holds stays in doubt.
QCoro::Task<void> periksaNota(QString) {
    co_await muatUlangRiwayat();
}

struct Basi {
    ragu_proses::Simpanan<QString, NotaBasi> nota{QStringLiteral("riwayat"), teksNotaRagu,
                                                  periksaNota};
    Teramati<QSet<QString>> kode;
    quint64 muatDimulai = 0;

    void setel() {
        const QList<QString> k = nota.kunci();
        kode.setel(QSet<QString>(k.cbegin(), k.cend()));
    }
};

Basi &dataBasi() {
    static Basi b;
    return b;
}

void tandaiBasi(const QString &kode) {
    Basi &b = dataBasi();
    const NotaBasi *ada = b.nota.cari(kode);
    b.nota.setel(kode, {b.muatDimulai, ada ? ada->ragu : std::nullopt});
    b.setel();
}

// A load numbered `nomor` succeeded with `rows`: the sales it shows are settled when it
// started after their write.
void lepasBasi(quint64 nomor, const QList<Transaksi> &rows) {
    Basi &b = dataBasi();
    for (const Transaksi &t : rows)
        if (const NotaBasi *n = b.nota.cari(t.kode); n && n->sejak < nomor)
            b.nota.hapus(t.kode);
    b.setel();
}

// The write `apa` ("Void", "Retur") on the sale `kode` got no answer that tells its outcome.
void tandaiRagu(const QString &kode, const QString &apa) {
    tandaiBasi(kode);
    dataBasi().nota.cari(kode)->ragu = apa + QStringLiteral(" nota ") + kode;
}

// Posts `apa` ("Void", "Retur") on the sale `kode`. Once it may have reached the server (any
// reply, or a failure after which it may have been carried out) the copy held is stale.
QCoro::Task<QJsonValue> kirimPadaNota(ApiKlien &klien, QString kode, QString jalur,
                                      BadanPermintaan badan, QString apa) {
    std::exception_ptr galat;
    try {
        const QJsonValue data = co_await klien.ambil(jalur, "POST", badan);
        tandaiBasi(kode);
        co_return data;
    } catch (...) {
        galat = std::current_exception();
    }
    if (kiriman::takPasti(galat))
        tandaiRagu(kode, apa);
    std::rethrow_exception(galat);
}

// What another desk did to a sale since `dasar` was read: voided it, or recorded returns.
QStringList bedaNota(const Transaksi &dasar, const Transaksi &segar) {
    const QString status = segar.status == StatusTransaksi::batal ? QStringLiteral("Dibatalkan")
                                                                  : QStringLiteral("Lunas");
    return salinan_lama::bedaNilai(QStringLiteral("status"), dasar.status, segar.status, status) +
           salinan_lama::bedaDaftar<ReturTransaksi, QString>(
               dasar.retur, segar.retur, [](const ReturTransaksi &r) { return r.kode; },
               [](const ReturTransaksi &r) { return QStringLiteral("retur ") + r.kode; },
               std::equal_to<ReturTransaksi>());
}

// Loads the history again and gives the sale `kode` as that load shows it; none when its page
// no longer holds the sale. Fails as the load failed.
QCoro::Task<std::optional<Transaksi>> muatNota(QString kode) {
    co_await muatUlangRiwayat();
    if (const std::exception_ptr galat = pemuat().galat)
        std::rethrow_exception(galat);
    co_return transaksi_state::cariTransaksi(kode);
}

// A sale the page just read no longer holds (it moved to another page, or out of the range):
// its state on the server is unknown, so nothing is sent.
ApiException notaTakTerbaca(const QString &kode) {
    return ApiException(404, QStringLiteral("nota_tidak_di_halaman"),
                        kode + QStringLiteral(" tidak ada di halaman Riwayat yang baru dimuat, "
                                              "jadi keadaannya di server belum dapat diperiksa; "
                                              "tidak ada yang dikirim. Cari nota ini di Riwayat "
                                              "lalu coba lagi."));
}

// The back office takes a void or return on a sale another desk voided or returned since
// the dialog's copy only to refuse it, or records a second return beside the other: the sale
// is read just before, and a change there sends nothing and fails with Berubah, the screens
// showing the copy read. A read that fails sends nothing either.
QCoro::Task<void> bacaSebelumKirim(Transaksi dasar) {
    std::optional<Transaksi> segar;
    try {
        segar = co_await muatNota(dasar.kode);
    } catch (...) {
        throw salinan_lama::gagalBaca(std::current_exception());
    }
    if (!segar)
        throw notaTakTerbaca(dasar.kode);
    salinan_lama::tolakBilaBerubah<Transaksi>(dasar, *segar, dasar.kode, bedaNota);
}

bool konflik(const std::exception_ptr &galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.status == 409;
    } catch (...) {
        return false;
    }
}

// Posts a write on `dasar` once the sale read just before still is `dasar`
// (bacaSebelumKirim). A conflict (409) may come from another desk's change made between that
// read and the post: the history is read again, and when it shows the sale changed since
// `dasar`, the refusal names the change and carries the fresh copy (salinan_lama::Berubah).
QCoro::Task<QJsonValue> kirimAtauBaca(ApiKlien &klien, Transaksi dasar, QString jalur,
                                      BadanPermintaan badan, QString apa) {
    co_await bacaSebelumKirim(dasar);
    std::exception_ptr galat;
    try {
        co_return co_await kirimPadaNota(klien, dasar.kode, jalur, std::move(badan), apa);
    } catch (...) {
        galat = std::current_exception();
    }
    if (konflik(galat)) {
        std::optional<Transaksi> segar;
        try {
            segar = co_await muatNota(dasar.kode);
        } catch (...) {
            // Unread, the server's refusal is what the user gets.
        }
        if (segar)
            salinan_lama::tolakBilaBerubah<Transaksi>(dasar, *segar, dasar.kode, bedaNota);
    }
    std::rethrow_exception(galat);
}

std::optional<RentangRiwayat> &rentangDipilih() {
    static std::optional<RentangRiwayat> r;
    return r;
}

// `k` as it was, but loading or not.
KeadaanRiwayat salinDengan(KeadaanRiwayat k, bool memuat) {
    k.memuat = memuat;
    return k;
}

// The load state after a load that failed with `galat`, keeping the last load's time.
KeadaanRiwayat keadaanGagal(const std::exception_ptr &galat, const KeadaanRiwayat &awal) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return {.memuat = false,
                .galat = e.status != 0 ? e.message
                         : awal.waktu  ? teksTanpaKoneksi
                                       : teksTanpaKoneksiAwal,
                .waktu = awal.waktu};
    } catch (...) {
        return {.memuat = false, .galat = teksTakTerbaca, .waktu = awal.waktu};
    }
}

QCoro::Task<void> satuMuat(ApiKlien &klien) {
    const auto pemilik = pemilikSesi();
    const quint64 nomor = ++dataBasi().muatDimulai;
    const KeadaanRiwayat awal = keadaanRiwayat().nilai();
    keadaanRiwayat().setel(salinDengan(awal, true));
    std::optional<HalamanRiwayat> halaman;
    std::exception_ptr galat;
    try {
        const QString jalur = jalurHalaman(queryRiwayat(), rentangRiwayat());
        halaman = halamanDariJson(objek(co_await klien.ambil(jalur), "halaman riwayat"));
    } catch (...) {
        galat = std::current_exception();
    }
    pemuat().galat = galat;
    if (pemilik != pemilikSesi()) {
        // The page belongs to a session that ended while it loaded: the sales of
        // one user must not reappear for the next.
        keadaanRiwayat().setel(salinDengan(awal, false));
    } else if (halaman) {
        transaksi_state::daftarTransaksi().setel(halaman->rows);
        ringkasanRiwayat().setel(halaman->ringkasan);
        lepasBasi(nomor, halaman->rows);
        keadaanRiwayat().setel({.memuat = false, .galat = std::nullopt, .waktu = sekarang()});
    } else {
        keadaanRiwayat().setel(keadaanGagal(galat, awal));
    }
}

// ---- Actions ----------------------------------------------------------------

QString jalurNota(qint64 id, const QString &aksi) {
    return QStringLiteral("/sales/%1/%2").arg(id).arg(aksi);
}

// The server id of a sale; a sale recorded at this desk that has not come back
// from the server yet has none, and the reload that brings it is started.
qint64 wajibSinkron(const Transaksi &t) {
    if (t.id)
        return *t.id;
    tugas::jalankan(muatUlangRiwayat());
    throw ApiException(409, QStringLiteral("belum_sinkron"),
                       QStringLiteral("Nota ini baru dibuat dan datanya belum disinkronkan dari "
                                      "server. Riwayat sedang dimuat ulang — tutup lalu buka lagi "
                                      "nota ini dari Riwayat."));
}

QtyRetur ringkasQty(const QtyRetur &qty) {
    QtyRetur hasil;
    QHash<int, qsizetype> tempat;
    for (const auto &[indeks, jumlah] : qty) {
        if (const auto it = tempat.constFind(indeks); it != tempat.cend()) {
            hasil[*it].second = jumlah;
        } else {
            tempat.insert(indeks, hasil.size());
            hasil.append({indeks, jumlah});
        }
    }
    return hasil;
}

ApiException itemTakDikenal(const QString &pesan) {
    return ApiException(400, QStringLiteral("item_retur_tidak_dikenal"), pesan);
}

// The server names a returned line by its sale-line id, never by position: a line
// without one cannot be returned rather than be taken for another.
qint64 idItemNota(const Transaksi &t, int indeks) {
    if (indeks < 0 || indeks >= t.items.size())
        throw itemTakDikenal(QStringLiteral("Item yang diretur tidak ada pada nota ini."));
    const ItemNota &item = t.items.at(indeks);
    if (!item.id)
        throw itemTakDikenal(QStringLiteral("Item %1 pada nota ini belum dikenali server. Muat "
                                            "ulang Riwayat lalu coba lagi.")
                                 .arg(item.nama));
    return *item.id;
}

json_tulis::Objek badanRetur(const Transaksi &t, const PermintaanRetur &r) {
    QList<json_tulis::Nilai> dikembalikan;
    for (const auto &[indeks, qty] : ringkasQty(r.qty)) {
        if (qty > 0)
            dikembalikan.append(json_tulis::Objek{{"sale_item_id", idItemNota(t, indeks)},
                                                  {"qty", angka::keJson(qty)}});
    }
    QList<json_tulis::Nilai> pengganti;
    for (const ItemNota &p : r.pengganti) {
        if (p.jenis == JenisItem::part && p.qty > 0 && p.id)
            pengganti.append(json_tulis::Objek{{"part_id", *p.id}, {"qty", angka::keJson(p.qty)}});
    }
    json_tulis::Objek badan{{"reason", r.alasan}, {"returned_items", dikembalikan}};
    if (!pengganti.isEmpty())
        badan.tambah("replacement_items", pengganti);
    if (r.idAkun)
        badan.tambah("account_id", *r.idAkun);
    return badan;
}

// The server has taken the request; only its answer is unreadable.
ApiException jawabanReturTakTerbaca() {
    return ApiException(200, QStringLiteral("respons_tidak_dikenal"),
                        QStringLiteral("Jawaban server tidak dapat dibaca; retur mungkin sudah "
                                       "tercatat. Periksa Riwayat sebelum mencoba lagi."));
}

// The code of the recorded return; GalatBaca when the answer is not an object
// or its code is not a text.
QString kodeRetur(const QJsonValue &data) {
    return teksAtau(objek(data, "jawaban retur"), "code", QStringLiteral("-"));
}

} // namespace

std::exception_ptr galatMuatRiwayat() {
    return pemuat().galat;
}

Teramati<KeadaanRiwayat> &keadaanRiwayat() {
    static Teramati<KeadaanRiwayat> nilai;
    return nilai;
}

Teramati<RingkasanRiwayat> &ringkasanRiwayat() {
    static Teramati<RingkasanRiwayat> nilai;
    return nilai;
}

QueryRiwayat &queryRiwayat() {
    static QueryRiwayat q;
    return q;
}

Teramati<QSet<QString>> &notaBasi() {
    return dataBasi().kode;
}

bool basi(const QString &kode) {
    return dataBasi().nota.cari(kode) != nullptr;
}

QCoro::Task<Transaksi> bacaNota(QString kode) {
    if (basi(kode))
        co_await muatUlangRiwayat();
    const std::optional<Transaksi> t = transaksi_state::cariTransaksi(kode);
    if (basi(kode) || !t)
        throw kiriman::galatTakPasti();
    co_return Transaksi(*t);
}

RentangRiwayat rentangRiwayat() {
    const QDate hariIni = sekarang().date();
    return rentangDipilih().value_or(RentangRiwayat{hariIni, hariIni});
}

bool riwayatHariIni() {
    const QDate hariIni = sekarang().date();
    return rentangRiwayat() == RentangRiwayat{hariIni, hariIni};
}

QCoro::Task<void> pilihRentangRiwayat(RentangRiwayat rentang) {
    rentangDipilih() = rentang;
    queryRiwayat().halaman = 1;
    co_await muatUlangRiwayat();
}

Transaksi transaksiDariJson(const QJsonObject &o) {
    Transaksi t{
        .kode = teks(o, "code"),
        .id = bulatPotong(o, "id"),
        .waktu = waktuAtauSekarang(o, "created_at"),
        .kasir = teksAtau(o, "cashier", QStringLiteral("-")),
        .pelanggan = teksOpsional(o, "customer"),
        .kodeWo = teksOpsional(o, "wo_code"),
        .total = totalDariJson(o),
        .pembayaran = pembayaranDariJson(objekOpsional(o, "payment").value_or(QJsonObject())),
        .status = o.value(u"status") == QJsonValue(QStringLiteral("void")) ? StatusTransaksi::batal
                                                                           : StatusTransaksi::lunas,
        .piutangSisa = bulatPotongAtau(o, "receivable_outstanding"),
        .uangMuka = bulatPotongAtau(o, "deposit_amount"),
    };
    t.diskonManual = diskonManualDariJson(o, t.total.diskonManual);
    if (const std::optional<QJsonObject> batal = objekOpsional(o, "void")) {
        t.alasanBatal = teksOpsional(*batal, "reason");
        t.batalOleh = teksOpsional(*batal, "by");
        t.waktuBatal = tgl(teksOpsional(*batal, "at"));
    }
    for (const QJsonValue &v : daftarAtauKosong(o, "items"))
        t.items.append(itemDariJson(objek(v, "item nota")));
    for (const QJsonValue &v : daftarAtauKosong(o, "returns"))
        t.retur.append(returDariJson(objek(v, "retur"), t.items.size()));
    for (const QJsonValue &v : daftarAtauKosong(o, "service_notes"))
        t.catatanServis.append(teksBentuk(v));
    return t;
}

QCoro::Task<void> muatUlangRiwayat() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    Pemuat &p = pemuat();
    if (p.berjalan) {
        // Dropping it would lose the reload an action or a new query asks for while
        // a timed one runs.
        p.antrean = true;
        co_await qCoro(&p.selesai, &tugas::SinyalSelesai::selesai);
        co_return;
    }
    p.berjalan = true;
    for (bool lagi = true; lagi; lagi = std::exchange(p.antrean, false))
        co_await satuMuat(*klien);
    p.berjalan = false;
    Q_EMIT p.selesai.selesai();
}

QCoro::Task<void> aksiVoid(Transaksi transaksi, QString alasan, QString oleh) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        // A refused local void changes nothing; it fails as the server's refusal would,
        // so the dialog does not report a void that did not happen.
        if (!transaksi_state::voidTransaksi(transaksi.kode, alasan, oleh))
            throw ApiException(400, QStringLiteral("void_gagal"),
                               QStringLiteral("Nota ini tidak bisa di-void: tidak ditemukan, "
                                              "sudah dibatalkan, atau sudah punya retur."));
        co_return;
    }
    const QString jalur = jalurNota(wajibSinkron(transaksi), QStringLiteral("void"));
    const QJsonObject badan{{QStringLiteral("reason"), alasan}};
    co_await kirimAtauBaca(*klien, transaksi, jalur, badan, QStringLiteral("Void"));
    co_await muatUlangRiwayat();
}

QCoro::Task<QString> aksiRetur(Transaksi transaksi, PermintaanRetur retur) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        const HasilRetur hasil =
            transaksi_state::prosesRetur(transaksi.kode, retur.labelAkun, retur.alasan,
                                         retur.pengganti, retur.qty, retur.shiftId, retur.tunai);
        if (hasil.galat)
            throw ApiException(400, QStringLiteral("retur_gagal"), *hasil.galat);
        co_return QString(hasil.retur->kode);
    }
    const QString jalur = jalurNota(wajibSinkron(transaksi), QStringLiteral("returns"));
    const json_tulis::Objek badan = badanRetur(transaksi, retur);
    const QString apa = QStringLiteral("Retur");
    const QJsonValue data = co_await kirimAtauBaca(*klien, transaksi, jalur, badan, apa);
    QString kode;
    try {
        kode = kodeRetur(data);
    } catch (const GalatBaca &) {
        tandaiRagu(transaksi.kode, apa);
        throw jawabanReturTakTerbaca();
    }
    co_await muatUlangRiwayat();
    co_return kode;
}

} // namespace riwayat_api
