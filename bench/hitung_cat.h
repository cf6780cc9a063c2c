#pragma once

#include <QEvent>
#include <QObject>

namespace bench {

// Counts the paint events of the widget it watches.
class HitungCat : public QObject {
public:
    int jumlah = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            ++jumlah;
        return QObject::eventFilter(o, e);
    }
};

} // namespace bench
