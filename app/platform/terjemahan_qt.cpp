#include "platform/terjemahan_qt.h"

#include <QCoreApplication>
#include <QTranslator>

namespace terjemahan_qt {

bool pasang() {
    // Read in place from the library's resources: nothing is copied or decoded at start-up.
    static const bool terpasang = [] {
        auto *terjemahan = new QTranslator(QCoreApplication::instance());
        return terjemahan->load(QStringLiteral(":/terjemahan/qt_id.qm")) &&
               QCoreApplication::installTranslator(terjemahan);
    }();
    return terpasang;
}

} // namespace terjemahan_qt
