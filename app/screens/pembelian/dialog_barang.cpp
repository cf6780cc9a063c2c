/*
 * Lets the user add or edit one line of a purchase, either a part found in the catalogue or an
 * item typed by hand, and hands the finished line back to the awaiting caller. Input handlers
 * change a few state fields and then call segarkan, which derives from them what is visible,
 * enabled, marked and totalled. Searching parts and loading units run as coroutines beside the
 * open dialog, so after each wait they check that it still exists. Confirming first looks for a
 * refused field, then runs the remaining checks, and closes with a result only when both pass.
 */
#include "screens/pembelian/dialog_barang.h"

#include "screens/pembelian/bagian_pembelian.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/desimal.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/galat_medan.h"
#include "widgets/gulir_pas.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace dialog_barang {

namespace {

using bagian_pembelian::BarisKlik;
using bagian_pembelian::garisTipis;
using bagian_pembelian::keterangan;
using bagian_pembelian::kotakGaris;
using bagian_pembelian::MedanUang;
using bagian_pembelian::PilihanSegmen;
using bagian_pembelian::teksTerlaluBesar;
using rakit::label;
using rakit::palet;
using rakit::tombol;

// Upper bound of the minus and plus buttons. It also stands in for a quantity that the field
// refuses, so that stepping still has a number to start from.
constexpr qint64 qtyMaks = 9999;

// A new line gets the mode switch, the search field and the result list; an edited one gets only
// the part's name in their place. The pointers of whichever set is not built stay null, so code
// that serves both cases has to test them or baru_ first.
class DialogBarang : public dialog_standar::KartuDialog {
public:
    // The base class is initialised before the members, so penutup.induk() is read while penutup
    // is still whole; only then is it moved into penutup_.
    DialogBarang(std::optional<BarisBelanja> baris, bool stok,
                 dialog_standar::Penutup<BarisBelanja> penutup)
        : KartuDialog(18, penutup.induk())
        , penutup_(std::move(penutup))
        , baru_(!baris)
        , stok_(stok) {
        setObjectName(QStringLiteral("dialog-barang"));
        setMaximumSize(520, 700);
        // The widgets must exist before isiDari fills them and segarkan reads them. The units are
        // requested last, when an edited manual line has already set idSatuan_, so that muatSatuan
        // keeps that unit instead of choosing the first.
        bangun();
        if (baris)
            isiDari(*baris);
        segarkan();
        if (baru_)
            mulaiCari(QString());
        tugas::jalankan(muatSatuan());
    }

    // The width is fixed and the height follows the content up to 700; beyond that the middle part
    // scrolls.
    QSize sizeHint() const override { return {520, qMin(700, QWidget::sizeHint().height())}; }
    // cari_ exists only for a new line, so an edited one starts at the quantity.
    QWidget *fokusAwal() const { return baru_ ? cari_->medan() : static_cast<QWidget *>(qty_); }

private:
    void bangun() {
        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(22, 20, 22, 18);
        kolom->setSpacing(14);
        kolom->addWidget(
            label(baru_ ? QStringLiteral("Tambah barang") : QStringLiteral("Ubah barang"), 17, 800,
                  palet().teks, this));

        // Only the fields go into the scroll area. The title above and the buttons below belong to
        // the outer column and stay in view however long the form gets.
        auto *gulir = new GulirPas(this);
        auto *isi = new QWidget(gulir->viewport());
        auto *tata = new QVBoxLayout(isi);
        tata->setContentsMargins(0, 0, 4, 0);
        tata->setSpacing(12);

        // The kind can be chosen only for a new line; an edited line keeps the kind it came with.
        if (baru_) {
            mode_ = new PilihanSegmen({{QStringLiteral("Dari katalog"), QStringLiteral("katalog")},
                                       {QStringLiteral("Non-katalog"), QStringLiteral("manual")}},
                                      isi);
            mode_->aturNilai(QStringLiteral("katalog"));
            // Switching hides one block but clears neither, so a picked part or a typed name is
            // still there on switching back. Only the error goes, since it may concern the other
            // kind.
            connect(mode_, &PilihanSegmen::dipilih, this, [this](const QString &n) {
                katalog_ = n == u"katalog";
                galat_.reset();
                segarkan();
            });
            tata->addWidget(mode_);
        }
        bangunKatalog(isi, tata);
        bangunManual(isi, tata);
        bangunJumlah(isi, tata);

        auto *kotakSub = kotakGaris(isi);
        auto *barisSub = new QHBoxLayout(kotakSub);
        barisSub->setContentsMargins(14, 10, 14, 10);
        barisSub->addWidget(
            label(QStringLiteral("Subtotal barang ini"), 13, 600, palet().teksKedua, kotakSub));
        barisSub->addStretch(1);
        subtotal_ = label(QString(), 15, 800, palet().teks, kotakSub);
        subtotal_->setObjectName(QStringLiteral("subtotal-barang"));
        barisSub->addWidget(subtotal_);
        tata->addWidget(kotakSub);

        galatLabel_ = label(QString(), 12.5, 600, palet().galat, isi);
        galatLabel_->setObjectName(QStringLiteral("galat-barang"));
        galatLabel_->setWordWrap(true);
        tata->addWidget(galatLabel_);
        tata->addStretch(1);
        gulir->pasang(isi);
        kolom->addWidget(gulir, 1);

        auto *kaki = new QHBoxLayout;
        kaki->addStretch(1);
        QPushButton *batal = tombol(QStringLiteral("Batal"), JenisTombol::garis,
                                    QStringLiteral("batal-barang"), this);
        connect(batal, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        QPushButton *ok = tombol(baru_ ? QStringLiteral("Tambahkan") : QStringLiteral("Simpan"),
                                 JenisTombol::isi, QStringLiteral("ok-barang"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { konfirmasi(); });
        kaki->addWidget(batal);
        kaki->addWidget(ok);
        kolom->addLayout(kaki);
    }

    void bangunKatalog(QWidget *isi, QVBoxLayout *tata) {
        kotakKatalog_ = new QWidget(isi);
        auto *kolom = new QVBoxLayout(kotakKatalog_);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(8);
        // The search parts are built for a new line alone. When editing, the part is fixed and
        // only its name is shown.
        if (baru_) {
            cari_ = new KolomCari(QStringLiteral("Cari nama, SKU, atau barcode"), 16777215,
                                  kotakKatalog_);
            cari_->setObjectName(QStringLiteral("cari-part"));
            connect(cari_, &KolomCari::cariDiminta, this,
                    [this](const QString &teks) { mulaiCari(teks); });
            // Enter picks a part only when the list holds exactly one; with none or several it
            // does nothing, so no part is taken by guess.
            connect(cari_->medan(), &QLineEdit::returnPressed, this, [this] {
                if (hasil_.size() == 1)
                    pilih(hasil_.first());
            });
            kolom->addWidget(cari_);
            auto *kotak = kotakGaris(kotakKatalog_);
            kotak->setFixedHeight(220);
            // segarkan selects these pages by number, so the order in which they are added
            // matters: 0 is the spinner, 1 the message for no match, 2 the list.
            tumpukHasil_ = new QStackedLayout(kotak);
            auto *tengahPutar = new QWidget(kotak);
            auto *tp = new QHBoxLayout(tengahPutar);
            tp->addWidget(new Putaran(26, palet().primer, tengahPutar), 0, Qt::AlignCenter);
            tumpukHasil_->addWidget(tengahPutar);
            kosong_ = label(QStringLiteral("Tidak ada barang cocok. Pakai \"Non-katalog\" untuk "
                                           "barang baru."),
                            12.5, 500, palet().teksRedup, kotak);
            kosong_->setObjectName(QStringLiteral("hasil-kosong"));
            kosong_->setWordWrap(true);
            kosong_->setAlignment(Qt::AlignCenter);
            // The label's own margin: contents margins set on a label before the style
            // sheet polishes it (on its first show) are reset to none.
            kosong_->setMargin(16);
            tumpukHasil_->addWidget(kosong_);
            auto *gulir = new QScrollArea(kotak);
            gulir->setWidgetResizable(true);
            gulir->setFrameShape(QFrame::NoFrame);
            gulir->viewport()->setAutoFillBackground(false);
            auto *daftar = new QWidget(gulir->viewport());
            daftar->setObjectName(QStringLiteral("hasil-part"));
            tataHasil_ = new QVBoxLayout(daftar);
            tataHasil_->setContentsMargins(1, 1, 1, 1);
            tataHasil_->setSpacing(0);
            gulir->setWidget(daftar);
            // setWidget turns the fill on; the box's white stays visible.
            daftar->setAutoFillBackground(false);
            tumpukHasil_->addWidget(gulir);
            kolom->addWidget(kotak);
        } else {
            namaPart_ = label(QString(), 14, 800, palet().teks, kotakKatalog_);
            namaPart_->setObjectName(QStringLiteral("nama-part"));
            kolom->addWidget(namaPart_);
        }
        tata->addWidget(kotakKatalog_);
    }

    // Built for catalogue lines too, where it stays hidden: segarkan sets its visibility and
    // muatSatuan fills its unit box whatever the kind.
    void bangunManual(QWidget *isi, QVBoxLayout *tata) {
        kotakManual_ = new QWidget(isi);
        auto *kolom = new QVBoxLayout(kotakManual_);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(10);
        nama_ = new QLineEdit(kotakManual_);
        nama_->setObjectName(QStringLiteral("nama-manual"));
        bagian_pembelian::kapitalTiapKata(nama_);
        QVBoxLayout *blokNama = rakit::berlabel(QStringLiteral("Nama barang *"), nama_, 5);
        blokNama->addWidget(
            keterangan(QStringLiteral("Otomatis dibuat di katalog saat diposting"), kotakManual_));
        kolom->addLayout(blokNama);
        satuanPilih_ = new PilihanMasukan(kotakManual_);
        satuanPilih_->setObjectName(QStringLiteral("satuan"));
        // activated fires only on a choice made by the user. The clearing and refilling in
        // muatSatuan therefore cannot overwrite idSatuan_, as it could with currentIndexChanged.
        connect(satuanPilih_, &QComboBox::activated, this,
                [this](int i) { idSatuan_ = satuanPilih_->itemData(i).toLongLong(); });
        kolom->addLayout(rakit::berlabel(QStringLiteral("Satuan"), satuanPilih_, 5));
        tata->addWidget(kotakManual_);
    }

    void bangunJumlah(QWidget *isi, QVBoxLayout *tata) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        kurang_ =
            tombol(QStringLiteral("−"), JenisTombol::garis, QStringLiteral("qty-kurang"), isi);
        kurang_->setFixedWidth(44);
        connect(kurang_, &QPushButton::clicked, this, [this] { ubahQty(-1); });
        // The starting text is given to the constructor, before textChanged is connected. A signal
        // at this point would run segarkan, which uses harga_ and subtotal_ before they are made.
        qty_ = new QLineEdit(QStringLiteral("1"), isi);
        qty_->setObjectName(QStringLiteral("qty"));
        qty_->setFixedWidth(72);
        qty_->setAlignment(Qt::AlignCenter);
        qty_->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(qty_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        tambah_ =
            tombol(QStringLiteral("+"), JenisTombol::garis, QStringLiteral("qty-tambah"), isi);
        tambah_->setFixedWidth(44);
        connect(tambah_, &QPushButton::clicked, this, [this] { ubahQty(1); });

        auto *blokQty = new QVBoxLayout;
        blokQty->setSpacing(5);
        QLabel *labelQty = label(QStringLiteral("Jumlah"), 12, 600, palet().teksKedua, isi);
        labelQty->setBuddy(qty_);
        blokQty->addWidget(labelQty);
        auto *barisQty = new QHBoxLayout;
        barisQty->setSpacing(6);
        barisQty->addWidget(kurang_);
        barisQty->addWidget(qty_);
        barisQty->addWidget(tambah_);
        blokQty->addLayout(barisQty);
        // This note reads the text with the same call as qtyNilai, so a quantity is refused on
        // screen exactly when qtyNilai returns nothing.
        blokQty->addWidget(galat_medan::pasang(
            qty_, [](const QString &t) { return desimal::bacaBulat(desimal::jumlahBeli, t).galat; },
            isi, QStringLiteral("galat-qty")));
        blokQty->addStretch(1);
        baris->addLayout(blokQty);

        harga_ = new MedanUang(isi);
        harga_->setObjectName(QStringLiteral("harga-beli"));
        connect(harga_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        QVBoxLayout *blokHarga = rakit::berlabel(QStringLiteral("Harga beli / satuan"), harga_, 5);
        blokHarga->addWidget(galat_medan::pasang(harga_, ribuan::galatRibuan, isi,
                                                 QStringLiteral("galat-harga-beli")));
        // What the price does follows the purchase's purpose: only stock bought moves the
        // part's cost.
        QLabel *hpp = keterangan(
            stok_ ? QStringLiteral("Tujuan Stok: memperbarui HPP part (rata-rata bergerak).")
                  : QStringLiteral("Operasional: dicatat sebagai biaya; stok dan HPP part tidak "
                                   "berubah."),
            isi);
        hpp->setObjectName(QStringLiteral("keterangan-harga"));
        // Caps the note at two lines of text, with 2 pixels to spare.
        hpp->setMaximumHeight(hpp->fontMetrics().lineSpacing() * 2 + 2);
        blokHarga->addWidget(hpp);
        baris->addLayout(blokHarga, 1);
        tata->addLayout(baris);
    }

    // Fills the form from an existing line. A line without a part id is a manual one, and the rest
    // of the filling follows from that.
    void isiDari(const BarisBelanja &b) {
        katalog_ = b.idPart.has_value();
        qty_->setText(QString::number(b.qty));
        // A price below 1 leaves the field empty instead of showing a number that periksa would
        // turn down.
        harga_->setText(b.hargaBeli < 1 ? QString() : format::angka(b.hargaBeli));
        if (katalog_) {
            // The part is rebuilt from the line alone, without SKU or stock. That is enough here,
            // because only the rows of the result list show those two and an edited line has no
            // such list.
            terpilih_ = PartBelanja{.id = *b.idPart,
                                    .nama = b.nama,
                                    .idSatuan = b.idSatuan,
                                    .satuan = b.satuan,
                                    .hargaBeli = b.hargaBeli};
            namaPart_->setText(b.nama);
        } else {
            nama_->setText(b.nama);
            idSatuan_ = b.idSatuan;
        }
    }

    // An empty quantity reads as 0; none while the field refuses what is typed.
    std::optional<qint64> qtyNilai() const {
        // Three outcomes are kept apart: refused text gives nothing and konfirmasi sends the user
        // to the field, empty text gives 0 and periksa reports it, and an accepted number is
        // returned as it is.
        const desimal::BacaanBulat b = desimal::bacaBulat(desimal::jumlahBeli, qty_->text());
        if (b.galat)
            return std::nullopt;
        return b.nilai.value_or(0);
    }

    // The field whose text is refused under it, where the user is sent instead of a save.
    QLineEdit *medanDitolak() const {
        if (!qtyNilai())
            return qty_;
        if (harga_->galat())
            return harga_;
        return nullptr;
    }

    void ubahQty(int langkah) {
        // From 1, minus stays at 1; from an empty field, plus gives 1. Refused text counts as
        // 9999, so minus gives 9998 and plus gives 9999, and either button brings back a number
        // within the bounds.
        const qint64 n = qtyNilai().value_or(qtyMaks);
        qty_->setText(QString::number(qBound<qint64>(1, n + langkah, qtyMaks)));
    }

    // Brings the widgets in line with the state. It writes to labels but never to the input
    // fields, so it can be called from their textChanged without setting itself off again.
    void segarkan() {
        kotakKatalog_->setVisible(katalog_);
        kotakManual_->setVisible(!katalog_);
        const std::optional<qint64> qty = qtyNilai();
        // A refused quantity counts as the maximum here, which keeps minus usable as a way out of
        // it.
        kurang_->setEnabled(qty.value_or(qtyMaks) >= 2);
        // Quantity 3 at a price of 15000 gives 45000. A product that does not fit shows the
        // too-large text, while a refused quantity shows zero, because its own note already
        // explains it. A refused price reads as 0 and gives zero as well.
        const std::optional<qint64> sub =
            qty ? pembelian_api::kaliTambah(*qty, harga_->nilai()) : std::nullopt;
        subtotal_->setText(sub ? format::rupiah(*sub) : qty ? teksTerlaluBesar : format::rupiah(0));
        galatLabel_->setText(galat_.value_or(QString()));
        galatLabel_->setVisible(galat_.has_value());
        // The spinner shows only while there is nothing to list; earlier results stay in view
        // during a new search, so the list does not flicker as the user types.
        if (tumpukHasil_)
            tumpukHasil_->setCurrentIndex(hasil_.isEmpty() ? (mencari_ ? 0 : 1) : 2);
        // Rows are matched by part id, so the mark returns when a later search finds the picked
        // part again.
        for (const BarisHasil &h : barisHasil_) {
            const bool dipilih = terpilih_ && terpilih_->id == h.id;
            h.baris->aturTerpilih(dipilih);
            h.centang->setVisible(dipilih);
        }
    }

    // Rebuilds the rows from hasil_. New rows carry no selection state yet, so the caller has to
    // run segarkan afterwards, which also hides the check marks of parts not picked.
    void isiHasil() {
        rakit::kosongkanTata(tataHasil_);
        // The entries point at rows being removed from the layout, so they go together with them;
        // barisPart adds the new ones.
        barisHasil_.clear();
        for (qsizetype i = 0; i < hasil_.size(); ++i) {
            if (i > 0)
                tataHasil_->addWidget(garisTipis(tataHasil_->parentWidget()));
            tataHasil_->addWidget(barisPart(hasil_.at(i)));
        }
        // The stretch takes the spare height, so a few results sit at the top instead of spreading
        // out.
        tataHasil_->addStretch(1);
    }

    BarisKlik *barisPart(const PartBelanja &p) {
        auto *baris = new BarisKlik(tataHasil_->parentWidget());
        baris->setObjectName(QStringLiteral("part-%1").arg(p.id));
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(12, 8, 12, 8);
        auto *kiri = new QVBoxLayout;
        kiri->setSpacing(2);
        kiri->addWidget(label(p.nama, 13, 700, palet().teks, baris));
        QString sub = p.sku + QStringLiteral(" · stok ") + QString::number(p.stok);
        if (!p.satuan.isEmpty())
            sub += u' ' + p.satuan;
        kiri->addWidget(label(sub, 11.5, 500, palet().teksRedup, baris));
        tata->addLayout(kiri, 1);
        tata->addWidget(label(format::rupiah(p.hargaBeli), 13, 800, palet().primer, baris));
        QLabel *centang = label(QStringLiteral("✓"), 14, 800, palet().primer, baris);
        tata->addWidget(centang);
        // The part is captured by value, so the row does not depend on hasil_, which a later
        // search replaces.
        connect(baris, &BarisKlik::diklik, this, [this, p] { pilih(p); });
        barisHasil_.append({p.id, baris, centang});
        return baris;
    }

    // Takes a part from a click or from Enter in the search field. With the price empty and a part
    // price of 15000 the field becomes 15000; a typed 12000 stays.
    void pilih(const PartBelanja &p) {
        terpilih_ = p;
        galat_.reset();
        // Over an empty price or 0, never over one refused, which the cashier still sees.
        if (harga_->nilai() == 0 && !harga_->galat() && p.hargaBeli > 0)
            harga_->setText(format::angka(p.hargaBeli));
        // Needed even though setText may have refreshed already: when the price stays as it is, no
        // signal comes and the mark would not move.
        segarkan();
    }

    void mulaiCari(const QString &teks) { tugas::jalankan(cariPart(teks)); }

    // The text is taken by value because the coroutine goes on after its caller has returned, when
    // a reference could be dangling.
    QCoro::Task<void> cariPart(QString teks) {
        QPointer<DialogBarang> diri(this);
        // Numbers the searches so that only the latest counts. If "ol" is search 1 and "oli" is
        // search 2, a reply to 1 that arrives late no longer equals nomorCari_ and is dropped.
        const int nomor = ++nomorCari_;
        mencari_ = true;
        segarkan();
        try {
            const auto repo = pembelian_api::pembelianRepo();
            QList<PartBelanja> hasil = co_await repo->cariPart(teks);
            // diri must be tested first: nomorCari_ is a member, and reading it after the dialog
            // is gone would touch freed memory.
            if (diri && nomor == nomorCari_) {
                hasil_ = std::move(hasil);
                isiHasil();
                segarkan();
            }
        } catch (...) {
            // A failed search leaves the results as they were.
        }
        // A superseded search leaves mencari_ alone, as that flag now belongs to the newer one. A
        // failed search that is still the latest passes on, so its spinner ends too.
        if (!diri || nomor != nomorCari_)
            co_return;
        // The flag has to fall before this last refresh: with an empty result the refresh inside
        // the try still shows the spinner, and only this one turns to the no-match message.
        mencari_ = false;
        segarkan();
    }

    // Loads the units once, when the dialog opens. Until they arrive the unit box is empty, though
    // idSatuan_ may already hold the unit of an edited line.
    QCoro::Task<void> muatSatuan() {
        QPointer<DialogBarang> diri(this);
        QList<Pilihan> satuan;
        try {
            const auto repo = pembelian_api::pembelianRepo();
            satuan = co_await repo->satuan();
        } catch (...) {
            // Without units a non-catalogue item cannot be confirmed; that says enough.
            co_return;
        }
        if (!diri)
            co_return;
        satuan_ = satuan;
        // A unit that is already set is kept; otherwise the first in the list becomes the default.
        if (!idSatuan_ && !satuan_.isEmpty())
            idSatuan_ = satuan_.first().id;
        satuanPilih_->clear();
        for (const Pilihan &s : satuan_)
            satuanPilih_->addItem(s.nama, s.id);
        // findData gives -1 for a unit that is not in the list, so the box then shows no choice
        // while idSatuan_ keeps its value.
        satuanPilih_->setCurrentIndex(idSatuan_ ? satuanPilih_->findData(*idSatuan_) : -1);
    }

    // Returns the first objection, or nothing when the line is acceptable. Quantity and price come
    // first because both kinds need them; after those, a catalogue line needs a picked part and a
    // manual one a name and a unit.
    std::optional<QString> periksa() const {
        const std::optional<qint64> qty = qtyNilai();
        if (qty && *qty <= 0)
            return QStringLiteral("Jumlah harus lebih dari 0.");
        if (harga_->nilai() <= 0)
            return QStringLiteral("Isi harga beli per satuan.");
        // Testing qty first keeps the dereference valid; the product is then tried as in segarkan,
        // so a line whose subtotal does not fit cannot be confirmed.
        if (!qty || !pembelian_api::kaliTambah(*qty, harga_->nilai()))
            return teksTerlaluBesar;
        if (katalog_)
            return terpilih_ ? std::nullopt
                             : std::optional<QString>(QStringLiteral("Pilih barang dari daftar."));
        // The name is trimmed here as it is in the result, so one made of spaces counts as empty.
        if (nama_->text().trimmed().isEmpty())
            return QStringLiteral("Nama barang wajib diisi.");
        if (!idSatuan_)
            return QStringLiteral("Pilih satuan.");
        return std::nullopt;
    }

    void konfirmasi() {
        // A refused field already has its reason written under it, so moving the focus there is
        // enough and periksa is not run.
        if (QLineEdit *medan = medanDitolak()) {
            medan->setFocus();
            return;
        }
        galat_ = periksa();
        if (galat_) {
            segarkan();
            return;
        }
        // The dereference holds because medanDitolak returned null, which means that the quantity
        // was readable.
        const qint64 qty = *qtyNilai();
        if (katalog_) {
            // Name and unit come from the picked part, so whatever was typed in the hidden manual
            // block has no effect.
            penutup_.tutup({.idPart = terpilih_->id,
                            .nama = terpilih_->nama,
                            .idSatuan = terpilih_->idSatuan,
                            .satuan = terpilih_->satuan,
                            .qty = qty,
                            .hargaBeli = harga_->nilai()});
            return;
        }
        // The line carries the unit's name as well as its id, so the name is looked up in the
        // loaded list; it stays empty if the id is not there.
        QString namaSatuan;
        for (const Pilihan &s : satuan_)
            if (s.id == *idSatuan_)
                namaSatuan = s.nama;
        // idPart is left unset, which is what marks the line as manual when isiDari opens it
        // again.
        penutup_.tutup({.nama = nama_->text().trimmed(),
                        .idSatuan = idSatuan_,
                        .satuan = namaSatuan,
                        .qty = qty,
                        .hargaBeli = harga_->nilai()});
    }

    dialog_standar::Penutup<BarisBelanja> penutup_;
    const bool baru_;
    const bool stok_; // the purchase adds stock (else it is an expense)
    // Which of the two blocks is shown, and which one periksa and konfirmasi read.
    bool katalog_ = true;
    QList<PartBelanja> hasil_;
    // A copy, not a pointer into hasil_, so the choice survives a search that no longer lists the
    // part.
    std::optional<PartBelanja> terpilih_;
    QList<Pilihan> satuan_;
    // The unit of a manual item only; a catalogue line takes the unit stored in its part.
    std::optional<qint64> idSatuan_;
    bool mencari_ = false;
    int nomorCari_ = 0;
    // The objection from the last attempt to confirm. Changing the kind or picking a part clears
    // it, and the next attempt replaces it; typing in a field leaves it.
    std::optional<QString> galat_;

    PilihanSegmen *mode_ = nullptr;
    QWidget *kotakKatalog_ = nullptr;
    KolomCari *cari_ = nullptr;
    QStackedLayout *tumpukHasil_ = nullptr;
    QLabel *kosong_ = nullptr;
    QVBoxLayout *tataHasil_ = nullptr;
    // Links a result row to its part id and check mark, so that segarkan can move the selection
    // without rebuilding the list. The widgets belong to their Qt parents, not to this record.
    struct BarisHasil {
        qint64 id;
        BarisKlik *baris;
        QLabel *centang;
    };
    QList<BarisHasil> barisHasil_;
    QLabel *namaPart_ = nullptr;
    QWidget *kotakManual_ = nullptr;
    QLineEdit *nama_ = nullptr;
    QComboBox *satuanPilih_ = nullptr;
    QPushButton *kurang_ = nullptr;
    QLineEdit *qty_ = nullptr;
    QPushButton *tambah_ = nullptr;
    MedanUang *harga_ = nullptr;
    QLabel *subtotal_ = nullptr;
    QLabel *galatLabel_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<BarisBelanja>>
tampilkanBarang(QWidget *konteks, std::optional<BarisBelanja> baris, QString keperluan) {
    // Only the exact value "stok" counts as a stock purchase; any other purpose gets the expense
    // wording under the price.
    const bool stok = keperluan == u"stok";
    const dialog_standar::Pembangun<BarisBelanja> pembangun =
        [baris, stok](dialog_standar::Penutup<BarisBelanja> penutup) {
            auto *d = new DialogBarang(baris, stok, std::move(penutup));
            // Qt remembers a focus request made before a widget is shown, so the cursor is in
            // place when the dialog appears.
            d->fokusAwal()->setFocus();
            return d;
        };
    auto tugasDialog = dialog_standar::tampilDialog<BarisBelanja>(konteks, pembangun);
    co_return co_await std::move(tugasDialog);
}

} // namespace dialog_barang
