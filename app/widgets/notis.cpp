/*
 * Shows notices as cards that are direct children of a host widget and look after themselves: they
 * follow the host's size and leave by timer or click. The object name of a card is its state: one
 * name while showing, another while set aside, none once it is leaving. Lookups go by these names,
 * so a card must be renamed before the next lookup. Showing a notice first makes the current cards
 * give way, and a card that leaves for good brings back one set aside.
 */
#include "widgets/notis.h"

#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace notis {
namespace {

const QString namaNotis = QStringLiteral("notis");
// Reading time: a moment to notice it, then about 200 words a minute.
constexpr std::chrono::milliseconds bacaAwal{1500};
constexpr std::chrono::milliseconds bacaPerHuruf{60};
// A notice that stays longer than this can be closed before its time.
constexpr std::chrono::milliseconds lamaTanpaTutup{10000};
// A notice that stays until closed, while a newer one lies over it.
const QString namaTertunda = QStringLiteral("notis-tertunda");
constexpr int jarakBawah = 16;
constexpr int jarakSisi = 16;
constexpr int radius = 12;
constexpr int ukuranIkon = 20;

// A filled disc with its mark drawn from the centre: a check for success, an exclamation mark for
// any other value.
class IkonNotis : public QWidget {
public:
    IkonNotis(Ikon ikon, QWidget *induk)
        : QWidget(induk)
        , ikon_(ikon) {
        setFixedSize(ukuranIkon, ukuranIkon);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const Palet &w = AppTheme::terpasang().warna;
        p.setPen(Qt::NoPen);
        p.setBrush(ikon_ == Ikon::sukses ? Aksen::hijau().utama : w.primer);
        p.drawEllipse(r);
        QPen pena(w.diAtasPrimer, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pena);
        p.setBrush(Qt::NoBrush);
        const QPointF c = r.center();
        if (ikon_ == Ikon::sukses) {
            QPainterPath centang(c + QPointF(-4.5, 0.5));
            centang.lineTo(c + QPointF(-1.5, 3.5));
            centang.lineTo(c + QPointF(4.5, -3));
            p.drawPath(centang);
        } else {
            p.drawLine(c + QPointF(0, -4.5), c + QPointF(0, 1));
            p.drawPoint(c + QPointF(0, 4.5));
        }
    }

private:
    Ikon ikon_;
};

void munculkanTertunda(QWidget *inang);

// Owned by its host and deleted by itself when taken down. A card set aside is only hidden and
// keeps following the host's size.
class KartuNotis : public QWidget {
public:
    KartuNotis(QWidget *inang, const Notis &n)
        : QWidget(inang)
        , lebar_(n.lebar)
        , tetap_(n.tetap)
        , tengahDi_(n.tengahDi)
        , latar_(n.latarGalat ? AppTheme::terpasang().warna.galat
                              : AppTheme::terpasang().warna.latarNotis) {
        setObjectName(namaNotis);
        const std::optional<std::chrono::milliseconds> lama = lamaTampil(n);
        const bool bisaDitutup = !lama || *lama > lamaTanpaTutup;
        // The attribute covers the children too, so a close button could not be pressed on a card
        // that lets the pointer through. Both therefore hang on the same condition.
        setAttribute(Qt::WA_TransparentForMouseEvents, !bisaDitutup);
        const Palet &w = AppTheme::terpasang().warna;
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(16, 12, 16, 12);
        baris->setSpacing(12);
        if (n.ikon != Ikon::tidakAda)
            baris->addWidget(new IkonNotis(n.ikon, this), 0, Qt::AlignTop);
        auto *teks = new QVBoxLayout;
        teks->setSpacing(2);
        const bool tebal = n.ikon != Ikon::tidakAda || !n.sub.isEmpty();
        teks->addWidget(
            label(n.judul, QStringLiteral("notis-judul"), 13, tebal ? 700 : 500, w.diAtasPrimer));
        if (!n.sub.isEmpty()) {
            QColor redup = w.diAtasPrimer;
            redup.setAlphaF(0.72);
            teks->addWidget(label(n.sub, QStringLiteral("notis-sub"), 12, 400, redup));
        }
        baris->addLayout(teks, 1);
        if (bisaDitutup)
            baris->addWidget(tombolTutup(), 0, Qt::AlignTop);
        inang->installEventFilter(this);
        // Measures the layout, so it comes after every text and button has been added.
        tata();
        dialog_standar::jagaDiAtas(this);
        show();
        if (lama)
            QTimer::singleShot(*lama, this, [this] { turunkan(); });
    }

    bool tetap() const { return tetap_; }

    // Gone for good (its time ran out, it was closed, it gave way): a notice that must be
    // read, set aside under it, shows again.
    void turunkan() {
        QWidget *inang = parentWidget();
        // The card remains a child of the host until the event loop deletes it. With its name
        // still set, the lookup below would find it showing and leave the waiting notice hidden.
        setObjectName(QString());
        hide();
        deleteLater();
        munculkanTertunda(inang);
    }

    // A newer notice comes: an ordinary one goes, one that must be read waits under it.
    void beriJalan() {
        if (!tetap_) {
            turunkan();
            return;
        }
        // Unlike taking a card down, this does not look for a waiting notice, which would bring
        // this same card straight back. No timer is running, since only cards without a time limit
        // get here.
        setObjectName(namaTertunda);
        hide();
    }

    void munculkan() {
        setObjectName(namaNotis);
        // Placed anew and raised, since dialogs may have come or gone while it waited.
        tata();
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        // The filter only watches: it returns false throughout, so the host still handles its own
        // events.
        if (o != parent())
            return false;
        if (e->type() == QEvent::Resize)
            tata();
        // A dialog opened or gone: placed once it has settled.
        else if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
            QMetaObject::invokeMethod(this, &KartuNotis::tata, Qt::QueuedConnection);
        return false;
    }

    // Presses on the texts arrive here as well, because plain labels pass them on to their parent.
    void mousePressEvent(QMouseEvent *) override { turunkan(); }

    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(latar_);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QLabel *label(const QString &teks, const QString &nama, qreal ukuran, int bobot,
                  const QColor &warna) {
        auto *l = new QLabel(teks, this);
        l->setObjectName(nama);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        AppTheme::aturTeks(l, ukuran, bobot, warna);
        return l;
    }

    QToolButton *tombolTutup() {
        auto *t = new QToolButton(this);
        t->setObjectName(QStringLiteral("notis-tutup"));
        t->setText(QStringLiteral("\u2715"));
        t->setToolTip(QStringLiteral("Tutup"));
        t->setAutoRaise(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setCursor(Qt::PointingHandCursor);
        AppTheme::aturTeks(t, 13, 700, AppTheme::terpasang().warna.diAtasPrimer);
        connect(t, &QToolButton::clicked, this, [this] { turunkan(); });
        return t;
    }

    void tata() {
        const QRect area = parentWidget()->rect();
        // The strip gives only the horizontal place; the vertical one comes from the host. If the
        // widget to centre on has been destroyed, the guarded pointer is null and the whole host
        // is used.
        const QRect lajur =
            tengahDi_ ? QRect(parentWidget()->mapFromGlobal(tengahDi_->mapToGlobal(QPoint(0, 0))),
                              tengahDi_->size())
                      : area;
        // In a host 400 wide, a card of 420 shrinks to 400 - 32 = 368 and stands at x = 16.
        const int lebar = qMax(0, qMin(lebar_, lajur.width() - 2 * jarakSisi));
        // The texts wrap, so the height depends on the width settled above.
        const int tinggiIsi = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(lebar)
                                                            : sizeHint().height();
        // However long its text, a notice never runs off the top of the window.
        const int tinggi = qMin(tinggiIsi, qMax(0, area.height() - 2 * jarakBawah));
        // Over a dialog it stands at the top, clear of the buttons at the dialog's foot.
        const bool diAtas = dialog_standar::isiTeratas(parentWidget()) != nullptr;
        // In a host 600 high, a card of 60 stands at y = 600 - 16 - 60 = 524, or at 16 over a
        // dialog.
        setGeometry(lajur.x() + (lajur.width() - lebar) / 2,
                    diAtas ? jarakBawah : area.height() - jarakBawah - tinggi, lebar, tinggi);
    }

    int lebar_;
    bool tetap_;
    QPointer<const QWidget> tengahDi_;
    QColor latar_;
};

// The card class has no meta-object of its own, so the name alone identifies a card: no other
// direct child of a host may use the notice names.
KartuNotis *yangTampil(const QWidget *konteks) {
    QWidget *inang = dialog_standar::inangUntuk(konteks);
    return inang ? inang->findChild<KartuNotis *>(namaNotis, Qt::FindDirectChildrenOnly) : nullptr;
}

// The newest notice set aside shows once nothing lies over it.
void munculkanTertunda(QWidget *inang) {
    // Does nothing while another card shows, so two are never uncovered at once.
    if (!inang || yangTampil(inang))
        return;
    const QList<KartuNotis *> tertunda =
        inang->findChildren<KartuNotis *>(namaTertunda, Qt::FindDirectChildrenOnly);
    if (!tertunda.isEmpty())
        tertunda.last()->munculkan();
}

} // namespace

std::optional<std::chrono::milliseconds> lamaTampil(const Notis &notis) {
    if (notis.tetap)
        return std::nullopt;
    const qsizetype huruf = notis.judul.size() + notis.sub.size();
    // A text of 100 characters gives 1500 + 6000 = 7500 ms and outlasts the default 4000. From 142
    // characters on the time passes 10000 ms, and the card gets its close mark.
    const std::chrono::milliseconds baca = bacaAwal + bacaPerHuruf * huruf;
    return std::max(notis.lama, baca);
}

// Say A waits under an ordinary B when C comes. B leaves and uncovers A, the second pass sets A
// aside again, and the loop ends with nothing showing. Once C is gone, A returns.
void tampilkan(QWidget *konteks, const Notis &notis) {
    QWidget *inang = dialog_standar::inangUntuk(konteks);
    if (!inang)
        return;
    // An ordinary notice that goes uncovers the one set aside under it, which gives way too.
    while (KartuNotis *lama = yangTampil(konteks))
        lama->beriJalan();
    new KartuNotis(inang, notis);
}

void sembunyikan(QWidget *konteks) {
    // Taking down an ordinary notice may uncover a waiting one, so the host can still show a
    // notice afterwards.
    if (KartuNotis *lama = yangTampil(konteks); lama && !lama->tetap())
        lama->turunkan();
}

QWidget *aktif(const QWidget *konteks) {
    return yangTampil(konteks);
}

} // namespace notis
