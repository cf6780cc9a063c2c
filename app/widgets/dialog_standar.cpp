#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QChildEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWindow>
#include <algorithm>

namespace dialog_standar {
namespace {

const char *const tandaInang = "brenvikInangDialog";

// Keeps the stacking order of one host: its open dialogs bottom to top, then the
// layers that stay above them. A page added to the host later (a new shell), or one
// that its stacked layout raises, would otherwise lie over an open dialog.
class Susunan : public QObject {
public:
    explicit Susunan(QWidget *inang)
        : QObject(inang)
        , inang_(inang) {
        setObjectName(QStringLiteral("susunan-dialog"));
        inang->installEventFilter(this);
        for (QObject *anak : inang->children())
            if (anak->isWidgetType())
                anak->installEventFilter(this);
    }

    static Susunan *untuk(QWidget *inang) {
        if (auto *ada = inang->findChild<Susunan *>(QStringLiteral("susunan-dialog"),
                                                    Qt::FindDirectChildrenOnly))
            return ada;
        return new Susunan(inang);
    }

    void tambahDialog(QWidget *lapisan) {
        dialog_.append(lapisan);
        susun();
    }
    void tambahAtas(QWidget *lapisan) {
        atas_.append(lapisan);
        susun();
    }

    QWidget *dialogTeratas() const {
        for (auto i = dialog_.size() - 1; i >= 0; --i)
            if (dialog_[i] && !dialog_[i]->isHidden())
                return dialog_[i];
        return nullptr;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == inang_ && e->type() == QEvent::ChildAdded) {
            QObject *anak = static_cast<QChildEvent *>(e)->child();
            if (anak->isWidgetType()) {
                anak->installEventFilter(this);
                susun();
            }
        } else if (o != inang_ && e->type() == QEvent::ZOrderChange && !milikSendiri(o)) {
            susun();
        }
        return false;
    }

private:
    bool milikSendiri(QObject *o) const {
        return std::any_of(dialog_.cbegin(), dialog_.cend(),
                           [o](const auto &l) { return l == o; }) ||
               std::any_of(atas_.cbegin(), atas_.cend(), [o](const auto &l) { return l == o; });
    }

    void susun() {
        dialog_.removeAll(nullptr);
        atas_.removeAll(nullptr);
        for (const auto &l : std::as_const(dialog_))
            l->raise();
        for (const auto &l : std::as_const(atas_))
            l->raise();
    }

    QWidget *inang_;
    QList<QPointer<QWidget>> dialog_;
    QList<QPointer<QWidget>> atas_;
};

// The dimming barrier with the dialog's content centred on it.
class LapisanDialog : public QWidget {
public:
    // The barrier comes first, hidden, with the dialogs' style sheet, so that the content is
    // built inside it and polished once, under that sheet.
    LapisanDialog(QWidget *inang, QWidget *pembuka, const Opsi &opsi,
                  detail::KeadaanDialog *keadaan)
        : QWidget(inang)
        , opsi_(opsi)
        , keadaan_(keadaan)
        , pembuka_(pembuka)
        , fokusSebelum_(QApplication::focusWidget()) {
        setObjectName(QStringLiteral("penghalang-dialog"));
        setStyleSheet(AppTheme::lembarTombol(temaDialog(AppTheme::terpasang()), inang));
        setGeometry(inang->rect());
    }

    // Lays out and shows the content the builder made inside the barrier.
    void pasang(QWidget *isi) {
        Q_ASSERT_X(isi->parentWidget() == this, "dialog_standar::tampilDialog",
                   "a dialog's content is built inside its barrier (Penutup::induk)");
        isi_ = isi;
        isi_->setParent(this);
        parentWidget()->installEventFilter(this);
        isi_->installEventFilter(this);
        tataIsi();
        keadaan_->pasangLapisan(this);
        Susunan::untuk(parentWidget())->tambahDialog(this);
        redupDiTempat_ = bingkaiTerakhirUtuh();
        setAttribute(Qt::WA_OpaquePaintEvent, redupDiTempat_);
        show();
        isi_->show();
        fokusAwal(isi_->focusWidget());
    }

    ~LapisanDialog() override {
        // The host went away with the dialog still open: the opener gets none.
        if (keadaan_) {
            keadaan_->lepasLapisan();
            keadaan_->tutup();
        }
    }

    QWidget *isi() const { return isi_; }

    // Open, and opened from inside `asal` or one of the `ditutup` dialogs, or by a
    // widget gone since.
    bool dibukaDari(const QWidget *asal, const QList<QWidget *> &ditutup) const {
        const auto memuat = [this](const QWidget *w) {
            return w == pembuka_ || w->isAncestorOf(pembuka_);
        };
        return keadaan_ && (!pembuka_ || memuat(asal) ||
                            std::any_of(ditutup.cbegin(), ditutup.cend(), memuat));
    }
    void batal() { keadaan_->tutup(); }

    void turunkan() {
        keadaan_ = nullptr;
        hide();
        if (fokusSebelum_ && fokusSebelum_->isVisible())
            fokusSebelum_->setFocus(Qt::OtherFocusReason);
        // Later: the content's own slot may be what closed the dialog.
        deleteLater();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            tataIsi();
        } else if (o == isi_ && e->type() == QEvent::LayoutRequest) {
            tataIsi();
        }
        return false;
    }

    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        // Copies of a tile of the barrier's colour blend to the pixels a fill of it would; a
        // translucent fill of the window is shared out to Qt's thread pool, and the frame waits
        // for it. Nothing goes under the content's opaque card, which paints over it.
        const QImage &ubin = ubinRedup();
        lukisUbin(p, e->region() - tertutupIsi(p), QPoint(), ubin, ubin.rect());
        // Every later paint is of a part, over what lies under it painted afresh.
        if (redupDiTempat_) {
            redupDiTempat_ = false;
            setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
    }

    static const QImage &ubinRedup() {
        static QImage ubin;
        const QColor warna = AppTheme::terpasang().warna.penghalang;
        if (ubin.isNull() || ubin.pixel(0, 0) != qPremultiply(warna.rgba())) {
            ubin = QImage(512, 32, QImage::Format_ARGB32_Premultiplied);
            ubin.fill(warna);
        }
        return ubin;
    }

    QRegion tertutupIsi(const QPainter &p) const {
        const auto *kartu = qobject_cast<const Kartu *>(isi_);
        return kartu && kartu->isVisible() ? kartu->dekorasi().tertutup(p, kartu->geometry())
                                           : QRegion();
    }

    void mousePressEvent(QMouseEvent *e) override {
        tekanDiLuar_ = !isi_->geometry().contains(e->position().toPoint());
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent *e) override {
        e->accept();
        const bool diLuar = !isi_->geometry().contains(e->position().toPoint());
        if (tekanDiLuar_ && diLuar && opsi_.barrierDismissible && keadaan_)
            keadaan_->tutup();
        tekanDiLuar_ = false;
    }

    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void wheelEvent(QWheelEvent *e) override { e->accept(); }

    // Keys the content left alone stop here: nothing under the barrier reacts.
    void keyPressEvent(QKeyEvent *e) override {
        e->accept();
        if (e->key() == Qt::Key_Escape && keadaan_)
            keadaan_->tutup();
        else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat())
            tekanTombolFokus();
    }

    // Tab and Backtab cycle among the dialog's own widgets. A control that hid or was
    // disabled hands its focus on by the same way, but never to a button: an Enter meant
    // for where the user was would press something never chosen. It goes to the next
    // field, else to the content itself, whose keys (Escape, its shortcuts) still work.
    bool focusNextPrevChild(bool maju) override {
        QWidget *mulai = QApplication::focusWidget();
        if (!mulai || !isAncestorOf(mulai))
            mulai = this;
        const bool serahan = mulai != this && (!mulai->isVisible() || !mulai->isEnabled());
        QWidget *w = berikutnya(mulai, maju, serahan);
        if (!w && serahan)
            w = isi_;
        if (w)
            w->setFocus(maju ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    // Enter on a button that has the focus presses it, as Space does; our dialogs are no
    // QDialogs, whose buttons would do that themselves. A tick box keeps Enter from
    // changing its choice unseen.
    void tekanTombolFokus() {
        auto *tombol = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (!tombol || !isi_->isAncestorOf(tombol) || !tombol->isEnabled() ||
            qobject_cast<QCheckBox *>(tombol) || qobject_cast<QRadioButton *>(tombol))
            return;
        tombol->click();
    }

    bool bisaFokus(const QWidget *w) const {
        return w && w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled();
    }

    // The next widget of the dialog after `mulai` that Tab may stop at; with `tanpaTombol`,
    // the next one that is no button.
    QWidget *berikutnya(QWidget *mulai, bool maju, bool tanpaTombol = false) const {
        QWidget *w = mulai;
        do {
            w = maju ? w->nextInFocusChain() : w->previousInFocusChain();
            if (bisaFokus(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                !(tanpaTombol && qobject_cast<QAbstractButton *>(w)))
                return w;
        } while (w != mulai);
        return nullptr;
    }

    void fokusAwal(QWidget *diminta) {
        // A content that focused a field of its own as it was shown keeps it.
        QWidget *sekarang = QApplication::focusWidget();
        if (sekarang && isi_->isAncestorOf(sekarang))
            return;
        QWidget *sasaran = diminta;
        if (!bisaFokus(sasaran))
            sasaran = berikutnya(this, true);
        // With nothing to focus in the content, the barrier holds it so Escape still works.
        (sasaran ? sasaran : this)->setFocus(Qt::OtherFocusReason);
    }

    // Whether the window's backing store holds what the window shows, with the updates still
    // pending painted now. Then the barrier's first paint dims those pixels where they lie:
    // painting every widget of the screen under it again was most of a dialog's first frame.
    // A window not shown yet, or one with a translucent store (cleared before each paint),
    // has its screen painted under the barrier as any update would.
    bool bingkaiTerakhirUtuh() const {
        QWidget *jendela = window();
        const QWindow *w = jendela->windowHandle();
        QBackingStore *simpanan = jendela->backingStore();
        const QPaintDevice *gambar = simpanan ? simpanan->paintDevice() : nullptr;
        if (!w || !w->isExposed() || !jendela->updatesEnabled() || !gambar ||
            gambar->devType() != QInternal::Image ||
            static_cast<const QImage *>(gambar)->hasAlphaChannel())
            return false;
        QEvent perbarui(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(jendela, &perbarui);
        return true;
    }

    void tataIsi() {
        const QRect area = rect().marginsRemoved(opsi_.jarakTepi);
        const QSize petunjuk = isi_->sizeHint().expandedTo(QSize(0, 0));
        const QSize maks = isi_->maximumSize().boundedTo(area.size());
        const auto batasi = [](int nilai, int bawah, int atas) {
            return qMin(qMax(nilai, bawah), qMax(atas, 0));
        };
        const int lebar = batasi(petunjuk.width(), isi_->minimumWidth(), maks.width());
        const int tinggiIdeal =
            isi_->hasHeightForWidth() ? isi_->heightForWidth(lebar) : petunjuk.height();
        const int tinggi = batasi(tinggiIdeal, isi_->minimumHeight(), maks.height());
        QRect r(0, 0, lebar, tinggi);
        r.moveCenter(rect().center());
        isi_->setGeometry(r);
    }

    QWidget *isi_ = nullptr;
    Opsi opsi_;
    QPointer<detail::KeadaanDialog> keadaan_;
    QPointer<QWidget> pembuka_;
    QPointer<QWidget> fokusSebelum_;
    bool tekanDiLuar_ = false;
    bool redupDiTempat_ = false;
};

} // namespace

namespace detail {

void KeadaanDialog::tutup() {
    if (tertutup_)
        return;
    tertutup_ = true;
    if (auto *lapisan = static_cast<LapisanDialog *>(lapisan_.data())) {
        lapisan_ = nullptr;
        lapisan->turunkan();
    }
    Q_EMIT selesai();
}

QWidget *siapkan(QWidget *konteks, const Opsi &opsi, KeadaanDialog *keadaan) {
    return new LapisanDialog(inangUntuk(konteks), konteks, opsi, keadaan);
}

void buka(QWidget *lapisan, QWidget *isi, KeadaanDialog *keadaan) {
    auto *l = static_cast<LapisanDialog *>(lapisan);
    // The builder may already have closed it.
    if (keadaan->tertutup()) {
        delete isi;
        delete l;
        return;
    }
    l->pasang(isi);
}

} // namespace detail

Tema temaDialog(const Tema &tema) {
    Tema hasil = tema;
    for (auto *gaya : {&hasil.tombolIsi, &hasil.tombolGaris, &hasil.tombolTeks}) {
        GayaTombol g = gaya->value_or(GayaTombol{});
        g.ukuranMin = QSize(64, 36);
        g.jarak = QMargins(16, 0, 16, 0);
        g.ukuranLabel = 12.5;
        g.bobotLabel = 700;
        *gaya = g;
    }
    return hasil;
}

KartuDialog::KartuDialog(QWidget *induk)
    : KartuDialog(AppTheme::terpasang().dialog.radius, induk) {}

KartuDialog::KartuDialog(qreal radius, QWidget *induk)
    : Kartu(AppTheme::kartu(radius, AppTheme::terpasang().dialog.warna), induk) {
    setObjectName(QStringLiteral("kartu-dialog"));
}

void jadikanInang(QWidget *inang) {
    inang->setProperty(tandaInang, true);
}

QWidget *inangUntuk(const QWidget *konteks) {
    if (!konteks)
        return nullptr;
    for (const QWidget *w = konteks; w; w = w->parentWidget())
        if (w->property(tandaInang).toBool())
            return const_cast<QWidget *>(w);
    return konteks->window();
}

QWidget *isiTeratas(const QWidget *konteks) {
    QWidget *inang = inangUntuk(konteks);
    if (!inang)
        return nullptr;
    auto *susunan =
        inang->findChild<Susunan *>(QStringLiteral("susunan-dialog"), Qt::FindDirectChildrenOnly);
    auto *lapisan = susunan ? static_cast<LapisanDialog *>(susunan->dialogTeratas()) : nullptr;
    return lapisan ? lapisan->isi() : nullptr;
}

int tutupDialogDari(QWidget *inang, const QWidget *asal) {
    QList<QWidget *> ditutup;
    for (bool lagi = true; lagi;) {
        lagi = false;
        const QList<QWidget *> lapisan = inang->findChildren<QWidget *>(
            QStringLiteral("penghalang-dialog"), Qt::FindDirectChildrenOnly);
        for (QWidget *w : lapisan) {
            auto *l = static_cast<LapisanDialog *>(w);
            if (!l->dibukaDari(asal, ditutup))
                continue;
            ditutup.append(l);
            l->batal();
            lagi = true; // and the dialogs opened from this one
        }
    }
    return int(ditutup.size());
}

void jagaDiAtas(QWidget *lapisan) {
    Susunan::untuk(lapisan->parentWidget())->tambahAtas(lapisan);
}

KartuLebar::KartuLebar(int lebar, QWidget *induk)
    : KartuDialog(induk)
    , lebar_(lebar) {
    setMaximumWidth(lebar);
}

QSize KartuLebar::sizeHint() const {
    return {lebar_, heightForWidth(lebar_)};
}

int KartuLebar::heightForWidth(int lebar) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(lebar)
                                         : layout()->totalSizeHint().height();
}

void KartuSibuk::keyPressEvent(QKeyEvent *e) {
    if (sibuk_ && e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    KartuLebar::keyPressEvent(e);
}

} // namespace dialog_standar
