#pragma once
// A list screen's load failure beside the header's connection pill. Both follow
// koneksi::koneksiTerputus: while the server answers, a failure for want of a reply is not
// told (the pill says "Online"), and the load is run again once the server answers after
// it, so the screen's banner and the pill never contradict each other.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace ikut_koneksi {

// Whether `galat` is the want of a reply, the failure told as "Tidak ada koneksi ke server."
bool tanpaKoneksi(const std::exception_ptr &galat);

// Lives as a child of its screen. `muatUlang` runs the screen's load again; `tampilkan`
// shows the banner again, as teks may have changed with the connection.
class IkutKoneksi : public QObject {
public:
    IkutKoneksi(QObject *layar, std::function<void()> muatUlang, std::function<void()> tampilkan);

    // The state of the screen's load: running or not, and whether the last one failed for
    // want of a reply.
    void aturMuat(bool memuat, bool tanpaKoneksi);
    // `galat` as the banner shows it: none while the server answers after a failure for want
    // of a reply.
    std::optional<QString> teks(const std::optional<QString> &galat) const;

private:
    void cobaLagiBilaTersambung();

    std::function<void()> muatUlang_;
    std::function<void()> tampilkan_;
    bool memuat_ = false;
    bool tanpaKoneksi_ = false;
    // A failure for want of a reply read while the server counts as reachable (one the
    // client did not record) is run again once until the server is lost again, not in a loop.
    bool bolehLangsung_ = true;
};

} // namespace ikut_koneksi
