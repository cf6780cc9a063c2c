#pragma once
// The catalogue's scrolling pieces: a frameless area over the surface it lies on, a grid of
// cards of one height that keeps its cards from build to build, and the one-pixel rule
// between the parts of the panel and of its package dialog.

#include "widgets/kolam_baris.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace kisi_katalog {

// A frameless area scrolling `isi` up and down (or sideways only), over the surface it
// lies on: the area fills the background of what it holds unless told not to.
QScrollArea *gulirBening(QWidget *isi, bool mendatar, QWidget *induk);

// The grid's layout of cards `tinggiKartu` high, in a widget of its own that the grid scrolls.
QLayout *buatTataKisi(int tinggiKartu);

// A scrolling grid whose cards are kept from build to build: a page shows the first
// cards with new values, so paging and bill changes build no widgets once the cards of
// one page exist.
template <typename T> class Kisi {
public:
    Kisi(int tinggiKartu, const QString &nama, QWidget *induk)
        : kartu_(buatTata(tinggiKartu), KolamBaris<T>::Nama::milikBaris) {
        gulir_ = gulirBening(tata_->parentWidget(), false, induk);
        gulir_->setObjectName(nama);
    }

    QScrollArea *gulir() const { return gulir_; }
    void keAtas() { gulir_->verticalScrollBar()->setValue(0); }

    // Shows `n` cards; `buat` makes one for a parent, `atur` sets card i.
    template <typename Buat, typename Atur> void tampilkan(qsizetype n, Buat buat, Atur atur) {
        kartu_.tampilkan(n, buat, atur);
    }

private:
    QLayout *buatTata(int tinggiKartu) {
        tata_ = buatTataKisi(tinggiKartu);
        return tata_;
    }

    QScrollArea *gulir_ = nullptr;
    QLayout *tata_ = nullptr;
    KolamBaris<T> kartu_;
};

// A one-pixel rule across the card.
class Garis : public QWidget {
public:
    explicit Garis(QWidget *induk);

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace kisi_katalog
