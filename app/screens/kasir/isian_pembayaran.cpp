/*
 * Shows the payment method chips and, below them, the entry fields the chosen method needs. The
 * owner hands in its whole state through tampilkan(), which keeps it in t_, makes each panel the
 * first time it is needed and refreshes it. Clicks and typing go back out through the callbacks in
 * aksi_; the handlers for choices only report, and the marks on the chips are set on the next
 * tampilkan(). Account and machine chips are built from lists and renewed by bangunPilihan().
 * Typed values live in the fields alone and are read through the getters.
 */
#include "screens/kasir/isian_pembayaran.h"

#include "screens/bagian_dialog.h"
#include "screens/kasir/bagian_pembayaran.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using bagian_pembayaran::aksenMetode;
using bagian_pembayaran::ChipCepat;
using bagian_pembayaran::ChipMetode;
using bagian_pembayaran::KolomAfiks;
using bagian_pembayaran::labelCatatan;
using letak_tunda::letakDi;
using letak_tunda::sisipkanTab;
using letak_tunda::tabDi;
using pembayaran_dialog::rupiahSingkat;
using rakit::kosongkanTata;
using rakit::tataPolos;

// What `kolom` holds; empty while its panel has not been made (it never showed).
QString teks(const QLineEdit *kolom) {
    return kolom ? kolom->text() : QString();
}

// A fee percent as its field shows it: always with a decimal ("2,0", "1,5").
QString teksPersenMdr(double persen) {
    QString teks = format::persenTeks(persen);
    if (!teks.contains(u','))
        teks += QStringLiteral(",0");
    return teks;
}

} // namespace

IsianPembayaran::IsianPembayaran(Aksi aksi, QWidget *induk)
    : QWidget(induk)
    , aksi_(std::move(aksi)) {
    QVBoxLayout *tata = tataPolos(this, 14);
    tata->addWidget(buatBarisMetode());
    // Each panel gets its place in the layout now and fills it through isi() when it is made, so
    // the order of this list decides the order on screen, whichever method is chosen first.
    // tabSesudah() lists the panels in the same order; change both together.
    for (letak_tunda::Letak *l :
         {&letakRef_, &letakTunai_, &letakBank_, &letakKartu_, &letakMdr_, &letakTempo_})
        *l = letakDi(tata);
}

void IsianPembayaran::tampilkan(Tampil t) {
    // Stored before anything else, because the builders called below read t_ for their first
    // contents.
    t_ = std::move(t);
    const Palet &w = AppTheme::terpasang().warna;
    const MetodeBayar metode = t_.metode;
    barisMetode_->setVisible(!chipMetode_.isEmpty());
    for (ChipMetode *chip : std::as_const(chipMetode_))
        chip->aturDipilih(chip->metode() == metode);
    // While the reference block shows, the bank, card and fee panels are all held back; cash and
    // tempo are not affected.
    const bool ref = blokRefTampil();
    if (tampilkan(blokRef_, ref, &IsianPembayaran::buatBlokRef))
        segarkanRef();

    if (tampilkan(panelTunai_, metode == MetodeBayar::tunai, &IsianPembayaran::buatPanelTunai))
        segarkanTunai(w);
    const bool bank = metode == MetodeBayar::qris || metode == MetodeBayar::transfer;
    if (tampilkan(panelBank_, bank && !ref, &IsianPembayaran::buatPanelBank))
        segarkanBank();
    if (tampilkan(panelKartu_, metode == MetodeBayar::kartu && !ref,
                  &IsianPembayaran::buatPanelKartu))
        segarkanKartu();
    // Read only after the card panel's turn: making that panel fills chipMesin_ through
    // bangunMesin(). Read earlier, it would be false the first time card is chosen, and the fee
    // panel would be missing.
    const bool adaEdc = !chipMesin_.isEmpty();
    // QRIS gets the fee field at once, card only when there is a machine to pay on, and transfer
    // has none.
    if (tampilkan(panelMdr_,
                  !ref && (metode == MetodeBayar::qris || (metode == MetodeBayar::kartu && adaEdc)),
                  &IsianPembayaran::buatPanelMdr))
        segarkanMdr(w);
    if (tampilkan(panelTempo_, metode == MetodeBayar::tempo, &IsianPembayaran::buatPanelTempo))
        segarkanTempo();
}

// Renews the account and machine chips from the lists in `t`; tampilkan() does not rebuild chips
// that exist, so changed lists have to come through here. The marks for the chosen account and
// machine are set in segarkanBank() and segarkanKartu(), so a tampilkan() has to follow.
void IsianPembayaran::bangunPilihan(Tampil t) {
    t_ = std::move(t);
    bangunAkun();
    bangunMesin();
}

void IsianPembayaran::aturMdr(double persen) {
    // Before the panel exists there is nothing to fill, and nothing is lost: buatPanelMdr() takes
    // the default from t_.persenBawaan when it makes the field.
    if (!mdr_)
        return;
    // setText() does not emit textEdited, so a percent set here is not reported as typed by the
    // cashier. A percent of 0 or less leaves the field empty.
    mdr_->setText(persen > 0 ? teksPersenMdr(persen) : QString());
}

QString IsianPembayaran::teksUang() const {
    return teks(uang_);
}

qint64 IsianPembayaran::uang() const {
    // Gives 0 whenever the text yields no amount, so 0 alone does not tell an empty field from an
    // unreadable one; segarkanTunai() asks galatRibuan() for that.
    return ribuan::nominal(teks(uang_)).value_or(0);
}

desimal::Bacaan IsianPembayaran::mdrBacaan() const {
    return desimal::bacaPotonganBank(teks(mdr_));
}

QString IsianPembayaran::kartu4() const {
    return teks(kartu4_).trimmed();
}

QString IsianPembayaran::kodeApproval() const {
    return teks(approval_).trimmed();
}

QString IsianPembayaran::pic() const {
    return teks(pic_).trimmed();
}

QString IsianPembayaran::noPo() const {
    return teks(noPo_).trimmed();
}

// Null until the cash panel has been made, so callers must check it; the same goes for
// kolomKartu4() and the card panel.
QLineEdit *IsianPembayaran::kolomUang() const {
    return uang_;
}

QLineEdit *IsianPembayaran::kolomKartu4() const {
    return kartu4_;
}

// Picks the widget to focus first: the chip of the chosen method if `bisa` accepts it, else the
// first accepted Tab stop inside this widget, else null. It depends on the marks set by
// tampilkan(), so call it after that.
QWidget *IsianPembayaran::masukanPertama(const std::function<bool(const QWidget *)> &bisa) const {
    for (ChipMetode *chip : chipMetode_)
        if (chip->dipilih() && bisa(chip))
            return chip;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // this widget, and widgets outside it are skipped. It follows the Tab order that sisipkanTab()
    // keeps, not the order in which panels were made.
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && bisa(w) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

QList<AkunBank> IsianPembayaran::daftarAkun() const {
    // Offline the sample references stand in. Online without loaded references the list is empty,
    // which the bank panel would show as no account; blokRefTampil() keeps that panel hidden
    // meanwhile.
    if (!t_.online)
        return kasir_api::refBayarContoh().akunBank;
    return t_.ref ? t_.ref->akunBank : QList<AkunBank>();
}

QList<MesinEdc> IsianPembayaran::daftarEdc() const {
    if (!t_.online)
        return kasir_api::refBayarContoh().mesinEdc;
    return t_.ref ? t_.ref->mesinEdc : QList<MesinEdc>();
}

// The reference block stands in for the bank and card panels until the references are loaded
// (server mode only).
bool IsianPembayaran::blokRefTampil() const {
    const bool butuhRef = t_.metode == MetodeBayar::qris || t_.metode == MetodeBayar::transfer ||
                          t_.metode == MetodeBayar::kartu;
    return butuhRef && t_.online && !t_.ref;
}

// ---- building ----

QWidget *IsianPembayaran::buatBarisMetode() {
    barisMetode_ = new QWidget(this);
    auto *baris = new QHBoxLayout(barisMetode_);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(6);
    for (const MetodeBayar m : pembayaran_dialog::metodeTersedia()) {
        auto *chip = new ChipMetode(m, barisMetode_);
        // `m` is captured by value, as the handler outlives the loop.
        connect(chip, &QAbstractButton::clicked, this, [this, m] { aksi_.pilihMetode(m); });
        chipMetode_.append(chip);
        baris->addWidget(chip);
    }
    return barisMetode_;
}

// The first widget after `panel` that Tab stops at: in the panels made after it, else after
// the entries.
QWidget *IsianPembayaran::tabSesudah(const QWidget *panel) const {
    const std::initializer_list<const QWidget *> urutan{blokRef_,    panelTunai_, panelBank_,
                                                        panelKartu_, panelMdr_,   panelTempo_};
    // The search starts one past `panel`, so `panel` must be one of the six and already made; for
    // a pointer not in the list, end() + 1 would run past it.
    for (auto i = std::find(urutan.begin(), urutan.end(), panel) + 1; i != urutan.end(); ++i)
        if (QWidget *w = letak_tunda::tabPertama(*i))
            return w;
    return aksi_.tabBerikut();
}

// Shows or hides `bagian`, made by `buat` the first time it is to show; true when it is there.
// Made after the rest, its fields would come last on Tab.
template <typename T>
bool IsianPembayaran::tampilkan(T *&bagian, bool tampil, void (IsianPembayaran::*buat)()) {
    // `bagian` is a reference to the member that `buat` sets, so it is null before the call and
    // holds the new panel after it. A builder that did not set its own member would break both the
    // Tab order and the result.
    return rakit::tampilBila(bagian, tampil, [&] {
               (this->*buat)();
               sisipkanTab(tabDi(bagian), tabSesudah(bagian));
               return bagian;
           }) != nullptr;
}

void IsianPembayaran::buatBlokRef() {
    const Palet &w = AppTheme::terpasang().warna;
    blokRef_ = new QWidget(this);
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
    connect(cobaLagi_, &QPushButton::clicked, this, [this] { aksi_.muatUlangRef(); });
    tata->addWidget(cobaLagi_, 0, Qt::AlignLeft);
    letakRef_.isi(blokRef_);
}

void IsianPembayaran::buatPanelTunai() {
    const Palet &w = AppTheme::terpasang().warna;
    panelTunai_ = new QWidget(this);
    auto *tata = tataPolos(panelTunai_, 10);
    tata->addWidget(
        rakit::label(QStringLiteral("Uang diterima"), 12, 600, w.teksKedua, panelTunai_));
    uang_ = new KolomAfiks(QStringLiteral("Rp "), QString(), panelTunai_);
    uang_->setObjectName(QStringLiteral("uang-diterima"));
    uang_->setFont(AppTheme::font(22, 800));
    uang_->setValidator(new ribuan::RibuanFormatter(uang_));
    uang_->setInputMethodHints(Qt::ImhDigitsOnly);
    // textChanged also fires for setText(), so the quick buttons below report their amounts just
    // as typing does. The fee field uses textEdited instead.
    connect(uang_, &QLineEdit::textChanged, this, [this] { aksi_.diketik(); });
    tata->addWidget(uang_);

    auto *cepat = new QHBoxLayout;
    cepat->setSpacing(6);
    // Makes one quick button. The click handler keeps its own copy of `aksi`, because this lambda
    // and its references are gone once the panel is built; afterwards the focus returns to the
    // field so that typing can go on.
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
    // sisa() is read at the click, not when the button is made, so the amount follows the bill as
    // it stands then.
    chip(QStringLiteral("Uang pas"), QStringLiteral("cepat-pas"),
         [this] { uang_->setText(format::angka(sisa())); });
    // Adds to what is already entered: 30000 in the field and a click on the 50000 button give
    // 80000. With no readable amount uang() is 0, so the button's own value is entered.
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
    letakTunai_.isi(panelTunai_);
}

void IsianPembayaran::buatPanelBank() {
    const Palet &w = AppTheme::terpasang().warna;
    panelBank_ = new QWidget(this);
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
    // The chips use columns 0 and 1; the empty column 2 takes the spare width and keeps them
    // together on the left.
    chipBank_->setColumnStretch(2, 1);
    tata->addLayout(chipBank_);
    letakBank_.isi(panelBank_);
    // Comes last, since it needs both the panel and the grid; with panelBank_ still null it would
    // return without building a chip.
    bangunAkun();
}

void IsianPembayaran::buatPanelKartu() {
    const Palet &w = AppTheme::terpasang().warna;
    panelKartu_ = new QWidget(this);
    auto *tata = tataPolos(panelKartu_, 8);
    belumAdaEdc_ = labelCatatan(QStringLiteral("Belum ada mesin EDC. Tambahkan lewat web."),
                                w.peringatan, panelKartu_);
    belumAdaEdc_->setObjectName(QStringLiteral("belum-ada-edc"));
    tata->addWidget(belumAdaEdc_);

    // Holds everything but the warning, so segarkanKartu() can hide all card fields in one step
    // when there is no machine.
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
    // Makes one choice chip and adds it to the row. Debit and credit, and own and other bank, are
    // pairs only through segarkanKartu(), which marks exactly one of each from t_.
    const auto pilihan = [&](const QString &teks, const QString &nama, auto aksi) {
        auto *chip = new bagian_dialog::PilihChip(teks, false, biru, isiKartu_);
        chip->setObjectName(nama);
        connect(chip, &QAbstractButton::clicked, this, aksi);
        jenis->addWidget(chip);
        return chip;
    };
    chipDebit_ = pilihan(QStringLiteral("Debit"), QStringLiteral("debit"),
                         [this] { aksi_.pilihKredit(false); });
    chipKredit_ = pilihan(QStringLiteral("Kredit"), QStringLiteral("kredit"),
                          [this] { aksi_.pilihKredit(true); });
    jenis->addSpacing(12);
    chipBankSendiri_ = pilihan(QStringLiteral("Bank sendiri"), QStringLiteral("bank-sendiri"),
                               [this] { aksi_.pilihBankLain(false); });
    chipBankLain_ = pilihan(QStringLiteral("Bank lain"), QStringLiteral("bank-lain"),
                            [this] { aksi_.pilihBankLain(true); });
    jenis->addStretch(1);
    isi->addLayout(jenis);

    auto *kolom = new QHBoxLayout;
    kolom->setSpacing(10);
    kartu4_ = new QLineEdit(isiKartu_);
    kartu4_->setObjectName(QStringLiteral("kartu4"));
    kartu4_->setMaxLength(4);
    // Limits the field to digits but also accepts fewer than four, even none, so whoever reads
    // kartu4() must check the length if it matters.
    kartu4_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), kartu4_));
    kartu4_->setInputMethodHints(Qt::ImhDigitsOnly);
    approval_ = new QLineEdit(isiKartu_);
    approval_->setObjectName(QStringLiteral("kode-approval"));
    // Filled once, when the panel is made, and before the signals are connected, so these values
    // do not reach aksi_.diketik() as if typed.
    if (const std::optional<Pembayaran> &r = t_.ragu) {
        kartu4_->setText(r->kartu4.value_or(QString()));
        approval_->setText(r->kodeApproval.value_or(QString()));
    }
    for (QLineEdit *k : {kartu4_, approval_})
        connect(k, &QLineEdit::textChanged, this, [this] { aksi_.diketik(); });
    kolom->addLayout(rakit::berlabel(QStringLiteral("4 digit akhir kartu"), kartu4_), 1);
    kolom->addLayout(rakit::berlabel(QStringLiteral("Kode approval"), approval_), 1);
    isi->addLayout(kolom);
    tata->addWidget(isiKartu_);
    letakKartu_.isi(panelKartu_);
    // Must follow the making of chipDebit_, which bangunMesin() uses as the place in the Tab order
    // before which the machine chips go.
    bangunMesin();
}

void IsianPembayaran::buatPanelMdr() {
    panelMdr_ = new QWidget(this);
    auto *tata = tataPolos(panelMdr_, 6);
    mdr_ = new KolomAfiks(QString(), QStringLiteral("%"), panelMdr_);
    mdr_->setObjectName(QStringLiteral("mdr"));
    mdr_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Only edits by the user count here. With textChanged, the default set by aturMdr() would be
    // reported as a manual change.
    connect(mdr_, &QLineEdit::textEdited, this, [this] { aksi_.mdrDiketik(); });
    tata->addLayout(
        rakit::berlabel(QStringLiteral("Potongan bank (%) — opsional, ikut pengaturan"), mdr_));
    catatanMdr_ = labelCatatan(QString(), AppTheme::terpasang().warna.teksRedup, panelMdr_);
    catatanMdr_->setObjectName(QStringLiteral("catatan-mdr"));
    tata->addWidget(catatanMdr_);
    letakMdr_.isi(panelMdr_);
    // This percent stays only when t_.mdrDiubah is set. Otherwise the next step replaces it: 1.5
    // here and a persenBawaan of 2 leave "2,0" in the field.
    if (const std::optional<Pembayaran> &r = t_.ragu; r && r->mdrPersen)
        mdr_->setText(teksPersenMdr(*r->mdrPersen));
    // What the choices made so far give; the cashier has typed none yet.
    if (!t_.mdrDiubah)
        aturMdr(t_.persenBawaan);
}

void IsianPembayaran::buatPanelTempo() {
    const Palet &w = AppTheme::terpasang().warna;
    panelTempo_ = new QWidget(this);
    auto *tata = tataPolos(panelTempo_, 8);
    tanpaPelanggan_ = labelCatatan(
        QStringLiteral("Tempo/piutang membutuhkan pelanggan — pilih pelanggan di nota dulu."),
        w.peringatan, panelTempo_);
    tanpaPelanggan_->setObjectName(QStringLiteral("catatan-tempo"));
    tata->addWidget(tanpaPelanggan_);
    tata->addWidget(rakit::label(QStringLiteral("Jatuh tempo"), 12, 700, w.teksKedua, panelTempo_));
    auto *hari = new QHBoxLayout;
    hari->setSpacing(6);
    for (const int h : {7, 14, 30}) {
        auto *chip =
            new bagian_dialog::PilihChip(QString::number(h) + QStringLiteral(" hari"), false,
                                         aksenMetode(MetodeBayar::tempo), panelTempo_);
        chip->setObjectName(QStringLiteral("tempo-") + QString::number(h));
        connect(chip, &QAbstractButton::clicked, this, [this, h] { aksi_.pilihTempo(h); });
        // The number of days is kept with its chip so that segarkanTempo() can find the one to
        // mark; a term other than 7, 14 or 30 marks none.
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
    // Filled only when the panel is made; later calls of tampilkan() leave what the cashier has
    // typed. Typing in these two fields is not reported: pic() and noPo() read them when asked.
    if (const std::optional<Pembayaran> &r = t_.ragu) {
        pic_->setText(r->picTempo.value_or(QString()));
        noPo_->setText(r->noPoTempo.value_or(QString()));
    }
    kolom->addLayout(rakit::berlabel(QStringLiteral("Penanggung jawab"), pic_), 1);
    kolom->addLayout(rakit::berlabel(QStringLiteral("Nomor PO"), noPo_), 1);
    tata->addLayout(kolom);
    letakTempo_.isi(panelTempo_);
}

void IsianPembayaran::bangunAkun() {
    // Without the panel there is no grid to fill; buatPanelBank() calls this again once there is.
    if (!panelBank_)
        return;
    kosongkanTata(chipBank_);
    // Emptied together with the grid, so that segarkanBank() goes through the new chips only and
    // not through those just removed.
    chipAkun_.clear();
    QList<QWidget *> tab;
    const Aksen &aksenBank =
        aksenMetode(t_.metode == MetodeBayar::transfer ? MetodeBayar::transfer : MetodeBayar::qris);
    const QList<AkunBank> akun = daftarAkun();
    for (qsizetype i = 0; i < akun.size(); ++i) {
        // A copy, which the click handler captures by value, so it does not depend on the local
        // list after this method returns.
        const AkunBank a = akun[i];
        auto *chip = new bagian_dialog::PilihChip(a.bank + QStringLiteral(" · ") + a.noRekening,
                                                  false, aksenBank, panelBank_);
        chip->setObjectName(QStringLiteral("akun-") + a.kunci);
        connect(chip, &QAbstractButton::clicked, this, [this, a] { aksi_.pilihAkun(a); });
        chipAkun_.append({a.kunci, chip});
        tab.append(chip);
        // Two chips a row: the third account, i = 2, goes to row 1, column 0, and the fourth
        // beside it.
        chipBank_->addWidget(chip, static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignLeft);
        // Shown now, not at the layout's next turn, so that Tab and a click reach it.
        chip->show();
    }
    // New chips would come last on Tab. As they are the last stops of their panel, they go before
    // the first stop after it.
    sisipkanTab(tab, tabSesudah(panelBank_));
}

// Works as bangunAkun() does, for the card machines. What it leaves in chipMesin_ also decides, in
// tampilkan() and segarkanKartu(), whether the card fields and the card's fee panel show at all.
void IsianPembayaran::bangunMesin() {
    if (!panelKartu_)
        return;
    kosongkanTata(chipEdc_);
    chipMesin_.clear();
    QList<QWidget *> tab;
    const QList<MesinEdc> mesin = daftarEdc();
    for (qsizetype i = 0; i < mesin.size(); ++i) {
        const MesinEdc m = mesin[i];
        auto *chip = new bagian_dialog::PilihChip(m.label, false, aksenMetode(MetodeBayar::kartu),
                                                  isiKartu_);
        chip->setObjectName(QStringLiteral("edc-") + m.kunci);
        connect(chip, &QAbstractButton::clicked, this, [this, m] { aksi_.pilihEdc(m); });
        chipMesin_.append({m.kunci, chip});
        tab.append(chip);
        chipEdc_->addWidget(chip, static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignLeft);
        chip->show();
    }
    // Unlike the account chips, these have further fields after them in the same panel, so they go
    // before the debit chip rather than before the next panel.
    sisipkanTab(tab, chipDebit_);
}

// ---- showing the state ----

void IsianPembayaran::segarkanRef() {
    // The spinner also shows before loading has begun, when there is no error yet. During a retry
    // it replaces the old error and the button, even if t_.galatRef is still set.
    putaranRef_->setVisible(t_.memuatRef || !t_.galatRef);
    galatRefLabel_->setVisible(!t_.memuatRef && t_.galatRef);
    galatRefLabel_->setText(t_.galatRef.value_or(QString()));
    cobaLagi_->setVisible(!t_.memuatRef && t_.galatRef);
}

void IsianPembayaran::segarkanTunai(const Palet &w) {
    // Money handed over with a decimal part is no amount: no change is worked out of it.
    const std::optional<QString> galat = ribuan::galatRibuan(teks(uang_));
    AppTheme::aturTeks(labelHasil_, 13, 700, galat ? w.galat : w.teksKedua);
    // Set on each refresh, so the amount comes back once the text can be read again.
    nilaiHasil_->setVisible(!galat);
    if (galat) {
        labelHasil_->setText(*galat);
        return;
    }
    // With 85000 due, 100000 received shows 15000 as change and 50000 shows 35000 as missing; the
    // exact sum counts as change of 0. The sign is dropped because the label already tells which
    // it is.
    const qint64 selisih = uang() - sisa();
    const bool kurang = selisih < 0;
    labelHasil_->setText(kurang ? QStringLiteral("Kurang") : QStringLiteral("Kembalian"));
    nilaiHasil_->setText(format::rupiah(kurang ? -selisih : selisih));
    AppTheme::aturTeks(nilaiHasil_, 17, 800, kurang ? w.galat : w.sukses);
}

void IsianPembayaran::segarkanBank() {
    const bool ada = !chipAkun_.isEmpty();
    belumAdaBank_->setVisible(!ada);
    judulBank_->setVisible(ada);
    judulBank_->setText(t_.metode == MetodeBayar::qris ? QStringLiteral("Rekening penerima QRIS")
                                                       : QStringLiteral("Rekening tujuan"));
    // Compared by key, so the mark survives a rebuild of the list; with no account chosen, none is
    // marked.
    for (const auto &[kunci, chip] : std::as_const(chipAkun_))
        chip->aturDipilih(t_.akun && t_.akun->kunci == kunci);
}

void IsianPembayaran::segarkanKartu() {
    const bool adaEdc = !chipMesin_.isEmpty();
    belumAdaEdc_->setVisible(!adaEdc);
    isiKartu_->setVisible(adaEdc);
    for (const auto &[kunci, chip] : std::as_const(chipMesin_))
        chip->aturDipilih(t_.edc && t_.edc->kunci == kunci);
    chipDebit_->aturDipilih(!t_.kredit);
    chipKredit_->aturDipilih(t_.kredit);
    chipBankSendiri_->aturDipilih(!t_.bankLain);
    chipBankLain_->aturDipilih(t_.bankLain);
}

void IsianPembayaran::segarkanTempo() {
    // Without a customer only the warning appears; the term chips and the fields stay visible.
    tanpaPelanggan_->setVisible(!t_.adaPelanggan);
    for (const auto &[hari, chip] : std::as_const(chipHari_))
        chip->aturDipilih(t_.hariTempo == hari);
}

void IsianPembayaran::segarkanMdr(const Palet &w) {
    const desimal::Bacaan bacaan = mdrBacaan();
    const double persen = bacaan.nilai.value_or(0);
    // An unreadable percent must be caught before the test for 0 below, since `persen` is then 0
    // as well and would read as no fee.
    if (bacaan.galat) {
        catatanMdr_->setText(*bacaan.galat);
        AppTheme::aturTeks(catatanMdr_, 12, 600, w.galat);
        return;
    }
    AppTheme::aturTeks(catatanMdr_, 12, 600, w.teksRedup);
    if (persen <= 0) {
        catatanMdr_->setText(QStringLiteral("Tanpa potongan bank."));
        return;
    }
    // With 200000 due and 1.5 percent the fee is 3000 and the bank pays in 197000. The second
    // figure is worked out by subtraction, so the two add up to the sum due however the fee was
    // rounded.
    const qint64 potongan = bulat::kaliBagi(sisa(), persen, 100);
    catatanMdr_->setText(QStringLiteral("Potongan ≈ ") + format::rupiah(potongan) +
                         QStringLiteral(" — bank menyetor ≈ ") + format::rupiah(sisa() - potongan) +
                         (t_.mdrDiubah ? QStringLiteral(" (diubah manual)") : QString()));
}
