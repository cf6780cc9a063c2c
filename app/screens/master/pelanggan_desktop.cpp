/*
 * Builds the customer page from a table, a row of status chips and a form. The table is driven by
 * callbacks in its set-up: a load asks the repository for one page with the current search and
 * status, and turns the records into rows that carry their own copies. A row or the new button
 * opens the form, which keeps the tier id and the customer type beside its widgets and gathers
 * them all into one input for saving, checking and merging. One guard held by the form carries its
 * writes, so its saves, deletions and checks share the same state.
 */
#include "screens/master/pelanggan_desktop.h"

#include "data/api/master_repo.h"
#include "data/api/sesi.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/master/daftar_master.h"
#include "screens/master/form_master.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

using daftar_master::Baris;
using form_master::KerangkaForm;
using Penutup = dialog_standar::Penutup<QString>;

// The type value that means a company. The icon, the switch and the merge label treat other values
// as a person, but the form keeps the string it was given and sends that back.
const QString perusahaan = QStringLiteral("perusahaan");

using rakit::palet;

void gambarOrang(QPainter &p) {
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // Angles count in sixteenths of a degree, so 180 * 16 is a half turn: the upper half of the
    // ellipse, from y 14 down to its middle at 20, which forms the shoulders.
    p.drawArc(QRectF(4.5, 14, 15, 12), 0, 180 * 16);
}

void gambarGedung(QPainter &p) {
    p.drawRect(QRectF(5, 3.5, 10, 17));
    p.drawPolyline(QPolygonF({QPointF(15, 9), QPointF(19.5, 9), QPointF(19.5, 20.5)}));
    p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
    // Three floors with two windows apiece, drawn as strokes half a unit long.
    for (const qreal y : {7.5, 11.5, 15.5}) {
        p.drawLine(QPointF(8, y), QPointF(8.5, y));
        p.drawLine(QPointF(11.5, y), QPointF(12, y));
    }
}

// A customer's name after the icon of its type.
class SelNama : public QWidget {
public:
    explicit SelNama(QWidget *induk)
        : QWidget(induk) {
        auto *baris = new QHBoxLayout(this);
        // The left 24 pixels stay free of the label: 16 for the icon that paintEvent draws there
        // and 8 as a gap.
        baris->setContentsMargins(24, 0, 0, 0);
        nama_ = daftar_master::teks(this, false, true);
        baris->addWidget(nama_, 1);
    }

    void isi(const PelangganMaster &p) {
        daftar_master::isiTeks(nama_, p.nama);
        // The label takes care of its own text, so a repaint is needed only when the icon changes,
        // and only of its strip. A new cell starts as a person, which is also what paintEvent
        // draws for `gedung_` false, so a first person needs no update.
        if (const bool gedung = p.tipe == perusahaan; gedung != gedung_) {
            gedung_ = gedung;
            update(QRect(0, 0, 24, height()));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        ikon_garis::lukis(p, QRectF(0, (height() - 16) / 2.0, 16, 16), palet().teksKedua,
                          gedung_ ? gambarGedung : gambarOrang);
    }

private:
    QWidget *nama_;
    bool gedung_ = false;
};

// "Aktif" on green or "Nonaktif" on red, in a pill at the cell's left.
class Pil : public QWidget {
public:
    explicit Pil(QWidget *induk)
        : QWidget(induk) {
        // Set on the widget itself, so that sizeHint and paintEvent measure with the same font.
        setFont(AppTheme::font(11, 700));
    }

    void isi(bool aktif) {
        if (aktif == aktif_)
            return;
        aktif_ = aktif;
        update();
    }

    QSize sizeHint() const override {
        // Measured on the longer word, so the cell asks for the same width in both states;
        // paintEvent fits the pill to the word shown. The 20 is 10 pixels on either side of the
        // text.
        return {fontMetrics().horizontalAdvance(QStringLiteral("Nonaktif")) + 20,
                fontMetrics().height() + 4};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Aksen &a = aktif_ ? Aksen::hijau() : Aksen::merah();
        const QString teks = aktif_ ? QStringLiteral("Aktif") : QStringLiteral("Nonaktif");
        const int tinggi = fontMetrics().height() + 4;
        // Centred by height only: in a cell 40 high with a pill of 18, it starts at y 11.
        const QRect kotak(0, (height() - tinggi) / 2, fontMetrics().horizontalAdvance(teks) + 20,
                          tinggi);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(a.lembut);
        p.drawRoundedRect(kotak, 10, 10);
        p.setPen(a.tua);
        p.drawText(kotak, Qt::AlignCenter, teks);
    }

private:
    bool aktif_ = true;
};

// The order is a contract: isiSel reaches the cells by index and casts two of them by position,
// and the columns in konfig() name them in the same order. A column added or moved has to change
// in all three places.
QList<QWidget *> buatSel(QWidget *induk) {
    using daftar_master::teks;
    return {teks(induk), new SelNama(induk), teks(induk), teks(induk), teks(induk), new Pil(induk)};
}

void isiSel(const QList<QWidget *> &sel, const PelangganMaster &p) {
    daftar_master::isiTeks(sel[0], p.kode);
    // The cast is unchecked and relies on buatSel having put a SelNama at 1 and a Pil at 5.
    static_cast<SelNama *>(sel[1])->isi(p);
    daftar_master::isiTeks(sel[2], p.telepon);
    // A customer without a tier gets an empty cell. The text is written even then, since the same
    // cell may have shown another customer before.
    daftar_master::isiTeks(sel[3], p.tier.value_or(QString()));
    daftar_master::isiTeks(sel[4], QString::number(p.jumlahKendaraan));
    static_cast<Pil *>(sel[5])->isi(p.aktif);
}

QPlainTextEdit *duaBaris(form_master::Bidang *tempat, const QString &kunci) {
    auto *m = tempat->taruh(new QPlainTextEdit(tempat));
    m->setObjectName(kunci);
    // Tab moves on to the next field, as in the single-line ones, where a plain text edit would
    // otherwise insert a tab character.
    m->setTabChangesFocus(true);
    const int baris = m->fontMetrics().lineSpacing();
    // Room for two lines plus 30 pixels for what surrounds the text: with a line spacing of 17 the
    // field is 64 high. Longer text scrolls.
    m->setFixedHeight(2 * baris + 30);
    return m;
}

// The form for one customer: with `p_` set it edits that record, with `p_` empty it makes a new
// one. That one test decides the title, the delete button, the id sent and where the first values
// come from.
class FormPelanggan : public KerangkaForm {
public:
    FormPelanggan(std::optional<PelangganMaster> p, Penutup penutup)
        : KerangkaForm(
              {.judul = p ? QStringLiteral("Ubah pelanggan") : QStringLiteral("Pelanggan baru"),
               .lebar = 520,
               .kunciGalat = QStringLiteral("pel-galat"),
               .kunciSimpan = QStringLiteral("pel-simpan"),
               .kunciHapus = QStringLiteral("pel-hapus"),
               .tampilHapus = p.has_value() && pelanggan_desktop::penggunaHapusIzin(),
               .tanyaHapus = QStringLiteral("Hapus pelanggan %1?").arg(p ? p->nama : QString()),
               .teksHapus = QStringLiteral(
                   "Pelanggan terhapus permanen. Pelanggan yang masih punya kendaraan atau "
                   "riwayat transaksi tidak bisa dihapus.")},
              std::move(penutup))
        , p_(std::move(p)) {
        // The widgets must exist before isiDari writes into them. An existing customer fills the
        // form from its record; a new form asks the guard for an earlier attempt to take over and
        // is otherwise left blank.
        bangun();
        if (p_)
            isiDari(master_repo::isiRekaman(*p_));
        else
            ambilAlih(penjaga_, [this](const IsiPelanggan &i) { isiDari(i); });
        nama_->setFocus();
        // Opened for its delete button alone: an edit would go out without the right.
        if (p_)
            aturBolehSimpan(sesi::bisaIzin(QStringLiteral("pelanggan.update")));
        // The tiers arrive after the form is up, so this runs later than isiDari above and maybe
        // after the user has begun to type.
        form_master::isiNanti(this, master_repo::masterRepo()->tipePelanggan(),
                              [this](const QList<Pilihan> &daftar) {
                                  // The first tier is only a default for when none is held. With
                                  // tiers 3 and 5 read, a customer on 5 stays on 5, while a new
                                  // form without an attempt gets 3.
                                  if (!idTier_ && !daftar.isEmpty())
                                      idTier_ = daftar.first().id;
                                  form_master::isiPilihan(tier_, daftar, idTier_);
                              });
    }

private:
    void bangun() {
        using form_master::bidang;
        using form_master::medan;
        QVBoxLayout *b = kolomBidang();
        nama_ = medan(bidang(b, QStringLiteral("Nama *")), QStringLiteral("pel-nama"));
        form_master::kapitalkanKetikan(nama_, true);
        hp_ = medan(bidang(b, QStringLiteral("Nomor HP / WhatsApp *")), QStringLiteral("pel-hp"),
                    QStringLiteral("mis. 0812 3456 7890"));
        hp_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        auto *jenis = new QWidget(b->parentWidget());
        auto *kolom = new QVBoxLayout(jenis);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(5);
        auto *judulJenis = new QLabel(QStringLiteral("Jenis pelanggan"), jenis);
        AppTheme::aturTeks(judulJenis, 12, 600, palet().teksKedua);
        kolom->addWidget(judulJenis);
        // Side 0 is a person and side 1 a company, the same numbering aturTipe uses to show the
        // type.
        jenis_ = new SakelarDua(
            {QStringLiteral("Perorangan"), QStringLiteral("pel-jenis-individu"), gambarOrang},
            {QStringLiteral("Perusahaan"), QStringLiteral("pel-jenis-perusahaan"), gambarGedung},
            [this](int i) { aturTipe(i == 0 ? QStringLiteral("individu") : perusahaan); }, jenis);
        jenis_->setObjectName(QStringLiteral("pel-jenis"));
        jenis_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Has to follow the assignment of `jenis_`, because aturTipe calls the switch to show the
        // side.
        aturTipe(tipe_);
        kolom->addWidget(jenis_, 0, Qt::AlignLeft);
        b->addWidget(jenis);
        tier_ = form_master::pilihan(bidang(b, QStringLiteral("Tipe pelanggan *")),
                                     QStringLiteral("pel-tier"));
        // `activated` comes only from the user's own choice. The index changes made by isiDari
        // must not end up here: before the tiers are read the index is -1, whose data would turn
        // the held id into 0.
        connect(tier_, &QComboBox::activated, this,
                [this](int i) { idTier_ = tier_->itemData(i).toLongLong(); });
        alamat_ = duaBaris(bidang(b, QStringLiteral("Alamat")), QStringLiteral("pel-alamat"));
        catatan_ = duaBaris(bidang(b, QStringLiteral("Catatan")), QStringLiteral("pel-catatan"));
    }

    // The one place where the type changes, so that the value sent and the side shown stay
    // together, whether the user, a record or a merge sets it.
    void aturTipe(const QString &tipe) {
        tipe_ = tipe;
        jenis_->tampilkan(tipe_ == perusahaan ? 1 : 0);
    }

    // The fields from a customer's input: the customer edited, or an attempt taken over.
    // The tier shows once the tiers are read, when it is among them.
    void isiDari(const IsiPelanggan &i) {
        nama_->setText(i.nama);
        hp_->setText(i.telepon);
        aturTipe(i.tipe);
        idTier_ = i.idTier;
        // While the box is still empty findData gives -1 and nothing is selected. The id is held
        // in `idTier_` all the same, so it is neither lost nor dependent on what the box shows.
        tier_->setCurrentIndex(tier_->findData(i.idTier));
        alamat_->setPlainText(i.alamat);
        catatan_->setPlainText(i.catatan);
    }

    // Gives the first problem only, with the field it belongs to, in the order of the form: name,
    // phone, tier. No value means the input may go out.
    std::optional<form_master::GalatIsi> galatIsi() const override {
        if (nama_->text().trimmed().isEmpty())
            return form_master::GalatIsi{QStringLiteral("Nama pelanggan wajib diisi."), nama_};
        // Counts digits and passes over spaces, dashes and a plus sign. "0812 3456 7890" has 12
        // and passes; "+62 812 34" has 7 and is refused, though it is 10 characters long.
        qsizetype digit = 0;
        for (const QChar c : hp_->text())
            digit += c.isDigit() ? 1 : 0;
        if (digit < 8)
            return form_master::GalatIsi{QStringLiteral("Nomor HP wajib diisi (minimal 8 digit)."),
                                         hp_};
        if (!idTier_)
            return form_master::GalatIsi{QStringLiteral("Pilih tipe pelanggan."), tier_};
        return std::nullopt;
    }

    // With a tier held: the checks ask for one before any write.
    IsiPelanggan isi() const {
        // An edit sends the id of its record. A new customer has none of its own, so the id comes
        // from idDipilih() of the base form, if it gives one.
        return {.id = p_ ? std::optional<qint64>(p_->id) : idDipilih(),
                .nama = nama_->text(),
                .telepon = hp_->text(),
                .idTier = idTier_.value_or(0),
                .tipe = tipe_,
                .alamat = alamat_->toPlainText(),
                .catatan = catatan_->toPlainText()};
    }

    // Hands over the record being edited, the guard and the input as it stands now. The last
    // callback is for a fresher copy of the record: it goes to ambilSegar, which merges it into
    // the open form.
    QCoro::Task<form_master::Akhir> kirimSimpan(bool baru) override {
        return form_master::simpanSalinan<PelangganMaster>(
            this, p_, penjaga_, isi(), baru, &tawaran,
            [this](const PelangganMaster &segar) { ambilSegar(segar); });
    }
    // Another desk's copy: the user's edit applied to it, its values under what it changed.
    void ambilSegar(const PelangganMaster &p) {
        // isi() is evaluated before the call, so the user's edits are captured before the callback
        // overwrites the fields. The list ties a field key to its widget and to the fresh value as
        // readable text: the tier by name, the type by its label, a missing address or note as
        // empty. A field added to the form needs its entry here too.
        ambilSalinan<PelangganMaster>(
            p_, p, isi(), [this](const IsiPelanggan &i) { isiDari(i); },
            {{"name", nama_, p.nama},
             {"phone", hp_, p.telepon},
             {"tier_id", tier_, p.tier.value_or(QString())},
             {"customer_type", jenis_,
              p.tipe == perusahaan ? QStringLiteral("Perusahaan") : QStringLiteral("Perorangan")},
             {"address", alamat_, p.alamat.value_or(QString())},
             {"note", catatan_, p.catatan.value_or(QString())}});
    }
    // Dereferences `p_` unasked: `tampilHapus` is set only when there is a customer, so a new form
    // offers no deletion.
    QCoro::Task<form_master::Akhir> kirimHapus() override {
        return form_master::akhirDari(penjaga_.simpan({.hapus = *p_}), &tawaran);
    }
    // Checks with the fields as they are at this moment, built anew by isi(), so an edit made
    // since the last attempt is included.
    QCoro::Task<std::optional<form_master::Akhir>> periksaSekarang() override {
        return form_master::akhirPeriksa(penjaga_.periksaSekarang({.simpan = isi()}), &tawaran);
    }
    void lupakan() override { penjaga_.lupakan(); }

    // What the question shows of a customer that may be the one just saved.
    static form_master::Tawaran tawaran(const PelangganMaster &p) {
        // A customer without a code is labelled by name instead, so that the choice still has
        // something to show. The phone number doubles as the search text.
        return {.id = p.id,
                .kode = p.kode.isEmpty() ? p.nama : p.kode,
                .uraian = p.nama + QStringLiteral(" · ") + p.telepon,
                .cari = p.telepon};
    }

    std::optional<PelangganMaster> p_;
    // Lives as long as the form. Taking over an attempt, saving, deleting, checking and forgetting
    // all go through this one object, since a second guard would not know what the first had
    // started.
    master_repo::PenjagaRekaman<PelangganMaster> penjaga_ =
        master_repo::penjagaRekaman<PelangganMaster>();
    // Matches side 0 of the switch, so a new form sends what it shows even if the switch is never
    // touched.
    QString tipe_ = QStringLiteral("individu");
    std::optional<qint64> idTier_;
    QLineEdit *nama_ = nullptr;
    QLineEdit *hp_ = nullptr;
    QComboBox *tier_ = nullptr;
    SakelarDua *jenis_ = nullptr;
    QPlainTextEdit *alamat_ = nullptr;
    QPlainTextEdit *catatan_ = nullptr;
};

// Both callbacks hold their own copy of the customer, so a row does not depend on the page's list
// staying alive. The form therefore opens on the values read with the page.
Baris barisPelanggan(const PelangganMaster &p) {
    return {.id = p.id,
            .nama = p.nama,
            .aktif = p.aktif,
            .isiSel = [p](const QList<QWidget *> &sel) { isiSel(sel, p); },
            .buka =
                [p](QWidget *konteks) {
                    return pelanggan_desktop::tampilkanFormPelanggan(konteks, p);
                }};
}

// The one source for the chips and the filter: a chip's index is the index here, so new entries
// need no other change. No value stands for all customers. Being static, the list can be returned
// by reference.
const QList<std::pair<QString, std::optional<QString>>> &saringStatus() {
    static const QList<std::pair<QString, std::optional<QString>>> daftar{
        {QStringLiteral("Semua"), std::nullopt},
        {QStringLiteral("Aktif"), QStringLiteral("aktif")},
        {QStringLiteral("Nonaktif"), QStringLiteral("nonaktif")}};
    return daftar;
}

// The object names come out as "filter-pelanggan-semua", "filter-pelanggan-aktif" and
// "filter-pelanggan-nonaktif".
QList<BarisChip::Isi> chipStatus() {
    QList<BarisChip::Isi> isi;
    for (const auto &[teks, nilai] : saringStatus())
        isi.append(
            {teks, QStringLiteral("filter-pelanggan-") + nilai.value_or(QStringLiteral("semua"))});
    return isi;
}

} // namespace

PelangganDesktop::PelangganDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , p_(std::move(pengguna)) {
    setObjectName(QStringLiteral("halaman-pelanggan"));
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    daftar_ = new daftar_master::DaftarMaster(konfig(), nullptr, this);
    kolom->addWidget(daftar_);
    chip_ = new BarisChip([this](int i) { pilihStatus(i); }, QStringLiteral("filter-pelanggan"),
                          nullptr);
    chip_->aturRataKanan(false);
    daftar_->aturChip(chip_);
    // Chip 0 is "Semua", which agrees with `status_` starting without a value.
    chip_->atur(chipStatus(), 0);
    // The rights of a refreshed user; the rows, page, search and filter stay.
    sesi::ikutiPenyegaran(this, p_, [this] { daftar_->aturKonfig(konfig()); });
    // The first load comes last in the set-up, with list, chips and filter in place.
    daftar_->muatUlang();
    // A constructor cannot wait for a coroutine, so the work on pending customer entries is
    // started here and runs on by itself.
    tugas::jalankan(
        dialog_ragu::selesaikanTertunda(this, {master_repo::jenisJurnal<PelangganMaster>()}));
}

// Reads the rights at the moment of the call and stores them as plain flags, which is why a
// refreshed user needs a new set-up.
daftar_master::Konfig PelangganDesktop::konfig() {
    const bool bisaUbah = p_.bisa(QStringLiteral("pelanggan.update"));
    // Deleting happens inside the form, so that right alone must open it too. A user with only the
    // delete right can open a row but not switch its status, and the form then locks saving.
    const bool bisaBuka = bisaUbah || p_.bisa(QStringLiteral("pelanggan.delete"));
    const bool bisaBuat = p_.bisa(QStringLiteral("pelanggan.create"));
    return {
        .judul = QStringLiteral("Pelanggan"),
        .benda = QStringLiteral("pelanggan"),
        .hintCari = QStringLiteral("Cari nama atau nomor HP"),
        .labelBaru = bisaBuat ? QStringLiteral("Pelanggan Baru") : QString(),
        .kunciBaru = QStringLiteral("pelanggan-baru"),
        .kunciBaris = QStringLiteral("baris-pelanggan-"),
        .kunciAktif = QStringLiteral("aktif-pelanggan-"),
        .kunciUbah = QStringLiteral("ubah-pelanggan-"),
        .teksKosong =
            QStringLiteral("Belum ada pelanggan yang cocok. Tambahkan lewat \"Pelanggan Baru\"."),
        .kolom = {{QStringLiteral("KODE"), 80},
                  {QStringLiteral("NAMA")},
                  {QStringLiteral("NOMOR HP"), 140},
                  {QStringLiteral("TIPE"), 130},
                  {QStringLiteral("KENDARAAN"), 100},
                  {QStringLiteral("STATUS"), 100}},
        .buatSel = &buatSel,
        .bisaStatus = bisaUbah,
        .bisaBuka = bisaBuka,
        .muat =
            [this](int h, QString cari) {
                // `status_` is read at each load, not when the set-up is made, so a new filter
                // needs only a reload.
                return daftar_master::keHalaman<PelangganMaster>(
                    master_repo::masterRepo()->daftarPelanggan(h, std::move(cari), status_),
                    &barisPelanggan);
            },
        .ubahStatus = [](qint64 id) { return master_repo::masterRepo()->ubahStatusPelanggan(id); },
        .bukaBaru =
            [](QWidget *konteks) {
                return pelanggan_desktop::tampilkanFormPelanggan(konteks, std::nullopt);
            },
    };
}

// The status must be set before the reload, which reads it. Index 2 gives "nonaktif"; an index
// outside the list falls back to no filter.
void PelangganDesktop::pilihStatus(int i) {
    const auto &daftar = saringStatus();
    status_ = i >= 0 && i < daftar.size() ? daftar[i].second : std::nullopt;
    chip_->atur(chipStatus(), i);
    daftar_->muatUlang();
}

namespace pelanggan_desktop {

// Without a customer the form opens for a new one; both the rows and the new button come through
// here.
QCoro::Task<std::optional<QString>> tampilkanFormPelanggan(QWidget *konteks,
                                                           std::optional<PelangganMaster> p) {
    return form_master::bukaForm<FormPelanggan>(konteks, std::move(p));
}

// Asks the session directly and not the page's `p_`, since the form is opened by free functions
// that have no page at hand.
bool penggunaHapusIzin() {
    return sesi::bisaIzin(QStringLiteral("pelanggan.delete"));
}

} // namespace pelanggan_desktop
