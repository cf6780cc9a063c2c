/*
 * Builds the signed-in window: a draggable top bar with module tabs, two status pills and a user
 * menu, above banners and one page for the chosen module. A click on a tab, a callback from a page
 * or a refreshed user all end in ShellDesktop::bangun, which works out the allowed modules,
 * rebuilds the tabs and user button, and replaces the page only if the module differs or the
 * cashier page holds outdated user data. The pills stay through rebuilds and follow shared
 * observable state on their own. With a server, the newest shell also owns the announcement
 * polling, so an older one being destroyed does not stop it.
 */
#include "screens/shell/shell_desktop.h"

#include "data/api/koneksi.h"
#include "data/api/pengumuman_api.h"
#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/keadaan/shift_state.h"
#include "screens/booking/booking_desktop.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/dialog_shift.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/master/katalog_desktop.h"
#include "screens/master/pelanggan_desktop.h"
#include "screens/pembelian/pembelian_desktop.h"
#include "screens/riwayat/riwayat_desktop.h"
#include "screens/shell/dialog_cetak.h"
#include "screens/shell/spanduk_shell.h"
#include "screens/uang_muka/uang_muka_desktop.h"
#include "screens/work_order/antrean_desktop.h"
#include "services/jendela_io.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <functional>
#include <tuple>

using bagian_shell::Ikon;

namespace {

constexpr int tinggiBar = 44;
constexpr qreal ukuranLabelTab = 12.5;
// A tab is as wide as its label at the selected weight plus this.
constexpr int tambahanTab = 50;
// Kept free for the overflow button when not every tab fits.
constexpr int ruangLainnya = 130;
// Tabs are centred in the bar, which leaves (44 - 32) / 2 = 6 px above and below each.
constexpr int tinggiTab = 32;

using Pemilih = std::function<void(MenuPos)>;

using rakit::palet;

// Written as #AARRGGBB so that the colour's alpha reaches the style sheet: black at alpha 128
// becomes #80000000. The plain name() would drop the alpha.
QString css(const QColor &c) {
    return c.name(QColor::HexArgb);
}

// The shell whose polling of the announcements runs. A shell going away stops the
// polling only when it is the one that started it last.
const QObject *&pemilikPemantauan() {
    // Used only for identity comparison and never dereferenced, so it needs no more than the
    // address of the shell.
    static const QObject *pemilik = nullptr;
    return pemilik;
}

// Runs `f` once control is back in the event loop: a menu's choice may replace (or,
// by signing out, delete) the widgets that the menu belongs to.
template <typename F> void nanti(F f) {
    // The application object is the context, so `f` still runs when the widget that asked for it
    // is gone. A caller therefore has to capture its widgets through QPointer and test them inside
    // `f`.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}

// --- drop-down menus -------------------------------------------------------------

QMenu *menuMelayang(QWidget *induk) {
    // Each opening makes a new menu that deletes itself when closed. popup() returns at once, so
    // no caller has to keep the pointer or free it.
    auto *menu = new QMenu(induk);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(AppTheme::font(13, 600));
    const Palet &w = palet();
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 6px; }"
                       " QMenu::item { color: %3; padding: 8px 20px 8px 8px;"
                       " border-radius: 8px; }"
                       " QMenu::item:selected { background: %4; }"
                       " QMenu::icon { padding-left: 10px; }"
                       " QMenu::separator { height: 1px; background: %5;"
                       " margin: 4px 6px; }")
            .arg(css(w.permukaan), css(w.garisLembut), css(w.teks), css(w.latarHalaman),
                 css(w.garisHalus)));
    return menu;
}

// Opens without blocking, left edges aligned and 4 px below the button; the caller carries on
// while the menu is still open.
void bukaDiBawah(QMenu *menu, QWidget *tombol) {
    menu->popup(tombol->mapToGlobal(QPoint(0, tombol->height() + 4)));
}

// --- pills: the cash-session pill and the connection badge -------------------------

struct IsiPil {
    // Not owned: it points at one of the shared Aksen objects, which has to outlive the pill. It
    // must not be null, as lukisPil dereferences it without a test.
    const Aksen *aksen;
    QString label;
    std::optional<Ikon> ikon; // none: a small dot
};

constexpr int tinggiPil = 26;
constexpr qreal ukuranLabelPil = 11.5;

// A label 60 px wide gives 10 + 14 + 6 + 60 + 12 = 102 px. The first three numbers add up to the
// 30 at which lukisPil starts the text, so the two functions have to change together.
QSize ukuranPil(const QString &label, const QFont &font) {
    // 10 before the mark, the mark (14), 6, the label, 12 after it.
    return {10 + 14 + 6 + QFontMetrics(font).horizontalAdvance(label) + 12, tinggiPil};
}

// Expects the same label and font that ukuranPil measured, otherwise the text no longer fits the
// pill. Positions count from the painter's origin; only the outline follows the corner of `r`,
// which callers pass as rect().
void lukisPil(QPainter &p, const QRect &r, const IsiPil &isi, const QFont &font) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(denganAlfa(isi.aksen->utama, 0.28), 1));
    p.setBrush(isi.aksen->lembut);
    // The half-pixel inset puts the 1 px outline on whole pixels, so it stays sharp under
    // antialiasing. A pill 26 high gets a box 25 high and a radius of 12.5, which makes the ends
    // full half circles.
    const QRectF kotak = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(kotak, kotak.height() / 2, kotak.height() / 2);
    // For a height of 26 the mark starts at y = (26 - 14) / 2 = 6 and spans x from 10 to 24. The
    // small dot is drawn at its centre, so labels line up with or without an icon.
    const QRectF tanda(10, (r.height() - 14) / 2.0, 14, 14);
    if (isi.ikon) {
        bagian_shell::lukis(p, *isi.ikon, tanda, isi.aksen->utama);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(isi.aksen->utama);
        p.drawEllipse(tanda.center(), 3.5, 3.5);
    }
    p.setPen(isi.aksen->tua);
    p.setFont(font);
    p.drawText(QRectF(30, 0, r.width() - 30, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               isi.label);
}

// The connection badge. A plain widget, so that a drag over it still moves the
// window; it shows its tooltip while offline.
class LencanaOnline : public QWidget {
public:
    explicit LencanaOnline(QWidget *induk)
        : QWidget(induk)
        , font_(AppTheme::font(ukuranLabelPil, 600)) {
        setObjectName(QStringLiteral("lencana-online"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The listener reports later changes; the direct call after it gives the badge its label
        // and width before the first layout.
        koneksi::koneksiTerputus().dengar(this, [this] { perbarui(); });
        perbarui();
    }

    QSize sizeHint() const override { return ukuranPil(isi_.label, font_); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        lukisPil(p, rect(), isi_, font_);
    }

private:
    // Design mode is tested first, so the connection state has no say when there is no server. The
    // tooltip is passed each time, and an empty one clears the offline text once the connection is
    // back.
    void perbarui() {
        if (!layanan::adaServer()) {
            atur({&Aksen::kuning(), QStringLiteral("Mode desain"), std::nullopt}, QString());
        } else if (koneksi::koneksiTerputus().nilai()) {
            atur({&Aksen::kuning(), QStringLiteral("Offline"), std::nullopt},
                 QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama;"
                                " aplikasi mencoba terhubung lagi otomatis."));
        } else {
            atur({&Aksen::hijau(), QStringLiteral("Online"), std::nullopt}, QString());
        }
    }

    // The size policy is fixed and the width comes from the label, so updateGeometry() is needed
    // for the layout to ask for the new sizeHint; update() alone would paint a longer label into
    // the old width.
    void atur(IsiPil isi, const QString &tip) {
        isi_ = std::move(isi);
        setToolTip(tip);
        setProperty("label", isi_.label);
        setProperty("aksen", isi_.aksen->utama);
        updateGeometry();
        update();
    }

    QFont font_;
    // The starting accent keeps the pointer valid until perbarui() has set the real content.
    IsiPil isi_{&Aksen::hijau(), QString(), std::nullopt};
};

// The cash-session pill; follows the open session.
class PilShift : public QAbstractButton {
public:
    explicit PilShift(QWidget *induk)
        : QAbstractButton(induk)
        , font_(AppTheme::font(ukuranLabelPil, 700)) {
        setObjectName(QStringLiteral("pil-shift"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Keeps keyboard focus where it was when the pill is clicked.
        setFocusPolicy(Qt::NoFocus);
        shift_state::shiftAktif().dengar(this, [this] { perbarui(); });
        shift_api::shiftRagu().dengar(this, [this] { perbarui(); });
        perbarui();
    }

    QSize sizeHint() const override { return ukuranPil(text(), font_); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        lukisPil(p, rect(), isi_, font_);
    }

private:
    // Doubt is tested before the shift itself: with a shift held and shiftRagu set, the pill shows
    // the uncertain label and not the opening time. Both observables call this method, so either
    // one changing is enough to correct the display.
    void perbarui() {
        const std::optional<ShiftKas> &shift = shift_state::shiftAktif().nilai();
        // An opening or a close whose reply was lost: what is held may not be the server's.
        if (shift_api::shiftRagu().nilai())
            isi_ = {&Aksen::kuning(), QStringLiteral("Shift belum pasti"), Ikon::uangMuka};
        else if (shift)
            isi_ = {&Aksen::hijau(),
                    QStringLiteral("Shift · sejak ") + format::jam(shift->waktuBuka),
                    Ikon::uangMuka};
        else
            isi_ = {&Aksen::kuning(), QStringLiteral("Belum buka shift"), Ikon::uangMuka};
        // sizeHint() measures text() while paintEvent() draws isi_.label, so the two have to hold
        // the same string. The layout is told afterwards, when the new text is in place.
        setText(isi_.label);
        setProperty("aksen", isi_.aksen->utama);
        updateGeometry();
        update();
    }

    QFont font_;
    IsiPil isi_{&Aksen::kuning(), QString(), Ikon::uangMuka};
};

// --- module tabs -------------------------------------------------------------------

QFont fontTab(int bobot) {
    return AppTheme::font(ukuranLabelTab, bobot);
}

// Measured at weight 800 even for tabs drawn at 600, so choosing another module shifts no tab. The
// extra 50 is the 38 px before the label plus 12 after it: a label of 60 px makes a tab of 110.
int lebarTab(MenuPos pos) {
    return QFontMetrics(fontTab(800)).horizontalAdvance(MenuPosInfo::untuk(pos).label) +
           tambahanTab;
}

// Every module when all tabs fit; otherwise the largest count whose running sum stays
// within the width less the room of the overflow button.
int jumlahMuat(const QList<int> &lebar, int tersedia) {
    // With widths 100, 120, 110 and 130 the total is 460. At 460 px or more all four fit; at 400
    // px the limit is 400 - 130 = 270, so 100 + 120 = 220 is kept, 330 is too much and the result
    // is 2.
    int jumlah = 0;
    for (const int l : lebar)
        jumlah += l;
    if (jumlah <= tersedia)
        return int(lebar.size());
    // Stops at the first tab that does not fit and skips none, so the visible tabs are a prefix of
    // the list. Below 130 px the limit is negative and the result is 0, which sends every module
    // to the overflow button.
    int k = 0;
    for (int sum = 0; k < lebar.size() && sum + lebar[k] <= tersedia - ruangLainnya; ++k)
        sum += lebar[k];
    return k;
}

// One module's tab. Its selected state is fixed at construction, because BarAtas::tampilkan makes
// a new strip of tabs for each build instead of updating the old one.
class TombolMenu : public QAbstractButton {
public:
    TombolMenu(MenuPos pos, bool terpilih, QWidget *induk)
        : QAbstractButton(induk)
        , pos_(pos)
        , terpilih_(terpilih) {
        const MenuPosInfo info = MenuPosInfo::untuk(pos);
        setObjectName(QStringLiteral("tab-") + info.kunci);
        setText(info.label);
        setProperty("terpilih", terpilih);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
        // The size has to be set here: MenuMuat reads width() right after constructing the tab and
        // lays out by that number.
        setFixedSize(lebarTab(pos), tinggiTab);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const MenuPosInfo info = MenuPosInfo::untuk(pos_);
        const Aksen &a = info.aksen;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // MenuMuat sets the tabs edge to edge, so this inset of 2.5 px on both sides is what makes
        // the gap between neighbouring pills.
        const QRectF kotak = QRectF(rect()).adjusted(2.5, 0.5, -2.5, -0.5);
        if (terpilih_) {
            p.setPen(QPen(denganAlfa(a.utama, 0.28), 1));
            p.setBrush(a.lembut);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(underMouse() ? denganAlfa(a.lembut, 0.6) : QColor(Qt::transparent));
        }
        p.drawRoundedRect(kotak, kotak.height() / 2, kotak.height() / 2);
        // The round badge covers x from 6 to 30 and, in a tab 32 high, y from 4 to 28. The icon is
        // centred in it and the label starts at 38, a figure that is part of tambahanTab.
        const QRectF lencana(6, (height() - 24) / 2.0, 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(terpilih_ ? QColor(Qt::white) : a.lembut);
        p.drawEllipse(lencana);
        QRectF ikon(0, 0, 14, 14);
        ikon.moveCenter(lencana.center());
        bagian_shell::lukis(p, info.ikon, ikon, terpilih_ ? a.tua : a.utama);
        p.setPen(terpilih_ ? a.tua : warna_layar::shellLabelTab);
        p.setFont(fontTab(terpilih_ ? 800 : 600));
        p.drawText(QRectF(38, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   info.label);
    }

private:
    MenuPos pos_;
    bool terpilih_;
};

// The modules that did not fit; shows the shown module when it is one of them.
class TombolLainnya : public QAbstractButton {
public:
    TombolLainnya(QList<MenuPos> modul, std::optional<MenuPos> tampil, Pemilih pilih,
                  QWidget *induk)
        : QAbstractButton(induk)
        , modul_(std::move(modul))
        , tampil_(tampil)
        , pilih_(std::move(pilih)) {
        setObjectName(QStringLiteral("menu-lainnya"));
        setToolTip(QStringLiteral("Menu lainnya"));
        setText(tampil_ ? MenuPosInfo::untuk(*tampil_).label : QStringLiteral("Lainnya"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
        // The label is bold while a module of the overflow is shown.
        setFont(fontTab(tampil_ ? 800 : 600));
        // Text and font have to be set before this line, as sizeHint() measures both.
        setFixedSize(sizeHint());
        connect(this, &QAbstractButton::clicked, this, [this] { bukaMenu(); });
    }

    // The parts around the label take 56 px. With the 4 px that MenuMuat leaves before the button,
    // labels of up to 130 - 4 - 56 = 70 px stay within ruangLainnya.
    QSize sizeHint() const override {
        // 10, the icon (16), 6, the label, 2, the arrow (14), 8.
        return {10 + 16 + 6 + QFontMetrics(font()).horizontalAdvance(text()) + 2 + 14 + 8,
                tinggiTab};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor warna =
            tampil_ ? MenuPosInfo::untuk(*tampil_).aksen.tua : warna_layar::shellLabelTab;
        p.setPen(Qt::NoPen);
        if (tampil_)
            p.setBrush(MenuPosInfo::untuk(*tampil_).aksen.lembut);
        else
            p.setBrush(underMouse() ? denganAlfa(palet().teks, 0.05) : QColor(Qt::transparent));
        const QRectF kotak = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(kotak, kotak.height() / 2, kotak.height() / 2);
        const qreal tengah = height() / 2.0;
        bagian_shell::lukis(p, tampil_ ? MenuPosInfo::untuk(*tampil_).ikon : Ikon::lainnya,
                            QRectF(10, tengah - 8, 16, 16), warna);
        p.setPen(warna);
        p.setFont(font());
        // Measured with the same font and text as sizeHint(), so the arrow lands directly after
        // the label. The text rectangle gets one spare pixel because the measured width is rounded
        // to a whole number.
        const int lebarLabel = QFontMetrics(font()).horizontalAdvance(text());
        p.drawText(QRectF(32, 0, lebarLabel + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   text());
        bagian_shell::lukis(p, Ikon::panahBawah, QRectF(32 + lebarLabel + 2, tengah - 7, 14, 14),
                            warna);
    }

private:
    void bukaMenu() {
        QMenu *menu = menuMelayang(this);
        for (const MenuPos pos : modul_) {
            const MenuPosInfo info = MenuPosInfo::untuk(pos);
            QAction *aksi = menu->addAction(bagian_shell::buatIkon(info.ikon, info.aksen.utama, 16),
                                            info.label);
            aksi->setObjectName(QStringLiteral("lainnya-") + info.kunci);
            // `tampil_` may be empty; comparing a module with an empty optional is false, so then
            // no entry is bold.
            aksi->setFont(fontTab(pos == tampil_ ? 800 : 600));
            // The lambda owns a copy of the callback. Running it rebuilds the bar and replaces
            // this button, so it should not depend on the button's own member.
            connect(aksi, &QAction::triggered, this, [pilih = pilih_, pos] { pilih(pos); });
        }
        bukaDiBawah(menu, this);
    }

    QList<MenuPos> modul_;
    std::optional<MenuPos> tampil_;
    Pemilih pilih_;
};

// The tabs of the allowed modules, laid out against the width the bar leaves them.
class MenuMuat : public QWidget {
public:
    // Makes a tab for every allowed module, including those that end up hidden. menu_, tab_ and
    // lebar_ share one index, which tata() and buatLainnya() rely on.
    MenuMuat(QList<MenuPos> menu, std::optional<MenuPos> tampil, Pemilih pilih, QWidget *induk)
        : QWidget(induk)
        , menu_(std::move(menu))
        , tampil_(tampil)
        , pilih_(std::move(pilih)) {
        setObjectName(QStringLiteral("menu-muat"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (const MenuPos pos : menu_) {
            auto *tab = new TombolMenu(pos, pos == tampil_, this);
            connect(tab, &QAbstractButton::clicked, this, [this, pos] { pilih_(pos); });
            tab_.append(tab);
            lebar_.append(tab->width());
        }
    }

    // Asks for the width at which every tab fits and no overflow button is needed.
    QSize sizeHint() const override {
        int jumlah = 0;
        for (const int l : lebar_)
            jumlah += l;
        return {jumlah, tinggiBar};
    }
    // Allows the bar to be narrower than its tabs; tata() then moves those that do not fit into
    // the overflow menu.
    QSize minimumSizeHint() const override { return {0, tinggiBar}; }

protected:
    void resizeEvent(QResizeEvent *) override { tata(); }

private:
    // Shows the first `k` tabs from the left and puts the overflow button after them. With widths
    // 100, 120, 110 and 130 in 400 px, the tabs stand at x = 0 and 100, `x` ends at 220 and the
    // button goes to 224, holding the last two modules.
    void tata() {
        const int k = jumlahMuat(lebar_, width());
        int x = 0;
        for (int i = 0; i < tab_.size(); ++i) {
            tab_[i]->setVisible(i < k);
            if (i < k) {
                tab_[i]->move(x, (height() - tinggiTab) / 2);
                x += lebar_[i];
            }
        }
        // The button's module list is fixed when it is made, so a new count needs a new button,
        // while a resize with the same count only moves the present one. When all tabs fit no
        // button is made, and the test of `lainnya_` below relies on the pointer being null then.
        if (k != muat_) {
            muat_ = k;
            bagian_shell::lepasNanti(lainnya_);
            if (k < menu_.size())
                lainnya_ = buatLainnya(k);
        }
        if (lainnya_)
            lainnya_->move(x + 4, (height() - tinggiTab) / 2);
    }

    // Takes the modules from index `k` on. The selected module is passed along only if it is among
    // them; otherwise the button keeps its neutral label, as the module's own tab already shows
    // the selection.
    QWidget *buatLainnya(int k) {
        const QList<MenuPos> lebih = menu_.mid(k);
        const std::optional<MenuPos> tampil =
            tampil_ && lebih.contains(*tampil_) ? tampil_ : std::nullopt;
        auto *tombol = new TombolLainnya(lebih, tampil, pilih_, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        tombol->show();
        return tombol;
    }

    QList<MenuPos> menu_;
    std::optional<MenuPos> tampil_;
    Pemilih pilih_;
    QList<TombolMenu *> tab_;
    QList<int> lebar_;
    QWidget *lainnya_ = nullptr;
    // No count equals -1, so the first layout always goes through the branch that decides on the
    // overflow button.
    int muat_ = -1;
};

// --- logo and user button -----------------------------------------------------------

class LogoMerek : public QWidget {
public:
    explicit LogoMerek(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradien(QPointF(0, 0), QPointF(width(), height()));
        gradien.setColorAt(0, warna_layar::shellLogoAtas);
        gradien.setColorAt(1, warna_layar::shellLogoBawah);
        p.setPen(Qt::NoPen);
        p.setBrush(gradien);
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(10, 800));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("ZR"));
    }
};

// A dark round avatar with the user's initials.
class TombolPengguna : public QAbstractButton {
public:
    // Initials and tooltip are read once; a changed user gets a new button from
    // BarAtas::tampilkan.
    explicit TombolPengguna(const Pengguna &pengguna, QWidget *induk)
        : QAbstractButton(induk) {
        setObjectName(QStringLiteral("tombol-pengguna"));
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
        setText(pengguna.inisial());
        setToolTip(pengguna.nama + QStringLiteral(" · ") + pengguna.labelPeran());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(underMouse() ? palet().teks.lighter(160) : palet().teks);
        p.drawEllipse(QRectF(rect()));
        p.setPen(palet().diAtasPrimer);
        p.setFont(AppTheme::font(11, 800));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Signs out only if bolehPergi yields true; otherwise the session goes on. This coroutine does not
// touch `shell` after the first co_await, during which the user may take any length of time.
QCoro::Task<void> keluarBilaBoleh(QWidget *shell) {
    QCoro::Task<bool> boleh = dialog_ragu::bolehPergi(shell, QStringLiteral("Tetap keluar"));
    if (co_await std::move(boleh))
        co_await layanan::keluarDariAplikasi();
}

// Returned without a parent; the QWidgetAction that receives it as default widget takes ownership.
QWidget *kepalaMenuPengguna(const Pengguna &pengguna) {
    auto *kepala = new QWidget;
    auto *kolom = new QVBoxLayout(kepala);
    kolom->setContentsMargins(12, 8, 16, 8);
    kolom->setSpacing(1);
    // Both tuples must have identical types for the list to be deduced, hence 13.0 and not 13
    // beside 11.5.
    for (const auto &[teks, ukuran, bobot, warna] :
         {std::tuple(pengguna.nama, 13.0, 800, palet().teks),
          std::tuple(pengguna.labelPeran(), 11.5, 500, palet().teksRedup)}) {
        auto *label = new QLabel(teks, kepala);
        // Shows a name that contains characters such as < literally, where a QLabel might
        // otherwise read it as rich text.
        label->setTextFormat(Qt::PlainText);
        AppTheme::aturTeks(label, ukuran, bobot, warna);
        kolom->addWidget(label);
    }
    return kepala;
}

void bukaMenuPengguna(QWidget *tombol, const Pengguna &pengguna, QWidget *shell) {
    QMenu *menu = menuMelayang(tombol);
    menu->setObjectName(QStringLiteral("menu-pengguna"));
    auto *kepala = new QWidgetAction(menu);
    kepala->setDefaultWidget(kepalaMenuPengguna(pengguna));
    // Disabled so that the name and role act as a heading and cannot be chosen like an entry.
    kepala->setEnabled(false);
    menu->addAction(kepala);
    menu->addSeparator();
    const QColor warnaIkon = palet().teksKedua;
    QAction *cetak = menu->addAction(bagian_shell::buatIkon(Ikon::printer, warnaIkon, 16),
                                     QStringLiteral("Pengaturan Cetak"));
    // Identifies the entry apart from its visible label, as the data of the sign-out entry does.
    cetak->setData(QStringLiteral("cetak"));
    QAction *keluar = menu->addAction(bagian_shell::buatIkon(Ikon::keluar, warnaIkon, 16),
                                      QStringLiteral("Keluar"));
    keluar->setData(QStringLiteral("keluar"));
    // The shell as context ends the connection when it is destroyed, but a call already handed to
    // nanti() belongs to the application and still runs. The QPointer is therefore tested again
    // inside it, and a shell that went away in between opens nothing.
    QObject::connect(cetak, &QAction::triggered, shell, [shell = QPointer<QWidget>(shell)] {
        nanti([shell] {
            if (shell)
                tugas::jalankan(dialog_cetak::tampilkanPengaturanCetak(shell));
        });
    });
    // Signing out asks only while writes are in doubt; the root view then puts the login
    // screen in place of this shell.
    QObject::connect(keluar, &QAction::triggered, shell, [shell = QPointer<QWidget>(shell)] {
        nanti([shell] {
            if (shell)
                tugas::jalankan(keluarBilaBoleh(shell));
        });
    });
    bukaDiBawah(menu, tombol);
}

// --- pages -----------------------------------------------------------------------------

QWidget *halamanTanpaModul() {
    // Shown when menuUntuk returns no module. Like the other pages it starts without a parent and
    // gets one when bangun() adds it to the layout.
    auto *halaman = new QLabel(QStringLiteral("Akun ini belum punya izin ke modul transaksi."));
    halaman->setObjectName(QStringLiteral("halaman-tanpa-modul"));
    halaman->setAlignment(Qt::AlignCenter);
    AppTheme::aturTeks(halaman, 14, 600, palet().teksKedua);
    return halaman;
}

// The page of a module whose screen is not part of the application yet: its title.
QWidget *halamanSementara(MenuPos pos) {
    const MenuPosInfo info = MenuPosInfo::untuk(pos);
    auto *halaman = new QWidget;
    halaman->setObjectName(QStringLiteral("halaman-") + info.kunci);
    auto *kolom = new QVBoxLayout(halaman);
    kolom->setContentsMargins(24, 20, 24, 24);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(10);
    baris->addWidget(new bagian_shell::LabelIkon(info.ikon, 22, info.aksen.utama, halaman));
    auto *judul = new QLabel(info.label, halaman);
    judul->setObjectName(QStringLiteral("judul-halaman"));
    AppTheme::aturTeks(judul, 20, 800, palet().teks);
    baris->addWidget(judul);
    baris->addStretch(1);
    kolom->addLayout(baris);
    kolom->addStretch(1);
    return halaman;
}

} // namespace

// --- MenuPosInfo, menuUntuk --------------------------------------------------------------

MenuPosInfo MenuPosInfo::untuk(MenuPos pos) {
    // The last field is a stable key from which object names are built, such as tab-kasir,
    // lainnya-kasir and halaman-kasir; changing one renames all of them.
    switch (pos) {
    case MenuPos::kasir:
        return {QStringLiteral("Kasir"), Ikon::kasir, Aksen::jingga(), QStringLiteral("kasir")};
    case MenuPos::antrean:
        return {QStringLiteral("Work Order"), Ikon::antrean, Aksen::ungu(),
                QStringLiteral("antrean")};
    case MenuPos::booking:
        return {QStringLiteral("Booking"), Ikon::booking, Aksen::pink(), QStringLiteral("booking")};
    case MenuPos::riwayat:
        return {QStringLiteral("Riwayat"), Ikon::riwayat, Aksen::biru(), QStringLiteral("riwayat")};
    case MenuPos::uangMuka:
        return {QStringLiteral("Uang Muka"), Ikon::uangMuka, Aksen::kuning(),
                QStringLiteral("uang-muka")};
    case MenuPos::pembelian:
        return {QStringLiteral("Pembelian"), Ikon::pembelian, Aksen::tosca(),
                QStringLiteral("pembelian")};
    case MenuPos::pelanggan:
        return {QStringLiteral("Pelanggan"), Ikon::pelanggan, Aksen::hijau(),
                QStringLiteral("pelanggan")};
    // Leaves the switch for the return below it, so the function has a value on every path. A
    // MenuPos without a case of its own would also be presented as Katalog, so a new module needs
    // its case here.
    case MenuPos::katalog:
        break;
    }
    return {QStringLiteral("Katalog"), Ikon::katalog, Aksen::merah(), QStringLiteral("katalog")};
}

namespace shell_desktop {

QList<MenuPos> menuUntuk(const Pengguna &pengguna) {
    const auto bisa = [&](const char *kode) { return pengguna.bisa(QLatin1String(kode)); };
    // The order of the appends is the order of the tabs, and the first entry is the page bangun()
    // falls back to. A user with only wo.read gets the work orders and, with a server, the
    // deposits as well; with no permission at all the list is empty.
    QList<MenuPos> menu;
    // A mechanic never gets the cashier, whatever the permissions say.
    if (pengguna.peran != Peran::mekanik && bisa("kasir.read"))
        menu.append(MenuPos::kasir);
    if (bisa("wo.read"))
        menu.append(MenuPos::antrean);
    if (bisa("booking.read"))
        menu.append(MenuPos::booking);
    if (bisa("riwayat-transaksi.read"))
        menu.append(MenuPos::riwayat);
    // Deposits live on the server only.
    if (layanan::adaServer() &&
        (bisa("kasir.read") || bisa("wo.read") || bisa("riwayat-transaksi.read")))
        menu.append(MenuPos::uangMuka);
    if (bisa("pembelian-langsung.read"))
        menu.append(MenuPos::pembelian);
    if (bisa("pelanggan.read"))
        menu.append(MenuPos::pelanggan);
    if (bisa("katalog.read"))
        menu.append(MenuPos::katalog);
    return menu;
}

} // namespace shell_desktop

// --- the top bar ---------------------------------------------------------------------------

class ShellDesktop::BarAtas : public QWidget {
public:
    // The labels, pills and window controls made here last as long as the bar. The tabs and the
    // user button depend on the user and are left to tampilkan(), which has to run before the bar
    // is complete.
    BarAtas(ShellDesktop *shell)
        : QWidget(shell)
        , shell_(shell)
        , baris_(new QHBoxLayout(this))
        , cabang_(new QLabel(this))
        , pil_(new PilShift(this))
        , lencana_(new LencanaOnline(this)) {
        setObjectName(QStringLiteral("bar-atas"));
        setFixedHeight(tinggiBar);
        baris_->setContentsMargins(16, 0, 6, 0);
        baris_->setSpacing(10);
        // posisiMenu counts the layout items from here: logo 0, name 1, spacing 2, tabs 3. An item
        // added or removed before the tabs has to be matched there.
        baris_->addWidget(new LogoMerek(this));
        auto *nama = new QLabel(QStringLiteral("Brenvik POS"), this);
        AppTheme::aturTeks(nama, 12.5, 700, palet().teks);
        baris_->addWidget(nama);
        baris_->addSpacing(8);
        // The module tabs come in here at every build.
        baris_->addSpacing(8);
        cabang_->setObjectName(QStringLiteral("label-cabang"));
        cabang_->setTextFormat(Qt::PlainText);
        AppTheme::aturTeks(cabang_, 11.5, 500, palet().teksRedup);
        baris_->addWidget(cabang_);
        baris_->addWidget(pil_);
        connect(pil_, &QAbstractButton::clicked, this,
                [this] { tugas::jalankan(dialog_shift::tampilkanShiftKas(this)); });
        baris_->addWidget(lencana_);
        baris_->addSpacing(2);
        baris_->addWidget(new KontrolJendela(this));
    }

    void tampilkan(const Pengguna &pengguna, const QList<MenuPos> &menu,
                   std::optional<MenuPos> tampil) {
        // This can run inside a click handler of the very strip being replaced, since a tab calls
        // pilih(), which calls bangun(). The old strip must survive until that handler returns, so
        // it is not deleted directly.
        bagian_shell::lepasNanti(menu_);
        menu_ = new MenuMuat(
            menu, tampil, [shell = shell_](MenuPos pos) { shell->pilih(pos); }, this);
        // The stretch of 1 gives the tabs the spare width of the bar, and the resulting resize
        // makes MenuMuat lay them out.
        baris_->insertWidget(posisiMenu, menu_, 1);
        menu_->show();
        cabang_->setText(pengguna.cabang);
        // Decided again at each build, so a change of role or rights shows or hides the pill
        // without a new shell.
        pil_->setVisible(pengguna.peran != Peran::mekanik && dialog_shift::bisaKelolaShift());
        bagian_shell::lepasNanti(tombolPengguna_);
        auto *tombol = new TombolPengguna(pengguna, this);
        // The lambda copies the user, so the menu's heading matches the initials on this button.
        connect(tombol, &QAbstractButton::clicked, this,
                [this, tombol, pengguna] { bukaMenuPengguna(tombol, pengguna, shell_); });
        tombolPengguna_ = tombol;
        // Found through the badge instead of a fixed index, which keeps the button directly after
        // it whatever stands to its left.
        baris_->insertWidget(baris_->indexOf(lencana_) + 1, tombolPengguna_);
        tombolPengguna_->show();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The fill is translucent so that the coloured backdrop holding the whole content shows
        // through the bar.
        p.fillRect(rect(), denganAlfa(palet().permukaan, 0.62));
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisBar);
    }

private:
    // After the logo, the name and the spacing that follows it.
    static constexpr int posisiMenu = 3;

    ShellDesktop *shell_;
    QHBoxLayout *baris_;
    QWidget *menu_ = nullptr;
    QLabel *cabang_;
    PilShift *pil_;
    LencanaOnline *lencana_;
    QWidget *tombolPengguna_ = nullptr;
};

// --- ShellDesktop ----------------------------------------------------------------------------

ShellDesktop::ShellDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , notaKasir_(std::make_shared<NotaKasir>())
    , bar_(new BarAtas(this)) {
    setObjectName(QStringLiteral("shell-desktop"));
    AppTheme::pasangLembar(this);
    // Starts without a parent; the LatarWarnaWarni made below receives it and fills the shell
    // through the outer layout.
    auto *isi = new QWidget;
    kolom_ = new QVBoxLayout(isi);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(0);
    // The whole bar moves the window; its controls keep their clicks.
    kolom_->addWidget(new AreaSeretJendela(bar_));
    kolom_->addSpacing(4);
    kolom_->addWidget(new SpanduPembaruan(isi));
    kolom_->addWidget(new SpandukPengumuman(isi));
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->addWidget(new LatarWarnaWarni(isi));

    // A cleared user is ignored here: while signing out, the shell keeps showing its last user
    // until it is replaced.
    sesi::penggunaAktif().dengar(this, [this] {
        const std::optional<Pengguna> &aktif = sesi::penggunaAktif().nilai();
        if (aktif)
            aturPengguna(*aktif);
    });
    // What an earlier session or process left in doubt is checked as the sign-out question
    // promised. Started before the first page is built: a list page's check of its kind then
    // waits for this one, and one notice tells all that was found.
    if (layanan::adaServer())
        tugas::jalankan(dialog_ragu::periksaSaatMasuk(this));
    // Needs kolom_ and bar_ in place, as it adds the first page to one and fills the other.
    bangun();

    if (!layanan::adaServer())
        return;
    // The sample session of design mode, or the previous user's, is not this shop's.
    shift_state::shiftAktif().setel(std::nullopt);
    shift_api::totalShiftAktif().setel(std::nullopt);
    // The held shift is cleared before the request starts, so nothing from the earlier session is
    // displayed while the answer is pending.
    tugas::jalankan(dialog_shift::segarkanShift());
    pengumuman_api::mulaiPemantauanPengumuman();
    // Claimed only on this path: a shell built without a server is never the owner, and its
    // destructor leaves the polling alone.
    pemilikPemantauan() = this;
}

ShellDesktop::~ShellDesktop() {
    // If shell B is built while shell A still exists, B becomes the owner. A's destructor then
    // finds B here and returns, so B's announcements keep coming; only B's own end stops them.
    if (pemilikPemantauan() != this)
        return;
    pengumuman_api::hentikanPemantauanPengumuman();
    pemilikPemantauan() = nullptr;
}

void ShellDesktop::aturPengguna(Pengguna pengguna) {
    // A shell serves one user. Data for another id is ignored, and an identical copy is skipped to
    // spare a rebuild.
    if (pengguna.id != pengguna_.id || pengguna == pengguna_)
        return;
    pengguna_ = std::move(pengguna);
    bangun();
}

void ShellDesktop::pilih(MenuPos pos) {
    // Stored even if the module is not allowed at present, because bangun() checks it against the
    // permissions each time. Choosing the module already shown rebuilds the bar but normally keeps
    // its page.
    terpilih_ = pos;
    bangun();
}

// Brings bar and page in line with pengguna_ and terpilih_. It can be called repeatedly: the bar
// is refreshed each time, while a page that still fits is kept together with its state.
void ShellDesktop::bangun() {
    const QList<MenuPos> menu = shell_desktop::menuUntuk(pengguna_);
    // The fallback is not stored: a module allowed again after a refresh comes back.
    std::optional<MenuPos> tampil;
    if (terpilih_ && menu.contains(*terpilih_))
        tampil = terpilih_;
    else if (!menu.isEmpty())
        tampil = menu.first();
    bar_->tampilkan(pengguna_, menu, tampil);
    // The test of `halaman_` matters on the first build: for a user without modules both optionals
    // can be empty and so equal, and without it no page would be made.
    if (halaman_ && tampil == ditampilkan_) {
        if (!kasirUsang())
            return;
        // A sale may be finishing in a dialog over the cashier: what follows it (the
        // receipt) needs the page that opened it, so the new page waits for the close.
        if (QWidget *dialog = dialog_standar::isiTeratas(this)) {
            // Queued, so the rebuild starts from the event loop and not in the middle of the
            // dialog's destruction. Unique, so several user updates during one dialog lead to one
            // rebuild; this needs the member function pointer, as a lambda cannot be a unique
            // connection. The new call checks everything again and waits once more if another
            // dialog is open.
            connect(dialog, &QObject::destroyed, this, &ShellDesktop::bangun,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
            return;
        }
    }
    // The previous page goes with its state, timers and listeners.
    bagian_shell::lepasNanti(halaman_);
    // Recorded together with the new page, since the next call compares against it to decide
    // whether that page may stay.
    ditampilkan_ = tampil;
    halaman_ = buatHalaman(tampil);
    // Adding the page gives it its parent, and the stretch of 1 gives it the height left below the
    // bar and banners.
    kolom_->addWidget(halaman_, 1);
    halaman_->show();
}

// Compares the whole user and not just the id, so changed rights count as outdated too. The cast
// yields null for other pages or none, and the answer is then false: those pages stay as they are
// when the user's data changes.
bool ShellDesktop::kasirUsang() const {
    const auto *kasir = qobject_cast<const KasirDesktop *>(halaman_);
    return kasir && kasir->pengguna() != pengguna_;
}

// Returns a new page without a parent, for bangun() to place. Pages that take pengguna_ receive it
// as it is at this moment.
QWidget *ShellDesktop::buatHalaman(std::optional<MenuPos> pos) {
    if (!pos)
        return halamanTanpaModul();
    switch (*pos) {
    case MenuPos::kasir:
        // The two callbacks let the cashier switch to another module, which replaces the page that
        // called them. Each cashier page gets the same NotaKasir object, held by the shell, so its
        // content outlives a change of page.
        return new KasirDesktop(
            pengguna_, [this] { pilih(MenuPos::antrean); }, [this] { pilih(MenuPos::riwayat); },
            notaKasir_);
    case MenuPos::antrean:
        return new AntreanDesktop(pengguna_, [this] { pilih(MenuPos::kasir); });
    case MenuPos::uangMuka:
        return new UangMukaDesktop;
    case MenuPos::riwayat:
        return new RiwayatDesktop(pengguna_);
    case MenuPos::booking:
        return new BookingDesktop(pengguna_);
    case MenuPos::pelanggan:
        return new PelangganDesktop(pengguna_);
    case MenuPos::katalog:
        return new KatalogDesktop(pengguna_);
    case MenuPos::pembelian:
        return new PembelianDesktop(pengguna_);
    default:
        // The module screens take their place here as they join the application.
        return halamanSementara(*pos);
    }
}
