#pragma once
// Probes of the start-up benchmark. The first-frame probe tells the driver on stdout
// when the first frame of a widget (any widget, or the one with a given object name)
// has been painted and handed to the window system, with the process's peak resident
// memory so far, and ends the process at once (teardown is not start-up).

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace bench {

// Peak resident set size of this process in KiB (VmHWM), or -1 where unknown.
inline long puncakRssKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &baris : status.readAll().split('\n'))
        if (baris.startsWith("VmHWM:"))
            return baris.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

inline void laporDanSelesai(const char *apa) {
    std::printf("%s %ld\n", apa, puncakRssKib());
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs `lalu` once, after the first paint of a widget named `nama` (any widget when
// empty): queued, so that it runs when the whole frame has been painted and flushed.
class PenyelidikCat : public QObject {
public:
    PenyelidikCat(QString nama, std::function<void()> lalu)
        : nama_(std::move(nama))
        , lalu_(std::move(lalu)) {}

    bool eventFilter(QObject *obj, QEvent *e) override {
        if (lalu_ && e->type() == QEvent::Paint && obj->isWidgetType() &&
            (nama_.isEmpty() || obj->objectName() == nama_)) {
            QTimer::singleShot(0, qApp, std::exchange(lalu_, {}));
            deleteLater();
        }
        return false;
    }

private:
    QString nama_;
    std::function<void()> lalu_;
};

inline void setelahCatPertama(const QString &nama, std::function<void()> lalu) {
    qApp->installEventFilter(new PenyelidikCat(nama, std::move(lalu)));
}

// "frame <peak KiB>" after the first frame of `nama` (any widget when empty), then exit.
inline void pasangPenyelidikFrame(const QString &nama = {}) {
    setelahCatPertama(nama, [] { laporDanSelesai("frame"); });
}

} // namespace bench
