/*
 * Asks one question that is answered with free text and sends the answer while the dialog stays
 * open. A Tanya supplies the wording, the starting text and whether blank is allowed; the card
 * lays this out around a field that grows with its content. Enter confirms only in a one-line
 * field: the field declines the key and the card picks it up. The base card reads the answer
 * through isi() and the permission to send it through boleh().
 */
#include "screens/work_order/dialog_tanya.h"

#include "screens/bagian_layar.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace dialog_tanya {

namespace {

using kartu_kirim::KartuIsi;
using kartu_kirim::KirimIsi;
using kartu_kirim::lebarTanya;
using kartu_kirim::paragraf;
using kartu_kirim::Penutup;
using rakit::palet;

// A text field of `baris` lines that grows with its text up to `baris` + 3 lines.
class KolomTeks : public QPlainTextEdit {
public:
    KolomTeks(int baris, QWidget *induk)
        : QPlainTextEdit(induk)
        , baris_(baris) {
        setObjectName(QStringLiteral("teks"));
        // Tab moves on to the next control instead of typing a tab character into the answer.
        setTabChangesFocus(true);
        setFont(AppTheme::font(14));
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { aturTinggi(); });
        aturTinggi();
    }

protected:
    // The style sheet that pads the field may reach it only when the dialog is laid into the
    // window (the program styles its parts): measured before, it kept a strip of its line.
    void changeEvent(QEvent *e) override {
        QPlainTextEdit::changeEvent(e);
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
            aturTinggi();
    }
    void keyPressEvent(QKeyEvent *e) override {
        // One line: Enter confirms, as in a one-line field.
        if (baris_ == 1 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            // An ignored key event travels on to the parent widget, where
            // DialogTanya::keyPressEvent() turns it into a confirmation. Accepting it here would
            // make Enter do nothing.
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    void aturTinggi() {
        // The style sheet's border and padding are part of the margins only once polished.
        ensurePolished();
        // A plain text document reports its height in lines, not pixels. With baris_ = 1 the field
        // shows 1 to 4 lines, with baris_ = 3 it shows 3 to 6; beyond that the scroll bar takes
        // over.
        const int garis =
            std::clamp(static_cast<int>(document()->size().height()), baris_, baris_ + 3);
        const int tinggiBaris = fontMetrics().lineSpacing();
        const QMargins m = contentsMargins();
        // Lines become pixels here: text height, then the style sheet's margins, then the
        // document's own margin above and below.
        setFixedHeight(garis * tinggiBaris + m.top() + m.bottom() +
                       2 * static_cast<int>(document()->documentMargin()) + 4);
    }

    int baris_;
};

class DialogTanya : public KartuIsi {
public:
    DialogTanya(const Tanya &t, Penutup<QString> penutup, KirimIsi kirim)
        : KartuIsi(lebarTanya, QStringLiteral("dialog-tanya"), std::move(penutup), std::move(kirim))
        , wajib_(t.wajib) {
        const Palet &w = palet();
        tambahJudul(t.judul);
        if (t.catatan) {
            auto *kotak =
                new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama, this);
            kotak->setObjectName(QStringLiteral("catatan-tanya"));
            auto *isi = new QVBoxLayout(kotak);
            isi->setContentsMargins(12, 10, 12, 10);
            isi->addWidget(paragraf(*t.catatan, 12.5, 500, Aksen::hijau().tua, kotak));
            tata_->addWidget(kotak);
            tata_->addSpacing(12);
        }
        const QString label = t.wajib ? t.label + QStringLiteral(" (wajib)") : t.label;
        tata_->addWidget(
            rakit::label(label, 12.5, 600, w.teksKedua, this, QStringLiteral("label")));
        tata_->addSpacing(6);
        teks_ = new KolomTeks(t.baris, this);
        teks_->setPlaceholderText(t.petunjuk);
        // The starting text is set before textChanged is connected to segarkan(), so the explicit
        // call at the end of the constructor does the first refresh.
        teks_->setPlainText(t.awal);
        teks_->moveCursor(QTextCursor::End);
        tata_->addWidget(teks_);
        tambahKaki(teks_, t.tombol);
        connect(teks_, &QPlainTextEdit::textChanged, this, [this] { segarkan(); });
        segarkan();
        teks_->setFocus();
    }

protected:
    // In a field of several lines the editor uses Enter for a new line, so the key gets here only
    // from a one-line field or from another child that leaves it unhandled.
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            konfirmasi();
            return;
        }
        KartuIsi::keyPressEvent(e);
    }
    QString isi() const override { return teks_->toPlainText(); }
    // Blanks alone do not count as a required answer: "   " trims to nothing and is refused. The
    // trimming is for this test only; isi() gives the text as typed.
    bool boleh() const override { return !wajib_ || !teks_->toPlainText().trimmed().isEmpty(); }

private:
    bool wajib_;
    KolomTeks *teks_ = nullptr;
};

} // namespace

QCoro::Task<void> tanyaTeks(QWidget *konteks, Tanya t, KirimIsi kirim) {
    // The builder keeps its own copies of the question and the sender, and passes copies on, since
    // a lambda that is not mutable cannot move out of its captures.
    dialog_standar::Pembangun<QString> bangun = [t, kirim](Penutup<QString> penutup) {
        return new DialogTanya(t, std::move(penutup), kirim);
    };
    co_await dialog_standar::tampilDialog<QString>(konteks, std::move(bangun),
                                                   kartu_kirim::opsiKirim);
}

} // namespace dialog_tanya
