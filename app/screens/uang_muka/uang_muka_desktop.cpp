#include "screens/uang_muka/uang_muka_desktop.h"

#include "data/jurnal_ragu.h"
#include "data/kasir_api.h"
#include "data/pesan_galat.h"
#include "data/salinan_lama.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "services/api_galat.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/kendali.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_angka.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"
#include "widgets/tata_tumpuk.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <utility>

using namespace uang_muka_api;

namespace uang_muka_desktop {

namespace {

constexpr int lebarHalaman = 980;
constexpr int lebarForm = 480;
constexpr int lebarKonfirmasi = 440;
constexpr int tepiDialog = 24;

using rakit::label;
using rakit::labelBungkus;
using rakit::palet;
using rakit::tombol;

QLabel *paragraf(const QString &teks, QWidget *induk = nullptr, const QString &nama = {}) {
    return labelBungkus(teks, 12.5, 400, palet().teksRedup, induk, nama);
}

QString labelMetode(const QString &kode) {
    if (kode == u"transfer")
        return QStringLiteral("Transfer");
    if (kode == u"qris")
        return QStringLiteral("QRIS");
    return QStringLiteral("Tunai");
}

// The card of both dialogs.
class KartuDp : public dialog_standar::KartuSibuk {
public:
    KartuDp(int lebar, const QString &nama, QWidget *induk)
        : dialog_standar::KartuSibuk(lebar, induk) {
        setObjectName(nama);
    }
};

// ---- the receive form -------------------------------------------------------------------

struct Metode {
    const char *kode;
    const char *label;
};
constexpr Metode semuaMetode[] = {{"cash", "Tunai"}, {"transfer", "Transfer"}, {"qris", "QRIS"}};

class FormUangMuka : public KartuDp {
public:
    FormUangMuka(dialog_standar::Penutup<Diterima> penutup, OpsiTerima opsi)
        : KartuDp(lebarForm, QStringLiteral("dialog-terima-uang-muka"), penutup.induk())
        , penutup_(std::move(penutup))
        , opsi_(std::move(opsi)) {
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(tepiDialog, tepiDialog - 4, tepiDialog, tepiDialog);
        tata->setSpacing(14);
        const std::optional<QString> sub =
            opsi_.wo ? std::optional<QString>(QStringLiteral("Untuk WO ") + opsi_.wo->kode)
                     : std::nullopt;
        tata->addWidget(dialog_kasir::judul(
            QStringLiteral("Terima uang muka"), sub, [this] { tugas::jalankan(batal()); }, this));
        auto *gulir = new GulirPas(this);
        // Made where it is shown: its fields are polished as they are made, and moving them
        // there afterwards would polish them a second time.
        auto *isi = new QWidget(gulir->viewport());
        bangunIsi(isi);
        gulir->pasang(isi);
        tata->addWidget(gulir, 1);
        // Under the scrolling part, beside the button: a refusal or the warning after a lost
        // reply must show where the user just pressed, however far the form scrolls.
        labelTemuan_ =
            label(QString(), 12.5, 600, palet().teksKedua, this, QStringLiteral("dp-temuan"));
        labelTemuan_->setWordWrap(true);
        tata->addWidget(labelTemuan_);
        labelGalat_ = label(QString(), 12.5, 600, palet().galat, this, QStringLiteral("dp-galat"));
        labelGalat_->setWordWrap(true);
        tata->addWidget(labelGalat_);
        simpan_ = tombol(QStringLiteral("Terima uang muka"), JenisTombol::isi,
                         QStringLiteral("dp-simpan"), this);
        connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpan()); });
        tata->addWidget(simpan_);
        ambilAlih();
        segarkan();
        jumlah_->setFocus();
    }

private:
    void bangunIsi(QWidget *isi) {
        const Palet &w = palet();
        QVBoxLayout *kolom = rakit::tataPolos(isi, 10);
        kolom->addWidget(label(QStringLiteral("Jumlah"), 12.5, 600, w.teksKedua, isi));
        jumlah_ = new KolomAngka(16, 700, isi);
        jumlah_->setObjectName(QStringLiteral("dp-jumlah"));
        jumlah_->setValidator(ribuan::RibuanFormatter::instans());
        jumlah_->setInputMethodHints(Qt::ImhDigitsOnly);
        jumlah_->aturHiasan(QStringLiteral("Rp "), QString());
        connect(jumlah_, &QLineEdit::textEdited, this, [this] {
            // An edit clears a refusal, unless it typed a decimal part, which is refused here.
            galat_ = ribuan::galatRibuan(jumlah_->text());
            if (metode_ == u"qris")
                segarkanMdr();
            else
                segarkan();
        });
        kolom->addWidget(jumlah_);

        kolom->addWidget(label(QStringLiteral("Diterima lewat"), 12.5, 600, w.teksKedua, isi));
        auto *chip = new QHBoxLayout;
        chip->setSpacing(8);
        for (const Metode &m : semuaMetode) {
            const QString kode = QLatin1String(m.kode);
            auto *c = new dialog_kasir::PilihChip(QLatin1String(m.label), kode == metode_,
                                                  Aksen::jingga(), isi);
            c->setObjectName(QStringLiteral("dp-metode-") + kode);
            connect(c, &QAbstractButton::clicked, this, [this, kode] { pilihMetode(kode); });
            chipMetode_.append({kode, c});
            chip->addWidget(c);
        }
        chip->addStretch(1);
        kolom->addLayout(chip);

        bank_ = new QWidget(isi);
        bank_->setObjectName(QStringLiteral("dp-bank"));
        kolom->addWidget(bank_);
        memuatBank_ = new QProgressBar(bank_);
        memuatBank_->setObjectName(QStringLiteral("dp-bank-memuat"));
        memuatBank_->setRange(0, 0);
        memuatBank_->setTextVisible(false);
        memuatBank_->setFixedHeight(4);
        tanpaBank_ = paragraf(
            QStringLiteral("Belum ada rekening bank aktif. Tambahkan di Akun Kas & Bank."), bank_,
            QStringLiteral("dp-bank-kosong"));
        chipBank_ = new QWidget(bank_);
        tataBank_ = new TataAlir(chipBank_, 8);
        QVBoxLayout *kolomBank = rakit::tataPolos(bank_, 6);
        kolomBank->addWidget(memuatBank_);
        kolomBank->addWidget(tanpaBank_);
        kolomBank->addWidget(chipBank_);

        bangunMdr(isi, kolom);

        penitip_ = new QWidget(isi);
        QVBoxLayout *kolomPenitip = rakit::tataPolos(penitip_, 4);
        kolomPenitip->addWidget(
            label(QStringLiteral("Nama penitip"), 12.5, 600, w.teksKedua, penitip_));
        namaPenitip_ = new QLineEdit(penitip_);
        namaPenitip_->setObjectName(QStringLiteral("dp-penitip"));
        namaPenitip_->setMaxLength(150);
        namaPenitip_->setPlaceholderText(QStringLiteral("mis. Pak Hendra (kendaraan Xenia)"));
        connect(namaPenitip_, &QLineEdit::textEdited, this, [this] { hapusGalat(); });
        kolomPenitip->addWidget(namaPenitip_);
        kolomPenitip->addWidget(
            paragraf(QStringLiteral("Untuk mengenali uang muka ini saat dipakai."), penitip_));
        penitip_->setVisible(!opsi_.wo);
        kolom->addWidget(penitip_);

        kolom->addWidget(
            label(QStringLiteral("Catatan (opsional)"), 12.5, 600, w.teksKedua, isi));
        catatan_ = new QLineEdit(isi);
        catatan_->setObjectName(QStringLiteral("dp-catatan"));
        catatan_->setMaxLength(255);
        kolom->addWidget(catatan_);

    }

    void bangunMdr(QWidget *isi, QVBoxLayout *kolom) {
        mdr_ = new QWidget(isi);
        QVBoxLayout *kolomMdr = rakit::tataPolos(mdr_, 4);
        kolomMdr->addWidget(
            label(QStringLiteral("Potongan bank QRIS (%)"), 12.5, 600, palet().teksKedua, mdr_));
        persen_ = new KolomAngka(14, 600, mdr_);
        persen_->setObjectName(QStringLiteral("dp-mdr"));
        persen_->aturHiasan(QString(), QStringLiteral("%"));
        connect(persen_, &QLineEdit::textEdited, this, [this] {
            persenDiubah_ = true;
            galat_.reset();
            segarkan();
        });
        kolomMdr->addWidget(persen_);
        estimasi_ = paragraf(QString(), mdr_, QStringLiteral("dp-mdr-est"));
        kolomMdr->addWidget(estimasi_);
        kolom->addWidget(mdr_);
        infoMdr_ = paragraf(
            QStringLiteral(
                "Bank memotong biaya (MDR) dari uang QRIS yang masuk. Potongan ini dicatat "
                "otomatis sebagai biaya (\"Biaya MDR EDC/QRIS\") dari rekening yang sama, jadi "
                "saldo di aplikasi sama dengan mutasi bank. Nominal uang muka yang dipakai "
                "membayar nota tetap penuh. Bila uang muka dikembalikan ke pelanggan, "
                "potongannya ikut dibalik. Ubah angkanya bila pemotongan bank berbeda; isi 0 "
                "bila tidak dipotong."),
            isi, QStringLiteral("dp-mdr-info"));
        kolom->addWidget(infoMdr_);
    }

    // ---- figures

    qint64 nominal() const { return ribuan::bacaRibuan(jumlah_->text()).value_or(0); }

    double persenBawaan() const {
        if (!akun_ || nominal() < akun_->qrisMdrMin)
            return 0;
        return akun_->qrisMdrPersen;
    }

    // The field as typed; none when it is empty or cannot be read.
    std::optional<double> bacaPersen() const { return desimal::baca(persen_->text()).nilai; }

    double persenKini() const {
        if (persen_->text().trimmed().isEmpty())
            return persenBawaan();
        return bacaPersen().value_or(0);
    }

    void segarkanMdr() {
        if (!persenDiubah_)
            persen_->setText(format::persenTeks(persenBawaan()));
        segarkan();
    }

    // ---- choices

    void pilihMetode(const QString &kode) {
        if (sibuk_)
            return;
        akunDiminta_.reset();
        persenDiminta_.reset();
        metode_ = kode;
        akun_.reset();
        persenDiubah_ = false;
        persen_->clear();
        for (const auto &[k, c] : std::as_const(chipMetode_))
            c->aturDipilih(k == kode);
        bangunChipBank();
        segarkan();
        if (kode != u"cash")
            tugas::jalankan(muatBank());
    }

    void pilihAkun(const AkunBank &a) {
        if (!sibuk_)
            aturAkun(a);
    }

    void aturAkun(const AkunBank &a) {
        akun_ = a;
        persenDiubah_ = false;
        for (const auto &[id, c] : std::as_const(chipAkun_))
            c->aturDipilih(id == a.id);
        segarkanMdr();
    }

    void bangunChipBank() {
        rakit::kosongkanTata(tataBank_);
        chipAkun_.clear();
        for (const AkunBank &a : std::as_const(akunBank_)) {
            auto *c = new dialog_kasir::PilihChip(a.bank + QStringLiteral(" · ") + a.noRekening,
                                                  akun_ && akun_->id == a.id, Aksen::biru(),
                                                  chipBank_);
            c->setObjectName(QStringLiteral("dp-bank-") +
                             (a.id ? QString::number(*a.id) : a.kunci));
            connect(c, &QAbstractButton::clicked, this, [this, a] { pilihAkun(a); });
            tataBank_->addWidget(c);
            c->show();
            chipAkun_.append({a.id, c});
        }
    }

    QCoro::Task<void> muatBank() {
        ApiKlien *klien = layanan::api();
        if (!akunBank_.isEmpty() || memuatAkun_ || !klien)
            co_return;
        QPointer<FormUangMuka> diri(this);
        memuatAkun_ = true;
        segarkan();
        std::optional<QList<AkunBank>> akun;
        std::optional<QString> galat;
        try {
            akun = (co_await kasir_api::muatRefBayar(*klien)).akunBank;
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        memuatAkun_ = false;
        if (akun)
            akunBank_ = *akun;
        // Loaded now, the accounts answer the failure of the earlier load.
        if (akun && galat_ == galatBank_)
            galat_.reset();
        if (galat)
            galat_ = galat;
        galatBank_ = galat;
        bangunChipBank();
        segarkan();
        if (akun)
            pulihkanAkun();
    }

    // ---- an attempt of an earlier form

    // Takes over the oldest receipt an earlier form, session or process left (this form's
    // work order's, or one without a work order): its input comes back; one still in doubt
    // is checked at once, one found not recorded is only given back.
    void ambilAlih() {
        const std::optional<qint64> wo =
            opsi_.wo ? std::optional<qint64>(opsi_.wo->id) : std::nullopt;
        const std::optional<kiriman::Diambil<UangMukaBaru>> d =
            penjaga_.ambilAlih([wo](const UangMukaBaru &b) { return b.idWo == wo; });
        if (!d)
            return;
        isiDari(d->isi);
        if (d->ragu)
            tugas::jalankan(periksaAmbil(d->isi));
        else
            temuan_ = teksDikembalikan(d->isi);
    }

    static QString teksDikembalikan(const UangMukaBaru &isi) {
        return kiriman::teksTemuan(kiriman::Temuan::tidakAda, uang_muka_api::ringkas(isi), {},
                                   true);
    }

    void isiDari(const UangMukaBaru &b) {
        jumlah_->setText(format::angka(b.jumlah));
        namaPenitip_->setText(b.namaPembayar.value_or(QString()));
        catatan_->setText(b.catatan);
        pilihMetode(b.metode);
        // Chosen once the accounts are in.
        akunDiminta_ = b.idAkunBank;
        persenDiminta_ = b.persenMdr;
    }

    // The account and the QRIS percent of the attempt taken over.
    void pulihkanAkun() {
        const std::optional<qint64> id = std::exchange(akunDiminta_, std::nullopt);
        const std::optional<double> persen = std::exchange(persenDiminta_, std::nullopt);
        for (const AkunBank &a : std::as_const(akunBank_))
            if (id && a.id == id)
                aturAkun(a);
        if (!akun_ || !persen)
            return;
        persen_->setText(format::persenTeks(*persen));
        persenDiubah_ = true;
        segarkan();
    }

    // The server is read about the attempt taken over before anything can be sent.
    QCoro::Task<void> periksaAmbil(UangMukaBaru isi) {
        QPointer<FormUangMuka> diri(this);
        sibuk_ = true;
        segarkan();
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        bool terbaca = true;
        try {
            QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                penjaga_.periksaSekarang(isi);
            hasil = co_await std::move(periksa);
        } catch (...) {
            terbaca = false;
        }
        if (!diri)
            co_return;
        sibuk_ = false;
        if (!terbaca)
            galat_ = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
        else if (!hasil)
            temuan_ = teksDikembalikan(isi);
        segarkan();
        if (hasil)
            co_await akhiri(*hasil, isi);
    }

    // ---- saving

    std::optional<QString> periksa() const {
        if (std::optional<QString> g = ribuan::galatRibuan(jumlah_->text()))
            return g;
        if (nominal() < 1)
            return QStringLiteral("Isi jumlah uang muka.");
        if (metode_ != u"cash" && !akun_)
            return QStringLiteral("Pilih rekening tujuan.");
        if (!opsi_.wo && namaPenitip_->text().trimmed().isEmpty())
            return QStringLiteral("Isi nama penitip.");
        if (metode_ == u"qris" && persenDiubah_ && !persen_->text().trimmed().isEmpty()) {
            const desimal::Bacaan p = desimal::baca(persen_->text());
            if (p.galat)
                return p.galat;
            if (*p.nilai > 10)
                return QStringLiteral("Potongan bank harus antara 0 dan 10 persen.");
        }
        return std::nullopt;
    }

    UangMukaBaru isian() const {
        const bool kirimPersen =
            metode_ == u"qris" && persenDiubah_ && !persen_->text().trimmed().isEmpty();
        return {
            .jumlah = nominal(),
            .metode = metode_,
            .idAkunBank = metode_ == u"cash" || !akun_ ? std::nullopt : akun_->id,
            .idWo = opsi_.wo ? std::optional<qint64>(opsi_.wo->id) : std::nullopt,
            .namaPembayar = opsi_.wo ? std::nullopt : std::optional<QString>(namaPenitip_->text()),
            .catatan = catatan_->text(),
            .persenMdr = kirimPersen ? bacaPersen() : std::nullopt,
            .kodeWo = opsi_.wo ? std::optional<QString>(opsi_.wo->kode) : std::nullopt,
        };
    }

    // `baru`: the user chose to save beside the deposit the check offered.
    QCoro::Task<void> simpan(bool baru = false) {
        if (sibuk_)
            co_return;
        if (const std::optional<QString> g = periksa()) {
            galat_ = g;
            segarkan();
            co_return;
        }
        QPointer<FormUangMuka> diri(this);
        sibuk_ = true;
        galat_.reset();
        temuan_.reset();
        segarkan();
        const UangMukaBaru isi = isian();
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        try {
            QCoro::Task<kiriman::Hasil<UangMuka>> simpan = penjaga_.simpan(isi, baru);
            hasil = co_await std::move(simpan);
        } catch (...) {
            galat_ = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        sibuk_ = false;
        segarkan();
        if (hasil)
            co_await akhiri(*hasil, isi);
        else if (opsi_.setelahGagal)
            opsi_.setelahGagal();
    }

    // A save or a check that came to a deposit: closed with it, or, for one that may be the
    // user's, asked. One found that an earlier attempt recorded is told as such.
    QCoro::Task<void> akhiri(kiriman::Hasil<UangMuka> hasil, UangMukaBaru isi) {
        if (hasil.akhir == kiriman::Akhir::perluPilih) {
            co_await tanyaTercatat(hasil.rekaman);
            co_return;
        }
        std::optional<QString> temuan;
        if (hasil.akhir == kiriman::Akhir::sudahAda)
            temuan = kiriman::teksTemuan(kiriman::Temuan::ada, uang_muka_api::ringkas(isi),
                                         hasil.rekaman.kode, true);
        penutup_.tutup({hasil.rekaman, temuan});
    }

    // The check found a deposit that may be the one received: the user says.
    QCoro::Task<void> tanyaTercatat(UangMuka dp) {
        QPointer<FormUangMuka> diri(this);
        QString rincian = dp.kode + QStringLiteral(" · ") + format::rupiah(dp.jumlah) +
                          QStringLiteral(" · ") + labelMetode(dp.metode);
        if (dp.namaPembayar && !dp.namaPembayar->isEmpty())
            rincian += QLatin1Char('\n') + *dp.namaPembayar;
        if (dp.waktuTerima)
            rincian += QLatin1Char('\n') + tanggalPendekDp(dp.waktuTerima);
        auto tanya = dialog_ragu::tanya(this, rincian, dp.kode);
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
        if (!diri || !pilihan || !penutup_.terbuka())
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::buka) {
            // Taken as the one received: the attempt is settled, here and in the journal.
            penjaga_.lupakan();
            penutup_.tutup({dp});
        } else {
            tugas::jalankan(simpan(true));
        }
    }

    // Input given back from the journal is only here: closing asks first.
    QCoro::Task<void> batal() {
        if (sibuk_)
            co_return;
        QPointer<FormUangMuka> diri(this);
        QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, penjaga_.isianDikembalikan());
        if (co_await std::move(boleh) && diri && !sibuk_)
            penutup_.batal();
    }

    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() != Qt::Key_Escape) {
            KartuDp::keyPressEvent(e);
            return;
        }
        e->accept();
        tugas::jalankan(batal());
    }

    void hapusGalat() {
        if (!galat_)
            return;
        galat_.reset();
        segarkan();
    }

    // ---- what shows

    void segarkan() {
        const bool lewatBank = metode_ != u"cash";
        const bool qris = metode_ == u"qris";
        memuatBank_->setVisible(lewatBank && memuatAkun_);
        tanpaBank_->setVisible(lewatBank && !memuatAkun_ && akunBank_.isEmpty());
        chipBank_->setVisible(lewatBank && !memuatAkun_ && !akunBank_.isEmpty());
        bank_->setVisible(lewatBank);
        mdr_->setVisible(qris && akun_.has_value());
        infoMdr_->setVisible(qris);
        estimasi_->setText(teksEstimasi());
        rakit::tampilkanPesan(labelTemuan_, temuan_, false);
        // After a lost reply the next save checks the server first: the form keeps saying
        // so, also once an edit has cleared a refusal.
        rakit::tampilkanGalat(labelGalat_, galat_ || !penjaga_.ragu()
                                               ? galat_
                                               : std::optional<QString>(kiriman::teksTakPasti));
        simpan_->setText(sibuk_ ? QStringLiteral("Menyimpan…")
                                : QStringLiteral("Terima uang muka"));
        simpan_->setEnabled(!sibuk_);
        for (QWidget *w : {static_cast<QWidget *>(jumlah_), static_cast<QWidget *>(bank_),
                           static_cast<QWidget *>(mdr_), static_cast<QWidget *>(penitip_),
                           static_cast<QWidget *>(catatan_)})
            w->setEnabled(!sibuk_);
    }

    QString teksEstimasi() const {
        if (const std::optional<QString> galat = desimal::baca(persen_->text()).galat)
            return *galat;
        const qint64 n = nominal();
        const double p = persenKini();
        if (n > 0 && p > 0) {
            const qint64 potongan = bulat::kaliBagi(n, p, 100);
            return QStringLiteral("Potongan ") + format::rupiah(potongan) +
                   QStringLiteral(" · yang benar-benar masuk rekening ") +
                   format::rupiah(n - potongan);
        }
        if (p > 0)
            return QStringLiteral("Isi jumlah untuk melihat potongan.");
        return QStringLiteral("Tanpa potongan.");
    }

    dialog_standar::Penutup<Diterima> penutup_;
    OpsiTerima opsi_;
    KolomAngka *jumlah_ = nullptr;
    QList<std::pair<QString, dialog_kasir::PilihChip *>> chipMetode_;
    QWidget *bank_ = nullptr;
    QProgressBar *memuatBank_ = nullptr;
    QLabel *tanpaBank_ = nullptr;
    QWidget *chipBank_ = nullptr;
    TataAlir *tataBank_ = nullptr;
    QList<std::pair<std::optional<qint64>, dialog_kasir::PilihChip *>> chipAkun_;
    QWidget *mdr_ = nullptr;
    KolomAngka *persen_ = nullptr;
    QLabel *estimasi_ = nullptr;
    QLabel *infoMdr_ = nullptr;
    QWidget *penitip_ = nullptr;
    QLineEdit *namaPenitip_ = nullptr;
    QLineEdit *catatan_ = nullptr;
    QLabel *labelTemuan_ = nullptr;
    QLabel *labelGalat_ = nullptr;
    QPushButton *simpan_ = nullptr;

    QString metode_ = QStringLiteral("cash");
    std::optional<AkunBank> akun_;
    QList<AkunBank> akunBank_;
    bool persenDiubah_ = false;
    bool memuatAkun_ = false;
    std::optional<QString> galat_;
    // What a check of an attempt taken over found.
    std::optional<QString> temuan_;
    // What the attempt taken over chose, until the accounts are in.
    std::optional<qint64> akunDiminta_;
    std::optional<double> persenDiminta_;
    // What the last failed load of the accounts said.
    std::optional<QString> galatBank_;
    uang_muka_api::PenjagaTerima penjaga_ = uang_muka_api::penjagaTerima();
};

// ---- the refund confirmation ------------------------------------------------------------

QString teksKembalikan(const UangMuka &dp) {
    const QString nama = dp.namaPembayar.value_or(QString()).isEmpty() ? dp.kode
                                                                      : *dp.namaPembayar;
    return format::rupiah(dp.jumlah) + QStringLiteral(" (") + nama +
           QStringLiteral(") dikembalikan ke pelanggan. Uang keluar dari ") +
           (dp.metode == u"cash" ? QStringLiteral("kas tunai")
                                 : QStringLiteral("rekening tempat uang itu diterima")) +
           QStringLiteral(" dan tercatat di pembukuan.");
}

// "Pengembalian uang muka DP-1 (Rp 100.000)": the refund as the texts of a check name it.
QString ringkasKembalikan(const UangMuka &dp) {
    return QStringLiteral("Pengembalian uang muka ") + dp.kode + QStringLiteral(" (") +
           format::rupiah(dp.jumlah) + QLatin1Char(')');
}

class KonfirmasiKembalikan : public KartuDp {
public:
    KonfirmasiKembalikan(dialog_standar::Penutup<Dikembalikan> penutup, UangMuka dp,
                         std::function<void()> setelahGagal)
        : KartuDp(lebarKonfirmasi, QStringLiteral("dialog-kembalikan-uang-muka"), penutup.induk())
        , penutup_(std::move(penutup))
        , dp_(std::move(dp))
        , setelahGagal_(std::move(setelahGagal)) {
        const Palet &w = palet();
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(tepiDialog, tepiDialog, tepiDialog, tepiDialog);
        tata->setSpacing(12);
        tata->addWidget(label(QStringLiteral("Kembalikan uang muka?"), 18, 800, w.teks, this,
                              QStringLiteral("judul")));
        QLabel *teks = paragraf(teksKembalikan(dp_), this, QStringLiteral("dp-kembalikan-teks"));
        AppTheme::aturTeks(teks, 13, 500, w.teksKedua);
        tata->addWidget(teks);
        if (dp_.biayaMdr >= 1)
            tata->addWidget(catatanMdr());
        tata->addWidget(label(QStringLiteral("Alasan"), 12.5, 600, w.teksKedua, this));
        alasan_ = new QLineEdit(this);
        alasan_->setObjectName(QStringLiteral("dp-alasan"));
        alasan_->setMaxLength(255);
        tata->addWidget(alasan_);
        galat_ = label(QString(), 12.5, 600, w.galat, this, QStringLiteral("dp-galat"));
        galat_->setWordWrap(true);
        galat_->hide();
        tata->addWidget(galat_);
        auto *baris = new QHBoxLayout;
        baris->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        connect(batal_, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        baris->addWidget(batal_);
        ya_ = tombol(QStringLiteral("Ya, kembalikan"), JenisTombol::bahaya,
                     QStringLiteral("dp-kembalikan-ya"), this);
        connect(ya_, &QPushButton::clicked, this, [this] { tugas::jalankan(kembalikan()); });
        baris->addWidget(ya_);
        tata->addLayout(baris);
        alasan_->setFocus();
        // An earlier refund of this deposit lost its reply: its reason comes back, and the
        // deposit is read before anything can be sent.
        if (const std::optional<QString> alasan = uang_muka_api::alasanRagu(dp_.id)) {
            alasan_->setText(*alasan);
            tugas::jalankan(periksaDulu());
        }
    }

private:
    QWidget *catatanMdr() {
        const Aksen &hijau = Aksen::hijau();
        auto *kotak = new bagian_layar::Kotak(hijau.lembut, {}, this);
        kotak->setObjectName(QStringLiteral("dp-mdr-kembali"));
        auto *kolom = new QVBoxLayout(kotak);
        kolom->setContentsMargins(12, 10, 12, 10);
        QLabel *l = paragraf(
            QStringLiteral("Uang muka ini diterima lewat QRIS dan dulu dipotong bank ") +
                format::rupiah(dp_.biayaMdr) + QStringLiteral(" (") +
                format::persenTeks(dp_.persenMdr.value_or(0)) +
                QStringLiteral("%). Potongan itu ikut dibalik otomatis ke rekening penerimanya "
                               "(bank mengembalikannya), jadi biaya QRIS-nya tidak tercatat "
                               "lagi."),
            kotak);
        AppTheme::aturTeks(l, 12.5, 500, hijau.tua);
        kolom->addWidget(l);
        return kotak;
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        batal_->setEnabled(!sibuk);
        ya_->setEnabled(!sibuk && !berubah_);
        alasan_->setEnabled(!sibuk && !berubah_);
    }

    // Refunded there, the dialog closes as refunded and tells it; still held, it says so and
    // the next press refunds; unread, the warning stays and the next press reads it first.
    QCoro::Task<void> periksaDulu() {
        QPointer<KonfirmasiKembalikan> diri(this);
        aturSibuk(true);
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        std::optional<QString> galat;
        try {
            QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                uang_muka_api::pastikanKembalikan(dp_);
            hasil = co_await std::move(periksa);
            galat =
                kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkasKembalikan(dp_), {}, true);
        } catch (...) {
            galat = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
        }
        if (!diri)
            co_return;
        aturSibuk(false);
        akhiri(hasil, galat);
    }

    QCoro::Task<void> kembalikan() {
        if (sibuk_)
            co_return;
        if (alasan_->text().trimmed().isEmpty()) {
            rakit::tampilkanGalat(galat_, QStringLiteral("Alasan wajib diisi."));
            co_return;
        }
        QPointer<KonfirmasiKembalikan> diri(this);
        aturSibuk(true);
        rakit::tampilkanGalat(galat_, std::nullopt);
        const bool raguDulu = uang_muka_api::alasanRagu(dp_.id).has_value();
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        std::optional<QString> galat;
        bool berubah = false;
        try {
            QCoro::Task<kiriman::Hasil<UangMuka>> kirim =
                uang_muka_api::kembalikan(dp_, alasan_->text());
            hasil = co_await std::move(kirim);
        } catch (const salinan_lama::Berubah<UangMuka> &e) {
            berubah = true;
            galat = pesan_galat::teks(e);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (diri && !hasil && uang_muka_api::alasanRagu(dp_.id)) {
            // Money may have left the drawer: the deposit is read back at once. Refunded
            // there, it was this press, unless an earlier one had left it in doubt.
            try {
                QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                    uang_muka_api::pastikanKembalikan(dp_);
                if (const auto baca = co_await std::move(periksa))
                    hasil = kiriman::Hasil<UangMuka>{raguDulu ? kiriman::Akhir::sudahAda
                                                              : kiriman::Akhir::terkirim,
                                                     baca->rekaman};
                galat = kiriman::teksDimuatUlang;
            } catch (...) {
                // Still unknown: the next press reads it first.
            }
        }
        if (!diri)
            co_return;
        // Another desk applied or refunded it: there is nothing left to refund here.
        berubah_ = berubah;
        aturSibuk(false);
        akhiri(hasil, galat);
    }

    // Refunded, the dialog closes, telling a refund that an earlier press had made; else it
    // shows `galat`, and the opener reads its list again, as the refund may have gone through.
    void akhiri(const std::optional<kiriman::Hasil<UangMuka>> &hasil,
                const std::optional<QString> &galat) {
        if (hasil) {
            const bool lebihDulu = hasil->akhir == kiriman::Akhir::sudahAda;
            penutup_.tutup(
                {hasil->rekaman,
                 lebihDulu ? std::optional<QString>(ringkasKembalikan(dp_) +
                                                    QStringLiteral(" sudah tercatat; tidak ada "
                                                                   "yang dikirim lagi."))
                           : std::nullopt});
            return;
        }
        rakit::tampilkanGalat(galat_, galat);
        if (setelahGagal_)
            setelahGagal_();
    }

    dialog_standar::Penutup<Dikembalikan> penutup_;
    UangMuka dp_;
    std::function<void()> setelahGagal_;
    bool berubah_ = false; // a refusal showed the deposit no longer held
    QLineEdit *alasan_;
    QLabel *galat_;
    QPushButton *batal_;
    QPushButton *ya_;
};

// ---- shared by the page and the section -------------------------------------------------

// A short notice of what was done, with a second line when `sub` is given.
void info(QWidget *konteks, const QString &teks, const QString &sub = {}) {
    notis::tampilkan(konteks, {.judul = teks, .sub = sub, .ikon = notis::Ikon::sukses});
}

// The refund confirmation of a row's deposit, then `selesai` when it refunded; `muat`
// after a failure, as the refund may have gone through.
void kembalikanDariBaris(QWidget *konteks, const UangMuka &dp,
                         std::function<void(const Dikembalikan &)> selesai,
                         std::function<void()> muat) {
    tugas::jalankan([](QPointer<QWidget> k, UangMuka dp,
                       std::function<void(const Dikembalikan &)> selesai,
                       std::function<void()> muat) -> QCoro::Task<void> {
        auto tugasDialog = tampilkanKembalikanUangMuka(k, std::move(dp), muat);
        const std::optional<Dikembalikan> hasil = co_await std::move(tugasDialog);
        if (k && hasil)
            selesai(*hasil);
    }(konteks, dp, std::move(selesai), std::move(muat)));
}

} // namespace

QColor warnaStatus(StatusUangMuka s) {
    switch (s) {
    case StatusUangMuka::dipegang:
        return warna_layar::uangMukaDipegang;
    case StatusUangMuka::terpakai:
        return warna_layar::uangMukaTerpakai;
    case StatusUangMuka::dikembalikan:
        break;
    }
    return warna_layar::uangMukaDikembalikan;
}

QString tanggalPendekDp(const std::optional<QDateTime> &t) {
    if (!t)
        return QString();
    return format::tanggalPendek(*t) + QLatin1Char(' ') +
           t->time().toString(QStringLiteral("HH:mm"));
}

QCoro::Task<std::optional<Diterima>> tampilkanFormUangMuka(QWidget *konteks, OpsiTerima opsi) {
    dialog_standar::Pembangun<Diterima> pembangun =
        [opsi = std::move(opsi)](dialog_standar::Penutup<Diterima> penutup) -> QWidget * {
        return new FormUangMuka(std::move(penutup), opsi);
    };
    // A stray click beside the form must not throw away what was typed.
    co_return co_await dialog_standar::tampilDialog<Diterima>(konteks, std::move(pembangun),
                                                              {.barrierDismissible = false});
}

QCoro::Task<std::optional<Dikembalikan>>
tampilkanKembalikanUangMuka(QWidget *konteks, UangMuka dp, std::function<void()> setelahGagal) {
    dialog_standar::Pembangun<Dikembalikan> pembangun =
        [dp = std::move(dp), setelahGagal = std::move(setelahGagal)](
            dialog_standar::Penutup<Dikembalikan> penutup) -> QWidget * {
        return new KonfirmasiKembalikan(std::move(penutup), dp, setelahGagal);
    };
    co_return co_await dialog_standar::tampilDialog<Dikembalikan>(konteks, std::move(pembangun),
                                                                  {.barrierDismissible = false});
}

} // namespace uang_muka_desktop

using namespace uang_muka_desktop;

// ---- LencanaUangMuka --------------------------------------------------------------------

LencanaUangMuka::LencanaUangMuka(StatusUangMuka status, QWidget *induk)
    : QWidget(induk)
    , status_(status) {
    setObjectName(QStringLiteral("lencana-uang-muka"));
    setFont(AppTheme::font(11, 700));
    setAccessibleName(labelStatus(status));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ukur();
}

void LencanaUangMuka::aturStatus(StatusUangMuka status) {
    if (status == status_)
        return;
    status_ = status;
    setAccessibleName(labelStatus(status));
    ukur();
    updateGeometry();
    update();
}

// Measured when the text or the font changes, not each time a layout asks.
void LencanaUangMuka::ukur() {
    ukuran_ = {fontMetrics().horizontalAdvance(labelStatus(status_)) + 16, 20};
}

QSize LencanaUangMuka::sizeHint() const {
    return ukuran_;
}

void LencanaUangMuka::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange) {
        ukur();
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

void LencanaUangMuka::paintEvent(QPaintEvent *) {
    const QColor warna = warnaStatus(status_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bagian_shell::denganAlfa(warna, 0.13));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(warna);
    p.drawText(rect(), Qt::AlignCenter, labelStatus(status_));
}

// ---- BarisUangMuka ----------------------------------------------------------------------

namespace {

QString teksAsal(const UangMuka &dp) {
    if (!dp.kodeWo)
        return QStringLiteral("Penjualan langsung");
    QString teks = QStringLiteral("WO ") + *dp.kodeWo;
    if (dp.plat && !dp.plat->isEmpty())
        teks += QStringLiteral(" · ") + *dp.plat;
    return teks;
}

QString teksMdr(const UangMuka &dp) {
    return QStringLiteral("Potongan QRIS ") + format::persenTeks(dp.persenMdr.value_or(0)) +
           QStringLiteral("% · ") + format::rupiah(dp.biayaMdr) +
           (dp.mdrDibalik ? QStringLiteral(" (dibalik saat dikembalikan)")
                          : QStringLiteral(" (tercatat sebagai biaya)"));
}

QString teksInfo(const UangMuka &dp, bool tampilAsal) {
    QStringList bagian;
    if (dp.namaPembayar && !dp.namaPembayar->isEmpty())
        bagian.append(*dp.namaPembayar);
    if (tampilAsal)
        bagian.append(teksAsal(dp));
    bagian.append(labelMetode(dp.metode));
    return bagian.join(QStringLiteral(" · "));
}

QString teksWaktu(const UangMuka &dp) {
    QString waktu = tanggalPendekDp(dp.waktuTerima);
    if (dp.status == StatusUangMuka::terpakai && dp.kodeTransaksi)
        waktu += QStringLiteral(" · nota ") + *dp.kodeTransaksi;
    return waktu;
}

// An optional part of a row: made by `buat` when first needed, then shown under `nama`, or
// hidden without a name (nothing looking a deposit up finds the part of another).
template <typename T, typename Buat>
bool aturBagian(T *&bagian, bool tampil, const QString &nama, Buat buat) {
    if (tampil && !bagian)
        bagian = buat();
    if (bagian) {
        bagian->setObjectName(tampil ? nama : QString());
        bagian->setVisible(tampil);
    }
    return tampil;
}

constexpr int tepiX = 14;
constexpr int tepiY = 10;
constexpr int jarakKolom = 12;
constexpr int jarakBaris = 3;
constexpr int jarakKanan = 6;
constexpr int jarakLencana = 8;

bool ditampilkan(const QWidget *w) {
    return w && !w->isHidden();
}

int tinggiDi(const QWidget *w, int lebar) {
    return w->hasHeightForWidth() ? w->heightForWidth(lebar) : w->sizeHint().height();
}

} // namespace

BarisUangMuka::BarisUangMuka(Aksi kembalikan, bool tampilAsal, QWidget *induk)
    : QWidget(induk)
    , kembalikan_(std::move(kembalikan))
    , tampilAsal_(tampilAsal)
    , hurufKode_(AppTheme::font(13.5, 800))
    , hurufJumlah_(AppTheme::font(14, 800)) {
    const Palet &w = palet();
    lencana_ = new LencanaUangMuka(StatusUangMuka::dipegang, this);
    info_ = labelBungkus(QString(), 12, 500, w.teksKedua, this, QStringLiteral("dp-info"));
    waktu_ = label(QString(), 11.5, 500, w.teksRedup, this, QStringLiteral("dp-waktu"));
}

void BarisUangMuka::atur(const UangMuka &dp, bool bolehKembalikan) {
    const QString id = QString::number(dp.id);
    // A row shown again after hiding has lost its name (see KolamBaris).
    setObjectName(QStringLiteral("dp-baris-") + id);
    const bool adaTombol = kembalikan_ && bolehKembalikan && dp.status == StatusUangMuka::dipegang;
    const bool tombolSama = ditampilkan(tombol_) == adaTombol;
    aturBagian(tombol_, adaTombol, QStringLiteral("dp-kembalikan-") + id, [this] {
        QPushButton *t = tombol(QStringLiteral("Kembalikan"), JenisTombol::garis, QString(), this);
        // The deposit the row shows when pressed, not the one it was made for.
        connect(t, &QPushButton::clicked, this, [this] {
            if (dp_)
                kembalikan_(*dp_);
        });
        return t;
    });
    if (dp_ == dp && tombolSama)
        return;
    if (dp_ != dp) {
        dp_ = dp;
        teksJumlah_ = format::rupiah(dp.jumlah);
        ukuranKode_ = rakit::ukuranSebaris(hurufKode_, dp.kode);
        ukuranJumlah_ = rakit::ukuranSebaris(hurufJumlah_, teksJumlah_);
        setAccessibleName(dp.kode + QStringLiteral(" · ") + teksJumlah_);
        update();
        lencana_->aturStatus(dp.status);
        info_->setText(teksInfo(dp, tampilAsal_));
        waktu_->setText(teksWaktu(dp));
        const Palet &w = palet();
        if (aturBagian(mdr_, dp.biayaMdr > 0, QStringLiteral("dp-mdr-baris-") + id,
                       [&] { return label(QString(), 11.5, 500, w.teksRedup, this); }))
            mdr_->setText(teksMdr(dp));
        const bool adaAlasan = dp.status == StatusUangMuka::dikembalikan && dp.alasanRefund &&
                               !dp.alasanRefund->isEmpty();
        if (aturBagian(alasan_, adaAlasan, QStringLiteral("dp-alasan-refund"), [&] {
                return labelBungkus(QString(), 11.5, 500, w.teksKedua, this, QString());
            }))
            alasan_->setText(*dp.alasanRefund);
    }
    tataUlang();
}

int BarisUangMuka::lebarKanan() const {
    return std::max(ukuranJumlah_.width(), ditampilkan(tombol_) ? tombol_->sizeHint().width() : 0);
}

// The code and its badge, then the lines under them on the left; the amount and the button
// under it on the right. A row made taller by its button keeps its lines together at the top.
int BarisUangMuka::susun(int lebar, bool pasang) const {
    const int kanan = lebarKanan();
    const int lebarKiri = std::max(0, lebar - 2 * tepiX - jarakKolom - kanan);
    const QSize kode = ukuranKode_;
    const QSize lencana = lencana_->sizeHint();
    const int tinggiAtas = std::max(kode.height(), lencana.height());
    if (pasang) {
        kotakKode_ = QRect(tepiX, tepiY, std::min(kode.width(), lebarKiri), tinggiAtas);
        lencana_->setGeometry(tepiX + kode.width() + jarakLencana,
                              tepiY + (tinggiAtas - lencana.height()) / 2, lencana.width(),
                              lencana.height());
    }
    int y = tepiY + tinggiAtas;
    for (QLabel *l : {info_, waktu_, mdr_, alasan_}) {
        if (!ditampilkan(l))
            continue;
        const int t = tinggiDi(l, lebarKiri);
        if (pasang)
            l->setGeometry(tepiX, y + jarakBaris, lebarKiri, t);
        y += jarakBaris + t;
    }
    const QSize jumlah = ukuranJumlah_;
    int yKanan = tepiY + jumlah.height();
    if (pasang)
        kotakJumlah_ =
            QRect(lebar - tepiX - jumlah.width(), tepiY, jumlah.width(), jumlah.height());
    if (ditampilkan(tombol_)) {
        const QSize t = tombol_->sizeHint();
        if (pasang)
            tombol_->setGeometry(lebar - tepiX - t.width(), yKanan + jarakKanan, t.width(),
                                 t.height());
        yKanan += jarakKanan + t.height();
    }
    return std::max(y, yKanan) + tepiY;
}

int BarisUangMuka::heightForWidth(int lebar) const {
    return tinggi_.untuk(lebar, [this](int l) { return susun(l, false); });
}

QSize BarisUangMuka::minimumSizeHint() const {
    // The lines that do not wrap set the narrowest the row can be. Its height is the one at
    // the width it has: at the narrowest width its lines would wrap more, and a long list of
    // rows claiming that much would leave the space it does not fill blank under it.
    int kiri = ukuranKode_.width() + jarakLencana + lencana_->sizeHint().width();
    for (const QLabel *l : {waktu_, mdr_})
        if (ditampilkan(l))
            kiri = std::max(kiri, l->sizeHint().width());
    const int lebar = 2 * tepiX + kiri + jarakKolom + lebarKanan();
    return {lebar, heightForWidth(std::max(width(), lebar))};
}

// Wrapping lines take the width they are given.
QSize BarisUangMuka::sizeHint() const {
    return minimumSizeHint();
}

void BarisUangMuka::tataUlang() {
    tinggi_.lupakan();
    updateGeometry();
    susun(width(), true);
}

bool BarisUangMuka::event(QEvent *e) {
    // A part that changed its size (its text, its font) asks its row, which has no layout.
    if (e->type() == QEvent::LayoutRequest)
        tataUlang();
    return QWidget::event(e);
}

void BarisUangMuka::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        tataUlang();
    QWidget::changeEvent(e);
}

void BarisUangMuka::resizeEvent(QResizeEvent *) {
    susun(width(), true);
}

void BarisUangMuka::paintEvent(QPaintEvent *) {
    QPainter p(this);
    rakit::lukisKotak(p, QRectF(rect()), palet().permukaan, palet().garisHalus, 14);
    if (!dp_)
        return;
    p.setPen(palet().teks);
    p.setFont(hurufKode_);
    p.drawText(kotakKode_, Qt::AlignLeft | Qt::AlignVCenter, dp_->kode);
    p.setFont(hurufJumlah_);
    p.drawText(kotakJumlah_, Qt::AlignRight | Qt::AlignVCenter, teksJumlah_);
}

// ---- UangMukaDesktop --------------------------------------------------------------------

namespace {

// One key figure: its caption and amount on a rounded patch.
struct KartuAngka {
    bagian_layar::Kotak *kotak;
    QLabel *judul;
    QLabel *nilai;
    QLabel *basi; // shown while the figure may be old
};

KartuAngka kartuAngka(const QString &nama, bool utama, QWidget *induk) {
    const Palet &w = palet();
    const Aksen &hijau = Aksen::hijau();
    auto *kotak = new bagian_layar::Kotak(utama ? hijau.lembut : w.permukaan,
                                          utama ? hijau.utama : w.garisHalus, induk);
    kotak->setObjectName(nama);
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(16, 12, 16, 12);
    kolom->setSpacing(4);
    QLabel *judul = label(QString(), 12, 600, utama ? hijau.tua : w.teksKedua, kotak,
                          QStringLiteral("judul"));
    QLabel *nilai = label(QString(), utama ? 22 : 17, 800, utama ? hijau.tua : w.teks, kotak,
                          QStringLiteral("nilai"));
    QLabel *basi = label(QStringLiteral("Mungkin sudah lama"), 11.5, 600, w.peringatan, kotak,
                         QStringLiteral("basi"));
    kolom->addWidget(judul);
    kolom->addWidget(nilai);
    kolom->addWidget(basi);
    return {kotak, judul, nilai, basi};
}

// A row made for `induk` takes its width at once: its first layout then measures the texts
// at the width they will have, not at the width of a widget never laid out.
BarisUangMuka *barisBaru(BarisUangMuka::Aksi aksi, bool tampilAsal, QWidget *induk) {
    auto *b = new BarisUangMuka(std::move(aksi), tampilAsal, induk);
    b->resize(induk->width(), b->height());
    return b;
}

// The rows of one page. A page appended is filled while its block is still hidden and
// then shown at once: showing rows one by one in a shown list would lay the whole page
// out for each of them. The blocks and their rows are stacked at their own heights
// (TataTumpuk), so the pages above a new one keep their places and are not laid out again.
class BlokUangMuka : public QWidget {
public:
    explicit BlokUangMuka(QWidget *induk)
        : QWidget(induk)
        , baris_(new TataTumpuk(this, 10)) {}

    void isi(const QList<UangMuka> &rows, bool bolehKembalikan, const BarisUangMuka::Aksi &aksi) {
        // The pages above the one just appended are the lists they were (an equal list that
        // shares its data compares at once): their rows are not gone through again.
        if (rows == rows_ && bolehKembalikan == bolehKembalikan_ && !isHidden())
            return;
        rows_ = rows;
        bolehKembalikan_ = bolehKembalikan;
        // Filled while hidden, the block takes the list's width first (see barisBaru).
        if (isHidden())
            resize(parentWidget()->width(), height());
        baris_.tampilkan(
            rows.size(), [&](QWidget *induk) { return barisBaru(aksi, true, induk); },
            [&](BarisUangMuka *b, qsizetype i) { b->atur(rows.at(i), bolehKembalikan); });
    }

private:
    KolamBaris<BarisUangMuka> baris_;
    QList<UangMuka> rows_;
    bool bolehKembalikan_ = false;
};

} // namespace

struct UangMukaDesktop::Isi {
    UangMukaDesktop *layar;
    std::optional<StatusUangMuka> status = StatusUangMuka::dipegang;
    QList<QList<UangMuka>> halamanBaris; // the rows shown, page by page
    qsizetype jumlahBaris = 0;
    RingkasanUangMuka ringkasan;
    bool bisaTerima = false;
    bool bisaKembalikan = false;
    qint64 total = 0;
    int halaman = 0;
    bool memuat = true;
    bool memuatLagi = false;
    std::optional<QString> galat;
    ikut_koneksi::IkutKoneksi *koneksi = nullptr;
    int nomor = 0;
    // A reload after a change failed: the rows and figures shown may be old, and why.
    std::optional<QString> basi;
    // The check of the receipts left in doubt runs: "Terima uang muka" waits for it.
    bool memeriksaJurnal = false;

    QPushButton *terima = nullptr;
    KartuAngka dipegang{};
    KartuAngka diterima{};
    KartuAngka dikembalikan{};
    QList<std::pair<std::optional<StatusUangMuka>, dialog_kasir::PilihChip *>> chip;
    KolomCari *cari = nullptr;
    Putaran *putar = nullptr;
    bagian_layar::Spanduk *spandukBasi = nullptr;
    QWidget *kotakGalat = nullptr;
    QLabel *labelGalat = nullptr;
    QLabel *kosong = nullptr;
    QWidget *daftar = nullptr;
    std::optional<KolamBaris<BlokUangMuka>> blok;
    QPushButton *lagi = nullptr;

    void bangun(QWidget *isi);
    QWidget *buatKepala(QWidget *induk);
    QWidget *buatAngka(QWidget *induk);
    QWidget *buatSaring(QWidget *induk);
    QWidget *buatBadan(QWidget *induk);
    void segarkan();
    void tambahHalaman(const QList<UangMuka> &rows);
    void tampilkanBaris();
    void kembalikan(const UangMuka &dp);
    void pilihStatus(std::optional<StatusUangMuka> s);
    std::function<void()> muatNanti();
    // `setelahUbah`: the reload after a change (a receipt, a refund, or one that failed).
    QCoro::Task<void> muat(bool setelahUbah = false);
    QCoro::Task<void> muatLagiTugas();
    QCoro::Task<void> terimaTugas();
    QCoro::Task<void> periksaJurnal();
};

UangMukaDesktop::UangMukaDesktop(QWidget *induk)
    : QScrollArea(induk)
    , isi_(new Isi{this}) {
    setObjectName(QStringLiteral("halaman-uang-muka"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *isi = new QWidget;
    isi->setAutoFillBackground(false);
    isi_->bangun(isi);
    setWidget(isi);
    isi_->koneksi = new ikut_koneksi::IkutKoneksi(
        this, [this] { tugas::jalankan(isi_->muat(isi_->basi.has_value())); },
        [this] { isi_->segarkan(); });
    isi_->segarkan();
    tugas::jalankan(isi_->muat());
    tugas::jalankan(isi_->periksaJurnal());
}

UangMukaDesktop::~UangMukaDesktop() = default;

void UangMukaDesktop::Isi::bangun(QWidget *isi) {
    auto *luar = new QHBoxLayout(isi);
    luar->setContentsMargins(24, 20, 24, 24);
    auto *kolom = new QWidget(isi);
    kolom->setMaximumWidth(lebarHalaman);
    auto *tata = rakit::tataPolos(kolom, 16);
    tata->addWidget(buatKepala(kolom));
    spandukBasi = new bagian_layar::Spanduk(QStringLiteral("dp-basi"), kolom);
    QPushButton *ulang = tombol(QStringLiteral("Muat ulang"), JenisTombol::teks,
                                QStringLiteral("dp-basi-ulang"), spandukBasi);
    QObject::connect(ulang, &QPushButton::clicked, layar, [this] { tugas::jalankan(muat(true)); });
    spandukBasi->tambahAksi(ulang);
    tata->addWidget(spandukBasi);
    tata->addWidget(buatAngka(kolom));
    auto *catatan = new bagian_layar::Kotak(Aksen::biru().lembut, {}, kolom);
    catatan->setObjectName(QStringLiteral("dp-info-qris"));
    auto *kolomCatatan = new QVBoxLayout(catatan);
    kolomCatatan->setContentsMargins(14, 10, 14, 10);
    QLabel *teks = paragraf(
        QStringLiteral(
            "Uang muka lewat QRIS dan potongan bank: bank memotong biaya (MDR) dari uang QRIS "
            "yang masuk. Saat uang muka QRIS diterima, potongannya otomatis dicatat sebagai "
            "biaya dari rekening penerima (persen mengikuti pengaturan QRIS rekening, bisa "
            "diubah saat menerima). Bila uang muka dipakai membayar nota, termasuk sisanya "
            "dibayar tunai, potongan tetap menjadi biaya bengkel; bila dikembalikan ke "
            "pelanggan, potongannya ikut dibalik sebanding jumlah yang dikembalikan."),
        catatan);
    AppTheme::aturTeks(teks, 12, 500, Aksen::biru().tua);
    kolomCatatan->addWidget(teks);
    tata->addWidget(catatan);
    tata->addWidget(buatSaring(kolom));
    tata->addWidget(buatBadan(kolom));
    tata->addStretch(1);
    luar->addStretch(1);
    luar->addWidget(kolom, 100);
    luar->addStretch(1);
}

QWidget *UangMukaDesktop::Isi::buatKepala(QWidget *induk) {
    auto *kepala = new QWidget(induk);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label(QStringLiteral("Uang Muka"), 20, 800, palet().teks, kepala,
                           QStringLiteral("judul-halaman")));
    baris->addStretch(1);
    terima = tombol(QStringLiteral("Terima uang muka"), JenisTombol::isi,
                    QStringLiteral("dp-terima"), kepala);
    QObject::connect(terima, &QPushButton::clicked, layar,
                     [this] { tugas::jalankan(terimaTugas()); });
    baris->addWidget(terima);
    return kepala;
}

QWidget *UangMukaDesktop::Isi::buatAngka(QWidget *induk) {
    auto *wadah = new QWidget(induk);
    auto *baris = new QHBoxLayout(wadah);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(12);
    dipegang = kartuAngka(QStringLiteral("dp-angka-dipegang"), true, wadah);
    diterima = kartuAngka(QStringLiteral("dp-angka-diterima"), false, wadah);
    dikembalikan = kartuAngka(QStringLiteral("dp-angka-dikembalikan"), false, wadah);
    diterima.judul->setText(QStringLiteral("Diterima bulan ini"));
    dikembalikan.judul->setText(QStringLiteral("Dikembalikan bulan ini"));
    baris->addWidget(dipegang.kotak, 3);
    baris->addWidget(diterima.kotak, 2);
    baris->addWidget(dikembalikan.kotak, 2);
    return wadah;
}

QWidget *UangMukaDesktop::Isi::buatSaring(QWidget *induk) {
    auto *wadah = new QWidget(induk);
    auto *baris = new QHBoxLayout(wadah);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    const QList<std::optional<StatusUangMuka>> pilihan{
        StatusUangMuka::dipegang, StatusUangMuka::terpakai, StatusUangMuka::dikembalikan,
        std::nullopt};
    for (const std::optional<StatusUangMuka> &s : pilihan) {
        auto *c = new dialog_kasir::PilihChip(s ? labelStatus(*s) : QStringLiteral("Semua"),
                                              s == status, Aksen::hijau(), wadah);
        c->setObjectName(QStringLiteral("dp-filter-") +
                         (s ? kodeStatus(*s) : QStringLiteral("semua")));
        QObject::connect(c, &QAbstractButton::clicked, layar, [this, s] { pilihStatus(s); });
        chip.append({s, c});
        baris->addWidget(c);
    }
    baris->addStretch(1);
    cari = new KolomCari(QStringLiteral("Cari kode, nama, WO, atau plat"), 300, wadah);
    cari->setFixedWidth(300);
    cari->medan()->setObjectName(QStringLiteral("dp-cari"));
    // Typing alone does not search: the list reloads when the field is submitted.
    QObject::connect(cari->medan(), &QLineEdit::returnPressed, layar,
                     [this] { tugas::jalankan(muat()); });
    baris->addWidget(cari);
    return wadah;
}

QWidget *UangMukaDesktop::Isi::buatBadan(QWidget *induk) {
    auto *badan = new QWidget(induk);
    auto *kolom = rakit::tataPolos(badan, 10);
    putar = new Putaran(28, palet().primer, badan);
    putar->setObjectName(QStringLiteral("dp-memuat"));
    kolom->addWidget(putar, 0, Qt::AlignHCenter);

    kotakGalat = new QWidget(badan);
    kotakGalat->setObjectName(QStringLiteral("dp-galat-muat"));
    auto *kolomGalat = rakit::tataPolos(kotakGalat, 10);
    labelGalat = label(QString(), 13, 600, palet().galat, kotakGalat, QStringLiteral("teks-galat"));
    labelGalat->setWordWrap(true);
    labelGalat->setAlignment(Qt::AlignCenter);
    kolomGalat->addWidget(labelGalat);
    QPushButton *ulang = tombol(QStringLiteral("Coba lagi"), JenisTombol::garis,
                                QStringLiteral("dp-coba-lagi"), kotakGalat);
    QObject::connect(ulang, &QPushButton::clicked, layar, [this] { tugas::jalankan(muat()); });
    kolomGalat->addWidget(ulang, 0, Qt::AlignHCenter);
    kolom->addWidget(kotakGalat);

    kosong = label(QString(), 13, 600, palet().teksRedup, badan, QStringLiteral("dp-kosong"));
    kosong->setAlignment(Qt::AlignCenter);
    kolom->addWidget(kosong);

    daftar = new QWidget(badan);
    daftar->setObjectName(QStringLiteral("dp-daftar"));
    blok.emplace(new TataTumpuk(daftar, 10), KolamBaris<BlokUangMuka>::Nama::milikBaris);
    kolom->addWidget(daftar);

    lagi = tombol(QStringLiteral("Muat lebih banyak"), JenisTombol::garis,
                  QStringLiteral("dp-muat-lagi"), badan);
    QObject::connect(lagi, &QPushButton::clicked, layar,
                     [this] { tugas::jalankan(muatLagiTugas()); });
    kolom->addWidget(lagi, 0, Qt::AlignHCenter);
    return badan;
}

void UangMukaDesktop::Isi::segarkan() {
    terima->setVisible(bisaTerima);
    terima->setEnabled(!memeriksaJurnal);
    const std::optional<QString> teksBasi = koneksi->teks(basi);
    spandukBasi->tampilkan(
        teksBasi ? std::optional<QString>(
                       *teksBasi + QLatin1Char(' ') +
                       bagian_layar::teksGagalMuatUlang(QStringLiteral("Daftar uang muka")) +
                       QStringLiteral("; angka dan daftar yang tampil mungkin sudah lama."))
                 : std::nullopt);
    for (const KartuAngka &k : {dipegang, diterima, dikembalikan})
        k.basi->setVisible(basi.has_value());
    dipegang.judul->setText(QStringLiteral("Dipegang bengkel (") +
                            QString::number(ringkasan.jumlahDipegang) + QLatin1Char(')'));
    dipegang.nilai->setText(format::rupiah(ringkasan.totalDipegang));
    diterima.nilai->setText(format::rupiah(ringkasan.totalDiterima));
    dikembalikan.nilai->setText(format::rupiah(ringkasan.totalDikembalikan));
    for (const auto &[s, c] : std::as_const(chip))
        c->aturDipilih(s == status);

    putar->setVisible(memuat);
    const std::optional<QString> teksGalat = koneksi->teks(galat);
    kotakGalat->setVisible(!memuat && teksGalat.has_value());
    labelGalat->setText(teksGalat.value_or(QString()));
    const bool adaBaris = jumlahBaris > 0;
    const bool tampilDaftar = !memuat && !galat;
    kosong->setVisible(tampilDaftar && !adaBaris);
    kosong->setText(status == StatusUangMuka::dipegang
                        ? QStringLiteral("Tidak ada uang muka yang sedang dipegang.")
                        : QStringLiteral("Belum ada data."));
    daftar->setVisible(tampilDaftar && adaBaris);
    lagi->setVisible(tampilDaftar && adaBaris && jumlahBaris < total);
    lagi->setEnabled(!memuatLagi);
    lagi->setText(memuatLagi ? QStringLiteral("Memuat…") : QStringLiteral("Muat lebih banyak"));
}

std::function<void()> UangMukaDesktop::Isi::muatNanti() {
    QPointer<UangMukaDesktop> l(layar);
    return [l] {
        if (l)
            tugas::jalankan(l->isi_->muat(true));
    };
}

void UangMukaDesktop::Isi::tambahHalaman(const QList<UangMuka> &rows) {
    if (!rows.isEmpty())
        halamanBaris.append(rows);
    jumlahBaris += rows.size();
    tampilkanBaris();
}

void UangMukaDesktop::Isi::tampilkanBaris() {
    // A page that goes takes its rows' names with it.
    const QList<BlokUangMuka *> tampil = blok->tampil();
    for (qsizetype i = halamanBaris.size(); i < tampil.size(); ++i)
        tampil.at(i)->isi({}, false, {});
    blok->tampilkan(
        halamanBaris.size(), [](QWidget *induk) { return new BlokUangMuka(induk); },
        [this](BlokUangMuka *b, qsizetype i) {
            b->isi(halamanBaris.at(i), bisaKembalikan,
                   [this](const UangMuka &dp) { kembalikan(dp); });
        });
}

void UangMukaDesktop::Isi::kembalikan(const UangMuka &dp) {
    QPointer<UangMukaDesktop> l(layar);
    kembalikanDariBaris(
        layar, dp,
        [l](const Dikembalikan &d) {
            if (!l)
                return;
            info(l, QStringLiteral("Uang muka dikembalikan"), d.temuan.value_or(QString()));
            tugas::jalankan(l->isi_->muat(true));
        },
        muatNanti());
}

void UangMukaDesktop::Isi::pilihStatus(std::optional<StatusUangMuka> s) {
    status = s;
    segarkan();
    tugas::jalankan(muat());
}

QCoro::Task<void> UangMukaDesktop::Isi::muat(bool setelahUbah) {
    QPointer<UangMukaDesktop> l(layar);
    const int ini = ++nomor;
    // The rows on screen are those of the list as it is chosen.
    const bool adaDaftar = halaman > 0 && !galat;
    memuat = true;
    galat.reset();
    koneksi->aturMuat(true, false);
    segarkan();
    std::optional<HalamanUangMuka> hasil;
    std::optional<QString> gagal;
    bool tanpaKoneksi = false;
    try {
        // GCC 12 would destroy a filter built inside the co_await twice.
        const SaringUangMuka saring{.halaman = 1, .kata = cari->medan()->text(), .status = status};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        gagal = pesan_galat::teks(std::current_exception());
        tanpaKoneksi = ikut_koneksi::tanpaKoneksi(std::current_exception());
    }
    if (!l || ini != nomor)
        co_return;
    if (hasil) {
        total = hasil->total;
        ringkasan = hasil->ringkasan;
        bisaTerima = hasil->bisaTerima;
        bisaKembalikan = hasil->bisaKembalikan;
        halaman = 1;
        halamanBaris.clear();
        jumlahBaris = 0;
        tambahHalaman(hasil->rows);
        basi.reset();
    } else if (setelahUbah && adaDaftar) {
        // The list shown before the change stays, marked, rather than a bare failure.
        basi = std::exchange(gagal, std::nullopt);
    }
    galat = gagal;
    memuat = false;
    koneksi->aturMuat(false, tanpaKoneksi);
    // A page that was still loading for the list replaced here is dropped.
    memuatLagi = false;
    segarkan();
}

QCoro::Task<void> UangMukaDesktop::Isi::muatLagiTugas() {
    if (memuatLagi || jumlahBaris >= total)
        co_return;
    QPointer<UangMukaDesktop> l(layar);
    const int ini = nomor;
    memuatLagi = true;
    segarkan();
    std::optional<HalamanUangMuka> hasil;
    try {
        const SaringUangMuka saring{
            .halaman = halaman + 1, .kata = cari->medan()->text(), .status = status};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        // The rows shown stay; the button offers the page again.
    }
    if (!l || ini != nomor)
        co_return;
    memuatLagi = false;
    if (hasil) {
        ++halaman;
        tambahHalaman(hasil->rows);
    }
    segarkan();
}

QCoro::Task<void> UangMukaDesktop::Isi::terimaTugas() {
    QPointer<UangMukaDesktop> l(layar);
    auto tugasForm = tampilkanFormUangMuka(layar, {.setelahGagal = muatNanti()});
    const std::optional<Diterima> baru = co_await std::move(tugasForm);
    if (!l || !baru)
        co_return;
    info(layar, baru->temuan.value_or(QStringLiteral("Uang muka ") + baru->dp.kode +
                                      QStringLiteral(" diterima (") +
                                      format::rupiah(baru->dp.jumlah) + QLatin1Char(')')));
    co_await muat(true);
}

QCoro::Task<void> UangMukaDesktop::Isi::periksaJurnal() {
    QPointer<UangMukaDesktop> l(layar);
    memeriksaJurnal = true;
    segarkan();
    QCoro::Task<QList<jurnal_ragu::Laporan>> periksa = periksaTertunda();
    const QList<jurnal_ragu::Laporan> laporan = co_await std::move(periksa);
    if (!l)
        co_return;
    memeriksaJurnal = false;
    segarkan();
    dialog_ragu::tampilkanLaporan(layar, laporan);
}

// ---- SeksiUangMuka ----------------------------------------------------------------------

struct SeksiUangMuka::Isi {
    SeksiUangMuka *seksi;
    qint64 idWo;
    QString kodeWo;
    bool bolehTerima;
    TahapWo tahap;
    std::optional<HalamanUangMuka> halaman;
    bool gagal = false;
    // A reload after a change failed: the page shown is the one before it.
    bool basi = false;
    bool dimuat = false; // a load for the current id and stage was started
    int nomor = 0;
    QWidget *kepala = nullptr;
    QPushButton *tombolTerima = nullptr;
    QLabel *ringkas = nullptr;
    QLabel *peringatan = nullptr;
    std::optional<KolamBaris<BarisUangMuka>> kolam;

    void bangun();
    void segarkan();
    std::function<void()> muatNanti();
    // After a refund: one an earlier press had made is told; the rows are read again.
    std::function<void(const Dikembalikan &)> setelahKembalikan();
    // `setelahUbah`: the reload after a change (a receipt, a refund, or one that failed).
    QCoro::Task<void> muat(bool setelahUbah = false);
    QCoro::Task<void> terima();
};

SeksiUangMuka::SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                             QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{this, idWo, std::move(kodeWo), bolehTerima, tahap}) {
    setObjectName(QStringLiteral("seksi-uang-muka"));
    isi_->bangun();
    isi_->segarkan();
}

SeksiUangMuka::~SeksiUangMuka() = default;

void SeksiUangMuka::atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap) {
    Isi &i = *isi_;
    const bool lain = idWo != i.idWo || tahap != i.tahap;
    const bool sama = !lain && kodeWo == i.kodeWo && bolehTerima == i.bolehTerima;
    i.idWo = idWo;
    i.kodeWo = std::move(kodeWo);
    i.bolehTerima = bolehTerima;
    i.tahap = tahap;
    if (sama)
        return;
    if (lain) {
        // What was loaded belongs to another work order or stage: a cancel may have
        // refunded it. Nothing of it is offered until the new load is in.
        i.halaman.reset();
        i.gagal = false;
        i.basi = false;
        i.dimuat = false;
        ++i.nomor;
        if (isVisible())
            tugas::jalankan(i.muat());
    }
    i.segarkan();
}

void SeksiUangMuka::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!isi_->dimuat)
        tugas::jalankan(isi_->muat());
}

std::function<void()> SeksiUangMuka::Isi::muatNanti() {
    QPointer<SeksiUangMuka> s(seksi);
    return [s] {
        if (s)
            tugas::jalankan(s->isi_->muat(true));
    };
}

std::function<void(const Dikembalikan &)> SeksiUangMuka::Isi::setelahKembalikan() {
    QPointer<SeksiUangMuka> s(seksi);
    return [s](const Dikembalikan &d) {
        if (!s)
            return;
        if (d.temuan)
            info(s, QStringLiteral("Uang muka dikembalikan"), *d.temuan);
        tugas::jalankan(s->isi_->muat(true));
    };
}

QCoro::Task<void> SeksiUangMuka::Isi::muat(bool setelahUbah) {
    QPointer<SeksiUangMuka> s(seksi);
    dimuat = true;
    const int ini = ++nomor;
    std::optional<HalamanUangMuka> hasil;
    try {
        const SaringUangMuka saring{.woId = idWo};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        // A section that cannot load hides itself, unless it shows what it held before a
        // change: that stays, with the warning.
    }
    if (!s || ini != nomor)
        co_return;
    basi = !hasil && setelahUbah && halaman;
    if (!basi)
        halaman = hasil;
    gagal = !hasil;
    segarkan();
}

void SeksiUangMuka::Isi::bangun() {
    QVBoxLayout *tata = rakit::tataPolos(seksi, 8);
    kepala = new QWidget(seksi);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label(QStringLiteral("Uang Muka"), 14, 800, palet().teks, kepala));
    baris->addStretch(1);
    tombolTerima = tombol(QStringLiteral("Terima"), JenisTombol::garis,
                          QStringLiteral("dp-terima-wo"), kepala);
    QObject::connect(tombolTerima, &QPushButton::clicked, seksi,
                     [this] { tugas::jalankan(terima()); });
    baris->addWidget(tombolTerima);
    tata->addWidget(kepala);
    ringkas = paragraf(QString(), seksi, QStringLiteral("dp-ringkas-wo"));
    tata->addWidget(ringkas);
    peringatan = label(bagian_layar::teksGagalMuatUlang(QStringLiteral("Uang muka WO ini")) +
                           QStringLiteral("; yang tampil mungkin sudah lama."),
                       12, 600, palet().peringatan, seksi, QStringLiteral("dp-basi-wo"));
    peringatan->setWordWrap(true);
    tata->addWidget(peringatan);
    kolam.emplace(tata, KolamBaris<BarisUangMuka>::Nama::milikIsi, tata->count());
}

void SeksiUangMuka::Isi::segarkan() {
    const bool bisaTerima = halaman && halaman->bisaTerima && bolehTerima;
    const bool kosong = !halaman || (halaman->rows.isEmpty() && !bisaTerima);
    // The panel lays out what it holds; an empty section takes no room in it.
    seksi->setMaximumHeight(kosong ? 0 : QWIDGETSIZE_MAX);
    kepala->setVisible(!kosong);
    ringkas->setVisible(!kosong);
    peringatan->setVisible(!kosong && basi);
    tombolTerima->setVisible(bisaTerima);
    const QList<UangMuka> rows = kosong ? QList<UangMuka>() : halaman->rows;
    qint64 dipegang = 0;
    for (const UangMuka &dp : rows)
        if (dp.status == StatusUangMuka::dipegang)
            dipegang += dp.jumlah;
    ringkas->setText(
        dipegang < 1 ? QStringLiteral("Belum ada uang muka aktif.")
                     : format::rupiah(dipegang) +
                           QStringLiteral(" dipegang bengkel — otomatis dipotong saat WO dibayar. "
                                          "Jika WO dibatalkan, uang muka dikembalikan."));
    const bool bisaKembalikan = halaman && halaman->bisaKembalikan;
    kolam->tampilkan(
        rows.size(),
        [this](QWidget *induk) {
            return barisBaru(
                [this](const UangMuka &dp) {
                    kembalikanDariBaris(seksi, dp, setelahKembalikan(), muatNanti());
                },
                false, induk);
        },
        [&](BarisUangMuka *b, qsizetype i) { b->atur(rows.at(i), bisaKembalikan); });
}

QCoro::Task<void> SeksiUangMuka::Isi::terima() {
    QPointer<SeksiUangMuka> s(seksi);
    const qint64 untukWo = idWo;
    const OpsiTerima opsi{.wo = UntukWo{untukWo, kodeWo}, .setelahGagal = muatNanti()};
    auto tugasForm = tampilkanFormUangMuka(seksi, opsi);
    const std::optional<Diterima> baru = co_await std::move(tugasForm);
    if (!s || !baru)
        co_return;
    if (baru->temuan)
        info(seksi, *baru->temuan);
    if (idWo == untukWo)
        co_await muat(true);
}
