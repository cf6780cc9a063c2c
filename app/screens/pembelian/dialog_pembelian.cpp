#include "screens/pembelian/dialog_pembelian.h"

#include "data/pesan_galat.h"
#include "screens/dialog_ragu.h"
#include "screens/pembelian/bagian_pembelian.h"
#include "screens/pembelian/dialog_barang.h"
#include "screens/pembelian/tampilan_pembelian.h"
#include "services/api_galat.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace dialog_pembelian {

namespace {

using bagian_pembelian::teksTerlaluBesar;
using rakit::label;
using rakit::palet;
using rakit::tombol;
using tampilan_pembelian::FotoTunda;

const QString teksFotoGagal = QStringLiteral("Foto tidak bisa dibuka.");

const QString teksDrafTersimpan = QStringLiteral("Draf belanja tersimpan");
const QString teksDrafDihapus = QStringLiteral("Draf dihapus");

QString teksDiposting(const QString &keperluan) {
    return keperluan == u"stok" ? QStringLiteral("Pembelian diposting — stok bertambah")
                                : QStringLiteral("Pembelian diposting");
}

// The lines with `baris` put in: at `indeks`, else merged into the line of the same
// catalogue part (quantities added), else appended. None when a quantity or the total with
// `ongkir` would no longer fit.
std::optional<QList<BarisBelanja>> gabungBaris(QList<BarisBelanja> barang,
                                               const BarisBelanja &baris, std::optional<int> indeks,
                                               qint64 ongkir) {
    const auto samaPart = [&](const BarisBelanja &b) {
        return baris.idPart && b.idPart == baris.idPart;
    };
    const auto sama = std::find_if(barang.begin(), barang.end(), samaPart);
    if (indeks) {
        barang[*indeks] = baris;
    } else if (sama != barang.end()) {
        qint64 qty = 0;
        if (__builtin_add_overflow(sama->qty, baris.qty, &qty))
            return std::nullopt;
        *sama = baris.salin(qty);
    } else {
        barang.append(baris);
    }
    if (!pembelian_api::totalBarang(barang, ongkir))
        return std::nullopt;
    return barang;
}

// Shared with the opener: whether any save went through, so that closing the dialog
// afterwards still shows the stored draft in the list.
struct Jejak {
    bool tersimpan = false;
};

// The purchase dialog's work: loading the purchase, the lines and photos, and the saves,
// the posting and the deletion with their checks, behind the face it derives from.
class DialogFormPembelian : public tampilan_pembelian::TampilanPembelian {
public:
    DialogFormPembelian(std::optional<qint64> id, std::shared_ptr<Jejak> jejak,
                        dialog_standar::Penutup<QString> penutup);

private:
    // ---- loading -------------------------------------------------------------------
    QCoro::Task<void> muat() override;
    void terapkan(const QList<AkunSumber> &akun, const std::optional<PembelianDetail> &detail);

    // ---- lines and photos ----------------------------------------------------------
    QCoro::Task<void> ubahBarang(std::optional<int> indeks) override;
    QCoro::Task<void> tambahFoto() override;
    void mulaiSampingan();
    void akhiriSampingan();
    QCoro::Task<void> hapusBukti(qint64 idBukti) override;
    QCoro::Task<void> hapusDraf() override;
    static QWidget *konfirmasi(const QString &judul, const QString &teks, const QString &tidak,
                               const QString &ya, JenisTombol jenis,
                               dialog_standar::Penutup<bool> penutup);

    // ---- saving and posting --------------------------------------------------------
    QSet<qint64> idBukti() const;
    QCoro::Task<void> ubahDiperiksa(std::function<QCoro::Task<void>()> ubah);
    QCoro::Task<bool> bacaUlang();
    bool selesaikanUnggahRagu();
    QCoro::Task<bool> pastikanSiap();
    void dibaca(const PembelianDetail &d);
    void lupakanBelumDibaca();
    void pakaiId(qint64 id);
    QCoro::Task<bool> simpanIsi(::FormPembelian isi, bool baru);
    QCoro::Task<bool> jawabTemuan(kiriman::Hasil<PembelianRingkas> h);
    QCoro::Task<void> batal() override;
    void ambilAlih();
    QCoro::Task<void> tuntaskanAmbilan(kiriman::Hasil<PembelianRingkas> h, QString ringkas);
    QCoro::Task<void> unggahPertama();
    void ambilSalinan(const pembelian_api::DrafBerubah &e, const ::FormPembelian &kini);
    QCoro::Task<bool> simpanDraf(bool baru = false);
    QCoro::Task<void> simpanSaja(bool baru) override;
    QCoro::Task<void> postingkan(bool lanjut) override;

    std::shared_ptr<Jejak> jejak_;
    pembelian_api::PenjagaDraf penjaga_;
    // The draft as the fields started from it: a save replaces what it held.
    std::optional<PembelianDetail> dasar_;
    // A change whose reply was lost, not yet settled by a read of the purchase.
    bool perluCek_ = false;
    // An upload whose reply was lost: the photo's name and the attachments there before.
    struct Unggahan {
        QString nama;
        QSet<qint64> idSebelum;
    };
    std::optional<Unggahan> raguUnggah_;
};

DialogFormPembelian::DialogFormPembelian(std::optional<qint64> id, std::shared_ptr<Jejak> jejak,
                                         dialog_standar::Penutup<QString> penutup)
    : TampilanPembelian(id, std::move(penutup))
    , jejak_(std::move(jejak))
    , penjaga_(id ? pembelian_api::penjagaUbah(*id) : pembelian_api::penjagaBaru()) {
    tugas::jalankan(muat());
}

// ---- loading -------------------------------------------------------------------

QCoro::Task<void> DialogFormPembelian::muat() {
    QPointer<DialogFormPembelian> diri(this);
    memuat_ = true;
    galatMuat_.reset();
    segarkan();
    try {
        QList<AkunSumber> akun;
        if (bolehCatat()) {
            const auto repo = pembelian_api::pembelianRepo();
            akun = co_await repo->akun();
        }
        std::optional<PembelianDetail> detail;
        if (id_) {
            const auto repo = pembelian_api::pembelianRepo();
            detail = co_await repo->detail(*id_);
        }
        if (!diri)
            co_return;
        terapkan(akun, detail);
        if (!id_)
            ambilAlih();
    } catch (...) {
        if (!diri)
            co_return;
        memuat_ = false;
        galatMuat_ = pesan_galat::teks(std::current_exception());
        segarkan();
    }
}

void DialogFormPembelian::terapkan(const QList<AkunSumber> &akun,
                                   const std::optional<PembelianDetail> &detail) {
    akun_ = akun;
    detail_ = detail;
    akunPilih_->clear();
    for (const AkunSumber &a : akun_)
        akunPilih_->addItem(a.nama, a.id);
    dasar_ = detail;
    if (detail) {
        isiDari(::FormPembelian::dari(*detail));
        dibaca(*detail);
    } else if (!idAkun_ && !akun_.isEmpty()) {
        idAkun_ = akun_.first().id;
    }
    memuat_ = false;
    isiBarang();
    isiFoto();
    if (!ro())
        toko_->setFocus();
}

// ---- lines and photos ----------------------------------------------------------

QCoro::Task<void> DialogFormPembelian::ubahBarang(std::optional<int> indeks) {
    QPointer<DialogFormPembelian> diri(this);
    std::optional<BarisBelanja> awal;
    if (indeks)
        awal = barang_.at(*indeks);
    auto tugasBarang = dialog_barang::tampilkanBarang(this, awal, keperluan_);
    const std::optional<BarisBelanja> baris = co_await std::move(tugasBarang);
    if (!diri || !baris || sibuk_)
        co_return;
    const std::optional<QList<BarisBelanja>> baru =
        gabungBaris(barang_, *baris, indeks, ongkir_->nilai());
    if (!baru) {
        aturPesan(Asal::barang, teksTerlaluBesar);
        co_return;
    }
    hapusPesan(Asal::barang);
    barang_ = *baru;
    isiBarang();
}

QCoro::Task<void> DialogFormPembelian::tambahFoto() {
    QPointer<DialogFormPembelian> diri(this);
    try {
        auto pilih = pembelian_api::pemilihFoto()(SumberFoto::galeri);
        const std::optional<FotoTerpilih> foto = co_await std::move(pilih);
        if (!foto || !diri)
            co_return;
        const QByteArray isi = foto->baca();
        const bool tanpaNama = foto->jalur.section(u'\\', -1).isEmpty();
        hapusPesan(Asal::foto);
        tunda_.append(
            {.isi = isi,
             .nama = tanpaNama
                         ? QStringLiteral("nota-%1.jpg").arg(QDateTime::currentMSecsSinceEpoch())
                         : foto->nama});
        isiFoto();
    } catch (...) {
        if (diri)
            aturPesan(Asal::foto, teksFotoGagal);
    }
}

// Work beside a save (removing a photo, deleting the draft): the save buttons wait.
void DialogFormPembelian::mulaiSampingan() {
    ++sampingan_;
    aturSibuk(sibuk_);
}

void DialogFormPembelian::akhiriSampingan() {
    --sampingan_;
    aturSibuk(sibuk_);
}

QCoro::Task<void> DialogFormPembelian::hapusBukti(qint64 idBukti) {
    QPointer<DialogFormPembelian> diri(this);
    mulaiSampingan();
    try {
        const qint64 id = *id_;
        QCoro::Task<void> hapus = ubahDiperiksa([id, idBukti]() -> QCoro::Task<void> {
            const auto repo = pembelian_api::pembelianRepo();
            co_await repo->hapusBukti(id, idBukti);
        });
        co_await std::move(hapus);
        if (!diri)
            co_return;
        bukti_.removeIf([&](const BuktiPembelian &b) { return b.id == idBukti; });
        hapusPesan(Asal::bukti);
        isiFoto();
    } catch (...) {
        if (!diri || !penutup_.terbuka())
            co_return;
        aturGalat(Asal::bukti);
    }
    akhiriSampingan();
}

QCoro::Task<void> DialogFormPembelian::hapusDraf() {
    QPointer<DialogFormPembelian> diri(this);
    const dialog_standar::Pembangun<bool> pembangun = [](dialog_standar::Penutup<bool> p) {
        return konfirmasi(QStringLiteral("Hapus draf belanja ini?"),
                          QStringLiteral("Draf dan foto buktinya terhapus permanen."),
                          QStringLiteral("Batal"), QStringLiteral("Hapus"), JenisTombol::bahaya, p);
    };
    auto tanya = dialog_standar::tampilDialog<bool>(this, pembangun);
    const std::optional<bool> jawab = co_await std::move(tanya);
    if (!diri || !jawab.value_or(false) || !id_)
        co_return;
    mulaiSampingan();
    try {
        const qint64 id = *id_;
        QCoro::Task<void> hapus = ubahDiperiksa([id]() -> QCoro::Task<void> {
            const auto repo = pembelian_api::pembelianRepo();
            co_await repo->hapusDraf(id);
        });
        co_await std::move(hapus);
        if (diri)
            penutup_.tutup(teksDrafDihapus);
        co_return;
    } catch (...) {
        if (!diri || !penutup_.terbuka())
            co_return;
        aturGalat(Asal::draf);
    }
    akhiriSampingan();
}

// A question with `tidak` (false) and `ya` (true); a click outside answers none.
QWidget *DialogFormPembelian::konfirmasi(const QString &judul, const QString &teks,
                                         const QString &tidak, const QString &ya, JenisTombol jenis,
                                         dialog_standar::Penutup<bool> penutup) {
    auto *kartu = new dialog_standar::KartuLebar(420, penutup.induk());
    kartu->setObjectName(QStringLiteral("konfirmasi"));
    auto *k = new QVBoxLayout(kartu);
    k->setContentsMargins(24, 22, 24, 18);
    k->setSpacing(12);
    k->addWidget(label(judul, 16, 800, palet().teks, kartu));
    QLabel *isi = label(teks, 13, 500, palet().teksKedua, kartu);
    isi->setWordWrap(true);
    k->addWidget(isi);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    QPushButton *batal =
        tombol(tidak, JenisTombol::garis, QStringLiteral("konfirmasi-batal"), kartu);
    QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    QPushButton *lanjut = tombol(ya, jenis, QStringLiteral("konfirmasi-ya"), kartu);
    QObject::connect(lanjut, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    b->addWidget(batal);
    b->addWidget(lanjut);
    k->addLayout(b);
    batal->setFocus();
    return kartu;
}

// ---- saving and posting --------------------------------------------------------

// The ids of the attachments shown now.
QSet<qint64> DialogFormPembelian::idBukti() const {
    QSet<qint64> id;
    for (const BuktiPembelian &b : bukti_)
        id.insert(b.id);
    return id;
}

// Runs a change of the purchase (an upload, a posting, a removal, the deletion). When
// its reply is lost the purchase is read again at once, and until a read succeeds,
// before anything else is sent for it.
QCoro::Task<void> DialogFormPembelian::ubahDiperiksa(std::function<QCoro::Task<void>()> ubah) {
    QPointer<DialogFormPembelian> diri(this);
    QCoro::Task<void> t =
        kiriman::ubahLaluMuatUlang(std::move(ubah), [diri]() -> QCoro::Task<void> {
            if (!diri)
                co_return;
            diri->perluCek_ = true;
            co_await diri->bacaUlang();
        });
    co_await std::move(t);
}

// Reads the purchase and shows what the server holds. Closes the dialog when it was
// posted or deleted meanwhile; false then, or when the dialog is gone.
QCoro::Task<bool> DialogFormPembelian::bacaUlang() {
    QPointer<DialogFormPembelian> diri(this);
    std::optional<PembelianDetail> d;
    try {
        const auto repo = pembelian_api::pembelianRepo();
        d = co_await repo->detail(*id_);
    } catch (const ApiException &e) {
        if (e.status != 404)
            throw;
    }
    if (!diri)
        co_return false;
    perluCek_ = false;
    if (!d || !d->draf()) {
        lupakanBelumDibaca();
        penutup_.tutup(d ? teksDiposting(keperluan_) : teksDrafDihapus);
        co_return false;
    }
    dibaca(*d);
    isiFoto();
    co_return true;
}

// After an upload whose reply was lost, and a read of the purchase since: whether the
// photo is there (an attachment of its name that was not there before), in which case
// it leaves the queue. A new attachment of another name tells nothing: the photo stays,
// for the user to look.
bool DialogFormPembelian::selesaikanUnggahRagu() {
    const Unggahan u = *raguUnggah_;
    raguUnggah_.reset();
    const bool ada = std::any_of(bukti_.cbegin(), bukti_.cend(), [&](const BuktiPembelian &b) {
        return b.nama == u.nama && !u.idSebelum.contains(b.id);
    });
    if (ada) {
        const auto foto = std::find_if(tunda_.begin(), tunda_.end(),
                                       [&](const FotoTunda &f) { return f.nama == u.nama; });
        if (foto != tunda_.end())
            tunda_.erase(foto);
        isiFoto();
    }
    return ada;
}

// Before a save: a change whose outcome is still unknown is settled by reading the
// purchase first. False when the dialog must not go on (closed, gone, or the read
// failed and says so).
QCoro::Task<bool> DialogFormPembelian::pastikanSiap() {
    if (!perluCek_)
        co_return true;
    QPointer<DialogFormPembelian> diri(this);
    try {
        const bool lanjut = co_await bacaUlang();
        if (!diri || !lanjut)
            co_return false;
        if (raguUnggah_)
            selesaikanUnggahRagu();
        co_return true;
    } catch (...) {
        if (diri)
            aturGalat(Asal::simpan);
        co_return false;
    }
}

// What a read of the purchase showed: its attachments take the place of the photos
// uploaded since, and a purchase created here is no longer in doubt.
void DialogFormPembelian::dibaca(const PembelianDetail &d) {
    detail_ = d;
    bukti_ = d.bukti;
    terunggah_.clear();
    lupakanBelumDibaca();
}

void DialogFormPembelian::lupakanBelumDibaca() {
    if (belumDibaca_)
        belumDibaca_->selesai();
    belumDibaca_.reset();
}

// The dialog holds the draft `id` from now on. One that a check found is the one the
// user took: the doubt about the attempt is settled, in the journal too.
void DialogFormPembelian::pakaiId(qint64 id) {
    if (id_ != id) {
        penjaga_.lupakan();
        penjaga_ = pembelian_api::penjagaUbah(id);
    }
    id_ = id;
    jejak_->tersimpan = true;
}

// The fields, through the guard: a new purchase is stored, a draft replaced. `baru`: the
// user answered the question about a draft a check found, so it goes out unchecked.
// False when the save stopped: the question was closed, or the draft offered took the
// fields' place.
QCoro::Task<bool> DialogFormPembelian::simpanIsi(::FormPembelian isi, bool baru) {
    QPointer<DialogFormPembelian> diri(this);
    const bool buat = !id_;
    const QDateTime mulai = kiriman::mulaiPercobaan();
    QCoro::Task<kiriman::Hasil<PembelianRingkas>> simpan = penjaga_.simpan(isi, baru);
    const kiriman::Hasil<PembelianRingkas> h = co_await std::move(simpan);
    if (!diri)
        co_return false;
    if (h.akhir != kiriman::Akhir::perluPilih) {
        // Created here: in doubt until a read shows it, whatever fails before that.
        if (buat)
            belumDibaca_.emplace(h.rekaman, isi, mulai);
        pakaiId(h.rekaman.id);
        co_return true;
    }
    QCoro::Task<bool> jawab = jawabTemuan(h);
    if (!co_await std::move(jawab) || !diri)
        co_return false;
    QCoro::Task<bool> lagi = simpanIsi(std::move(isi), true);
    co_return co_await std::move(lagi);
}

// The question about a draft a check found (dialog_ragu): "Buka <code>" shows it in place
// of the fields (offered only while they hold what the attempt sent; the photos picked
// stay queued). True when the fields are to be saved as the answer chose: into that draft
// ("Simpan perubahan ke <code>"; the dialog holds it from then on) or as a new one.
// Closed unanswered it decides nothing: the footer keeps saying that the server is read
// before anything is sent again.
QCoro::Task<bool> DialogFormPembelian::jawabTemuan(kiriman::Hasil<PembelianRingkas> h) {
    QPointer<DialogFormPembelian> diri(this);
    const PembelianRingkas &r = h.rekaman;
    QString uraian = r.kode + QStringLiteral(" · ") + r.namaToko + QStringLiteral(" · ") +
                     format::rupiah(r.total) + QStringLiteral(" · %1 barang").arg(r.jumlahBarang);
    if (r.tanggal)
        uraian += QStringLiteral(" · ") + format::tanggalPendek(*r.tanggal);
    QCoro::Task<std::optional<dialog_ragu::Pilihan>> tanya =
        dialog_ragu::tanya(this, uraian, r.kode, h.pertanyaan);
    const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
    if (!diri)
        co_return false;
    if (!pilihan) {
        aturPesan(Asal::simpan, kiriman::teksTakPasti);
        co_return false;
    }
    if (*pilihan == dialog_ragu::Pilihan::simpanKe)
        pakaiId(r.id);
    if (*pilihan != dialog_ragu::Pilihan::buka)
        co_return true;
    std::optional<PembelianDetail> d;
    try {
        const auto repo = pembelian_api::pembelianRepo();
        d = co_await repo->detail(r.id);
    } catch (...) {
        if (diri)
            aturGalat(Asal::simpan);
        co_return false;
    }
    if (diri) {
        pakaiId(r.id);
        terapkan(akun_, d);
    }
    co_return false;
}

// Input given back from the journal is thrown away with the dialog: closing asks first.
QCoro::Task<void> DialogFormPembelian::batal() {
    QPointer<DialogFormPembelian> diri(this);
    QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, penjaga_.isianDikembalikan());
    if (co_await std::move(boleh) && diri && !sibuk_) {
        penjaga_.buangIsian();
        penutup_.batal();
    }
}

// A new purchase takes over the oldest attempt that an earlier dialog, session or
// process left in the journal: its fields come back, and while it may be recorded the
// server is read at once, sending nothing. A read that fails keeps the warning, and the
// next save reads again.
void DialogFormPembelian::ambilAlih() {
    const std::optional<kiriman::Diambil<::FormPembelian>> d = penjaga_.ambilAlih();
    if (!d)
        return;
    isiDari(d->isi);
    isiBarang();
    if (d->ragu)
        jejak_->tersimpan = true;
    const QString ringkas = pembelian_api::ringkas(d->isi);
    dialog_ragu::Ambilan<kiriman::Hasil<PembelianRingkas>> ambilan{
        .ringkas = ringkas,
        .periksa = [this, isi = d->isi] { return penjaga_.periksaSekarang(isi); },
        .sibuk = [this](bool sibuk) { aturSibuk(sibuk); },
        .kembalikan = [this](const QString &teks) { aturPesan(Asal::simpan, teks); },
        .tuntaskan =
            [this, ringkas](kiriman::Hasil<PembelianRingkas> h) {
                return tuntaskanAmbilan(std::move(h), ringkas);
            },
        .teksGagal = kiriman::teksTemuanGagal(ringkas)};
    tugas::jalankan(dialog_ragu::periksaAmbilan(this, d->ragu, std::move(ambilan)));
}

// What the server holds of the attempt taken over: its draft closes the dialog with its
// code, as a save that found it does; a draft that may be it is asked about.
QCoro::Task<void> DialogFormPembelian::tuntaskanAmbilan(kiriman::Hasil<PembelianRingkas> h,
                                                        QString ringkas) {
    QPointer<DialogFormPembelian> diri(this);
    if (h.akhir == kiriman::Akhir::sudahAda) {
        pakaiId(h.rekaman.id);
        penutup_.tutup(kiriman::teksTemuan(kiriman::Temuan::ada, ringkas, h.rekaman.kode, true));
        co_return;
    }
    QCoro::Task<bool> jawab = jawabTemuan(h);
    if (co_await std::move(jawab) && diri)
        co_await simpanSaja(true);
}

// Uploads the first queued photo. When its reply is lost and the read since shows it
// among the attachments, it counts as uploaded; otherwise the save stops there.
QCoro::Task<void> DialogFormPembelian::unggahPertama() {
    QPointer<DialogFormPembelian> diri(this);
    const FotoTunda foto = tunda_.first();
    const qint64 id = *id_;
    raguUnggah_ = Unggahan{foto.nama, idBukti()};
    std::exception_ptr galat;
    try {
        QCoro::Task<void> unggah = ubahDiperiksa([id, foto]() -> QCoro::Task<void> {
            const auto repo = pembelian_api::pembelianRepo();
            co_await repo->unggahBukti(id, foto.isi, foto.nama);
        });
        co_await std::move(unggah);
    } catch (...) {
        galat = std::current_exception();
    }
    if (!diri)
        co_return;
    if (!galat) {
        raguUnggah_.reset();
        tunda_.removeFirst();
        terunggah_.append(foto.nama);
        isiFoto();
        co_return;
    }
    // A read that failed leaves the doubt to the next one; a refusal uploaded nothing.
    const bool terunggah =
        penutup_.terbuka() && !perluCek_ && kiriman::takPasti(galat) && selesaikanUnggahRagu();
    if (!perluCek_)
        raguUnggah_.reset();
    if (!terunggah)
        std::rethrow_exception(galat);
}

// Another desk changed the draft since the fields were filled: they take its copy with
// the user's edit made on it, and the footer says what changed and what it is now, so
// that the next save sends the edit without undoing the other desk's work.
void DialogFormPembelian::ambilSalinan(const pembelian_api::DrafBerubah &e,
                                       const ::FormPembelian &kini) {
    const ::FormPembelian gabung = pembelian_api::terapkan(*dasar_, kini, e.segar);
    dasar_ = e.segar;
    dibaca(e.segar);
    isiDari(gabung);
    isiBarang();
    isiFoto();
    aturPesan(Asal::simpan,
              pesan_galat::teks(e) + QStringLiteral(". Isian Anda diterapkan pada data "
                                                    "terbaru; simpan lagi untuk mengirimnya."));
}

// `baru` as simpanIsi takes it. A draft in doubt is left to the guard, whose own check
// reads it first (this dialog's own lost save may be what changed it).
QCoro::Task<bool> DialogFormPembelian::simpanDraf(bool baru) {
    QPointer<DialogFormPembelian> diri(this);
    const ::FormPembelian isi = form();
    try {
        if (dasar_ && !baru && !penjaga_.ragu()) {
            QCoro::Task<void> baca = pembelian_api::tolakBilaBerubah(*dasar_);
            co_await std::move(baca);
            if (!diri)
                co_return false;
        }
        if (!co_await simpanIsi(isi, baru))
            co_return false;
        if (dasar_)
            dasar_ = pembelian_api::setelahSimpan(*dasar_, isi);
        while (diri && !tunda_.isEmpty())
            co_await unggahPertama();
        if (!diri)
            co_return false;
        const auto repo = pembelian_api::pembelianRepo();
        const PembelianDetail d = co_await repo->detail(*id_);
        if (!diri)
            co_return false;
        dasar_ = d;
        dibaca(d);
        isiFoto();
        co_return true;
    } catch (const pembelian_api::DrafBerubah &e) {
        if (diri && penutup_.terbuka())
            ambilSalinan(e, isi);
        co_return false;
    } catch (...) {
        if (diri && penutup_.terbuka()) {
            if (kiriman::takPasti(std::current_exception()))
                jejak_->tersimpan = true;
            aturGalat(Asal::simpan);
            isiFoto();
        }
        co_return false;
    }
}

QCoro::Task<void> DialogFormPembelian::simpanSaja(bool baru) {
    QPointer<DialogFormPembelian> diri(this);
    if (tolakIsian())
        co_return;
    if (const std::optional<QString> g = galatDraf()) {
        aturPesan(Asal::simpan, *g);
        co_return;
    }
    pesan_.reset();
    aturSibuk(true);
    bool ok = co_await pastikanSiap();
    if (ok)
        ok = co_await simpanDraf(baru);
    if (!diri || !penutup_.terbuka())
        co_return;
    aturSibuk(false);
    if (ok)
        penutup_.tutup(teksDrafTersimpan);
}

QCoro::Task<void> DialogFormPembelian::postingkan(bool lanjut) {
    QPointer<DialogFormPembelian> diri(this);
    if (tolakIsian())
        co_return;
    if (const std::optional<QString> g = galatPosting()) {
        aturPesan(Asal::simpan, *g);
        co_return;
    }
    pesan_.reset();
    aturSibuk(true);
    bool ok = co_await pastikanSiap();
    if (ok && !lanjut)
        ok = co_await simpanDraf();
    if (!diri || !penutup_.terbuka())
        co_return;
    if (!ok) {
        aturSibuk(false);
        co_return;
    }
    const QString keperluan = keperluan_;
    std::optional<ApiException> tolak;
    try {
        const qint64 id = *id_;
        QCoro::Task<void> posting = ubahDiperiksa([id, lanjut]() -> QCoro::Task<void> {
            const auto repo = pembelian_api::pembelianRepo();
            co_await repo->posting(id, lanjut);
        });
        co_await std::move(posting);
        if (diri)
            penutup_.tutup(teksDiposting(keperluan));
        co_return;
    } catch (const ApiException &e) {
        tolak = e;
    } catch (...) {
        if (diri && penutup_.terbuka()) {
            aturGalat(Asal::simpan);
            aturSibuk(false);
        }
        co_return;
    }
    // A lost reply has read the purchase back: posted meanwhile, it closed already.
    if (!diri || !penutup_.terbuka())
        co_return;
    aturSibuk(false);
    if (tolak->code != u"low_balance") {
        aturPesan(Asal::simpan, pesan_galat::teks(*tolak));
        co_return;
    }
    const QString pesan = pesan_galat::teks(*tolak) + QStringLiteral(" Tetap catat pembelian ini?");
    const dialog_standar::Pembangun<bool> pembangun = [pesan](dialog_standar::Penutup<bool> p) {
        return konfirmasi(QStringLiteral("Saldo tidak cukup"), pesan, QStringLiteral("Batal"),
                          QStringLiteral("Tetap catat"), JenisTombol::isi, p);
    };
    auto tanya = dialog_standar::tampilDialog<bool>(this, pembangun);
    const std::optional<bool> jawab = co_await std::move(tanya);
    if (diri && jawab.value_or(false))
        co_await postingkan(true);
}

} // namespace

QCoro::Task<bool> tampilkanPembelian(QWidget *konteks, std::optional<qint64> id) {
    QPointer<QWidget> layar(konteks);
    auto jejak = std::make_shared<Jejak>();
    const dialog_standar::Pembangun<QString> pembangun =
        [id, jejak](dialog_standar::Penutup<QString> penutup) {
            return new DialogFormPembelian(id, jejak, std::move(penutup));
        };
    auto tugasDialog = dialog_standar::tampilDialog<QString>(
        konteks, pembangun, {.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)});
    const std::optional<QString> hasil = co_await std::move(tugasDialog);
    if (hasil && layar)
        notis::tampilkan(layar, {.judul = *hasil, .lebar = 420, .ikon = notis::Ikon::sukses});
    co_return hasil.has_value() || jejak->tersimpan;
}

} // namespace dialog_pembelian
