/*
 * Lets the user name the vehicle of a new booking, either by finding a registered one or by
 * entering a new one with its owner. Typing starts a delayed search; a click on a result, or on
 * the button for a new vehicle, changes the state, and segarkan then shows the card, the form or
 * the search to match. A counter raised by each edit, search and choice makes late search replies
 * drop out. The dialog asks galatIsian before it calls isiForm, which relies on one of the two
 * states being filled. Most views are built when first needed, so their pointers stay null until
 * then.
 */
#include "screens/booking/kendaraan_booking.h"

#include "data/api/master_wo_api.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/pesan_galat.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/booking/rakit_booking.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/tugas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kendaraan_booking {

namespace {

using rakit::label;
using rakit::tombol;
using rakit_booking::aturTampil;

// The box of a field with its label above; the field is made inside it and added to its
// layout, so that it is never moved in (and styled again) later.
QWidget *kotakBerlabel(const QString &teks, QWidget *induk) {
    auto *kotak = new QWidget(induk);
    rakit::tataPolos(kotak, 6)->addWidget(
        label(teks, 12, 600, AppTheme::terpasang().warna.teksKedua, kotak));
    return kotak;
}

// A text field inside its labelled box; the box is the field's parent.
QLineEdit *medanBerlabel(const QString &teks, const QString &petunjuk, const QString &nama,
                         int maks, QWidget *induk) {
    QWidget *kotak = kotakBerlabel(teks, induk);
    QLineEdit *m = rakit_booking::medan(petunjuk, nama, maks, kotak);
    kotak->layout()->addWidget(m);
    return m;
}

// The handle starts just outside the ring: at 45 degrees the edge lies at 10.5 + 6 * 0.707, about
// 14.7, and the line begins at 15.
void gambarCari(QPainter &p) {
    p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
    p.drawLine(QPointF(15, 15), QPointF(20, 20));
}

// The wheels are centred at y 17 with radius 1.8, so they span 15.2 to 18.8 and straddle the
// body's lower edge at 16.
void gambarMobil(QPainter &p) {
    QPainterPath badan;
    badan.moveTo(3, 16);
    badan.lineTo(3, 12.5);
    badan.lineTo(6, 7.5);
    badan.lineTo(18, 7.5);
    badan.lineTo(21, 12.5);
    badan.lineTo(21, 16);
    badan.closeSubpath();
    p.drawPath(badan);
    p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
    p.drawEllipse(QPointF(7.5, 17), 1.8, 1.8);
    p.drawEllipse(QPointF(16.5, 17), 1.8, 1.8);
}

// The frame runs from one wheel's centre to the other's, (5.5, 16) to (18.5, 16), by way of the
// saddle line at y 10; the short line at 6.5 is the handlebar.
void gambarMotor(QPainter &p) {
    p.drawEllipse(QPointF(5.5, 16), 3.2, 3.2);
    p.drawEllipse(QPointF(18.5, 16), 3.2, 3.2);
    p.drawLine(QPointF(5.5, 16), QPointF(10, 10));
    p.drawLine(QPointF(10, 10), QPointF(15, 10));
    p.drawLine(QPointF(15, 10), QPointF(18.5, 16));
    p.drawLine(QPointF(14, 6.5), QPointF(16.5, 6.5));
    p.drawLine(QPointF(15.5, 6.5), QPointF(15, 10));
}

// Two members decide the mode: `baru_` shows the form, otherwise a set `dipilih_` shows the card,
// otherwise the search shows. Code that changes either one calls segarkan afterwards, as nothing
// else moves the views.
class Kendaraan : public BagianKendaraan {
public:
    // `aturGalat` must not be called from here: the dialog makes this part in the middle of its
    // own layout, and its handler refreshes a save button that does not exist yet.
    Kendaraan(std::function<void(std::optional<QString>)> aturGalat, QWidget *induk)
        : BagianKendaraan(induk)
        , aturGalat_(std::move(aturGalat))
        , tata_(rakit::tataPolos(this, 8)) {
        // The timer is started afresh by each edit, so it fires only after a pause in typing:
        // three keys 100 ms apart give one search, 350 ms after the third. It reads the field when
        // it fires and so searches the latest text.
        timerCari_.setSingleShot(true);
        timerCari_.setInterval(350);
        QObject::connect(&timerCari_, &QTimer::timeout, this,
                         [this] { jalankanCari(cari_->text()); });
        // The chosen vehicle's card goes above the search and a new vehicle's fields
        // below it, each the first time it shows.
        bangunPencarian();
        // Must follow bangunPencarian, because segarkan uses `pencarian_` without a null check.
        segarkan();
    }

    // Fills only the vehicle and owner fields; the dialog has set day, hour and notes before.
    // Needs galatIsian to have given none: with neither `baru_` nor `dipilih_` set, the lower half
    // would read an empty optional.
    void isiForm(FormBooking &f) const override {
        if (baru_) {
            const QString tahun = tahun_->text().trimmed();
            // `tipeDipilih_` is a position in `tipeTersedia_`, not a tier id. Position 1 of three
            // tiers sends the id of the second one; with no tiers loaded, no id is sent.
            const TipePelanggan *tipe = tipeDipilih_ ? &tipeTersedia_.at(*tipeDipilih_) : nullptr;
            f.plat = plat_->text();
            f.jenis = jenis_;
            f.merek = merek_->text();
            f.model = model_->text();
            // An empty year is sent as none rather than as 0. The conversion's success is not
            // looked at here because galatIsian has already refused text that is no number.
            f.tahun = tahun.isEmpty() ? std::nullopt : std::optional(tahun.toLongLong());
            f.namaPelanggan = nama_->text();
            f.telepon = telepon_->text();
            f.idTier = tipe ? tipe->id : std::nullopt;
            return;
        }
        // A registered vehicle is sent with its server id next to a copy of its details; year and
        // tier are left as they were in `f`. isiDari tells the two kinds of booking apart by this
        // id.
        f.idKendaraan = dipilih_->idServer;
        f.plat = dipilih_->plat;
        f.jenis = dipilih_->unit;
        f.merek = dipilih_->merek;
        f.model = dipilih_->model;
        f.namaPelanggan = dipilih_->namaPemilik;
        f.telepon = dipilih_->teleponPemilik;
    }

    // The reverse of isiForm, for input taken back from the journal. An id of 42 gives a chosen
    // vehicle with the key "api-42", rebuilt from the form's own details without asking the
    // server; without an id the new-vehicle form is filled.
    void isiDari(const FormBooking &f) override {
        if (f.idKendaraan) {
            pilihKendaraan({.kunci = QStringLiteral("api-") + QString::number(*f.idKendaraan),
                            .plat = f.plat,
                            .unit = f.jenis,
                            .merek = f.merek,
                            .model = f.model,
                            .namaPemilik = f.namaPelanggan,
                            .teleponPemilik = f.telepon,
                            .idServer = f.idKendaraan});
            return;
        }
        // Comes first because it makes the fields and chips written below. It may also put the
        // search text in the plate, which the next line then replaces.
        daftarkanBaru();
        plat_->setText(f.plat);
        pilihJenis(f.jenis);
        merek_->setText(f.merek);
        model_->setText(f.model);
        tahun_->setText(f.tahun ? QString::number(*f.tahun) : QString());
        nama_->setText(f.namaPelanggan);
        telepon_->setText(f.telepon);
        // The drop-down cannot be set yet: the dialog loads the tiers after this, and muatTipe
        // then looks the id up among them.
        tierAmbil_ = f.idTier;
    }

private:
    // What is shown follows the state.
    void segarkan() {
        // The ring is made before the visibility is set below, so that its first search already
        // shows it.
        if (mencari_ && !putaran_)
            bangunPutaran();
        aturTampil(kartuKendaraan_, dipilih_ && !baru_);
        aturTampil(formBaru_, baru_);
        // Set directly, as the search is the one view the constructor always builds; the others
        // can still be null here.
        pencarian_->setVisible(!baru_ && !dipilih_);
        aturTampil(putaran_, mencari_);
        aturTampil(hasil_, !daftarHasil_.isEmpty());
        // With a single tier there is nothing to choose, so the box stays hidden, yet position 0
        // remains chosen and isiForm still sends that tier.
        aturTampil(kotakTipe_, tipeTersedia_.size() >= 2);
    }

    void bangunKartuKendaraan() {
        const Palet &w = AppTheme::terpasang().warna;
        kartuKendaraan_ = new bagian_layar::Kotak(w.permukaan, w.garisLembut, this);
        kartuKendaraan_->setObjectName(QStringLiteral("kartu-kendaraan"));
        tataKendaraan_ = new QHBoxLayout(kartuKendaraan_);
        tataKendaraan_->setContentsMargins(14, 12, 10, 12);
        tataKendaraan_->setSpacing(12);
        // The search keeps its place in the layout even while hidden, so its index puts the card
        // above it whenever the card is made.
        tata_->insertWidget(tata_->indexOf(pencarian_), kartuKendaraan_);
    }

    void isiKartuKendaraan(const KendaraanPelanggan &k) {
        const Palet &w = AppTheme::terpasang().warna;
        if (!kartuKendaraan_)
            bangunKartuKendaraan();
        // The card is made once and its contents are replaced for each vehicle, so the old texts
        // and button have to go first.
        rakit::hapusIsiTata(tataKendaraan_);
        const Aksen &aksen = Aksen::biru();
        // Anything but a car gets the motorcycle drawing.
        const auto gambar = k.unit == JenisUnit::mobil ? gambarMobil : gambarMotor;
        tataKendaraan_->addWidget(new ikon_garis::Label(gambar, aksen.tua, 26, kartuKendaraan_));
        auto *teks = new QVBoxLayout;
        teks->setSpacing(2);
        teks->addWidget(label(k.plat + QStringLiteral(" · ") + k.merek + QLatin1Char(' ') + k.model,
                              14, 800, w.teks, kartuKendaraan_, QStringLiteral("judul-kendaraan")));
        teks->addWidget(label(k.teleponPemilik.isEmpty()
                                  ? k.namaPemilik
                                  : k.namaPemilik + QStringLiteral(" · ") + k.teleponPemilik,
                              12.5, 500, w.teksRedup, kartuKendaraan_));
        tataKendaraan_->addLayout(teks, 1);
        auto *ganti = tombol(QStringLiteral("Ganti"), JenisTombol::teks, QStringLiteral("ganti"),
                             kartuKendaraan_);
        QObject::connect(ganti, &QPushButton::clicked, this, [this] { gantiKendaraan(); });
        tataKendaraan_->addWidget(ganti);
    }

    void bangunPencarian() {
        const Palet &w = AppTheme::terpasang().warna;
        pencarian_ = new QWidget(this);
        auto *tata = new QVBoxLayout(pencarian_);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(6);
        cari_ = rakit_booking::medan(QStringLiteral("Cari plat, model, atau nama pemilik"),
                                     QStringLiteral("cari-kendaraan"), 60, pencarian_);
        const QColor redup = w.teksRedup;
        cari_->addAction(ikon_garis::buat(18,
                                          [redup](QPainter &p, const QRectF &k) {
                                              ikon_garis::lukis(p, k, redup, gambarCari);
                                          }),
                         QLineEdit::LeadingPosition);
        // Only the user's typing emits textEdited. The clear() in gantiKendaraan therefore does
        // not pass through cariBerubah, and that method tidies the results itself.
        QObject::connect(cari_, &QLineEdit::textEdited, this, [this] { cariBerubah(); });
        // The ring beside the field and the results under it come the first time they show.
        barisCari_ = new QHBoxLayout;
        barisCari_->setSpacing(8);
        barisCari_->addWidget(cari_, 1);
        tata->addLayout(barisCari_);

        daftarkan_ = tombol(QStringLiteral("Kendaraan belum terdaftar? Daftarkan baru"),
                            JenisTombol::teks, QStringLiteral("daftarkan-baru"), pencarian_);
        QObject::connect(daftarkan_, &QPushButton::clicked, this, [this] { daftarkanBaru(); });
        tata->addWidget(daftarkan_, 0, Qt::AlignLeft);
        tataPencarian_ = tata;
        tata_->addWidget(pencarian_);
    }

    void bangunPutaran() {
        putaran_ = new Putaran(18, AppTheme::terpasang().warna.primer, pencarian_);
        putaran_->setObjectName(QStringLiteral("mencari"));
        barisCari_->addWidget(putaran_);
    }

    void bangunHasil() {
        const Palet &w = AppTheme::terpasang().warna;
        hasil_ = new bagian_layar::Kotak(w.permukaan, w.garisLembut, pencarian_);
        hasil_->setObjectName(QStringLiteral("hasil-kendaraan"));
        tataHasil_ = new QVBoxLayout(hasil_);
        tataHasil_->setContentsMargins(4, 4, 4, 4);
        tataHasil_->setSpacing(0);
        tataPencarian_->insertWidget(tataPencarian_->indexOf(daftarkan_), hasil_);
    }

    // Makes the rows match `daftarHasil_`, and is also the way to remove them: callers clear the
    // list, call this, and let segarkan hide the empty box. Where no box was ever made and there
    // is nothing to list, none is made.
    void isiHasil() {
        if (!hasil_ && daftarHasil_.isEmpty())
            return;
        if (!hasil_)
            bangunHasil();
        const Palet &w = AppTheme::terpasang().warna;
        rakit::hapusIsiTata(tataHasil_);
        for (int i = 0; i < daftarHasil_.size(); ++i) {
            const KendaraanPelanggan &k = daftarHasil_.at(i);
            auto *baris = new QPushButton(hasil_);
            baris->setObjectName(QStringLiteral("kendaraan-%1").arg(i));
            baris->setCursor(Qt::PointingHandCursor);
            baris->setFlat(true);
            baris->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:8px;"
                                                "text-align:left;padding:0;background:transparent;}"
                                                "QPushButton:hover{background:%1;}")
                                     .arg(w.latarHalaman.name()));
            auto *tata = new QVBoxLayout(baris);
            tata->setContentsMargins(10, 6, 10, 6);
            tata->setSpacing(1);
            tata->addWidget(label(k.plat, 13.5, 800, w.teks, baris));
            auto *sub = new bagian_shell::TeksSebaris(k.merek + QLatin1Char(' ') + k.model +
                                                          QStringLiteral(" · ") + k.namaPemilik,
                                                      AppTheme::font(12, 500), w.teksRedup, baris);
            tata->addWidget(sub);
            // The labels cover the button, so without this a press on the text would land on a
            // label instead of the row.
            for (QWidget *anak : baris->findChildren<QWidget *>())
                anak->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Both lines whole, at the height of the fonts the row ends up with.
            tata->setSizeConstraint(QLayout::SetMinimumSize);
            // The vehicle is captured by copy. pilihKendaraan clears `daftarHasil_` before it
            // fills the card, and a reference into the list would be dead by then.
            QObject::connect(baris, &QPushButton::clicked, this, [this, k] { pilihKendaraan(k); });
            tataHasil_->addWidget(baris);
        }
    }

    // The new vehicle's fields, made inside their place under the search the first time one
    // is registered.
    void bangunFormBaru() {
        formBaru_ = new QWidget(this);
        tata_->insertWidget(tata_->indexOf(pencarian_) + 1, formBaru_);
        auto *tata = rakit::tataPolos(formBaru_, 10);

        auto *barisPlat = new QHBoxLayout;
        barisPlat->setSpacing(10);
        plat_ = medanBerlabel(QStringLiteral("Plat nomor *"), QStringLiteral("B 1234 XYZ"),
                              QStringLiteral("plat"), 20, formBaru_);
        plat_->setInputMethodHints(Qt::ImhUppercaseOnly);
        // Capitals are applied to typed text only; a plate set by the program does not emit
        // textEdited, which is why daftarkanBaru converts its text itself.
        QObject::connect(plat_, &QLineEdit::textEdited, this, [this] { rakit::besarkan(plat_); });
        // medanBerlabel hands back the field, whose parent is the labelled box. The box is what
        // goes into the row, here and for the fields below.
        barisPlat->addWidget(plat_->parentWidget(), 1);
        auto *jenis = new QHBoxLayout;
        jenis->setSpacing(6);
        const Aksen &biru = Aksen::biru();
        // The chips' starting state repeats the default of `jenis_`, a motorcycle; changing one
        // without the other would show a kind that is not the one sent.
        motor_ = new bagian_dialog::PilihChip(QStringLiteral("Motor"), true, biru, formBaru_);
        motor_->setObjectName(QStringLiteral("jenis-motor"));
        mobil_ = new bagian_dialog::PilihChip(QStringLiteral("Mobil"), false, biru, formBaru_);
        mobil_->setObjectName(QStringLiteral("jenis-mobil"));
        QObject::connect(motor_, &QAbstractButton::clicked, this,
                         [this] { pilihJenis(JenisUnit::motor); });
        QObject::connect(mobil_, &QAbstractButton::clicked, this,
                         [this] { pilihJenis(JenisUnit::mobil); });
        jenis->addWidget(motor_);
        jenis->addWidget(mobil_);
        barisPlat->addLayout(jenis);
        barisPlat->setAlignment(jenis, Qt::AlignBottom);
        tata->addLayout(barisPlat);

        auto *barisUnit = new QHBoxLayout;
        barisUnit->setSpacing(10);
        merek_ = medanBerlabel(QStringLiteral("Merek"), {}, QStringLiteral("merek"), 60, formBaru_);
        model_ = medanBerlabel(QStringLiteral("Model"), {}, QStringLiteral("model"), 60, formBaru_);
        tahun_ = medanBerlabel(QStringLiteral("Tahun"), {}, QStringLiteral("tahun"), 4, formBaru_);
        tahun_->setInputMethodHints(Qt::ImhDigitsOnly);
        tahun_->parentWidget()->setFixedWidth(90);
        barisUnit->addWidget(merek_->parentWidget(), 2);
        barisUnit->addWidget(model_->parentWidget(), 2);
        barisUnit->addWidget(tahun_->parentWidget());
        tata->addLayout(barisUnit);

        tata->addWidget(rakit_booking::labelSeksi(QStringLiteral("Pemilik"), formBaru_));
        auto *barisPemilik = new QHBoxLayout;
        barisPemilik->setSpacing(10);
        nama_ = medanBerlabel(QStringLiteral("Nama pelanggan *"), {},
                              QStringLiteral("nama-pelanggan"), 100, formBaru_);
        telepon_ =
            medanBerlabel(QStringLiteral("Telepon"), {}, QStringLiteral("telepon"), 20, formBaru_);
        telepon_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        barisPemilik->addWidget(nama_->parentWidget(), 3);
        barisPemilik->addWidget(telepon_->parentWidget(), 2);
        tata->addLayout(barisPemilik);

        kotakTipe_ = kotakBerlabel(QStringLiteral("Tipe pelanggan"), formBaru_);
        tipe_ = new PilihanMasukan(kotakTipe_);
        tipe_->setObjectName(QStringLiteral("tipe-pelanggan"));
        kotakTipe_->layout()->addWidget(tipe_);
        // The tiers may have arrived before this form was first opened, when muatTipe had no
        // drop-down to fill. If they come later, muatTipe fills it.
        isiTipe();
        QObject::connect(tipe_, &QComboBox::currentIndexChanged, this, [this](int i) {
            // An index of -1 means no current entry; storing it would make isiForm read outside
            // the tier list.
            if (i >= 0)
                tipeDipilih_ = i;
        });
        tata->addWidget(kotakTipe_);

        auto *cariLagi = tombol(QStringLiteral("Cari kendaraan yang sudah terdaftar"),
                                JenisTombol::teks, QStringLiteral("cari-terdaftar"), formBaru_);
        QObject::connect(cariLagi, &QPushButton::clicked, this, [this] {
            // The form is only hidden, so its fields keep their text. A plate typed there is still
            // present when the user returns, and daftarkanBaru does not overwrite it.
            baru_ = false;
            aturGalat_(std::nullopt);
            segarkan();
        });
        tata->addWidget(cariLagi, 0, Qt::AlignLeft);

        // Made later than the fields below them, they would otherwise come last on Tab.
        rakit::tabSetelah(daftarkan_, {plat_, motor_, mobil_, merek_, model_, tahun_, nama_,
                                       telepon_, tipe_, cariLagi});
    }

    // Needs the chips, so bangunFormBaru must have run. Both are set on each call, which keeps
    // exactly one of them marked for either kind.
    void pilihJenis(JenisUnit jenis) {
        jenis_ = jenis;
        motor_->aturDipilih(jenis == JenisUnit::motor);
        mobil_->aturDipilih(jenis == JenisUnit::mobil);
    }

    // ---- tiers ----

    QCoro::Task<void> muatTipe() override {
        QPointer<Kendaraan> diri(this);
        QList<TipePelanggan> tipe;
        if (layanan::adaServer()) {
            try {
                auto tugasTipe = master_wo_api::muatTipePelangganApi(*layanan::api());
                tipe = co_await std::move(tugasTipe);
            } catch (...) {
                // Without tiers the new owner gets the server's default tier.
                tipe.clear();
            }
        } else {
            tipe = {{QStringLiteral("Umum"), 0, {}},
                    {QStringLiteral("Member"), 5, {}},
                    {QStringLiteral("Fleet"), 10, {}}};
        }
        // The dialog may have closed during the wait; no member may be touched before this check.
        if (!diri)
            co_return;
        tipeTersedia_ = tipe;
        // List and position are replaced together, so the position always fits the list. The first
        // tier is the default; a taken-over booking's tier replaces it if its id is present. With
        // ids 3, 7 and 9 and a taken-over 7, position 1 is chosen; an id no longer listed leaves
        // position 0.
        tipeDipilih_ = tipe.isEmpty() ? std::nullopt : std::optional<int>(0);
        for (qsizetype i = 0; i < tipe.size(); ++i)
            if (tierAmbil_ && tipe.at(i).id == tierAmbil_)
                tipeDipilih_ = int(i);
        if (tipe_)
            isiTipe();
        segarkan();
    }

    // The tiers in the drop-down, the chosen one current.
    void isiTipe() {
        // Adding the first entry to an empty drop-down makes it current. Unblocked, that signal
        // would set `tipeDipilih_` to 0 before the last line reads it, and a chosen position 1
        // would be lost.
        const QSignalBlocker blok(tipe_);
        tipe_->clear();
        for (const TipePelanggan &t : std::as_const(tipeTersedia_))
            tipe_->addItem(t.nama);
        tipe_->setCurrentIndex(tipeDipilih_.value_or(-1));
    }

    // ---- the vehicle search ----

    // Every edit supersedes the search in flight: its reply is for a text no longer there.
    void cariBerubah() {
        timerCari_.stop();
        ++nomorCari_;
        aturGalat_(std::nullopt);
        // Spaces at the ends do not count: " B" is one character and empties the results, "B 1" is
        // three and starts the wait. Until the new reply comes, the earlier results stay in view.
        if (cari_->text().trimmed().size() >= 2) {
            timerCari_.start();
        } else {
            daftarHasil_.clear();
            // A superseded search returns without touching `mencari_`, so whoever supersedes it
            // without starting another must stop the ring.
            mencari_ = false;
            isiHasil();
        }
        segarkan();
    }

    void jalankanCari(const QString &teks) { tugas::jalankan(cari(teks)); }

    // `teks` is taken by value because the coroutine goes on after its caller's string is gone.
    // The number taken at the start identifies this search: if search 4 is waiting and an edit
    // raises the counter to 5, the reply to 4 is dropped.
    QCoro::Task<void> cari(QString teks) {
        QPointer<Kendaraan> diri(this);
        const int nomor = ++nomorCari_;
        if (!layanan::adaServer()) {
            daftarHasil_ = kendaraan_state::cariKendaraan(teks, 6);
            isiHasil();
            segarkan();
            co_return;
        }
        mencari_ = true;
        segarkan();
        try {
            auto tugasCari = master_wo_api::cariKendaraanApi(*layanan::api(), teks.trimmed());
            QList<KendaraanPelanggan> hasil = co_await std::move(tugasCari);
            // `diri` is tested first, since `nomorCari_` belongs to a widget that may no longer
            // exist.
            if (!diri || nomor != nomorCari_)
                co_return;
            daftarHasil_ = std::move(hasil);
            mencari_ = false;
        } catch (...) {
            const QString pesan = pesan_galat::teks(std::current_exception());
            // A superseded search must not report its failure either, or the message would appear
            // beside newer text or a vehicle already chosen.
            if (!diri || nomor != nomorCari_)
                co_return;
            daftarHasil_.clear();
            mencari_ = false;
            aturGalat_(pesan);
        }
        isiHasil();
        segarkan();
    }

    // A choice supersedes the search in flight as an edit does.
    void pilihKendaraan(const KendaraanPelanggan &k) {
        ++nomorCari_;
        timerCari_.stop();
        mencari_ = false;
        dipilih_ = k;
        daftarHasil_.clear();
        aturGalat_(std::nullopt);
        isiKartuKendaraan(k);
        // Later: the chosen line's own click is what runs this.
        QTimer::singleShot(0, this, [this] { isiHasil(); });
        // Hides the results at once, since the list is already empty; the rows themselves are
        // removed when the event loop is reached again.
        segarkan();
    }

    // Neither timer nor ring needs stopping: the card shows only after pilihKendaraan, which
    // stopped both. The card is merely hidden, because the button being clicked sits inside it;
    // its contents are replaced at the next choice.
    void gantiKendaraan() {
        ++nomorCari_;
        dipilih_.reset();
        cari_->clear();
        daftarHasil_.clear();
        isiHasil();
        segarkan();
        cari_->setFocus();
    }

    // Used by the button and by isiDari. Supersedes a search under way, so that its results do not
    // appear behind the form.
    void daftarkanBaru() {
        ++nomorCari_;
        timerCari_.stop();
        mencari_ = false;
        baru_ = true;
        daftarHasil_.clear();
        aturGalat_(std::nullopt);
        if (!formBaru_)
            bangunFormBaru();
        // What was searched for is offered as the plate: "b 1234 xyz" becomes "B 1234 XYZ". A
        // plate already in the field is kept.
        const QString teks = cari_->text().trimmed();
        if (plat_->text().isEmpty() && !teks.isEmpty())
            plat_->setText(teks.toUpper());
        isiHasil();
        segarkan();
        plat_->setFocus();
    }

    // Gives the first problem found, or none when isiForm may be called. For a new vehicle only
    // the plate and the owner's name are required.
    std::optional<QString> galatIsian() const override {
        if (!baru_ && !dipilih_)
            return QStringLiteral(
                "Pilih kendaraan dari hasil pencarian, atau daftarkan kendaraan baru.");
        if (!baru_)
            return std::nullopt;
        if (plat_->text().trimmed().isEmpty())
            return QStringLiteral("Plat nomor wajib diisi.");
        if (nama_->text().trimmed().isEmpty())
            return QStringLiteral("Nama pelanggan wajib diisi.");
        // The year is optional, so `ok` starts true and is tested only for text: "2019" passes,
        // "20x9" is refused. The number itself is dropped here; isiForm converts it again.
        const QString tahun = tahun_->text().trimmed();
        bool ok = true;
        if (!tahun.isEmpty())
            tahun.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("Tahun kendaraan tidak valid.");
        return std::nullopt;
    }

    // The dialog's failure line: a search's failure, cleared by every choice.
    std::function<void(std::optional<QString>)> aturGalat_;
    QVBoxLayout *tata_;
    QTimer timerCari_;
    // Number of the latest search, edit or choice. A reply is used only while its own number still
    // equals this one.
    int nomorCari_ = 0;
    QList<KendaraanPelanggan> daftarHasil_;
    bool mencari_ = false;
    // The registered vehicle the booking is for, held as a copy so that it outlives the result
    // list it came from.
    std::optional<KendaraanPelanggan> dipilih_;
    bool baru_ = false;
    JenisUnit jenis_ = JenisUnit::motor;
    QList<TipePelanggan> tipeTersedia_;
    // Position in `tipeTersedia_`, empty while there are no tiers.
    std::optional<int> tipeDipilih_;
    // The tier of a booking taken over from the journal, chosen once the tiers are there.
    std::optional<qint64> tierAmbil_;

    QWidget *kartuKendaraan_ = nullptr;
    QHBoxLayout *tataKendaraan_ = nullptr;
    QWidget *pencarian_ = nullptr;
    QVBoxLayout *tataPencarian_ = nullptr;
    QHBoxLayout *barisCari_ = nullptr;
    QLineEdit *cari_ = nullptr;
    QWidget *putaran_ = nullptr;
    QWidget *hasil_ = nullptr;
    QVBoxLayout *tataHasil_ = nullptr;
    QPushButton *daftarkan_ = nullptr;
    QWidget *formBaru_ = nullptr;
    // This field and those below it are null until bangunFormBaru runs, so they may be read only
    // once `baru_` has been set; muatTipe tests `tipe_` for this reason.
    QLineEdit *plat_ = nullptr;
    bagian_dialog::PilihChip *motor_ = nullptr;
    bagian_dialog::PilihChip *mobil_ = nullptr;
    QLineEdit *merek_ = nullptr;
    QLineEdit *model_ = nullptr;
    QLineEdit *tahun_ = nullptr;
    QLineEdit *nama_ = nullptr;
    QLineEdit *telepon_ = nullptr;
    QComboBox *tipe_ = nullptr;
    QWidget *kotakTipe_ = nullptr;
};

} // namespace

// The parent `induk` owns the returned widget. `aturGalat` is kept for the widget's whole life and
// is called from later clicks and replies, so whatever it captures must live at least as long.
BagianKendaraan *buat(std::function<void(std::optional<QString>)> aturGalat, QWidget *induk) {
    return new Kendaraan(std::move(aturGalat), induk);
}

} // namespace kendaraan_booking
