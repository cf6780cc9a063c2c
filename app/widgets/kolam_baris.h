#pragma once
// The rows of a list kept from one fill to the next: a list that changes shows its first
// rows with new values, so reloads, paging and filters build no widgets once the rows of
// one page exist. Making a widget under the application's style sheet (creating, polishing,
// first layout) costs far more than giving an existing one new texts.

#include <QBoxLayout>
#include <QLayout>
#include <QList>
#include <QWidget>

template <typename T> class KolamBaris {
public:
    // Whether a row's name is its record's (given by `atur`, dropped when the row hides, so
    // that nothing looking a record's row up finds a stale one) or the row's own.
    enum class Nama { milikIsi, milikBaris };

    // Rows go into `tata`; in a box layout from index `awal` on (before whatever follows
    // them, a stretch say), elsewhere at its end.
    explicit KolamBaris(QLayout *tata, Nama nama = Nama::milikIsi, int awal = 0)
        : tata_(tata)
        , nama_(nama)
        , awal_(awal) {}

    // Shows `n` rows: `buat(induk)` makes a row when there are fewer, `atur(baris, i)` gives
    // row i its values. Rows beyond `n` hide.
    // Rows that keep their values and their place are not painted again: updates are held
    // back only while several rows are made (enabling them again repaints the whole list).
    // One row made, a page of a list of pages, is one step: holding updates back would only
    // cost a pass over every widget in the list, twice, each time the list grows.
    template <typename Buat, typename Atur> void tampilkan(qsizetype n, Buat buat, Atur atur) {
        QWidget *induk = tata_->parentWidget();
        const bool tahan = n - baris_.size() > 1;
        // Refilled in one go, without a repaint of each step. Updates turned off by the
        // widget's owner stay off; off only through a parent (one refilling a list of such
        // lists), they come back with the parent's, so nothing here may turn them off for good.
        const bool matiSendiri = induk->testAttribute(Qt::WA_ForceUpdatesDisabled);
        if (tahan)
            induk->setUpdatesEnabled(false);
        while (baris_.size() < n)
            tambah(buat(induk));
        for (qsizetype i = 0; i < baris_.size(); ++i) {
            T *b = baris_[i];
            if (i < n) {
                atur(b, i);
                b->setVisible(true);
            } else if (!b->isHidden()) {
                b->hide();
                if (nama_ == Nama::milikIsi)
                    b->setObjectName(QString());
            }
        }
        tampil_ = n;
        if (tahan && !matiSendiri)
            induk->setUpdatesEnabled(true);
    }

    // The rows shown, top to bottom.
    QList<T *> tampil() const { return baris_.first(tampil_); }

private:
    void tambah(T *b) {
        auto *kotak = qobject_cast<QBoxLayout *>(tata_);
        if (!kotak) {
            tata_->addWidget(b);
        } else {
            const int i = baris_.isEmpty() ? awal_ : kotak->indexOf(baris_.last()) + 1;
            kotak->insertWidget(i, b);
        }
        baris_.append(b);
    }

    QLayout *tata_;
    Nama nama_;
    int awal_;
    QList<T *> baris_;
    qsizetype tampil_ = 0;
};
