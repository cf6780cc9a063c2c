#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>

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

// Remembers every widget painted since `tergambar` was last cleared. Installed on the
// application, it also sees widgets painted through a parent's graphics effect.
class CatatCat : public QObject {
public:
    QSet<const QObject *> tergambar;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            tergambar.insert(o);
        return QObject::eventFilter(o, e);
    }
};

// The one CatatCat on the application, installed on first use.
inline CatatCat &catatanAplikasi() {
    static CatatCat *c = [] {
        auto *baru = new CatatCat;
        qApp->installEventFilter(baru);
        return baru;
    }();
    return *c;
}

} // namespace bench
