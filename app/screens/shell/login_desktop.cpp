#include "screens/shell/login_desktop.h"

#include "data/api/bantuan_api.h"
#include "data/api/sesi.h"
#include "data/pesan_galat.h"
#include "screens/bagian_layar.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/tugas.h"
#include "widgets/frame_pertama.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

using bagian_layar::Ikon;
using bagian_layar::Kotak;
using bagian_layar::KotakIkon;
using bagian_layar::LabelIkon;

namespace {

QColor putihAlfa(qreal alfa) {
    QColor c(Qt::white);
    c.setAlphaF(alfa);
    return c;
}

QLabel *teks(const QString &isi, qreal ukuran, int bobot, const QColor &warna,
             QLabel *label = nullptr) {
    if (!label)
        label = new QLabel(isi);
    label->setTextFormat(Qt::PlainText);
    AppTheme::aturTeks(label, ukuran, bobot, warna);
    return label;
}

// A label of fixed text wrapped over its width. The layouts ask its height for the same few
// widths again and again before the first frame, and QLabel lays the text out anew each time.
class LabelBungkus : public QLabel {
public:
    explicit LabelBungkus(const QString &isi)
        : QLabel(isi) {
        setWordWrap(true);
    }

    int heightForWidth(int lebar) const override {
        const auto ada = tinggi_.constFind(lebar);
        if (ada != tinggi_.cend())
            return ada.value();
        const int h = QLabel::heightForWidth(lebar);
        tinggi_.insert(lebar, h);
        return h;
    }

protected:
    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
            e->type() == QEvent::ContentsRectChange)
            tinggi_.clear();
        QLabel::changeEvent(e);
    }

private:
    mutable QHash<int, int> tinggi_;
};

QLabel *teksBungkus(const QString &isi, qreal ukuran, int bobot, const QColor &warna) {
    return teks(isi, ukuran, bobot, warna, new LabelBungkus(isi));
}

// Lays its items out left to right and wraps them onto further lines.
class TataAlir : public QLayout {
public:
    explicit TataAlir(int jarak)
        : jarak_(jarak) {}
    ~TataAlir() override {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { item_.append(item); }
    int count() const override { return int(item_.size()); }
    QLayoutItem *itemAt(int i) const override { return item_.value(i); }
    QLayoutItem *takeAt(int i) override {
        return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return tata(QRect(0, 0, lebar, 0), false); }
    void setGeometry(const QRect &r) override {
        QLayout::setGeometry(r);
        tata(r, true);
    }
    QSize sizeHint() const override {
        // One line when there is room for it.
        int lebar = 0, tinggi = 0;
        for (const QLayoutItem *item : item_) {
            lebar += item->sizeHint().width() + (lebar ? jarak_ : 0);
            tinggi = qMax(tinggi, item->sizeHint().height());
        }
        return {lebar, tinggi};
    }
    QSize minimumSize() const override {
        QSize s;
        for (const QLayoutItem *item : item_)
            s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    int tata(const QRect &area, bool pasang) const {
        int x = area.x(), y = area.y(), tinggiBaris = 0;
        for (QLayoutItem *item : item_) {
            const QSize s = item->sizeHint();
            if (x > area.x() && x + s.width() > area.right() + 1) {
                x = area.x();
                y += tinggiBaris + jarak_;
                tinggiBaris = 0;
            }
            if (pasang)
                item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + jarak_;
            tinggiBaris = qMax(tinggiBaris, s.height());
        }
        return y + tinggiBaris - area.y();
    }

    QList<QLayoutItem *> item_;
    int jarak_;
};

// One feature of the product on the brand panel; it does nothing when clicked.
class LencanaFitur : public QWidget {
public:
    LencanaFitur(Ikon ikon, const QString &label) {
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(12, 7, 14, 7);
        baris->setSpacing(7);
        baris->addWidget(new LabelIkon(ikon, 17, Qt::white));
        baris->addWidget(teks(label, 13, 600, Qt::white));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(putihAlfa(0.28), 1));
        p.setBrush(putihAlfa(0.16));
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

// The white brand mark: a toothed wheel with the product's initial in its hub.
class LogoPutih : public QWidget {
public:
    LogoPutih() { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF pusat = QRectF(rect()).center();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(LatarTavrik::roda(12, pusat, 26, 31, 16, -0.2));
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(20, 800));
        p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("B"));
    }
};

// The brand gradient; the wheels lie over it in a layer of their own.
class PanelMerek : public QWidget {
public:
    PanelMerek(QVariantAnimation *putar, QWidget *induk)
        : QWidget(induk)
        , latar_(new LatarTavrik(putar, this)) {
        setObjectName(QStringLiteral("panel-merek"));
    }

protected:
    void resizeEvent(QResizeEvent *) override { latar_->setGeometry(rect()); }
    void paintEvent(QPaintEvent *e) override {
        // The gradient runs across only: a band of it, a few rows high, is made once for the
        // width and copied down the panel. A gradient fill of the panel, or one row stretched
        // over it, would be shared out to Qt's thread pool, and the frame would wait for it.
        const qreal rasio = devicePixelRatioF();
        if (pita_.width() != qCeil(width() * rasio) || pita_.devicePixelRatio() != rasio)
            pita_ = pitaGradien(width(), rasio);
        const QRect r = e->rect();
        QPainter p(this);
        for (int y = r.top(); y <= r.bottom(); y += tinggiPita) {
            const int tinggi = std::min(tinggiPita, r.bottom() + 1 - y);
            p.drawImage(QRectF(r.x(), y, r.width(), tinggi), pita_,
                        QRectF(r.x() * rasio, 0, r.width() * rasio, tinggi * rasio));
        }
    }

private:
    static constexpr int tinggiPita = 32;

    static QImage pitaGradien(int lebar, qreal rasio) {
        QImage pita(qCeil(lebar * rasio), qCeil(tinggiPita * rasio),
                    QImage::Format_ARGB32_Premultiplied);
        pita.setDevicePixelRatio(rasio);
        QPainter p(&pita);
        QLinearGradient gradien(0, 0, lebar, 0);
        gradien.setColorAt(0, warna_layar::loginMerahTua);
        gradien.setColorAt(0.5, AppTheme::terpasang().warna.primer);
        gradien.setColorAt(1, warna_layar::loginJinggaTerang);
        p.fillRect(QRectF(QPointF(), pita.deviceIndependentSize()), gradien);
        return pita;
    }

    LatarTavrik *latar_;
    QImage pita_;
};

// The sign-in form's area: the card centred and scrollable, the support link in the
// bottom right corner.
class PanelForm : public QWidget {
public:
    PanelForm(QWidget *isi, QWidget *induk)
        : QWidget(induk) {
        setObjectName(QStringLiteral("panel-form"));
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->addWidget(isi);
    }

    // After the card's fields, so that Tab reaches it last.
    void pasangTautan(QWidget *tautan) {
        tautan_ = tautan;
        tautan_->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        const QSize s = tautan_->sizeHint();
        tautan_->setGeometry(width() - 28 - s.width(), height() - 22 - s.height(), s.width(),
                             s.height());
        tautan_->raise();
    }

private:
    QWidget *tautan_ = nullptr;
};

// A small white spinner, turning while it is shown.
class PemutarKecil : public QWidget {
public:
    explicit PemutarKecil(QWidget *induk)
        : QWidget(induk)
        , putar_(new QVariantAnimation(this)) {
        setFixedSize(20, 20);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        putar_->setStartValue(0.0);
        putar_->setEndValue(360.0);
        putar_->setDuration(900);
        putar_->setLoopCount(-1);
        connect(putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void showEvent(QShowEvent *) override { putar_->start(); }
    void hideEvent(QHideEvent *) override { putar_->stop(); }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        const int mulai = -qRound(putar_->currentValue().toDouble() * 16);
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), mulai, 270 * 16);
    }

private:
    QVariantAnimation *putar_;
};

// A text link: bold, underlined, in the brand red; reachable with Tab.
class TombolTautan : public QAbstractButton {
public:
    explicit TombolTautan(const QString &label) {
        setText(label);
        QFont f = AppTheme::font(13, 700);
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override {
        return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(4, 4);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QColor warna = AppTheme::terpasang().warna.primer;
        p.setPen(isDown() ? warna.darker(120) : warna);
        p.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            p.setPen(QPen(denganAlfa(warna, 0.5), 1, Qt::DotLine));
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
};

QString pesanBantuan(HasilBantuan hasil) {
    switch (hasil) {
    case HasilBantuan::dibuka:
        break;
    case HasilBantuan::modeDesain:
        return QStringLiteral("Mode desain: WhatsApp admin tidak dibuka.");
    case HasilBantuan::nomorKosong:
        return QStringLiteral("Nomor admin belum diatur. Hubungi pengelola BrenvikPOS.");
    case HasilBantuan::gagalMuat:
        return QStringLiteral("Tidak dapat menghubungi server. Periksa koneksi internet.");
    case HasilBantuan::gagalBuka:
        return QStringLiteral("WhatsApp tidak dapat dibuka di komputer ini.");
    }
    return {};
}

// Made in its place: a widget with a sheet of its own that moves is styled again whole.
QLineEdit *kolom(QWidget *induk, const QString &nama, Ikon ikon) {
    auto *kolom = new QLineEdit(induk);
    kolom->setObjectName(nama);
    AppTheme::pasangLembarPada(kolom, AturanLembar::masukan);
    kolom->addAction(bagian_layar::buat(ikon, AppTheme::terpasang().warna.teksRedup, 20),
                     QLineEdit::LeadingPosition);
    return kolom;
}

} // namespace

// ---- LoginScreen ------------------------------------------------------------------

LoginScreen::LoginScreen(QWidget *induk)
    : QWidget(induk)
    , putar_(new QVariantAnimation(this))
    , strip_(bagian_layar::buatStripJendela()) {
    setObjectName(QStringLiteral("halaman-login"));
    putar_->setStartValue(0.0);
    putar_->setEndValue(1.0);
    putar_->setDuration(lamaPutaranMs);
    putar_->setLoopCount(-1);

    auto *tata = new QHBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    tata->addWidget(buatPanelMerek(), 5);
    tata->addWidget(buatPanelForm(), 4);
    // Across both panels, over them.
    strip_->setParent(this);
    // Only the form's fields, button and scroll bar take rules of the style sheet, and the
    // window's controls their tooltips'. Given once the strip is in place: moving a widget
    // with a sheet of its own polishes its whole tree again.
    AppTheme::pasangLembarTip(strip_);

    layanan::pesanSesi().dengar(this, [this] { tampilkanGalat(); });
    tampilkanGalat();
    putar_->start();
    // The link should be ready when it is clicked; what comes of it does not matter here.
    // It is asked for after the first frame: the program's first call to the server sets up
    // TLS, which would hold that frame back for tens of milliseconds.
    setelahFramePertama(this, [] {
        if (!bantuan_api::nomorBantuan().nilai())
            tugas::jalankan(
                []() -> QCoro::Task<void> { co_await bantuan_api::muatNomorBantuan(); }());
    });
}

void LoginScreen::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (identitas_ && !e->spontaneous())
        identitas_->setFocus();
}

void LoginScreen::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    strip_->setGeometry(0, 0, width(), strip_->height());
    strip_->raise();
}

QWidget *LoginScreen::buatPanelMerek() {
    const QColor putih(Qt::white);
    auto *panel = new PanelMerek(putar_, this);
    auto *tata = new QVBoxLayout(panel);
    tata->setContentsMargins(56, 48, 48, 48);
    tata->setSpacing(0);
    tata->addStretch(3);
    tata->addWidget(new LogoPutih);
    tata->addSpacing(20);
    auto *nama = teks(QStringLiteral("Brenvik\nKelvora"), 44, 800, putih);
    nama->setObjectName(QStringLiteral("nama-produk"));
    tata->addWidget(nama);
    tata->addSpacing(16);
    auto *ajakan =
        teksBungkus(QStringLiteral("Work Order, kasir, dan pembelian — semua transaksi bengkel "
                                   "dalam satu layar lebar yang cepat dan rapi."),
                    16.5, 500, putih);
    ajakan->setMaximumWidth(440);
    tata->addWidget(ajakan);
    tata->addSpacing(26);
    auto *lencana = new TataAlir(10);
    lencana->addWidget(new LencanaFitur(Ikon::perbaikan, QStringLiteral("Work Order")));
    lencana->addWidget(new LencanaFitur(Ikon::kasir, QStringLiteral("Kasir")));
    lencana->addWidget(new LencanaFitur(Ikon::riwayat, QStringLiteral("Riwayat")));
    lencana->addWidget(new LencanaFitur(Ikon::belanja, QStringLiteral("Pembelian")));
    tata->addLayout(lencana);
    tata->addStretch(4);
    tata->addWidget(teks(QStringLiteral("Versi %1").arg(QLatin1String(layanan::versiAplikasi)),
                         12.5, 500, putihAlfa(0.7)));
    return panel;
}

QWidget *LoginScreen::buatPanelForm() {
    auto *kartu = new Kartu(AppTheme::kartu(24));
    kartu->setObjectName(QStringLiteral("kartu-login"));
    kartu->setFixedWidth(420);
    // Room for the card's shadows, and for the support link under it.
    QScrollArea *gulir = bagian_layar::gulirTengah(kartu, QMargins(32, 56, 32, 64));
    auto *panel = new PanelForm(gulir, this);
    AppTheme::pasangLembarPada(gulir->verticalScrollBar(), AturanLembar::gulir);
    isiKartu(kartu);
    panel->pasangTautan(buatTautanBantuan());
    return panel;
}

void LoginScreen::isiKartu(QWidget *kartu) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(36, 36, 36, 36);
    tata->setSpacing(0);
    tata->addWidget(new KotakIkon(Ikon::kunciOrang, 46, 24));
    tata->addSpacing(18);
    tata->addWidget(teks(QStringLiteral("Selamat datang kembali"), 24, 800, w.teks));
    tata->addSpacing(6);
    tata->addWidget(
        teksBungkus(QStringLiteral("Masuk dengan akun karyawan bengkel Anda untuk mulai bertugas."),
                    13.5, 400, w.teksRedup));
    tata->addSpacing(24);
    tata->addWidget(buatKolomMasukan(kartu));

    kotakGalat_ = new Kotak(denganAlfa(w.galat, 0.08));
    kotakGalat_->setObjectName(QStringLiteral("login-galat"));
    auto *baris = new QHBoxLayout(kotakGalat_);
    baris->setContentsMargins(12, 10, 12, 10);
    baris->setSpacing(10);
    baris->addWidget(new LabelIkon(Ikon::galat, 18, w.galat), 0, Qt::AlignTop);
    teksGalat_ = teks(QString(), 12.5, 600, w.galat);
    teksGalat_->setObjectName(QStringLiteral("login-galat-teks"));
    teksGalat_->setWordWrap(true);
    teksGalat_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    baris->addWidget(teksGalat_, 1);
    tata->addSpacing(16);
    tata->addWidget(kotakGalat_);

    tombolMasuk_ = new QPushButton(QStringLiteral("Masuk"));
    tombolMasuk_->setObjectName(QStringLiteral("login-masuk"));
    AppTheme::aturJenis(tombolMasuk_, JenisTombol::isi);
    tombolMasuk_->setFixedHeight(48);
    tombolMasuk_->setAutoDefault(false);
    pemutar_ = new PemutarKecil(tombolMasuk_);
    pemutar_->setObjectName(QStringLiteral("login-pemutar"));
    pemutar_->hide();
    auto *tengah = new QHBoxLayout(tombolMasuk_);
    tengah->addWidget(pemutar_, 0, Qt::AlignCenter);
    connect(tombolMasuk_, &QPushButton::clicked, this, [this] { masuk(); });
    tata->addSpacing(20);
    tata->addWidget(tombolMasuk_);
    // Given in its place, as the fields are. While busy it keeps its colour, so that the
    // white spinner on it stays visible.
    AppTheme::pasangLembarPada(
        tombolMasuk_, AturanLembar::tombol,
        QStringLiteral("QPushButton#login-masuk:disabled { background: %1; }")
            .arg(w.primer.name()));
}

QWidget *LoginScreen::buatKolomMasukan(QWidget *kartu) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *bagian = new QWidget(kartu);
    auto *tata = new QVBoxLayout(bagian);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(6);
    if (!layanan::adaServer()) {
        auto *kotak = new Kotak(Aksen::kuning().lembut);
        kotak->setObjectName(QStringLiteral("login-mode-desain"));
        auto *baris = new QHBoxLayout(kotak);
        baris->setContentsMargins(14, 12, 14, 12);
        baris->addWidget(
            teksBungkus(QStringLiteral("Mode desain (data tiruan): tekan Masuk untuk lanjut."), 13,
                        600, w.peringatan));
        tata->addWidget(kotak);
        return bagian;
    }
    const auto label = [&](const QString &isi) {
        tata->addWidget(teks(isi, 12.5, 600, w.teksKedua));
    };
    label(QStringLiteral("Nomor HP / username"));
    identitas_ = kolom(bagian, QStringLiteral("login-identitas"), Ikon::orang);
    setFocusProxy(identitas_); // whoever hands the login the focus hands it to the identity
    tata->addWidget(identitas_);
    tata->addSpacing(10);
    label(QStringLiteral("Kata sandi"));
    sandi_ = kolom(bagian, QStringLiteral("login-sandi"), Ikon::gembok);
    mata_ = sandi_->addAction(QIcon(), QLineEdit::TrailingPosition);
    mata_->setObjectName(QStringLiteral("login-mata"));
    connect(mata_, &QAction::triggered, this, [this] { aturSandiTersembunyi(!sandiTersembunyi_); });
    tata->addWidget(sandi_);
    aturSandiTersembunyi(true);

    connect(identitas_, &QLineEdit::returnPressed, this, [this] { sandi_->setFocus(); });
    connect(sandi_, &QLineEdit::returnPressed, this, [this] { masuk(); });
    return bagian;
}

QWidget *LoginScreen::buatTautanBantuan() {
    const Palet &w = AppTheme::terpasang().warna;
    auto *baris = new QWidget;
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(6);
    tata->addWidget(new LabelIkon(Ikon::bantuan, 18, w.teksRedup));
    tata->addWidget(teks(QStringLiteral("Butuh bantuan? "), 13, 500, w.teksRedup));
    auto *tautan = new TombolTautan(QStringLiteral("Hubungi admin"));
    tautan->setObjectName(QStringLiteral("hubungi-admin"));
    connect(tautan, &QAbstractButton::clicked, this, [this] { tugas::jalankan(hubungiAdmin()); });
    tata->addWidget(tautan);
    return baris;
}

void LoginScreen::aturSandiTersembunyi(bool tersembunyi) {
    sandiTersembunyi_ = tersembunyi;
    sandi_->setEchoMode(tersembunyi ? QLineEdit::Password : QLineEdit::Normal);
    mata_->setIcon(bagian_layar::buat(tersembunyi ? Ikon::mata : Ikon::mataCoret,
                                      AppTheme::terpasang().warna.teksRedup, 20));
    mata_->setToolTip(tersembunyi ? QStringLiteral("Tampilkan") : QStringLiteral("Sembunyikan"));
}

void LoginScreen::aturSibuk(bool sibuk) {
    sibuk_ = sibuk;
    // A disabled button hands its focus on to the next widget, the support link;
    // the password field is where a refused attempt is put right.
    if (sibuk && tombolMasuk_->hasFocus())
        sandi_->setFocus();
    tombolMasuk_->setEnabled(!sibuk);
    tombolMasuk_->setText(sibuk ? QString() : QStringLiteral("Masuk"));
    pemutar_->setVisible(sibuk);
}

void LoginScreen::aturGalat(std::optional<QString> galat) {
    galat_ = std::move(galat);
    tampilkanGalat();
}

void LoginScreen::tampilkanGalat() {
    const std::optional<QString> &pesan = galat_ ? galat_ : layanan::pesanSesi().nilai();
    teksGalat_->setText(pesan.value_or(QString()));
    kotakGalat_->setVisible(pesan.has_value());
}

void LoginScreen::masuk() {
    if (layanan::adaServer()) {
        tugas::jalankan(masukLewatServer());
        return;
    }
    try {
        layanan::masukModeDesain();
    } catch (const ApiException &e) {
        aturGalat(pesan_galat::teks(e));
    }
}

QCoro::Task<void> LoginScreen::masukLewatServer() {
    if (sibuk_)
        co_return;
    const QString identitas = identitas_->text();
    const QString sandi = sandi_->text();
    if (identitas.trimmed().isEmpty() || sandi.isEmpty()) {
        aturGalat(QStringLiteral("Isi nomor HP/username dan kata sandi."));
        co_return;
    }
    aturSibuk(true);
    aturGalat(std::nullopt);
    QPointer<LoginScreen> layar(this);
    std::optional<QString> ditolak;
    try {
        co_await layanan::masukLewatApi(identitas, sandi);
    } catch (const ApiException &e) {
        ditolak = pesan_galat::teks(e);
    } catch (...) {
        if (layar)
            aturSibuk(false);
        throw;
    }
    if (!layar)
        co_return;
    if (ditolak)
        aturGalat(ditolak);
    aturSibuk(false);
}

QCoro::Task<void> LoginScreen::hubungiAdmin() {
    QPointer<LoginScreen> layar(this);
    const HasilBantuan hasil = co_await bantuan_api::bukaBantuanWhatsapp();
    if (!layar || hasil == HasilBantuan::dibuka)
        co_return;
    notis::tampilkan(this, {.judul = pesanBantuan(hasil), .lebar = 420});
}

// ---- LatarTavrik ------------------------------------------------------------------

namespace {
constexpr qreal pi = std::numbers::pi;
constexpr int gigiBesar = 26;
constexpr int gigiKecil = 11;
constexpr qreal arahRodaKecil = pi + 0.1;

// One wheel of the panel: its place, shape and colours, a ring inside it (none at 0), and its
// rotation for the large wheel's turn `a`.
struct RodaLatar {
    int gigi;
    QPointF pusat;
    qreal jariAkar, jariUjung, jariLubang;
    QColor isi, garis;
    qreal tebal;
    qreal jariCincin;
    qreal (*rotasi)(qreal a);

    // Everything the wheel paints lies inside this circle around its centre.
    qreal jangkauan() const { return jariUjung + tebal / 2 + 1; }
    QRectF kotak() const {
        const qreal j = jangkauan();
        return {pusat - QPointF(j, j), QSizeF(2 * j, 2 * j)};
    }
    // One tooth's turn: the wheel turned by it looks as before.
    qreal langkah() const { return 2 * pi / gigi; }
    // What an image of the wheel must hold to be drawn turned by up to one tooth in a panel
    // of `ukuran`: the part of the wheel inside the panel, and all that turns into it. The
    // large wheel lies mostly outside the panel; its image holds a third of it.
    QRectF kotakGambar(QSizeF ukuran) const {
        const QRectF terlihat = kotak() & QRectF(QPointF(), ukuran);
        if (terlihat.isEmpty())
            return {};
        // A corner turned between two of these angles strays from their boxes by a small
        // fraction of a pixel; the image's whole device pixels cover that.
        constexpr int irisan = 16;
        QRectF hasil = terlihat;
        for (int k = 1; k <= irisan; ++k) {
            QTransform t;
            t.translate(pusat.x(), pusat.y());
            t.rotateRadians(-langkah() * k / irisan);
            t.translate(-pusat.x(), -pusat.y());
            hasil |= t.mapRect(terlihat);
        }
        return hasil & kotak();
    }
};

// The large wheel, the small one in mesh with it, and the one in the top left corner, in the
// order they are painted.
std::array<RodaLatar, 3> rodaLatar(QSizeF ukuran) {
    const qreal w = ukuran.width(), h = ukuran.height();
    const QPointF pusat1(0.93 * w, 0.97 * h);
    const qreal r1 = 0.46 * h;
    const qreal r2 = gigiKecil * r1 / gigiBesar;
    const qreal jarak = 0.95 * r1 + 0.94 * r2;
    const QPointF pusat2 =
        pusat1 + QPointF(std::cos(arahRodaKecil) * jarak, std::sin(arahRodaKecil) * jarak);
    const qreal r3 = 0.2 * h;
    return {{{gigiBesar, pusat1, 0.9 * r1, r1, 0.22 * r1,
              denganAlfa(warna_layar::loginMerahGelapRoda, 0.22), putihAlfa(0.16), 1.6, 0.62 * r1,
              [](qreal a) { return a; }},
             {gigiKecil, pusat2, 0.88 * r2, r2, 0.28 * r2, putihAlfa(0.09), putihAlfa(0.20), 1.2, 0,
              &LatarTavrik::rotasiRodaKecil},
             {18, QPointF(0.04 * w, 0.06 * h), 0.89 * r3, r3, 0.24 * r3, putihAlfa(0.07),
              putihAlfa(0.15), 1.2, 0, [](qreal a) { return -1.4 * a; }}}};
}

void gambarRoda(QPainter &p, const RodaLatar &r, qreal rotasi) {
    p.setBrush(r.isi);
    p.setPen(QPen(r.garis, r.tebal));
    p.drawPath(LatarTavrik::roda(r.gigi, r.pusat, r.jariAkar, r.jariUjung, r.jariLubang, rotasi));
    if (r.jariCincin > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(putihAlfa(0.10), 1));
        p.drawEllipse(r.pusat, r.jariCincin, r.jariCincin);
    }
}

void gambarTitik(QPainter &p, QSizeF ukuran) {
    p.setPen(Qt::NoPen);
    p.setBrush(putihAlfa(0.10));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            p.drawEllipse(QPointF(0.45 * ukuran.width() + 16 * i, 0.1 * ukuran.height() + 16 * j),
                          1.6, 1.6);
}
} // namespace

LatarTavrik::LatarTavrik(QVariantAnimation *putar, QWidget *induk)
    : QWidget(induk)
    , putar_(putar) {
    setObjectName(QStringLiteral("latar-tavrik"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(putar_, &QVariantAnimation::valueChanged, this, [this] { update(wilayahRoda_); });
    // Ordered once the first frame is out: the images take a pool thread for several
    // milliseconds, and that frame's own large fills are handed to the same two threads, so it
    // would wait for them although it does not show the wheels.
    setelahFramePertama(this, [this] {
        bolehPesan_ = true;
        if (isVisible())
            pesanGambarRoda();
    });
}

QPainterPath LatarTavrik::roda(int gigi, QPointF pusat, qreal jariAkar, qreal jariUjung,
                               qreal jariLubang, qreal rotasi) {
    const qreal langkah = 2 * pi / gigi;
    const auto titik = [&](qreal sudut, qreal jari) {
        return pusat + QPointF(std::cos(sudut) * jari, std::sin(sudut) * jari);
    };
    QPainterPath jalur;
    jalur.setFillRule(Qt::OddEvenFill);
    for (int i = 0; i < gigi; ++i) {
        const qreal a = i * langkah + rotasi;
        const QPointF awal = titik(a, jariAkar);
        if (i == 0)
            jalur.moveTo(awal);
        else
            jalur.lineTo(awal);
        jalur.lineTo(titik(a + 0.16 * langkah, jariUjung));
        jalur.lineTo(titik(a + 0.5 * langkah, jariUjung));
        jalur.lineTo(titik(a + 0.66 * langkah, jariAkar));
        jalur.lineTo(titik(a + 0.83 * langkah, jariAkar));
    }
    jalur.closeSubpath();
    jalur.addEllipse(pusat, jariLubang, jariLubang);
    return jalur;
}

qreal LatarTavrik::rotasiRodaKecil(qreal a) {
    const qreal phi = arahRodaKecil;
    return phi + pi - (2 * pi / gigiKecil) * (1.16 - (phi - a) / (2 * pi / gigiBesar));
}

void LatarTavrik::lukis(QPainter &p, QSizeF ukuran, qreal t) {
    const qreal a = 2 * pi * t;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const RodaLatar &r : rodaLatar(ukuran))
        gambarRoda(p, r, r.rotasi(a));
    gambarTitik(p, ukuran);
    p.restore();
}

void LatarTavrik::paintEvent(QPaintEvent *) {
    pesanGambarRoda();
    // A frame does not wait for the wheels: until their images are made (ordered after the
    // layer's first frame, a few milliseconds later) the panel is painted without them, and the
    // animation's next tick brings them.
    if (pesanan_.valid() && pesanan_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        gambarRoda_ = pesanan_.get();
    QPainter p(this);
    const qreal a = 2 * pi * putar_->currentValue().toDouble();
    const std::array<RodaLatar, 3> semua = rodaLatar(size());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < semua.size() && i < gambarRoda_.size(); ++i) {
        const RodaTersimpan &g = gambarRoda_[i];
        // Turned by less than a tooth from how the image has it, which is the same.
        const qreal langkah = semua[i].langkah();
        const qreal beda = semua[i].rotasi(a) - g.rotasi;
        p.save();
        p.translate(semua[i].pusat);
        p.rotate(qRadiansToDegrees(beda - langkah * std::floor(beda / langkah)));
        p.translate(-semua[i].pusat);
        p.drawImage(g.asal, g.gambar);
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing);
    gambarTitik(p, size());
}

// Each image's corner on a whole device pixel: turned by nothing, a wheel lands on the pixels
// its outline would have covered.
LatarTavrik::GambarRoda LatarTavrik::buatGambarRoda(QSize ukuran, qreal rasio, qreal a) {
    GambarRoda hasil;
    for (const RodaLatar &r : rodaLatar(ukuran)) {
        const QRectF kotak = r.kotakGambar(ukuran);
        if (kotak.isEmpty()) {
            hasil.push_back({QImage(), QPointF(), r.rotasi(a)});
            continue;
        }
        const QPointF asal(std::floor(kotak.x() * rasio) / rasio,
                           std::floor(kotak.y() * rasio) / rasio);
        QImage gambar(qCeil((kotak.right() - asal.x()) * rasio) + 1,
                      qCeil((kotak.bottom() - asal.y()) * rasio) + 1,
                      QImage::Format_ARGB32_Premultiplied);
        gambar.setDevicePixelRatio(rasio);
        gambar.fill(Qt::transparent);
        QPainter p(&gambar);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-asal);
        gambarRoda(p, r, r.rotasi(a));
        p.end();
        hasil.push_back({std::move(gambar), asal, r.rotasi(a)});
    }
    return hasil;
}

// The images are made on one of Qt's pool threads: here Qt would hand over a few rows of the
// outlines at a time to further threads and wait for each. Ordered when the layer shows or
// takes a new size, from its first frame on.
void LatarTavrik::pesanGambarRoda() {
    if (!bolehPesan_)
        return;
    const qreal rasio = devicePixelRatioF();
    if (ukuranGambar_ == size() && rasioGambar_ == rasio)
        return;
    ukuranGambar_ = size();
    rasioGambar_ = rasio;
    // The images of the previous size stay until these come: while the window is dragged to a
    // new size the wheels lag a frame behind rather than blink.
    pesanan_ =
        tugas::diKolam([ukuran = size(), rasio, a = 2 * pi * putar_->currentValue().toDouble()] {
            return buatGambarRoda(ukuran, rasio, a);
        });
}

void LatarTavrik::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    wilayahRoda_ = QRegion();
    for (const RodaLatar &r : rodaLatar(size()))
        wilayahRoda_ += r.kotak().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (isVisible())
        pesanGambarRoda();
}

void LatarTavrik::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    pesanGambarRoda();
}

// The images take a megabyte or two: they are made again when the screen comes back.
void LatarTavrik::hideEvent(QHideEvent *e) {
    QWidget::hideEvent(e);
    pesanan_ = {};
    gambarRoda_ = {};
    ukuranGambar_ = QSize();
}
