#include "screens/kasir/pembayaran_dialog.h"

#include "data/kasir_api.h"
#include "data/kiriman.h"
#include "data/mock_kasir.h"
#include "data/nota_draft.h"
#include "data/nota_draft_api.h"
#include "data/pesan_galat.h"
#include "data/riwayat_api.h"
#include "data/stok_state.h"
#include "data/transaksi_state.h"
#include "data/uang_muka_api.h"
#include "screens/bagian_layar.h"
#include "screens/kasir/bagian_pembayaran.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/rekam_penjualan.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/gulir_pas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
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

// What the cashier reads of a post that failed with a known outcome: the server's refusal,
// or, for a network failure (known only for a post that never left), the dialog's own text.
QString teksGagalBayar(const ApiException &e) {
    if (e.status == 0 && e.code == QLatin1String("jaringan"))
        return QStringLiteral("Koneksi terputus. Pembayaran mungkin sudah tercatat — cek Riwayat "
                              "sebelum mengulang agar tidak ganda.");
    return pesan_galat::teks(e);
}

// A fee percent as its field shows it: always with a decimal ("2,0", "1,5").
QString teksPersenMdr(double persen) {
    QString teks = format::persenTeks(persen);
    if (!teks.contains(u','))
        teks += QStringLiteral(",0");
    return teks;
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

// ---- small widgets ---------------------------------------------------------------------------

QLabel *labelCatatan(const QString &teks, const QColor &warna, QWidget *induk) {
    QLabel *label = rakit::label(teks, 12, 600, warna, induk);
    label->setWordWrap(true);
    return label;
}

using bagian_pembayaran::ChipCepat;
using bagian_pembayaran::ChipMetode;
using bagian_pembayaran::KolomAfiks;
using bagian_pembayaran::KotakTotal;
using bagian_pembayaran::radiusKotak;
using KotakWarna = bagian_layar::Kotak;
using rakit::kosongkanTata;
using rakit::tataPolos;
using rekam_penjualan::buatTransaksi;
using rekam_penjualan::menurutServer;
using rekam_penjualan::rampungkan;
using rekam_penjualan::salin;
using rekam_penjualan::SalinanNota;

// Puts `bagian` into `tata` after the parts listed before it in `urutan` that are made
// already: the parts of a column are made on first use, in any order, and stand in
// `urutan`'s.
void sisipkan(QBoxLayout *tata, QWidget *bagian, std::initializer_list<const QWidget *> urutan) {
    int i = 0;
    for (const QWidget *w : urutan) {
        if (w == bagian)
            break;
        if (w)
            i = tata->indexOf(w) + 1;
    }
    tata->insertWidget(i, bagian);
}

void kumpulkanTab(const QLayout *tata, QList<QWidget *> &urutan);

// The widgets of `w` that Tab stops at, `w` first, in the order its layouts show them.
void kumpulkanTab(QWidget *w, QList<QWidget *> &urutan) {
    if (w->focusPolicy() & Qt::TabFocus)
        urutan.append(w);
    if (auto *gulir = qobject_cast<QScrollArea *>(w); gulir && gulir->widget())
        kumpulkanTab(gulir->widget(), urutan);
    else if (w->layout())
        kumpulkanTab(w->layout(), urutan);
}

void kumpulkanTab(const QLayout *tata, QList<QWidget *> &urutan) {
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem *butir = tata->itemAt(i);
        if (QWidget *w = butir->widget())
            kumpulkanTab(w, urutan);
        else if (const QLayout *anak = butir->layout())
            kumpulkanTab(anak, urutan);
    }
}

// Tab goes through `akar` in the order its layouts show it, also to the parts made after
// the rest: a new widget joins its window's Tab chain at the end.
void urutkanTab(QWidget *akar) {
    QList<QWidget *> urutan;
    kumpulkanTab(akar, urutan);
    for (qsizetype i = 1; i < urutan.size(); ++i)
        QWidget::setTabOrder(urutan[i - 1], urutan[i]);
}

// ---- the dialog ------------------------------------------------------------------------------

class DialogPembayaran : public dialog_standar::KartuLebar {
public:
    DialogPembayaran(QPointer<QWidget> layar, QPointer<NotaDraft> nota, MetodeBayar pertama,
                     dialog_standar::Penutup<Transaksi> penutup)
        : dialog_standar::KartuLebar(lebarDialog, penutup.induk())
        , layar_(std::move(layar))
        , nota_(std::move(nota))
        , penutup_(std::move(penutup))
        , online_(layanan::adaServer())
        , ragu_(nota_->penahanRagu())
        , total_(ragu() ? ragu()->total : nota_->total())
        , metode_(ragu() ? ragu()->rekam.metode : pertama)
        , idPermintaan_(ragu() ? ragu()->badan.objek().value(u"client_request_id").toString()
                               : kasir_api::idPermintaanBaru()) {
        setObjectName(QStringLiteral("dialog-pembayaran"));
        connect(nota_.data(), &QObject::destroyed, this, [p = penutup_] { p.batal(); });

        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(jarakDialog, 20, jarakDialog, jarakDialog);
        tata->setSpacing(14);
        kepala_ = dialog_kasir::judul(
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
            uang_->setText(format::angka(r->rekam.jumlah));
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
        } else if (enter && uang_ && uang_->hasFocus()) {
            e->accept();
            jalankanBayar();
        } else {
            KartuDialog::keyPressEvent(e);
        }
    }

private:
    // ---- values derived from the state ----

    const BayarRagu *ragu() const { return ragu_->ragu() ? &*ragu_->ragu() : nullptr; }

    // What `kolom` holds; empty while its panel has not been made (it never showed).
    static QString teks(const QLineEdit *kolom) { return kolom ? kolom->text() : QString(); }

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
    qint64 uang() const { return ribuan::bacaRibuan(teks(uang_)).value_or(0); }
    desimal::Bacaan mdrBacaan() const { return desimal::baca(teks(mdr_)); }
    // An empty field is no fee; a refused one is never read as a number.
    double mdrAngka() const { return mdrBacaan().nilai.value_or(0); }
    bool mdrTakTerbaca() const { return bisaMdr() && mdrBacaan().galat.has_value(); }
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
        if (mdrTakTerbaca() || (bisaMdr() && mdrAngka() > 10))
            return false;
        switch (metode_) {
        case MetodeBayar::tunai:
            return !ribuan::galatRibuan(teks(uang_)) && uang() >= total_.total - dpPakai();
        case MetodeBayar::qris:
        case MetodeBayar::transfer:
            return akun_.has_value();
        case MetodeBayar::kartu:
            return edc_ && teks(kartu4_).trimmed().size() == 4 &&
                   !teks(approval_).trimmed().isEmpty();
        case MetodeBayar::tempo:
            return hariTempo_ && adaPelanggan();
        }
        return false;
    }
    // After an attempt whose outcome is unknown the entries are locked, so the retry posts
    // exactly what the server may already have recorded.
    // A bill changed by the read before its payment has a total this dialog does not show.
    bool bisaBayar() const { return !sibuk_ && !basi_ && (ragu() || siap()); }
    QList<AkunBank> daftarAkun() const {
        if (!online_)
            return mock_kasir::bankContoh();
        return ref_ ? ref_->akunBank : QList<AkunBank>();
    }
    QList<MesinEdc> daftarEdc() const {
        if (!online_)
            return mock_kasir::edcContoh();
        return ref_ ? ref_->mesinEdc : QList<MesinEdc>();
    }
    // The reference block stands in for the bank and card panels until the references
    // are loaded (server mode only).
    bool blokRefTampil() const {
        const bool butuhRef = metode_ == MetodeBayar::qris || metode_ == MetodeBayar::transfer ||
                              metode_ == MetodeBayar::kartu;
        return butuhRef && online_ && !ref_;
    }

    Pembayaran susun() const {
        if (lunasDariUangMuka())
            return {.metode = MetodeBayar::tunai, .lunasDariUangMuka = true};
        const bool tunai = metode_ == MetodeBayar::tunai;
        Pembayaran b{.metode = metode_,
                     .jumlah = tunai ? uang() : sisa(),
                     .kembalian = tunai ? uang() + dpPakai() - total_.total : 0};
        if (metode_ == MetodeBayar::qris || metode_ == MetodeBayar::transfer)
            b.akunBank = akun_;
        if (metode_ == MetodeBayar::kartu) {
            b.mesinEdc = edc_;
            b.kartu4 = teks(kartu4_).trimmed();
            b.kodeApproval = teks(approval_).trimmed();
            b.tipeKartu = kredit_ ? QStringLiteral("credit") : QStringLiteral("debit");
            b.cakupanKartu = bankLain_ ? QStringLiteral("other") : QStringLiteral("own");
        }
        if (bisaMdr() && mdrDiubah_)
            b.mdrPersen = mdrAngka();
        if (metode_ == MetodeBayar::tempo) {
            b.jatuhTempo = QDateTime::currentDateTime().addDays(hariTempo_.value_or(0));
            b.picTempo = teks(pic_).trimmed();
            b.noPoTempo = teks(noPo_).trimmed();
        }
        return b;
    }

    // ---- building ----
    // The first frame shows the total, the method chips, the chosen method's panel and the
    // buttons. Every other part is made the first time it is to show, in its place in its
    // column and in the Tab order.

    QWidget *buatIsi(QWidget *induk) {
        isi_ = new QWidget(induk);
        tataIsi_ = tataPolos(isi_, 14);
        kotakTotal_ = new KotakTotal(total_.total, isi_);
        tataIsi_->addWidget(kotakTotal_);
        // Everything the cashier enters about the method; locked as one.
        isian_ = new QWidget(isi_);
        tataIsian_ = tataPolos(isian_, 14);
        tataIsian_->addWidget(buatBarisMetode(isian_));
        tataIsi_->addWidget(isian_);
        tataIsi_->addStretch(1);
        return isi_;
    }

    // The parts of the content column and of the entries, in the order they stand.
    void sisipkanIsi(QWidget *bagian) {
        sisipkan(tataIsi_, bagian, {kotakTotal_, kartuDp_, lunas_, isian_, galat_});
    }
    void sisipkanIsian(QWidget *bagian) {
        sisipkan(tataIsian_, bagian,
                 {barisMetode_, blokRef_, panelTunai_, panelBank_, panelKartu_, panelMdr_,
                  panelTempo_});
    }

    // Shows or hides `bagian`, made by `buat` the first time it is to show; true when it
    // is there.
    template <typename T>
    bool tampilkan(T *&bagian, bool tampil, void (DialogPembayaran::*buat)()) {
        return rakit::tampilBila(bagian, tampil, [&] {
                   (this->*buat)();
                   urutkanTab(this);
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
        sisipkanIsi(lunas_);
    }

    void buatGalat() {
        galat_ = labelCatatan(QString(), AppTheme::terpasang().warna.galat, isi_);
        galat_->setObjectName(QStringLiteral("galat"));
        galat_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        sisipkanIsi(galat_);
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
        sisipkanIsi(kartuDp_);
    }

    QWidget *buatBarisMetode(QWidget *induk) {
        barisMetode_ = new QWidget(induk);
        auto *baris = new QHBoxLayout(barisMetode_);
        baris->setContentsMargins(0, 0, 0, 0);
        baris->setSpacing(6);
        for (const MetodeBayar m : metodeTersedia()) {
            auto *chip = new ChipMetode(m, barisMetode_);
            connect(chip, &QAbstractButton::clicked, this, [this, m] { pilihMetode(m); });
            chipMetode_.append(chip);
            baris->addWidget(chip);
        }
        return barisMetode_;
    }

    void buatBlokRef() {
        const Palet &w = AppTheme::terpasang().warna;
        blokRef_ = new QWidget(isian_);
        blokRef_->setObjectName(QStringLiteral("blok-ref"));
        auto *tata = tataPolos(blokRef_, 8);
        putaranRef_ = new Putaran(24, w.primer, blokRef_);
        putaranRef_->setObjectName(QStringLiteral("ref-memuat"));
        tata->addWidget(putaranRef_, 0, Qt::AlignHCenter);
        galatRefLabel_ = labelCatatan(QString(), w.peringatan, blokRef_);
        galatRefLabel_->setObjectName(QStringLiteral("ref-galat"));
        tata->addWidget(galatRefLabel_);
        cobaLagi_ = new QPushButton(QStringLiteral("Coba lagi"), blokRef_);
        cobaLagi_->setObjectName(QStringLiteral("ref-coba-lagi"));
        connect(cobaLagi_, &QPushButton::clicked, this, [this] { tugas::jalankan(muatRef()); });
        tata->addWidget(cobaLagi_, 0, Qt::AlignLeft);
        sisipkanIsian(blokRef_);
    }

    void buatPanelTunai() {
        const Palet &w = AppTheme::terpasang().warna;
        panelTunai_ = new QWidget(isian_);
        auto *tata = tataPolos(panelTunai_, 10);
        tata->addWidget(
            rakit::label(QStringLiteral("Uang diterima"), 12, 600, w.teksKedua, panelTunai_));
        uang_ = new KolomAfiks(QStringLiteral("Rp "), QString(), panelTunai_);
        uang_->setObjectName(QStringLiteral("uang-diterima"));
        uang_->setFont(AppTheme::font(22, 800));
        uang_->setValidator(ribuan::RibuanFormatter::instans());
        uang_->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(uang_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        tata->addWidget(uang_);

        auto *cepat = new QHBoxLayout;
        cepat->setSpacing(6);
        const auto chip = [&](const QString &teks, const QString &nama, auto aksi) {
            auto *b = new ChipCepat(teks, panelTunai_);
            b->setObjectName(nama);
            AppTheme::aturJenis(b, JenisTombol::chip);
            b->setCheckable(false); // an action, not a choice
            b->setCursor(Qt::PointingHandCursor);
            connect(b, &QPushButton::clicked, this, [this, aksi] {
                aksi();
                uang_->setFocus();
            });
            cepat->addWidget(b, 1);
        };
        chip(QStringLiteral("Uang pas"), QStringLiteral("cepat-pas"),
             [this] { uang_->setText(format::angka(sisa())); });
        for (const qint64 tambah : {50000, 100000, 200000})
            chip(QStringLiteral("+") + rupiahSingkat(tambah),
                 QStringLiteral("cepat-") + QString::number(tambah),
                 [this, tambah] { uang_->setText(format::angka(uang() + tambah)); });
        chip(QStringLiteral("Ulang"), QStringLiteral("cepat-ulang"), [this] { uang_->clear(); });
        tata->addLayout(cepat);

        auto *hasil = new QHBoxLayout;
        labelHasil_ = rakit::label(QString(), 13, 700, w.teksKedua, panelTunai_);
        labelHasil_->setObjectName(QStringLiteral("label-hasil"));
        labelHasil_->setWordWrap(true);
        nilaiHasil_ = rakit::label(QString(), 17, 800, w.teks, panelTunai_);
        nilaiHasil_->setObjectName(QStringLiteral("nilai-hasil"));
        hasil->addWidget(labelHasil_);
        hasil->addStretch(1);
        hasil->addWidget(nilaiHasil_);
        tata->addLayout(hasil);
        sisipkanIsian(panelTunai_);
    }

    void buatPanelBank() {
        const Palet &w = AppTheme::terpasang().warna;
        panelBank_ = new QWidget(isian_);
        auto *tata = tataPolos(panelBank_, 8);
        belumAdaBank_ = labelCatatan(QStringLiteral("Belum ada rekening bank. Tambahkan di Kelola "
                                                    "Data → Akun Kas & Bank."),
                                     w.peringatan, panelBank_);
        belumAdaBank_->setObjectName(QStringLiteral("belum-ada-bank"));
        tata->addWidget(belumAdaBank_);
        judulBank_ = rakit::label(QString(), 12, 700, w.teksKedua, panelBank_);
        judulBank_->setObjectName(QStringLiteral("judul-bank"));
        tata->addWidget(judulBank_);
        chipBank_ = new QGridLayout;
        chipBank_->setSpacing(6);
        chipBank_->setColumnStretch(2, 1);
        tata->addLayout(chipBank_);
        sisipkanIsian(panelBank_);
        bangunAkun();
    }

    void buatPanelKartu() {
        const Palet &w = AppTheme::terpasang().warna;
        panelKartu_ = new QWidget(isian_);
        auto *tata = tataPolos(panelKartu_, 8);
        belumAdaEdc_ = labelCatatan(QStringLiteral("Belum ada mesin EDC. Tambahkan lewat web."),
                                    w.peringatan, panelKartu_);
        belumAdaEdc_->setObjectName(QStringLiteral("belum-ada-edc"));
        tata->addWidget(belumAdaEdc_);

        isiKartu_ = new QWidget(panelKartu_);
        auto *isi = tataPolos(isiKartu_, 8);
        isi->addWidget(rakit::label(QStringLiteral("Mesin EDC"), 12, 700, w.teksKedua, isiKartu_));
        chipEdc_ = new QGridLayout;
        chipEdc_->setSpacing(6);
        chipEdc_->setColumnStretch(2, 1);
        isi->addLayout(chipEdc_);

        const Aksen &biru = aksenMetode(MetodeBayar::kartu);
        auto *jenis = new QHBoxLayout;
        jenis->setSpacing(6);
        const auto pilihan = [&](const QString &teks, const QString &nama, auto aksi) {
            auto *chip = new dialog_kasir::PilihChip(teks, false, biru, isiKartu_);
            chip->setObjectName(nama);
            connect(chip, &QAbstractButton::clicked, this, [this, aksi] {
                aksi();
                syncMdr();
                segarkan();
            });
            jenis->addWidget(chip);
            return chip;
        };
        chipDebit_ =
            pilihan(QStringLiteral("Debit"), QStringLiteral("debit"), [this] { kredit_ = false; });
        chipKredit_ =
            pilihan(QStringLiteral("Kredit"), QStringLiteral("kredit"), [this] { kredit_ = true; });
        jenis->addSpacing(12);
        chipBankSendiri_ = pilihan(QStringLiteral("Bank sendiri"), QStringLiteral("bank-sendiri"),
                                   [this] { bankLain_ = false; });
        chipBankLain_ = pilihan(QStringLiteral("Bank lain"), QStringLiteral("bank-lain"),
                                [this] { bankLain_ = true; });
        jenis->addStretch(1);
        isi->addLayout(jenis);

        auto *kolom = new QHBoxLayout;
        kolom->setSpacing(10);
        kartu4_ = new QLineEdit(isiKartu_);
        kartu4_->setObjectName(QStringLiteral("kartu4"));
        kartu4_->setMaxLength(4);
        kartu4_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,4}")), kartu4_));
        kartu4_->setInputMethodHints(Qt::ImhDigitsOnly);
        approval_ = new QLineEdit(isiKartu_);
        approval_->setObjectName(QStringLiteral("kode-approval"));
        if (const BayarRagu *r = ragu()) {
            kartu4_->setText(r->rekam.kartu4.value_or(QString()));
            approval_->setText(r->rekam.kodeApproval.value_or(QString()));
        }
        for (QLineEdit *k : {kartu4_, approval_})
            connect(k, &QLineEdit::textChanged, this, [this] { segarkan(); });
        kolom->addLayout(rakit::berlabel(QStringLiteral("4 digit akhir kartu"), kartu4_), 1);
        kolom->addLayout(rakit::berlabel(QStringLiteral("Kode approval"), approval_), 1);
        isi->addLayout(kolom);
        tata->addWidget(isiKartu_);
        sisipkanIsian(panelKartu_);
        bangunMesin();
    }

    void buatPanelMdr() {
        panelMdr_ = new QWidget(isian_);
        auto *tata = tataPolos(panelMdr_, 6);
        mdr_ = new KolomAfiks(QString(), QStringLiteral("%"), panelMdr_);
        mdr_->setObjectName(QStringLiteral("mdr"));
        mdr_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), mdr_));
        mdr_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(mdr_, &QLineEdit::textEdited, this, [this] {
            mdrDiubah_ = true;
            segarkan();
        });
        tata->addLayout(
            rakit::berlabel(QStringLiteral("Potongan bank (%) — opsional, ikut pengaturan"), mdr_));
        catatanMdr_ = labelCatatan(QString(), AppTheme::terpasang().warna.teksRedup, panelMdr_);
        catatanMdr_->setObjectName(QStringLiteral("catatan-mdr"));
        tata->addWidget(catatanMdr_);
        sisipkanIsian(panelMdr_);
        if (const BayarRagu *r = ragu(); r && r->rekam.mdrPersen)
            mdr_->setText(teksPersenMdr(*r->rekam.mdrPersen));
        // What the choices made so far give; the cashier has typed none yet.
        syncMdr();
    }

    void buatPanelTempo() {
        const Palet &w = AppTheme::terpasang().warna;
        panelTempo_ = new QWidget(isian_);
        auto *tata = tataPolos(panelTempo_, 8);
        tanpaPelanggan_ = labelCatatan(
            QStringLiteral("Tempo/piutang membutuhkan pelanggan — pilih pelanggan di nota dulu."),
            w.peringatan, panelTempo_);
        tanpaPelanggan_->setObjectName(QStringLiteral("catatan-tempo"));
        tata->addWidget(tanpaPelanggan_);
        tata->addWidget(
            rakit::label(QStringLiteral("Jatuh tempo"), 12, 700, w.teksKedua, panelTempo_));
        auto *hari = new QHBoxLayout;
        hari->setSpacing(6);
        for (const int h : {7, 14, 30}) {
            auto *chip =
                new dialog_kasir::PilihChip(QString::number(h) + QStringLiteral(" hari"), false,
                                            aksenMetode(MetodeBayar::tempo), panelTempo_);
            chip->setObjectName(QStringLiteral("tempo-") + QString::number(h));
            connect(chip, &QAbstractButton::clicked, this, [this, h] {
                hariTempo_ = h;
                segarkan();
            });
            chipHari_.append({h, chip});
            hari->addWidget(chip);
        }
        hari->addStretch(1);
        tata->addLayout(hari);
        auto *kolom = new QHBoxLayout;
        kolom->setSpacing(10);
        pic_ = new QLineEdit(panelTempo_);
        pic_->setObjectName(QStringLiteral("pic-tempo"));
        noPo_ = new QLineEdit(panelTempo_);
        noPo_->setObjectName(QStringLiteral("no-po"));
        if (const BayarRagu *r = ragu()) {
            pic_->setText(r->rekam.picTempo.value_or(QString()));
            noPo_->setText(r->rekam.noPoTempo.value_or(QString()));
        }
        kolom->addLayout(rakit::berlabel(QStringLiteral("Penanggung jawab"), pic_), 1);
        kolom->addLayout(rakit::berlabel(QStringLiteral("Nomor PO"), noPo_), 1);
        tata->addLayout(kolom);
        sisipkanIsian(panelTempo_);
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

    // The account and terminal chips of the panels made so far, after the references came
    // or the method changed (the accounts carry the accent and heading of QRIS or transfer).
    void bangunPilihan() {
        bangunAkun();
        bangunMesin();
        urutkanTab(this);
    }

    void bangunAkun() {
        if (!panelBank_)
            return;
        kosongkanTata(chipBank_);
        chipAkun_.clear();
        const Aksen &aksenBank = aksenMetode(
            metode_ == MetodeBayar::transfer ? MetodeBayar::transfer : MetodeBayar::qris);
        const QList<AkunBank> akun = daftarAkun();
        for (qsizetype i = 0; i < akun.size(); ++i) {
            const AkunBank a = akun[i];
            auto *chip = new dialog_kasir::PilihChip(a.bank + QStringLiteral(" · ") + a.noRekening,
                                                     false, aksenBank, panelBank_);
            chip->setObjectName(QStringLiteral("akun-") + a.kunci);
            connect(chip, &QAbstractButton::clicked, this, [this, a] {
                akun_ = a;
                syncMdr();
                segarkan();
            });
            chipAkun_.append({a.kunci, chip});
            chipBank_->addWidget(chip, static_cast<int>(i / 2), static_cast<int>(i % 2),
                                 Qt::AlignLeft);
            // Shown now, not at the layout's next turn, so that Tab and a click reach it.
            chip->show();
        }
    }

    void bangunMesin() {
        if (!panelKartu_)
            return;
        kosongkanTata(chipEdc_);
        chipMesin_.clear();
        const QList<MesinEdc> mesin = daftarEdc();
        for (qsizetype i = 0; i < mesin.size(); ++i) {
            const MesinEdc m = mesin[i];
            auto *chip = new dialog_kasir::PilihChip(m.label, false,
                                                     aksenMetode(MetodeBayar::kartu), isiKartu_);
            chip->setObjectName(QStringLiteral("edc-") + m.kunci);
            connect(chip, &QAbstractButton::clicked, this, [this, m] {
                edc_ = m;
                syncMdr();
                segarkan();
            });
            chipMesin_.append({m.kunci, chip});
            chipEdc_->addWidget(chip, static_cast<int>(i / 2), static_cast<int>(i % 2),
                                Qt::AlignLeft);
            chip->show();
        }
    }

    // The deposit rows, once the list came.
    void bangunUangMuka() {
        if (!kartuDp_)
            buatKartuUangMuka();
        kosongkanTata(barisDp_);
        cekDp_.clear();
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
            tata->addWidget(cek, 1);
            tata->addWidget(rakit::label(format::rupiah(u.jumlah), 12.5, 700,
                                         AppTheme::terpasang().warna.teks, baris));
            barisDp_->addWidget(baris);
        }
        urutkanTab(this);
    }

    // ---- showing the state ----

    void segarkan() {
        const Palet &w = AppTheme::terpasang().warna;
        const bool lunas = lunasDariUangMuka();
        kotakTotal_->aturAksen(aksenMetode(metode_));
        if (kartuDp_)
            segarkanUangMuka();
        tampilkan(lunas_, lunas, &DialogPembayaran::buatLunas);

        isian_->setVisible(!lunas);
        isian_->setEnabled(!ragu());
        barisMetode_->setVisible(!chipMetode_.isEmpty());
        for (ChipMetode *chip : std::as_const(chipMetode_))
            chip->aturDipilih(chip->metode() == metode_);
        const bool ref = blokRefTampil();
        if (tampilkan(blokRef_, ref, &DialogPembayaran::buatBlokRef))
            segarkanRef();

        if (tampilkan(panelTunai_, metode_ == MetodeBayar::tunai,
                      &DialogPembayaran::buatPanelTunai))
            segarkanTunai(w);
        const bool bank = metode_ == MetodeBayar::qris || metode_ == MetodeBayar::transfer;
        if (tampilkan(panelBank_, bank && !ref, &DialogPembayaran::buatPanelBank))
            segarkanBank();
        if (tampilkan(panelKartu_, metode_ == MetodeBayar::kartu && !ref,
                      &DialogPembayaran::buatPanelKartu))
            segarkanKartu();
        const bool adaEdc = !chipMesin_.isEmpty();
        if (tampilkan(panelMdr_,
                      !ref && (metode_ == MetodeBayar::qris ||
                               (metode_ == MetodeBayar::kartu && adaEdc)),
                      &DialogPembayaran::buatPanelMdr))
            segarkanMdr(w);
        if (tampilkan(panelTempo_, metode_ == MetodeBayar::tempo,
                      &DialogPembayaran::buatPanelTempo))
            segarkanTempo();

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
            return uang_;
        if (metode_ == MetodeBayar::kartu && kartu4_ && kartu4_->isVisibleTo(this))
            return kartu4_;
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
        for (ChipMetode *chip : chipMetode_)
            if (chip->dipilih() && bisa(chip))
                return chip;
        for (QWidget *w = isian_->nextInFocusChain(); w != isian_; w = w->nextInFocusChain())
            if (isian_->isAncestorOf(w) && bisa(w) && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return nullptr;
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

    void segarkanRef() {
        putaranRef_->setVisible(memuatRef_ || !galatRef_);
        galatRefLabel_->setVisible(!memuatRef_ && galatRef_);
        galatRefLabel_->setText(galatRef_.value_or(QString()));
        cobaLagi_->setVisible(!memuatRef_ && galatRef_);
    }

    void segarkanTunai(const Palet &w) {
        // Money handed over with a decimal part is no amount: no change is worked out of it.
        const std::optional<QString> galat = ribuan::galatRibuan(teks(uang_));
        AppTheme::aturTeks(labelHasil_, 13, 700, galat ? w.galat : w.teksKedua);
        nilaiHasil_->setVisible(!galat);
        if (galat) {
            labelHasil_->setText(*galat);
            return;
        }
        const qint64 selisih = uang() + dpPakai() - total_.total;
        const bool kurang = selisih < 0;
        labelHasil_->setText(kurang ? QStringLiteral("Kurang") : QStringLiteral("Kembalian"));
        nilaiHasil_->setText(format::rupiah(kurang ? -selisih : selisih));
        AppTheme::aturTeks(nilaiHasil_, 17, 800, kurang ? w.galat : w.sukses);
    }

    void segarkanBank() {
        const bool ada = !chipAkun_.isEmpty();
        belumAdaBank_->setVisible(!ada);
        judulBank_->setVisible(ada);
        judulBank_->setText(metode_ == MetodeBayar::qris ? QStringLiteral("Rekening penerima QRIS")
                                                         : QStringLiteral("Rekening tujuan"));
        for (const auto &[kunci, chip] : std::as_const(chipAkun_))
            chip->aturDipilih(akun_ && akun_->kunci == kunci);
    }

    void segarkanKartu() {
        const bool adaEdc = !chipMesin_.isEmpty();
        belumAdaEdc_->setVisible(!adaEdc);
        isiKartu_->setVisible(adaEdc);
        for (const auto &[kunci, chip] : std::as_const(chipMesin_))
            chip->aturDipilih(edc_ && edc_->kunci == kunci);
        chipDebit_->aturDipilih(!kredit_);
        chipKredit_->aturDipilih(kredit_);
        chipBankSendiri_->aturDipilih(!bankLain_);
        chipBankLain_->aturDipilih(bankLain_);
    }

    void segarkanTempo() {
        tanpaPelanggan_->setVisible(!adaPelanggan());
        for (const auto &[hari, chip] : std::as_const(chipHari_))
            chip->aturDipilih(hariTempo_ == hari);
    }

    void segarkanMdr(const Palet &w) {
        const desimal::Bacaan bacaan = mdrBacaan();
        const double persen = bacaan.nilai.value_or(0);
        if (bacaan.galat || persen > 10) {
            catatanMdr_->setText(bacaan.galat.value_or(QStringLiteral("Maksimal 10%.")));
            AppTheme::aturTeks(catatanMdr_, 12, 600, w.galat);
            return;
        }
        AppTheme::aturTeks(catatanMdr_, 12, 600, w.teksRedup);
        if (persen <= 0) {
            catatanMdr_->setText(QStringLiteral("Tanpa potongan bank."));
            return;
        }
        const qint64 potongan = bulat::kaliBagi(sisa(), persen, 100);
        catatanMdr_->setText(QStringLiteral("Potongan ≈ ") + format::rupiah(potongan) +
                             QStringLiteral(" — bank menyetor ≈ ") +
                             format::rupiah(sisa() - potongan) +
                             (mdrDiubah_ ? QStringLiteral(" (diubah manual)") : QString()));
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
            uang_->setFocus();
    }

    // The default fee percent, unless the cashier typed one.
    void syncMdr() {
        if (mdrDiubah_ || !mdr_)
            return;
        const double persen = persenBawaan();
        mdr_->setText(persen > 0 ? teksPersenMdr(persen) : QString());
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
            rampungkan(salinan, nota, t, layar_, false);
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
            rampungkan(salinan, nota, t, layar_, true);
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

    // The screen the dialog was opened from, told what comes after the sale.
    const QPointer<QWidget> layar_;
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
    QVBoxLayout *tataIsi_ = nullptr;
    KotakTotal *kotakTotal_ = nullptr;
    KotakWarna *kartuDp_ = nullptr;
    QVBoxLayout *barisDp_ = nullptr;
    QList<std::pair<qint64, QCheckBox *>> cekDp_;
    QLabel *dipakai_ = nullptr;
    QLabel *sisaBayar_ = nullptr;
    KotakWarna *lunas_ = nullptr;
    QWidget *isian_ = nullptr;
    QVBoxLayout *tataIsian_ = nullptr;
    QWidget *barisMetode_ = nullptr;
    QList<ChipMetode *> chipMetode_;
    QWidget *blokRef_ = nullptr;
    Putaran *putaranRef_ = nullptr;
    QLabel *galatRefLabel_ = nullptr;
    QPushButton *cobaLagi_ = nullptr;
    QWidget *panelTunai_ = nullptr;
    KolomAfiks *uang_ = nullptr;
    QLabel *labelHasil_ = nullptr;
    QLabel *nilaiHasil_ = nullptr;
    QWidget *panelBank_ = nullptr;
    QLabel *belumAdaBank_ = nullptr;
    QLabel *judulBank_ = nullptr;
    QGridLayout *chipBank_ = nullptr;
    QList<std::pair<QString, dialog_kasir::PilihChip *>> chipAkun_;
    QWidget *panelKartu_ = nullptr;
    QLabel *belumAdaEdc_ = nullptr;
    QWidget *isiKartu_ = nullptr;
    QGridLayout *chipEdc_ = nullptr;
    QList<std::pair<QString, dialog_kasir::PilihChip *>> chipMesin_;
    dialog_kasir::PilihChip *chipDebit_ = nullptr;
    dialog_kasir::PilihChip *chipKredit_ = nullptr;
    dialog_kasir::PilihChip *chipBankSendiri_ = nullptr;
    dialog_kasir::PilihChip *chipBankLain_ = nullptr;
    QLineEdit *kartu4_ = nullptr;
    QLineEdit *approval_ = nullptr;
    QWidget *panelMdr_ = nullptr;
    KolomAfiks *mdr_ = nullptr;
    QLabel *catatanMdr_ = nullptr;
    QWidget *panelTempo_ = nullptr;
    QLabel *tanpaPelanggan_ = nullptr;
    QList<std::pair<int, dialog_kasir::PilihChip *>> chipHari_;
    QLineEdit *pic_ = nullptr;
    QLineEdit *noPo_ = nullptr;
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
    const QPointer<QWidget> layar(konteks);
    const dialog_standar::Opsi opsi{.barrierDismissible = false};
    // Built before the co_await: GCC 12 mishandles temporaries inside its expression.
    dialog_standar::Pembangun<Transaksi> pembangun =
        [layar, pegangan, pertama](dialog_standar::Penutup<Transaksi> penutup) -> QWidget * {
        return new DialogPembayaran(layar, pegangan, pertama, std::move(penutup));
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
