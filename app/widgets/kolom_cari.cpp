/*
 * Turns the edits of a text field into two signals: one at once, and one when a single-shot timer
 * runs out that every new edit starts again. The text of the last edit is remembered, so that a
 * change made in code can be told from the user's and cancel the waiting search.
 */
#include "widgets/kolom_cari.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int tinggi = 36;
constexpr qreal radiusKartu = 12;
constexpr int ukuranIkon = 18;

// A magnifier in the hint colour.
class IkonCari : public QWidget {
public:
    explicit IkonCari(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(ukuranIkon, ukuranIkon);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::terpasang().warna.petunjuk, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(7.5, 7.5), 5, 5);
        p.drawLine(QPointF(11.3, 11.3), QPointF(15.5, 15.5));
    }
};

} // namespace

KolomCari::KolomCari(const QString &hint, int maxWidth, QWidget *induk)
    : Kartu(AppTheme::kartu(radiusKartu), induk)
    , baris_(new QHBoxLayout(this))
    , medan_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("kolom-cari"));
    setFixedHeight(tinggi);
    setMaximumWidth(maxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    baris_->setContentsMargins(12, 0, 8, 0);
    baris_->setSpacing(10);
    baris_->addWidget(new IkonCari(this));
    medan_->setObjectName(QStringLiteral("kolom-cari-medan"));
    medan_->setProperty("gaya", QStringLiteral("polos"));
    medan_->setFrame(false);
    medan_->setPlaceholderText(hint);
    medan_->setFont(AppTheme::font(12.5));
    baris_->addWidget(medan_, 1);

    tunda_.setSingleShot(true);
    tunda_.setInterval(tundaBaku);
    connect(medan_, &QLineEdit::textEdited, this, [this](const QString &teks) {
        teksDiubah_ = teks;
        tunda_.start();
        Q_EMIT diubah(teks);
    });
    // Whichever of the two signals of an edit comes first, a text that differs from the
    // last edited one was set in code.
    connect(medan_, &QLineEdit::textChanged, this, [this](const QString &teks) {
        // With "ab" typed and "xyz" then set in code, the texts differ and the wait ends without a
        // search. After a user's edit they are equal, or the edit handler starts the timer again.
        if (teks != teksDiubah_)
            tunda_.stop();
    });
    connect(&tunda_, &QTimer::timeout, this, [this] { Q_EMIT cariDiminta(medan_->text()); });
}

void KolomCari::aturTrailing(QWidget *trailing) {
    // Deleting the old widget also takes it out of the row. The guarded pointer is null if the
    // widget was destroyed elsewhere, and deleting null does nothing.
    delete trailing_;
    trailing_ = trailing;
    if (trailing_)
        baris_->addWidget(trailing_);
}

void KolomCari::aturTunda(std::chrono::milliseconds tunda) {
    // A wait already running starts over with the new length.
    tunda_.setInterval(tunda);
}

void KolomCari::kosongkanTeks() {
    // Clearing in code sends no textEdited, so the steps of the edit handler are repeated here by
    // hand. They run even when the field was already empty.
    teksDiubah_.clear();
    medan_->clear();
    tunda_.start();
    Q_EMIT diubah(QString());
}
