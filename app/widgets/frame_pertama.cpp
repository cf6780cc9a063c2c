#include "widgets/frame_pertama.h"

#include <QCoreApplication>
#include <QEvent>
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
        if (e->type() == QEvent::Paint && obj->isWidgetType() &&
            (obj == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(obj)))) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Posted, at low priority: it comes after the frame has been flushed and after
            // whatever else was already waiting (input, timers).
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }

    bool event(QEvent *e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        deleteLater();
        std::exchange(lalu_, {})();
        return true;
    }

private:
    QWidget *widget_;
    std::function<void()> lalu_;
};

} // namespace

void setelahFramePertama(QWidget *w, std::function<void()> lalu) {
    new PenungguFrame(w, std::move(lalu));
}
