#include "theme/gulir.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

QString rgba(const QColor &c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

bool kontrolNilai(const QObject *o) {
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

// The wheel goes up the parents, as the toolkit passes on one a widget ignores, until one
// takes it: the scroll area's viewport scrolls, one at its end passes it on further.
void teruskanKeInduk(QWidget *w, const QWheelEvent &e) {
    QPointF posisi = e.position();
    for (QWidget *dari = w; !dari->isWindow() && dari->parentWidget();) {
        QWidget *induk = dari->parentWidget();
        posisi = dari->mapToParent(posisi);
        QWheelEvent salinan(posisi, e.globalPosition(), e.pixelDelta(), e.angleDelta(), e.buttons(),
                            e.modifiers(), e.phase(), e.inverted(), e.source(), e.pointingDevice());
        QCoreApplication::sendEvent(induk, &salinan);
        if (salinan.isAccepted() || induk->testAttribute(Qt::WA_NoMousePropagation))
            return;
        dari = induk;
    }
}

class AturanRoda : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        // The toolkit gives a wheel-focus widget the focus before delivering the wheel to
        // it; these fields take focus by click and Tab only.
        if (e->type() == QEvent::Polish && kontrolNilai(o)) {
            auto *w = static_cast<QWidget *>(o);
            if (w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (e->type() != QEvent::Wheel || !kontrolNilai(o))
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->hasFocus())
            return false;
        teruskanKeInduk(w, *static_cast<QWheelEvent *>(e));
        return true;
    }
};

} // namespace

void PerilakuGulirDesktop::pasangAturanRoda() {
    static QPointer<AturanRoda> terpasang;
    if (terpasang)
        return;
    terpasang = new AturanRoda(qApp);
    qApp->installEventFilter(terpasang);
}

bool PerilakuGulirDesktop::berlaku() {
#if defined(Q_OS_LINUX) || defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

QString PerilakuGulirDesktop::lembarGaya(const QColor &pegangan, const QColor &peganganSorot) {
    if (!berlaku())
        return {};
    // Styling only the vertical bar keeps the horizontal one as the toolkit draws it.
    // A styled bar is never transient, so it cannot float over the content.
    return QStringLiteral(
               "QScrollBar:vertical { width: %1px; background: transparent; margin: 0px; }\n"
               "QScrollBar::handle:vertical { background: %2; border-radius: 4px;"
               " min-height: 32px; margin: 2px 3px; }\n"
               "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed"
               " { background: %3; }\n"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
               " { height: 0px; border: none; background: transparent; }\n"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
               " { background: transparent; }\n")
        .arg(lebarBatang)
        .arg(rgba(pegangan), rgba(peganganSorot));
}
