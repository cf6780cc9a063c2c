/*
 * Shows the catalogue page, where a switch swaps between a list of services and a list of parts,
 * and supplies the forms that create, edit and delete their records. Each list is one template
 * filled from a Jenis description, which supplies its columns, cell builders, loader and form
 * opener. Rows come through master_repo, are turned into Baris, and open a form by way of
 * bukaBaris. A form keeps the record it edits in an optional, empty for a new one, and sends its
 * input through a guard object that saving, deleting and checking share.
 */
#include "screens/master/katalog_desktop.h"

#include "data/api/master_repo.h"
#include "data/api/sesi.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/master/daftar_master.h"
#include "screens/master/form_master.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/kendali.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using daftar_master::Baris;
using daftar_master::Kolom;
using form_master::KerangkaForm;
using Penutup = dialog_standar::Penutup<QString>;

using rakit::palet;

// A spanner, on the 24-unit grid.
void gambarKunci(QPainter &p) {
    // The arc lies in a 9 by 9 square centred on (16.5, 7.5). It starts at 120 degrees and sweeps
    // 300 counter-clockwise to end at 60, so the open jaw is the 60-degree gap at the top. arcTo
    // joins the current point to the arc's start with a line, hence the moveTo close to that
    // start, about (14.25, 3.6).
    QPainterPath kepala;
    kepala.moveTo(14.5, 3.5);
    kepala.arcTo(QRectF(12, 3, 9, 9), 120, 300);
    p.drawPath(kepala);
    // The handle starts just inside the ring: (13.5, 10.5) is about 4.2 units from the centre and
    // the radius is 4.5, so the two strokes meet without a gap.
    p.drawLine(QPointF(13.5, 10.5), QPointF(4.5, 19.5));
}

// A closed box with the tape over its lid.
void gambarKotak(QPainter &p) {
    // The outline is a hexagon around (12, 12). The polyline and the line below both meet at that
    // centre, which makes the three visible faces of the box.
    p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(20.5, 7.5), QPointF(20.5, 16.5),
                             QPointF(12, 21), QPointF(3.5, 16.5), QPointF(3.5, 7.5)}));
    p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(12, 12), QPointF(20.5, 7.5)}));
    p.drawLine(QPointF(12, 12), QPointF(12, 21));
}

// `izinHapus`: the delete right of the active user.
bool izinHapus() {
    return sesi::bisaIzin(QStringLiteral("katalog.delete"));
}

QString pecahan(double x) {
    return format::persenTeks(x);
}

// ---- cells -----------------------------------------------------------------------------------

// A part's stock, in the colour of its level.
void isiStok(QWidget *sel, const PartMaster &p) {
    // The cast is unchecked, so `sel` must be the QLabel that buatSelPart puts in the last place.
    // Another widget type there would be undefined behaviour.
    auto *l = static_cast<QLabel *>(sel);
    QString teks = QString::number(p.stok);
    if (p.satuan && !p.satuan->isEmpty())
        teks += QLatin1Char(' ') + *p.satuan;
    l->setText(teks);
    // The object name follows the part shown, so it is set again on each fill along with the text.
    l->setObjectName(QStringLiteral("stok-katalog-%1").arg(p.id));
    // The order of the tests matters: an empty stock takes the error colour before the minimum is
    // looked at. With a minimum of 5, a stock of 0 is in the error colour, 5 in the warning colour
    // and 6 in the normal one. With a minimum of 0 the warning colour cannot occur.
    const QColor warna = p.stok <= 0           ? palet().galat
                         : p.stok <= p.stokMin ? palet().peringatan
                                               : palet().teks;
    // Restyling is skipped when the label already has the colour, so refilling a cell with a part
    // of the same level changes just its text.
    if (l->palette().color(QPalette::WindowText) != warna)
        AppTheme::aturTeks(l, 13, 700, warna);
}

// A part's name over its brand, when it has one.
class SelNamaPart : public QWidget {
public:
    explicit SelNamaPart(QWidget *induk)
        : QWidget(induk) {
        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(0, 6, 0, 6);
        kolom->setSpacing(1);
        nama_ = daftar_master::teks(this, false, true);
        kolom->addWidget(nama_);
        merek_ = daftar_master::teks(this, true);
        kolom->addWidget(merek_);
    }

    void isi(const PartMaster &p) {
        daftar_master::isiTeks(nama_, p.nama);
        const bool adaMerek = p.merek && !p.merek->isEmpty();
        if (adaMerek)
            daftar_master::isiTeks(merek_, *p.merek);
        // Visibility is set both ways on each fill. A cell that showed a branded part and is
        // refilled with one without a brand still holds the old text, and hiding the label keeps
        // it out of sight.
        merek_->setVisible(adaMerek);
    }

private:
    QWidget *nama_;
    QWidget *merek_;
};

// The order of these columns is a contract with buatSelJasa and isiSelJasa: all three list six
// entries in the same order, and a column added here needs a cell and a text there.
QList<Kolom> kolomJasa() {
    return {{QStringLiteral("KODE"), 90},         {QStringLiteral("NAMA")},
            {QStringLiteral("KATEGORI"), 150},    {QStringLiteral("TARIF MOBIL"), 120},
            {QStringLiteral("TARIF MOTOR"), 120}, {QStringLiteral("KOMISI"), 100}};
}

QList<QWidget *> buatSelJasa(QWidget *induk) {
    using daftar_master::teks;
    return {teks(induk, true), teks(induk, false, true), teks(induk), teks(induk), teks(induk),
            teks(induk)};
}

// One text per cell, in column order. A tariff below 1 comes out as "-", and a service without a
// category gets an empty text.
void isiSelJasa(const QList<QWidget *> &sel, const JasaMaster &j) {
    daftar_master::isiTeks(sel, {j.kode, j.nama, j.kategori.value_or(QString()),
                                 katalog_desktop::tarif(j.hargaMobil),
                                 katalog_desktop::tarif(j.hargaMotor), katalog_desktop::komisi(j)});
}

// `hargaBeli` decides whether the purchase price has a column. The same value must reach
// buatSelPart and isiSelPart, or cells and headings shift against each other; jenisPart passes one
// flag to all three.
QList<Kolom> kolomPart(bool hargaBeli) {
    QList<Kolom> k{
        {QStringLiteral("SKU"), 110}, {QStringLiteral("NAMA")}, {QStringLiteral("KATEGORI"), 140}};
    if (hargaBeli)
        k.append({QStringLiteral("HARGA BELI"), 110});
    k.append({QStringLiteral("HARGA JUAL"), 110});
    k.append({QStringLiteral("STOK"), 90});
    return k;
}

QList<QWidget *> buatSelPart(QWidget *induk, bool hargaBeli) {
    using daftar_master::teks;
    // The second cell is a SelNamaPart and the last a plain QLabel. isiSelPart and isiStok cast
    // back to these types by position, so neither may move without changing the fill as well.
    QList<QWidget *> sel{teks(induk, true), new SelNamaPart(induk), teks(induk)};
    if (hargaBeli)
        sel.append(teks(induk));
    sel.append(teks(induk, false, true));
    auto *stok = new QLabel(induk);
    stok->setTextFormat(Qt::PlainText);
    AppTheme::aturTeks(stok, 13, 700, palet().teks);
    sel.append(stok);
    return sel;
}

void isiSelPart(const QList<QWidget *> &sel, const PartMaster &p, bool hargaBeli) {
    daftar_master::isiTeks(sel[0], p.sku);
    static_cast<SelNamaPart *>(sel[1])->isi(p);
    daftar_master::isiTeks(sel[2], p.kategori.value_or(QString()));
    // The index runs on past the optional column. With the purchase price the cells are 3 for
    // purchase, 4 for selling and 5 for stock; without it, selling is 3 and stock is 4.
    qsizetype i = 3;
    if (hargaBeli)
        daftar_master::isiTeks(sel[i++], format::rupiah(p.hargaBeli));
    daftar_master::isiTeks(sel[i++], format::rupiah(p.hargaJual));
    isiStok(sel[i], p);
}

// ---- the forms -------------------------------------------------------------------------------

QLineEdit *medanRibuan(KerangkaForm *form, form_master::Bidang *tempat, const QString &kunci) {
    // The validator limits what can be typed, while the rule given to aturanAngka judges the text
    // as a whole. Both deal in thousands-grouped amounts, which is also how aturRupiah writes a
    // value and bacaRupiah reads it back.
    QLineEdit *m = form_master::medan(tempat, kunci);
    m->setValidator(form->ribuanUntuk(m));
    form->aturanAngka(m, ribuan::galatRibuan);
    form_master::pasangImbuhan(m, QStringLiteral("Rp "), true);
    return m;
}

// An amount or a count in its field; `nolKosong`: 0 leaves the field empty.
void aturRupiah(QLineEdit *m, qint64 nilai, bool nolKosong = true) {
    // With the default flag 0 gives an empty field, and with `nolKosong` false it gives the
    // formatted 0. A negative amount follows the same path as 0.
    m->setText(nilai >= 1 || !nolKosong ? format::angka(nilai) : QString());
}
// Writes a count without thousands separators; 0 and below leave the field empty, which bacaStok
// takes as 0 again when it gets no value.
void aturAngka(QLineEdit *m, qint64 nilai) {
    m->setText(nilai >= 1 ? QString::number(nilai) : QString());
}

// Text that yields no amount counts as 0, so callers cannot tell an empty field from an unreadable
// one here. The rule set in medanRibuan is what reports unreadable text.
qint64 bacaRupiah(const QLineEdit *m) {
    return ribuan::nominal(m->text()).value_or(0);
}

// Judges with the same desimal::stok limits that bacaStok reads with, so the message under a field
// and the number sent from it cannot follow different rules.
std::optional<QString> galatStok(const QString &teks) {
    return desimal::bacaBulat(desimal::stok, teks).galat;
}

qint64 bacaStok(const QLineEdit *m) {
    return desimal::bacaBulat(desimal::stok, m->text()).nilai.value_or(0);
}

// The drop-down of categories or units: it keeps the held id when that is not offered.
struct Pilih {
    // Set by pasang, which must run before isi or pilih, since both hand this pointer to
    // isiPilihan.
    QComboBox *kotak = nullptr;
    // This id is what gets saved, not the row shown in the box. It can be set before the options
    // have arrived, and isi then applies it to them.
    std::optional<qint64> id;
    QList<Pilihan> opsi;

    void pasang(form_master::Bidang *tempat, const QString &kunci) {
        kotak = form_master::pilihan(tempat, kunci);
        // `activated` fires for a choice by the user and not for changes made in code, so
        // refilling the box cannot overwrite the held id. The lambda keeps `this`, so a Pilih must
        // stay at one address once set up; here each one is a member of its form.
        QObject::connect(kotak, &QComboBox::activated, kotak,
                         [this](int i) { id = kotak->itemData(i).toLongLong(); });
    }
    // Called when the options arrive, possibly after pilih. The held id is passed along so that
    // the stored choice survives the late fill.
    void isi(QList<Pilihan> baru) {
        opsi = std::move(baru);
        form_master::isiPilihan(kotak, opsi, id);
    }
    // Changes the held id and redraws with the options known so far. Before the options arrive
    // that list is empty, and the next isi shows the choice.
    void pilih(std::optional<qint64> baru) {
        id = baru;
        form_master::isiPilihan(kotak, opsi, id);
    }
};

// What the question shows of a part or service that may be the one just saved.
form_master::Tawaran tawaranPart(const PartMaster &p) {
    return {.id = p.id,
            .kode = p.sku,
            .uraian = p.nama + QStringLiteral(" · ") + format::rupiah(p.hargaJual),
            .cari = p.sku};
}

form_master::Tawaran tawaranJasa(const JasaMaster &j) {
    return {.id = j.id,
            .kode = j.kode,
            .uraian = j.nama + QStringLiteral(" · mobil ") + katalog_desktop::tarif(j.hargaMobil) +
                      QStringLiteral(", motor ") + katalog_desktop::tarif(j.hargaMotor),
            .cari = j.kode};
}

class FormPart : public KerangkaForm {
public:
    // The base is built first and reads `part` for its title and delete question; only then is
    // `part` moved into part_. The delete button needs both an existing part and the delete right,
    // which is read once as the form is built.
    FormPart(std::optional<PartMaster> part, Penutup penutup)
        : KerangkaForm(
              {.judul = part ? QStringLiteral("Ubah part") : QStringLiteral("Part baru"),
               .kunciGalat = QStringLiteral("part-galat"),
               .kunciSimpan = QStringLiteral("part-simpan"),
               .kunciHapus = QStringLiteral("part-hapus"),
               .tampilHapus = part.has_value() && izinHapus(),
               .tanyaHapus = QStringLiteral("Hapus part %1?").arg(part ? part->nama : QString()),
               .teksHapus = QStringLiteral(
                   "Part terhapus permanen. Part yang masih punya stok atau sudah dipakai "
                   "di transaksi tidak bisa dihapus; nonaktifkan saja.")},
              std::move(penutup))
        , part_(std::move(part)) {
        // The fields must exist before anything fills them: isiDari writes straight through the
        // pointers that bangun sets. An existing part fills the form from its record, while a new
        // one may take over an earlier attempt from the guard.
        bangun();
        if (part_)
            isiDari(master_repo::isiRekaman(*part_));
        else
            ambilAlih(penjaga_, [this](const IsiPart &i) { isiDari(i); });
        nama_->setFocus();
        // The options load after the form is filled. Category and unit ids are held in the Pilih
        // members meanwhile, so the form does not have to wait for either list.
        form_master::isiNanti(this, master_repo::masterRepo()->kategori(QStringLiteral("part")),
                              [this](QList<Pilihan> daftar) { kategori_.isi(std::move(daftar)); });
        form_master::isiNanti(this, master_repo::masterRepo()->satuan(),
                              [this](QList<Pilihan> daftar) {
                                  // A new part starts with the first unit offered. The test on the
                                  // held id protects a unit that came from an attempt taken over,
                                  // and an edited part without a unit stays without one.
                                  if (!part_ && !satuan_.id && !daftar.isEmpty())
                                      satuan_.id = daftar.first().id;
                                  satuan_.isi(std::move(daftar));
                              });
    }

private:
    // Builds the fields in the order they appear. part_ must already be settled, because it
    // decides the SKU hint, whether an opening stock is offered and where the shelf field stands.
    void bangun() {
        using form_master::bidang;
        using form_master::medan;
        QVBoxLayout *b = kolomBidang();
        nama_ = medan(bidang(b, QStringLiteral("Nama part *")), QStringLiteral("part-nama"));
        form_master::kapitalkanKetikan(nama_, true);
        form_master::Berdampingan kode(b);
        sku_ = medan(kode.bidang(QStringLiteral("SKU"),
                                 part_ ? QStringLiteral("SKU tidak bisa diubah") : QString()),
                     QStringLiteral("part-sku"), QStringLiteral("Kosong = dibuat otomatis"));
        form_master::kapitalkanKetikan(sku_, false);
        barcode_ = medan(kode.bidang(QStringLiteral("Barcode")), QStringLiteral("part-barcode"));
        form_master::Berdampingan golongan(b);
        kategori_.pasang(golongan.bidang(QStringLiteral("Kategori")),
                         QStringLiteral("part-kategori"));
        satuan_.pasang(golongan.bidang(QStringLiteral("Satuan")), QStringLiteral("part-satuan"));
        merek_ = medan(bidang(b, QStringLiteral("Merek")), QStringLiteral("part-merek"));
        form_master::kapitalkanKetikan(merek_, true);
        form_master::Berdampingan harga(b);
        beli_ = medanRibuan(this, harga.bidang(QStringLiteral("Harga beli")),
                            QStringLiteral("part-beli"));
        jual_ = medanRibuan(this, harga.bidang(QStringLiteral("Harga jual *")),
                            QStringLiteral("part-jual"));
        form_master::Berdampingan stok(b);
        min_ = medan(stok.bidang(QStringLiteral("Stok minimum")), QStringLiteral("part-min"));
        aturanAngka(min_, galatStok);
        // An existing part gets no opening stock field, so awal_ stays null and the shelf takes
        // the place beside the minimum. The null pointer is what isiDari, isi and penawar later
        // test for.
        if (part_) {
            rak_ = medan(stok.bidang(QStringLiteral("Lokasi rak")), QStringLiteral("part-rak"));
        } else {
            awal_ = medan(stok.bidang(QStringLiteral("Stok awal"),
                                      QStringLiteral("Mengisi stok cabang Anda")),
                          QStringLiteral("part-awal"));
            aturanAngka(awal_, galatStok);
            rak_ = medan(bidang(b, QStringLiteral("Lokasi rak")), QStringLiteral("part-rak"));
        }
        // The server keeps a part's SKU: an edit here would be dropped unseen.
        sku_->setReadOnly(part_.has_value());
    }

    // The fields from a part's input: the part edited, or an attempt taken over. A stored
    // part shows its selling price even when it is 0.
    void isiDari(const IsiPart &i) {
        nama_->setText(i.nama);
        sku_->setText(i.sku.value_or(QString()));
        barcode_->setText(i.barcode);
        kategori_.pilih(i.idKategori);
        satuan_.pilih(i.idSatuan);
        merek_->setText(i.merek);
        aturRupiah(beli_, i.hargaBeli);
        // The last argument is false for a stored part, so a selling price of 0 is written out,
        // while a new part leaves the field empty. Either way galatIsi refuses to save until the
        // price is above 0.
        aturRupiah(jual_, i.hargaJual, !part_);
        aturAngka(min_, i.stokMin);
        rak_->setText(i.lokasiRak);
        if (awal_)
            aturAngka(awal_, i.stokAwal);
    }

    // Returns the first problem together with the field it belongs to, or nothing when the input
    // may be sent. Only the name and the selling price are checked here; the number fields have
    // their own rules from aturanAngka.
    std::optional<form_master::GalatIsi> galatIsi() const override {
        if (nama_->text().trimmed().isEmpty())
            return form_master::GalatIsi{QStringLiteral("Nama part wajib diisi."), nama_};
        if (bacaRupiah(jual_) <= 0)
            return form_master::GalatIsi{QStringLiteral("Harga jual wajib diisi."), jual_};
        return std::nullopt;
    }

    // Gathers the fields into the input that saving, checking and merging all work from. It reads
    // the widgets at the moment of the call, so it must be taken before isiDari writes other
    // values into them.
    IsiPart isi() const {
        const QString sku = sku_->text();
        return {.id = part_ ? std::optional<qint64>(part_->id) : idDipilih(),
                .nama = nama_->text(),
                .sku = sku.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(sku),
                .barcode = barcode_->text(),
                .idKategori = kategori_.id,
                .idSatuan = satuan_.id,
                .merek = merek_->text(),
                .hargaBeli = bacaRupiah(beli_),
                .hargaJual = bacaRupiah(jual_),
                .stokMin = bacaStok(min_),
                .lokasiRak = rak_->text(),
                .stokAwal = awal_ ? bacaStok(awal_) : 0};
    }

    // A part found that is the one the input creates: its stock came from the opening stock
    // it was created with, and the server changes it only through stock movements.
    form_master::Penawar<PartMaster> penawar() const {
        // The opening stock and the new-or-edit flag are copied into the returned function, so it
        // does not reach back into the form and keeps the figure entered when it was made.
        const qint64 stokAwal = isi().stokAwal;
        return [stokAwal, baru = awal_ != nullptr](const PartMaster &p) {
            form_master::Tawaran t = tawaranPart(p);
            // Without a difference in stock the plain offer is enough. If the user entered 10 for
            // a new part and the part found holds 7, the note names both figures and the saved
            // message says that the stock stays at 7.
            if (!baru || stokAwal == p.stok)
                return t;
            const QString stok = format::angka(p.stok);
            t.catatan = QStringLiteral("Stok awal tidak bisa diubah setelah part dibuat: stok %1 "
                                       "sekarang %2, bukan %3.")
                            .arg(p.sku, stok, format::angka(stokAwal));
            t.teksTersimpan =
                QStringLiteral(
                    "Perubahan tersimpan ke %1. Stok awal tidak diubah: stoknya tetap %2.")
                    .arg(p.sku, stok);
            return t;
        };
    }

    // Gives the record, the guard and the current input to the shared save path. The last argument
    // is called with a newer copy of the part when the save path has one to hand over.
    QCoro::Task<form_master::Akhir> kirimSimpan(bool baru) override {
        return form_master::simpanSalinan<PartMaster>(
            this, part_, penjaga_, isi(), baru, penawar(),
            [this](const PartMaster &segar) { ambilSegar(segar); });
    }
    // Another desk's copy: the user's edit applied to it, its values under what it changed.
    void ambilSegar(const PartMaster &p) {
        // isi() is evaluated before ambilSalinan starts, so it holds what the user typed before
        // the callback refills the fields. Each entry ties a field key to its widget and to the
        // newer value as display text. A new editable field needs an entry here too.
        ambilSalinan<PartMaster>(part_, p, isi(), [this](const IsiPart &i) { isiDari(i); },
                                 {{"name", nama_, p.nama},
                                  {"barcode", barcode_, p.barcode.value_or(QString())},
                                  {"category_id", kategori_.kotak, p.kategori.value_or(QString())},
                                  {"unit_id", satuan_.kotak, p.satuan.value_or(QString())},
                                  {"brand", merek_, p.merek.value_or(QString())},
                                  {"cost_price", beli_, format::rupiah(p.hargaBeli)},
                                  {"sell_price", jual_, format::rupiah(p.hargaJual)},
                                  {"min_stock", min_, format::angka(p.stokMin)},
                                  {"shelf_location", rak_, p.lokasiRak.value_or(QString())}});
    }
    QCoro::Task<form_master::Akhir> kirimHapus() override {
        // Dereferences part_, so a part must be present. The delete button is shown on that
        // condition in the constructor.
        return form_master::akhirDari(penjaga_.simpan({.hapus = *part_}), penawar());
    }
    QCoro::Task<std::optional<form_master::Akhir>> periksaSekarang() override {
        return form_master::akhirPeriksa(penjaga_.periksaSekarang({.simpan = isi()}), penawar());
    }
    void lupakan() override { penjaga_.lupakan(); }

    // Empty while a new part is being entered. Its presence selects edit mode throughout the form:
    // title, delete button, read-only SKU, missing opening stock and the id that is sent.
    std::optional<PartMaster> part_;
    // One guard serves the whole life of the form, so that taking over an attempt, saving,
    // checking and forgetting all refer to the same state.
    master_repo::PenjagaRekaman<PartMaster> penjaga_ = master_repo::penjagaRekaman<PartMaster>();
    QLineEdit *nama_ = nullptr;
    QLineEdit *sku_ = nullptr;
    QLineEdit *barcode_ = nullptr;
    QLineEdit *merek_ = nullptr;
    QLineEdit *beli_ = nullptr;
    QLineEdit *jual_ = nullptr;
    QLineEdit *min_ = nullptr;
    QLineEdit *awal_ = nullptr;
    QLineEdit *rak_ = nullptr;
    Pilih kategori_;
    Pilih satuan_;
};

class FormJasa : public KerangkaForm {
public:
    // As with parts, the base reads `jasa` before it is moved into jasa_, and bangun runs before
    // the fields are filled.
    FormJasa(std::optional<JasaMaster> jasa, Penutup penutup)
        : KerangkaForm(
              {.judul = jasa ? QStringLiteral("Ubah jasa") : QStringLiteral("Jasa baru"),
               .kunciGalat = QStringLiteral("jasa-galat"),
               .kunciSimpan = QStringLiteral("jasa-simpan"),
               .kunciHapus = QStringLiteral("jasa-hapus"),
               .tampilHapus = jasa.has_value() && izinHapus(),
               .tanyaHapus = QStringLiteral("Hapus jasa %1?").arg(jasa ? jasa->nama : QString()),
               .teksHapus =
                   QStringLiteral("Jasa terhapus permanen. Jasa yang sudah dipakai di transaksi "
                                  "sebaiknya dinonaktifkan saja.")},
              std::move(penutup))
        , jasa_(std::move(jasa)) {
        bangun();
        if (jasa_)
            isiDari(master_repo::isiRekaman(*jasa_));
        else
            ambilAlih(penjaga_, [this](const IsiJasa &i) { isiDari(i); });
        nama_->setFocus();
        form_master::isiNanti(this, master_repo::masterRepo()->kategori(QStringLiteral("jasa")),
                              [this](QList<Pilihan> daftar) { kategori_.isi(std::move(daftar)); });
    }

private:
    void bangun() {
        using form_master::bidang;
        using form_master::medan;
        QVBoxLayout *b = kolomBidang();
        QWidget *isi = b->parentWidget();
        nama_ = medan(bidang(b, QStringLiteral("Nama jasa *")), QStringLiteral("jasa-nama"));
        form_master::kapitalkanKetikan(nama_, true);
        kategori_.pasang(bidang(b, QStringLiteral("Kategori")), QStringLiteral("jasa-kategori"));
        form_master::Berdampingan tarif(b);
        mobil_ = medanRibuan(this, tarif.bidang(QStringLiteral("Tarif mobil (per FRT)")),
                             QStringLiteral("jasa-mobil"));
        motor_ = medanRibuan(this, tarif.bidang(QStringLiteral("Tarif motor (per FRT)")),
                             QStringLiteral("jasa-motor"));
        b->addWidget(rakit::label(QStringLiteral("Komisi mekanik"), 13, 700, palet().teks, isi));
        // Index 0 is percent and 1 is rupiah. aturTipe maps the held type back to the same
        // indexes, so the two places must change together.
        tipeKomisi_ = new SakelarDua(
            {QStringLiteral("Persen (%)"), QStringLiteral("jasa-komisi-persen")},
            {QStringLiteral("Rupiah (per FRT)"), QStringLiteral("jasa-komisi-nominal")},
            [this](int i) {
                gantiTipe(i == 0 ? QStringLiteral("persen") : QStringLiteral("nominal"));
            },
            isi);
        tipeKomisi_->setObjectName(QStringLiteral("jasa-komisi-tipe"));
        tipeKomisi_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->addWidget(tipeKomisi_, 0, Qt::AlignLeft);
        form_master::Bidang *komisi = bidang(b, QString());
        labelKomisi_ = komisi->judul();
        komisi_ = medan(komisi, QStringLiteral("jasa-komisi"));
        // The rule goes through galatKomisi, which looks at tipe_ each time it runs. One
        // registration therefore covers both types, and switching does not need a new rule.
        aturanAngka(komisi_, [this](const QString &teks) { return galatKomisi(teks); });
        // Brings the empty form in line with the initial type, so caption, validator and prefix or
        // suffix are right even if no input is ever filled in.
        aturTipe();
    }

    // The fields from a service's input: the service edited, or an attempt taken over.
    void isiDari(const IsiJasa &i) {
        nama_->setText(i.nama);
        kategori_.pilih(i.idKategori);
        aturRupiah(mobil_, i.hargaMobil);
        aturRupiah(motor_, i.hargaMotor);
        // The type goes in before the value, because the value's format depends on it: a
        // percentage is written by pecahan, a rupiah amount is rounded to a whole number and
        // grouped. A value of 0 or below leaves the field empty.
        tipe_ = i.tipeKomisi;
        aturTipe();
        if (i.nilaiKomisi <= 0)
            komisi_->clear();
        else
            komisi_->setText(tipe_ == QLatin1String("persen")
                                 ? pecahan(i.nilaiKomisi)
                                 : format::angka(bulat::bulat(i.nilaiKomisi)));
    }

    // The value is cleared because the same digits mean something else under the other type: 10
    // percent must not turn into Rp 10. tipe_ is set before aturTipe, which reads it.
    void gantiTipe(const QString &tipe) {
        tipe_ = tipe;
        komisi_->clear();
        aturTipe();
    }

    // The switch, the caption, the input rule and the prefix or suffix of the type held.
    void aturTipe() {
        const bool persen = tipe_ == QLatin1String("persen");
        tipeKomisi_->tampilkan(persen ? 0 : 1);
        labelKomisi_->setText(persen ? QStringLiteral("Komisi (%)") : QStringLiteral("Komisi"));
        // Grouped thousands apply to rupiah amounts, so the validator is removed for a percentage
        // and put back for an amount.
        komisi_->setValidator(persen ? nullptr : ribuanUntuk(komisi_));
        form_master::pasangImbuhan(komisi_, persen ? QStringLiteral("%") : QStringLiteral("Rp "),
                                   !persen);
        // The rule has just changed, so the field is judged again under the new type instead of
        // keeping a message from the old one.
        periksaAngka(komisi_);
    }

    std::optional<QString> galatKomisi(const QString &teks) const {
        if (tipe_ == QLatin1String("persen"))
            return desimal::baca(teks).galat;
        return ribuan::galatRibuan(teks);
    }

    // An empty field is no commission; a percent that cannot be read is refused on saving
    // (galatIsi), so it is never read as a number.
    double nilaiKomisi() const {
        if (tipe_ == QLatin1String("persen"))
            return desimal::baca(komisi_->text()).nilai.value_or(0);
        return double(bacaRupiah(komisi_));
    }

    std::optional<form_master::GalatIsi> galatIsi() const override {
        if (nama_->text().trimmed().isEmpty())
            return form_master::GalatIsi{QStringLiteral("Nama jasa wajib diisi."), nama_};
        // A service with both tariffs at 0 passes only with a rupiah commission above 0. With a
        // commission of Rp 5.000 it is accepted; with 10 percent it is refused, and the message
        // points at the car tariff.
        const bool internal = tipe_ == QLatin1String("nominal") && nilaiKomisi() > 0;
        if (bacaRupiah(mobil_) == 0 && bacaRupiah(motor_) == 0 && !internal)
            return form_master::GalatIsi{
                QStringLiteral("Isi tarif mobil atau motor. Tarif Rp 0 hanya untuk jasa "
                               "internal yang punya komisi Rupiah."),
                mobil_};
        // The ceiling of 100 applies to percentages. A rupiah commission leaves here, since an
        // amount such as 5000 would fail the test below.
        if (tipe_ != QLatin1String("persen"))
            return std::nullopt;
        if (nilaiKomisi() > 100)
            return form_master::GalatIsi{QStringLiteral("Komisi persen maksimal 100."), komisi_};
        return std::nullopt;
    }

    IsiJasa isi() const {
        // An edit sends the id of its own record; a new service takes the one idDipilih gives,
        // which may be none.
        return {.id = jasa_ ? std::optional<qint64>(jasa_->id) : idDipilih(),
                .nama = nama_->text(),
                .idKategori = kategori_.id,
                .hargaMobil = bacaRupiah(mobil_),
                .hargaMotor = bacaRupiah(motor_),
                .tipeKomisi = tipe_,
                .nilaiKomisi = nilaiKomisi()};
    }

    QCoro::Task<form_master::Akhir> kirimSimpan(bool baru) override {
        return form_master::simpanSalinan<JasaMaster>(
            this, jasa_, penjaga_, isi(), baru, &tawaranJasa,
            [this](const JasaMaster &segar) { ambilSegar(segar); });
    }
    // Another desk's copy: the user's edit applied to it, its values under what it changed.
    void ambilSegar(const JasaMaster &j) {
        // The keys name the fields and the texts show the newer values. The commission type is
        // tied to the switch and its value to the text field, as either can differ without the
        // other.
        ambilSalinan<JasaMaster>(jasa_, j, isi(), [this](const IsiJasa &i) { isiDari(i); },
                                 {{"name", nama_, j.nama},
                                  {"category_id", kategori_.kotak, j.kategori.value_or(QString())},
                                  {"price_car", mobil_, format::rupiah(j.hargaMobil)},
                                  {"price_moto", motor_, format::rupiah(j.hargaMotor)},
                                  {"commission_type", tipeKomisi_, j.tipeKomisi},
                                  {"commission_value", komisi_, katalog_desktop::komisi(j)}});
    }
    QCoro::Task<form_master::Akhir> kirimHapus() override {
        // Needs a record in jasa_, which is also the condition for showing the delete button.
        return form_master::akhirDari(penjaga_.simpan({.hapus = *jasa_}), &tawaranJasa);
    }
    QCoro::Task<std::optional<form_master::Akhir>> periksaSekarang() override {
        return form_master::akhirPeriksa(penjaga_.periksaSekarang({.simpan = isi()}), &tawaranJasa);
    }
    void lupakan() override { penjaga_.lupakan(); }

    std::optional<JasaMaster> jasa_;
    master_repo::PenjagaRekaman<JasaMaster> penjaga_ = master_repo::penjagaRekaman<JasaMaster>();
    // Holds "persen" or "nominal". Most of the form treats whatever is not "persen" as a rupiah
    // amount, but the exception for internal services asks for "nominal" exactly.
    QString tipe_ = QStringLiteral("persen");
    QLineEdit *nama_ = nullptr;
    QLineEdit *mobil_ = nullptr;
    QLineEdit *motor_ = nullptr;
    QLineEdit *komisi_ = nullptr;
    QLabel *labelKomisi_ = nullptr;
    SakelarDua *tipeKomisi_ = nullptr;
    Pilih kategori_;
};

// ---- one list --------------------------------------------------------------------------------

// What differs between the services list and the parts list.
template <typename T> struct Jenis {
    QString judul;
    QString benda;
    QString hint;
    QString labelBaru;
    QString kunciBaru;
    QString jenisKategori;
    QString nama;
    QList<Kolom> kolom;
    // Takes the page, the category or none for all, and the search text, in that order.
    std::function<QCoro::Task<HalamanMaster<T>>(int, std::optional<qint64>, QString)> muat;
    std::function<QCoro::Task<bool>(qint64)> ubahStatus;
    // Opens the form over the given widget; an empty record means a new one. The text returned is
    // handed on unchanged by bukaBaris.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *, std::optional<T>)> form;
    std::function<QList<QWidget *>(QWidget *)> buatSel;
    // Receives the cells made by buatSel in the same order, so the two functions of one Jenis
    // belong together.
    std::function<void(const QList<QWidget *> &, const T &)> isiSel;
};

// A list of one kind: the shared table, its category chips and filter.
template <typename T> class DaftarKatalog : public daftar_master::DaftarMaster {
public:
    // The base is initialised before jenis_, so konfig reads the parameter `jenis`, which is moved
    // away only afterwards. Passing jenis_ to the base instead would read a member not yet
    // constructed.
    DaftarKatalog(const Pengguna &p, Jenis<T> jenis, QWidget *tab)
        : daftar_master::DaftarMaster(konfig(this, p, jenis), tab)
        , jenis_(std::move(jenis)) {
        setObjectName(jenis_.nama);
        chip_ =
            new BarisChip([this](int i) { pilihChip(i); }, QStringLiteral("katalog-kat"), nullptr);
        chip_->setObjectName(QStringLiteral("katalog-kat"));
        chip_->aturRataKanan(false);
        aturChip(chip_);
        // Hidden until tampilkanChip has categories to show, which keeps an empty row off the page
        // while they load.
        chip_->hide();
        // Without categories the list works unfiltered, with no chips.
        form_master::isiNanti(this, master_repo::masterRepo()->kategori(jenis_.jenisKategori),
                              [this](QList<Pilihan> daftar) {
                                  kategoriDaftar_ = std::move(daftar);
                                  tampilkanChip();
                              });
        // Starts loading rows without waiting for the categories. kategori_ is still empty here,
        // so the first load covers all of them.
        muatUlang();
    }

    // The rights of a refreshed user; the rows, page, search and category stay.
    void aturPengguna(const Pengguna &p) { aturKonfig(konfig(this, p, jenis_)); }

private:
    // `diri` is only kept: the loader reads its filter when it runs.
    static daftar_master::Konfig konfig(DaftarKatalog *diri, const Pengguna &p, const Jenis<T> &j) {
        const bool bisaBuat = p.bisa(QStringLiteral("katalog.create"));
        // The text for an empty list points to the button for a new record only when the user has
        // the right to create one, matching labelBaru below, which is empty without that right.
        QString kosong = QStringLiteral("Belum ada %1 yang cocok.").arg(j.benda);
        if (bisaBuat)
            kosong += QStringLiteral(" Tambahkan lewat \"%1\".").arg(j.labelBaru);
        const QString judul = j.judul;
        const bool pusat = p.pusat;
        const auto form = j.form;
        const auto isiSel = j.isiSel;
        // Everything a row needs is captured by value, and each row keeps its own copy of the
        // record. Rows can thus be filled or opened later without referring to the page of data
        // they came from.
        std::function<Baris(const T &)> baris = [form, isiSel, pusat, judul](const T &r) {
            return Baris{.id = r.id,
                         .nama = r.nama,
                         .aktif = r.aktif,
                         .isiSel = [isiSel, r](const QList<QWidget *> &sel) { isiSel(sel, r); },
                         .buka =
                             [form, pusat, judul, r](QWidget *konteks) {
                                 return bukaBaris(konteks, form, pusat, judul, r);
                             }};
        };
        return {
            .judul = j.judul,
            .benda = j.benda,
            .hintCari = j.hint,
            .labelBaru = bisaBuat ? j.labelBaru : QString(),
            .kunciBaru = j.kunciBaru,
            .kunciBaris = QStringLiteral("baris-katalog-"),
            .kunciAktif = QStringLiteral("aktif-katalog-"),
            .kunciUbah = QStringLiteral("ubah-katalog-"),
            .teksKosong = kosong,
            .kolom = j.kolom,
            .buatSel = j.buatSel,
            .bisaStatus = p.bisa(QStringLiteral("katalog.update")),
            .bisaBuka = p.bisa(QStringLiteral("katalog.update")),
            .muat =
                [diri, muat = j.muat, baris](int halaman, QString cari) {
                    // Reads the category at the time of the call, so a chip chosen after this
                    // configuration was made takes effect on the next load. `baris` then turns
                    // each record into a table row.
                    return daftar_master::keHalaman<T>(
                        muat(halaman, diri->kategori_, std::move(cari)), baris);
                },
            .ubahStatus = j.ubahStatus,
            .bukaBaru = [form](QWidget *konteks) { return form(konteks, std::nullopt); },
        };
    }

    // A record is edited at the head office only.
    static QCoro::Task<std::optional<QString>>
    bukaBaris(QWidget *konteks,
              std::function<QCoro::Task<std::optional<QString>>(QWidget *, std::optional<T>)> form,
              bool pusat, QString judul, T r) {
        // This check is separate from the update right: a user with that right at a branch can
        // still ask to open a row, but gets the notice and an empty result, and no form is opened.
        if (!pusat) {
            notis::tampilkan(konteks,
                             {.judul = QStringLiteral("Data utama %1 hanya bisa diubah dari Cabang "
                                                      "Pusat. Pengaturan per cabang tersedia di "
                                                      "web atau aplikasi HP.")
                                           .arg(judul.toLower())});
            co_return std::nullopt;
        }
        // The record and the other arguments are parameters by value, so they live in the
        // coroutine and stay valid while it waits for the form to close.
        QCoro::Task<std::optional<QString>> t = form(konteks, std::optional<T>(std::move(r)));
        co_return co_await std::move(t);
    }

    void tampilkanChip() {
        QList<BarisChip::Isi> isi;
        // Stays 0, the chip for all categories, unless the held category is found in the list.
        int dipilih = 0;
        if (!kategoriDaftar_.isEmpty())
            isi.append({QStringLiteral("Semua kategori"), QStringLiteral("katalog-kat-semua")});
        for (const Pilihan &k : std::as_const(kategoriDaftar_)) {
            // The size before the append is the index the chip is about to get. "Semua kategori"
            // holds 0, so the first category gets 1 and the second 2.
            if (kategori_ == k.id)
                dipilih = int(isi.size());
            isi.append({k.nama, QStringLiteral("katalog-kat-%1").arg(k.id)});
        }
        chip_->atur(isi, dipilih);
        chip_->setVisible(!isi.isEmpty());
    }

    void pilihChip(int i) {
        // Chip 0 stands for all, so a chip's category sits one place earlier in the list: chip 2
        // is kategoriDaftar_[1]. The upper bound guards the access, and an index outside the range
        // clears the filter.
        kategori_ = i > 0 && i <= kategoriDaftar_.size()
                        ? std::optional<qint64>(kategoriDaftar_[i - 1].id)
                        : std::nullopt;
        // The filter is already set at this point, and both steps rely on that: the chips mark the
        // new choice and the reload asks for its rows.
        tampilkanChip();
        muatUlang();
    }

    Jenis<T> jenis_;
    BarisChip *chip_ = nullptr;
    QList<Pilihan> kategoriDaftar_;
    // Empty means no filter. Loads read it through the list itself, so setting it does nothing
    // visible until muatUlang runs.
    std::optional<qint64> kategori_;
};

// Ties the service functions to the generic list. `jenisKategori` selects which categories the
// chips offer, and it is the same key FormJasa loads its drop-down with.
Jenis<JasaMaster> jenisJasa() {
    return {
        .judul = QStringLiteral("Jasa"),
        .benda = QStringLiteral("jasa"),
        .hint = QStringLiteral("Cari nama atau kode jasa"),
        .labelBaru = QStringLiteral("Jasa Baru"),
        .kunciBaru = QStringLiteral("katalog-jasa-baru"),
        .jenisKategori = QStringLiteral("jasa"),
        .nama = QStringLiteral("daftar-jasa"),
        .kolom = kolomJasa(),
        .muat = [](int h, std::optional<qint64> k,
                   QString q) { return master_repo::masterRepo()->daftarJasa(h, k, std::move(q)); },
        .ubahStatus = [](qint64 id) { return master_repo::masterRepo()->ubahStatusJasa(id); },
        .form = &katalog_desktop::tampilkanFormJasa,
        .buatSel = &buatSelJasa,
        .isiSel = &isiSelJasa};
}

// The flag is fixed when the description is made and captured by the cell functions, so heading,
// cells and contents agree for as long as the list exists.
Jenis<PartMaster> jenisPart(bool hargaBeli) {
    return {
        .judul = QStringLiteral("Part"),
        .benda = QStringLiteral("part"),
        .hint = QStringLiteral("Cari nama, SKU, atau barcode"),
        .labelBaru = QStringLiteral("Part Baru"),
        .kunciBaru = QStringLiteral("katalog-part-baru"),
        .jenisKategori = QStringLiteral("part"),
        .nama = QStringLiteral("daftar-part"),
        .kolom = kolomPart(hargaBeli),
        .muat = [](int h, std::optional<qint64> k,
                   QString q) { return master_repo::masterRepo()->daftarPart(h, k, std::move(q)); },
        .ubahStatus = [](qint64 id) { return master_repo::masterRepo()->ubahStatusPart(id); },
        .form = &katalog_desktop::tampilkanFormPart,
        .buatSel = [hargaBeli](QWidget *induk) { return buatSelPart(induk, hargaBeli); },
        .isiSel = [hargaBeli](const QList<QWidget *> &sel,
                              const PartMaster &p) { isiSelPart(sel, p, hargaBeli); }};
}

} // namespace

KatalogDesktop::KatalogDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , p_(std::move(pengguna)) {
    setObjectName(QStringLiteral("halaman-katalog"));
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    // The list must exist before the refresh callback below can run, because that callback goes
    // through daftar_.
    tampilkanDaftar();
    // Names both journal kinds whichever tab is open, so unfinished work on parts is covered even
    // though the page may start on services.
    tugas::jalankan(dialog_ragu::selesaikanTertunda(
        this, {master_repo::jenisJurnal<JasaMaster>(), master_repo::jenisJurnal<PartMaster>()}));
    sesi::ikutiPenyegaran(this, p_, [this] {
        // jasa_ tells which template the list behind daftar_ was made from, and the unchecked cast
        // depends on it. tampilkanDaftar keeps the two in step by replacing the list right after
        // the switch changes jasa_.
        if (jasa_)
            static_cast<DaftarKatalog<JasaMaster> *>(daftar_)->aturPengguna(p_);
        else
            static_cast<DaftarKatalog<PartMaster> *>(daftar_)->aturPengguna(p_);
    });
}

void KatalogDesktop::tampilkanDaftar() {
    // This can run from the click handler of the switch that was given to the old list. Deleting
    // that list outright would pull the switch away while its handler is still on the stack.
    bagian_shell::lepasNanti(daftar_);
    auto *tab = new SakelarDua(
        {QStringLiteral("Jasa"), QStringLiteral("katalog-tab-jasa"), gambarKunci},
        {QStringLiteral("Part"), QStringLiteral("katalog-tab-part"), gambarKotak},
        [this](int i) {
            // A click on the side already shown does nothing, so the list keeps its page and
            // search. With services open, index 0 returns here, while index 1 sets jasa_ to false
            // and builds the parts list.
            if (jasa_ == (i == 0))
                return;
            jasa_ = i == 0;
            tampilkanDaftar();
        },
        nullptr);
    tab->setObjectName(QStringLiteral("katalog-tab"));
    tab->tampilkan(jasa_ ? 0 : 1);
    if (jasa_)
        daftar_ = new DaftarKatalog<JasaMaster>(p_, jenisJasa(), tab);
    else
        daftar_ = new DaftarKatalog<PartMaster>(p_, jenisPart(p_.peran != Peran::mekanik), tab);
    layout()->addWidget(daftar_);
    daftar_->show();
}

namespace katalog_desktop {

QCoro::Task<std::optional<QString>> tampilkanFormPart(QWidget *konteks,
                                                      std::optional<PartMaster> part) {
    return form_master::bukaForm<FormPart>(konteks, std::move(part));
}

QCoro::Task<std::optional<QString>> tampilkanFormJasa(QWidget *konteks,
                                                      std::optional<JasaMaster> jasa) {
    return form_master::bukaForm<FormJasa>(konteks, std::move(jasa));
}

// Amounts below 1 become "-" and larger ones are formatted as rupiah. The list cells and the
// service offer in the forms share this, so a missing tariff looks the same in both.
QString tarif(qint64 jumlah) {
    return jumlah < 1 ? QStringLiteral("-") : format::rupiah(jumlah);
}

// A percentage of 10 is the text from persenTeks followed by "%". Any other type is taken as a
// rupiah amount and rounded to a whole number first, since the value is stored in one numeric
// field for both types.
QString komisi(const JasaMaster &j) {
    if (j.tipeKomisi == QLatin1String("persen"))
        return pecahan(j.nilaiKomisi) + QLatin1Char('%');
    return format::rupiah(bulat::bulat(j.nilaiKomisi));
}

} // namespace katalog_desktop
