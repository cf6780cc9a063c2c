#pragma once
// The two banners under the shell's top bar: the offer of an available update and
// the server's announcements. Each takes no space while it has nothing to show.
// Texts from the server are shown as plain text.

#include <QWidget>

// "Versi <latest> tersedia" with the update's notes on one line, "Unduh" when the
// update has a download address, and a close button that hides the banner until a
// check reports another version. Follows pembaruan::infoPembaruan and
// pembaruan::versiSpanduDitutup. Object name "spanduk-pembaruan"; its buttons
// "spanduk-unduh" and "spanduk-tutup", the notes "spanduk-catatan".
class SpanduPembaruan : public QWidget {
    Q_OBJECT
public:
    explicit SpanduPembaruan(QWidget *induk = nullptr);

private:
    void bangun();

    QWidget *isi_ = nullptr;
};

// One card per announcement to show (pengumuman_api::pengumumanTampil), one under
// the other, each with a close button. Follows pengumuman_api::daftarPengumuman and
// pengumuman_api::pengumumanDitutup. Object name "spanduk-pengumuman"; a card
// "pengumuman-<id>", its text "pengumuman-teks", its close button
// "pengumuman-tutup-<id>".
class SpandukPengumuman : public QWidget {
    Q_OBJECT
public:
    explicit SpandukPengumuman(QWidget *induk = nullptr);

private:
    void bangun();

    QWidget *isi_ = nullptr;
};
