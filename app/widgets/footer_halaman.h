#pragma once
// The page footer under a paged list, its buttons, and the two page functions.
//
// The footer keeps nothing of its own: the screen holds the total, the page and the
// page size, stores what the footer's signals give, reloads as it needs and hands the
// new values back with atur(). The footer never changes the page or the size itself.
//
//     auto *footer = new FooterHalaman({.total = 0, .halaman = 1, .perHalaman = 10,
//                                       .pilihanUkuran = {10, 25, 50},
//                                       .label = QStringLiteral("nota")}, this);
//     connect(footer, &FooterHalaman::halamanDipilih, this, [this](int h) { halaman_ = h; muat();
//     }); connect(footer, &FooterHalaman::ukuranDipilih, this, [this](int n) { ... });
//     ... after a load: footer->atur({... .total = total_, .halaman = halaman_ ...});

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QVariantAnimation>

class QHBoxLayout;
class QLabel;

namespace footer_halaman {

// The number of pages: total / perHalaman rounded up, at least 1 and at most 2^30;
// 1 when perHalaman is 0 or less. An empty result has one page.
int jumlahHalaman(int total, int perHalaman);

// The page numbers to show for page `halaman` of `jumlah`, 0 standing for an ellipsis:
// every page when there are 7 or fewer; otherwise the first, the last and the pages
// next to the current one, ascending, with a 0 wherever numbers are skipped.
QList<int> nomorHalaman(int halaman, int jumlah);

} // namespace footer_halaman

// One button of the footer, 28 high: a fully rounded page-size pill (pil) or a square
// page or arrow button. It shows its icon when it has one, else its text (bold 12).
// Disabled means it has no action. Colours change over 200 milliseconds.
class TombolHalaman : public QAbstractButton {
    Q_OBJECT
public:
    explicit TombolHalaman(QWidget *induk = nullptr);
    TombolHalaman(const QString &teks, bool pil, QWidget *induk = nullptr);

    bool terpilih() const { return terpilih_; }
    void aturTerpilih(bool terpilih);
    bool pil() const { return pil_; }
    void aturPil(bool pil);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The colours of a look, for the painter and for tests.
    struct Warna {
        QColor isi;
        QColor garis;
        QColor teks;
        bool operator==(const Warna &) const = default;
    };
    Warna warnaSasaran() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void ubahWarna();
    Warna warnaSekarang() const;

    bool terpilih_ = false;
    bool pil_ = false;
    Warna dari_;
    Warna ke_;
    QVariantAnimation peralihan_;
};

class FooterHalaman : public QWidget {
    Q_OBJECT
public:
    struct Isi {
        int total = 0;            // rows of the whole result
        int halaman = 1;          // current page, 1-based, as the screen holds it
        int perHalaman = 10;      // rows per page
        QList<int> pilihanUkuran; // page-size choices, in the order shown
        QString label;            // noun of the rows in the range text ("nota")
        int jarakSisi = 16;       // inner spacing at the left and right
    };

    explicit FooterHalaman(Isi isi, QWidget *induk = nullptr);

    // Shows new values; cheap enough to call after every load.
    void atur(Isi isi);
    const Isi &isi() const { return isi_; }
    // "Menampilkan 21–25 dari 25 nota", or "Tidak ada nota" for an empty result.
    QString teksRentang() const;

Q_SIGNALS:
    // A page button or an arrow was clicked (also the current page's button).
    void halamanDipilih(int halaman);
    // A page-size pill was clicked (also the selected one).
    void ukuranDipilih(int ukuran);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void aturUkuran();
    void aturNomor();
    int halamanTampil() const;

    Isi isi_;
    QList<int> ukuranTerpasang_;
    QHBoxLayout *tata_;
    QLabel *rentang_;
    QHBoxLayout *tataUkuran_;
    QList<TombolHalaman *> tombolUkuran_;
    TombolHalaman *sebelumnya_;
    QHBoxLayout *tataNomor_;
    QList<TombolHalaman *> tombolNomor_;
    QList<QLabel *> elipsis_;
    TombolHalaman *berikutnya_;
};
