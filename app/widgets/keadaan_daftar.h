#pragma once
// A list's state, the same on every list screen: the ring while nothing has loaded yet, the
// screen's empty text once a load found no row, and a failed load as a banner with the one
// failure text and "Coba lagi" (never as an empty list or as zeros). Rows and figures an
// earlier load showed stay under the banner, which says they may be out of date. A failure
// for want of a reply follows the connection pill (ikut_koneksi): the list loads again once
// by itself when the server answers again.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class Putaran;

namespace ikut_koneksi {
class IkutKoneksi;
}

// The banner is this widget, placed over the list; `tempat()` stands where the rows go.
class KeadaanDaftar : public QWidget {
    Q_OBJECT
public:
    // `muatUlang` loads the list again: its "Coba lagi", and once when the server is back.
    KeadaanDaftar(const QString &teksKosong, std::function<void()> muatUlang, QWidget *induk);
    ~KeadaanDaftar() override;

    // The ring or the empty text, in place of the rows while there are none to show.
    QWidget *tempat() const { return tempat_.data(); }
    void aturTeksKosong(const QString &teks);

    // A load starts; `barisTampil`: rows of an earlier load stay on screen meanwhile.
    void mulaiMuat(bool barisTampil);
    // A load came back; `adaBaris`: with rows to show.
    void berhasil(bool adaBaris);
    // A load failed with `galat` (the current exception where none is given).
    void gagal(std::exception_ptr galat = std::current_exception());

    // A load of the list has come back at least once: its figures are known, if perhaps old.
    bool termuat() const { return termuat_; }
    // The latest load failed: what shows is from an earlier one, or nothing.
    bool gagalTerakhir() const { return galat_.has_value(); }

    // Runs after every change of the state (the screen marks or blanks its figures).
    void aturBerubah(std::function<void()> berubah) { berubah_ = std::move(berubah); }

private:
    void tampilkan();

    std::function<void()> muatUlang_;
    std::function<void()> berubah_;
    ikut_koneksi::IkutKoneksi *koneksi_ = nullptr;
    bool memuat_ = false;
    bool termuat_ = false;
    bool adaBaris_ = false;
    std::optional<QString> galat_;

    QLabel *teksGalat_ = nullptr;
    QLabel *teksBasi_ = nullptr;
    // Placed by the screen elsewhere in it, and going with this widget.
    QPointer<QWidget> tempat_;
    Putaran *putaran_ = nullptr;
    QLabel *kosong_ = nullptr;
};
