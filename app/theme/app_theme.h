#pragma once
// The look that every screen shares: one theme (AppTheme::light) made of a palette,
// the UI font Plus Jakarta Sans (delivered in data/assets/fonts) and one style sheet
// (on the application, or on the parts that have themed controls), the card look, and
// the shell's background.
// It stays whole past 1,000 lines: the palette, the fonts and the one style sheet are read
// together to keep one look.
//
// How screens use it (colours and sizes come from here, never literals in screens):
//   - colours:  const Palet &w = AppTheme::terpasang().warna;  w.teksRedup, w.galat, ...
//   - fonts:    label->setFont(AppTheme::font(12.5, 800));
//   - text:     AppTheme::aturTeks(label, 13.5, 400, w.teksRedup);
//   - buttons:  a QPushButton has the outlined look; AppTheme::aturJenis(tombol,
//               JenisTombol::isi) gives the filled one (42 high on screens, 36 inside
//               dialogs, see dialog_standar::temaDialog);
//   - inputs:   QLineEdit, QPlainTextEdit and QTextEdit carry the input look by
//               themselves (combo and spin boxes keep the Fusion frame, in the theme's
//               colours); setProperty("gaya", "polos") strips it from a QLineEdit;
//   - cards:    a Kartu widget, or AppTheme::kartu(...).lukis(painter, rect) in painters.
// Every size is in logical pixels (1/96 inch); font sizes too, AppTheme::font turns
// them into points.

#include <QColor>
#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QImage;
class QPainter;

// `c` at `alfa` opacity, whatever its own was.
QColor denganAlfa(QColor c, qreal alfa);
// `c` with its opacity taken to `alfa` of what it was.
QColor kaliAlfa(QColor c, qreal alfa);

// Named colours of the theme.
struct Palet {
    QColor primer;       // brand red-orange: primary buttons, focus, selection
    QColor diAtasPrimer; // text and icons on the primary colour
    QColor permukaan;    // cards, dialogs, inputs
    QColor latarHalaman; // page and app-bar background
    QColor teks;         // body text, near-black
    QColor teksSedang;   // floating input label
    QColor teksKedua;    // input labels, secondary text
    QColor teksRedup;    // captions, grey text
    QColor petunjuk;     // hints and placeholders, ellipses
    QColor garis;        // input borders
    QColor garisLembut;  // disabled input borders, thin grey rules and button borders
    QColor garisHalus;   // hairline borders of light cards
    QColor garisBar;     // rule under the shell's top bar
    QColor garisChip;    // chip borders
    QColor isiNonaktif;  // fill of a disabled input
    QColor galat;        // error text and boxes
    QColor peringatan;   // amber warnings
    QColor sukses;       // green success text
    QColor latarNotis;   // background of short notices
    QColor penghalang;   // the dimming barrier behind a dialog
};

// A button kind's shape and label. A default-constructed value is the toolkit's own
// text-button look (the "empty style" the dialog theme starts from).
struct GayaTombol {
    qreal radius = 20;
    QSize ukuranMin{64, 40};
    QMargins jarak{12, 0, 12, 0}; // padding left, top, right, bottom
    qreal ukuranLabel = 14;
    int bobotLabel = 500; // weight on the 100..900 scale of QFont::Weight
};

struct GarisMasukan {
    QColor warna;
    qreal tebal;
};

struct GayaMasukan {
    QColor isi;
    QColor isiNonaktif;
    QMargins jarakIsi; // content spacing left, top, right, bottom
    int areaIkonMin;   // least width and height of a leading icon
    qreal radius;
    GarisMasukan garis;
    GarisMasukan garisNonaktif;
    GarisMasukan garisFokus;
    QColor label;
    int bobotLabel;
    QColor labelMengambang;
    QColor labelMengambangFokus;
    int bobotLabelMengambang;
    QColor petunjuk;
};

struct GayaBarAplikasi {
    QColor latar;
    qreal elevasi; // flat, also when content scrolls under it
    QColor judul;
    qreal ukuranJudul;
    int bobotJudul;
};

struct GayaDialog {
    QColor warna;
    qreal radius;
};

struct GayaChip {
    QColor isi;
    QColor isiTerpilih;
    QColor label;
    QColor labelTerpilih;
    QMargins jarakLabel;
    QColor garis;
    qreal tebalGaris;
    qreal radius;
    bool tandaCentang;
};

struct Tema {
    QString keluargaFont;
    Palet warna;
    GayaBarAplikasi barAplikasi;
    GayaMasukan masukan;
    std::optional<GayaTombol> tombolIsi;
    std::optional<GayaTombol> tombolGaris;
    std::optional<GayaTombol> tombolTeks;
    GayaDialog dialog;
    qreal radiusLembarBawah; // top corners of bottom sheets
    GayaChip chip;
};

// One soft shadow: colour, offset and blur radius (as a design tool gives it; the
// Gaussian's sigma is blur × 0.57735 + 0.5), no spread.
struct Bayangan {
    QColor warna;
    QPointF geser;
    qreal blur;

    // How far the shadow reaches past the surface on each side.
    QMarginsF jangkauan() const;
    bool operator==(const Bayangan &) const = default;
};

// Copies of `ubin`'s part `asal`, laid side by side from `acuan` over `area`. An untransformed
// image drawn under a rectangular clip is copied at once; a fill, a textured brush or a scaled
// image as large is shared out to Qt's thread pool, and the frame waits for it.
void lukisUbin(QPainter &p, const QRegion &area, QPoint acuan, const QImage &ubin,
               const QRect &asal);

// A rounded surface with its shadows, painted in the order the shadows are listed and
// the surface last.
struct DekorasiKartu {
    QColor warna;
    qreal radius;
    QList<Bayangan> bayangan;

    // How far the shadows reach past the surface (the union over all shadows).
    QMarginsF jangkauan() const;
    // Has the shadows' images for a surface of `ukuran` made ahead of their first paint.
    void pesanBayangan(const QSizeF &ukuran) const;
    // What the surface at `permukaan`, where opaque, hides of what lies under it: all of it but
    // its rounded corners (nothing for a see-through surface).
    QRegion tertutup(const QRect &permukaan) const;
    // The same for a surface painted through `p`, where `p` maps it to whole device pixels
    // (elsewhere its straight edges let some of what lies under them through: nothing).
    QRegion tertutup(const QPainter &p, const QRectF &permukaan) const;
    // The shadows around `permukaan`, but for what the surface, painted over them afterwards,
    // hides of them; the painter must be allowed to paint the area of jangkauan() around it.
    void lukisBayangan(QPainter &p, const QRectF &permukaan) const;
    // Shadows, then the rounded surface.
    void lukis(QPainter &p, const QRectF &permukaan) const;
    bool operator==(const DekorasiKartu &) const = default;
};

// Where pasang() puts the style sheet. On the application it reaches every widget (what tests
// and tools that show any one widget need). Left to the parts, it reaches only the widgets
// inside a root given it with pasangLembar: the shell, the update screen, each dialog, Qt's own
// dialogs; and the few widgets given their kind's rules with pasangLembarPada: the login's
// fields, button and scroll bar (its window controls get the tooltips' rule alone). Every
// other widget (the rest of the login) is styled by the toolkit's style alone: a widget under
// a style sheet is matched against it and measured and painted through it, which before the
// login's first frame costs more than the frame's own texts do.
enum class LingkupLembar { aplikasi, bagian };

// The rules of the style sheet that one kind of widget takes.
enum class AturanLembar {
    tombol,  // QPushButton, every kind
    masukan, // QLineEdit, QPlainTextEdit, QTextEdit, and the tooltips of their icons
    gulir,   // QScrollBar
};

enum class JenisTombol {
    garis,  // outlined (also a QPushButton that was never given a kind)
    isi,    // filled in the primary colour
    bahaya, // filled in the error red ("Hapus", "Ya, hapus")
    teks,   // text only
    chip,   // a checkable chip: white, primary fill when checked
};

class AppTheme {
public:
    // The one application theme.
    static const Tema &light();
    // The card look: `warna` fill, all corners rounded by `radius`, two soft shadows.
    static DekorasiKartu kartu(qreal radius = 28, const QColor &warna = Qt::white);

    // Installs `tema` in the running application, once at start-up and before the first
    // screen: loads the UI font, the Fusion style (the same look on every platform),
    // the palette, the default font and the style sheet (with the scroll bars of
    // PerilakuGulirDesktop) where `lingkup` says. A font that cannot be loaded leaves the
    // toolkit's font.
    static void pasang(const Tema &tema = light(), LingkupLembar lingkup = LingkupLembar::aplikasi);
    // Gives `akar` and everything inside it the installed theme's style sheet when pasang()
    // left it to the parts (else the application's reaches it already). Called before the
    // root's children are made, each of them is styled once.
    static void pasangLembar(QWidget *akar);
    // The same for a root whose widgets paint themselves and take of the sheet only their
    // tooltips' look (the window's controls): a root's sheet is parsed anew for it, some
    // 200 KiB for the whole one, and this root's holds the tooltips' rule alone.
    static void pasangLembarTip(QWidget *akar);
    // Gives `w` alone the rules of the installed theme's sheet for `aturan`, then `sendiri`,
    // rules of its own (which win over the theme's only when at least as specific: an object
    // name does), when pasang() left the sheet to the parts; else `sendiri` alone, under the
    // application's sheet.
    static void pasangLembarPada(QWidget *w, AturanLembar aturan, const QString &sendiri = {});
    // The installed theme; light() before pasang().
    static const Tema &terpasang();

    // Loads the five weights of the UI font; gives its family name. Throws
    // std::runtime_error when a file is missing or unreadable.
    static QString muatFontUi();
    // The UI font of the installed theme at `ukuran` logical pixels and `bobot` (100..900).
    static QFont font(qreal ukuran, int bobot = 400);
    // Font and text colour of a label (or any widget showing text).
    static void aturTeks(QWidget *w, qreal ukuran, int bobot, const QColor &warna);
    // Gives a button its kind's look (the style sheet selects on the property "jenis").
    static void aturJenis(QAbstractButton *tombol, JenisTombol jenis);

    // The style sheet and the palette that pasang() installs for `tema`.
    static QString lembarGaya(const Tema &tema);
    static QPalette palet(const Tema &tema);
    // The style sheet of a root inside `induk` whose buttons take the look of `tema`, the
    // installed theme with buttons of its own: only its button rules where the installed
    // theme's sheet reaches `induk` already (a second copy of the rest would be parsed and
    // matched again for every widget of the root), else the whole sheet of `tema`.
    static QString lembarTombol(const Tema &tema, const QWidget *induk);
};

class BayanganKartu;

// A widget that paints the card look behind its children. The shadows lie outside
// its geometry and take no layout space: a widget of their own, no child of any
// layout, lies just under the card in the card's parent and follows the card's
// geometry, stacking and visibility. A repaint inside the card repaints only what
// changed and paints no shadow (a graphics effect painted them anew on every repaint).
class Kartu : public QWidget {
    Q_OBJECT
public:
    explicit Kartu(DekorasiKartu dekorasi = AppTheme::kartu(), QWidget *induk = nullptr);
    explicit Kartu(QWidget *induk);
    ~Kartu() override;

    const DekorasiKartu &dekorasi() const { return dekorasi_; }
    void aturDekorasi(DekorasiKartu dekorasi);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // Gives the shadows to the card's parent (none for a card without one).
    void pasangBayangan();

    DekorasiKartu dekorasi_;
    QPointer<BayanganKartu> bayangan_;
};

// The shell's background: a warm base with five soft coloured glows, the child view
// filling it on top.
class LatarWarnaWarni : public QWidget {
    Q_OBJECT
public:
    explicit LatarWarnaWarni(QWidget *anak, QWidget *induk = nullptr);
    QWidget *anak() const { return anak_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QWidget *anak_;
};
