/*
 * Takes in a new deposit through a form and sends it by way of penjaga_, which also knows of
 * attempts whose outcome is unclear. Edits and choices change a few members, and segarkan then
 * works out from them what is visible, enabled and worded how. Choosing a method other than cash
 * has muatBank fetch the bank accounts, whose arrival also restores the account of an attempt
 * taken over. simpan checks the fields, sends what isian gathers and leaves the outcome to akhiri,
 * which closes the form or asks whether a deposit found on the server is the one received.
 */
#include "screens/uang_muka/dialog_terima_uang_muka.h"

#include "data/api/kasir_api.h"
#include "data/pesan_galat.h"
#include "screens/bagian_dialog.h"
#include "screens/dialog_ragu.h"
#include "screens/uang_muka/bagian_uang_muka.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/galat_medan.h"
#include "widgets/gulir_pas.h"
#include "widgets/kolom_angka.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace uang_muka_api;

namespace uang_muka_desktop {

namespace {

constexpr int lebarForm = 480;

using rakit::label;
using rakit::palet;
using rakit::tombol;

// kode is the value compared and sent; label is only what the chip shows.
struct Metode {
    const char *kode;
    const char *label;
};
// Also the order of the chips. The code tests for "cash" and "qris" by these spellings, and
// whatever is not "cash" is taken to need a bank account.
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
        // Without a work order the title gets no second line.
        const std::optional<QString> sub =
            opsi_.wo ? std::optional<QString>(QStringLiteral("Untuk WO ") + opsi_.wo->kode)
                     : std::nullopt;
        tata->addWidget(bagian_dialog::judul(
            QStringLiteral("Terima uang muka"), sub, [this] { tugas::jalankan(batal()); }, this));
        gulir_ = new GulirPas(this);
        // Made where it is shown: its fields are polished as they are made, and moving them
        // there afterwards would polish them a second time.
        auto *isi = new QWidget(gulir_->viewport());
        bangunIsi(isi);
        gulir_->pasang(isi);
        tata->addWidget(gulir_, 1);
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
        // Needs every widget above to exist, the labels and the button included, because it fills
        // the fields and calls segarkan.
        ambilAlih();
        // Sets the first state when nothing was taken over; without it the bank and QRIS parts
        // would show for a cash deposit.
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
        jumlah_->setValidator(new ribuan::RibuanFormatter(jumlah_));
        jumlah_->setInputMethodHints(Qt::ImhDigitsOnly);
        jumlah_->aturHiasan(QStringLiteral("Rp "), QString());
        // textEdited comes only from the user's typing, not from setText, so filling the form from
        // an earlier attempt does not run this.
        connect(jumlah_, &QLineEdit::textEdited, this, [this] {
            galat_.reset();
            // The amount decides whether the bank's deduction applies, so for QRIS a percent the
            // user has not touched is worked out again.
            if (metode_ == u"qris")
                segarkanMdr();
            else
                segarkan();
        });
        kolom->addWidget(jumlah_);
        kolom->addWidget(galat_medan::pasang(jumlah_, ribuan::galatRibuan, isi,
                                             QStringLiteral("dp-jumlah-galat")));

        kolom->addWidget(label(QStringLiteral("Diterima lewat"), 12.5, 600, w.teksKedua, isi));
        auto *chip = new QHBoxLayout;
        chip->setSpacing(8);
        for (const Metode &m : semuaMetode) {
            const QString kode = QLatin1String(m.kode);
            auto *c = new bagian_dialog::PilihChip(QLatin1String(m.label), kode == metode_,
                                                   Aksen::jingga(), isi);
            c->setObjectName(QStringLiteral("dp-metode-") + kode);
            // kode is captured by value, as the loop's own string is gone when the chip is
            // pressed.
            connect(c, &QAbstractButton::clicked, this, [this, kode] { pilihMetode(kode); });
            chipMetode_.append({kode, c});
            chip->addWidget(c);
        }
        chip->addStretch(1);
        kolom->addLayout(chip);

        // Holds three views of which segarkan shows one at a time: the loading bar, the notice
        // that there are no accounts, and the account chips.
        bank_ = new QWidget(isi);
        bank_->setObjectName(QStringLiteral("dp-bank"));
        kolom->addWidget(bank_);
        memuatBank_ = new QProgressBar(bank_);
        memuatBank_->setObjectName(QStringLiteral("dp-bank-memuat"));
        // A range of 0 to 0 makes the bar run without an end, as the length of the loading is
        // unknown.
        memuatBank_->setRange(0, 0);
        memuatBank_->setTextVisible(false);
        memuatBank_->setFixedHeight(4);
        tanpaBank_ =
            paragraf(QStringLiteral("Belum ada rekening bank aktif. Tambahkan di Akun Kas & Bank."),
                     bank_, QStringLiteral("dp-bank-kosong"));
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
        // With a work order the payer's name is not asked: periksa does not require it then and
        // isian leaves it out.
        penitip_->setVisible(!opsi_.wo);
        kolom->addWidget(penitip_);

        kolom->addWidget(label(QStringLiteral("Catatan (opsional)"), 12.5, 600, w.teksKedua, isi));
        // Has no edit handler, since no test in periksa looks at the note and a refusal never
        // concerns it.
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
            // From now on segarkanMdr leaves the field alone and isian sends its value.
            persenDiubah_ = true;
            galat_.reset();
            segarkan();
        });
        kolomMdr->addWidget(persen_);
        // This line under the field does two jobs: it shows the estimate, or the reason why the
        // typed percent is refused.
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

    qint64 nominal() const { return ribuan::nominal(jumlah_->text()).value_or(0); }

    // The percent used when the user types none. With a qrisMdrMin of 100.000, an amount of 99.999
    // gives 0 and 100.000 gives the account's percent; without a chosen account it is 0.
    double persenBawaan() const {
        if (!akun_ || nominal() < akun_->qrisMdrMin)
            return 0;
        return akun_->qrisMdrPersen;
    }

    // The field as typed; none when it is empty or refused.
    std::optional<double> bacaPersen() const {
        return desimal::bacaPotonganBank(persen_->text()).nilai;
    }

    // The field whose text is refused under it, which a save brings into view instead.
    QWidget *medanDitolak() const {
        if (ribuan::galatRibuan(jumlah_->text()))
            return jumlah_;
        // The percent counts only while its field shows, which takes QRIS and a chosen account.
        // Otherwise a save could be held up by a field the user cannot see.
        if (metode_ == u"qris" && akun_ && desimal::bacaPotonganBank(persen_->text()).galat)
            return persen_;
        return nullptr;
    }

    double persenKini() const {
        // An emptied field falls back to the account's percent. Refused text counts as 0, but
        // teksEstimasi has already returned the refusal before it asks for this.
        if (persen_->text().trimmed().isEmpty())
            return persenBawaan();
        return bacaPersen().value_or(0);
    }

    void segarkanMdr() {
        // Writing the default with setText does not fire textEdited, so persenDiubah_ stays false
        // and the next change of amount may write it again.
        if (!persenDiubah_)
            persen_->setText(format::persenTeks(persenBawaan()));
        segarkan();
    }

    // ---- choices

    void pilihMetode(const QString &kode) {
        if (sibuk_)
            return;
        // A choice of method drops what an earlier attempt asked for. isiDari counts on this order
        // and sets both values after calling here.
        akunDiminta_.reset();
        persenDiminta_.reset();
        metode_ = kode;
        // The account is dropped on each change, also from transfer to QRIS, so one has to be
        // picked again and its percent starts afresh.
        akun_.reset();
        persenDiubah_ = false;
        persen_->clear();
        for (const auto &[k, c] : std::as_const(chipMetode_))
            c->aturDipilih(k == kode);
        bangunChipBank();
        segarkan();
        // Cheap to call each time, as muatBank returns at once when the accounts are in or on
        // their way.
        if (kode != u"cash")
            tugas::jalankan(muatBank());
    }

    // The busy test is kept to the user's press. pulihkanAkun calls aturAkun directly, as the
    // accounts may come in while a check still keeps the form busy.
    void pilihAkun(const AkunBank &a) {
        if (!sibuk_)
            aturAkun(a);
    }

    void aturAkun(const AkunBank &a) {
        akun_ = a;
        // A percent typed for one account says nothing about another, so the new account's default
        // takes its place.
        persenDiubah_ = false;
        for (const auto &[id, c] : std::as_const(chipAkun_))
            c->aturDipilih(id == a.id);
        segarkanMdr();
    }

    void bangunChipBank() {
        // chipAkun_ points at the chips taken out of the layout here, so both are emptied
        // together.
        rakit::kosongkanTata(tataBank_);
        chipAkun_.clear();
        for (const AkunBank &a : std::as_const(akunBank_)) {
            auto *c =
                new bagian_dialog::PilihChip(a.bank + QStringLiteral(" · ") + a.noRekening,
                                             akun_ && akun_->id == a.id, Aksen::biru(), chipBank_);
            c->setObjectName(QStringLiteral("dp-bank-") +
                             (a.id ? QString::number(*a.id) : a.kunci));
            // The account is captured by value, so the chip does not depend on akunBank_ staying
            // as it is.
            connect(c, &QAbstractButton::clicked, this, [this, a] { pilihAkun(a); });
            tataBank_->addWidget(c);
            // A child added to a parent that is already on screen does not appear until it is
            // shown.
            c->show();
            chipAkun_.append({a.id, c});
        }
    }

    QCoro::Task<void> muatBank() {
        // Loads once, one load at a time, and only with a server. An empty answer does not count
        // as loaded, so the next choice of a bank method asks again.
        if (!akunBank_.isEmpty() || memuatAkun_ || !layanan::adaServer())
            co_return;
        QPointer<FormUangMuka> diri(this);
        memuatAkun_ = true;
        segarkan();
        // The outcome goes into locals, as the form may be closed during the wait; its members are
        // touched only after diri has been tested.
        std::optional<QList<AkunBank>> akun;
        std::optional<QString> galat;
        try {
            akun = (co_await kasir_api::muatRefBayar(*layanan::api())).akunBank;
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
        // A failed load puts its message in place of the one shown, and the loading bar gives way
        // to the notice of no accounts, since akunBank_ is still empty.
        if (galat)
            galat_ = galat;
        // Kept so that a later load can tell its own old message from a refusal by a save, and
        // clears only the former. A success empties it.
        galatBank_ = galat;
        // Before pulihkanAkun, which marks the chosen account among the chips made here.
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
        // The callbacks run after this method has returned, when d is gone, so those that need the
        // input hold their own copy of it.
        dialog_ragu::Ambilan<kiriman::Hasil<UangMuka>> ambilan{
            .ringkas = uang_muka_api::ringkas(d->isi),
            .periksa = [this, isi = d->isi] { return penjaga_.periksaSekarang(isi); },
            .sibuk =
                [this](bool sibuk) {
                    sibuk_ = sibuk;
                    segarkan();
                },
            .kembalikan =
                [this](const QString &teks) {
                    // What a check found goes to the plain label by temuan_, while a warning goes
                    // to the error label by galat_, so both can show at once.
                    temuan_ = teks;
                    segarkan();
                },
            .tuntaskan = [this, isi = d->isi](
                             kiriman::Hasil<UangMuka> h) { return akhiri(std::move(h), isi); },
            .peringatkan =
                [this](const QString &teks) {
                    galat_ = teks;
                    segarkan();
                }};
        tugas::jalankan(dialog_ragu::periksaAmbilan(this, d->ragu, std::move(ambilan)));
    }

    void isiDari(const UangMukaBaru &b) {
        // setText does not fire textEdited, so none of the edit handlers run here; the refresh
        // comes with pilihMetode below.
        jumlah_->setText(format::angka(b.jumlah));
        namaPenitip_->setText(b.namaPembayar.value_or(QString()));
        catatan_->setText(b.catatan);
        // Clears both requested values and starts loading the accounts, so the two are set after
        // it; in the other order they would be lost.
        pilihMetode(b.metode);
        // Chosen once the accounts are in.
        akunDiminta_ = b.idAkunBank;
        persenDiminta_ = b.persenMdr;
    }

    // The account and the QRIS percent of the attempt taken over.
    void pulihkanAkun() {
        // Taken out as they are read, so that they are applied once and never again over a later
        // choice of the user.
        const std::optional<qint64> id = std::exchange(akunDiminta_, std::nullopt);
        const std::optional<double> persen = std::exchange(persenDiminta_, std::nullopt);
        // When the account is no longer in the list none is chosen, and periksa asks the user to
        // pick one.
        for (const AkunBank &a : std::as_const(akunBank_))
            if (id && a.id == id)
                aturAkun(a);
        if (!akun_ || !persen)
            return;
        // Follows aturAkun, which writes the account's default and clears persenDiubah_; done
        // earlier, the restored percent would be overwritten.
        persen_->setText(format::persenTeks(*persen));
        // Counts as typed, so that a change of amount keeps it and the next save sends it again.
        persenDiubah_ = true;
        segarkan();
    }

    // ---- saving

    std::optional<QString> periksa() const {
        // Tests run in the order of the fields and the first one that fails is the one told. An
        // empty amount reads as 0 and stops here, as does a typed 0.
        if (nominal() < 1)
            return QStringLiteral("Isi jumlah uang muka.");
        if (metode_ != u"cash" && !akun_)
            return QStringLiteral("Pilih rekening tujuan.");
        if (!opsi_.wo && namaPenitip_->text().trimmed().isEmpty())
            return QStringLiteral("Isi nama penitip.");
        return std::nullopt;
    }

    UangMukaBaru isian() const {
        // A typed 0 is sent as 0, while a field emptied or never touched is sent as no value, so
        // "not deducted" and "no percent given" stay apart.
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
        // Asked before periksa. No message is set here, as the field already shows its refusal;
        // the form only scrolls to it and gives it the focus.
        if (QWidget *medan = medanDitolak()) {
            gulir_->tampilkan(medan);
            medan->setFocus();
            co_return;
        }
        if (const std::optional<QString> g = periksa()) {
            galat_ = g;
            segarkan();
            co_return;
        }
        QPointer<FormUangMuka> diri(this);
        // Set before the wait and shown by segarkan, so a second press, Escape or a change of
        // method finds the form busy and does nothing.
        sibuk_ = true;
        galat_.reset();
        temuan_.reset();
        segarkan();
        // Gathered once before sending, since akhiri later names the attempt by what was sent.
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
        // No value means the save threw, and its message already shows. The opener is told after
        // that, if it gave a callback.
        if (hasil)
            co_await akhiri(*hasil, isi);
        else if (opsi_.setelahGagal)
            opsi_.setelahGagal();
    }

    // A save or a check that came to a deposit: closed with it, or, for one that may be the
    // user's, asked. One found that an earlier attempt recorded is told as such.
    QCoro::Task<void> akhiri(kiriman::Hasil<UangMuka> hasil, UangMukaBaru isi) {
        // The form is not closed yet: the deposit found is only a candidate until the user has
        // said so.
        if (hasil.akhir == kiriman::Akhir::perluPilih) {
            co_await tanyaTercatat(hasil.rekaman);
            co_return;
        }
        std::optional<QString> temuan;
        // Only a deposit found recorded from an earlier attempt brings a notice along; a plain
        // save closes with the deposit alone.
        if (hasil.akhir == kiriman::Akhir::sudahAda)
            temuan = kiriman::teksTemuan(kiriman::Temuan::ada, uang_muka_api::ringkas(isi),
                                         hasil.rekaman.kode, true);
        penutup_.tutup({hasil.rekaman, temuan});
    }

    // The check found a deposit that may be the one received: the user says.
    QCoro::Task<void> tanyaTercatat(UangMuka dp) {
        QPointer<FormUangMuka> diri(this);
        // The first line gives code, amount and method; the payer and the time each get a line of
        // their own when they are known.
        QString rincian = dp.kode + QStringLiteral(" · ") + format::rupiah(dp.jumlah) +
                          QStringLiteral(" · ") + labelMetode(dp.metode);
        if (dp.namaPembayar && !dp.namaPembayar->isEmpty())
            rincian += QLatin1Char('\n') + *dp.namaPembayar;
        if (dp.waktuTerima)
            rincian += QLatin1Char('\n') + tanggalPendekDp(dp.waktuTerima);
        auto tanya = dialog_ragu::tanya(this, rincian, dp.kode);
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
        // Without an answer nothing is settled and nothing is sent: the form stays as it was, with
        // its input.
        if (!diri || !pilihan || !penutup_.terbuka())
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::buka) {
            // Taken as the one received: the attempt is settled, here and in the journal.
            penjaga_.lupakan();
            penutup_.tutup({dp});
        } else {
            // Runs the whole save again, field checks included, on what the form holds now; the
            // flag passes the user's decision on to penjaga_.
            tugas::jalankan(simpan(true));
        }
    }

    // Input given back from the journal is thrown away with the form: closing asks first.
    QCoro::Task<void> batal() {
        if (sibuk_)
            co_return;
        QPointer<FormUangMuka> diri(this);
        QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, penjaga_.isianDikembalikan());
        // The form is tested again after the question, because it may have closed or become busy
        // while that was open. diri comes before sibuk_, which is a member of the form.
        if (co_await std::move(boleh) && diri && !sibuk_) {
            // Only after consent: until then the input given back must remain, as the user may
            // still go on with it.
            penjaga_.buangIsian();
            penutup_.batal();
        }
    }

    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() != Qt::Key_Escape) {
            KartuDp::keyPressEvent(e);
            return;
        }
        // Accepted here so that the key does not travel on to a parent and close the form without
        // the question that batal asks.
        e->accept();
        tugas::jalankan(batal());
    }

    void hapusGalat() {
        // Leaves early so that typing with no message on screen does not refresh the whole form at
        // each key.
        if (!galat_)
            return;
        galat_.reset();
        segarkan();
    }

    // ---- what shows

    void segarkan() {
        // Reads members and sets widgets but changes no choice, so it may be called after any
        // change, and twice in a row does no harm.
        const bool lewatBank = metode_ != u"cash";
        const bool qris = metode_ == u"qris";
        // For a bank method just one of these three is true: loading, loaded with nothing in the
        // list, or chips to choose from.
        memuatBank_->setVisible(lewatBank && memuatAkun_);
        tanpaBank_->setVisible(lewatBank && !memuatAkun_ && akunBank_.isEmpty());
        chipBank_->setVisible(lewatBank && !memuatAkun_ && !akunBank_.isEmpty());
        bank_->setVisible(lewatBank);
        // The percent field waits for an account, as its default comes from there; the explanation
        // below shows as soon as QRIS is chosen.
        mdr_->setVisible(qris && akun_.has_value());
        infoMdr_->setVisible(qris);
        estimasi_->setText(teksEstimasi());
        AppTheme::aturTeks(estimasi_, 12.5, 400,
                           desimal::bacaPotonganBank(persen_->text()).galat ? palet().galat
                                                                            : palet().teksRedup);
        rakit::tampilkanPesan(labelTemuan_, temuan_, false);
        // After a lost reply the next save checks the server first: the form keeps saying
        // so, also once an edit has cleared a refusal.
        rakit::tampilkanGalat(labelGalat_, galat_ || !penjaga_.ragu()
                                               ? galat_
                                               : std::optional<QString>(kiriman::teksTakPasti));
        simpan_->setText(sibuk_ ? QStringLiteral("Menyimpan…")
                                : QStringLiteral("Terima uang muka"));
        // Greyed only while busy. Missing input leaves the button on, so that a press can say what
        // is missing.
        simpan_->setEnabled(!sibuk_);
        // The method chips are not in this list; pilihMetode itself ignores presses while the form
        // is busy. The casts give the braced list a single element type.
        for (QWidget *w : {static_cast<QWidget *>(jumlah_), static_cast<QWidget *>(bank_),
                           static_cast<QWidget *>(mdr_), static_cast<QWidget *>(penitip_),
                           static_cast<QWidget *>(catatan_)})
            w->setEnabled(!sibuk_);
    }

    QString teksEstimasi() const {
        // First, since persenKini reads refused text as 0 and the line would then claim that
        // nothing is deducted.
        if (const std::optional<QString> galat = desimal::bacaPotonganBank(persen_->text()).galat)
            return *galat;
        const qint64 n = nominal();
        const double p = persenKini();
        if (n > 0 && p > 0) {
            // For 100.000 at 0,7 percent the deduction is 700, and 99.300 is shown as reaching the
            // account.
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
    GulirPas *gulir_ = nullptr;
    KolomAngka *jumlah_ = nullptr;
    // Each chip with its method code, so that pilihMetode can mark the chosen one and unmark the
    // others.
    QList<std::pair<QString, bagian_dialog::PilihChip *>> chipMetode_;
    QWidget *bank_ = nullptr;
    QProgressBar *memuatBank_ = nullptr;
    QLabel *tanpaBank_ = nullptr;
    QWidget *chipBank_ = nullptr;
    TataAlir *tataBank_ = nullptr;
    QList<std::pair<std::optional<qint64>, bagian_dialog::PilihChip *>> chipAkun_;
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

    // Set before the constructor's body runs, so bangunIsi can mark the cash chip as chosen
    // without a call to pilihMetode.
    QString metode_ = QStringLiteral("cash");
    // A copy, not a pointer into akunBank_, so it stays valid when that list is replaced. It is
    // empty for cash and until an account is picked.
    std::optional<AkunBank> akun_;
    QList<AkunBank> akunBank_;
    // Whether the percent was typed or restored. It keeps the default from overwriting the field
    // and decides whether a percent is sent.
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
    // One for the life of the form, so a doubt left by one press is known to the next save, to the
    // warning in segarkan and to the question on closing.
    uang_muka_api::PenjagaTerima penjaga_ = uang_muka_api::penjagaTerima();
};

} // namespace

QCoro::Task<std::optional<Diterima>> tampilkanFormUangMuka(QWidget *konteks, OpsiTerima opsi) {
    dialog_standar::Pembangun<Diterima> pembangun =
        [opsi = std::move(opsi)](dialog_standar::Penutup<Diterima> penutup) -> QWidget * {
        // opsi is copied, as the capture is const inside this lambda; penutup belongs to this one
        // form and is moved in.
        return new FormUangMuka(std::move(penutup), opsi);
    };
    // A stray click beside the form must not throw away what was typed.
    co_return co_await dialog_standar::tampilDialog<Diterima>(konteks, std::move(pembangun),
                                                              {.barrierDismissible = false});
}

} // namespace uang_muka_desktop
