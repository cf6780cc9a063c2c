/*
 * Runs the function ahead of the object's own handling of the event, which is never swallowed
 * here.
 */
#include "widgets/saat_peristiwa.h"

SaatPeristiwa::SaatPeristiwa(QObject *diamati, QEvent::Type jenis, std::function<void()> f)
    : QObject(diamati)
    , jenis_(jenis)
    , f_(std::move(f)) {
    diamati->installEventFilter(this);
}

bool SaatPeristiwa::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == jenis_)
        f_();
    return QObject::eventFilter(o, e);
}
