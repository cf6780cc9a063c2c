// Qt's own dialogs in Indonesian: the system print dialog (collapsed, with its options and its
// properties window) and the photo file dialog, opened the way the application opens them, read
// in Indonesian: none of the texts Qt gives them shows in English. The printer's own texts
// (its driver's options and paper names) are the printer's, not Qt's, and stay as they are.

#include "platform/cetak_sistem.h"
#include "platform/pemilih_foto.h"
#include "platform/terjemahan_qt.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

using namespace uji;

namespace {

// Every text a user can read in `akar`: window titles, labels, buttons, group titles, tabs (all
// of them, each page with its controls), drop-down entries, column heads and tooltips of what is
// shown.
void kumpulkan(QWidget *akar, QWidget *w, QSet<QString> &teks) {
    if (!w->isVisibleTo(akar) && w != akar)
        return;
    const auto tambah = [&](const QString &t) {
        if (!t.isEmpty())
            teks.insert(t);
    };
    tambah(w->toolTip());
    if (w->isWindow())
        tambah(w->windowTitle());
    if (auto *l = qobject_cast<QLabel *>(w))
        tambah(l->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        tambah(b->text());
    if (auto *m = qobject_cast<QMenu *>(w))
        for (const QAction *a : m->actions())
            tambah(a->text().section(u'\t', 0, 0)); // without its shortcut
    if (auto *g = qobject_cast<QGroupBox *>(w))
        tambah(g->title());
    if (auto *c = qobject_cast<QComboBox *>(w))
        for (int i = 0; i < c->count(); ++i)
            tambah(c->itemText(i));
    if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
        for (int i = 0; i < h->count(); ++i)
            tambah(h->model()->headerData(i, h->orientation()).toString());
    if (auto *t = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            tambah(t->tabText(i));
            kumpulkan(t->widget(i), t->widget(i), teks); // shown or not
        }
        return;
    }
    for (QWidget *anak : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        kumpulkan(akar, anak, teks);
}

QSet<QString> teksTampil(QWidget *akar) {
    QSet<QString> teks;
    kumpulkan(akar, akar, teks);
    return teks;
}

template <typename T> QCoro::Task<void> abaikanHasil(QCoro::Task<T> tugas) {
    co_await std::move(tugas);
}

// A dialog of type D that `buka` opens over a window holding the focus, as the application's
// window does; closed (as cancelled) when this goes.
template <typename D> struct DialogTerbuka {
    std::unique_ptr<QWidget> jendela;
    std::shared_ptr<bool> selesai;
    QPointer<D> dialog;

    explicit DialogTerbuka(const std::function<QCoro::Task<void>()> &buka) {
        if (!jendelaAktif(jendela, {1100, 700}))
            return;
        selesai = mulaiLepas(buka());
        putarSampai([&] {
            dialog = jendela->findChild<D *>();
            return dialog && dialog->isVisible();
        });
    }
    ~DialogTerbuka() {
        if (!dialog)
            return;
        dialog->reject();
        putarSampai([&] { return *selesai; });
    }
};

// What a dialog shows, with the texts of its accept and cancel buttons.
struct TeksDialog {
    QSet<QString> semua;
    QString terima, batal;
    QString opsi, properti; // the print dialog's
    QStringList terpotong;  // its buttons narrower than their text

    TeksDialog(QDialog *dialog, QDialogButtonBox::StandardButton tombolTerima)
        : semua(teksTampil(dialog)) {
        const auto *tombol = dialog->findChild<QDialogButtonBox *>();
        terima = tombol->button(tombolTerima)->text();
        batal = tombol->button(QDialogButtonBox::Cancel)->text();
    }
    TeksDialog() = default;
};

// The texts of the photo file dialog as the purchase dialog opens it, with the edit menu of its
// file name field.
TeksDialog bukaDialogFoto() {
    const DialogTerbuka<QFileDialog> terbuka(
        [] { return abaikanHasil(pemilih_foto::pilih(SumberFoto::galeri)); });
    QFileDialog *dialog = terbuka.dialog;
    if (!dialog)
        return {};
    TeksDialog hasil(dialog, QDialogButtonBox::Open);
    {
        // A child of the field: gone before the dialog is.
        const std::unique_ptr<QMenu> menu(
            dialog->findChild<QLineEdit *>()->createStandardContextMenu());
        hasil.semua += teksTampil(menu.get());
    }
    return hasil;
}

// The texts of the print dialog as a print with the dialog opens it: collapsed, then with its
// options, then its properties window.
TeksDialog bukaDialogCetak() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Struk TRX-1"));
    printer.setPageSize(QPageSize(QPageSize::A5));
    const DialogTerbuka<QPrintDialog> terbuka(
        [&] { return abaikanHasil(cetak_sistem::tanyaDialog(printer)); });
    QPrintDialog *dialog = terbuka.dialog;
    if (!dialog)
        return {};
    TeksDialog hasil(dialog, QDialogButtonBox::Ok);
    // Each state laid out as the event loop does before its next frame: what is pending
    // delivered until the dialog's size settles (it grows to hold what was shown).
    const auto catatTerpotong = [&] {
        for (QSize dulu; dulu != dialog->size();) {
            dulu = dialog->size();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(dialog) && b->width() < b->minimumSizeHint().width())
                hasil.terpotong.append(b->text());
    };
    catatTerpotong();
    const auto *tombol = dialog->findChild<QDialogButtonBox *>();
    for (QAbstractButton *b : tombol->buttons())
        if (tombol->buttonRole(b) == QDialogButtonBox::ResetRole) {
            b->click();
            hasil.opsi = b->text();
        }
    hasil.semua += teksTampil(dialog);
    catatTerpotong();

    // The properties window runs a modal loop of its own: it is read and closed from inside.
    QTimer baca;
    QObject::connect(&baca, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QPrintPropertiesDialog") && w->isVisible()) {
                hasil.semua += teksTampil(w);
                hasil.properti = w->windowTitle();
                qobject_cast<QDialog *>(w)->reject();
            }
    });
    baca.start(0);
    if (auto *properti = dialog->findChild<QPushButton *>(QStringLiteral("properties")))
        properti->click();
    baca.stop();
    return hasil;
}

// Takes down every text Qt asks to translate, translating none.
class Perekam : public QTranslator {
public:
    QString translate(const char *, const char *sumber, const char *, int) const override {
        diminta.insert(QString::fromUtf8(sumber));
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> diminta;
};

// Qt's texts that read the same in Indonesian: words shared by both, names of paper sizes and
// units, and pure numbers and marks ("1 (1x1)", "...").
bool samaDiKeduanya(const QString &t) {
    static const QSet<QString> sama = [] {
        QSet<QString> s{QStringLiteral("Folder"), QStringLiteral("Drive"), QStringLiteral("OK"),
                        QStringLiteral("Cicero (CC)"), QStringLiteral("Didot (DD)")};
        for (int i = 0; i <= QPageSize::LastPageSize; ++i)
            s.insert(QPageSize(QPageSize::PageSizeId(i)).name());
        return s;
    }();
    static const QRegularExpression kata(QStringLiteral("[A-Za-z]{2}"));
    return sama.contains(t) || !t.contains(kata);
}

// The texts shown that are Qt's English ones.
QStringList tertinggal(const QSet<QString> &tampil, const QSet<QString> &sumberQt) {
    QStringList sisa;
    const QSet<QString> keduanya = tampil & sumberQt;
    for (const QString &t : keduanya)
        if (!samaDiKeduanya(t))
            sisa.append(t);
    sisa.sort();
    return sisa;
}

} // namespace

class UjiTerjemahanQt : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    QSet<QString> sumberQt;

private Q_SLOTS:
    // The dialogs once without the translation, to learn which of their texts are Qt's. The
    // file dialog opens in the working folder: an empty one, so that no file shows. Both in
    // the program's look, whose sizes are larger than the style's.
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(QDir::setCurrent(folder.path()));
        {
            Perekam perekam;
            QCoreApplication::installTranslator(&perekam);
            QCOMPARE(bukaDialogFoto().terima, QStringLiteral("&Open"));
            QCOMPARE(bukaDialogCetak().terima, QStringLiteral("&Print"));
            QCoreApplication::removeTranslator(&perekam);
            sumberQt = perekam.diminta;
        }
        QVERIFY(terjemahan_qt::pasang());
        QVERIFY(terjemahan_qt::pasang()); // once only; a second call keeps it
    }

    void dialogFoto() {
        const TeksDialog foto = bukaDialogFoto();
        QCOMPARE(foto.terima, QStringLiteral("&Buka"));
        QCOMPARE(foto.batal, QStringLiteral("Batal"));
        for (const QString &t :
             {QStringLiteral("Cari di:"), QStringLiteral("&Nama berkas:"), QStringLiteral("Nama"),
              QStringLiteral("Ukuran"), QStringLiteral("&Salin"), QStringLiteral("T&empel")})
            QVERIFY2(foto.semua.contains(t), qPrintable(t));
        const QStringList sisa = tertinggal(foto.semua, sumberQt);
        QVERIFY2(sisa.isEmpty(), qPrintable(sisa.join(QStringLiteral(" | "))));
    }

    void dialogCetak() {
        const TeksDialog cetak = bukaDialogCetak();
        QCOMPARE(cetak.terima, QStringLiteral("&Cetak"));
        QCOMPARE(cetak.batal, QStringLiteral("Batal"));
        QCOMPARE(cetak.opsi, QStringLiteral("&Pilihan <<"));
        QCOMPARE(cetak.properti, QStringLiteral("Properti Pencetak"));
        for (const QString &t :
             {QStringLiteral("Pencetak"), QStringLiteral("&Nama:"), QStringLiteral("&Properti"),
              QStringLiteral("Salinan"), QStringLiteral("Halaman"),
              QStringLiteral("Ukuran kertas:"), QStringLiteral("Potret")})
            QVERIFY2(cetak.semua.contains(t), qPrintable(t));
        const QStringList sisa = tertinggal(cetak.semua, sumberQt);
        QVERIFY2(sisa.isEmpty(), qPrintable(sisa.join(QStringLiteral(" | "))));
        // Every word of its buttons shows whole ("Properti", "Halaman dari"), collapsed and
        // with its options.
        QVERIFY2(cetak.terpotong.isEmpty(),
                 qPrintable(cetak.terpotong.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(UjiTerjemahanQt)
#include "terjemahan_qt_test.moc"
