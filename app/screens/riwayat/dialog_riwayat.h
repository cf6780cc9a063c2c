#pragma once
// The two dialogs the history's detail panel opens on a past sale, void and return,
// the picker of replacement parts of the return, and the label-value row and card
// that the history screen's panel shares with them.
//
// A void or a return moves money and stock and is posted at most once: while one is
// under way no way out of its dialog is open, and after a reply that may have been
// lost the dialog reloads the history to see whether it was recorded instead of
// offering to send it again. The doubt is the sale's (riwayat_api::basi), so a dialog
// closed and opened again, or opened from a page built afresh, still knows it.

#include "data/riwayat_api.h"
#include "models/transaksi.h"
#include "theme/app_theme.h"
#include "utils/ingat_tinggi.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

struct Aksen;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace dialog_riwayat {

// Opens the void dialog on `transaksi`; true only after a void that was recorded. A
// stale copy (riwayat_api::basi) is read from the server first: the dialog opens only
// on a copy read after the last doubtful write, and only while that copy can be voided.
// Fails as riwayat_api::bacaNota when it cannot be read.
QCoro::Task<bool> tampilkanVoid(QWidget *konteks, Transaksi transaksi);

// Opens the return dialog on the sale with the code of `transaksi`, a stale copy read
// first as for the void; the new return's code, or none when the dialog closed without
// a return.
QCoro::Task<std::optional<QString>> tampilkanRetur(QWidget *konteks, Transaksi transaksi);

// The money of a return, whole rupiah.
struct UangRetur {
    qint64 diretur = 0;   // value of the returned quantities, tax included
    qint64 pengganti = 0; // value of the replacement parts, tax included
    qint64 net = 0;       // diretur - pengganti: positive is money back to the customer
    qint64 kredit = 0;    // part of a positive net set against the open receivable
    qint64 kas = 0;       // net - kredit: the money that moves through an account

    bool operator==(const UangRetur &) const = default;
};
UangRetur hitungUang(const Transaksi &t, const QtyRetur &qty, const QList<ItemNota> &pengganti);

// A box in one accent's light colour, its border in the main colour, holding `teks`
// wrapped in the dark colour (the label is named "teks"): warnings, the void box and
// the return boxes.
QWidget *kotakAksen(const QString &teks, const Aksen &aksen, const QString &nama, QWidget *induk);

// Lets the card under a scroll area show through its viewport and content.
void bersihkanLatar(QScrollArea *gulir, QWidget *isi);

// The flags a plain-text QLabel lays out and draws its text with, aligned at `rata` (by default
// left and centred in its height) in the text's own direction, wrapped or not: for rows that
// paint their texts as their labels did.
int benderaTeks(const QString &teks, bool bungkus,
                Qt::Alignment rata = Qt::AlignLeft | Qt::AlignVCenter);

// A plain text that wraps, as a wrapped label measures it: its height at a width, from its
// one unwrapped measure where it fits on a line, else measured and kept for the last few
// widths (layouts ask each row again at several widths on every pass).
class TeksBungkus {
public:
    TeksBungkus(QString teks, QFont font);
    const QString &teks() const { return teks_; }
    const QFont &font() const { return font_; }
    QSize sebaris() const { return sebaris_; }
    int tinggi(int lebar) const;

private:
    QString teks_;
    QFont font_;
    QSize sebaris_; // unwrapped
    IngatTinggi<4> ingat_;
};

// A label at the left and a value at the right; the bold variant is heavier with a
// larger value. An invalid `warna` keeps the theme's text colours. The row paints both, the
// label wrapping beside the value, with the sizes of a row of two labels; they are its
// accessible name and description.
class Baris : public QWidget {
    Q_OBJECT
public:
    Baris(const QString &label, const QString &nilai, bool tebal = false, QColor warna = {},
          QWidget *induk = nullptr);
    void atur(const QString &label, const QString &nilai);
    const QString &label() const { return label_.teks(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int lebarLabel(int lebar) const;
    void aturNilai(const QString &nilai);

    TeksBungkus label_;
    QString nilai_;
    QFont fontNilai_;
    QSize ukuranNilai_;
    QColor warnaLabel_;
    QColor warnaNilai_;
};

// A titled card: the title over its content in a bordered box. The card paints its title
// (also its accessible name) and asks for its width as a label of it would.
class KartuJudul : public QWidget {
    Q_OBJECT
public:
    explicit KartuJudul(const QString &judul, QWidget *induk = nullptr);
    QVBoxLayout *isi() const { return isi_; }
    const QString &judul() const { return judul_; }
    void aturJudul(const QString &judul);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString judul_;
    QSize ukuranJudul_;
    QVBoxLayout *isi_;
};

} // namespace dialog_riwayat
