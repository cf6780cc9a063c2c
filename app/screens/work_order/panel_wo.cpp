#include "screens/work_order/panel_wo.h"

#include "data/master_wo_api.h"
#include "data/pesan_galat.h"
#include "data/sesi.h"
#include "data/transaksi_state.h"
#include "data/uang_muka_api.h"
#include "data/wo_api.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/uang_muka/seksi_uang_muka.h"
#include "screens/work_order/dialog_ubah_item.h"
#include "services/cetak_wo.h"
#include "services/dokumen_a4.h"
#include "services/layanan.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/gulir.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QHash>
#include <cmath>
#include <memory>
#include <numbers>

using dialog_standar::Penutup;

namespace {

using Gambar = std::function<void(QPainter &)>;

constexpr int tepiPanel = 18;
constexpr int lebarLabelFakta = 86;
constexpr int lebarNotis = 440;
constexpr int lebarTanya = 420;
constexpr int lebarOdometer = 360;
constexpr int batasCatatan = 8;
constexpr int tinggiTautan = 24;
constexpr int jarakBatang = 4; // between the body and its scroll bar
// The width the body's scroll bar takes from its content.
constexpr int ruangBatang = jarakBatang + PerilakuGulirDesktop::lebarBatang;
// The least the body keeps under the head with the actions under it: its fact lines and a few
// of the lines after them. Below it the actions scroll with the body, which then has the
// actions' height too (on the smallest window under the banners it would keep too little to
// read otherwise).
constexpr int tinggiBadanMin = 200;
// The narrow panel of a small window has compact action buttons, a dialog's height and label
// with less padding: a stage's two actions still stand side by side, and the body keeps
// what the window has left.
constexpr int lebarRingkas = 360;

// The style sheet of those buttons. A style sheet's minimum height is that of the contents:
// the outlined ones have a border around them.
QString gayaRingkas() {
    constexpr int tinggi = 36;
    constexpr qreal ukuranLabel = 12.5;
    return QStringLiteral("QPushButton { min-height: %1px; padding: 0px 12px; font-size: %2pt; }\n"
                          "QPushButton[jenis=\"isi\"], QPushButton[jenis=\"bahaya\"]"
                          " { min-height: %3px; }")
        .arg(tinggi - 2)
        .arg(ukuranLabel * 0.75)
        .arg(tinggi);
}

using rakit::palet;

// ---- line icons on the 24-unit grid ------------------------------------------------------

void gambarPutar(QPainter &p) {
    p.drawPolygon(QPolygonF({QPointF(8, 5.5), QPointF(18.5, 12), QPointF(8, 18.5)}));
}

void gambarJamPasir(QPainter &p) {
    p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
    p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
    p.drawPolyline(QPolygonF({QPointF(7.5, 3.5), QPointF(7.5, 7), QPointF(12, 12), QPointF(7.5, 17),
                              QPointF(7.5, 20.5)}));
    p.drawPolyline(QPolygonF({QPointF(16.5, 3.5), QPointF(16.5, 7), QPointF(12, 12),
                              QPointF(16.5, 17), QPointF(16.5, 20.5)}));
}

void gambarCentangBulat(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(8, 12.3), QPointF(10.8, 15), QPointF(16, 9.3)}));
}

void gambarKasir(QPainter &p) {
    p.drawRoundedRect(QRectF(3.5, 11, 17, 9.5), 1.5, 1.5);
    p.drawRect(QRectF(6.5, 4, 8, 4.5));
    p.drawLine(QPointF(10.5, 8.5), QPointF(10.5, 11));
    p.drawLine(QPointF(7, 15.5), QPointF(17, 15.5));
}

void gambarLencana(QPainter &p) {
    QPolygonF bintang;
    for (int i = 0; i < 16; ++i) {
        const double sudut = i * std::numbers::pi / 8;
        const double r = i % 2 ? 7.6 : 9.4;
        bintang << QPointF(12 + r * std::cos(sudut), 12 + r * std::sin(sudut));
    }
    p.drawPolygon(bintang);
    p.drawPolyline(QPolygonF({QPointF(8.6, 12.2), QPointF(11, 14.6), QPointF(15.6, 9.6)}));
}

void gambarBlokir(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(6, 18), QPointF(18, 6));
}

void gambarPrinter(QPainter &p) {
    p.drawRect(QRectF(7, 3.5, 10, 5));
    p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8.5), 1.5, 1.5);
    p.drawRect(QRectF(7, 13.5, 10, 7));
}

void gambarPensil(QPainter &p) {
    p.drawPolygon(QPolygonF({QPointF(4.5, 19.5), QPointF(5.5, 15), QPointF(15.5, 5),
                             QPointF(19, 8.5), QPointF(9, 18.5)}));
    p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
}

QIcon ikon(Gambar gambar, const QColor &warna, int ukuran = 16) {
    return ikon_garis::buat(ukuran,
                            [gambar = std::move(gambar), warna](QPainter &p, const QRectF &kotak) {
                                ikon_garis::lukis(p, kotak, warna, gambar);
                            });
}

// ---- small views --------------------------------------------------------------------

QLabel *paragraf(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                 QWidget *induk = nullptr, const QString &nama = {}) {
    QLabel *label = rakit::label(teks, ukuran, bobot, warna, induk, nama);
    label->setWordWrap(true);
    return label;
}

// A small text button beside a fact or a heading ("Ubah", "Tugaskan").
QPushButton *tautan(const QString &teks, const QString &nama) {
    QPushButton *t = rakit::tombol(teks, JenisTombol::teks, nama);
    t->setFont(AppTheme::font(12, 700));
    // As tall as a fact line: the theme's button height would space the facts apart. Its text
    // ends near the body's edge, as the amounts do, and leaves the heading beside it its room.
    t->setStyleSheet(QStringLiteral("QPushButton { min-height: 0px; padding: 0px 4px; }"));
    t->setFixedHeight(tinggiTautan);
    return t;
}

// A pill: the stage, a symptom.
class Pil : public QWidget {
public:
    Pil(QString teks, const Aksen &aksen, qreal ukuran, const QString &nama,
        QWidget *induk = nullptr)
        : QWidget(induk)
        , teks_(std::move(teks))
        , aksen_(aksen)
        , font_(AppTheme::font(ukuran, 700)) {
        setObjectName(nama);
        setAccessibleName(teks_);
        const QFontMetrics m(font_);
        setFixedSize(m.horizontalAdvance(teks_) + 20, m.height() + 8);
    }
    const QString &teks() const { return teks_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(aksen_.lembut);
        const QRectF r = QRectF(rect());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(aksen_.tua);
        p.setFont(font_);
        p.drawText(r, Qt::AlignCenter, teks_);
    }

private:
    QString teks_;
    Aksen aksen_;
    QFont font_;
};

// The done box of a line: empty, or green with a tick.
class KotakCentang : public QAbstractButton {
public:
    KotakCentang(bool selesai, const QString &nama, QWidget *induk = nullptr)
        : QAbstractButton(induk) {
        setObjectName(nama);
        setCheckable(true);
        setChecked(selesai);
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Selesai"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        const QColor hijau = Aksen::hijau().utama;
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(isEnabled() ? hijau : bagian_shell::denganAlfa(hijau, 0.5));
            p.drawRoundedRect(r, 5, 5);
            ikon_garis::lukis(p, r.adjusted(1, 1, -1, -1), w.diAtasPrimer, [](QPainter &q) {
                q.drawPolyline(QPolygonF({QPointF(6, 12.5), QPointF(10, 16.5), QPointF(18, 8)}));
            });
        } else {
            p.setPen(QPen(isEnabled() ? w.garis : w.garisLembut, 1.6));
            p.setBrush(w.permukaan);
            p.drawRoundedRect(r, 5, 5);
        }
        if (hasFocus()) {
            p.setPen(QPen(w.primer, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
    }
};

// Prints are not bound to a panel: one runs at a time in the whole application, and it
// finishes after the panel that started it has gone.
Teramati<bool> &cetakBerjalan() {
    static Teramati<bool> berjalan(false);
    return berjalan;
}

void kabari(QWidget *konteks, const QString &teks, bool galat) {
    notis::tampilkan(konteks, {.judul = teks, .lebar = lebarNotis, .latarGalat = galat});
}

// ---- dialogs --------------------------------------------------------------------------------

class KartuPanel : public dialog_standar::KartuSibuk {
public:
    KartuPanel(int lebar, const QString &nama, QWidget *induk)
        : dialog_standar::KartuSibuk(lebar, induk) {
        setObjectName(nama);
        tata_ = new QVBoxLayout(this);
        tata_->setContentsMargins(24, 20, 24, 20);
        tata_->setSpacing(0);
    }

protected:
    QVBoxLayout *tata_;

    void tambahJudul(const QString &judul) {
        tata_->addWidget(paragraf(judul, 18, 800, palet().teks, this, QStringLiteral("judul")));
        tata_->addSpacing(14);
    }
    // "Batal" (or `kiri`) and the filled confirm button at the right.
    QPushButton *tambahTombol(const QString &kiri, const QString &kanan,
                              std::function<void()> batal) {
        tata_->addSpacing(18);
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        baris->addStretch(1);
        QPushButton *b = rakit::tombol(kiri, JenisTombol::garis, QStringLiteral("batal"), this);
        connect(b, &QPushButton::clicked, this, std::move(batal));
        baris->addWidget(b);
        QPushButton *ya =
            rakit::tombol(kanan, JenisTombol::isi, QStringLiteral("konfirmasi"), this);
        baris->addWidget(ya);
        tata_->addLayout(baris);
        return ya;
    }
};

// What became of a dialog's input sent while the dialog stays open: the text the dialog
// shows under the input it keeps, `galat` false for one that is no failure (the work order
// already holds the input); or, with `tutup`, the dialog closes without a result (the work
// order changed meanwhile, or its panel has gone). `berubah`: another desk changed what the
// input replaces; the input stands, to be made on the fresh copy.
struct Balasan {
    QString teks{};
    bool galat = true;
    bool tutup = false;
    bool berubah = false;
};
// Sends a dialog's confirmed input: none once it is done, and the dialog closes with it.
template <typename T> using Kirim = std::function<QCoro::Task<std::optional<Balasan>>(T)>;
using KirimIsi = Kirim<QString>;

// A dialog whose confirmed input is sent while it stays open, locked until the answer: a
// dropped request or a refusal leaves the input there with the answer under it.
template <typename T> class KartuKirim : public KartuPanel {
public:
    KartuKirim(int lebar, const QString &nama, Penutup<T> penutup, Kirim<T> kirim)
        : KartuPanel(lebar, nama, penutup.induk())
        , penutup_(std::move(penutup))
        , kirim_(std::move(kirim)) {}

protected:
    // The line of the answer.
    void tambahPesan() {
        pesan_ = paragraf(QString(), 12.5, 600, palet().galat, this, QStringLiteral("pesan-kirim"));
        pesan_->setContentsMargins(0, 10, 0, 0);
        pesan_->hide();
        tata_->addWidget(pesan_);
    }
    void kirim(T nilai) {
        if (!sibuk_)
            tugas::jalankan(kirimkan(std::move(nilai)));
    }
    void batal() {
        if (!sibuk_)
            penutup_.batal();
    }
    // Locks what the user may not touch while the input is sent, or opens it again.
    virtual void kunci(bool terkunci) = 0;
    // The last input sent was refused because another desk changed the work order.
    bool ditolakBerubah() const { return berubah_; }

private:
    QCoro::Task<void> kirimkan(T nilai) {
        QPointer<KartuKirim> diri(this);
        sibuk_ = true;
        kunci(true);
        QCoro::Task<std::optional<Balasan>> tugas = kirim_(nilai);
        const std::optional<Balasan> balasan = co_await std::move(tugas);
        if (!diri)
            co_return;
        sibuk_ = false;
        berubah_ = balasan && balasan->berubah;
        kunci(false);
        if (!balasan)
            penutup_.tutup(std::move(nilai));
        else if (balasan->tutup)
            penutup_.batal();
        else
            rakit::tampilkanPesan(pesan_, balasan->teks, balasan->galat);
    }

    Penutup<T> penutup_;
    Kirim<T> kirim_;
    QLabel *pesan_ = nullptr;
    bool berubah_ = false;
};

// A dialog of one input and a confirm button.
class KartuIsi : public KartuKirim<QString> {
public:
    using KartuKirim::KartuKirim;

protected:
    // The answer line and the buttons under `medan`, which is locked with them.
    void tambahKaki(QWidget *medan, const QString &tombol) {
        medan_ = medan;
        tambahPesan();
        ya_ = tambahTombol(QStringLiteral("Batal"), tombol, [this] { batal(); });
        batal_ = findChild<QPushButton *>(QStringLiteral("batal"));
        connect(ya_, &QPushButton::clicked, this, [this] { konfirmasi(); });
    }
    virtual QString isi() const = 0;
    virtual bool boleh() const { return true; }
    void segarkan() { ya_->setEnabled(!sibuk_ && boleh()); }
    void konfirmasi() {
        if (boleh())
            kirim(isi());
    }
    void kunci(bool terkunci) override {
        medan_->setEnabled(!terkunci);
        batal_->setEnabled(!terkunci);
        segarkan();
        if (!terkunci)
            medan_->setFocus();
    }

private:
    QWidget *medan_ = nullptr;
    QPushButton *ya_ = nullptr;
    QPushButton *batal_ = nullptr;
};

struct Tanya {
    QString judul;
    QString label;
    QString awal{};
    int baris = 1;
    std::optional<QString> catatan{};
    QString petunjuk{};
    QString tombol = QStringLiteral("Simpan");
    bool wajib = false;
};

// A text field of `baris` lines that grows with its text up to `baris` + 3 lines.
class KolomTeks : public QPlainTextEdit {
public:
    KolomTeks(int baris, QWidget *induk)
        : QPlainTextEdit(induk)
        , baris_(baris) {
        setObjectName(QStringLiteral("teks"));
        setTabChangesFocus(true);
        setFont(AppTheme::font(14));
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { aturTinggi(); });
        aturTinggi();
    }

protected:
    // The style sheet that pads the field may reach it only when the dialog is laid into the
    // window (the program styles its parts): measured before, it kept a strip of its line.
    void changeEvent(QEvent *e) override {
        QPlainTextEdit::changeEvent(e);
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
            aturTinggi();
    }
    void keyPressEvent(QKeyEvent *e) override {
        // One line: Enter confirms, as in a one-line field.
        if (baris_ == 1 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    void aturTinggi() {
        // The style sheet's border and padding are part of the margins only once polished.
        ensurePolished();
        const int garis =
            std::clamp(static_cast<int>(document()->size().height()), baris_, baris_ + 3);
        const int tinggiBaris = fontMetrics().lineSpacing();
        const QMargins m = contentsMargins();
        setFixedHeight(garis * tinggiBaris + m.top() + m.bottom() +
                       2 * static_cast<int>(document()->documentMargin()) + 4);
    }

    int baris_;
};

class DialogTanya : public KartuIsi {
public:
    DialogTanya(const Tanya &t, Penutup<QString> penutup, KirimIsi kirim)
        : KartuIsi(lebarTanya, QStringLiteral("dialog-tanya"), std::move(penutup), std::move(kirim))
        , wajib_(t.wajib) {
        const Palet &w = palet();
        tambahJudul(t.judul);
        if (t.catatan) {
            auto *kotak =
                new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama, this);
            kotak->setObjectName(QStringLiteral("catatan-tanya"));
            auto *isi = new QVBoxLayout(kotak);
            isi->setContentsMargins(12, 10, 12, 10);
            isi->addWidget(paragraf(*t.catatan, 12.5, 500, Aksen::hijau().tua, kotak));
            tata_->addWidget(kotak);
            tata_->addSpacing(12);
        }
        const QString label = t.wajib ? t.label + QStringLiteral(" (wajib)") : t.label;
        tata_->addWidget(
            rakit::label(label, 12.5, 600, w.teksKedua, this, QStringLiteral("label")));
        tata_->addSpacing(6);
        teks_ = new KolomTeks(t.baris, this);
        teks_->setPlaceholderText(t.petunjuk);
        teks_->setPlainText(t.awal);
        teks_->moveCursor(QTextCursor::End);
        tata_->addWidget(teks_);
        tambahKaki(teks_, t.tombol);
        connect(teks_, &QPlainTextEdit::textChanged, this, [this] { segarkan(); });
        segarkan();
        teks_->setFocus();
    }

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            konfirmasi();
            return;
        }
        KartuIsi::keyPressEvent(e);
    }
    QString isi() const override { return teks_->toPlainText(); }
    bool boleh() const override { return !wajib_ || !teks_->toPlainText().trimmed().isEmpty(); }

private:
    bool wajib_;
    KolomTeks *teks_ = nullptr;
};

// The dialogs that send stay open while they do: a stray click beside one must not close it.
constexpr dialog_standar::Opsi opsiKirim{.barrierDismissible = false};

QCoro::Task<void> tanyaTeks(QWidget *konteks, Tanya t, KirimIsi kirim) {
    dialog_standar::Pembangun<QString> bangun = [t, kirim](Penutup<QString> penutup) {
        return new DialogTanya(t, std::move(penutup), kirim);
    };
    co_await dialog_standar::tampilDialog<QString>(konteks, std::move(bangun), opsiKirim);
}

class DialogKonfirmasi : public KartuPanel {
public:
    DialogKonfirmasi(const QString &judul, const QString &isi, const QString &label,
                     Penutup<bool> penutup)
        : KartuPanel(lebarTanya, QStringLiteral("dialog-konfirmasi"), penutup.induk()) {
        tambahJudul(judul);
        tata_->addWidget(paragraf(isi, 13.5, 400, palet().teksKedua, this, QStringLiteral("isi")));
        QPushButton *ya =
            tambahTombol(QStringLiteral("Kembali"), label, [penutup] { penutup.tutup(false); });
        connect(ya, &QPushButton::clicked, this, [penutup] { penutup.tutup(true); });
        ya->setFocus();
    }
};

QCoro::Task<bool> konfirmasi(QWidget *konteks, QString judul, QString isi, QString label) {
    dialog_standar::Pembangun<bool> bangun = [judul, isi, label](Penutup<bool> penutup) {
        return new DialogKonfirmasi(judul, isi, label, std::move(penutup));
    };
    const std::optional<bool> jawab =
        co_await dialog_standar::tampilDialog<bool>(konteks, std::move(bangun));
    co_return jawab.value_or(false);
}

class DialogOdometer : public KartuIsi {
public:
    DialogOdometer(const QString &kode, std::optional<qint64> km, Penutup<QString> penutup,
                   KirimIsi kirim)
        : KartuIsi(lebarOdometer, QStringLiteral("dialog-odometer"), std::move(penutup),
                   std::move(kirim)) {
        const Palet &w = palet();
        tambahJudul(QStringLiteral("Ubah odometer · ") + kode);
        tata_->addWidget(rakit::label(QStringLiteral("Odometer saat ini"), 12.5, 600, w.teksKedua,
                                      this, QStringLiteral("label")));
        tata_->addSpacing(6);
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        kolom_ = new QLineEdit(this);
        kolom_->setObjectName(QStringLiteral("odometer"));
        kolom_->setFont(AppTheme::font(14, 600));
        kolom_->setMaxLength(7);
        kolom_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,7}")), kolom_));
        if (km && *km >= 1)
            kolom_->setText(QString::number(*km));
        baris->addWidget(kolom_, 1);
        baris->addWidget(rakit::label(QStringLiteral("km"), 13.5, 600, w.teksRedup, this));
        tata_->addLayout(baris);
        tata_->addSpacing(6);
        tata_->addWidget(rakit::label(QStringLiteral("Perubahan tercatat di Catatan Mekanik."), 12,
                                      400, w.teksRedup, this));
        tambahKaki(kolom_, QStringLiteral("Simpan"));
        connect(kolom_, &QLineEdit::returnPressed, this, [this] { konfirmasi(); });
        kolom_->setFocus();
    }

protected:
    QString isi() const override { return kolom_->text(); }

private:
    QLineEdit *kolom_ = nullptr;
};

const Aksen &aksenMekanik(StatusMekanik s) {
    switch (s) {
    case StatusMekanik::tersedia:
        return Aksen::hijau();
    case StatusMekanik::hampir:
        return Aksen::kuning();
    case StatusMekanik::sibuk:
        break;
    }
    return Aksen::merah();
}

// One mechanic of the picker: the initial on a disc in the colour of availability, the
// name and the note.
class BarisMekanik : public QAbstractButton {
public:
    BarisMekanik(const MekanikMaster &m, const QString &nama, QWidget *induk)
        : QAbstractButton(induk)
        , mekanik_(m) {
        setObjectName(nama);
        setText(m.nama);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(56);
    }
    QSize sizeHint() const override { return {lebarTanya - 48, 56}; }
    const QString &nama() const { return mekanik_.nama; }
    void aturTerpilih(bool terpilih) {
        terpilih_ = terpilih;
        update();
    }
    // The work order's mechanic as the server has it, marked beside the name.
    void aturKini(bool kini) {
        kini_ = kini;
        setAccessibleDescription(kini ? teksKini() : QString());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (terpilih_ || underMouse() || hasFocus()) {
            p.setPen(terpilih_ ? QPen(w.primer, 1.4) : QPen(Qt::NoPen));
            p.setBrush(bagian_shell::denganAlfa(w.primer, terpilih_ ? 0.08 : 0.05));
            p.drawRoundedRect(r, 12, 12);
        }
        const Aksen &a = aksenMekanik(mekanik_.status);
        const QRectF bulat(10, (height() - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(a.lembut);
        p.drawEllipse(bulat);
        p.setPen(a.tua);
        p.setFont(AppTheme::font(14, 800));
        const QString inisial =
            mekanik_.nama.isEmpty() ? QStringLiteral("?") : mekanik_.nama.left(1).toUpper();
        p.drawText(bulat, Qt::AlignCenter, inisial);
        const QRectF teks(56, 8, width() - 66, height() - 16);
        p.setPen(w.teks);
        p.setFont(AppTheme::font(13.5, 700));
        p.drawText(teks, Qt::AlignLeft | Qt::AlignTop, mekanik_.nama);
        p.setPen(w.teksRedup);
        p.setFont(AppTheme::font(12));
        p.drawText(teks, Qt::AlignLeft | Qt::AlignBottom, mekanik_.catatan);
        if (kini_) {
            p.setPen(w.primer);
            p.setFont(AppTheme::font(11.5, 700));
            p.drawText(teks, Qt::AlignRight | Qt::AlignTop, teksKini());
        }
    }

private:
    static QString teksKini() { return QStringLiteral("Saat ini"); }

    MekanikMaster mekanik_;
    bool terpilih_ = false;
    bool kini_ = false;
};

// `mekanikKini`: the mechanic the work order has now, as the shared list holds it.
class DialogMekanik : public KartuKirim<MekanikMaster> {
public:
    DialogMekanik(const WorkOrder &wo, const QList<MekanikMaster> &mekanik,
                  std::function<std::optional<QString>()> mekanikKini,
                  Penutup<MekanikMaster> penutup, Kirim<MekanikMaster> kirim)
        : KartuKirim(lebarTanya, QStringLiteral("dialog-mekanik"), std::move(penutup),
                     std::move(kirim))
        , mekanikKini_(std::move(mekanikKini)) {
        tambahJudul(QStringLiteral("Tugaskan mekanik · ") + wo.kode);
        if (mekanik.isEmpty())
            tata_->addWidget(rakit::label(QStringLiteral("Belum ada mekanik."), 13.5, 400,
                                          palet().teksRedup, this,
                                          QStringLiteral("tanpa-mekanik")));
        for (qsizetype i = 0; i < mekanik.size(); ++i) {
            const MekanikMaster m = mekanik.at(i);
            auto *baris = new BarisMekanik(m, QStringLiteral("mekanik-%1").arg(i), this);
            connect(baris, &QAbstractButton::clicked, this, [this, m] {
                dipilih_ = m.nama;
                this->kirim(m);
            });
            tata_->addWidget(baris);
            tata_->addSpacing(4);
            baris_.append(baris);
        }
        tambahPesan();
        tata_->addSpacing(14);
        auto *bawah = new QHBoxLayout;
        bawah->addStretch(1);
        batal_ = rakit::tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"),
                               this);
        connect(batal_, &QPushButton::clicked, this, [this] { batal(); });
        bawah->addWidget(batal_);
        tata_->addLayout(bawah);
        tandai(wo.mekanik, wo.mekanik);
    }

protected:
    void kunci(bool terkunci) override {
        for (QWidget *b : std::as_const(baris_))
            b->setEnabled(!terkunci);
        batal_->setEnabled(!terkunci);
        // After a send that failed the work order may hold another mechanic than it did: the
        // one the server has is marked. It is also the one chosen, unless the refusal was only
        // that another desk had changed the mechanic: the pick tapped then still stands.
        if (!terkunci) {
            const std::optional<QString> kini = mekanikKini_();
            tandai(kini, ditolakBerubah() ? dipilih_ : kini);
        }
    }

private:
    // Marks `kini`, the work order's mechanic, and shows `pilihan` as chosen, giving it the
    // focus. A focused entry is drawn lit: only the chosen one may start so, and without one
    // no entry is chosen (nor taken by Enter).
    void tandai(const std::optional<QString> &kini, const std::optional<QString> &pilihan) {
        fokus_ = batal_;
        for (BarisMekanik *b : std::as_const(baris_)) {
            b->aturKini(kini == b->nama());
            const bool dia = pilihan == b->nama() && fokus_ == batal_;
            b->aturTerpilih(dia);
            if (dia)
                fokus_ = b;
        }
        fokus_->setFocus();
    }

    std::function<std::optional<QString>()> mekanikKini_;
    std::optional<QString> dipilih_; // the mechanic last tapped
    QList<BarisMekanik *> baris_;
    QPushButton *batal_ = nullptr;
    QWidget *fokus_ = nullptr;
};

// ---- printing -------------------------------------------------------------------------------

QCoro::Task<dokumen_vektor::DokumenVektor> perintahKerjaA4(WorkOrder wo, QStringList kondisi,
                                                           QStringList pemeriksaan) {
    co_return dokumen_a4::perintahKerjaA4(wo, kondisi, pemeriksaan);
}

// Prints `dokumen` of a fresh copy of `ditampilkan`; the outcome's notice goes to the
// panel when it is still there, else to the page it was on.
QCoro::Task<void> cetak(WorkOrder ditampilkan, cetak_wo::DokumenWo dokumen, QPointer<QWidget> panel,
                        QPointer<QWidget> halaman) {
    struct Tanda {
        Tanda() { cetakBerjalan().setel(true); }
        ~Tanda() { cetakBerjalan().setel(false); }
    } tanda;
    const WorkOrder wo = co_await wo_api::muatWoSegar(ditampilkan);
    const KertasCetak kertas = pengaturan_cetak::pengaturanUntuk(JenisCetak::wo).kertas;
    HasilCetak hasil;
    if (kertas == KertasCetak::a4 && dokumen == cetak_wo::DokumenWo::perintahKerja) {
        const wo_api::ChecklistCetak daftar = co_await wo_api::muatChecklistCetak();
        // Built before the co_await: GCC 12 destroys a converted temporary there twice.
        pencetak::PembuatDokumen pembuat = [wo, daftar] {
            return perintahKerjaA4(wo, daftar.kondisi, daftar.pemeriksaan);
        };
        hasil = co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::wo,
                                              QStringLiteral("Perintah kerja ") + wo.kode);
    } else {
        const QStringList baris =
            cetak_wo::susunDokumenWo(wo, dokumen, pengaturan_cetak::kolom(kertas));
        hasil = co_await pencetak::cetakTeks(baris, JenisCetak::wo,
                                             cetak_wo::labelDokumen(dokumen) + u' ' + wo.kode);
    }
    QWidget *konteks = panel ? panel.data() : halaman.data();
    kabari(konteks, hasil.pesan, !hasil.ok);
}

// ---- the panel's parts ----------------------------------------------------------------------

bool tuntas(TahapWo t) {
    return t == TahapWo::selesai || t == TahapWo::dibatalkan;
}

QString teksBaris(const ItemWo &item) {
    return item.nama + QStringLiteral("  ×") + frt::qtyTeks(item.qty);
}

QString teksJumlah(const WorkOrder &wo, const ItemWo &item) {
    if (wo.garansi)
        return QStringLiteral("Gratis");
    return format::rupiah(frt::totalBaris(item.harga, item.qty) - item.diskon);
}

QString teksJudulItem(const WorkOrder &wo) {
    return QStringLiteral("Pekerjaan & part (%1/%2 selesai)")
        .arg(wo.jumlahSelesai())
        .arg(wo.items.size());
}

// `baru` differs from `lama` in nothing but done flags of its lines.
bool hanyaCentang(const WorkOrder &lama, const WorkOrder &baru) {
    if (lama.items.size() != baru.items.size())
        return false;
    WorkOrder salin = baru;
    for (qsizetype i = 0; i < salin.items.size(); ++i)
        salin.items[i].selesai = lama.items.at(i).selesai;
    return salin == lama;
}

int belumSelesai(const WorkOrder &wo) {
    return static_cast<int>(wo.items.size()) - static_cast<int>(wo.jumlahSelesai());
}

// Replaces a rebuilt part at the same place of its layout.
void ganti(QBoxLayout *tata, QWidget *&lama, QWidget *baru, int regang = 0) {
    const int tempat = lama ? tata->indexOf(lama) : tata->count();
    bagian_shell::lepasNanti(lama);
    tata->insertWidget(tempat, baru, regang);
    // In place before it shows: showing lays the panel out, which measures its parts.
    lama = baru;
    // At once, not at the next turn of the event loop: no frame shows the part missing.
    if (tata->parentWidget()->isVisible() && !baru->testAttribute(Qt::WA_WState_ExplicitShowHide))
        baru->show();
}

} // namespace

namespace panel_wo {

const Aksen &aksenTahap(TahapWo tahap) {
    switch (tahap) {
    case TahapWo::antre:
        return Aksen::biru();
    case TahapWo::dikerjakan:
        return Aksen::ungu();
    case TahapWo::menungguPart:
        return Aksen::kuning();
    case TahapWo::siapBayar:
        return Aksen::hijau();
    case TahapWo::selesai:
        return Aksen::tosca();
    case TahapWo::dibatalkan:
        break;
    }
    return Aksen::merah();
}

QString labelAksi(AksiWo aksi, const WorkOrder &wo) {
    switch (aksi) {
    case AksiWo::mulai:
        return QStringLiteral("Mulai kerjakan");
    case AksiWo::menungguPart:
        return QStringLiteral("Menunggu part");
    case AksiWo::lanjutkan:
        return QStringLiteral("Lanjutkan kerja");
    case AksiWo::siapBayar:
        return QStringLiteral("Tandai siap bayar");
    case AksiWo::bayar:
        return QStringLiteral("Bayar ") + format::rupiah(transaksi_state::tagihanWo(wo));
    case AksiWo::selesaikanGaransi:
        return QStringLiteral("Selesaikan klaim garansi");
    case AksiWo::batalkan:
        break;
    }
    return QStringLiteral("Batalkan WO");
}

QString namaAksi(AksiWo aksi) {
    switch (aksi) {
    case AksiWo::mulai:
        return QStringLiteral("aksi-mulai");
    case AksiWo::menungguPart:
        return QStringLiteral("aksi-menunggu-part");
    case AksiWo::lanjutkan:
        return QStringLiteral("aksi-lanjutkan");
    case AksiWo::siapBayar:
        return QStringLiteral("aksi-siap-bayar");
    case AksiWo::bayar:
        return QStringLiteral("aksi-bayar");
    case AksiWo::selesaikanGaransi:
        return QStringLiteral("aksi-selesaikan-garansi");
    case AksiWo::batalkan:
        break;
    }
    return QStringLiteral("batalkan-wo");
}

} // namespace panel_wo

namespace {

Gambar gambarAksi(AksiWo aksi) {
    switch (aksi) {
    case AksiWo::mulai:
    case AksiWo::lanjutkan:
        return gambarPutar;
    case AksiWo::menungguPart:
        return gambarJamPasir;
    case AksiWo::siapBayar:
        return gambarCentangBulat;
    case AksiWo::bayar:
        return gambarKasir;
    case AksiWo::selesaikanGaransi:
        return gambarLencana;
    case AksiWo::batalkan:
        break;
    }
    return gambarBlokir;
}

} // namespace

// ---- PanelWo --------------------------------------------------------------------------------

struct PanelWo::Isi {
    PanelWo *panel;
    WorkOrder wo;
    Pengguna pengguna;
    std::function<void()> tutup;
    std::function<void()> bayar;
    int lebar;
    const bool server = layanan::api() != nullptr;

    QList<CatatanWo> catatan{};
    // The notes typed and not sent of the other work orders shown, by code: a note belongs
    // to the work order it was typed for.
    QHash<QString, QString> drafCatatan{};
    bool memuatCatatan = false;
    quint64 nomorCatatan = 0; // of the latest notes load
    bool mengirimCatatan = false;
    bool aksiBerjalan = false;
    bool aksiTerkirim = false; // the running stage action has sent its change
    bool tahapRagu = false;

    // Rebuilt parts.
    QWidget *kepala = nullptr;
    QWidget *rincian = nullptr;
    QWidget *judulCatatan = nullptr;
    QWidget *daftarCatatan = nullptr;
    QWidget *barisAksi = nullptr;
    QWidget *barisBawah = nullptr;
    // Parts that stay: their state (scroll, typed note, deposits) must survive rebuilds.
    QVBoxLayout *tataKartu = nullptr;
    // The action rows and the print row: under the body, or at the end of it in a short panel.
    QWidget *kaki = nullptr;
    QVBoxLayout *tataKaki = nullptr;
    bool kakiDiGulir = false;
    QScrollArea *gulir = nullptr;
    QVBoxLayout *tataGulir = nullptr;
    QPointer<SeksiUangMuka> seksi{};
    // Of the details shown now.
    QList<QAbstractButton *> kotakCentang{};
    QList<QAbstractButton *> tautanTerbuka{};
    QLabel *judulItem = nullptr;
    QWidget *blokCatatan = nullptr;
    QVBoxLayout *tataCatatan = nullptr;
    QWidget *barisMasukan = nullptr;
    QLineEdit *masukan = nullptr;
    QPushButton *kirim = nullptr;

    QList<AksiWo> aksiTersedia() const {
        if (wo_api::tahapBelumPasti(wo.kode))
            return {};
        return wo_state::aksiUntukDesktop(wo, pengguna);
    }
    bool sibuk() const { return wo_api::woSibuk().nilai() || aksiBerjalan; }
    bool ringkas() const { return lebar <= lebarRingkas; }

    void bangunKerangka();
    // Everything from the work order: on every new value, user or width.
    void bangun();
    // Only what the busy flags, the print flag, an unknown stage and the width change: the
    // action rows, and whether edits and ticks are open. The lines stay as they are.
    void segarkanSibuk();
    // Runs `ubah` keeping the focus and the scroll position.
    void pertahankan(const std::function<void()> &ubah);
    void bangunAksi();
    // Moves the action area into the body when below it the body would be too short.
    void aturTempatKaki();
    void aturAktif();
    // An edit link of the details, opened and closed by the busy flags.
    QPushButton *tautanUbah(const QString &teks, const QString &nama,
                            std::function<QCoro::Task<void>()> kerja);
    void bangunCatatan();
    QWidget *buatKepala();
    QWidget *buatRincian();
    QWidget *buatFakta(const QString &label, const QString &nilai, const QString &nama,
                       QPushButton *tautan = nullptr);
    QWidget *buatKeluhan(bool bolehUbah);
    QWidget *buatGaransi();
    QWidget *buatBarisItem(int indeks, bool bolehCentang);
    QWidget *buatJudulCatatan();
    QWidget *buatDaftarCatatan();
    QWidget *buatBarisAksi();
    QWidget *buatBarisBawah();
    void aturSeksi();

    void laksanakan(AksiWo aksi);
    QCoro::Task<void> jalankanAksi(AksiWo aksi);
    QCoro::Task<void> aksiInti(AksiWo aksi);
    QCoro::Task<void> mulaiDenganPilihan();
    QCoro::Task<void> batalkanWo();
    // The mechanic picker, whose choice `kirim` sends; gives the mechanic once it is sent.
    QCoro::Task<std::optional<MekanikMaster>> pilihMekanik(Kirim<MekanikMaster> kirim);
    QCoro::Task<void> tugaskan();
    QCoro::Task<void> ubahKeluhan();
    QCoro::Task<void> ubahOdometer();
    QCoro::Task<void> ubahItem();
    QCoro::Task<void> centang(int indeks);
    QCoro::Task<void> kirimCatatanBaru();
    QCoro::Task<void> muatCatatan();
    // Keeps the note typed for the work order shown and brings back the one of `kodeBaru`.
    void gantiDrafCatatan(const QString &kodeBaru);
    // Forgets `teks` as the unsent note of `kode` once it is recorded, unless edited since.
    void lepasDrafCatatan(const QString &kode, const QString &teks);
    // Runs `kerja` as the panel's one action of the moment.
    void jalankanSatu(std::function<QCoro::Task<void>()> kerja);
    // False, with the notice, when the work order shown has changed under a dialog so
    // that `aksi` is no longer offered, or the edit no longer allowed (`boleh`).
    bool masihBerlaku(const QString &kode, AksiWo aksi);
    using Izin = bool (*)(const WorkOrder &, const Pengguna &);
    bool masihBoleh(const QString &kode, Izin boleh);
    // The work order as the server holds it now, for an edit dialog to start from; none,
    // with the notice, when the panel has gone or the edit is no longer allowed (`boleh`).
    QCoro::Task<std::optional<WorkOrder>> salinanUntukUbah(Izin boleh);
    void sudahBerubah(const QString &kode) {
        kabari(kode + QStringLiteral(" sudah berubah. Periksa lagi."), true);
    }
    // The sender of a dialog: `kirim` while `masih` holds (which tells the user when it
    // does not, and the dialog closes); a failure is the dialog's answer.
    template <typename T> Kirim<T> pengirim(std::function<bool()> masih, Kirim<T> kirim);
    // The assignment of a start from the picker: the start goes on once it is made.
    QCoro::Task<std::optional<Balasan>> tugaskanUntukMulai(MekanikMaster m);
    // A stage action sent from its dialog, with `sukses` as the notice.
    QCoro::Task<std::optional<Balasan>> kirimTahap(std::function<QCoro::Task<void>()> kirim,
                                                   QString sukses);
    // An edit sent from its dialog, made on `dasar`, the copy the dialog started from:
    // `sukses` as the notice, or `sudah` in the dialog when the work order holds it
    // already. When another desk changed what it replaces, the dialog says so and `dasar`
    // becomes the fresh copy, on which the next save makes it. After anything was sent the
    // notes load again when `catatanLagi` (the server notes every edit there).
    using Ubah = std::function<QCoro::Task<wo_api::HasilUbah>(WorkOrder)>;
    QCoro::Task<std::optional<Balasan>> kirimUbahan(Ubah ubah, std::shared_ptr<WorkOrder> dasar,
                                                    QString sukses, QString sudah,
                                                    bool catatanLagi);
    QCoro::Task<std::optional<Balasan>> kirimOdometer(QString teks,
                                                      std::shared_ptr<WorkOrder> dasar);
    void kabari(const QString &teks, bool galat = false) { ::kabari(panel, teks, galat); }
};

void PanelWo::Isi::bangunCatatan() {
    if (!server)
        return;
    ganti(tataCatatan, judulCatatan, buatJudulCatatan());
    ganti(tataCatatan, daftarCatatan, buatDaftarCatatan());
    barisMasukan->setVisible(wo_state::bisaUbahKeluhan(wo, pengguna));
    kirim->setEnabled(!mengirimCatatan);
}

void PanelWo::Isi::bangunKerangka() {
    auto *luar = new QVBoxLayout(panel);
    luar->setContentsMargins(0, 0, 0, 0);
    auto *kartu = new Kartu(AppTheme::kartu(20), panel);
    kartu->setObjectName(QStringLiteral("kartu-panel"));
    luar->addWidget(kartu);
    tataKartu = new QVBoxLayout(kartu);
    tataKartu->setContentsMargins(tepiPanel, 16, tepiPanel, 14);
    tataKartu->setSpacing(10);
    // Places of the rebuilt parts.
    kepala = new QWidget(kartu);
    tataKartu->addWidget(kepala);

    gulir = new QScrollArea(kartu);
    gulir->setObjectName(QStringLiteral("gulir-panel"));
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidgetResizable(true);
    gulir->viewport()->setAutoFillBackground(false);
    auto *isiGulir = new QWidget;
    tataGulir = new QVBoxLayout(isiGulir);
    tataGulir->setContentsMargins(0, 0, jarakBatang, 0);
    tataGulir->setSpacing(12);
    gulir->setWidget(isiGulir);
    // Set after setWidget, which turns it on: the card's white shows through.
    isiGulir->setAutoFillBackground(false);
    tataKartu->addWidget(gulir, 1);
    kaki = new QWidget(kartu);
    tataKaki = new QVBoxLayout(kaki);
    tataKaki->setContentsMargins(0, 0, 0, 0);
    tataKaki->setSpacing(tataKartu->spacing());
    barisAksi = new QWidget(kaki);
    tataKaki->addWidget(barisAksi);
    barisBawah = new QWidget(kaki);
    tataKaki->addWidget(barisBawah);
    tataKartu->addWidget(kaki);
    rincian = new QWidget(isiGulir);
    tataGulir->addWidget(rincian);

    if (!server) {
        tataGulir->addStretch(1);
        return;
    }
    blokCatatan = new QWidget(isiGulir);
    tataCatatan = new QVBoxLayout(blokCatatan);
    tataCatatan->setContentsMargins(0, 4, 0, 0);
    tataCatatan->setSpacing(8);
    judulCatatan = new QWidget(blokCatatan);
    tataCatatan->addWidget(judulCatatan);
    barisMasukan = new QWidget(blokCatatan);
    auto *baris = new QHBoxLayout(barisMasukan);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    masukan = new QLineEdit(barisMasukan);
    masukan->setObjectName(QStringLiteral("catatan-baru"));
    masukan->setPlaceholderText(QStringLiteral("Tulis catatan…"));
    masukan->setFont(AppTheme::font(13));
    baris->addWidget(masukan, 1);
    kirim = rakit::tombol(QStringLiteral("Kirim"), JenisTombol::isi,
                          QStringLiteral("kirim-catatan"), barisMasukan);
    baris->addWidget(kirim);
    tataCatatan->addWidget(barisMasukan);
    daftarCatatan = new QWidget(blokCatatan);
    tataCatatan->addWidget(daftarCatatan);
    const auto kirimkan = [this] { tugas::jalankan(kirimCatatanBaru()); };
    connect(masukan, &QLineEdit::returnPressed, panel, kirimkan);
    connect(kirim, &QPushButton::clicked, panel, kirimkan);
    tataGulir->addWidget(blokCatatan);
    tataGulir->addStretch(1);
}

void PanelWo::Isi::pertahankan(const std::function<void()> &ubah) {
    QWidget *fokus = QApplication::focusWidget();
    const QString namaFokus = fokus && panel->isAncestorOf(fokus) ? fokus->objectName() : QString();
    QScrollBar *batang = gulir->verticalScrollBar();
    const int posisi = batang->value();
    ubah();
    gulir->widget()->layout()->activate();
    batang->setValue(posisi);
    if (namaFokus.isEmpty() || (QApplication::focusWidget() == fokus && fokus->isEnabled()))
        return;
    for (QWidget *w : panel->findChildren<QWidget *>(namaFokus))
        if (w->isVisibleTo(panel) && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

void PanelWo::Isi::bangun() {
    pertahankan([this] {
        ganti(tataKartu, kepala, buatKepala());
        ganti(tataGulir, rincian, buatRincian());
        aturSeksi();
        bangunCatatan();
        bangunAksi();
    });
}

void PanelWo::Isi::segarkanSibuk() {
    pertahankan([this] {
        aturAktif();
        bangunAksi();
    });
}

void PanelWo::Isi::bangunAksi() {
    tahapRagu = wo_api::tahapBelumPasti(wo.kode);
    // Before the rows are made: they measure their buttons under it.
    const QString gaya = ringkas() ? gayaRingkas() : QString();
    if (kaki->styleSheet() != gaya)
        kaki->setStyleSheet(gaya);
    ganti(tataKaki, barisAksi, buatBarisAksi());
    ganti(tataKaki, barisBawah, buatBarisBawah());
    aturTempatKaki();
}

// Decided on heights that do not depend on where the action area is (its rows are laid
// out for the narrower width inside the body either way), so it cannot swing back.
void PanelWo::Isi::aturTempatKaki() {
    const QMargins m = tataKartu->contentsMargins();
    const int lebarIsi = lebar - m.left() - m.right();
    const int tinggiKepala = kepala->hasHeightForWidth() ? kepala->heightForWidth(lebarIsi)
                                                         : kepala->sizeHint().height();
    const int diLuarBadan = m.top() + m.bottom() + tinggiKepala + tataKartu->spacing();
    // The board gives the panel what the window has left. The panel asks for no more than
    // the head and a body to scroll with the action area in it: with the action area under
    // the body counted, the smallest window under its banners would grow taller.
    panel->setMinimumHeight(diLuarBadan + gulir->minimumSizeHint().height());
    const int badan =
        panel->height() - diLuarBadan - kaki->sizeHint().height() - tataKartu->spacing();
    const bool diGulir = badan < tinggiBadanMin;
    if (diGulir == kakiDiGulir)
        return;
    kakiDiGulir = diGulir;
    pertahankan([this] {
        (kakiDiGulir ? tataKartu : tataGulir)->removeWidget(kaki);
        // After the body's stretch: a short body still leaves it at the bottom.
        (kakiDiGulir ? tataGulir : tataKartu)->addWidget(kaki);
        kaki->show();
    });
}

void PanelWo::Isi::aturAktif() {
    const bool bolehCentang =
        wo_state::bisaCentangItemDesktop(wo, pengguna) && !wo_api::woSibuk().nilai();
    for (QAbstractButton *kotak : std::as_const(kotakCentang))
        kotak->setEnabled(bolehCentang);
    for (QAbstractButton *t : std::as_const(tautanTerbuka))
        t->setEnabled(!sibuk());
}

QPushButton *PanelWo::Isi::tautanUbah(const QString &teks, const QString &nama,
                                      std::function<QCoro::Task<void>()> kerja) {
    QPushButton *t = tautan(teks, nama);
    t->setEnabled(!sibuk());
    connect(t, &QPushButton::clicked, panel,
            [this, kerja = std::move(kerja)] { jalankanSatu(kerja); });
    tautanTerbuka.append(t);
    return t;
}

QWidget *PanelWo::Isi::buatKepala() {
    const Palet &w = palet();
    auto *kepala = new QWidget;
    kepala->setObjectName(QStringLiteral("kepala-panel"));
    auto *kolom = new QVBoxLayout(kepala);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(4);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(8);
    atas->addWidget(rakit::label(wo.kode, 20, 800, w.teks, kepala, QStringLiteral("kode-wo")));
    atas->addWidget(new Pil(work_order::labelTahap(wo.tahap), panel_wo::aksenTahap(wo.tahap), 11.5,
                            QStringLiteral("tahap-wo"), kepala));
    if (wo.garansi) {
        auto *lencana = new QLabel(kepala);
        lencana->setObjectName(QStringLiteral("lencana-garansi"));
        lencana->setPixmap(ikon(gambarLencana, Aksen::hijau().utama, 18).pixmap(18, 18));
        lencana->setToolTip(QStringLiteral("Klaim garansi — tidak ditagih"));
        atas->addWidget(lencana);
    }
    atas->addStretch(1);
    auto *tutupTombol = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 16, 30, w.teksKedua,
                                                     w.garisLembut, kepala);
    tutupTombol->setObjectName(QStringLiteral("tutup-panel"));
    tutupTombol->setToolTip(QStringLiteral("Tutup"));
    tutupTombol->setCursor(Qt::PointingHandCursor);
    connect(tutupTombol, &QAbstractButton::clicked, panel, [f = tutup] {
        if (f)
            f();
    });
    atas->addWidget(tutupTombol);
    kolom->addLayout(atas);
    kolom->addWidget(paragraf(wo.plat + QStringLiteral(" · ") + wo.kendaraan, 14, 700, w.teks,
                              kepala, QStringLiteral("kendaraan-wo")));
    kolom->addWidget(
        rakit::label(wo.pelanggan, 12.5, 500, w.teksRedup, kepala, QStringLiteral("pelanggan-wo")));
    return kepala;
}

QWidget *PanelWo::Isi::buatFakta(const QString &label, const QString &nilai, const QString &nama,
                                 QPushButton *tautanFakta) {
    const Palet &w = palet();
    auto *baris = new QWidget;
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    QLabel *kiri = paragraf(label, 12.5, 500, w.teksRedup, baris);
    kiri->setFixedWidth(lebarLabelFakta);
    QLabel *isi = paragraf(nilai, 13, 600, w.teks, baris, nama);
    // Beside a link, a one-line fact stands level with the link's text.
    for (QLabel *l : {kiri, isi}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (tautanFakta)
            l->setMinimumHeight(tinggiTautan);
    }
    tata->addWidget(kiri, 0, Qt::AlignTop);
    tata->addWidget(isi, 1, Qt::AlignTop);
    if (tautanFakta)
        tata->addWidget(tautanFakta, 0, Qt::AlignTop);
    return baris;
}

QWidget *PanelWo::Isi::buatKeluhan(bool bolehUbah) {
    const Palet &w = palet();
    auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus);
    kotak->setObjectName(QStringLiteral("kotak-keluhan"));
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(12, 10, 12, 12);
    kolom->setSpacing(6);
    auto *atas = new QHBoxLayout;
    atas->addWidget(rakit::label(QStringLiteral("KELUHAN"), 11, 800, w.teksRedup, kotak));
    atas->addStretch(1);
    if (bolehUbah)
        atas->addWidget(tautanUbah(QStringLiteral("Ubah"), QStringLiteral("ubah-keluhan"),
                                   [this] { return ubahKeluhan(); }));
    kolom->addLayout(atas);
    if (!wo.gejala.isEmpty()) {
        auto *chip = new QGridLayout;
        chip->setSpacing(4);
        // Three a row: the panel is narrow and symptom labels are short.
        for (qsizetype i = 0; i < wo.gejala.size(); ++i)
            chip->addWidget(new Pil(wo.gejala.at(i), Aksen::kuning(), 11,
                                    QStringLiteral("gejala-%1").arg(i), kotak),
                            static_cast<int>(i / 3), static_cast<int>(i % 3), Qt::AlignLeft);
        chip->setColumnStretch(3, 1);
        kolom->addLayout(chip);
    }
    kolom->addWidget(paragraf(wo.keluhan, 13, 500, w.teks, kotak, QStringLiteral("keluhan-wo")));
    return kotak;
}

QWidget *PanelWo::Isi::buatGaransi() {
    const KlaimGaransi &g = *wo.garansi;
    QString teks = QStringLiteral("Klaim garansi");
    if (g.referensi)
        teks += QStringLiteral(" · ref ") + *g.referensi;
    teks += u'\n' + g.alasan;
    if (g.beban)
        teks += QStringLiteral("\nSelesai · beban ") + format::rupiah(*g.beban);
    auto *kotak = new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama);
    kotak->setObjectName(QStringLiteral("kotak-garansi"));
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(12, 10, 12, 10);
    kolom->addWidget(
        paragraf(teks, 12.5, 600, Aksen::hijau().tua, kotak, QStringLiteral("garansi-wo")));
    return kotak;
}

QWidget *PanelWo::Isi::buatBarisItem(int indeks, bool bolehCentang) {
    const Palet &w = palet();
    const ItemWo &item = wo.items.at(indeks);
    auto *baris = new QWidget;
    baris->setObjectName(QStringLiteral("item-%1").arg(indeks));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 2, 0, 2);
    tata->setSpacing(10);
    auto *kotak = new KotakCentang(item.selesai, QStringLiteral("centang-%1").arg(indeks), baris);
    kotak->setEnabled(bolehCentang && !wo_api::woSibuk().nilai());
    kotakCentang.append(kotak);
    connect(kotak, &QAbstractButton::clicked, panel, [this, indeks, kotak] {
        kotak->setChecked(!kotak->isChecked()); // the list, not the click, says what is done
        tugas::jalankan(centang(indeks));
    });
    tata->addWidget(kotak, 0, Qt::AlignTop);
    tata->addWidget(paragraf(teksBaris(item), 13, 500, w.teks, baris), 1);
    tata->addWidget(rakit::label(teksJumlah(wo, item), 13, 700, w.teks, baris), 0, Qt::AlignTop);
    return baris;
}

QWidget *PanelWo::Isi::buatRincian() {
    const Palet &w = palet();
    const bool bolehUbah = wo_state::bisaUbahKeluhan(wo, pengguna);
    const bool bolehCentang = wo_state::bisaCentangItemDesktop(wo, pengguna);
    kotakCentang.clear();
    tautanTerbuka.clear();
    auto *rincian = new QWidget;
    rincian->setObjectName(QStringLiteral("rincian-wo"));
    auto *kolom = new QVBoxLayout(rincian);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(6);

    kolom->addWidget(
        buatFakta(QStringLiteral("Masuk"),
                  format::tanggalPendek(wo.waktuMasuk) + u' ' + format::jam(wo.waktuMasuk),
                  QStringLiteral("masuk-wo")));
    QPushButton *ubahOdo = bolehUbah
                               ? tautanUbah(QStringLiteral("Ubah"), QStringLiteral("ubah-odometer"),
                                            [this] { return ubahOdometer(); })
                               : nullptr;
    kolom->addWidget(buatFakta(QStringLiteral("Odometer"),
                               wo.odometer && *wo.odometer >= 1 ? format::kilometer(*wo.odometer)
                                                                : QStringLiteral("Belum dicatat"),
                               QStringLiteral("odometer-wo"), ubahOdo));
    QPushButton *tugaskanTombol = nullptr;
    if (wo_state::bisaTugaskanMekanik(wo, pengguna))
        tugaskanTombol =
            tautanUbah(wo.mekanik ? QStringLiteral("Ganti") : QStringLiteral("Tugaskan"),
                       QStringLiteral("tugaskan-mekanik"), [this] { return tugaskan(); });
    kolom->addWidget(buatFakta(QStringLiteral("Mekanik"),
                               wo.mekanik.value_or(QStringLiteral("Belum ditugaskan")),
                               QStringLiteral("mekanik-wo"), tugaskanTombol));
    if (wo.bay)
        kolom->addWidget(buatFakta(QStringLiteral("Bay"), *wo.bay, QStringLiteral("bay-wo")));
    if (wo.catatan)
        kolom->addWidget(
            buatFakta(QStringLiteral("Catatan"), *wo.catatan, QStringLiteral("alasan-wo")));
    if (wo.catatanInternal)
        kolom->addWidget(buatFakta(QStringLiteral("Catatan internal"), *wo.catatanInternal,
                                   QStringLiteral("catatan-internal-wo")));
    kolom->addSpacing(6);
    kolom->addWidget(buatKeluhan(bolehUbah));
    if (wo.garansi)
        kolom->addWidget(buatGaransi());

    kolom->addSpacing(6);
    auto *barisJudul = new QHBoxLayout;
    // Wrapped: in the narrow panel "Ubah item" beside it keeps its whole label.
    judulItem =
        paragraf(teksJudulItem(wo), 13.5, 800, w.teks, rincian, QStringLiteral("judul-item"));
    barisJudul->addWidget(judulItem, 1);
    if (wo_state::bisaUbahItem(wo, pengguna)) {
        QPushButton *ubah = tautanUbah(QStringLiteral("Ubah item"), QStringLiteral("ubah-item"),
                                       [this] { return ubahItem(); });
        ubah->setIcon(ikon(gambarPensil, w.primer, 14));
        barisJudul->addWidget(ubah);
    }
    kolom->addLayout(barisJudul);
    for (int i = 0; i < wo.items.size(); ++i)
        kolom->addWidget(buatBarisItem(i, bolehCentang));
    if (!bolehCentang && wo.tahap == TahapWo::dikerjakan)
        kolom->addWidget(
            paragraf(QStringLiteral("Item hanya dicentang oleh mekanik yang mengerjakan."), 12, 500,
                     w.teksRedup, rincian, QStringLiteral("info-centang")));
    auto *subtotal = new QHBoxLayout;
    subtotal->setContentsMargins(0, 6, 0, 0);
    subtotal->addWidget(rakit::label(QStringLiteral("Subtotal"), 13.5, 700, w.teksKedua, rincian),
                        1);
    subtotal->addWidget(
        rakit::label(wo.garansi ? QStringLiteral("Tidak ditagih") : format::rupiah(wo.total()),
                     14.5, 800, w.teks, rincian, QStringLiteral("subtotal-wo")));
    kolom->addLayout(subtotal);
    return rincian;
}

void PanelWo::Isi::aturSeksi() {
    const bool ada = server && wo.id;
    if (!ada) {
        if (seksi)
            seksi->hide();
        return;
    }
    const bool bolehTerima = !tuntas(wo.tahap);
    if (!seksi) {
        seksi = new SeksiUangMuka(*wo.id, wo.kode, bolehTerima, wo.tahap, gulir->widget());
        tataGulir->insertWidget(1, seksi);
    } else {
        seksi->atur(*wo.id, wo.kode, bolehTerima, wo.tahap);
    }
    seksi->show();
}

QWidget *PanelWo::Isi::buatJudulCatatan() {
    auto *judul = new QWidget;
    auto *baris = new QHBoxLayout(judul);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    baris->addWidget(
        rakit::label(QStringLiteral("Catatan mekanik"), 13.5, 800, palet().teks, judul));
    if (memuatCatatan)
        baris->addWidget(rakit::label(QStringLiteral("Memuat…"), 11.5, 500, palet().teksRedup,
                                      judul, QStringLiteral("memuat-catatan")));
    baris->addStretch(1);
    return judul;
}

QWidget *PanelWo::Isi::buatDaftarCatatan() {
    const Palet &w = palet();
    auto *daftar = new QWidget;
    daftar->setObjectName(QStringLiteral("daftar-catatan"));
    auto *kolom = new QVBoxLayout(daftar);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(8);
    if (catatan.isEmpty() && !memuatCatatan)
        kolom->addWidget(rakit::label(QStringLiteral("Belum ada catatan."), 12.5, 400, w.teksRedup,
                                      daftar, QStringLiteral("tanpa-catatan")));
    for (qsizetype i = 0; i < std::min<qsizetype>(catatan.size(), batasCatatan); ++i) {
        const CatatanWo &c = catatan.at(i);
        auto *satu = new QWidget(daftar);
        satu->setObjectName(QStringLiteral("catatan-%1").arg(i));
        auto *tata = new QVBoxLayout(satu);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(2);
        tata->addWidget(paragraf(c.teks, 13, 500, w.teks, satu));
        tata->addWidget(rakit::label(c.oleh + QStringLiteral(" · ") +
                                         format::tanggalPendek(c.waktu) + u' ' +
                                         format::jam(c.waktu),
                                     11.5, 400, w.teksRedup, satu));
        kolom->addWidget(satu);
    }
    return daftar;
}

QWidget *PanelWo::Isi::buatBarisAksi() {
    QList<AksiWo> aksi = aksiTersedia();
    aksi.removeAll(AksiWo::batalkan);
    auto *baris = new QWidget(kaki);
    baris->setObjectName(QStringLiteral("baris-aksi"));
    if (aksi.isEmpty())
        baris->hide();
    auto *grid = new QGridLayout(baris);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const Palet &w = palet();
    QList<QPushButton *> tombolAksi;
    for (qsizetype i = 0; i < aksi.size(); ++i) {
        const AksiWo a = aksi.at(i);
        const bool utama = i == 0;
        QPushButton *t =
            rakit::tombol(panel_wo::labelAksi(a, wo), utama ? JenisTombol::isi : JenisTombol::garis,
                          panel_wo::namaAksi(a), baris);
        t->setIcon(ikon(gambarAksi(a), utama ? w.diAtasPrimer : w.teks));
        t->setEnabled(!sibuk());
        connect(t, &QPushButton::clicked, panel, [this, a] { laksanakan(a); });
        t->ensurePolished();
        tombolAksi.append(t);
    }
    // Side by side when their labels fit in the width the body leaves beside its scroll bar,
    // else one a row.
    int perlu = -grid->spacing();
    for (const QPushButton *t : std::as_const(tombolAksi))
        perlu += t->sizeHint().width() + grid->spacing();
    const bool berdua = tombolAksi.size() > 1 && perlu <= lebar - 2 * tepiPanel - ruangBatang;
    const int kolom = berdua ? 2 : 1;
    for (qsizetype i = 0; i < tombolAksi.size(); ++i)
        grid->addWidget(tombolAksi.at(i), static_cast<int>(i / kolom), static_cast<int>(i % kolom),
                        1, 3 - kolom);
    return baris;
}

QWidget *PanelWo::Isi::buatBarisBawah() {
    const Palet &w = palet();
    auto *baris = new QWidget(kaki);
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    QPushButton *cetakTombol = rakit::tombol(QStringLiteral("Cetak WO"), JenisTombol::garis,
                                             QStringLiteral("cetak-wo"), baris);
    cetakTombol->setIcon(ikon(gambarPrinter, w.teks));
    cetakTombol->setToolTip(QStringLiteral("Cetak dokumen WO"));
    cetakTombol->setEnabled(!cetakBerjalan().nilai());
    auto *menu = new QMenu(cetakTombol);
    menu->setObjectName(QStringLiteral("menu-cetak"));
    for (const cetak_wo::DokumenWo d : cetak_wo::dokumenUntuk(wo)) {
        QAction *pilihan = menu->addAction(cetak_wo::labelDokumen(d));
        connect(pilihan, &QAction::triggered, panel, [this, d] {
            if (cetakBerjalan().nilai())
                return;
            tugas::jalankan(cetak(wo, d, QPointer<QWidget>(panel),
                                  QPointer<QWidget>(dialog_standar::inangUntuk(panel))));
        });
    }
    cetakTombol->setMenu(menu);
    // The menu arrow would sit on the rounded corner.
    cetakTombol->setStyleSheet(
        QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
    tata->addWidget(cetakTombol);
    tata->addStretch(1);
    if (aksiTersedia().contains(AksiWo::batalkan)) {
        QPushButton *batal =
            rakit::tombol(panel_wo::labelAksi(AksiWo::batalkan, wo), JenisTombol::bahaya,
                          panel_wo::namaAksi(AksiWo::batalkan), baris);
        batal->setIcon(ikon(gambarBlokir, w.diAtasPrimer));
        batal->setEnabled(!sibuk());
        connect(batal, &QPushButton::clicked, panel, [this] { laksanakan(AksiWo::batalkan); });
        tata->addWidget(batal);
    }
    return baris;
}

// ---- actions --------------------------------------------------------------------------------

void PanelWo::Isi::jalankanSatu(std::function<QCoro::Task<void>()> kerja) {
    if (sibuk())
        return;
    aksiBerjalan = true;
    segarkanSibuk();
    QPointer<PanelWo> diri(panel);
    tugas::jalankan([](std::function<QCoro::Task<void>()> kerja,
                       QPointer<PanelWo> diri) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> tugas = kerja();
            co_await std::move(tugas);
        } catch (...) {
            if (diri)
                ::kabari(diri, pesan_galat::teks(std::current_exception()), true);
        }
        if (!diri)
            co_return;
        diri->isi_->aksiBerjalan = false;
        diri->isi_->segarkanSibuk();
    }(std::move(kerja), diri));
}

void PanelWo::Isi::laksanakan(AksiWo aksi) {
    if (aksi == AksiWo::bayar) {
        if (sibuk())
            return;
        wo_state::woUntukKasir().setel(wo);
        if (bayar)
            bayar();
        return;
    }
    jalankanSatu([this, aksi] { return jalankanAksi(aksi); });
}

bool PanelWo::Isi::masihBerlaku(const QString &kode, AksiWo aksi) {
    if (wo.kode == kode && aksiTersedia().contains(aksi))
        return true;
    sudahBerubah(kode);
    return false;
}

bool PanelWo::Isi::masihBoleh(const QString &kode, Izin boleh) {
    if (wo.kode == kode && boleh(wo, pengguna))
        return true;
    sudahBerubah(kode);
    return false;
}

namespace {

template <typename T>
QCoro::Task<std::optional<Balasan>>
kirimDariDialog(QPointer<PanelWo> panel, std::function<bool()> masih, Kirim<T> kirim, T isi) {
    // A panel gone while its dialog stayed open sends nothing.
    if (!panel || !masih())
        co_return Balasan{.tutup = true};
    try {
        QCoro::Task<std::optional<Balasan>> tugas = kirim(std::move(isi));
        co_return co_await std::move(tugas);
    } catch (...) {
        co_return Balasan{pesan_galat::teks(std::current_exception())};
    }
}

} // namespace

template <typename T> Kirim<T> PanelWo::Isi::pengirim(std::function<bool()> masih, Kirim<T> kirim) {
    return [diri = QPointer<PanelWo>(panel), masih = std::move(masih), kirim = std::move(kirim)](
               T isi) { return kirimDariDialog<T>(diri, masih, kirim, std::move(isi)); };
}

QCoro::Task<std::optional<Balasan>>
PanelWo::Isi::kirimTahap(std::function<QCoro::Task<void>()> kirim, QString sukses) {
    QPointer<PanelWo> diri(panel);
    aksiTerkirim = true;
    QCoro::Task<void> tugas = kirim();
    co_await std::move(tugas);
    if (diri)
        kabari(sukses);
    co_return std::nullopt;
}

QCoro::Task<std::optional<Balasan>>
PanelWo::Isi::kirimUbahan(Ubah ubah, std::shared_ptr<WorkOrder> dasar, QString sukses,
                          QString sudah, bool catatanLagi) {
    QPointer<PanelWo> diri(panel);
    std::optional<wo_api::HasilUbah> hasil;
    std::optional<wo_api::WoBerubah> berubah;
    std::exception_ptr galat;
    try {
        QCoro::Task<wo_api::HasilUbah> tugas = ubah(*dasar);
        hasil = co_await std::move(tugas);
    } catch (const wo_api::WoBerubah &e) {
        berubah = e;
    } catch (...) {
        galat = std::current_exception();
    }
    if (!diri)
        co_return std::nullopt;
    if (berubah) {
        *dasar = berubah->segar;
        // The panel and the dialog show the work order as the other desk left it.
        co_await wo_api::muatUlangWo(true);
        co_return Balasan{.teks = pesan_galat::teks(*berubah), .berubah = true};
    }
    const bool sudahAda = hasil == wo_api::HasilUbah::sudahAda;
    if (catatanLagi && !sudahAda)
        tugas::jalankan(muatCatatan());
    if (galat)
        std::rethrow_exception(galat);
    if (sudahAda)
        co_return Balasan{sudah, false};
    kabari(sukses);
    co_return std::nullopt;
}

QCoro::Task<void> PanelWo::Isi::jalankanAksi(AksiWo aksi) {
    QPointer<PanelWo> diri(panel);
    aksiTerkirim = false;
    std::exception_ptr lain;
    try {
        co_await aksiInti(aksi);
    } catch (const ApiException &e) {
        // After a lost reply the data unit has reloaded the list: its text says so.
        if (diri)
            kabari(pesan_galat::teks(e), true);
    } catch (...) {
        lain = std::current_exception();
    }
    // A refused or unanswered change may have been noted by the server all the same; one
    // given up before it was sent changed nothing.
    if (diri && aksiTerkirim)
        tugas::jalankan(muatCatatan());
    if (lain)
        std::rethrow_exception(lain);
}

QCoro::Task<void> PanelWo::Isi::aksiInti(AksiWo aksi) {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    switch (aksi) {
    case AksiWo::mulai:
        if (!wo.mekanik && pengguna.peran != Peran::mekanik) {
            co_await mulaiDenganPilihan();
            co_return;
        }
        aksiTerkirim = true;
        co_await wo_api::aksiMulai(wo, pengguna.nama, pengguna.id);
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" mulai dikerjakan"));
        break;
    case AksiWo::menungguPart: {
        const Tanya tanya{.judul = QStringLiteral("Menunggu part"),
                          .label = QStringLiteral("Part yang ditunggu (opsional)"),
                          .petunjuk = QStringLiteral("Contoh: kampas rem dari supplier")};
        KirimIsi kirim = pengirim<QString>(
            [this, kode, aksi] { return masihBerlaku(kode, aksi); },
            [this, kode](QString alasan) {
                return kirimTahap([this, alasan] { return wo_api::aksiMenungguPart(wo, alasan); },
                                  kode + QStringLiteral(" ditandai menunggu part"));
            });
        co_await tanyaTeks(panel, tanya, kirim);
        break;
    }
    case AksiWo::lanjutkan:
        aksiTerkirim = true;
        co_await wo_api::aksiLanjutkan(wo);
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" dilanjutkan"));
        break;
    case AksiWo::siapBayar: {
        if (const int n = belumSelesai(wo); n > 0) {
            const bool ya = co_await konfirmasi(
                panel, QStringLiteral("Masih ada pekerjaan belum dicentang"),
                QStringLiteral("%1 pekerjaan belum ditandai selesai. Tetap tandai %2 siap bayar?")
                    .arg(n)
                    .arg(kode),
                QStringLiteral("Tandai siap bayar"));
            if (!diri || !ya || !masihBerlaku(kode, aksi))
                co_return;
        }
        aksiTerkirim = true;
        co_await wo_api::aksiSiapBayar(wo);
        if (!diri)
            co_return;
        kabari(kode + QStringLiteral(" siap dibayar di kasir"));
        break;
    }
    case AksiWo::selesaikanGaransi: {
        const bool ya = co_await konfirmasi(
            panel, QStringLiteral("Selesaikan klaim garansi?"),
            QStringLiteral("Pelanggan tidak ditagih. Part yang dipakai memotong stok dan biayanya "
                           "(HPP part + komisi jasa) dicatat sebagai beban garansi."),
            QStringLiteral("Selesaikan klaim"));
        if (!diri || !ya || !masihBerlaku(kode, aksi))
            co_return;
        aksiTerkirim = true;
        const HasilGaransi hasil = co_await wo_api::aksiSelesaikanGaransi(wo);
        if (!diri)
            co_return;
        if (hasil.galat)
            kabari(*hasil.galat, true);
        else
            kabari(QStringLiteral("Klaim garansi ") + kode + QStringLiteral(" selesai · beban ") +
                   format::rupiah(hasil.beban.value_or(0)));
        break;
    }
    case AksiWo::batalkan:
        co_await batalkanWo();
        break;
    case AksiWo::bayar:
        break;
    }
}

QCoro::Task<std::optional<MekanikMaster>> PanelWo::Isi::pilihMekanik(Kirim<MekanikMaster> kirim) {
    QPointer<PanelWo> diri(panel);
    MasterWo master;
    if (ApiKlien *klien = layanan::api()) {
        try {
            master = co_await master_wo_api::muatMasterWoApi(*klien);
        } catch (const ApiException &e) {
            if (diri)
                kabari(pesan_galat::teks(e), true);
            co_return std::nullopt;
        }
    } else {
        master = master_wo_api::masterWoTiruan();
    }
    if (!diri)
        co_return std::nullopt;
    const WorkOrder sekarang = wo;
    const QList<MekanikMaster> daftar = master.mekanik;
    std::function<std::optional<QString>()> mekanikKini = [sekarang] {
        const std::optional<WorkOrder> kini = wo_state::cariWo(sekarang.kode);
        return kini ? kini->mekanik : sekarang.mekanik;
    };
    dialog_standar::Pembangun<MekanikMaster> bangunDialog =
        [sekarang, daftar, mekanikKini, kirim](Penutup<MekanikMaster> penutup) {
            return new DialogMekanik(sekarang, daftar, mekanikKini, std::move(penutup), kirim);
        };
    co_return co_await dialog_standar::tampilDialog<MekanikMaster>(panel, std::move(bangunDialog),
                                                                   opsiKirim);
}

QCoro::Task<std::optional<Balasan>> PanelWo::Isi::tugaskanUntukMulai(MekanikMaster m) {
    co_await wo_api::aksiTugaskanMekanik(wo, m.id, m.nama);
    co_return std::nullopt;
}

QCoro::Task<void> PanelWo::Isi::mulaiDenganPilihan() {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    Kirim<MekanikMaster> kirim = pengirim<MekanikMaster>(
        [this, kode] { return masihBerlaku(kode, AksiWo::mulai); },
        [this](MekanikMaster m) { return tugaskanUntukMulai(std::move(m)); });
    const std::optional<MekanikMaster> m = co_await pilihMekanik(kirim);
    if (!diri || !m)
        co_return;
    // The assignment reloaded the list: the work order as shown now is advanced.
    if (wo.kode != kode) {
        sudahBerubah(kode);
        co_return;
    }
    co_await wo_api::aksiLanjutkan(wo);
    if (!diri)
        co_return;
    kabari(kode + QStringLiteral(" mulai dikerjakan oleh ") + m->nama);
}

QCoro::Task<void> PanelWo::Isi::batalkanWo() {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    qint64 dipegang = 0;
    if (server && wo.id) {
        try {
            const uang_muka_api::SaringUangMuka saring{.status = StatusUangMuka::dipegang,
                                                       .woId = wo.id};
            const HalamanUangMuka h = co_await uang_muka_api::muatDaftarUangMuka(saring);
            dipegang = h.ringkasan.totalDipegang;
        } catch (...) {
        }
    }
    if (!diri)
        co_return;
    std::optional<QString> catatanDipegang;
    if (dipegang > 0)
        catatanDipegang =
            sesi::bisaIzin(QStringLiteral("kasir.update"))
                ? QStringLiteral("Uang muka ") + format::rupiah(dipegang) +
                      QStringLiteral(" dari pelanggan akan dikembalikan otomatis (uang keluar dari "
                                     "kas/rekening tempat diterima).")
                : QStringLiteral("WO ini punya uang muka ") + format::rupiah(dipegang) +
                      QStringLiteral(" yang harus dikembalikan. Akun Anda belum berizin "
                                     "mengembalikan uang — minta kasir/pemilik yang membatalkan.");
    const Tanya tanya{.judul = QStringLiteral("Batalkan ") + kode + u'?',
                      .label = QStringLiteral("Alasan"),
                      .catatan = catatanDipegang,
                      .tombol = QStringLiteral("Batalkan WO"),
                      .wajib = server};
    const QString sukses = dipegang > 0
                               ? kode + QStringLiteral(" dibatalkan • uang muka ") +
                                     format::rupiah(dipegang) + QStringLiteral(" dikembalikan")
                               : kode + QStringLiteral(" dibatalkan");
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBerlaku(kode, AksiWo::batalkan); },
        [this, sukses](QString alasan) {
            return kirimTahap([this, alasan] { return wo_api::aksiBatalkan(wo, alasan); }, sukses);
        });
    co_await tanyaTeks(panel, tanya, kirim);
}

QCoro::Task<void> PanelWo::Isi::tugaskan() {
    const QString kode = wo.kode;
    auto dasar = std::make_shared<WorkOrder>(wo);
    Kirim<MekanikMaster> kirim = pengirim<MekanikMaster>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaTugaskanMekanik); },
        [this, kode, dasar](MekanikMaster m) {
            return kirimUbahan([m](WorkOrder w) { return wo_api::aksiTugaskanMekanik(w, m.id, m.nama); },
                               dasar, kode + QStringLiteral(" ditugaskan ke ") + m.nama,
                               kode + QStringLiteral(" sudah ditugaskan ke ") + m.nama + u'.',
                               false);
        });
    co_await pilihMekanik(kirim);
}

QCoro::Task<std::optional<WorkOrder>> PanelWo::Isi::salinanUntukUbah(Izin boleh) {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    WorkOrder segar = co_await wo_api::muatWoSegar(wo);
    if (!diri || !masihBoleh(kode, boleh))
        co_return std::nullopt;
    co_return segar;
}

QCoro::Task<void> PanelWo::Isi::ubahKeluhan() {
    const QString kode = wo.kode;
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahKeluhan);
    if (!segar)
        co_return;
    const Tanya tanya{.judul = QStringLiteral("Ubah keluhan"),
                      .label = QStringLiteral("Keluhan pelanggan"),
                      .awal = segar->keluhan == u"-" ? QString() : segar->keluhan,
                      .baris = 3};
    auto dasar = std::make_shared<WorkOrder>(*segar);
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaUbahKeluhan); },
        [this, dasar](QString teks) {
            return kirimUbahan([teks](WorkOrder w) { return wo_api::aksiUbahKeluhan(w, teks); },
                               dasar, QStringLiteral("Keluhan diperbarui."),
                               QStringLiteral("Keluhan ini sudah tersimpan."), true);
        });
    co_await tanyaTeks(panel, tanya, kirim);
}

QCoro::Task<std::optional<Balasan>> PanelWo::Isi::kirimOdometer(QString teks,
                                                                std::shared_ptr<WorkOrder> dasar) {
    bool ok = false;
    const qint64 km = teks.trimmed().toLongLong(&ok);
    if (!ok)
        co_return Balasan{QStringLiteral("Isi odometer dengan angka.")};
    QCoro::Task<std::optional<Balasan>> kirim = kirimUbahan(
        [km](WorkOrder w) { return wo_api::aksiUbahOdometer(w, km); }, dasar,
        QStringLiteral("Odometer diperbarui."),
        QStringLiteral("Odometer ") + format::kilometer(km) + QStringLiteral(" sudah tersimpan."),
        true);
    co_return co_await std::move(kirim);
}

QCoro::Task<void> PanelWo::Isi::ubahOdometer() {
    const QString kode = wo.kode;
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahKeluhan);
    if (!segar)
        co_return;
    const std::optional<qint64> km = segar->odometer;
    auto dasar = std::make_shared<WorkOrder>(*segar);
    KirimIsi kirim = pengirim<QString>(
        [this, kode] { return masihBoleh(kode, wo_state::bisaUbahKeluhan); },
        [this, dasar](QString teks) { return kirimOdometer(std::move(teks), dasar); });
    dialog_standar::Pembangun<QString> bangunDialog = [kode, km, kirim](Penutup<QString> penutup) {
        return new DialogOdometer(kode, km, std::move(penutup), kirim);
    };
    co_await dialog_standar::tampilDialog<QString>(panel, std::move(bangunDialog), opsiKirim);
}

QCoro::Task<void> PanelWo::Isi::ubahItem() {
    QPointer<PanelWo> diri(panel);
    const std::optional<WorkOrder> segar = co_await salinanUntukUbah(wo_state::bisaUbahItem);
    if (!segar)
        co_return;
    const bool disimpan = co_await dialog_ubah_item::tampilkanUbahItem(panel, *segar);
    if (!diri || !disimpan)
        co_return;
    kabari(QStringLiteral("Item work order diperbarui."));
    tugas::jalankan(muatCatatan());
}

QCoro::Task<void> PanelWo::Isi::centang(int indeks) {
    QPointer<PanelWo> diri(panel);
    if (indeks < 0 || indeks >= wo.items.size() || wo_api::woSibuk().nilai() ||
        !wo_state::bisaCentangItemDesktop(wo, pengguna))
        co_return;
    try {
        co_await wo_api::aksiCentang(wo, indeks, !wo.items.at(indeks).selesai);
    } catch (...) {
        if (diri)
            kabari(pesan_galat::teks(std::current_exception()), true);
    }
}

void PanelWo::Isi::gantiDrafCatatan(const QString &kodeBaru) {
    if (!masukan)
        return;
    if (masukan->text().isEmpty())
        drafCatatan.remove(wo.kode);
    else
        drafCatatan.insert(wo.kode, masukan->text());
    masukan->setText(drafCatatan.take(kodeBaru));
}

void PanelWo::Isi::lepasDrafCatatan(const QString &kode, const QString &teks) {
    if (kode != wo.kode) {
        if (drafCatatan.value(kode).trimmed() == teks)
            drafCatatan.remove(kode);
    } else if (masukan->text().trimmed() == teks) {
        masukan->clear();
    }
}

QCoro::Task<void> PanelWo::Isi::kirimCatatanBaru() {
    QPointer<PanelWo> diri(panel);
    const QString kode = wo.kode;
    const QString teks = masukan->text().trimmed();
    if (teks.isEmpty() || mengirimCatatan)
        co_return;
    mengirimCatatan = true;
    kirim->setEnabled(false);
    bool tercatat = false;
    try {
        co_await wo_api::kirimCatatanWo(wo, teks);
        tercatat = true;
    } catch (...) {
        if (diri)
            kabari(pesan_galat::teks(std::current_exception()), true);
    }
    if (!diri)
        co_return;
    // A note that is not recorded stays to be sent again, with its work order.
    if (tercatat)
        lepasDrafCatatan(kode, teks);
    mengirimCatatan = false;
    kirim->setEnabled(true);
    co_await muatCatatan();
}

QCoro::Task<void> PanelWo::Isi::muatCatatan() {
    if (!server)
        co_return;
    QPointer<PanelWo> diri(panel);
    const quint64 nomor = ++nomorCatatan;
    const WorkOrder untuk = wo;
    memuatCatatan = true;
    bangunCatatan();
    std::optional<QList<CatatanWo>> hasil;
    try {
        hasil = co_await wo_api::muatCatatanWo(untuk);
    } catch (...) {
    }
    // Only the latest load for the work order shown: a late reply for the previous one
    // must not fill this one's notes.
    if (!diri || nomor != nomorCatatan || wo.kode != untuk.kode)
        co_return;
    if (hasil)
        catatan = *hasil;
    memuatCatatan = false;
    bangunCatatan();
}

// ---- public ---------------------------------------------------------------------------------

PanelWo::PanelWo(WorkOrder wo, Pengguna pengguna, std::function<void()> tutup,
                 std::function<void()> bayar, int lebar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{.panel = this,
                   .wo = std::move(wo),
                   .pengguna = std::move(pengguna),
                   .tutup = std::move(tutup),
                   .bayar = std::move(bayar),
                   .lebar = lebar}) {
    setObjectName(QStringLiteral("panel-wo"));
    setFixedWidth(lebar);
    isi_->bangunKerangka();
    isi_->bangun();
    wo_api::woSibuk().dengar(this, [this] { isi_->segarkanSibuk(); });
    cetakBerjalan().dengar(this, [this] { isi_->segarkanSibuk(); });
    wo_api::keadaanWo().dengar(this, [this] {
        if (wo_api::tahapBelumPasti(isi_->wo.kode) != isi_->tahapRagu)
            isi_->segarkanSibuk();
    });
    tugas::jalankan(isi_->muatCatatan());
}

PanelWo::~PanelWo() = default;

void PanelWo::aturWo(WorkOrder wo) {
    const bool lain = wo.kode != isi_->wo.kode;
    if (!lain && wo == isi_->wo)
        return;
    // A tick changes the done boxes and the count only: the lines stay.
    if (!lain && hanyaCentang(isi_->wo, wo)) {
        isi_->wo = std::move(wo);
        for (qsizetype i = 0; i < isi_->kotakCentang.size(); ++i)
            isi_->kotakCentang.at(i)->setChecked(isi_->wo.items.at(i).selesai);
        isi_->judulItem->setText(teksJudulItem(isi_->wo));
        return;
    }
    if (lain) {
        isi_->gantiDrafCatatan(wo.kode);
        isi_->catatan.clear();
    }
    isi_->wo = std::move(wo);
    isi_->bangun();
    if (lain)
        tugas::jalankan(isi_->muatCatatan());
}

void PanelWo::aturPengguna(Pengguna pengguna) {
    if (pengguna == isi_->pengguna)
        return;
    isi_->pengguna = std::move(pengguna);
    isi_->bangun();
}

void PanelWo::aturLebar(int lebar) {
    if (lebar == isi_->lebar)
        return;
    isi_->lebar = lebar;
    setFixedWidth(lebar);
    isi_->segarkanSibuk(); // the action buttons may no longer fit two a row
}

void PanelWo::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    isi_->aturTempatKaki();
}

// Until the panel first shows, its parts are hidden and measure nothing.
void PanelWo::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    isi_->aturTempatKaki();
}

const WorkOrder &PanelWo::wo() const {
    return isi_->wo;
}

bool PanelWo::aksiBerjalan() const {
    return isi_->aksiBerjalan;
}
