#include "widgets/frame_pertama.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

// Watches the application's events, as a widget's own paint events reach only that widget.
class PenungguFrame : public QObject {
public:
    PenungguFrame(QWidget *w, std::function<void()> lalu)
        : QObject(w)
        , widget_(w)
        , lalu_(std::move(lalu)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *obj, QEvent *e) override {
        if (lalu_ && e->type() == QEvent::Paint && obj->isWidgetType() &&
            (obj == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(obj)))) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the frame is flushed once this paint and its siblings' have ended.
            QTimer::singleShot(0, widget_, std::exchange(lalu_, {}));
            deleteLater();
        }
        return false;
    }

private:
    QWidget *widget_;
    std::function<void()> lalu_;
};

} // namespace

void setelahFramePertama(QWidget *w, std::function<void()> lalu) {
    new PenungguFrame(w, std::move(lalu));
}
