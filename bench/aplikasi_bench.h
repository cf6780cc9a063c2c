#pragma once
// What every screen benchmark starts with: the offscreen platform unless another is
// asked for, one application, the program's theme and its limit on Qt's thread pool.

#include "theme/app_theme.h"
#include "utils/tugas.h"

#include <QApplication>

namespace bench {

namespace rinci {
// A base, so that the platform is chosen before the application reads it. Local time as
// the program sets it up at start: the zone file read once (glibc reads /etc/localtime
// again for every conversion while TZ is unset).
struct LayarMati {
    LayarMati() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
    }
};
} // namespace rinci

class AplikasiBench : private rinci::LayarMati, public QApplication {
public:
    AplikasiBench(int &argc, char **argv)
        : QApplication(argc, argv) {
        AppTheme::pasang();
        tugas::batasiKolam();
    }
};

} // namespace bench
