#pragma once
// Shared by the new-work-order dialog's test programs (design and server mode): the dialog
// opened over a window of an office PC's size, its parts by name, typing and clicking.

#include "models/work_order.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "support/widget_uji.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <memory>
#include <optional>

namespace uji {

class DialogWoBaruUji {
protected:
    // The dialog's result once it has closed.
    struct Hasil {
        bool selesai = false;
        std::optional<WorkOrder> wo;
        std::optional<QString> temuan;
    };

    std::unique_ptr<QWidget> jendela;
    std::shared_ptr<Hasil> hasil;

    bool bukaJendela() { return jendelaAktif(jendela, {1366, 800}); }

    QWidget *isi() const { return dialog_standar::isiTeratas(jendela.get()); }
    // The child of that name, shown or not; a missing one ends the program.
    template <typename T = QWidget> T *anak(const QString &nama) const {
        T *w = isi() ? isi()->findChild<T *>(nama) : nullptr;
        if (!w)
            qFatal("tidak ada %s", qPrintable(nama));
        return w;
    }
    // The shown widgets of that name, top to bottom.
    template <typename T = QAbstractButton> QList<T *> tampil(const QString &nama) const {
        return semuaTampil<T>(isi(), nama);
    }
    // Whether the part of that name is made and shown (lines and cards that have had
    // nothing to show are not made).
    bool tampak(const QString &nama) const {
        const QWidget *w = isi() ? isi()->findChild<QWidget *>(nama) : nullptr;
        return w && w->isVisibleTo(isi());
    }
    QAbstractButton *tombol(const QString &nama, const QString &teks) const {
        for (QAbstractButton *b : tampil(nama))
            if (b->text() == teks)
                return b;
        return nullptr;
    }
    static void klik(QWidget *w) {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    void ketik(const QString &nama, const QString &teks) {
        QWidget *w = anak(nama);
        w->setFocus();
        QTest::keyClicks(w, teks);
    }
    // The status line under the save button, "" while it is hidden.
    QString status() const {
        auto *l = anak<QLabel>(QStringLiteral("status-wo-baru"));
        return l->isVisibleTo(isi()) ? l->text() : QString();
    }
    void buka(std::optional<QString> platAwal = {}) {
        hasil = std::make_shared<Hasil>();
        [](QCoro::Task<std::optional<dialog_wo_baru::WoTersimpan>> t,
           std::shared_ptr<Hasil> h) -> QCoro::Task<void> {
            const std::optional<dialog_wo_baru::WoTersimpan> r = co_await std::move(t);
            if (r) {
                h->wo = r->wo;
                h->temuan = r->temuan;
            }
            h->selesai = true;
        }(dialog_wo_baru::tampilkanWoBaru(jendela.get(), std::move(platAwal)), hasil);
        QVERIFY(isi());
    }
};

} // namespace uji
