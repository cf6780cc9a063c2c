/*
 * Matches a service name against a fixed table, runs the matching entry's hook if it has one, and
 * remembers the service in a list that lives as long as the process. The C entry point wraps the
 * same lookup. Nothing here locks the list.
 */
#include "platform/pendaftaran_platform.h"

#include "platform/cetak_sistem.h"
#include "platform/jendela_platform.h"

namespace pendaftaran_platform {
namespace {

struct Entri {
    Layanan layanan;
    const char *nama;
    void (*pasang)(); // null where Qt's service is the only one there is
};

const Entri semua[] = {
    {Layanan::pemilihanBerkas, "pemilihan_berkas", nullptr},
    {Layanan::penyimpananAman, "penyimpanan_aman", nullptr},
    {Layanan::pencetakan, "pencetakan", [] { cetak_sistem::gantiDialog({}); }},
    {Layanan::infoLayar, "info_layar", nullptr},
    {Layanan::pembukaanUrl, "pembukaan_url", nullptr},
    {Layanan::pengelolaanJendela, "pengelolaan_jendela",
     [] { jendela_platform::gantiPengelola(nullptr); }},
};

QList<Layanan> &daftar() {
    static QList<Layanan> d;
    return d;
}

} // namespace

bool daftarkan(const QString &nama) {
    for (const Entri &e : semua) {
        if (nama != QLatin1String(e.nama))
            continue;
        // A repeated name runs its hook again, dropping any replacement set in between; only the
        // list entry is kept single.
        if (e.pasang)
            e.pasang();
        if (!daftar().contains(e.layanan))
            daftar().append(e.layanan);
        return true;
    }
    return false;
}

QList<Layanan> terdaftar() {
    return daftar();
}

} // namespace pendaftaran_platform

int kelvora_daftarkan_platform(const char *nama) {
    // A null name counts as unknown and gives 1.
    return nama && pendaftaran_platform::daftarkan(QString::fromUtf8(nama)) ? 0 : 1;
}
