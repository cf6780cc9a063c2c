#include "platform/terjemahan_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

namespace terjemahan_qt {

bool pasang() {
    // Read in place from the library's resources: nothing is copied or decoded at start-up.
    static const bool terpasang = [] {
        auto *terjemahan = new QTranslator(QCoreApplication::instance());
        const bool jadi = terjemahan->load(QStringLiteral(":/terjemahan/qt_id.qm")) &&
                          QCoreApplication::installTranslator(terjemahan);
        // Installed before the first screen is built, when no widget has a text to translate
        // again: the change Qt posts to every window would go through the whole first screen
        // just before its first frame.
        QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
        return jadi;
    }();
    return terpasang;
}

} // namespace terjemahan_qt
