#pragma once
// A number field with a grey prefix ("Rp ") or suffix ("%") painted inside its frame:
// the amounts and percentages of the dialogs.

#include <QLineEdit>

class KolomAngka : public QLineEdit {
    Q_OBJECT
public:
    KolomAngka(qreal ukuran, int bobot, QWidget *induk = nullptr);

    // The prefix and suffix shown; an empty one takes no room.
    void aturHiasan(const QString &awalan, const QString &akhiran);
    // A click into the field selects all of it, so that typing replaces the value.
    void aturPilihSemuaSaatKlik() { pilihSemua_ = true; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    static constexpr int jarakAkhiran = 6;
    QString awalan_;
    QString akhiran_;
    bool pilihSemua_ = false;
};
