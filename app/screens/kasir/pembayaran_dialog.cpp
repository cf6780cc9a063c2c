#include "screens/kasir/pembayaran_dialog.h"

#include "data/api/kasir_api.h"
#include "data/api/nota_draft_api.h"
#include "data/api/riwayat_api.h"
#include "data/api/uang_muka_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/kasir/bagian_pembayaran.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/isian_pembayaran.h"
#include "screens/kasir/rekam_penjualan.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/letak_tunda.h"
#include "widgets/rakit.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <chrono>

namespace pembayaran_dialog {

namespace {

const QList<MetodeBayar> semuaMetode{MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                     MetodeBayar::transfer, MetodeBayar::tempo};

constexpr int lebarDialog = 520;
constexpr int jarakDialog = 24;

// The reply was lost or unreadable. Posting again is safe: the server answers a repeat of the
// same client request id with the sale it recorded, so the bill's lock note says the same.
QString teksMungkinTercatat() {
    return kiriman::teksTanpaJawaban +
           QStringLiteral(" Pembayaran mungkin sudah tercatat. Tekan Bayar (F9) lagi untuk "
                          "memastikan: pembayaran yang sama dikirim ulang dan tidak tercatat "
                          "dua kali.");
}

// A saved bill's payment is one intent whichever desk makes it: its request id rides in its
// cart. A payment in doubt posts its body again, id and all.
QString idPermintaanUntuk(const NotaDraft &nota) {
    if (const std::optional<BayarRagu> &ragu = nota.bayarRagu())
        return ragu->badan.objek().value(u"client_request_id").toString();
    return nota.idBayar() ? *nota.idBayar() : kasir_api::idPermintaanBaru();
}

// What the cashier reads of a post that failed with a known outcome: the server's refusal,
// or, for a network failure (known only for a post that never left), the dialog's own text.
QString teksGagalBayar(const ApiException &e) {
    if (e.status == 0 && e.code == QLatin1String("jaringan"))
        return QStringLiteral("Koneksi terputus. Pembayaran mungkin sudah tercatat — cek Riwayat "
                              "sebelum mengulang agar tidak ganda.");
    return pesan_galat::teks(e);
}

// A deposit as its row names it: its code with the work order or the payer.
QString judulUangMuka(const UangMuka &u) {
    if (u.kodeWo)
        return u.kode + QStringLiteral(" · WO ") + *u.kodeWo;
    const QString nama = u.namaPembayar.value_or(QString()).trimmed();
    return u.kode + QStringLiteral(" · ") + (nama.isEmpty() ? QStringLiteral("Penitip") : nama);
}

// ---- icons -----------------------------------------------------------------------------------

void lukisUang(QPainter &p) {
    p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
    p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
    p.drawPoint(QPointF(6, 12));
    p.drawPoint(QPointF(18, 12));
}

void lukisQr(QPainter &p) {
    for (const QPointF &sudut : {QPointF(3.5, 3.5), QPointF(14.5, 3.5), QPointF(3.5, 14.5)}) {
        p.drawRect(QRectF(sudut, QSizeF(6, 6)));
        p.drawPoint(sudut + QPointF(3, 3));
    }
    for (const QPointF &titik : {QPointF(14.5, 14.5), QPointF(20.5, 14.5), QPointF(17.5, 17.5),
                                 QPointF(14.5, 20.5), QPointF(20.5, 20.5)})
        p.drawPoint(titik);
}

void lukisKartu(QPainter &p) {
    p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
    p.drawLine(QPointF(2.5, 9.5), QPointF(21.5, 9.5));
    p.drawLine(QPointF(6, 14.5), QPointF(10, 14.5));
}

void lukisBank(QPainter &p) {
    p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9)}));
    for (const qreal x : {6.0, 10.0, 14.0, 18.0})
        p.drawLine(QPointF(x, 11.5), QPointF(x, 17));
    p.drawLine(QPointF(3, 20), QPointF(21, 20));
}

void lukisJam(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
}

using bagian_pembayaran::KotakTotal;
using bagian_pembayaran::labelCatatan;
using bagian_pembayaran::radiusKotak;
using KotakWarna = bagian_layar::Kotak;
using letak_tunda::letakDi;
using rakit::kosongkanTata;
using rakit::tataPolos;
using rekam_penjualan::buatTransaksi;
using rekam_penjualan::menurutServer;
using rekam_penjualan::rampungkan;
using rekam_penjualan::salin;
using rekam_penjualan::SalinanNota;

// ---- the dialog ------------------------------------------------------------------------------

class DialogPembayaran : public dialog_standar::KartuLebar {
public:
    DialogPembayaran(QPointer<NotaDraft> nota, MetodeBayar pertama,
                     dialog_standar::Penutup<Transaksi> penutup)
        : dialog_standar::KartuLebar(lebarDialog, penutup.induk())
        , nota_(std::move(nota))
        , penutup_(std::move(penutup))
        , online_(layanan::adaServer())
        , ragu_(nota_->penahanRagu())
        , total_(ragu() ? ragu()->total : nota_->total())
        , metode_(ragu() ? ragu()->rekam.metode : pertama)
        , idPermintaan_(idPermintaanUntuk(*nota_)) {
        setObjectName(QStringLiteral("dialog-pembayaran"));
        connect(nota_.data(), &QObject::destroyed, this, [p = penutup_] { p.batal(); });

        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(jarakDialog, 20, jarakDialog, jarakDialog);
        tata->setSpacing(14);
        kepala_ = bagian_dialog::judul(
            QStringLiteral("Pembayaran"), std::nullopt, [this] { batal(); }, this);
        tata->addWidget(kepala_);
        auto *gulir = new GulirPas(this);
        // Made inside the viewport it stays in: taken in from elsewhere, it would be styled anew.
        gulir->pasang(buatIsi(gulir->viewport()));
        tata->addWidget(gulir, 1);
        tata->addLayout(buatTombol());

        auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
        f9->setContext(Qt::WidgetWithChildrenShortcut);
        f9->setAutoRepeat(false);
        connect(f9, &QShortcut::activated, this, [this] { jalankanBayar(); });

        // A payment of this bill may have been recorded: this dialog can only post it again,
        // with the deposits as they stood then (the server's list would show what is left).
        const BayarRagu *r = ragu();
        if (r) {
            galatBayar_ = teksMungkinTercatat();
            pakaiRagu(*r);
            if (r->uangMuka > 0)
                bangunUangMuka();
        }
        segarkan();
        // The cash panel is made as it shows; its new text refreshes the rest.
        if (r && metode_ == MetodeBayar::tunai && !r->rekam.lunasDariUangMuka)
            isian_->kolomUang()->setText(format::angka(r->rekam.jumlah));
        if (online_) {
            tugas::jalankan(muatRef());
            if (!r)
                tugas::jalankan(muatUangMuka());
        }
    }

protected:
    // The field the method needs takes the focus as the dialog shows; the opener keeps a
    // focus taken then.
    void showEvent(QShowEvent *e) override {
        KartuDialog::showEvent(e);
        if (std::exchange(tampilPertama_, false)) {
            kolomFokus_ = kolomMetode();
            if (QWidget *masukan = masukanFokus())
                masukan->setFocus();
        }
    }

    // Escape must not close the dialog while a payment is being recorded. Enter pays from
    // the cash field; a button with the focus answers Enter itself (the pay button pays,
    // "Batal" cancels), and in every other field Enter does nothing.
    void keyPressEvent(QKeyEvent *e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (e->key() == Qt::Key_Escape && sibuk_) {
            e->accept();
        } else if (QLineEdit *uang = isian_->kolomUang(); enter && uang && uang->hasFocus()) {
            e->accept();
            jalankanBayar();
        } else {
            KartuDialog::keyPressEvent(e);
        }
    }

private:
    // ---- values derived from the state ----

    const BayarRagu *ragu() const { return ragu_->ragu() ? &*ragu_->ragu() : nullptr; }

    qint64 dpPakai() const {
        if (const BayarRagu *r = ragu())
            return r->uangMuka;
        qint64 jumlah = 0;
        for (const UangMuka &u : uangMuka_)
            if (dpDipilih_.contains(u.id))
                jumlah += u.jumlah;
        return qMin(jumlah, total_.total);
    }
    qint64 sisa() const { return total_.total - dpPakai(); }
    bool lunasDariUangMuka() const {
        const qint64 dp = dpPakai();
        return dp > 0 && dp == total_.total;
    }
    // An empty field is no fee; a refused one is never read as a number.
    double mdrAngka() const { return isian_->mdrBacaan().nilai.value_or(0); }
    bool mdrTakTerbaca() const { return bisaMdr() && isian_->mdrBacaan().galat.has_value(); }
    bool bisaMdr() const { return metode_ == MetodeBayar::qris || metode_ == MetodeBayar::kartu; }
    double persenBawaan() const {
        if (metode_ == MetodeBayar::kartu) {
            if (!edc_)
                return 0;
            if (kredit_)
                return bankLain_ ? edc_->mdrKreditLain : edc_->mdrKredit;
            return bankLain_ ? edc_->mdrDebitLain : edc_->mdrDebit;
        }
        return akun_ && sisa() >= akun_->qrisMdrMin ? akun_->qrisMdrPersen : 0;
    }
    // The deposits the payment applies, in order, each with what it gives of the total.
    QList<UangMukaDipakai> dpDipakai() const {
        QList<UangMukaDipakai> dipakai;
        qint64 sisa = dpPakai();
        for (const UangMuka &u : uangMuka_) {
            if (!dpDipilih_.contains(u.id) || sisa <= 0)
                continue;
            const qint64 jumlah = qMin(u.jumlah, sisa);
            dipakai.append({.id = u.id, .judul = judulUangMuka(u), .jumlah = jumlah});
            sisa -= jumlah;
        }
        return dipakai;
    }
    // The rows of the deposit card: what a payment in doubt applied, else every deposit
    // offered with its balance.
    QList<UangMukaDipakai> barisUangMuka() const {
        if (const BayarRagu *r = ragu())
            return r->dipakai;
        QList<UangMukaDipakai> baris;
        for (const UangMuka &u : uangMuka_)
            baris.append({.id = u.id, .judul = judulUangMuka(u), .jumlah = u.jumlah});
        return baris;
    }
    QList<qint64> dpIdBerurutan() const {
        QList<qint64> id;
        for (const UangMuka &u : uangMuka_)
            if (dpDipilih_.contains(u.id))
                id.append(u.id);
        return id;
    }
    bool adaPelanggan() const { return nota_ && nota_->pelanggan().has_value(); }
    bool siap() const {
        if (lunasDariUangMuka())
            return true;
        if (mdrTakTerbaca())
            return false;
        switch (metode_) {
        case MetodeBayar::tunai:
            return !ribuan::galatRibuan(isian_->teksUang()) &&
                   isian_->uang() >= total_.total - dpPakai();
        case MetodeBayar::qris:
        case MetodeBayar::transfer:
            return akun_.has_value();
        case MetodeBayar::kartu:
            return edc_ && isian_->kartu4().size() == 4 && !isian_->kodeApproval().isEmpty();
        case MetodeBayar::tempo:
            return hariTempo_ && adaPelanggan();
        }
        return false;
    }
    // After an attempt whose outcome is unknown the entries are locked, so the retry posts
    // exactly what the server may already have recorded.
    // A bill changed by the read before its payment has a total this dialog does not show.
    bool bisaBayar() const { return !sibuk_ && !basi_ && (ragu() || siap()); }

    Pembayaran susun() const {
        if (lunasDariUangMuka())
            return {.metode = MetodeBayar::tunai, .lunasDariUangMuka = true};
        const bool tunai = metode_ == MetodeBayar::tunai;
        Pembayaran b{.metode = metode_,
                     .jumlah = tunai ? isian_->uang() : sisa(),
                     .kembalian = tunai ? isian_->uang() + dpPakai() - total_.total : 0};
        if (metode_ == MetodeBayar::qris || metode_ == MetodeBayar::transfer)
            b.akunBank = akun_;
        if (metode_ == MetodeBayar::kartu) {
            b.mesinEdc = edc_;
            b.kartu4 = isian_->kartu4();
            b.kodeApproval = isian_->kodeApproval();
            b.tipeKartu = kredit_ ? QStringLiteral("credit") : QStringLiteral("debit");
            b.cakupanKartu = bankLain_ ? QStringLiteral("other") : QStringLiteral("own");
        }
        if (bisaMdr() && mdrDiubah_)
            b.mdrPersen = mdrAngka();
        if (metode_ == MetodeBayar::tempo) {
            b.jatuhTempo = QDateTime::currentDateTime().addDays(hariTempo_.value_or(0));
            b.picTempo = isian_->pic();
            b.noPoTempo = isian_->noPo();
        }
        return b;
    }

    // What the method entries show of the state.
    IsianPembayaran::Tampil tampilIsian() const {
        const BayarRagu *r = ragu();
        return {.metode = metode_,
                .akun = akun_,
                .edc = edc_,
                .kredit = kredit_,
                .bankLain = bankLain_,
                .hariTempo = hariTempo_,
                .mdrDiubah = mdrDiubah_,
                .persenBawaan = persenBawaan(),
                .sisa = sisa(),
                .adaPelanggan = adaPelanggan(),
                .online = online_,
                .ref = ref_,
                .memuatRef = memuatRef_,
                .galatRef = galatRef_,
                .ragu = r ? std::optional(r->rekam) : std::nullopt};
    }

    // ---- building ----
    // The first frame shows the total, the method chips, the chosen method's panel and the
    // buttons. Every other part is made the first time it is to show, in its place in its
    // column and in the Tab order.

    QWidget *buatIsi(QWidget *induk) {
        isi_ = new QWidget(induk);
        QVBoxLayout *tata = tataPolos(isi_, 14);
        kotakTotal_ = new KotakTotal(total_.total, isi_);
        tata->addWidget(kotakTotal_);
        letakDp_ = letakDi(tata);
        letakLunas_ = letakDi(tata);
        // Everything the cashier enters about the method; locked as one.
        isian_ = new IsianPembayaran(aksiIsian(), isi_);
        tata->addWidget(isian_);
        letakGalat_ = letakDi(tata);
        tata->addStretch(1);
        return isi_;
    }

    // What the cashier picks and types in the entries, taken into the state.
    IsianPembayaran::Aksi aksiIsian() {
        return {.pilihMetode = [this](MetodeBayar m) { pilihMetode(m); },
                .pilihAkun = [this](const AkunBank &a) { pilih(akun_, a); },
                .pilihEdc = [this](const MesinEdc &m) { pilih(edc_, m); },
                .pilihKredit = [this](bool kredit) { pilih(kredit_, kredit); },
                .pilihBankLain = [this](bool lain) { pilih(bankLain_, lain); },
                .pilihTempo =
                    [this](int hari) {
                        hariTempo_ = hari;
                        segarkan();
                    },
                .mdrDiketik =
                    [this] {
                        mdrDiubah_ = true;
                        segarkan();
                    },
                .diketik = [this] { segarkan(); },
                .muatUlangRef = [this] { tugas::jalankan(muatRef()); },
                .tabBerikut = [this]() -> QWidget * { return batal_; }};
    }

    // A choice the default fee percent follows.
    template <typename T, typename N> void pilih(T &pilihan, const N &nilai) {
        pilihan = nilai;
        syncMdr();
        segarkan();
    }

    // Shows or hides `bagian`, made by `buat` the first time it is to show; true when it
    // is there. Tab stops at none of the parts made so: the note and the error line.
    template <typename T>
    bool tampilkan(T *&bagian, bool tampil, void (DialogPembayaran::*buat)()) {
        return rakit::tampilBila(bagian, tampil, [&] {
                   (this->*buat)();
                   return bagian;
               }) != nullptr;
    }

    void buatLunas() {
        lunas_ = new KotakWarna({}, {}, radiusKotak, isi_);
        lunas_->setObjectName(QStringLiteral("lunas-uang-muka"));
        lunas_->aturWarna(Aksen::hijau().lembut);
        auto *tata = new QVBoxLayout(lunas_);
        tata->setContentsMargins(14, 12, 14, 12);
        tata->addWidget(
            labelCatatan(QStringLiteral("Tagihan lunas dari uang muka. Kelebihan uang muka (bila "
                                        "ada) tetap tersimpan untuk pelanggan."),
                         Aksen::hijau().tua, lunas_));
        letakLunas_.isi(lunas_);
    }

    void buatGalat() {
        galat_ = labelCatatan(QString(), AppTheme::terpasang().warna.galat, isi_);
        galat_->setObjectName(QStringLiteral("galat"));
        galat_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        letakGalat_.isi(galat_);
    }

    void buatKartuUangMuka() {
        const Palet &w = AppTheme::terpasang().warna;
        kartuDp_ = new KotakWarna({}, {}, radiusKotak, isi_);
        kartuDp_->setObjectName(QStringLiteral("kartu-uang-muka"));
        kartuDp_->aturWarna(w.permukaan, Aksen::hijau().utama);
        auto *tata = new QVBoxLayout(kartuDp_);
        tata->setContentsMargins(14, 12, 14, 12);
        tata->setSpacing(8);
        tata->addWidget(rakit::label(QStringLiteral("Uang muka tersedia"), 12.5, 800,
                                     Aksen::hijau().tua, kartuDp_));
        barisDp_ = new QVBoxLayout;
        barisDp_->setSpacing(4);
        tata->addLayout(barisDp_);
        auto *garis = new QFrame(kartuDp_);
        garis->setFrameShape(QFrame::HLine);
        garis->setStyleSheet(QStringLiteral("color: %1;").arg(w.garisLembut.name()));
        tata->addWidget(garis);
        auto *sisa = new QWidget(kartuDp_);
        sisa->setObjectName(QStringLiteral("sisa-bayar"));
        auto *baris = new QHBoxLayout(sisa);
        baris->setContentsMargins(0, 0, 0, 0);
        dipakai_ = rakit::label(QString(), 12.5, 600, w.teksKedua, sisa);
        dipakai_->setObjectName(QStringLiteral("dipakai"));
        sisaBayar_ = rakit::label(QString(), 12.5, 800, w.teks, sisa);
        sisaBayar_->setObjectName(QStringLiteral("sisa"));
        baris->addWidget(dipakai_);
        baris->addStretch(1);
        baris->addWidget(sisaBayar_);
        tata->addWidget(sisa);
        letakDp_.isi(kartuDp_);
    }

    QHBoxLayout *buatTombol() {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(10);
        batal_ = new QPushButton(QStringLiteral("Batal"), this);
        batal_->setObjectName(QStringLiteral("batal"));
        connect(batal_, &QPushButton::clicked, this, [this] { batal(); });
        bayar_ = new QPushButton(this);
        bayar_->setObjectName(QStringLiteral("bayar"));
        AppTheme::aturJenis(bayar_, JenisTombol::isi);
        putaranBayar_ = new Putaran(18, AppTheme::terpasang().warna.diAtasPrimer, bayar_);
        putaranBayar_->setObjectName(QStringLiteral("bayar-memuat"));
        putaranBayar_->hide();
        auto *tengah = new QHBoxLayout(bayar_);
        tengah->setContentsMargins(0, 0, 0, 0);
        tengah->addWidget(putaranBayar_, 0, Qt::AlignCenter);
        connect(bayar_, &QPushButton::clicked, this, [this] { jalankanBayar(); });
        baris->addWidget(batal_, 1);
        baris->addWidget(bayar_, 2);
        return baris;
    }

    // The entries' account and terminal chips, after the references came or the method changed.
    void bangunPilihan() { isian_->bangunPilihan(tampilIsian()); }

    // The deposit rows, once the list came.
    void bangunUangMuka() {
        if (!kartuDp_)
            buatKartuUangMuka();
        kosongkanTata(barisDp_);
        cekDp_.clear();
        QList<QWidget *> tab;
        for (const UangMukaDipakai &u : barisUangMuka()) {
            auto *baris = new QWidget(kartuDp_);
            auto *tata = new QHBoxLayout(baris);
            tata->setContentsMargins(0, 0, 0, 0);
            auto *cek = new QCheckBox(u.judul, baris);
            cek->setObjectName(QStringLiteral("dp-") + QString::number(u.id));
            cek->setFont(AppTheme::font(12.5, 600));
            cek->setCursor(Qt::PointingHandCursor);
            const qint64 id = u.id;
            connect(cek, &QCheckBox::clicked, this, [this, id](bool dicentang) {
                if (dicentang)
                    dpDipilih_.insert(id);
                else
                    dpDipilih_.remove(id);
                mdrDiubah_ = false;
                syncMdr();
                segarkan();
            });
            cekDp_.append({id, cek});
            tab.append(cek);
            tata->addWidget(cek, 1);
            tata->addWidget(rakit::label(format::rupiah(u.jumlah), 12.5, 700,
                                         AppTheme::terpasang().warna.teks, baris));
            barisDp_->addWidget(baris);
        }
        // Made after the entries, the rows would come after them on Tab.
        letak_tunda::sisipkanTab(
            tab, letak_tunda::pertamaAda({letak_tunda::tabPertama(isian_), batal_}));
    }

    // ---- showing the state ----

    void segarkan() {
        const bool lunas = lunasDariUangMuka();
        kotakTotal_->aturAksen(aksenMetode(metode_));
        if (kartuDp_)
            segarkanUangMuka();
        tampilkan(lunas_, lunas, &DialogPembayaran::buatLunas);

        isian_->setVisible(!lunas);
        isian_->setEnabled(!ragu());
        isian_->tampilkan(tampilIsian());

        if (tampilkan(galat_, galatBayar_.has_value(), &DialogPembayaran::buatGalat))
            galat_->setText(galatBayar_.value_or(QString()));
        segarkanTombol(lunas);
        jagaFokus();
    }

    // The field the current method needs: the cash amount, the card digits, or the pay
    // button when deposits cover the bill or the method has no field.
    QWidget *kolomMetode() const {
        if (lunasDariUangMuka())
            return bayar_;
        if (metode_ == MetodeBayar::tunai)
            return isian_->kolomUang();
        QLineEdit *kartu4 = isian_->kolomKartu4();
        if (metode_ == MetodeBayar::kartu && kartu4 && kartu4->isVisibleTo(this))
            return kartu4;
        return bayar_;
    }

    // Where the keyboard starts: the field the method needs, else the chosen method's chip,
    // else the first of the entries; never a way out of the dialog.
    QWidget *masukanFokus() const {
        const auto bisa = [this](const QWidget *w) {
            return w->isVisibleTo(this) && w->isEnabled();
        };
        if (QWidget *kolom = kolomMetode(); bisa(kolom))
            return kolom;
        return isian_->masukanPertama(bisa);
    }

    // Whenever another panel shows, its field takes the focus, so that a ticked or
    // unticked deposit hands the keyboard to what is to be typed next.
    void jagaFokus() {
        if (tampilPertama_ || !isVisible())
            return;
        QWidget *kolom = kolomMetode();
        if (std::exchange(kolomFokus_, kolom) != kolom && kolom->isEnabled())
            kolom->setFocus();
    }

    void segarkanUangMuka() {
        // Opened on a doubt, the deposits its body applied show even when the list lacks them.
        kartuDp_->setVisible(!uangMuka_.isEmpty() || dpPakai() > 0);
        for (const auto &[id, cek] : std::as_const(cekDp_)) {
            cek->setChecked(dpDipilih_.contains(id));
            cek->setEnabled(!sibuk_ && !ragu());
        }
        dipakai_->setText(QStringLiteral("Dipakai ") + format::rupiah(dpPakai()));
        sisaBayar_->setText(QStringLiteral("Sisa bayar ") + format::rupiah(sisa()));
    }

    void segarkanTombol(bool lunas) {
        for (QAbstractButton *b : kepala_->findChildren<QAbstractButton *>())
            b->setEnabled(!sibuk_);
        batal_->setEnabled(!sibuk_);
        bayar_->setEnabled(bisaBayar());
        putaranBayar_->setVisible(sibuk_);
        // While busy it keeps its colour, so that the white circle on it stays visible. Set
        // only when that changes: each setting styles the button anew.
        const QString gaya = sibuk_ ? QStringLiteral("QPushButton:disabled { background: %1; }")
                                          .arg(AppTheme::terpasang().warna.primer.name())
                                    : QString();
        if (bayar_->styleSheet() != gaya)
            bayar_->setStyleSheet(gaya);
        if (sibuk_)
            bayar_->setText(QString());
        else if (lunas)
            bayar_->setText(QStringLiteral("Bayar dengan uang muka   F9"));
        else
            bayar_->setText(QStringLiteral("Bayar ") + format::rupiah(sisa()) +
                            QStringLiteral("   F9"));
    }

    // ---- actions ----

    void pilihMetode(MetodeBayar m) {
        const bool bankBerganti =
            (m == MetodeBayar::transfer) != (metode_ == MetodeBayar::transfer);
        metode_ = m;
        if (bankBerganti)
            bangunPilihan();
        segarkan();
        if (m == MetodeBayar::tunai)
            isian_->kolomUang()->setFocus();
    }

    // The default fee percent, unless the cashier typed one.
    void syncMdr() {
        if (!mdrDiubah_)
            isian_->aturMdr(persenBawaan());
    }

    void batal() {
        if (!sibuk_)
            penutup_.batal();
    }

    void jalankanBayar() { tugas::jalankan(bayar()); }

    QCoro::Task<void> muatRef() {
        QPointer<DialogPembayaran> diri(this);
        memuatRef_ = true;
        galatRef_.reset();
        segarkan();
        std::optional<RefBayar> hasil;
        std::optional<QString> galat;
        try {
            hasil = co_await kasir_api::muatRefBayar(*layanan::api());
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        memuatRef_ = false;
        ref_ = hasil;
        galatRef_ = galat;
        if (ref_)
            bangunPilihan();
        segarkan();
    }

    QCoro::Task<void> muatUangMuka() {
        QPointer<DialogPembayaran> diri(this);
        const std::optional<Pelanggan> &p = nota_->pelanggan();
        const std::optional<qint64> idPelanggan = p ? p->idApi : std::nullopt;
        QList<UangMuka> daftar;
        try {
            daftar = co_await uang_muka_api::muatUangMukaTersedia(idPelanggan, nota_->woId());
        } catch (...) {
            // A list that cannot be read offers no deposits; every method stays usable.
            co_return;
        }
        // While a post runs the deposits it sent are the ones that count; after one whose
        // outcome is unknown, those it sent stay.
        if (!diri || sibuk_ || ragu())
            co_return;
        // Rows a settled doubt left go with a list that no longer offers them.
        if (daftar.isEmpty() && !kartuDp_)
            co_return;
        uangMuka_ = daftar;
        dpDipilih_.clear();
        for (const UangMuka &u : std::as_const(uangMuka_))
            dpDipilih_.insert(u.id);
        bangunUangMuka();
        syncMdr();
        segarkan();
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        segarkan();
    }

    QCoro::Task<void> bayar() {
        if (sibuk_ || !nota_ || !bisaBayar())
            co_return;
        QPointer<DialogPembayaran> diri(this);
        const dialog_standar::Penutup<Transaksi> penutup = penutup_;
        const QPointer<NotaDraft> nota = nota_;
        const std::shared_ptr<PenahanRagu> penahan = ragu_;
        const bool raguSebelum = ragu() != nullptr;
        const SalinanNota salinan = salin(*nota_);
        const TotalNota total = total_;
        const qint64 uangMuka = dpPakai();
        const Pembayaran rekam = ragu() ? ragu()->rekam : susun();
        galatBayar_.reset();
        aturSibuk(true);

        if (!online_) {
            const Transaksi t = buatTransaksi(salinan, total, rekam, uangMuka,
                                              {.kode = transaksi_state::buatKodeTransaksi(),
                                               .waktu = QDateTime::currentDateTime()});
            transaksi_state::catatTransaksi(t);
            stok_state::catatPenjualanStok(t.kode, salinan.items);
            rampungkan(salinan, nota, t.kode, false);
            penutup.tutup(t);
            co_return;
        }

        if (!raguSebelum) {
            QCoro::Task<bool> baca = draftTetap();
            if (!co_await std::move(baca))
                co_return;
        }
        const BayarRagu bayar =
            ragu() ? *ragu()
                   : BayarRagu{kasir_api::susunBadanBayar(*nota_, hariTempo_, idPermintaan_, rekam,
                                                          total.total, uangMuka, dpIdBerurutan()),
                               rekam, total, uangMuka, dpDipakai()};
        std::optional<HasilBayar> hasil;
        std::optional<ApiException> galat;
        try {
            QCoro::Task<HasilBayar> kirim =
                kasir_api::bayarTercatat(*layanan::api(), penahan, nota_->keJurnal(), bayar);
            hasil = co_await std::move(kirim);
        } catch (const ApiException &e) {
            galat = e;
        } catch (...) {
            // The outcome is unknown: handled below like a lost reply.
        }
        // The server answered with the sale another desk made of this saved bill (under its
        // request id) before this payment started: nothing was recorded here, so no change
        // is due and no receipt is this desk's. The bill goes as after a sale.
        if (hasil && hasil->dibayarLain) {
            tugas::jalankan(riwayat_api::muatUlangRiwayat());
            rampungkan(salinan, nota, hasil->kode, true);
            if (diri)
                tolakDibayarLain(hasil->kode);
            co_return;
        }
        if (hasil) {
            const Transaksi t = menurutServer(
                buatTransaksi(salinan, total, rekam, uangMuka,
                              {.kode = hasil->kode,
                               .id = hasil->id != 0 ? std::optional(hasil->id) : std::nullopt,
                               .waktu = hasil->waktuBayar,
                               .catatanServis = hasil->catatanServis}),
                *hasil);
            transaksi_state::catatTransaksi(t);
            tugas::jalankan(riwayat_api::muatUlangRiwayat());
            rampungkan(salinan, nota, t.kode, true);
            penutup.tutup(t);
            co_return;
        }
        // The doubt stays with the bill and in the journal (bayarTercatat), also when this
        // dialog has gone meanwhile. A refusal settles it: the server answers a repeat of a
        // sale it recorded with that sale.
        const bool takPasti = mungkinTercatat(galat);
        const bool dilepas = !takPasti && raguSebelum;
        if (!diri)
            co_return;
        gagal(galat, takPasti);
        // Opened on the doubt, the dialog offered only the deposits it sent; the bill is free
        // again now.
        if (dilepas)
            tugas::jalankan(muatUangMuka());
    }

    // Another desk paid the bill as `kode`: the cashier reads so, and this dialog pays no more.
    void tolakDibayarLain(const QString &kode) {
        basi_ = true;
        galatBayar_ = kasir_api::teksDibayarLain(kode);
        aturSibuk(false);
    }

    // A saved bill is read just before it is paid: gone or changed at another desk, nothing is
    // posted and the cashier reads why. Changed, the bill became the fresh copy with the
    // cashier's own changes applied, so this dialog's total is no longer the bill's: it pays
    // no more, and the next one opens on the new total.
    QCoro::Task<bool> draftTetap() {
        QPointer<DialogPembayaran> diri(this);
        std::optional<nota_draft_api::DraftDiubah> diubah;
        std::optional<QString> galat;
        try {
            QCoro::Task<std::optional<nota_draft_api::DraftDiubah>> baca =
                nota_draft_api::bacaSebelumBayar(nota_);
            diubah = co_await std::move(baca);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri || !nota_)
            co_return false;
        if (diubah)
            galat = diubah->teks;
        if (!galat)
            co_return true;
        basi_ = diubah.has_value();
        galatBayar_ = galat;
        aturSibuk(false);
        co_return false;
    }

    // A post answered with success but unreadable, or not answered, or failing in some
    // other way may still have been recorded.
    static bool mungkinTercatat(const std::optional<ApiException> &galat) {
        return !galat || galat->hasilTakPasti();
    }

    void gagal(const std::optional<ApiException> &galat, bool takPasti) {
        if (galat && galat->code == QLatin1String("total_changed"))
            tugas::jalankan(kasir_api::muatToko(layanan::api()));
        galatBayar_ = takPasti ? teksMungkinTercatat() : teksGagalBayar(*galat);
        // The deposit rows turn to what the post applied of each.
        if (takPasti && kartuDp_)
            bangunUangMuka();
        aturSibuk(false);
        if (takPasti)
            bayar_->setFocus();
    }

    // Opened on a doubt, the entries show what the retry sends: the stored payment and the
    // credit days of its body.
    void pakaiRagu(const BayarRagu &r) {
        const Pembayaran &b = r.rekam;
        const QJsonValue hari = r.badan.objek().value(u"payment").toObject().value(u"tempo_days");
        if (hari.isDouble())
            hariTempo_ = hari.toInt();
        for (const UangMukaDipakai &d : r.dipakai)
            dpDipilih_.insert(d.id);
        akun_ = b.akunBank;
        edc_ = b.mesinEdc;
        kredit_ = b.tipeKartu == QLatin1String("credit");
        bankLain_ = b.cakupanKartu == QLatin1String("other");
        mdrDiubah_ = b.mdrPersen.has_value();
    }

    QPointer<NotaDraft> nota_;
    dialog_standar::Penutup<Transaksi> penutup_;
    const bool online_;
    // The bill's payment in doubt, shared with the bill.
    const std::shared_ptr<PenahanRagu> ragu_;
    const TotalNota total_;
    MetodeBayar metode_;
    const QString idPermintaan_;

    std::optional<AkunBank> akun_;
    std::optional<MesinEdc> edc_;
    bool kredit_ = false;
    bool bankLain_ = false;
    bool mdrDiubah_ = false;
    std::optional<int> hariTempo_;
    std::optional<RefBayar> ref_;
    std::optional<QString> galatRef_;
    bool memuatRef_ = false;
    bool sibuk_ = false;
    bool basi_ = false;
    std::optional<QString> galatBayar_;
    QList<UangMuka> uangMuka_;
    QSet<qint64> dpDipilih_;
    bool tampilPertama_ = true;
    QWidget *kolomFokus_ = nullptr;

    QWidget *kepala_ = nullptr;
    QWidget *isi_ = nullptr;
    // The places of the parts made the first time they show, in the order they stand.
    letak_tunda::Letak letakDp_;
    letak_tunda::Letak letakLunas_;
    letak_tunda::Letak letakGalat_;
    KotakTotal *kotakTotal_ = nullptr;
    KotakWarna *kartuDp_ = nullptr;
    QVBoxLayout *barisDp_ = nullptr;
    QList<std::pair<qint64, QCheckBox *>> cekDp_;
    QLabel *dipakai_ = nullptr;
    QLabel *sisaBayar_ = nullptr;
    KotakWarna *lunas_ = nullptr;
    IsianPembayaran *isian_ = nullptr;
    QLabel *galat_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *bayar_ = nullptr;
    Putaran *putaranBayar_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<Transaksi>> tampilkanPembayaran(QWidget *konteks, NotaDraft *nota,
                                                          MetodeBayar pertama) {
    if (!nota)
        co_return std::nullopt;
    const QPointer<NotaDraft> pegangan(nota);
    const dialog_standar::Opsi opsi{.barrierDismissible = false};
    // Built before the co_await: GCC 12 mishandles temporaries inside its expression.
    dialog_standar::Pembangun<Transaksi> pembangun =
        [pegangan, pertama](dialog_standar::Penutup<Transaksi> penutup) -> QWidget * {
        return new DialogPembayaran(pegangan, pertama, std::move(penutup));
    };
    co_return co_await dialog_standar::tampilDialog<Transaksi>(konteks, std::move(pembangun), opsi);
}

QList<MetodeBayar> metodeTersedia() {
    const std::optional<TokoServer> &toko = kasir_api::tokoServer().nilai();
    if (!toko)
        return semuaMetode;
    QList<MetodeBayar> hasil;
    for (const MetodeBayar m : semuaMetode)
        if (toko->metode.value(m, true))
            hasil.append(m);
    return hasil;
}

QString labelMetodeSingkat(MetodeBayar metode) {
    switch (metode) {
    case MetodeBayar::tunai:
        return QStringLiteral("Tunai");
    case MetodeBayar::qris:
        return QStringLiteral("QRIS");
    case MetodeBayar::kartu:
        return QStringLiteral("Kartu");
    case MetodeBayar::transfer:
        return QStringLiteral("Transfer");
    case MetodeBayar::tempo:
        return QStringLiteral("Tempo");
    }
    return QStringLiteral("Tunai");
}

const Aksen &aksenMetode(MetodeBayar metode) {
    switch (metode) {
    case MetodeBayar::tunai:
        return Aksen::hijau();
    case MetodeBayar::qris:
        return Aksen::ungu();
    case MetodeBayar::kartu:
        return Aksen::biru();
    case MetodeBayar::transfer:
        return Aksen::tosca();
    case MetodeBayar::tempo:
        return Aksen::kuning();
    }
    return Aksen::hijau();
}

QString rupiahSingkat(qint64 jumlah) {
    if (jumlah < 1000000)
        return QString::number(jumlah / 1000) + QStringLiteral("rb");
    return format::persenTeks(static_cast<double>(jumlah) / 1000000) + QStringLiteral("jt");
}

void lukisIkonMetode(QPainter &p, const QRectF &kotak, const QColor &warna, MetodeBayar metode) {
    switch (metode) {
    case MetodeBayar::tunai:
        ikon_garis::lukis(p, kotak, warna, lukisUang);
        return;
    case MetodeBayar::qris:
        ikon_garis::lukis(p, kotak, warna, lukisQr);
        return;
    case MetodeBayar::kartu:
        ikon_garis::lukis(p, kotak, warna, lukisKartu);
        return;
    case MetodeBayar::transfer:
        ikon_garis::lukis(p, kotak, warna, lukisBank);
        return;
    case MetodeBayar::tempo:
        ikon_garis::lukis(p, kotak, warna, lukisJam);
        return;
    }
}

} // namespace pembayaran_dialog
