/*
 * Chooses at compile time where settings live: an explicit INI path on Windows, Qt's native store
 * under two names elsewhere.
 */
#include "platform/preferensi.h"

#ifdef _WIN32
#include <QDir>
#endif

namespace {

#ifdef _WIN32
QString berkasWindows() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) +
           QStringLiteral("/BrenvikPOS/Brenvik POS/preferensi.ini");
}
#endif

} // namespace

#ifdef _WIN32
Preferensi::Preferensi()
    : QSettings(berkasWindows(), QSettings::IniFormat) {}
#else
Preferensi::Preferensi()
    : QSettings(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS")) {}
#endif
