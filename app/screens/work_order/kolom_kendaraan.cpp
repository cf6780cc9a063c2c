/*
 * Runs the vehicle and customer column of the new work order form: it builds the fields, looks
 * vehicles up by the plate field's text, and writes the input into the data a save sends. In
 * server mode typing restarts a timer whose lookup fills hasil_; otherwise hasilTampil searches
 * kendaraan_state directly. Picking a result fills and locks the owner's fields, and editing the
 * plate lets the vehicle go again. Handlers change the state and then ask bersama_ for a refresh,
 * and the segarkan methods derive what shows from that state. bangun must run first, since plat_,
 * nama_ and telepon_ are used without a check.
 */
#include "screens/work_order/kolom_kendaraan.h"

#include "data/api/kasir_api.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/pesan_galat.h"
#include "screens/bagian_layar.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/plat.h"
#include "utils/tugas.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"
#include "widgets/wadah_lukis.h"

#include <QDate>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace dialog_wo_baru {
namespace {

using bagian_layar::Ikon;
using galat_ulang::GalatUlang;
using letak_tunda::Letak;
using letak_tunda::letakDi;
using letak_tunda::pertamaAda;
using letak_tunda::sisipkanTab;
using medan::buatMedan;
using medan::keterangan;
using medan::Medan;
using medan::teksMedan;
using rakit::kosongkanTata;
using rakit::palet;

// Fewest characters of trimmed plate text that start a server lookup. Inner spaces count, so "B 1"
// is enough; platIsi measures the key from kunciPlat instead.
constexpr int minimalCari = 3;

// Counts ASCII digits alone, so separators don't matter: "0812-3456-7890" gives 12.
int jumlahDigit(const QString &s) {
    return int(std::count_if(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

// Empty or non-numeric text gives nullopt rather than 0, so a caller can tell a missing number
// from a typed zero.
std::optional<qint64> bacaBulat(const QString &s) {
    bool ok = false;
    const qint64 n = s.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// "5 Agu 2025".
QString tanggalKunjungan(const QDate &d) {
    // Expects a valid date: month() runs from 1 to 12, so August, 8, reads index 7.
    static const char *const bulan[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                        "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    return QString::number(d.day()) + QLatin1Char(' ') + QLatin1String(bulan[d.month() - 1]) +
           QLatin1Char(' ') + QString::number(d.year());
}
} // namespace

// Builds no widgets; bangun does that later. berikut is kept until then, to place the customer
// type block's retry on Tab.
KolomKendaraan::KolomKendaraan(Bersama &bersama, std::function<QWidget *()> berikut, QObject *induk)
    : QObject(induk)
    , bersama_(bersama)
    , berikut_(std::move(berikut)) {
    // Single shot and restarted by jadwalkanCari at each edit, so the lookup waits for a pause of
    // tundaCari in the typing.
    timerCari_.setSingleShot(true);
    timerCari_.setInterval(tundaCari);
    // The number and the text are read when the timer fires, so the lookup carries the latest
    // request's number.
    connect(&timerCari_, &QTimer::timeout, this,
            [this] { tugas::jalankan(cariKendaraan(nomorCari_, plat_.edit->text().trimmed())); });
}

// Redraws from the current state and changes none of the user's choices, so it can run after any
// handler.
void KolomKendaraan::segarkan() {
    segarkanKendaraan();
    segarkanPelanggan();
    segarkanHasil();
}

// The block for missing master data and the type chips exclude each other: the first shows while
// bersama_.master is empty, the second once it is there. Both stay hidden while a vehicle is
// chosen.
void KolomKendaraan::segarkanMaster() {
    segarkanBlok(blokTipe_, !kendaraan_ && !bersama_.master, bersama_);
    segarkanTipe();
}

// Looks at the plate and the customer's name alone; a phone number by itself does not count as
// input.
bool KolomKendaraan::adaIsian() const {
    return !plat_.edit->text().isEmpty() || !nama_.edit->text().isEmpty();
}

QString KolomKendaraan::teksRingkasan() const {
    QString kendaraan = QStringLiteral("-");
    if (platIsi()) {
        // The outer trim removes the joining space when one part is empty: brand "Honda" with no
        // model gives "Honda", and both empty give an empty label, which leaves the plate standing
        // alone.
        const QString label =
            kendaraan_
                ? kendaraan_->label()
                : (teksMedan(merek_).trimmed() + QLatin1Char(' ') + teksMedan(model_).trimmed())
                      .trimmed();
        kendaraan = plat::normalisasiPlat(plat_.edit->text());
        if (!label.isEmpty())
            kendaraan += QStringLiteral(" \u2022 ") + label;
    }
    return kendaraan;
}

QString KolomKendaraan::namaPelanggan() const {
    return nama_.edit->text().trimmed();
}

// ---- the form's input ---------------------------------------------------------------------------

void KolomKendaraan::isiPlatAwal(const QString &plat) {
    // In server mode the local list is skipped and the plate goes through the delayed lookup.
    // Otherwise a known plate fills the form at once. Neither path refreshes the views, which is
    // left to the caller.
    const std::optional<KendaraanPelanggan> dikenal =
        bersama_.online ? std::nullopt : kendaraan_state::cariKendaraanByPlat(plat);
    if (dikenal) {
        isiDariKendaraan(*dikenal);
    } else {
        plat_.edit->setText(plat::normalisasiPlat(plat));
        jadwalkanCari();
    }
}

void KolomKendaraan::tulisKe(IsiBuatWo &isi) const {
    // An odometer that can't be read is written as 0. kurangKendaraan reports that case, so check
    // it before relying on the value.
    isi.odometer = odoAngka().value_or(0);
    // Set for a chosen vehicle alone and otherwise left as the caller passed it.
    // platMungkinTerdaftar and pilihKendaraanAmbil later tell a registered vehicle from a new one
    // by this id.
    if (kendaraan_)
        isi.idKendaraan = kendaraan_->idServer;
    // A known vehicle's kind, which the journal keeps to price the lines again.
    isi.kendaraan = master_wo_api::objekKendaraan(plat::normalisasiPlat(plat_.edit->text()),
                                                  unitSekarang(), teksMedan(merek_).trimmed(),
                                                  teksMedan(model_).trimmed(), tahunAngka());
    isi.pelanggan = master_wo_api::objekPelanggan(nama_.edit->text().trimmed(),
                                                  telepon_.edit->text().trimmed(), tipe_.id);
}

void KolomKendaraan::isiDari(const IsiBuatWo &isi) {
    // Restores the column from an earlier attempt. A registered vehicle comes back through a
    // lookup by its plate, a new one by filling its fields again.
    const QJsonObject kendaraan = isi.kendaraan.objek();
    unitBaru_ = kasir::unitDariKode(kendaraan.value(u"kind").toString());
    plat_.edit->setText(kendaraan.value(u"plate").toString());
    if (isi.idKendaraan) {
        // Set before the lookup starts: when its results arrive, cariKendaraan sees the waiting
        // attempt and chooses the vehicle in place of listing them.
        ambilKendaraan_ = isi;
        jadwalkanCari();
    } else {
        isiKendaraanBaru(isi);
    }
    // The odometer must exist and hold the attempt's value before a lookup answers, because
    // pilihKendaraanAmbil reads it from the field and puts it back after choosing.
    if (!odo_.edit)
        bangunOdo();
    odo_.edit->setText(QString::number(isi.odometer));
    // Returns at once for a registered vehicle, whose lookup is already scheduled above, so this
    // acts for a new vehicle alone.
    platMungkinTerdaftar(isi);
}

void KolomKendaraan::aturTipeAwal(const MasterWo &master) {
    // With no types in the master data the current tipe_ stays.
    if (!master.tipe.isEmpty())
        tipe_ = master.tipe.first();
}

void KolomKendaraan::terapkanMaster(const IsiBuatWo &isi) {
    // Needs bersama_.master to be loaded, as it is read without a check. A missing or null tier_id
    // is not a number and matches nothing, so tipe_ keeps its value; so does an id the list no
    // longer has.
    const QJsonValue tier = isi.pelanggan.objek().value(u"tier_id");
    for (const TipePelanggan &t : bersama_.master->tipe)
        if (tier.isDouble() && t.id == tier.toInteger())
            tipe_ = t;
}

// Records the vehicle in kendaraan_state and returns the record. A chosen vehicle is copied with
// the new odometer; a new one is put together from the fields, and its owner is registered too.
KendaraanPelanggan KolomKendaraan::catatKendaraanTiruan() {
    const qint64 odometer = odoAngka().value_or(0);
    const QString nama = namaPelanggan();
    KendaraanPelanggan k;
    if (kendaraan_) {
        k = kendaraan_->copyWith(odometer);
    } else {
        // The key is the list's size plus one: with 7 vehicles recorded the new one becomes "v8".
        // It must be worked out before catatKendaraan is called below.
        k = {.kunci = QStringLiteral("v") +
                      QString::number(kendaraan_state::daftarKendaraanBengkel().nilai().size() + 1),
             .plat = plat::normalisasiPlat(plat_.edit->text()),
             .unit = unitBaru_,
             .merek = teksMedan(merek_).trimmed(),
             .model = teksMedan(model_).trimmed(),
             .tahun = tahunAngka().value_or(0),
             .odometer = odometer,
             .namaPemilik = nama,
             .teleponPemilik = telepon_.edit->text().trimmed()};
        kendaraan_state::daftarkanPelanggan(nama, telepon_.edit->text().trimmed(), tipe_);
    }
    kendaraan_state::catatKendaraan(k);
    return k;
}

// ---- building -----------------------------------------------------------------------------------

void KolomKendaraan::bangun(WadahLukis *isi) {
    // The order of the calls below is the order on screen. letakDi marks a place in the column for
    // a part made later, so a late part still appears where it belongs.
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(20, 16, 14, 20);
    kolom->setSpacing(10);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Kendaraan")));

    plat_ = buatMedan(isi, kolom, QStringLiteral("Plat nomor"), QStringLiteral("B 1234 XYZ"),
                      QStringLiteral("kolom-plat"));
    // textEdited fires for the user's typing and not for setText. Filling the plate from a chosen
    // vehicle therefore does not reach platDiedit, which would let that vehicle go again.
    connect(plat_.edit, &QLineEdit::textEdited, this, [this](const QString &t) { platDiedit(t); });

    // The lookup's bar, its failure and results, "Daftarkan baru", the chosen vehicle's card,
    // the new vehicle's fields, the odometer and the service history, each made when it
    // first shows.
    letakBarCari_ = letakDi(kolom);
    // The next widget on Tab is worked out in a lambda, because the link, the chips and the
    // odometer don't exist yet while bangun runs.
    galatCariUlang_ =
        GalatUlang({.letak = letakDi(kolom),
                    .berikut =
                        [this] {
                            return pertamaAda({daftarkan_, motor_, odo_.edit, nama_.edit});
                        }},
                   QStringLiteral("galat-cari-kendaraan"), QStringLiteral("ulang-cari"), [this] {
                       // The retry takes the same path as typing, delay included. It clears the
                       // error and sets mencari_, and the refresh after it swaps the message for
                       // the bar.
                       jadwalkanCari();
                       bersama_.segarkan();
                   });
    for (Letak *l :
         {&letakHasil_, &letakDaftarkan_, &letakDipilih_, &letakForm_, &letakOdo_, &letakRiwayat_})
        *l = letakDi(kolom);

    kolom->addSpacing(8);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Pelanggan")));
    letakCatatanPemilik_ = letakDi(kolom);
    nama_ = buatMedan(isi, kolom, QStringLiteral("Nama pelanggan"), QString(),
                      QStringLiteral("kolom-nama"));
    telepon_ = buatMedan(isi, kolom, QStringLiteral("Nomor WhatsApp"),
                         QStringLiteral("0812-3456-7890"), QStringLiteral("kolom-telepon"));
    telepon_.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    kolom->addItem(keterangan(isi, QStringLiteral("Tipe pelanggan")));
    letakTipeTetap_ = letakDi(kolom);
    blokTipe_ = buatBlokMaster(kolom);
    // On Tab its "Coba lagi" ends the column, before the middle one.
    tempatkanGalatMaster(blokTipe_, berikut_, bersama_);
    letakTipe_ = letakDi(kolom);
    kolom->addStretch(1);

    // Typing in these fields changes no state here; the refresh lets the checks that read their
    // text run again.
    for (const Medan *m : {&nama_, &telepon_})
        connect(m->edit, &QLineEdit::textEdited, this, [this] { bersama_.segarkan(); });
}

QProgressBar *KolomKendaraan::bangunBarCari() {
    QProgressBar *bar = barTipis(letakBarCari_.induk());
    letakBarCari_.isi(bar);
    return bar;
}

QWidget *KolomKendaraan::bangunHasil() {
    auto *kartu =
        new bagian_layar::Kotak(palet().permukaan, palet().garisHalus, letakHasil_.induk());
    kartu->setObjectName(QStringLiteral("hasil-kendaraan"));
    tataHasil_ = new QVBoxLayout(kartu);
    tataHasil_->setContentsMargins(4, 4, 4, 4);
    tataHasil_->setSpacing(0);
    letakHasil_.isi(kartu);
    return kartu;
}

bagian_layar::Tautan *KolomKendaraan::bangunDaftarkan() {
    auto *tautan = new bagian_layar::Tautan(letakDaftarkan_.induk());
    tautan->setObjectName(QStringLiteral("daftarkan-baru"));
    tautan->aturTeks(QStringLiteral("Bukan salah satunya? Daftarkan baru"));
    connect(tautan, &QAbstractButton::clicked, this, [this] {
        // Kept as state and not shown directly: segarkanKendaraan reads it to open the new
        // vehicle's fields and hide this link. Editing the plate or choosing a vehicle resets it.
        daftarkanBaru_ = true;
        bersama_.segarkan();
    });
    letakDaftarkan_.isi(tautan, Qt::AlignLeft);
    // Made after the fields below it, the link would come late on Tab, so it is put before the
    // first of them that exists.
    sisipkanTab(tautan, pertamaAda({motor_, odo_.edit, nama_.edit}));
    return tautan;
}

QLabel *KolomKendaraan::bangunCatatanPemilik() {
    QLabel *l =
        rakit::labelBungkus(QString(), 11, 500, palet().teksRedup, letakCatatanPemilik_.induk(),
                            QStringLiteral("catatan-pemilik"));
    letakCatatanPemilik_.isi(l);
    return l;
}

QLabel *KolomKendaraan::bangunTipeTetap() {
    QLabel *l = rakit::label(QString(), 12.5, 800, palet().teks, letakTipeTetap_.induk(),
                             QStringLiteral("tipe-tetap"));
    letakTipeTetap_.isi(l);
    return l;
}

// The chosen vehicle's card above the new vehicle's fields and its service history under the
// odometer, made the first time a vehicle is chosen.
void KolomKendaraan::bangunDipilih() {
    // Labels, card and history are made together, so a kartuDipilih_ that is set tells
    // segarkanKendaraan that the rest exists too. The texts stay empty here and are filled by that
    // method.
    QWidget *isi = letakDipilih_.induk();
    kartuDipilih_ = new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama, isi);
    kartuDipilih_->setObjectName(QStringLiteral("kendaraan-dipilih"));
    auto *barisDipilih = new QHBoxLayout(kartuDipilih_);
    barisDipilih->setContentsMargins(12, 10, 12, 10);
    barisDipilih->setSpacing(10);
    auto *kolomDipilih = new QVBoxLayout;
    kolomDipilih->setSpacing(2);
    labelDipilih_ = rakit::labelBungkus(QString(), 13, 800, palet().teks, kartuDipilih_,
                                        QStringLiteral("label-dipilih"));
    subDipilih_ = rakit::labelBungkus(QString(), 11.5, 500, palet().teksKedua, kartuDipilih_,
                                      QStringLiteral("sub-dipilih"));
    kolomDipilih->addWidget(labelDipilih_);
    kolomDipilih->addWidget(subDipilih_);
    barisDipilih->addLayout(kolomDipilih, 1);
    barisDipilih->addWidget(
        new bagian_layar::LabelIkon(Ikon::centang, 22, Aksen::hijau().tua, kartuDipilih_));
    letakDipilih_.isi(kartuDipilih_);

    // The odometer may already be there, from a new vehicle's form or from isiDariKendaraan.
    // Without this check a second one would be built.
    if (!odo_.edit)
        bangunOdo();
    kartuRiwayat_ = new bagian_layar::Kotak(palet().latarHalaman, palet().garisHalus, isi);
    kartuRiwayat_->setObjectName(QStringLiteral("riwayat-servis"));
    tataRiwayat_ = new QVBoxLayout(kartuRiwayat_);
    tataRiwayat_->setContentsMargins(12, 10, 12, 10);
    tataRiwayat_->setSpacing(4);
    judulRiwayat_ = rakit::label(QString(), 11.5, 800, palet().teksKedua, kartuRiwayat_);
    tataRiwayat_->addWidget(judulRiwayat_);
    letakRiwayat_.isi(kartuRiwayat_);
}

// The odometer, made under the new vehicle's fields the first time a vehicle is chosen or
// registered.
void KolomKendaraan::bangunOdo() {
    // A part of its own: it hides while no vehicle is chosen or registered.
    wadahOdo_ = new WadahLukis(letakOdo_.induk());
    odo_ = buatMedan(wadahOdo_, rakit::tataPolos(wadahOdo_, 0), QStringLiteral("Odometer saat ini"),
                     QString(), QStringLiteral("kolom-odometer"), QStringLiteral("km"));
    odo_.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Typing refreshes the warning about a reading below the last record.
    connect(odo_.edit, &QLineEdit::textEdited, this, [this] { bersama_.segarkan(); });
    letakOdo_.isi(wadahOdo_);
    sisipkanTab(odo_.edit, nama_.edit);
}

// The new vehicle's fields, made inside their place under the search when first needed.
QWidget *KolomKendaraan::bangunFormBaru() {
    auto *formBaru = new WadahLukis(letakForm_.induk());
    formBaru->setObjectName(QStringLiteral("form-kendaraan-baru"));
    // The form takes its place in the column before its content is added, so the fields are laid
    // out inside a part that is already parented.
    letakForm_.isi(formBaru);
    auto *form = new QVBoxLayout(formBaru);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    form->addWidget(notis(QStringLiteral("Plat belum terdaftar. Isi data kendaraan baru."),
                          Aksen::kuning(), formBaru));
    auto *barisJenis = new QHBoxLayout;
    barisJenis->setSpacing(6);
    motor_ = chip(QStringLiteral("Motor"), QStringLiteral("unit-motor"), formBaru);
    mobil_ = chip(QStringLiteral("Mobil"), QStringLiteral("unit-mobil"), formBaru);
    for (QPushButton *c : {motor_, mobil_}) {
        barisJenis->addWidget(c);
        // c is captured by value, so each button keeps its own pointer after the loop. The click
        // writes unitBaru_, and segarkanKendaraan sets both checked states from it, which keeps
        // the pair in step.
        connect(c, &QAbstractButton::clicked, this, [this, c] {
            unitBaru_ = c == mobil_ ? JenisUnit::mobil : JenisUnit::motor;
            bersama_.cekUnit();
            bersama_.segarkan();
        });
    }
    barisJenis->addStretch(1);
    form->addLayout(barisJenis);
    auto *barisMerek = new QHBoxLayout;
    barisMerek->setSpacing(10);
    form->addLayout(barisMerek);
    merek_ = buatMedan(formBaru, barisMerek, QStringLiteral("Merek"), QStringLiteral("Honda"),
                       QStringLiteral("kolom-merek"), {}, 1);
    model_ = buatMedan(formBaru, barisMerek, QStringLiteral("Model"), QStringLiteral("Beat"),
                       QStringLiteral("kolom-model"), {}, 1);
    tahun_ = buatMedan(formBaru, form, QStringLiteral("Tahun"), QStringLiteral("mis. 2021"),
                       QStringLiteral("kolom-tahun"));
    // Stops typing at four digits but lets shorter text through, so the range is left to
    // tahunValid. The field is the validator's parent and deletes it.
    tahun_.edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}")), tahun_.edit));
    for (const Medan *m : {&merek_, &model_, &tahun_})
        connect(m->edit, &QLineEdit::textEdited, this, [this] { bersama_.segarkan(); });
    // Made later, they would otherwise come last on Tab.
    sisipkanTab(motor_, pertamaAda({odo_.edit, nama_.edit}));
    rakit::tabSetelah(motor_, {mobil_, merek_.edit, model_.edit, tahun_.edit});
    return formBaru;
}

// ---- rules --------------------------------------------------------------------------------------

JenisUnit KolomKendaraan::unitSekarang() const {
    // A chosen vehicle's kind wins over the chips; unitBaru_ keeps its value underneath and counts
    // again once the vehicle is let go.
    return kendaraan_ ? kendaraan_->unit : unitBaru_;
}

bool KolomKendaraan::platIsi() const {
    // Measured on the comparison key and not on the text as typed. Below three characters the
    // plate counts as missing, and the new vehicle's form stays closed.
    return plat::kunciPlat(plat_.edit->text()).size() >= 3;
}

std::optional<qint64> KolomKendaraan::odoAngka() const {
    // Goes through the shared odometer rule, whose error segarkanKendaraan shows under the field,
    // so the value and the message come from the same parse.
    return desimal::bacaBulat(desimal::odometer, teksMedan(odo_)).nilai;
}

std::optional<qint64> KolomKendaraan::tahunAngka() const {
    return bacaBulat(teksMedan(tahun_));
}

bool KolomKendaraan::tahunValid() const {
    const std::optional<qint64> tahun = tahunAngka();
    // Next year's models are allowed: in 2025 the range is 1980 to 2026, so 1979 and 2027 fail. An
    // empty field fails as well.
    return tahun && *tahun >= 1980 && *tahun <= QDate::currentDate().year() + 1;
}

// The label of the first vehicle field, in the order they stand, that is still empty or wrong.
std::optional<QString> KolomKendaraan::kurangKendaraan() const {
    if (!platIsi())
        return QStringLiteral("Plat nomor");
    // Brand, model and year are asked for a new vehicle alone. The plate and the odometer are
    // needed in both cases.
    if (!kendaraan_) {
        if (teksMedan(merek_).trimmed().isEmpty())
            return QStringLiteral("Merek");
        if (teksMedan(model_).trimmed().isEmpty())
            return QStringLiteral("Model");
        if (!tahunValid())
            return QStringLiteral("Tahun");
    }
    // Only readability matters here. A reading below the last record brings a warning in
    // segarkanKendaraan but does not stop the save.
    if (!odoAngka())
        return QStringLiteral("Odometer saat ini");
    return std::nullopt;
}

bool KolomKendaraan::kendaraanValid() const {
    return !kurangKendaraan();
}

bool KolomKendaraan::pelangganValid() const {
    // The phone is optional, but a started number must be complete: no digits pass, 1 to 8 fail, 9
    // or more pass. "0812-3456" has 8 and is refused.
    const int digit = jumlahDigit(telepon_.edit->text());
    return !nama_.edit->text().trimmed().isEmpty() && (digit == 0 || digit >= 9);
}

QList<KendaraanPelanggan> KolomKendaraan::hasilTampil() const {
    // Server mode returns what the last lookup stored. Otherwise the search runs anew at each
    // call, which is why jadwalkanCari needs no timer there.
    return bersama_.online ? hasil_ : kendaraan_state::cariKendaraan(plat_.edit->text());
}

// ---- vehicle and customer -----------------------------------------------------------------------

void KolomKendaraan::platDiedit(const QString &) {
    // The order matters: the waiting attempt and the chosen vehicle belong to the old plate and
    // are dropped before the new search is scheduled, and the refresh comes last so it sees the
    // finished state.
    rakit::besarkan(plat_.edit);
    ambilKendaraan_.reset();
    if (kendaraan_)
        lepasKendaraan();
    daftarkanBaru_ = false;
    jadwalkanCari();
    bersama_.cekUnit();
    bersama_.segarkan();
}

void KolomKendaraan::jadwalkanCari() {
    // Raising the number makes an answer still on its way count as stale, even when no new lookup
    // follows because the text is too short. Old results and errors go at once, so they never
    // stand beside another plate. The caller must refresh the views.
    timerCari_.stop();
    ++nomorCari_;
    hasil_.clear();
    galatCari_.reset();
    if (!bersama_.online || plat_.edit->text().trimmed().size() < minimalCari) {
        mencari_ = false;
        return;
    }
    // Set while the timer still waits, not when the request leaves. Otherwise the new vehicle's
    // form would flash up during the delay, as an empty result list would read as an unknown
    // plate.
    mencari_ = true;
    timerCari_.start();
}

QCoro::Task<void> KolomKendaraan::cariKendaraan(int nomor, QString teks) {
    if (!layanan::adaServer())
        co_return;
    // The column may be destroyed while the request is pending. The pointer is tested before any
    // member is touched, and then the number, so an overtaken answer changes nothing.
    QPointer<KolomKendaraan> diri(this);
    try {
        QList<KendaraanPelanggan> hasil =
            co_await master_wo_api::cariKendaraanApi(*layanan::api(), teks);
        if (!diri || nomor != nomorCari_)
            co_return;
        hasil_ = std::move(hasil);
        // An attempt is waiting for its vehicle. pilihKendaraanAmbil clears mencari_ and refreshes
        // on both of its paths, so the lines at the end are not needed.
        if (ambilKendaraan_) {
            pilihKendaraanAmbil();
            co_return;
        }
    } catch (...) {
        // A late failure is checked like a late answer, or it would put an error under a newer
        // search. ambilKendaraan_ is left set, so a retry can still choose the attempt's vehicle.
        if (!diri || nomor != nomorCari_)
            co_return;
        galatCari_ = pesan_galat::teks(std::current_exception());
    }
    mencari_ = false;
    bersama_.segarkan();
}

// A save that sent a new vehicle did not close the dialog (its outcome in doubt, refused or
// failed), or an attempt with one was taken over: the server may have registered the plate.
// Sending the vehicle again would register it twice or be refused, so the plate is looked
// up at once and, found, its vehicle is chosen. The form stays as it is meanwhile, and as
// it is when the plate is still unknown. A doubtful save's check still takes the work order
// made with the new vehicle for the one sent: it names a registered vehicle by its plate.
void KolomKendaraan::platMungkinTerdaftar(const IsiBuatWo &isi) {
    // A sent id means the vehicle was registered already, and a chosen one needs no lookup.
    if (isi.idKendaraan || kendaraan_)
        return;
    ambilKendaraan_ = isi;
    // Keeps the new vehicle's form open whatever the lookup brings, until a vehicle is chosen or
    // the plate is edited.
    daftarkanBaru_ = true;
    tugas::jalankan(cariPlatLagi());
}

QCoro::Task<void> KolomKendaraan::cariPlatLagi() {
    // Skips the typing delay and the minimum length. Stopping the timer and raising the number
    // leave this lookup as the one whose answer counts. mencari_ is not switched on, so the check
    // starts no search bar.
    timerCari_.stop();
    galatCari_.reset();
    co_await cariKendaraan(++nomorCari_, plat_.edit->text().trimmed());
}

void KolomKendaraan::pilihKendaraan(const KendaraanPelanggan &k) {
    // Ends the running search: a late answer no longer matches the number and can't bring back
    // results or an error.
    timerCari_.stop();
    ++nomorCari_;
    mencari_ = false;
    // Chosen, by the user or as the attempt's, no vehicle waits for a lookup any more.
    ambilKendaraan_.reset();
    isiDariKendaraan(k);
    // Started after the fields are filled, so the form is usable while the owner's tier loads. The
    // new number drops the answer for a vehicle chosen before.
    tugas::jalankan(muatTier(++nomorTier_, k));
    bersama_.cekUnit();
    bersama_.segarkan();
}

QCoro::Task<void> KolomKendaraan::muatTier(int nomor, KendaraanPelanggan k) {
    // Without a server or an owner's id there is nothing to ask, and pemilikServer_ stays as it
    // is.
    if (!layanan::adaServer() || !k.idPemilik)
        co_return;
    QPointer<KolomKendaraan> diri(this);
    std::optional<Pelanggan> pemilik;
    try {
        pemilik =
            co_await master_wo_api::muatPelangganApi(*layanan::api(), *k.idPemilik, k.namaPemilik);
    } catch (...) {
        // Without the server's word no tier is shown.
    }
    // After the wait the column may be gone, or the vehicle let go or replaced; lepasKendaraan
    // raises nomorTier_ for this reason. A failed request arrives here too, with pemilik still
    // empty.
    if (!diri || nomor != nomorTier_)
        co_return;
    pemilikServer_ = pemilik;
    bersama_.segarkan();
}

void KolomKendaraan::isiDariKendaraan(const KendaraanPelanggan &k) {
    // Fills the state and the fields without a refresh. The setText calls don't emit textEdited,
    // so no handler runs in the middle with half of the fields changed.
    kendaraan_ = k;
    daftarkanBaru_ = false;
    plat_.edit->setText(k.plat);
    if (!odo_.edit)
        bangunOdo();
    odo_.edit->setText(QString::number(k.odometer));
    nama_.edit->setText(k.namaPemilik);
    telepon_.edit->setText(k.teleponPemilik);
    // Marks name and phone as the vehicle's, so that lepasKendaraan may clear them later.
    pemilikTerisi_ = true;
}

void KolomKendaraan::lepasKendaraan() {
    kendaraan_.reset();
    // Makes a tier request still on its way stale, or the former owner's tier would come back
    // after the vehicle is gone.
    ++nomorTier_;
    pemilikServer_.reset();
    // Name and phone typed by hand survive; those filled from the vehicle are cleared, so they
    // don't end up on another vehicle's order.
    if (!pemilikTerisi_)
        return;
    nama_.edit->clear();
    telepon_.edit->clear();
    pemilikTerisi_ = false;
}

// ---- views --------------------------------------------------------------------------------------

void KolomKendaraan::segarkanKendaraan() {
    const bool dipilih = kendaraan_.has_value();
    plat_.atur(Medan::bantu, dipilih ? QStringLiteral("Kendaraan terdaftar")
                                     : QStringLiteral("Ketik plat, nama pemilik, atau merek"));
    rakit::tampilBila(barCari_, bersama_.online && mencari_, [this] { return bangunBarCari(); });
    galatCariUlang_.atur(bersama_.online ? galatCari_ : std::nullopt);

    if (dipilih && !kartuDipilih_)
        bangunDipilih();
    // Once made, the cards are hidden and shown again, not rebuilt. The history also needs at
    // least one visit; kendaraan_ is read only after dipilih is known to be true.
    if (kartuDipilih_) {
        kartuDipilih_->setVisible(dipilih);
        kartuRiwayat_->setVisible(dipilih && !kendaraan_->riwayat.isEmpty());
    }
    if (dipilih) {
        const KendaraanPelanggan &k = *kendaraan_;
        // The icon is replaced only when the kind differs from the one it was made for, so a
        // refresh at each keystroke doesn't recreate it. Index 0 keeps it before the labels.
        if (ikonDipilihUntuk_ != k.unit) {
            delete ikonDipilih_;
            ikonDipilih_ =
                new bagian_layar::LabelIkon(k.unit == JenisUnit::mobil ? Ikon::mobil : Ikon::motor,
                                            24, Aksen::hijau().tua, kartuDipilih_);
            static_cast<QHBoxLayout *>(kartuDipilih_->layout())->insertWidget(0, ikonDipilih_);
            ikonDipilihUntuk_ = k.unit;
        }
        aturTeks(labelDipilih_, k.label());
        aturTeks(subDipilih_, k.plat + QStringLiteral(" \u2022 ") + k.namaPemilik);
        odo_.atur(Medan::bantu,
                  QStringLiteral("Terakhir tercatat ") + format::kilometer(k.odometer));
        const std::optional<qint64> odo = odoAngka();
        // Compared with the last record: 11000 typed against 12000 recorded warns, an equal or
        // higher reading does not. Text that can't be read gets the error set further down
        // instead.
        odo_.atur(Medan::peringatan,
                  odo && *odo < k.odometer
                      ? std::optional<QString>(QStringLiteral(
                            "Odometer lebih kecil dari catatan terakhir. Periksa kembali."))
                      : std::nullopt);
        aturTeks(judulRiwayat_, QStringLiteral("Riwayat servis \u00b7 ") +
                                    QString::number(k.riwayat.size()) +
                                    QStringLiteral(" kunjungan"));
        // Index 0 holds the heading and stays. takeAt hands over the layout item but not its
        // widget, so both are deleted here, or the old rows would remain on the card.
        while (tataRiwayat_->count() > 1) {
            QLayoutItem *item = tataRiwayat_->takeAt(1);
            delete item->widget();
            delete item;
        }
        // The first three visits are listed while the heading counts them all: with five visits it
        // says 5 and shows three rows. With fewer than three, mid returns what there is.
        for (const Kunjungan &v : k.riwayat.mid(0, 3)) {
            QLabel *baris = rakit::labelBungkus(tanggalKunjungan(v.waktu.date()) +
                                                    QStringLiteral("   ") + v.keluhan,
                                                11.5, 500, palet().teksKedua, kartuRiwayat_);
            tataRiwayat_->addWidget(baris);
        }
    } else if (odo_.edit) {
        // The last reading and the warning belong to the vehicle just let go and must not stay for
        // a new one.
        odo_.atur(Medan::bantu, std::nullopt);
        odo_.atur(Medan::peringatan, std::nullopt);
    }
    const QList<KendaraanPelanggan> hasil = hasilTampil();
    // Fields the user chose to fill stay while their plate is looked up again, and when
    // that lookup fails.
    const bool form =
        !dipilih && platIsi() &&
        (daftarkanBaru_ || ((!bersama_.online || (!mencari_ && !galatCari_)) && hasil.isEmpty()));
    rakit::tampilBila(formBaru_, form, [this] { return bangunFormBaru(); });
    if ((dipilih || form) && !odo_.edit)
        bangunOdo();
    if (odo_.edit) {
        wadahOdo_->setVisible(dipilih || form);
        odo_.atur(Medan::galat, desimal::bacaBulat(desimal::odometer, teksMedan(odo_)).galat);
    }
    if (motor_) {
        motor_->setChecked(unitBaru_ == JenisUnit::motor);
        mobil_->setChecked(unitBaru_ == JenisUnit::mobil);
        // The error waits for the fourth digit: "197" shows none yet, "1979" does. kurangKendaraan
        // already reports the shorter text as incomplete.
        tahun_.atur(Medan::galat, tahun_.edit->text().size() == 4 && !tahunValid()
                                      ? std::optional<QString>(QStringLiteral("Tahun tidak valid"))
                                      : std::nullopt);
    }
    // Offered only beside results, since without any the form opens by itself.
    rakit::tampilBila(daftarkan_, !dipilih && !hasil.isEmpty() && !daftarkanBaru_ && platIsi(),
                      [this] { return bangunDaftarkan(); });
}

void KolomKendaraan::segarkanPelanggan() {
    const bool dipilih = kendaraan_.has_value();
    if (rakit::tampilBila(catatanPemilik_, dipilih, [this] { return bangunCatatanPemilik(); }) &&
        dipilih)
        aturTeks(catatanPemilik_, QStringLiteral("Data pemilik diambil dari kendaraan ") +
                                      kendaraan_->plat + QLatin1Char('.'));
    // A chosen vehicle's owner is shown but can't be changed here; editing the plate lets the
    // vehicle go and unlocks both fields.
    for (QLineEdit *e : {nama_.edit, telepon_.edit}) {
        e->setReadOnly(dipilih);
        e->setEnabled(!dipilih);
    }
    const QString telepon = telepon_.edit->text();
    telepon_.atur(Medan::galat,
                  !dipilih && !telepon.isEmpty() && jumlahDigit(telepon) < 9
                      ? std::optional<QString>(QStringLiteral("Nomor telepon tidak valid"))
                      : std::nullopt);
    // The sample customers are design mode's; in server mode only the server's word counts.
    const std::optional<Pelanggan> p = !dipilih ? std::nullopt
                                       : bersama_.online
                                           ? pemilikServer_
                                           : kasir_api::pelangganContoh(nama_.edit->text());
    // In server mode the line waits for the owner's data and stays hidden if that request fails.
    // Otherwise it shows at once, with "Umum" for a name the samples don't know.
    const bool tier = dipilih && (p || !bersama_.online);
    if (rakit::tampilBila(tipeTetap_, tier, [this] { return bangunTipeTetap(); }) && tier)
        aturTeks(tipeTetap_, p ? p->tier + QStringLiteral(" \u2022 diskon ") +
                                     QString::number(p->diskonPersen) + QLatin1Char('%')
                               : QStringLiteral("Umum"));
    segarkanBlok(blokTipe_, !dipilih && !bersama_.master, bersama_);
    segarkanTipe();
    // Chips are matched by the name stored on them, so the mark also follows tipe_ when
    // aturTipeAwal or terapkanMaster set it and not a click.
    for (QPushButton *c : tombolTipe_)
        c->setChecked(c->property("nama").toString() == tipe_.nama);
}

void KolomKendaraan::segarkanHasil() {
    // A chosen vehicle empties the list, which hides the card without touching hasil_.
    const QList<KendaraanPelanggan> hasil =
        kendaraan_ ? QList<KendaraanPelanggan>() : hasilTampil();
    if (!rakit::tampilBila(kartuHasil_, !hasil.isEmpty(), [this] { return bangunHasil(); }) ||
        hasil == hasilTerbangun_)
        return;
    // Remembers what the rows were built from. A refresh with the same results returns above and
    // leaves the rows alone; a changed list is cleared and built anew.
    hasilTerbangun_ = hasil;
    kosongkanTata(tataHasil_);
    for (const KendaraanPelanggan &k : hasil) {
        auto *baris = new BarisPilih(kartuHasil_);
        baris->setObjectName(QStringLiteral("baris-kendaraan"));
        baris->setText(k.plat);
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(8, 6, 8, 6);
        tata->setSpacing(10);
        tata->addWidget(new bagian_layar::LabelIkon(
            k.unit == JenisUnit::mobil ? Ikon::mobil : Ikon::motor, 20, palet().teksKedua, baris));
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(0);
        auto *platLabel = new bagian_layar::LabelPotong(12.5, 800, palet().teks, baris);
        platLabel->setText(k.plat);
        auto *sub = new bagian_layar::LabelPotong(11, 500, palet().teksRedup, baris);
        sub->setText(k.label() + QStringLiteral(" \u2022 ") + k.namaPemilik);
        for (QWidget *w : {static_cast<QWidget *>(platLabel), static_cast<QWidget *>(sub)}) {
            // The labels cover the row, so they let the mouse through and a click on the text
            // still reaches the row's button.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            kolom->addWidget(w);
        }
        tata->addLayout(kolom, 1);
        // The vehicle is copied into the handler, because hasil is gone when the click comes and
        // hasil_ may have been cleared.
        connect(baris, &QAbstractButton::clicked, this, [this, k] { pilihKendaraan(k); });
        tataHasil_->addWidget(baris);
    }
}

void KolomKendaraan::segarkanTipe() {
    // Requires the master data, because bangunTipe reads bersama_.master without a check.
    rakit::tampilBila(chipTipe_, !kendaraan_ && bersama_.master.has_value(),
                      [this] { return bangunTipe(); });
}

QWidget *KolomKendaraan::bangunTipe() {
    auto *wadah = new QWidget(letakTipe_.induk());
    auto *alir = new TataAlir(wadah, 6);
    letakTipe_.isi(wadah);
    for (const TipePelanggan &t : bersama_.master->tipe) {
        const QString label = t.diskonPersen >= 1
                                  ? t.nama + QStringLiteral(" \u2022 ") +
                                        QString::number(t.diskonPersen) + QLatin1Char('%')
                                  : t.nama;
        QPushButton *c = chip(label, QStringLiteral("chip-tipe"), wadah);
        // segarkanPelanggan compares this with tipe_.nama to mark the chip, since the label may
        // carry the discount as well.
        c->setProperty("nama", t.nama);
        alir->addWidget(c);
        tombolTipe_.append(c);
        connect(c, &QAbstractButton::clicked, this, [this, t] {
            tipe_ = t;
            bersama_.segarkan();
        });
    }
    return wadah;
}

// The claim's fields, made inside their place under the chip when it is first marked.

// ---- an attempt taken over ----------------------------------------------------------------------

void KolomKendaraan::isiKendaraanBaru(const IsiBuatWo &isi) {
    const QJsonObject k = isi.kendaraan.objek();
    const QJsonObject p = isi.pelanggan.objek();
    daftarkanBaru_ = true;
    // The form must be made before the lines below, as merek_, model_ and tahun_ have no edit
    // until bangunFormBaru has run.
    rakit::tampilBila(formBaru_, true, [this] { return bangunFormBaru(); });
    merek_.edit->setText(k.value(u"brand").toString());
    model_.edit->setText(k.value(u"model").toString());
    const QJsonValue tahun = k.value(u"year");
    // A year that is missing or null leaves the field empty instead of showing 0.
    tahun_.edit->setText(tahun.isDouble() ? QString::number(tahun.toInteger()) : QString());
    nama_.edit->setText(p.value(u"name").toString());
    telepon_.edit->setText(p.value(u"phone").toString());
}

// Each line as the catalogue adds it, brought to the quantity and discount it had.
void KolomKendaraan::pilihKendaraanAmbil() {
    // Takes the attempt out of ambilKendaraan_ while reading it, so a later lookup lists its
    // results normally. The caller must have checked that one is waiting, as the optional is
    // dereferenced directly.
    const IsiBuatWo isi = *std::exchange(ambilKendaraan_, std::nullopt);
    const QString plat = plat::kunciPlat(isi.kendaraan.objek().value(u"plate").toString());
    const auto k = std::find_if(hasil_.cbegin(), hasil_.cend(), [&](const KendaraanPelanggan &v) {
        // A registered vehicle is matched by its server id, a new one by its plate's key on both
        // sides, so a different way of writing the same plate doesn't prevent the match.
        return isi.idKendaraan ? v.idServer == isi.idKendaraan : plat::kunciPlat(v.plat) == plat;
    });
    if (k == hasil_.cend()) {
        // Not found again: the results stay for the user to choose.
        mencari_ = false;
        bersama_.segarkan();
        return;
    }
    // The odometer is the one typed, not the vehicle's last record: it is what the attempt
    // sent, and what the check of a doubtful save compares.
    const QString odometer = odo_.edit->text();
    pilihKendaraan(*k);
    odo_.edit->setText(odometer);
    // pilihKendaraan refreshed with the recorded reading; this second refresh brings the
    // odometer's warning in line with the one put back.
    bersama_.segarkan();
}

// Still in doubt, the server is read at once: found, the dialog closes with the work order
// and says so; may be, the user is asked; not there, the input waits here to be sent. Found
// not recorded by an earlier check, the input is only given back.

} // namespace dialog_wo_baru
