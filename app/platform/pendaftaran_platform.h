#pragma once
// The platform services as the program registers them before it runs the application's entry
// point: file selection, secure storage, printing, screen information, URL opening and window
// management, in this order. Qt provides every one of them (its file dialog, QtKeychain over
// the system's credential store, its print system and dialog, its screens, the desktop's URL
// handler, its window handling), so registering a service puts Qt's own in use where the
// application lets it be replaced (the print dialog, window management) and notes it.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace pendaftaran_platform {

enum class Layanan {
    pemilihanBerkas,
    penyimpananAman,
    pencetakan,
    infoLayar,
    pembukaanUrl,
    pengelolaanJendela,
};

// Registers the service of that name ("pemilihan_berkas", "penyimpanan_aman", "pencetakan",
// "info_layar", "pembukaan_url", "pengelolaan_jendela"); false, and nothing registered, for a
// name it does not know.
bool daftarkan(const QString &nama);

// The services registered so far, each once, in the order of their first registration.
QList<Layanan> terdaftar();

} // namespace pendaftaran_platform

extern "C" {
// Called by the kelvora program once per service, before kelvora_main: 0 when the service is
// registered, 1 for a name the application does not know (a program of another version).
Q_DECL_EXPORT int kelvora_daftarkan_platform(const char *nama);
}
