#pragma once
// Probe for the start-up benchmark: at the first paint of any widget, tells the
// driver on stdout and ends the process at once (teardown is not start-up).

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace bench {

class PenyelidikFrame : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType()) {
            std::fputs("frame\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

inline void pasangPenyelidikFrame() {
    qApp->installEventFilter(new PenyelidikFrame);
}

} // namespace bench
