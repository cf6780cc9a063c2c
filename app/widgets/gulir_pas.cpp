#include "widgets/gulir_pas.h"

#include <QEvent>

GulirPas::GulirPas(QWidget *induk)
    : QScrollArea(induk) {
    // A click on the content's empty space must leave the focus in the field it was in.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
}

void GulirPas::pasang(QWidget *isi) {
    if (QWidget *lama = takeWidget()) {
        lama->removeEventFilter(this);
        lama->hide();
        lama->deleteLater();
    }
    setWidget(isi);
    // setWidget turns the fill on.
    isi->setAutoFillBackground(false);
    isi->installEventFilter(this);
    // A widget set into a scroll area that is already shown stays hidden until told.
    isi->show();
    updateGeometry();
}

QSize GulirPas::sizeHint() const {
    const QWidget *isi = widget();
    if (!isi)
        return {0, 0};
    const int lebar = viewport()->width() > 0 ? viewport()->width() : isi->sizeHint().width();
    const int tinggi =
        isi->hasHeightForWidth() ? isi->heightForWidth(lebar) : isi->sizeHint().height();
    return {isi->sizeHint().width(), tinggi + 2 * frameWidth()};
}

void GulirPas::tampilkan(QWidget *w) {
    tampil_ = w;
    ensureWidgetVisible(w);
}

bool GulirPas::eventFilter(QObject *o, QEvent *e) {
    if (o == widget() && e->type() == QEvent::LayoutRequest)
        updateGeometry();
    const bool hasil = QScrollArea::eventFilter(o, e);
    // The content's children are placed by the time its resize reaches this filter.
    if (o == widget() && e->type() == QEvent::Resize && tampil_) {
        ensureWidgetVisible(tampil_);
        tampil_ = nullptr;
    }
    return hasil;
}
