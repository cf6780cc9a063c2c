/*
 * Shows two small modal pickers, one for a date and one for a time, and paints the field-like
 * button that displays a chosen value. pilihTanggal and pilihJam both open a dialog whose content
 * comes from kartuPemilih, which builds the title, control and buttons and wires them to one
 * Penutup, the object through which the dialog is closed with a value or cancelled. The date
 * picker also hangs a KetikKalender on its calendar, which filters key presses and turns typed
 * digits into a selection. Pilih is independent of the pickers: its owner gives it text through
 * atur, and it creates its clear button only when one is first needed.
 */
#include "screens/booking/pemilih_jadwal.h"

#include "screens/bagian_dialog.h"
#include "screens/bagian_shell.h"
#include "screens/booking/rakit_booking.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pemilih_jadwal {

namespace {

using dialog_standar::Penutup;
using rakit::label;
using rakit::tombol;

// Days before `pertama` cannot be picked; the calendar draws them like any other day
// unless told, so the weeks it shows before it are greyed.
void redupkanSebelum(QCalendarWidget *kalender, const QDate &pertama) {
    QTextCharFormat redup;
    // The colour is read from the theme once, so the grey stays as it was when the calendar was
    // made.
    redup.setForeground(AppTheme::terpasang().warna.petunjuk);
    // The calendar shows at most six weeks, so no earlier day is ever on screen.
    for (QDate d = pertama.addDays(-42); d < pertama; d = d.addDays(1))
        kalender->setDateTextFormat(d, redup);
}

// Hands the two buttons back through the reference parameters and connects nothing itself; the
// caller must wire them. The leading stretch pushes both to the right edge.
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
    // May be a wrapper around the real input, as with the calendar and its typing label; it is
    // what the card's layout receives.
    QWidget *kontrol;
    // Run when "Pilih" is pressed, not when the card is built, so it returns the value current at
    // that moment. It reads a widget inside the card and must not be called after the card is
    // gone.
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
    tata->addWidget(bagian_dialog::judul(
        judul, std::nullopt, [penutup] { penutup.batal(); }, kartu));
    // `buat` runs here, once and before the function returns. Callers rely on that: they fill a
    // local pointer through a by-reference capture and use it right after this call.
    const KontrolPemilih<T> k = buat(kartu);
    tata->addWidget(k.kontrol);
    QPushButton *batal = nullptr;
    QPushButton *pilih = nullptr;
    tata->addWidget(barisTombolPemilih(kartu, batal, pilih));
    QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
    // The reader is copied into the lambda because `k` is a local that ends with this function,
    // long before the click.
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

// Expects at most six characters, digits only, which KetikKalender ensures. "310727" gives the
// text "31/07/27" and, if in range, the day 2027-07-31; "310227" gives "31/02/27" and an error.
// The result never holds both a day and an error.
TanggalKetik bacaKetik(const QString &angka, const QDate &pertama, const QDate &terakhir) {
    TanggalKetik k;
    // A slash goes in before the third and the fifth digit, so "31" stays "31" and "310" becomes
    // "31/0".
    for (qsizetype i = 0; i < angka.size(); ++i)
        k.teks += (i == 2 || i == 4 ? QStringLiteral("/") : QString()) + angka.at(i);
    // A partial entry is not yet an error: both the day and the message stay empty until six
    // digits are in or Enter is pressed.
    if (angka.size() < 6)
        return k;
    const QDate hari(2000 + angka.mid(4, 2).toInt(), angka.mid(2, 2).toInt(),
                     angka.left(2).toInt());
    // Validity is tested before the range because an invalid QDate sorts before valid ones and
    // would otherwise be reported as out of range.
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
        // Qt's own date editor would react to the same digits, so it is turned off. The filter
        // goes on the inner item view because that is the widget which receives the calendar's key
        // presses.
        kalender->setDateEditEnabled(false);
        kalender->findChild<QAbstractItemView *>()->installEventFilter(this);
        // Also fires when atur itself selects the typed day; memilih_ tells that case from an
        // arrow key or a click, which clears the typing.
        QObject::connect(kalender, &QCalendarWidget::selectionChanged, this, [this] {
            if (!memilih_)
                atur(QString(), std::nullopt);
        });
        label_->hide();
    }

protected:
    // Returning true swallows the key; returning false lets the calendar handle it, which keeps
    // the arrow keys working.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *tombol = static_cast<QKeyEvent *>(e);
        const QString t = tombol->text();
        const bool angka = t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9' &&
                           !(tombol->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (angka) {
            // A seventh digit starts a new entry: after "310727", typing 1 leaves just "1".
            atur(angka_.size() >= 6 ? t : angka_ + t, std::nullopt);
            return true;
        }
        // With nothing typed, Backspace passes on to the calendar. Taking a digit off a complete
        // date drops the typed day, but the calendar keeps its selection.
        if (tombol->key() == Qt::Key_Backspace && !angka_.isEmpty()) {
            atur(angka_.chopped(1), std::nullopt);
            return true;
        }
        const bool enter = tombol->key() == Qt::Key_Return || tombol->key() == Qt::Key_Enter;
        // Enter is held back while the typing gives no day, since the calendar would otherwise
        // activate its selected date and close the dialog with a day the user did not type. An
        // error already shown is kept. Once a day is found, Enter goes through and the calendar's
        // activated signal closes the picker.
        if (enter && !angka_.isEmpty() && !hasil_.hari) {
            if (!hasil_.galat)
                atur(angka_, QStringLiteral("Ketik enam angka: tanggal, bulan, tahun "
                                            "(mis. 310727)."));
            return true;
        }
        return false;
    }

private:
    // The one place that changes the typing: it derives the result anew from the digits, then
    // updates selection and label. A `galat` passed in replaces the one found by bacaKetik.
    void atur(const QString &angka, std::optional<QString> galat) {
        angka_ = angka;
        hasil_ = bacaKetik(angka, kalender_->minimumDate(), kalender_->maximumDate());
        if (galat)
            hasil_.galat = std::move(galat);
        if (hasil_.hari) {
            // setSelectedDate emits selectionChanged before it returns. Without the flag, the
            // handler would call atur with an empty string and wipe the digits just typed.
            memilih_ = true;
            kalender_->setSelectedDate(*hasil_.hari);
            memilih_ = false;
        }
        const Palet &w = AppTheme::terpasang().warna;
        AppTheme::aturTeks(label_, 12.5, 600, hasil_.galat ? w.galat : w.teksKedua);
        // An error takes the place of the typed text; the two are not shown together.
        label_->setText(hasil_.galat.value_or(QStringLiteral("Diketik: ") + hasil_.teks));
        label_->setVisible(!angka_.isEmpty());
    }

    QCalendarWidget *kalender_;
    QLabel *label_;
    // The raw digits without slashes, at most six.
    QString angka_;
    // What bacaKetik made of angka_ at the last atur; the Enter handling depends on it.
    TanggalKetik hasil_;
    bool memilih_ = false;
};

} // namespace

// Sets no pen or brush, so the painter must arrive with them set; the same holds for gambarJam.
void gambarKalender(QPainter &p) {
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
    p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
}

// The hands meet at the centre (12, 12) and show four o'clock.
void gambarJam(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
}

// `hapus` may be left empty only if atur is never called with bisaHapus true, as buatHapus asserts
// it.
Pilih::Pilih(void (*ikon)(QPainter &), const QString &nama, QWidget *induk,
             std::function<void()> hapus)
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

void Pilih::atur(const QString &teks, bool petunjuk, bool bisaHapus) {
    setText(teks);
    petunjuk_ = petunjuk;
    // hapus_ stays null until a clear button is first wanted; afterwards it is only shown or
    // hidden.
    if (bisaHapus && !hapus_)
        buatHapus();
    rakit_booking::aturTampil(hapus_, bisaHapus);
    // Needed because petunjuk_ can change the text colour while the text stays the same, and
    // setText does not repaint for an equal text.
    update();
}

// Has no effect before the clear button exists, and the state is not remembered, so call it after
// the atur that makes the button.
void Pilih::aturHapusAktif(bool aktif) {
    if (hapus_)
        hapus_->setEnabled(aktif);
}

void Pilih::resizeEvent(QResizeEvent *) {
    if (hapus_)
        letakkanHapus();
}

void Pilih::paintEvent(QPaintEvent *) {
    const Palet &w = AppTheme::terpasang().warna;
    const GayaMasukan &m = AppTheme::terpasang().masukan;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const GarisMasukan garis = hasFocus() ? m.garisFokus : m.garis;
    const qreal t = garis.tebal;
    p.setPen(QPen(isEnabled() ? garis.warna : m.garisNonaktif.warna, t));
    p.setBrush(isEnabled() ? m.isi : m.isiNonaktif);
    // The outline is centred on its path, so the rectangle shrinks by half the pen width to keep
    // the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(t / 2, t / 2, -t / 2, -t / 2), m.radius, m.radius);
    ikon_garis::lukis(p, QRectF(14, (height() - 18) / 2.0, 18, 18), w.teksRedup, ikon_);
    p.setPen(petunjuk_ ? w.petunjuk : w.teks);
    p.setFont(font());
    // Space kept free on the right. With the clear button it is 28 + 12 = 40: the button, its 8
    // pixel margin and a 4 pixel gap. The 42 on the left covers the icon, which ends at 14 + 18 =
    // 32, and a gap of 10.
    const int kanan = hapus_ && hapus_->isVisible() ? hapus_->width() + 12 : 12;
    p.drawText(QRect(42, 0, width() - 42 - kanan, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}

void Pilih::buatHapus() {
    Q_ASSERT(saatHapus_);
    hapus_ = new QToolButton(this);
    // Built from the button's own object name, which the constructor has set by then.
    hapus_->setObjectName(objectName() + QStringLiteral("-hapus"));
    hapus_->setToolTip(QStringLiteral("Hapus"));
    hapus_->setAutoRaise(true);
    hapus_->setCursor(Qt::PointingHandCursor);
    hapus_->setFixedSize(28, 28);
    const QColor warna = AppTheme::terpasang().warna.teksRedup;
    hapus_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::tutup, warna, 16));
    QObject::connect(hapus_, &QToolButton::clicked, this, [this] { saatHapus_(); });
    // Puts the clear button straight after this one in the Tab order.
    QWidget::setTabOrder(this, hapus_);
    // The button may be made long after the last resize, so it is placed here rather than left for
    // resizeEvent.
    letakkanHapus();
}

// Needs hapus_ to exist. At a width of 300 and the fixed height of 42 it lands at x = 300 - 28 - 8
// = 264, y = 7.
void Pilih::letakkanHapus() {
    hapus_->move(width() - hapus_->width() - 8, (height() - hapus_->height()) / 2);
}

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
                    // Set before the selected date, so that `awal` is held to this range;
                    // KetikKalender later reads its limits from the calendar too.
                    kalender->setDateRange(pertama, terakhir);
                    redupkanSebelum(kalender, pertama);
                    kalender->setSelectedDate(awal);
                    // Emitted on Enter or a double-click, which choose the day without the "Pilih"
                    // button.
                    QObject::connect(kalender, &QCalendarWidget::activated, kalender,
                                     [penutup](QDate hari) { penutup.tutup(hari); });
                    tata->addWidget(kalender);
                    auto *ketik = label(QString(), 12.5, 600, AppTheme::terpasang().warna.teksKedua,
                                        isi, QStringLiteral("tanggal-ketik"));
                    ketik->setWordWrap(true);
                    tata->addWidget(ketik);
                    // Not stored, since the calendar is its parent and deletes it.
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
                                        // Stepping up from hour 23 goes round to 00 instead of
                                        // stopping.
                                        jam->setWrapping(true);
                                        return {jam, [jam] { return jam->time(); }};
                                    });
            // editingFinished comes both on Enter and when the field loses focus. Only Enter
            // leaves the focus in place, so the check keeps a Tab or a click elsewhere from
            // closing the dialog with a time.
            QObject::connect(jam, &QAbstractSpinBox::editingFinished, kartu, [jam, penutup] {
                if (jam->hasFocus())
                    penutup.tutup(jam->time());
            });
            jam->setFocus();
            return kartu;
        });
    co_return co_await std::move(dialog);
}

} // namespace pemilih_jadwal
