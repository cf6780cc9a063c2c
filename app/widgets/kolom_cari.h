#pragma once
// The search field above a list: a card 36 high (the card look at corner radius 12),
// no wider than its maximum width, holding a grey search icon, a borderless one-line
// text field and an optional trailing widget (a filter button, a key hint).
//
// The screen owns the search text: it reads and sets it through medan() (setting it
// in code sends no signal), focuses the field with medan()->setFocus(), and searches
// when cariDiminta arrives, a short wait after the last key so that a search does
// not run per key:
//
//     auto *cari = new KolomCari(QStringLiteral("Cari kode atau nama toko"), 300, this);
//     connect(cari, &KolomCari::cariDiminta, this, [this](const QString &q) { muat(q); });

#include "theme/app_theme.h"

#include <QPointer>
#include <QTimer>
#include <chrono>

class QHBoxLayout;
class QLineEdit;

class KolomCari : public Kartu {
    Q_OBJECT
public:
    // The wait between the last key and cariDiminta.
    static constexpr std::chrono::milliseconds tundaBaku{350};

    KolomCari(const QString &hint, int maxWidth, QWidget *induk = nullptr);

    // The text field; its text is the search text.
    QLineEdit *medan() const { return medan_; }
    // Places `trailing` after the text field (the card takes ownership); null removes it.
    void aturTrailing(QWidget *trailing);
    QWidget *trailing() const { return trailing_; }
    // Another wait between the last key and cariDiminta.
    void aturTunda(std::chrono::milliseconds tunda);
    // Empties the field as the user's own edit would: diubah now, cariDiminta after the
    // wait (a clear icon beside the text).
    void kosongkanTeks();

Q_SIGNALS:
    // Every edit by the user, with the new text.
    void diubah(const QString &teks);
    // The user has stopped typing for the wait; the text as it stands. A text set in
    // code meanwhile cancels the pending request.
    void cariDiminta(const QString &teks);

private:
    QHBoxLayout *baris_;
    QLineEdit *medan_;
    QPointer<QWidget> trailing_;
    QTimer tunda_;
    QString teksDiubah_;
};
