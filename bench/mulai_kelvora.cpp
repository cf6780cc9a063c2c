// The real program's start (the same launcher as kelvora) with a probe: without
// arguments it reports the login screen's first frame; with "--rss" it signs in
// (design mode: the build has no server root), waits for the first frame of the cashier
// page (the shell opens on it) and a moment for it to settle, and reports the peak resident
// memory.

#include "frame_pertama.h"
#include "peluncur.h"

#include <QPushButton>
#include <cstring>

namespace {

constexpr int tenangMs = 500;

void masukLaluLaporRss() {
    bench::setelahCatPertama(QStringLiteral("halaman-login"), [] {
        QPushButton *masuk = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!masuk)
                masuk = w->findChild<QPushButton *>(QStringLiteral("login-masuk"));
        if (!masuk) {
            std::fputs("gagal: tombol Masuk tidak ada\n", stdout);
            std::_Exit(1);
        }
        bench::setelahCatPertama(QStringLiteral("halaman-kasir"), [] {
            QTimer::singleShot(tenangMs, qApp, [] { bench::laporDanSelesai("rss"); });
        });
        masuk->click();
    });
}

} // namespace

int main(int argc, char *argv[]) {
    const bool rss = argc > 1 && std::strcmp(argv[argc - 1], "--rss") == 0;
    return peluncur::luncurkan(rss ? argc - 1 : argc, argv, [rss](QMainWindow &) {
        if (rss)
            masukLaluLaporRss();
        else
            bench::pasangPenyelidikFrame(QStringLiteral("halaman-login"));
    });
}
