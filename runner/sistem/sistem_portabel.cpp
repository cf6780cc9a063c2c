// The operating system's side away from Windows: the program already writes to the terminal it
// was started from, there is no COM, the title bar and the icon are the window manager's, and
// Qt knows the screens.
#include "inti/aturan_mulai.h"
#include "sistem.h"

#include <cstdlib>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace sistem {

void siapkanKonsol() {}

void siapkanZonaWaktu() {
    // The zone named with the colon is read once and kept while TZ keeps that value.
    setenv("TZ", ":/etc/localtime", 0);
}

bool bukaKonsol() {
    return false;
}

SesiCom::SesiCom() = default;
SesiCom::~SesiCom() = default;

#ifdef __linux__
namespace {

void aturProsesor(std::jthread &pembantu, int kecuali) {
    cpu_set_t boleh;
    if (sched_getaffinity(0, sizeof boleh, &boleh) != 0)
        return;
    if (kecuali >= 0 && CPU_COUNT(&boleh) > 1)
        CPU_CLR(kecuali, &boleh);
    pthread_setaffinity_np(pembantu.native_handle(), sizeof boleh, &boleh);
}

} // namespace

void jauhkanDariProsesorIni(std::jthread &pembantu) {
    aturProsesor(pembantu, sched_getcpu());
}

void tanpaBatas(std::jthread &pembantu) {
    aturProsesor(pembantu, -1);
}

#else
void jauhkanDariProsesorIni(std::jthread &) {}
void tanpaBatas(std::jthread &) {}
#endif

std::vector<std::string> argumenBarisPerintah(int argc, char **argv) {
    if (argc <= 0 || !argv)
        return {};
    return aturan_mulai::tanpaProgram(std::vector<std::string>(argv, argv + argc));
}

std::optional<Layar> layarUtama() {
    return std::nullopt;
}

void terapkanTemaBarJudul(Pegangan) {}

void pasangIkon(Pegangan) {}

void tanggapiPesan(const char *, const void *, Pegangan) {}

} // namespace sistem
