#pragma once
// The sign-in screen: a brand panel with turning toothed wheels on the left, the
// sign-in card on the right, the session's or the last attempt's error, and a link
// that opens a chat with the workshop's administrator.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <future>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPainter;
class QPainterPath;
class QPushButton;
class QVariantAnimation;

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *induk = nullptr);

    // One revolution of the large brand wheel.
    static constexpr int lamaPutaranMs = 240'000;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Each part is made inside its parent and the card filled once it has its place: a
    // widget moved under the application's style sheet is styled again with all it holds.
    QWidget *buatPanelMerek();
    QWidget *buatPanelForm();
    void isiKartu(QWidget *kartu);
    QWidget *buatKolomMasukan(QWidget *kartu);
    QWidget *buatTautanBantuan();

    // Sign-in: design mode signs the sample user in; otherwise the fields are
    // checked and sent. A second start while one runs is ignored.
    void masuk();
    QCoro::Task<void> masukLewatServer();
    QCoro::Task<void> hubungiAdmin();

    void aturSibuk(bool sibuk);
    void aturGalat(std::optional<QString> galat);
    void tampilkanGalat();
    void aturSandiTersembunyi(bool tersembunyi);

    QVariantAnimation *putar_;
    QWidget *strip_;
    QLineEdit *identitas_ = nullptr;
    QLineEdit *sandi_ = nullptr;
    QAction *mata_ = nullptr;
    QWidget *kotakGalat_ = nullptr;
    QLabel *teksGalat_ = nullptr;
    QPushButton *tombolMasuk_ = nullptr;
    QWidget *pemutar_ = nullptr;
    bool sandiTersembunyi_ = true;
    bool sibuk_ = false;
    std::optional<QString> galat_;
};

// ---- The brand panel's painter, declared here for its tests --------------------

// Three toothed wheels and a dot grid over the brand gradient; the large wheel turns
// once per run of `putar` (0 to 1), the small one in mesh with it the other way. A tick
// repaints only the wheels' area, from an image of each wheel made once per size and turned.
class LatarTavrik : public QWidget {
    Q_OBJECT
public:
    LatarTavrik(QVariantAnimation *putar, QWidget *induk = nullptr);

    // The outline of one wheel with `gigi` teeth, its hub a hole (even-odd fill).
    static QPainterPath roda(int gigi, QPointF pusat, qreal jariAkar, qreal jariUjung,
                             qreal jariLubang, qreal rotasi);
    // The rotation of the small wheel for the large wheel's turn `a`.
    static qreal rotasiRodaKecil(qreal a);
    // Paints the wheels and dots for a panel of `ukuran` at animation value `t`, from the
    // wheels' outlines.
    static void lukis(QPainter &p, QSizeF ukuran, qreal t);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    // One wheel as drawn at `rotasi`, its image's top left corner at `asal`.
    struct RodaTersimpan {
        QImage gambar;
        QPointF asal;
        qreal rotasi;
    };
    using GambarRoda = std::vector<RodaTersimpan>;
    // The wheels' images for a layer of `ukuran` at `rasio` device pixels per pixel and the
    // large wheel's turn `a`.
    static GambarRoda buatGambarRoda(QSize ukuran, qreal rasio, qreal a);
    // Orders the images for the present size and pixel ratio, unless they are those on order.
    void pesanGambarRoda();

    QVariantAnimation *putar_;
    QRegion wilayahRoda_;
    // The size and pixel ratio the images are (or will be) for; the images on order, and
    // those received.
    QSize ukuranGambar_;
    qreal rasioGambar_ = 0;
    std::future<GambarRoda> pesanan_;
    GambarRoda gambarRoda_;
    bool bolehPesan_ = false; // the layer's first frame is out
};
