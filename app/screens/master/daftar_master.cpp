/*
 * Runs a paged table of records whose loading, cells and forms come from a `Konfig`. Reloads go
 * through `muatTugas`, which numbers its requests and drops a reply overtaken by a newer one; the
 * page is then shown in a pool of reusable `BarisTabel` widgets. A form opened from a row or the
 * new-record button closes with a text result, which `bukaTugas` turns into a notice, a plain
 * reload or a search that opens one record. The tasks hold a `QPointer` to the list and check it
 * after a wait, since the widget may be gone by then.
 */
#include "screens/master/daftar_master.h"

#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/bagian_shell.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/footer_halaman.h"
#include "widgets/ikon_garis.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace daftar_master {

namespace {

// Room kept free at the right of the header and the rows, where `BarisTabel` places its switch and
// edit button by hand.
constexpr int lebarAksi = 120;
// Below this width the table scrolls sideways instead of squeezing its columns further.
constexpr int lebarTabelMin = 900;
constexpr std::chrono::milliseconds tundaCari{400};

// These prefixes tell the kinds of form result apart; `hasilTampilkan` and `hasilNotis` write them
// and `sesudah` strips them.
const QString awalanTampilkan = QStringLiteral("tampilkan:");
const QString awalanNotis = QStringLiteral("notis:");

// What follows `awalan` in a form's result; none for a result of another kind.
std::optional<QString> sesudah(const QString &awalan, const QString &hasil) {
    if (!hasil.startsWith(awalan))
        return std::nullopt;
    return hasil.mid(awalan.size());
}

using rakit::label;
using rakit::palet;

using ikon_garis::gambarTambah;

void gambarPensil(QPainter &p) {
    p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(4.5, 15.5), QPointF(15.5, 4.5),
                              QPointF(19.5, 8.5), QPointF(8.5, 19.5), QPointF(4, 20)}));
    p.drawLine(QPointF(13, 7), QPointF(17, 11));
}

// A painted band: the table's header or a row's thin divider below it.
class Pita : public QWidget {
public:
    Pita(QColor isi, QWidget *induk)
        : QWidget(induk)
        , isi_(std::move(isi)) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // An invalid colour leaves the band see-through, with only its divider drawn.
        if (isi_.isValid())
            p.fillRect(rect(), isi_);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisLembut);
    }

private:
    QColor isi_;
};

// The cells of one line in the columns' widths, then the room of the actions column.
void barisKolom(QWidget *induk, const QList<Kolom> &kolom, const QList<QWidget *> &sel) {
    auto *baris = new QHBoxLayout(induk);
    baris->setContentsMargins(16, 0, 16, 0);
    baris->setSpacing(12);
    // Stops at the shorter list, so a missing cell drops its column rather than reading past the
    // end.
    for (qsizetype i = 0; i < kolom.size() && i < sel.size(); ++i) {
        if (kolom[i].lebar) {
            sel[i]->setFixedWidth(*kolom[i].lebar);
            baris->addWidget(sel[i], 0);
        } else {
            sel[i]->setMinimumWidth(0);
            // With the size hint ignored, a long text cannot widen its column. The flexible
            // columns share the rest equally, which keeps the header, laid out by the same
            // function, in line with the rows.
            sel[i]->setSizePolicy(QSizePolicy::Ignored, sel[i]->sizePolicy().verticalPolicy());
            baris->addWidget(sel[i], 1);
        }
    }
    baris->addSpacing(lebarAksi);
}

QIcon ikonPensil() {
    return ikon_garis::buat(16, [](QPainter &p, const QRectF &kotak) {
        ikon_garis::lukis(p, kotak, palet().teksKedua, gambarPensil);
    });
}

} // namespace

// A table row, kept from page to page and given each record it shows. A click anywhere
// but on its buttons opens the record it shows then, when the list allows it.
class BarisTabel : public QWidget {
public:
    BarisTabel(const Konfig &k, std::function<void(const Baris &)> buka, QWidget *induk)
        : QWidget(induk)
        , buka_(std::move(buka)) {
        setMinimumHeight(52);
        // The cells are made once and refilled by `atur`, so they must be the ones that the
        // records' `isiSel` expects, in the same order.
        sel_ = k.buatSel(this);
        barisKolom(this, k.kolom, sel_);
        // The actions are placed by the row itself, right-aligned in their column: one
        // widget and one layout fewer in each row.
        sakelar_ = new Sakelar(QString(), this);
        sakelar_->resize(sakelar_->sizeHint());
        pensil_ = new QPushButton(this);
        pensil_->setToolTip(QStringLiteral("Ubah"));
        pensil_->setIcon(ikonPensil());
        pensil_->setFixedSize(32, 32);
        AppTheme::aturJenis(pensil_, JenisTombol::teks);
        pensil_->setCursor(Qt::PointingHandCursor);
        // Draws an inactive row as if at 55 % opacity: a veil of the card's white over it.
        // (The card's shadow is a graphics effect already; a second one inside it breaks
        // painting.)
        veil_ = new Pita(denganAlfa(palet().permukaan, 0.45), this);
        // The veil is made last and lies over the cells and buttons. Without this attribute it
        // would take the clicks, and an inactive row could be neither opened nor switched on
        // again.
        veil_->setAttribute(Qt::WA_TransparentForMouseEvents);
        veil_->hide();
    }

    const Baris &baris() const { return baris_; }
    Sakelar *sakelar() const { return sakelar_; }
    QPushButton *pensil() const { return pensil_; }

    // Binds the row to another record. The widget may have shown a different one before, so names,
    // cells, switch and veil are all set again, and `baris_` becomes the record that later clicks
    // act on.
    void atur(const Baris &b, const Konfig &k) {
        baris_ = b;
        const QString id = QString::number(b.id);
        setObjectName(k.kunciBaris + id);
        b.isiSel(sel_);
        sakelar_->setVisible(k.bisaStatus);
        sakelar_->setObjectName(k.kunciAktif + id);
        // The list listens to `clicked`, which `setChecked` does not emit, so filling a row never
        // sends a status change.
        sakelar_->setChecked(b.aktif);
        pensil_->setVisible(k.bisaBuka);
        pensil_->setObjectName(k.kunciUbah + id);
        // The edit button's presence moves the switch, so cursor and positions are redone when
        // this right changes. `bisaBuka_` starts false, matching a row with the default cursor.
        if (k.bisaBuka != bisaBuka_) {
            bisaBuka_ = k.bisaBuka;
            if (bisaBuka_)
                setCursor(Qt::PointingHandCursor);
            else
                unsetCursor();
            tataAksi();
        }
        veil_->setVisible(!b.aktif);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisLembut);
    }
    void resizeEvent(QResizeEvent *) override {
        // Switch, edit button and veil are outside the layout, so a new size must place them
        // again.
        tataAksi();
        veil_->setGeometry(rect());
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        // Qt sends the release to the widget that was pressed even when the pointer has left it;
        // the `rect()` test lets the user cancel by dragging off the row.
        if (bisaBuka_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            buka_(baris_);
    }

private:
    // The edit button at the column's right, the switch before it.
    void tataAksi() {
        // The 16 matches the right margin in `barisKolom`. In a row 900 wide, `kanan` is 884, the
        // 32-wide edit button starts at 852 and the switch ends at 846; without the edit button
        // the switch ends at 884.
        int kanan = width() - 16;
        if (bisaBuka_) {
            pensil_->move(kanan - pensil_->width(), (height() - pensil_->height()) / 2);
            kanan -= pensil_->width() + 6;
        }
        sakelar_->move(kanan - sakelar_->width(), (height() - sakelar_->height()) / 2);
    }

    std::function<void(const Baris &)> buka_;
    Baris baris_;
    QList<QWidget *> sel_;
    Sakelar *sakelar_ = nullptr;
    QPushButton *pensil_ = nullptr;
    QWidget *veil_ = nullptr;
    bool bisaBuka_ = false;
};

QString hasilTampilkan(qint64 id, const QString &cari) {
    // Id 12 with the search "oli" gives "tampilkan:12:oli".
    return awalanTampilkan + QString::number(id) + QLatin1Char(':') + cari;
}

std::optional<Tampilkan> tampilkanDari(const QString &hasil) {
    const std::optional<QString> isi = sesudah(awalanTampilkan, hasil);
    if (!isi)
        return std::nullopt;
    // Only the first colon after the prefix divides id from search, so "tampilkan:12:a:b" gives id
    // 12 and the search "a:b". An id that cannot be read as a number becomes 0.
    return Tampilkan{.id = isi->section(QLatin1Char(':'), 0, 0).toLongLong(),
                     .cari = isi->section(QLatin1Char(':'), 1)};
}

QString hasilNotis(const QString &teks) {
    return awalanNotis + teks;
}

std::optional<QString> notisDari(const QString &hasil) {
    return sesudah(awalanNotis, hasil);
}

bagian_shell::TeksSebaris *teks(QWidget *induk, bool redup, bool tebal) {
    // `tebal` decides the weight even for a dimmed cell, which keeps its smaller size and dim
    // colour.
    const QFont font = AppTheme::font(redup ? 12 : 13, tebal ? 800 : redup ? 400 : 500);
    return new bagian_shell::TeksSebaris(QString(), font, redup ? palet().teksRedup : palet().teks,
                                         induk);
}

void isiTeks(QWidget *sel, const QString &isi) {
    // The cast is unchecked: `sel` must be a cell made by `teks`. A text of spaces alone counts as
    // empty too.
    static_cast<bagian_shell::TeksSebaris *>(sel)->aturTeks(
        isi.trimmed().isEmpty() ? QStringLiteral("-") : isi);
}

void isiTeks(const QList<QWidget *> &sel, const QStringList &isi) {
    // Counts over the texts, so `sel` must hold at least as many cells; further cells are left for
    // the caller to fill.
    for (qsizetype i = 0; i < isi.size(); ++i)
        isiTeks(sel[i], isi[i]);
}

DaftarMaster::DaftarMaster(Konfig konfig, QWidget *depan, QWidget *induk)
    : QWidget(induk)
    , k_(std::move(konfig)) {
    // An invalid timer stands for "no form has closed yet", which `bolehSentuh` lets through.
    sejakForm_.invalidate();
    kolom_ = new QVBoxLayout(this);
    kolom_->setContentsMargins(24, 20, 24, 20);
    kolom_->setSpacing(12);
    kolom_->addWidget(buatKepala(depan));

    // Must exist before `buatTabel` runs, because that puts the widget from `tempat()` into the
    // scrolled area with the rows.
    keadaan_ = new KeadaanDaftar(
        k_.teksKosong, [this] { muatHalaman(); }, this);
    kolom_->addWidget(keadaan_);
    kolom_->addWidget(buatTabel(), 1);

    // Serves the clear button alone; typed text is delayed by the search field's own setting.
    // Being single-shot and restarted, it turns several quick clicks into one reload.
    tundaHapus_.setSingleShot(true);
    tundaHapus_.setInterval(tundaCari);
    connect(&tundaHapus_, &QTimer::timeout, this, [this] { muatUlang(); });
}

QWidget *DaftarMaster::buatKepala(QWidget *depan) {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(12);
    if (depan) {
        // The header becomes the parent of `depan` and so deletes it along with itself.
        depan->setParent(kepala);
        baris->addWidget(depan, 0, Qt::AlignVCenter);
        baris->addSpacing(4);
    }
    auto *judul = new QWidget(kepala);
    auto *tataJudul = new QVBoxLayout(judul);
    tataJudul->setContentsMargins(0, 0, 0, 0);
    tataJudul->setSpacing(0);
    tataJudul->addWidget(label(k_.judul, 20, 800, palet().teks, judul));
    jumlah_ = label({}, 12, 500, palet().teksRedup, judul);
    jumlah_->setObjectName(QStringLiteral("daftar-jumlah"));
    tataJudul->addWidget(jumlah_);
    baris->addWidget(judul);
    baris->addStretch(1);

    cari_ = new KolomCari(k_.hintCari, 300, kepala);
    cari_->aturTunda(tundaCari);
    hapusCari_ = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 14, 24, palet().teksRedup,
                                              palet().latarHalaman);
    hapusCari_->setObjectName(QStringLiteral("daftar-hapus-cari"));
    hapusCari_->setToolTip(QStringLiteral("Hapus pencarian"));
    cari_->aturTrailing(hapusCari_);
    hapusCari_->hide();
    connect(cari_, &KolomCari::diubah, this, [this](const QString &t) {
        // Typing soon after a clear cancels the reload still pending from it; the search field
        // asks for its own through `cariDiminta`.
        tundaHapus_.stop();
        hapusCari_->setVisible(!t.isEmpty());
    });
    connect(cari_, &KolomCari::cariDiminta, this, [this] { muatUlang(); });
    // Set in code, the empty text reports nothing: the reload is started here.
    connect(hapusCari_, &QAbstractButton::clicked, this, [this] {
        cari_->medan()->clear();
        hapusCari_->hide();
        tundaHapus_.start();
    });
    baris->addWidget(cari_, 1);

    baru_ = new QPushButton(k_.labelBaru, kepala);
    baru_->setObjectName(k_.kunciBaru);
    baru_->setIcon(ikon_garis::buat(16, [](QPainter &p, const QRectF &kotak) {
        ikon_garis::lukis(p, kotak, palet().diAtasPrimer, gambarTambah);
    }));
    AppTheme::aturJenis(baru_, JenisTombol::isi);
    baru_->setVisible(!k_.labelBaru.isEmpty());
    // `k_` is read at the click, so after `aturKonfig` the button opens the new configuration's
    // form.
    connect(baru_, &QPushButton::clicked, this, [this] { buka(k_.bukaBaru, true); });
    baris->addWidget(baru_);

    // Page 0 holds the reload button and page 1 the spinner. `tampilkan` reaches this stack by
    // casting the button's parent, so the button must stay a direct page of it.
    auto *tempatMuat = new QStackedWidget(kepala);
    tempatMuat->setFixedSize(36, 36);
    muatUlang_ = new bagian_shell::TombolIkon(bagian_shell::Ikon::pembaruan, 18, 36,
                                              palet().teksKedua, palet().garisLembut);
    muatUlang_->setObjectName(QStringLiteral("daftar-muat-ulang"));
    muatUlang_->setToolTip(QStringLiteral("Muat ulang"));
    connect(muatUlang_, &QAbstractButton::clicked, this, [this] { muatUlang(); });
    tempatMuat->addWidget(muatUlang_);
    auto *tengah = new QWidget(tempatMuat);
    auto *tataTengah = new QHBoxLayout(tengah);
    tataTengah->setContentsMargins(0, 0, 0, 0);
    putaranMuat_ = new Putaran(18, palet().primer, tengah);
    putaranMuat_->setObjectName(QStringLiteral("daftar-memuat"));
    tataTengah->addWidget(putaranMuat_, 0, Qt::AlignCenter);
    tempatMuat->addWidget(tengah);
    baris->addWidget(tempatMuat);
    return kepala;
}

QWidget *DaftarMaster::buatTabel() {
    auto *kartu = new Kartu(AppTheme::kartu(16), this);
    auto *tataKartu = new QVBoxLayout(kartu);
    tataKartu->setContentsMargins(0, 0, 0, 0);
    tataKartu->setSpacing(0);

    // Two scroll areas are nested: the outer one moves titles and rows sideways together, the
    // inner one scrolls the rows alone, so the titles stay in view.
    auto *mendatar = new QScrollArea(kartu);
    mendatar->setFrameShape(QFrame::NoFrame);
    mendatar->setWidgetResizable(true);
    mendatar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mendatar->viewport()->setAutoFillBackground(false);
    auto *lebar = new QWidget(mendatar->viewport());
    lebar->setAutoFillBackground(false);
    lebar->setMinimumWidth(lebarTabelMin);
    auto *tataLebar = new QVBoxLayout(lebar);
    tataLebar->setContentsMargins(0, 0, 0, 0);
    tataLebar->setSpacing(0);

    auto *kepala = new Pita(palet().latarHalaman, lebar);
    kepala->setFixedHeight(38);
    QList<QWidget *> judul;
    for (const Kolom &k : std::as_const(k_.kolom))
        judul.append(label(k.judul, 11, 700, palet().teksRedup, kepala));
    barisKolom(kepala, k_.kolom, judul);
    tataLebar->addWidget(kepala);

    auto *tegak = new QScrollArea(lebar);
    tegak->setObjectName(QStringLiteral("daftar-gulir"));
    tegak->setFrameShape(QFrame::NoFrame);
    tegak->setWidgetResizable(true);
    tegak->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tegak->viewport()->setAutoFillBackground(false);
    // The rows narrow by the scroll bar when it shows: the titles follow them.
    QScrollBar *tegakBar = tegak->verticalScrollBar();
    connect(tegakBar, &QScrollBar::rangeChanged, kepala, [kepala, tegakBar](int, int maks) {
        // A maximum of 0 means that the rows fit and no bar takes width from them.
        kepala->layout()->setContentsMargins(16, 0,
                                             16 + (maks > 0 ? tegakBar->sizeHint().width() : 0), 0);
    });
    auto *isi = new QWidget(tegak->viewport());
    isi->setAutoFillBackground(false);
    auto *isiTabel = new QVBoxLayout(isi);
    isiTabel->setContentsMargins(0, 0, 0, 0);
    isiTabel->setSpacing(0);
    keadaan_->tempat()->setParent(isi);
    isiTabel->addWidget(keadaan_->tempat());
    isiTabel->addStretch(1);
    // `kolam_` is empty until this line, and `tampilkanBaris` dereferences it unchecked, so
    // nothing may show rows before the table is built.
    kolam_.emplace(isiTabel, KolamBaris<BarisTabel>::Nama::milikIsi, 1);
    tegak->setWidget(isi);
    tataLebar->addWidget(tegak, 1);
    mendatar->setWidget(lebar);
    tataKartu->addWidget(mendatar, 1);

    // The current size is the only choice offered; it changes when a reply brings another one, not
    // by the user's hand.
    footer_ = new FooterHalaman({.total = 0,
                                 .halaman = 1,
                                 .perHalaman = ukuran_,
                                 .pilihanUkuran = {ukuran_},
                                 .label = k_.benda,
                                 .jarakSisi = 16},
                                kartu);
    connect(footer_, &FooterHalaman::halamanDipilih, this, [this](int h) {
        // `halamanTampil_` still holds the page on view, so `muatTugas` can return to it if this
        // one cannot be read.
        halaman_ = h;
        muatHalaman();
    });
    tataKartu->addWidget(footer_);
    return kartu;
}

void DaftarMaster::aturChip(QWidget *chip) {
    chip->setParent(this);
    // Index 1 is right below the header. A second call would place its widget above the first
    // one's.
    kolom_->insertWidget(1, chip);
    chip->show();
}

QString DaftarMaster::teksCari() const {
    return cari_->medan()->text().trimmed();
}

void DaftarMaster::muatUlang() {
    halaman_ = 1;
    muatHalaman();
}

void DaftarMaster::muatHalaman() {
    // Does not wait for the page. A load already on its way is not stopped, but its reply will no
    // longer count.
    tugas::jalankan(muatTugas());
}

QCoro::Task<void> DaftarMaster::muatTugas() {
    // If load 3 still waits when load 4 starts, `nomorMuat_` is 4 by the time 3 returns; 3 then
    // leaves without touching `memuat_` or the rows, which belong to load 4.
    const int nomor = ++nomorMuat_;
    QPointer<DaftarMaster> diri(this);
    memuat_ = true;
    keadaan_->mulaiMuat(!baris_.isEmpty());
    tampilkan();
    try {
        QCoro::Task<Halaman> t = k_.muat(halaman_, teksCari());
        Halaman h = co_await std::move(t);
        if (!diri || nomor != nomorMuat_)
            co_return;
        memuat_ = false;
        // A toggle or deletion can empty a later page: the last page that has rows.
        const int terakhir = footer_halaman::jumlahHalaman(
            int(h.total), h.ukuranHalaman >= 1 ? int(h.ukuranHalaman) : ukuran_);
        // With 50 records left at 25 a page, page 3 comes back empty and page 2 is read instead.
        // The page must be beyond the last one, so each retry goes to a lower page and the retries
        // come to an end.
        if (h.rows.isEmpty() && h.total > 0 && halaman_ > terakhir) {
            halaman_ = terakhir;
            muatHalaman();
            co_return;
        }
        total_ = h.total;
        // A reply that names no usable size keeps the former one.
        if (h.ukuranHalaman >= 1)
            ukuran_ = int(h.ukuranHalaman);
        baris_ = std::move(h.rows);
        halamanTampil_ = halaman_;
        keadaan_->berhasil(!baris_.isEmpty());
        tampilkanBaris();
        // Comes after `baris_` is replaced, since the awaited record is looked up among the new
        // rows.
        bukaTertunda();
    } catch (...) {
        // The failure of an overtaken load is dropped: it concerns a request that a newer one has
        // replaced.
        if (!diri || nomor != nomorMuat_)
            co_return;
        memuat_ = false;
        keadaan_->gagal();
        // If page 3 is on view and page 4 fails, the footer must say 3 again, or it would not
        // match the rows.
        halaman_ = halamanTampil_;
        tampilkan();
        // Passed on because a caller may be awaiting this task, as the reload in `ubahStatusTugas`
        // is.
        throw;
    }
    tampilkan();
}

void DaftarMaster::aturKonfig(Konfig konfig) {
    // Nothing is read again here: the records at hand are redrawn with the new rights, and the new
    // loader serves from the next load on.
    k_ = std::move(konfig);
    baru_->setText(k_.labelBaru);
    baru_->setVisible(!k_.labelBaru.isEmpty());
    tampilkanBaris();
}

// Brings the count, reload button and footer in line with the load state. It runs when a load
// starts as well as when it ends, so it must cope with no page having been read.
void DaftarMaster::tampilkan() {
    // No count before a load has told it: "0" would invite entering the records again.
    jumlah_->setText(keadaan_->termuat() ? QStringLiteral("%1 %2").arg(total_).arg(k_.benda)
                                         : QStringLiteral("\u2013 ") + k_.benda);
    muatUlang_->setEnabled(!memuat_);
    static_cast<QStackedWidget *>(muatUlang_->parentWidget())->setCurrentIndex(memuat_ ? 1 : 0);
    footer_->setVisible(keadaan_->termuat());
    footer_->atur({.total = int(total_),
                   .halaman = halaman_,
                   .perHalaman = ukuran_,
                   .pilihanUkuran = {ukuran_},
                   .label = k_.benda,
                   .jarakSisi = 16});
    // Rows already on view stay untouched when only the load state changes.
    if (baris_.isEmpty())
        tampilkanBaris();
}

// The rows of the page; the list's state stands in their place while there are none.
void DaftarMaster::tampilkanBaris() {
    keadaan_->aturTeksKosong(k_.teksKosong);
    // Row `i` shows `baris_[i]`, so `baris_` must hold the new page before this call.
    kolam_->tampilkan(
        baris_.size(), [this](QWidget *induk) { return buatBaris(induk); },
        [this](BarisTabel *b, qsizetype i) { b->atur(baris_[i], k_); });
}

// The handlers ask the row for its record at the moment of the click, because the same widget
// shows another record after a page change. The constructor does not keep `k_`; later rights reach
// the row through `atur`.
BarisTabel *DaftarMaster::buatBaris(QWidget *induk) {
    auto *b = new BarisTabel(
        k_, [this](const Baris &baris) { buka(baris.buka, false); }, induk);
    connect(b->pensil(), &QPushButton::clicked, this, [this, b] { buka(b->baris().buka, false); });
    connect(b->sakelar(), &QAbstractButton::clicked, this, [this, b] { sakelarDiklik(b); });
    return b;
}

// A row's active switch acts once per toggle on its way, on the record the row shows.
void DaftarMaster::sakelarDiklik(BarisTabel *baris) {
    // A copy, because a reload during the toggle may give this widget another record.
    const Baris b = baris->baris();
    // The stored flag stays until the reload replaces the row.
    baris->sakelar()->setChecked(b.aktif);
    // `berubah_` holds record ids, not widgets, so the block still applies when a reload moves the
    // record to another row.
    if (!bolehSentuh() || berubah_.contains(b.id))
        return;
    tugas::jalankan(ubahStatusTugas(b));
}

namespace {

// `ubah` is taken by value, so it lives in the coroutine while the reply is awaited. The new state
// goes out through the shared `aktif`, since the task given to `ubahLaluMuatUlang` returns no
// value.
QCoro::Task<void> ubahStatus(std::function<QCoro::Task<bool>(qint64)> ubah, qint64 id,
                             std::shared_ptr<bool> aktif) {
    QCoro::Task<bool> t = ubah(id);
    *aktif = co_await std::move(t);
}

} // namespace

// A switch whose reply was lost reloads the page before it says so: the row then shows
// the server's state, and a second click acts on that.
QCoro::Task<void> DaftarMaster::ubahStatusTugas(Baris baris) {
    QPointer<DaftarMaster> diri(this);
    berubah_.insert(baris.id);
    const auto aktif = std::make_shared<bool>(false);
    try {
        QCoro::Task<void> t = kiriman::ubahLaluMuatUlang(
            [ubah = k_.ubahStatus, id = baris.id, aktif] { return ubahStatus(ubah, id, aktif); },
            [diri]() -> QCoro::Task<void> {
                // The list may have closed during the wait; then there is nothing to reload.
                if (diri)
                    co_await diri->muatTugas();
            });
        co_await std::move(t);
        if (!diri)
            co_return;
        // Removed on success and on failure alike: an id left in the set would block that record's
        // switch for as long as the list exists.
        berubah_.remove(baris.id);
        notis::tampilkan(this, {.judul = baris.nama + (*aktif ? QStringLiteral(" diaktifkan.")
                                                              : QStringLiteral(" dinonaktifkan.")),
                                .ikon = notis::Ikon::sukses});
        // Stays on the current page, unlike the reload after a form, so the user does not lose the
        // row just switched.
        muatHalaman();
    } catch (...) {
        if (!diri)
            co_return;
        berubah_.remove(baris.id);
        // The error ends here as a notice. The switch needs no undoing, as `sakelarDiklik` had
        // already put it back to the stored state.
        notis::tampilkan(this, {.judul = pesan_galat::teks(std::current_exception()),
                                .ikon = notis::Ikon::galat,
                                .latarGalat = true});
    }
}

void DaftarMaster::bukaTertunda() {
    // Taken and cleared in one step, so a record missing from this page is not opened by some
    // later load. A failed load does not come this far and leaves the request for the next
    // successful one.
    const std::optional<qint64> id = std::exchange(bukaSetelahMuat_, std::nullopt);
    const auto baris =
        std::find_if(baris_.cbegin(), baris_.cend(), [&](const Baris &b) { return b.id == id; });
    // Not through buka(): the form that asked for it has only just closed.
    if (id && baris != baris_.cend())
        tugas::jalankan(bukaTugas(baris->buka, false));
}

bool DaftarMaster::bolehSentuh() const {
    // With a double-click interval of 400 ms, a click 250 ms after a form closed is ignored and
    // one after 450 ms is accepted.
    return !sejakForm_.isValid() || sejakForm_.elapsed() > QApplication::doubleClickInterval();
}

void DaftarMaster::buka(const Pembuka &pembuka, bool baru) {
    if (!bolehSentuh())
        return;
    tugas::jalankan(bukaTugas(pembuka, baru));
}

// `pembuka` is a copy because a reload can replace `baris_`, and the original with it, while the
// form is open.
QCoro::Task<void> DaftarMaster::bukaTugas(Pembuka pembuka, bool baru) {
    QPointer<DaftarMaster> diri(this);
    QCoro::Task<std::optional<QString>> t = pembuka(this);
    const std::optional<QString> hasil = co_await std::move(t);
    if (!diri)
        co_return;
    // The second click of a double click on the form's last button lands here.
    sejakForm_.start();
    // A form closed without a result causes neither a notice nor a reload.
    if (!hasil)
        co_return;
    // Tested ahead of the notices below, where this result would be announced as a saved record.
    if (*hasil == hasilMuatUlang) {
        muatUlang();
        co_return;
    }
    if (const std::optional<Tampilkan> tampil = tampilkanDari(*hasil)) {
        cari_->medan()->setText(tampil->cari);
        hapusCari_->setVisible(!tampil->cari.isEmpty());
        // Must be set before the reload, whose `bukaTertunda` consumes it. The search narrows the
        // list so that the record can be on page 1; if it is not there, no form opens.
        bukaSetelahMuat_ = tampil->id;
        muatUlang();
        co_return;
    }
    // A notice of the form's own comes first, then a deletion, then a new or changed record. With
    // the title "Jasa", "hapus" gives "Jasa dihapus." even from the new-record form, and other
    // text from that form gives "Jasa tersimpan."
    const QString teks = notisDari(*hasil).value_or(
        *hasil == QLatin1String("hapus") ? k_.judul + QStringLiteral(" dihapus.")
        : baru                           ? k_.judul + QStringLiteral(" tersimpan.")
                                         : QStringLiteral("Perubahan tersimpan."));
    notis::tampilkan(this, {.judul = teks, .ikon = notis::Ikon::sukses});
    muatUlang();
}

} // namespace daftar_master
