#include "theme/gulir.h"

namespace {

QString rgba(const QColor &c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

} // namespace

bool PerilakuGulirDesktop::berlaku() {
#if defined(Q_OS_LINUX) || defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

QString PerilakuGulirDesktop::lembarGaya(const QColor &pegangan, const QColor &peganganSorot) {
    if (!berlaku())
        return {};
    // Styling only the vertical bar keeps the horizontal one as the toolkit draws it.
    // A styled bar is never transient, so it cannot float over the content.
    return QStringLiteral(
               "QScrollBar:vertical { width: %1px; background: transparent; margin: 0px; }\n"
               "QScrollBar::handle:vertical { background: %2; border-radius: 4px;"
               " min-height: 32px; margin: 2px 3px; }\n"
               "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed"
               " { background: %3; }\n"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
               " { height: 0px; border: none; background: transparent; }\n"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
               " { background: transparent; }\n")
        .arg(lebarBatang)
        .arg(rgba(pegangan), rgba(peganganSorot));
}
