#include "screens/booking/dialog_booking.h"

#include "data/kendaraan_state.h"
#include "data/master_wo_api.h"
#include "data/pesan_galat.h"
#include "data/waktu_klien.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "services/api_galat.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace dialog_booking {

namespace {

using dialog_standar::Penutup;

// ---- small pieces --------------------------------------------------------------------------

using rakit::label;
using rakit::tombol;

// Days before `pertama` cannot be picked; the calendar draws them like any other day
// unless told, so the weeks it shows before it are greyed.
void redupkanSebelum(QCalendarWidget *kalender, const QDate &pertama) {
    QTextCharFormat redup;
    redup.setForeground(AppTheme::terpasang().warna.petunjuk);
    // The calendar shows at most six weeks, so no earlier day is ever on screen.
    for (QDate d = pertama.addDays(-42); d < pertama; d = d.addDays(1))
        kalender->setDateTextFormat(d, redup);
}

QLabel *labelSeksi(const QString &teks, QWidget *induk) {
    return label(teks, 12.5, 700, AppTheme::terpasang().warna.teksKedua, induk);
}

QLineEdit *medan(const QString &petunjuk, const QString &nama, int maks, QWidget *induk) {
    auto *m = new QLineEdit(induk);
    m->setObjectName(nama);
    m->setPlaceholderText(petunjuk);
    m->setMaxLength(maks);
    return m;
}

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
    QLineEdit *m = medan(petunjuk, nama, maks, kotak);
    kotak->layout()->addWidget(m);
    return m;
}

// Shows or hides a part that is made the first time it shows; nothing while it is not made.
void aturTampil(QWidget *bagian, bool tampil) {
    if (bagian)
        bagian->setVisible(tampil);
}

QString jamTeks(const std::optional<QTime> &jam) {
    return jam ? jam->toString(QStringLiteral("HH:mm")) : QString();
}

// "9:5" and "09:05" alike; none when the text does not hold an hour and a minute.
std::optional<QTime> bacaJam(const std::optional<QString> &teks) {
    if (!teks)
        return std::nullopt;
    const QStringList bagian = teks->split(QLatin1Char(':'));
    bool jamOk = false;
    bool menitOk = false;
    const int j = bagian.value(0).toInt(&jamOk);
    const int m = bagian.value(1).toInt(&menitOk);
    const QTime jam(j, m);
    if (bagian.size() < 2 || !jamOk || !menitOk || !jam.isValid())
        return std::nullopt;
    return jam;
}

// ---- icons ---------------------------------------------------------------------------------

void gambarKalender(QPainter &p) {
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
    p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
}

void gambarJam(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
}

void gambarCari(QPainter &p) {
    p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
    p.drawLine(QPointF(15, 15), QPointF(20, 20));
}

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

void gambarMotor(QPainter &p) {
    p.drawEllipse(QPointF(5.5, 16), 3.2, 3.2);
    p.drawEllipse(QPointF(18.5, 16), 3.2, 3.2);
    p.drawLine(QPointF(5.5, 16), QPointF(10, 10));
    p.drawLine(QPointF(10, 10), QPointF(15, 10));
    p.drawLine(QPointF(15, 10), QPointF(18.5, 16));
    p.drawLine(QPointF(14, 6.5), QPointF(16.5, 6.5));
    p.drawLine(QPointF(15.5, 6.5), QPointF(15, 10));
}

// ---- the day and hour choosers -------------------------------------------------------------

// A white, field-like box 42 high with an icon and a text (grey while it is a
// placeholder); a tap runs its action. With a clear action it shows a small clear mark
// while there is something to clear.
class Pilih : public QAbstractButton {
public:
    Pilih(void (*ikon)(QPainter &), const QString &nama, QWidget *induk,
          std::function<void()> hapus = {})
        : QAbstractButton(induk)
        , ikon_(ikon)
        , saatHapus_(std::move(hapus)) {
        setObjectName(nama);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(AppTheme::font(13.5, 600));
    }

    void atur(const QString &teks, bool petunjuk, bool bisaHapus) {
        setText(teks);
        petunjuk_ = petunjuk;
        if (bisaHapus && !hapus_)
            buatHapus();
        aturTampil(hapus_, bisaHapus);
        update();
    }
    void aturHapusAktif(bool aktif) {
        if (hapus_)
            hapus_->setEnabled(aktif);
    }

    QSize sizeHint() const override { return {180, 42}; }

protected:
    void resizeEvent(QResizeEvent *) override {
        if (hapus_)
            letakkanHapus();
    }

    void paintEvent(QPaintEvent *) override {
        const Palet &w = AppTheme::terpasang().warna;
        const GayaMasukan &m = AppTheme::terpasang().masukan;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const GarisMasukan garis = hasFocus() ? m.garisFokus : m.garis;
        const qreal t = garis.tebal;
        p.setPen(QPen(isEnabled() ? garis.warna : m.garisNonaktif.warna, t));
        p.setBrush(isEnabled() ? m.isi : m.isiNonaktif);
        p.drawRoundedRect(QRectF(rect()).adjusted(t / 2, t / 2, -t / 2, -t / 2), m.radius,
                          m.radius);
        ikon_garis::lukis(p, QRectF(14, (height() - 18) / 2.0, 18, 18), w.teksRedup, ikon_);
        p.setPen(petunjuk_ ? w.petunjuk : w.teks);
        p.setFont(font());
        const int kanan = hapus_ && hapus_->isVisible() ? hapus_->width() + 12 : 12;
        p.drawText(QRect(42, 0, width() - 42 - kanan, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }

private:
    // The clear mark, made the first time there is something to clear; on Tab it follows
    // its box.
    void buatHapus() {
        Q_ASSERT(saatHapus_);
        hapus_ = new QToolButton(this);
        hapus_->setObjectName(objectName() + QStringLiteral("-hapus"));
        hapus_->setToolTip(QStringLiteral("Hapus"));
        hapus_->setAutoRaise(true);
        hapus_->setCursor(Qt::PointingHandCursor);
        hapus_->setFixedSize(28, 28);
        const QColor warna = AppTheme::terpasang().warna.teksRedup;
        hapus_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::tutup, warna, 16));
        QObject::connect(hapus_, &QToolButton::clicked, this, [this] { saatHapus_(); });
        QWidget::setTabOrder(this, hapus_);
        letakkanHapus();
    }

    void letakkanHapus() {
        hapus_->move(width() - hapus_->width() - 8, (height() - hapus_->height()) / 2);
    }

    void (*ikon_)(QPainter &);
    std::function<void()> saatHapus_;
    QToolButton *hapus_ = nullptr;
    bool petunjuk_ = false;
};

QWidget *barisTombolPemilih(QWidget *induk, QPushButton *&batal, QPushButton *&pilih) {
    auto *baris = new QWidget(induk);
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    tata->addStretch(1);
    batal = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), baris);
    pilih = tombol(QStringLiteral("Pilih"), JenisTombol::isi, QStringLiteral("pilih"), baris);
    tata->addWidget(batal);
    tata->addWidget(pilih);
    return baris;
}

// A picker's control, made inside its card, and how to read the value chosen in it.
template <typename T> struct KontrolPemilih {
    QWidget *kontrol;
    std::function<T()> nilai;
};

// The card of a small picker: its title, the control `buat` makes inside it, "Batal" and
// "Pilih".
template <typename T>
dialog_standar::KartuLebar *
kartuPemilih(const QString &nama, const QString &judul, int lebar, Penutup<T> penutup,
             const std::function<KontrolPemilih<T>(QWidget *kartu)> &buat) {
    auto *kartu = new dialog_standar::KartuLebar(lebar, penutup.induk());
    kartu->setObjectName(nama);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(20, 16, 20, 20);
    tata->setSpacing(14);
    tata->addWidget(dialog_kasir::judul(
        judul, std::nullopt, [penutup] { penutup.batal(); }, kartu));
    const KontrolPemilih<T> k = buat(kartu);
    tata->addWidget(k.kontrol);
    QPushButton *batal = nullptr;
    QPushButton *pilih = nullptr;
    tata->addWidget(barisTombolPemilih(kartu, batal, pilih));
    QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
    QObject::connect(pilih, &QPushButton::clicked, kartu,
                     [penutup, nilai = k.nilai] { penutup.tutup(nilai()); });
    return kartu;
}

// Digits typed on the calendar, read as day, month and two-digit year (310727 is 31 July
// 2027). Qt's own typing there shows nonsense for a day the month does not have; this shows
// what was typed, and says plainly why six digits give no day that can be picked.
struct TanggalKetik {
    QString teks{};                 // the digits as typed, "31/02/27"
    std::optional<QDate> hari{};    // six digits of a day in the range
    std::optional<QString> galat{}; // six digits of none, or an incomplete day confirmed
};

TanggalKetik bacaKetik(const QString &angka, const QDate &pertama, const QDate &terakhir) {
    TanggalKetik k;
    for (qsizetype i = 0; i < angka.size(); ++i)
        k.teks += (i == 2 || i == 4 ? QStringLiteral("/") : QString()) + angka.at(i);
    if (angka.size() < 6)
        return k;
    const QDate hari(2000 + angka.mid(4, 2).toInt(), angka.mid(2, 2).toInt(),
                     angka.left(2).toInt());
    if (!hari.isValid())
        k.galat = QStringLiteral("Tanggal %1 tidak ada.").arg(k.teks);
    else if (hari < pertama || hari > terakhir)
        k.galat = QStringLiteral("Tanggal %1 di luar rentang yang bisa dipilih.").arg(k.teks);
    else
        k.hari = hari;
    return k;
}

// Takes the calendar's typing over from Qt: digits build a day shown under the calendar,
// Backspace takes the last one back, and six that give a day in the range select it. Enter
// picks a day only when what was typed is one; a day picked otherwise forgets the typing.
class KetikKalender : public QObject {
public:
    KetikKalender(QCalendarWidget *kalender, QLabel *label)
        : QObject(kalender)
        , kalender_(kalender)
        , label_(label) {
        kalender->setDateEditEnabled(false);
        kalender->findChild<QAbstractItemView *>()->installEventFilter(this);
        QObject::connect(kalender, &QCalendarWidget::selectionChanged, this, [this] {
            if (!memilih_)
                atur(QString(), std::nullopt);
        });
        label_->hide();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *tombol = static_cast<QKeyEvent *>(e);
        const QString t = tombol->text();
        const bool angka = t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9' &&
                           !(tombol->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (angka) {
            atur(angka_.size() >= 6 ? t : angka_ + t, std::nullopt);
            return true;
        }
        if (tombol->key() == Qt::Key_Backspace && !angka_.isEmpty()) {
            atur(angka_.chopped(1), std::nullopt);
            return true;
        }
        const bool enter = tombol->key() == Qt::Key_Return || tombol->key() == Qt::Key_Enter;
        if (enter && !angka_.isEmpty() && !hasil_.hari) {
            if (!hasil_.galat)
                atur(angka_, QStringLiteral("Ketik enam angka: tanggal, bulan, tahun "
                                            "(mis. 310727)."));
            return true;
        }
        return false;
    }

private:
    void atur(const QString &angka, std::optional<QString> galat) {
        angka_ = angka;
        hasil_ = bacaKetik(angka, kalender_->minimumDate(), kalender_->maximumDate());
        if (galat)
            hasil_.galat = std::move(galat);
        if (hasil_.hari) {
            memilih_ = true;
            kalender_->setSelectedDate(*hasil_.hari);
            memilih_ = false;
        }
        const Palet &w = AppTheme::terpasang().warna;
        AppTheme::aturTeks(label_, 12.5, 600, hasil_.galat ? w.galat : w.teksKedua);
        label_->setText(hasil_.galat.value_or(QStringLiteral("Diketik: ") + hasil_.teks));
        label_->setVisible(!angka_.isEmpty());
    }

    QCalendarWidget *kalender_;
    QLabel *label_;
    QString angka_;
    TanggalKetik hasil_;
    bool memilih_ = false;
};

QCoro::Task<std::optional<QDate>> pilihTanggal(QWidget *konteks, QDate awal, QDate pertama,
                                               QDate terakhir) {
    auto dialog =
        dialog_standar::tampilDialog<QDate>(konteks, [=](Penutup<QDate> penutup) -> QWidget * {
            QCalendarWidget *kalender = nullptr;
            auto *kartu = kartuPemilih<QDate>(
                QStringLiteral("pemilih-tanggal"), QStringLiteral("Pilih tanggal"), 380, penutup,
                [&](QWidget *induk) -> KontrolPemilih<QDate> {
                    auto *isi = new QWidget(induk);
                    QVBoxLayout *tata = rakit::tataPolos(isi, 10);
                    kalender = new QCalendarWidget(isi);
                    kalender->setObjectName(QStringLiteral("kalender"));
                    kalender->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
                    kalender->setFirstDayOfWeek(Qt::Monday);
                    kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
                    kalender->setDateRange(pertama, terakhir);
                    redupkanSebelum(kalender, pertama);
                    kalender->setSelectedDate(awal);
                    QObject::connect(kalender, &QCalendarWidget::activated, kalender,
                                     [penutup](QDate hari) { penutup.tutup(hari); });
                    tata->addWidget(kalender);
                    auto *ketik = label(QString(), 12.5, 600, AppTheme::terpasang().warna.teksKedua,
                                        isi, QStringLiteral("tanggal-ketik"));
                    ketik->setWordWrap(true);
                    tata->addWidget(ketik);
                    new KetikKalender(kalender, ketik);
                    return {isi, [kalender] { return kalender->selectedDate(); }};
                });
            kalender->setFocus();
            return kartu;
        });
    co_return co_await std::move(dialog);
}

QCoro::Task<std::optional<QTime>> pilihJam(QWidget *konteks, QTime awal) {
    auto dialog =
        dialog_standar::tampilDialog<QTime>(konteks, [awal](Penutup<QTime> penutup) -> QWidget * {
            QTimeEdit *jam = nullptr;
            auto *kartu =
                kartuPemilih<QTime>(QStringLiteral("pemilih-jam"), QStringLiteral("Pilih jam"), 300,
                                    penutup, [&](QWidget *induk) -> KontrolPemilih<QTime> {
                                        jam = new QTimeEdit(awal, induk);
                                        jam->setObjectName(QStringLiteral("jam"));
                                        jam->setDisplayFormat(QStringLiteral("HH:mm"));
                                        jam->setFont(AppTheme::font(22, 700));
                                        jam->setAlignment(Qt::AlignCenter);
                                        jam->setMinimumHeight(52);
                                        jam->setWrapping(true);
                                        return {jam, [jam] { return jam->time(); }};
                                    });
            QObject::connect(jam, &QAbstractSpinBox::editingFinished, kartu, [jam, penutup] {
                if (jam->hasFocus())
                    penutup.tutup(jam->time());
            });
            jam->setFocus();
            return kartu;
        });
    co_return co_await std::move(dialog);
}

// ---- the dialog ----------------------------------------------------------------------------

// The scrolling body: as tall as its content, scrolling only when the window is too low. The
// content is made in its place (widget()), so that it is not styled a second time when taken in.
class GulirBadan : public QScrollArea {
public:
    explicit GulirBadan(QWidget *induk)
        : QScrollArea(induk) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        auto *isi = new QWidget(viewport());
        setWidget(isi);
        viewport()->setAutoFillBackground(false);
        isi->setAutoFillBackground(false);
        isi->installEventFilter(this);
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, 120}; }

protected:
    // A view that appears or goes (the warning, the new-vehicle form) changes the height
    // the dialog wants.
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }
};

class BookingBaru : public dialog_standar::KartuLebar {
public:
    BookingBaru(std::optional<Booking> ubah, Penutup<QString> penutup)
        : dialog_standar::KartuLebar(560, penutup.induk())
        , ubah_(std::move(ubah))
        , penutup_(std::move(penutup)) {
        setObjectName(QStringLiteral("dialog-booking"));
        aturDekorasi(AppTheme::kartu(20, AppTheme::terpasang().dialog.warna));
        setMaximumHeight(720);
        timerCari_.setSingleShot(true);
        timerCari_.setInterval(350);
        QObject::connect(&timerCari_, &QTimer::timeout, this,
                         [this] { jalankanCari(cari_->text()); });
        mulai();
        bangun();
        const std::optional<kiriman::Diambil<FormBooking>> diambil = ambilTertunda();
        segarkan();
        // The server is asked once the first frame is out: its reply could not come sooner,
        // and the dialog shows without waiting for the request to be made. The sample tiers
        // of design mode are there at once.
        if (ubah_)
            setelahFramePertama(this, [this] { tugas::jalankan(periksaSlot()); });
        else if (layanan::api())
            setelahFramePertama(this, [this, diambil] {
                tugas::jalankan(muatTipe());
                if (diambil)
                    tugas::jalankan(lanjutkanAmbil(*diambil));
            });
        else
            tugas::jalankan(muatTipe());
    }

protected:
    // Escape does what the close mark does, and nothing while a save is on its way.
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() != Qt::Key_Escape) {
            KartuLebar::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!menyimpan_)
            tugas::jalankan(batal());
    }

private:
    void mulai() {
        const QDate hariIni = waktu_klien::hariIni();
        tanggal_ = hariIni;
        if (!ubah_)
            return;
        tanggal_ = std::max(ubah_->tanggal, hariIni);
        jam_ = bacaJam(ubah_->jam);
    }

    // ---- layout ----

    void bangun() {
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 20, 24, 20);
        tata->setSpacing(0);
        auto *kepala = dialog_kasir::judul(
            ubah_ ? QStringLiteral("Ubah Jadwal") : QStringLiteral("Booking Baru"), std::nullopt,
            [this] { tugas::jalankan(batal()); }, this);
        tutup_ = kepala->findChild<QToolButton *>(QStringLiteral("tutup"));
        tata->addWidget(kepala);
        tata->addSpacing(14);

        auto *gulir = new GulirBadan(this);
        QWidget *isi = gulir->widget();
        auto *kolom = new QVBoxLayout(isi);
        kolom->setContentsMargins(0, 0, 4, 0);
        kolom->setSpacing(8);
        kolom->addWidget(labelSeksi(QStringLiteral("Jadwal kedatangan"), isi));
        auto *jadwal = new QHBoxLayout;
        jadwal->setSpacing(10);
        pilihTanggal_ = new Pilih(gambarKalender, QStringLiteral("pilih-tanggal"), isi);
        pilihJam_ = new Pilih(gambarJam, QStringLiteral("pilih-jam"), isi, [this] {
            jam_.reset();
            segarkan();
            tugas::jalankan(periksaSlot());
        });
        QObject::connect(pilihTanggal_, &QAbstractButton::clicked, this,
                         [this] { tugas::jalankan(pilihHari()); });
        QObject::connect(pilihJam_, &QAbstractButton::clicked, this,
                         [this] { tugas::jalankan(pilihJamKedatangan()); });
        jadwal->addWidget(pilihTanggal_, 1);
        jadwal->addWidget(pilihJam_, 1);
        kolom->addLayout(jadwal);
        // The slot warning goes under the day and hour, the first time there is one.
        kolom_ = kolom;
        jadwal_ = jadwal;
        kolom->addSpacing(8);

        kolom->addWidget(labelSeksi(QStringLiteral("Kendaraan"), isi));
        if (ubah_) {
            kolom->addWidget(kartuBooking(isi));
        } else {
            // The chosen vehicle's card goes above the search and a new vehicle's fields
            // below it, each the first time it shows.
            kolom->addWidget(bangunPencarian(isi));
        }
        kolom->addSpacing(8);

        kolom->addWidget(labelSeksi(QStringLiteral("Keluhan / keperluan (opsional)"), isi));
        keluhan_ = new QPlainTextEdit(isi);
        keluhan_->setObjectName(QStringLiteral("keluhan"));
        keluhan_->setPlaceholderText(
            QStringLiteral("Mis. servis berkala 20.000 km, bunyi kaki depan"));
        keluhan_->setTabChangesFocus(true);
        keluhan_->setFixedHeight(2 * keluhan_->fontMetrics().lineSpacing() + 26);
        QObject::connect(keluhan_, &QPlainTextEdit::textChanged, this, [this] { batasiKeluhan(); });
        kolom->addWidget(keluhan_);
        kolom->addSpacing(8);
        kolom->addWidget(labelSeksi(QStringLiteral("Catatan (opsional)"), isi));
        catatan_ = medan(QStringLiteral("Mis. pelanggan minta dihubungi dulu"),
                         QStringLiteral("catatan"), 255, isi);
        kolom->addWidget(catatan_);
        kolom->addStretch(1);
        if (ubah_) {
            keluhan_->setPlainText(ubah_->keluhan);
            catatan_->setText(ubah_->catatan);
        }

        tata->addWidget(gulir, 1);
        // The failure line (made when there is one) goes between these two gaps.
        tata->addSpacing(12);
        tata->addSpacing(14);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        tombolBaris->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        QObject::connect(batal_, &QPushButton::clicked, this, [this] { tugas::jalankan(batal()); });
        simpan_ = tombol(QString(), JenisTombol::isi, QStringLiteral("simpan"), this);
        QObject::connect(simpan_, &QPushButton::clicked, this,
                         [this] { tugas::jalankan(simpan()); });
        tombolBaris->addWidget(batal_);
        tombolBaris->addWidget(simpan_);
        tata->addLayout(tombolBaris);
        tataUtama_ = tata;
    }

    // Between the gaps above the buttons, the first time a failure is shown.
    void bangunGalat() {
        galat_ = label(QString(), 12.5, 600, AppTheme::terpasang().warna.galat, this,
                       QStringLiteral("galat"));
        galat_->setWordWrap(true);
        galat_->setContentsMargins(12, 8, 12, 8);
        galat_->setStyleSheet(
            QStringLiteral("background:%1;border-radius:10px;").arg(Aksen::merah().lembut.name()));
        // Before the last gap and the buttons' row.
        tataUtama_->insertWidget(tataUtama_->count() - 2, galat_);
    }

    void bangunPeringatan() {
        const Aksen &kuning = Aksen::kuning();
        peringatan_ = new QWidget(kolom_->parentWidget());
        peringatan_->setObjectName(QStringLiteral("peringatan-jam"));
        peringatan_->setAttribute(Qt::WA_StyledBackground);
        peringatan_->setStyleSheet(
            QStringLiteral("#peringatan-jam{background:%1;border-radius:10px;}")
                .arg(kuning.lembut.name()));
        auto *baris = new QHBoxLayout(peringatan_);
        baris->setContentsMargins(12, 10, 12, 10);
        baris->setSpacing(10);
        baris->addWidget(
            new bagian_shell::LabelIkon(bagian_shell::Ikon::info, 18, kuning.tua, peringatan_), 0,
            Qt::AlignTop);
        teksPeringatan_ = label(QString(), 12.5, 600, kuning.tua, peringatan_,
                                QStringLiteral("teks-peringatan-jam"));
        teksPeringatan_->setWordWrap(true);
        baris->addWidget(teksPeringatan_, 1);
        kolom_->insertWidget(kolom_->indexOf(jadwal_) + 1, peringatan_);
    }

    QWidget *kartuBooking(QWidget *induk) const {
        const Palet &w = AppTheme::terpasang().warna;
        auto *kartu = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, induk);
        kartu->setObjectName(QStringLiteral("kartu-booking"));
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(14, 12, 14, 12);
        tata->setSpacing(3);
        const auto sambung = [](const QString &a, const QString &b) {
            return b.isEmpty() ? a : a + QStringLiteral(" · ") + b;
        };
        tata->addWidget(label(sambung(ubah_->plat, ubah_->kendaraan), 14, 800, w.teks, kartu));
        tata->addWidget(
            label(sambung(ubah_->namaPelanggan, ubah_->telepon), 12.5, 500, w.teksRedup, kartu));
        tata->addWidget(
            label(ubah_->kode + QStringLiteral(" · kendaraan & pelanggan tidak bisa diganti"), 11.5,
                  500, w.teksRedup, kartu));
        return kartu;
    }

    void bangunKartuKendaraan() {
        const Palet &w = AppTheme::terpasang().warna;
        kartuKendaraan_ =
            new bagian_layar::Kotak(w.permukaan, w.garisLembut, kolom_->parentWidget());
        kartuKendaraan_->setObjectName(QStringLiteral("kartu-kendaraan"));
        tataKendaraan_ = new QHBoxLayout(kartuKendaraan_);
        tataKendaraan_->setContentsMargins(14, 12, 10, 12);
        tataKendaraan_->setSpacing(12);
        kolom_->insertWidget(kolom_->indexOf(pencarian_), kartuKendaraan_);
    }

    void isiKartuKendaraan(const KendaraanPelanggan &k) {
        const Palet &w = AppTheme::terpasang().warna;
        if (!kartuKendaraan_)
            bangunKartuKendaraan();
        rakit::hapusIsiTata(tataKendaraan_);
        const Aksen &aksen = Aksen::biru();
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

    QWidget *bangunPencarian(QWidget *induk) {
        const Palet &w = AppTheme::terpasang().warna;
        pencarian_ = new QWidget(induk);
        auto *tata = new QVBoxLayout(pencarian_);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(6);
        cari_ = medan(QStringLiteral("Cari plat, model, atau nama pemilik"),
                      QStringLiteral("cari-kendaraan"), 60, pencarian_);
        const QColor redup = w.teksRedup;
        cari_->addAction(ikon_garis::buat(18,
                                          [redup](QPainter &p, const QRectF &k) {
                                              ikon_garis::lukis(p, k, redup, gambarCari);
                                          }),
                         QLineEdit::LeadingPosition);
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
        return pencarian_;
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
            for (QWidget *anak : baris->findChildren<QWidget *>())
                anak->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Both lines whole, at the height of the fonts the row ends up with.
            tata->setSizeConstraint(QLayout::SetMinimumSize);
            QObject::connect(baris, &QPushButton::clicked, this, [this, k] { pilihKendaraan(k); });
            tataHasil_->addWidget(baris);
        }
    }

    // The new vehicle's fields, made inside their place under the search the first time one
    // is registered.
    void bangunFormBaru() {
        formBaru_ = new QWidget(kolom_->parentWidget());
        kolom_->insertWidget(kolom_->indexOf(pencarian_) + 1, formBaru_);
        auto *tata = rakit::tataPolos(formBaru_, 10);

        auto *barisPlat = new QHBoxLayout;
        barisPlat->setSpacing(10);
        plat_ = medanBerlabel(QStringLiteral("Plat nomor *"), QStringLiteral("B 1234 XYZ"),
                              QStringLiteral("plat"), 20, formBaru_);
        plat_->setInputMethodHints(Qt::ImhUppercaseOnly);
        QObject::connect(plat_, &QLineEdit::textEdited, this, [this] { rakit::besarkan(plat_); });
        barisPlat->addWidget(plat_->parentWidget(), 1);
        auto *jenis = new QHBoxLayout;
        jenis->setSpacing(6);
        const Aksen &biru = Aksen::biru();
        motor_ = new dialog_kasir::PilihChip(QStringLiteral("Motor"), true, biru, formBaru_);
        motor_->setObjectName(QStringLiteral("jenis-motor"));
        mobil_ = new dialog_kasir::PilihChip(QStringLiteral("Mobil"), false, biru, formBaru_);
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

        tata->addWidget(labelSeksi(QStringLiteral("Pemilik"), formBaru_));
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
        isiTipe();
        QObject::connect(tipe_, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0)
                tipeDipilih_ = i;
        });
        tata->addWidget(kotakTipe_);

        auto *cariLagi = tombol(QStringLiteral("Cari kendaraan yang sudah terdaftar"),
                                JenisTombol::teks, QStringLiteral("cari-terdaftar"), formBaru_);
        QObject::connect(cariLagi, &QPushButton::clicked, this, [this] {
            baru_ = false;
            galatTeks_.reset();
            segarkan();
        });
        tata->addWidget(cariLagi, 0, Qt::AlignLeft);

        // Made later than the fields below them, they would otherwise come last on Tab.
        rakit::tabSetelah(daftarkan_, {plat_, motor_, mobil_, merek_, model_, tahun_, nama_,
                                       telepon_, tipe_, cariLagi});
    }

    // ---- what is shown follows the state ----

    void segarkan() {
        const bool adaJam = jam_.has_value();
        pilihTanggal_->atur(format::tanggalPendek(tanggal_.startOfDay()), false, false);
        pilihJam_->atur(adaJam ? jamTeks(jam_) : QStringLiteral("Jam (opsional)"), !adaJam, adaJam);
        pilihJam_->aturHapusAktif(!menyimpan_);
        if (!bentrok_.isEmpty() && !peringatan_)
            bangunPeringatan();
        aturTampil(peringatan_, !bentrok_.isEmpty());
        if (!bentrok_.isEmpty()) {
            QStringList plat;
            for (const BentrokJam &b : bentrok_)
                plat.append(b.plat);
            teksPeringatan_->setText(QStringLiteral("Jam %1 sudah ada %2 booking: %3. Tetap boleh "
                                                    "disimpan bila bay dan mekanik cukup.")
                                         .arg(jamTeks(jam_))
                                         .arg(bentrok_.size())
                                         .arg(plat.join(QStringLiteral(", "))));
        }
        if (!ubah_) {
            if (mencari_ && !putaran_)
                bangunPutaran();
            aturTampil(kartuKendaraan_, dipilih_ && !baru_);
            aturTampil(formBaru_, baru_);
            pencarian_->setVisible(!baru_ && !dipilih_);
            aturTampil(putaran_, mencari_);
            aturTampil(hasil_, !daftarHasil_.isEmpty());
            aturTampil(kotakTipe_, tipeTersedia_.size() >= 2);
        }
        if (galatTeks_ && !galat_)
            bangunGalat();
        if (galat_) {
            galat_->setText(galatTeks_.value_or(QString()));
            galat_->setVisible(galatTeks_.has_value());
        }
        simpan_->setText(menyimpan_ ? QStringLiteral("Menyimpan…")
                         : ubah_    ? QStringLiteral("Simpan Jadwal")
                                    : QStringLiteral("Simpan Booking"));
        for (QWidget *t : {static_cast<QWidget *>(simpan_), static_cast<QWidget *>(batal_),
                           static_cast<QWidget *>(tutup_)})
            if (t)
                t->setEnabled(!menyimpan_);
    }

    void aturGalat(std::optional<QString> teks) {
        galatTeks_ = std::move(teks);
        segarkan();
    }

    void batasiKeluhan() {
        constexpr int maks = 1000;
        const QString teks = keluhan_->toPlainText();
        if (teks.size() <= maks)
            return;
        const QSignalBlocker blok(keluhan_);
        keluhan_->setPlainText(teks.left(maks));
        keluhan_->moveCursor(QTextCursor::End);
    }

    void pilihJenis(JenisUnit jenis) {
        jenis_ = jenis;
        motor_->aturDipilih(jenis == JenisUnit::motor);
        mobil_->aturDipilih(jenis == JenisUnit::mobil);
    }

    // ---- day, hour and the slot ----

    QCoro::Task<void> pilihHari() {
        QPointer<BookingBaru> diri(this);
        const QDate hariIni = waktu_klien::hariIni();
        auto dialog =
            pilihTanggal(this, std::max(tanggal_, hariIni), hariIni, hariIni.addDays(365));
        const std::optional<QDate> hari = co_await std::move(dialog);
        if (!diri || !hari || menyimpan_)
            co_return;
        tanggal_ = *hari;
        segarkan();
        co_await periksaSlot();
    }

    QCoro::Task<void> pilihJamKedatangan() {
        QPointer<BookingBaru> diri(this);
        auto dialog = pilihJam(this, jam_.value_or(QTime(9, 0)));
        const std::optional<QTime> jam = co_await std::move(dialog);
        if (!diri || !jam || menyimpan_)
            co_return;
        jam_ = QTime(jam->hour(), jam->minute());
        segarkan();
        co_await periksaSlot();
    }

    QCoro::Task<void> periksaSlot() {
        QPointer<BookingBaru> diri(this);
        const int nomor = ++nomorSlot_;
        if (!jam_) {
            if (!bentrok_.isEmpty()) {
                bentrok_.clear();
                segarkan();
            }
            co_return;
        }
        QList<BentrokJam> hasil;
        try {
            auto tugasCek = booking_api::bookingRepo()->cekJamSama(
                tanggal_, jamTeks(jam_), ubah_ ? std::optional<qint64>(ubah_->id) : std::nullopt);
            hasil = co_await std::move(tugasCek);
        } catch (...) {
            hasil.clear();
        }
        if (!diri || nomor != nomorSlot_)
            co_return;
        bentrok_ = hasil;
        segarkan();
    }

    // ---- tiers ----

    QCoro::Task<void> muatTipe() {
        QPointer<BookingBaru> diri(this);
        QList<TipePelanggan> tipe;
        if (ApiKlien *klien = layanan::api()) {
            try {
                const QJsonValue data = co_await klien->ambil(QStringLiteral("/customer-tiers"));
                for (const QJsonValue &v : json_baca::daftar(data, "data"))
                    tipe.append(master_wo_api::tipeDariJson(json_baca::objek(v, "tipe")));
            } catch (...) {
                // Without tiers the new owner gets the server's default tier.
                tipe.clear();
            }
        } else {
            tipe = {{QStringLiteral("Umum"), 0, {}},
                    {QStringLiteral("Member"), 5, {}},
                    {QStringLiteral("Fleet"), 10, {}}};
        }
        if (!diri)
            co_return;
        tipeTersedia_ = tipe;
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
        galatTeks_.reset();
        if (cari_->text().trimmed().size() >= 2) {
            timerCari_.start();
        } else {
            daftarHasil_.clear();
            mencari_ = false;
            isiHasil();
        }
        segarkan();
    }

    void jalankanCari(const QString &teks) { tugas::jalankan(cari(teks)); }

    QCoro::Task<void> cari(QString teks) {
        QPointer<BookingBaru> diri(this);
        const int nomor = ++nomorCari_;
        ApiKlien *klien = layanan::api();
        if (!klien) {
            daftarHasil_ = kendaraan_state::cariKendaraan(teks, 6);
            isiHasil();
            segarkan();
            co_return;
        }
        mencari_ = true;
        segarkan();
        try {
            auto tugasCari = master_wo_api::cariKendaraanApi(*klien, teks.trimmed());
            QList<KendaraanPelanggan> hasil = co_await std::move(tugasCari);
            if (!diri || nomor != nomorCari_)
                co_return;
            daftarHasil_ = std::move(hasil);
            mencari_ = false;
        } catch (...) {
            const QString pesan = pesan_galat::teks(std::current_exception());
            if (!diri || nomor != nomorCari_)
                co_return;
            daftarHasil_.clear();
            mencari_ = false;
            galatTeks_ = pesan;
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
        galatTeks_.reset();
        isiKartuKendaraan(k);
        // Later: the chosen line's own click is what runs this.
        QTimer::singleShot(0, this, [this] { isiHasil(); });
        segarkan();
    }

    void gantiKendaraan() {
        ++nomorCari_;
        dipilih_.reset();
        cari_->clear();
        daftarHasil_.clear();
        isiHasil();
        segarkan();
        cari_->setFocus();
    }

    void daftarkanBaru() {
        ++nomorCari_;
        timerCari_.stop();
        mencari_ = false;
        baru_ = true;
        daftarHasil_.clear();
        galatTeks_.reset();
        if (!formBaru_)
            bangunFormBaru();
        const QString teks = cari_->text().trimmed();
        if (plat_->text().isEmpty() && !teks.isEmpty())
            plat_->setText(teks.toUpper());
        isiHasil();
        segarkan();
        plat_->setFocus();
    }

    // ---- saving ----

    std::optional<QString> galatIsian() const {
        if (!baru_ && !dipilih_)
            return QStringLiteral(
                "Pilih kendaraan dari hasil pencarian, atau daftarkan kendaraan baru.");
        if (!baru_)
            return std::nullopt;
        if (plat_->text().trimmed().isEmpty())
            return QStringLiteral("Plat nomor wajib diisi.");
        if (nama_->text().trimmed().isEmpty())
            return QStringLiteral("Nama pelanggan wajib diisi.");
        const QString tahun = tahun_->text().trimmed();
        bool ok = true;
        if (!tahun.isEmpty())
            tahun.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("Tahun kendaraan tidak valid.");
        return std::nullopt;
    }

    FormBooking form() const {
        const std::optional<QString> jam = jam_ ? std::optional(jamTeks(jam_)) : std::nullopt;
        FormBooking f{.tanggal = tanggal_,
                      .jam = jam,
                      .keluhan = keluhan_->toPlainText(),
                      .catatan = catatan_->text()};
        if (baru_) {
            const QString tahun = tahun_->text().trimmed();
            const TipePelanggan *tipe = tipeDipilih_ ? &tipeTersedia_.at(*tipeDipilih_) : nullptr;
            f.plat = plat_->text();
            f.jenis = jenis_;
            f.merek = merek_->text();
            f.model = model_->text();
            f.tahun = tahun.isEmpty() ? std::nullopt : std::optional(tahun.toLongLong());
            f.namaPelanggan = nama_->text();
            f.telepon = telepon_->text();
            f.idTier = tipe ? tipe->id : std::nullopt;
            return f;
        }
        f.idKendaraan = dipilih_->idServer;
        f.plat = dipilih_->plat;
        f.jenis = dipilih_->unit;
        f.merek = dipilih_->merek;
        f.model = dipilih_->model;
        f.namaPelanggan = dipilih_->namaPemilik;
        f.telepon = dipilih_->teleponPemilik;
        return f;
    }

    void mulaiSimpan() {
        menyimpan_ = true;
        galatTeks_.reset();
        segarkan();
    }

    void gagalSimpan(std::exception_ptr galat) {
        menyimpan_ = false;
        aturGalat(pesan_galat::teks(std::move(galat)));
    }

    QCoro::Task<void> simpan() {
        if (menyimpan_)
            co_return;
        if (ubah_)
            co_await simpanJadwal();
        else
            co_await simpanBaru();
    }

    // The booking is read before the new schedule goes out: a change made at another desk
    // since is shown beside the input, which stays, and the next press applies the input to
    // the booking as it is now. After a lost reply that could not be checked, the next press
    // reads first too, and what that attempt sent counts as this dialog's own.
    QCoro::Task<void> simpanJadwal() {
        QPointer<BookingBaru> diri(this);
        mulaiSimpan();
        const booking_api::JadwalBooking baru = isianJadwal();
        std::optional<booking_api::JadwalDiubah> diubah;
        try {
            auto tugasUbah = booking_api::aksiUbahJadwal(*ubah_, baru, raguJadwal_);
            diubah = co_await std::move(tugasUbah);
        } catch (...) {
            if (!diri)
                co_return;
            if (kiriman::takPasti(std::current_exception()))
                raguJadwal_ = baru;
            gagalSimpan(std::current_exception());
            co_return;
        }
        if (!diri)
            co_return;
        if (!diubah) {
            penutup_.tutup(ubah_->kode);
            co_return;
        }
        // What the user typed stays; what they left as it was follows the fresh copy.
        const booking_api::JadwalBooking segar = tampilanJadwal(diubah->kini);
        tampilkanJadwal(booking_api::JadwalBooking::terapkan(tampilanJadwal(*ubah_), baru, segar));
        ubah_ = diubah->kini;
        menyimpan_ = false;
        aturGalat(diubah->teks);
    }

    // What the reschedule fields hold.
    booking_api::JadwalBooking isianJadwal() const {
        return {.tanggal = tanggal_,
                .jam = jam_ ? std::optional(jamTeks(jam_)) : std::nullopt,
                .keluhan = keluhan_->toPlainText(),
                .catatan = catatan_->text()};
    }

    // What the reschedule fields show for `b` as they open: a past day becomes today.
    static booking_api::JadwalBooking tampilanJadwal(const Booking &b) {
        const std::optional<QTime> jam = bacaJam(b.jam);
        return {.tanggal = std::max(b.tanggal, waktu_klien::hariIni()),
                .jam = jam ? std::optional(jamTeks(jam)) : std::nullopt,
                .keluhan = b.keluhan,
                .catatan = b.catatan};
    }

    void tampilkanJadwal(const booking_api::JadwalBooking &j) {
        tanggal_ = j.tanggal;
        jam_ = bacaJam(j.jam);
        if (keluhan_->toPlainText() != j.keluhan)
            keluhan_->setPlainText(j.keluhan);
        if (catatan_->text() != j.catatan)
            catatan_->setText(j.catatan);
    }

    // After a save whose reply was lost the guard reads the server before anything is sent
    // again; a booking there that may be this one is shown, and the user decides.
    QCoro::Task<void> simpanBaru(bool sebagaiBaru = false) {
        QPointer<BookingBaru> diri(this);
        if (const std::optional<QString> galat = galatIsian()) {
            aturGalat(galat);
            co_return;
        }
        mulaiSimpan();
        std::optional<kiriman::Hasil<Booking>> hasil;
        try {
            auto tugasSimpan = penjaga_.simpan(form(), sebagaiBaru);
            hasil = co_await std::move(tugasSimpan);
        } catch (...) {
            if (diri)
                gagalSimpan(std::current_exception());
            co_return;
        }
        if (diri)
            co_await tuntaskan(*hasil);
    }

    // The booking a save made or a check found closes the dialog; one that may be this one
    // is shown, and the user decides.
    QCoro::Task<void> tuntaskan(kiriman::Hasil<Booking> hasil) {
        QPointer<BookingBaru> diri(this);
        if (hasil.akhir != kiriman::Akhir::perluPilih) {
            penutup_.tutup(hasil.rekaman.kode);
            co_return;
        }
        menyimpan_ = false;
        segarkan();
        const Booking &ada = hasil.rekaman;
        auto pertanyaan = dialog_ragu::tanya(this, rincianBooking(ada), ada.kode);
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(pertanyaan);
        if (!diri || !pilihan || menyimpan_)
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::simpanBaru) {
            co_await simpanBaru(true);
            co_return;
        }
        // Taken as the one saved: the doubt is settled, in the journal too.
        penjaga_.lupakan();
        penutup_.tutup(ada.kode);
    }

    // Input given back from the journal is only here: closing asks first.
    QCoro::Task<void> batal() {
        QPointer<BookingBaru> diri(this);
        QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, penjaga_.isianDikembalikan());
        if (co_await std::move(boleh) && diri && !menyimpan_)
            penutup_.batal();
    }

    // ---- a save an earlier dialog, session or process left in doubt ----

    // A new booking takes over the oldest booking of the journal that no other form holds:
    // its input fills the dialog.
    std::optional<kiriman::Diambil<FormBooking>> ambilTertunda() {
        if (ubah_ || !layanan::api())
            return std::nullopt;
        std::optional<kiriman::Diambil<FormBooking>> diambil = penjaga_.ambilAlih();
        if (diambil)
            isiDari(diambil->isi);
        return diambil;
    }

    void isiDari(const FormBooking &f) {
        tanggal_ = f.tanggal;
        jam_ = bacaJam(f.jam);
        keluhan_->setPlainText(f.keluhan);
        catatan_->setText(f.catatan);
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
        daftarkanBaru();
        plat_->setText(f.plat);
        pilihJenis(f.jenis);
        merek_->setText(f.merek);
        model_->setText(f.model);
        tahun_->setText(f.tahun ? QString::number(*f.tahun) : QString());
        nama_->setText(f.namaPelanggan);
        telepon_->setText(f.telepon);
        tierAmbil_ = f.idTier;
    }

    // Still in doubt, the server is read at once: found, it closes the dialog as saved; may
    // be, the user is asked; not there, the input waits here to be sent. Found not recorded
    // by an earlier check, the input is only given back.
    QCoro::Task<void> lanjutkanAmbil(kiriman::Diambil<FormBooking> diambil) {
        QPointer<BookingBaru> diri(this);
        tugas::jalankan(periksaSlot());
        const QString ringkas = booking_api::jurnalBaru().ringkas(diambil.isi);
        const QString dikembalikan =
            kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkas, QString(), true);
        if (!diambil.ragu) {
            aturGalat(dikembalikan);
            co_return;
        }
        mulaiSimpan();
        std::optional<kiriman::Hasil<Booking>> hasil;
        try {
            auto periksa = penjaga_.periksaSekarang(diambil.isi);
            hasil = co_await std::move(periksa);
        } catch (...) {
            if (diri) {
                menyimpan_ = false;
                aturGalat(kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan));
            }
            co_return;
        }
        if (!diri)
            co_return;
        menyimpan_ = false;
        if (hasil)
            co_await tuntaskan(*hasil);
        else
            aturGalat(dikembalikan);
    }

    static QString rincianBooking(const Booking &b) {
        QStringList baris{b.kode + QStringLiteral(" · ") + b.plat,
                          format::tanggalPendek(b.tanggal.startOfDay()) + QStringLiteral(", ") +
                              b.jam.value_or(QStringLiteral("jam bebas"))};
        if (!b.namaPelanggan.isEmpty())
            baris.last() += QStringLiteral(" · ") + b.namaPelanggan;
        if (!b.keluhan.isEmpty())
            baris.append(b.keluhan);
        return baris.join(QLatin1Char('\n'));
    }

    std::optional<Booking> ubah_;
    // What a reschedule whose reply was lost sent: the booking may hold it.
    std::optional<booking_api::JadwalBooking> raguJadwal_;
    Penutup<QString> penutup_;

    QDate tanggal_;
    std::optional<QTime> jam_;
    QTimer timerCari_;
    int nomorCari_ = 0;
    QList<KendaraanPelanggan> daftarHasil_;
    bool mencari_ = false;
    std::optional<KendaraanPelanggan> dipilih_;
    bool baru_ = false;
    JenisUnit jenis_ = JenisUnit::motor;
    QList<TipePelanggan> tipeTersedia_;
    std::optional<int> tipeDipilih_;
    // The tier of a booking taken over from the journal, chosen once the tiers are there.
    std::optional<qint64> tierAmbil_;
    bool menyimpan_ = false;
    // Lives with the input: a second press after a lost reply checks the server first.
    booking_api::PenjagaBaru penjaga_ = booking_api::penjagaBaru();
    std::optional<QString> galatTeks_;
    QList<BentrokJam> bentrok_;
    int nomorSlot_ = 0;

    QToolButton *tutup_ = nullptr;
    Pilih *pilihTanggal_ = nullptr;
    Pilih *pilihJam_ = nullptr;
    QVBoxLayout *kolom_ = nullptr;
    QHBoxLayout *jadwal_ = nullptr;
    QWidget *peringatan_ = nullptr;
    QLabel *teksPeringatan_ = nullptr;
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
    QLineEdit *plat_ = nullptr;
    dialog_kasir::PilihChip *motor_ = nullptr;
    dialog_kasir::PilihChip *mobil_ = nullptr;
    QLineEdit *merek_ = nullptr;
    QLineEdit *model_ = nullptr;
    QLineEdit *tahun_ = nullptr;
    QLineEdit *nama_ = nullptr;
    QLineEdit *telepon_ = nullptr;
    QComboBox *tipe_ = nullptr;
    QWidget *kotakTipe_ = nullptr;
    QPlainTextEdit *keluhan_ = nullptr;
    QLineEdit *catatan_ = nullptr;
    QLabel *galat_ = nullptr;
    QVBoxLayout *tataUtama_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *simpan_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<QString>> tampilkanBookingBaru(QWidget *konteks,
                                                         std::optional<Booking> ubah) {
    dialog_standar::Opsi opsi{.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)};
    auto dialog = dialog_standar::tampilDialog<QString>(
        konteks,
        [ubah](Penutup<QString> penutup) -> QWidget * {
            return new BookingBaru(ubah, std::move(penutup));
        },
        opsi);
    co_return co_await std::move(dialog);
}

} // namespace dialog_booking
