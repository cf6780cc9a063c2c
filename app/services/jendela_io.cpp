#include "services/jendela_io.h"

#include "platform/jendela_platform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using jendela_platform::pengelola;

namespace jendela_io {
namespace {

// The window buttons' own look, the one desktop systems give their caption buttons.
constexpr QSize ukuranTombol{40, 32};
constexpr qreal radiusTombol = 8;
constexpr int jarakTombol = 2;
constexpr QRgb warnaIkon = 0xFF3A3432;
constexpr QRgb isiSorot = 0x14000000; // black at 8 %
constexpr QRgb isiBahaya = 0xFFE81123;
constexpr QRgb ikonBahaya = 0xFFFFFFFF;

const QString namaTepi = QStringLiteral("tepi-ubah-ukuran");

// Icons are drawn on a grid of 24 units with strokes of 2 units, scaled to their size.
void lukisIkon(QPainter &p, Ikon ikon, const QRectF &area, const QColor &warna) {
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / 24, area.height() / 24);
    p.setPen(QPen(warna, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    switch (ikon) {
    case Ikon::garis:
        p.fillRect(QRectF(5, 11, 14, 2), warna);
        break;
    case Ikon::kotak:
        p.drawRect(QRectF(4, 4, 16, 16));
        break;
    case Ikon::duaKotak:
        // The front square low on the left, of the one behind only what shows above and right.
        p.drawRect(QRectF(3, 7, 14, 14));
        p.drawPolyline(QPolygonF(
            {QPointF(7, 7), QPointF(7, 3), QPointF(21, 3), QPointF(21, 17), QPointF(17, 17)}));
        break;
    case Ikon::silang:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    p.restore();
}

// A band along the window's sides that resizes it from the edge or corner under the pointer.
// It lies over the content (masked to the band, so everything inside gets its own input) and
// is raised again whenever the window gets a new child.
class TepiJendela : public QWidget {
public:
    explicit TepiJendela(QWidget *jendela)
        : QWidget(jendela) {
        setObjectName(namaTepi);
        setMouseTracking(true);
        jendela->installEventFilter(this);
        ikutiJendela();
    }

protected:
    bool eventFilter(QObject *objek, QEvent *e) override {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            ikutiJendela();
            break;
        case QEvent::ChildAdded:
            raise();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(objek, e);
    }

    void mouseMoveEvent(QMouseEvent *e) override {
        setCursor(kursorTepi(tepiDi(size(), e->position().toPoint())));
    }

    void mousePressEvent(QMouseEvent *e) override {
        const Qt::Edges tepi = tepiDi(size(), e->position().toPoint());
        if (e->button() != Qt::LeftButton || !tepi) {
            e->ignore();
            return;
        }
        pengelola().mulaiUbahUkuran(window(), tepi);
    }

private:
    void ikutiJendela() {
        const QWidget *jendela = parentWidget();
        setGeometry(jendela->rect());
        const QRect dalam =
            rect().marginsRemoved(QMargins(tebalTepi, tebalTepi, tebalTepi, tebalTepi));
        setMask(QRegion(rect()).subtracted(QRegion(dalam)));
        // A maximised or full-screen window has no edges to pull.
        setVisible(!(jendela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        raise();
    }
};

void pasangTepi(QWidget *jendela) {
    if (!jendela->findChild<QWidget *>(namaTepi, Qt::FindDirectChildrenOnly))
        new TepiJendela(jendela);
}

} // namespace

QCoro::Task<void> siapkanJendela(QWidget *jendela) {
    auto &wm = pengelola();
    wm.sembunyikanBarJudul(jendela);
    // Whatever state the system started the window in, it shows in its normal state.
    if (wm.layarPenuh(jendela))
        wm.keluarLayarPenuh(jendela);
    if (wm.maksimal(jendela))
        wm.batalMaksimal(jendela);
    if (wm.minimal(jendela))
        wm.pulihkan(jendela);
    wm.aturUkuranMin(jendela, ukuranMinimum);
    // Without the system frame the window would have no edges to resize it by.
    pasangTepi(jendela);
    wm.tampilkan(jendela);
    wm.fokuskan(jendela);
    co_return;
}

Qt::Edges tepiDi(QSize ukuran, QPoint titik) {
    const int x = titik.x();
    const int y = titik.y();
    const int w = ukuran.width();
    const int h = ukuran.height();
    const bool diPita = x < tebalTepi || y < tebalTepi || x >= w - tebalTepi || y >= h - tebalTepi;
    if (!diPita || !QRect(QPoint(), ukuran).contains(titik))
        return {};
    Qt::Edges tepi;
    if (x < panjangSudut)
        tepi |= Qt::LeftEdge;
    else if (x >= w - panjangSudut)
        tepi |= Qt::RightEdge;
    if (y < panjangSudut)
        tepi |= Qt::TopEdge;
    else if (y >= h - panjangSudut)
        tepi |= Qt::BottomEdge;
    return tepi;
}

Qt::CursorShape kursorTepi(Qt::Edges tepi) {
    if (tepi == (Qt::TopEdge | Qt::LeftEdge) || tepi == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (tepi == (Qt::TopEdge | Qt::RightEdge) || tepi == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (tepi == Qt::LeftEdge || tepi == Qt::RightEdge)
        return Qt::SizeHorCursor;
    if (tepi == Qt::TopEdge || tepi == Qt::BottomEdge)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

Tombol::Tombol(Ikon ikon, qreal ukuranIkon, const QString &tip, bool bahaya, QWidget *induk)
    : QAbstractButton(induk)
    , ikon_(ikon)
    , ukuranIkon_(ukuranIkon)
    , bahaya_(bahaya) {
    setFixedSize(ukuranTombol);
    // Like the system's caption buttons, they never take the keyboard focus from the screen.
    setFocusPolicy(Qt::NoFocus);
    aturIkon(ikon, ukuranIkon, tip);
}

void Tombol::aturIkon(Ikon ikon, qreal ukuranIkon, const QString &tip) {
    ikon_ = ikon;
    ukuranIkon_ = ukuranIkon;
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void Tombol::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor warna = QColor::fromRgba(warnaIkon);
    if (disorot_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(bahaya_ ? isiBahaya : isiSorot));
        p.drawRoundedRect(QRectF(rect()), radiusTombol, radiusTombol);
        if (bahaya_)
            warna = QColor::fromRgba(ikonBahaya);
    }
    const QSizeF ukuran(ukuranIkon_, ukuranIkon_);
    const QPointF kiriAtas((width() - ukuran.width()) / 2, (height() - ukuran.height()) / 2);
    lukisIkon(p, ikon_, QRectF(kiriAtas, ukuran), warna);
}

void Tombol::enterEvent(QEnterEvent *e) {
    disorot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void Tombol::leaveEvent(QEvent *e) {
    disorot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

} // namespace jendela_io

using jendela_io::Ikon;
using jendela_io::Tombol;

AreaSeretJendela::AreaSeretJendela(QWidget *anak, QWidget *induk)
    : QWidget(induk)
    , anak_(anak) {
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->addWidget(anak);
}

// Presses reach the area only where the child and its controls leave them (Qt hands an ignored
// press on to the parent), so buttons and tabs inside keep their own clicks.
void AreaSeretJendela::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    tekan_ = e->globalPosition();
}

// The move starts once the pointer has travelled a drag's distance, so that a double click
// stays a double click instead of becoming a very short move.
void AreaSeretJendela::mouseMoveEvent(QMouseEvent *e) {
    if (!tekan_ || !(e->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    if ((e->globalPosition() - *tekan_).manhattanLength() < QApplication::startDragDistance())
        return;
    tekan_.reset();
    pengelola().mulaiGeser(window());
}

void AreaSeretJendela::mouseReleaseEvent(QMouseEvent *e) {
    tekan_.reset();
    QWidget::mouseReleaseEvent(e);
}

void AreaSeretJendela::mouseDoubleClickEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    tekan_.reset();
    auto &wm = pengelola();
    QWidget *jendela = window();
    if (wm.maksimal(jendela))
        wm.batalMaksimal(jendela);
    else
        wm.maksimalkan(jendela);
}

KontrolJendela::KontrolJendela(QWidget *induk)
    : QWidget(induk)
    , tengah_(new Tombol(Ikon::kotak, 15, QStringLiteral("Perbesar"), false)) {
    setObjectName(QStringLiteral("kontrol-jendela"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(0);
    const auto tambah = [&](Tombol *tombol, const QString &nama, auto aksi) {
        tombol->setObjectName(nama);
        baris->addSpacing(jendela_io::jarakTombol);
        baris->addWidget(tombol);
        connect(tombol, &QAbstractButton::clicked, this, aksi);
    };
    tambah(new Tombol(Ikon::garis, 16, QStringLiteral("Kecilkan"), false),
           QStringLiteral("tombol-kecilkan"), [this] { pengelola().minimalkan(window()); });
    tambah(tengah_, QStringLiteral("tombol-maksimal"), [this] { tekanTengah(); });
    // The close button asks nothing: closing the window ends the program.
    tambah(new Tombol(Ikon::silang, 16, QStringLiteral("Tutup"), true),
           QStringLiteral("tombol-tutup"), [this] { pengelola().tutup(window()); });
}

void KontrolJendela::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    ikutiJendela();
}

// The row may have been built before it was put into the window, or moved to another one:
// it listens to the window it is shown in and asks that window's state each time it shows.
void KontrolJendela::ikutiJendela() {
    QWidget *jendela = window();
    if (jendela != jendela_) {
        jendela_ = jendela;
        pendengar_ = pengelola().dengarMaksimal(jendela, [this](bool m) { aturMaksimal(m); });
    }
    aturMaksimal(pengelola().maksimal(jendela));
}

void KontrolJendela::aturMaksimal(bool maksimal) {
    maksimal_ = maksimal;
    if (maksimal)
        tengah_->aturIkon(Ikon::duaKotak, 13, QStringLiteral("Kembalikan"));
    else
        tengah_->aturIkon(Ikon::kotak, 15, QStringLiteral("Perbesar"));
}

// Decided by the state last learned, without asking again: the icon shown is what happens.
void KontrolJendela::tekanTengah() {
    if (maksimal_)
        pengelola().batalMaksimal(window());
    else
        pengelola().maksimalkan(window());
}
