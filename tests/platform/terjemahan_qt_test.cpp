// Qt's own dialogs in Indonesian: the system print dialog (collapsed, with its options and its
// properties window) and the photo file dialog, opened the way the application opens them, read
// in Indonesian: none of the texts Qt gives them shows in English. The printer's own texts
// (its driver's options and paper names) are the printer's, not Qt's, and stay as they are.

#include "platform/cetak_sistem.h"
#include "platform/pemilih_foto.h"
#include "platform/terjemahan_qt.h"
#include "support/tunggu.h"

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
#include <QTreeView>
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
    if (auto *t = qobject_cast<QTabWidget *>(w))
        for (int i = 0; i < t->count(); ++i) {
            tambah(t->tabText(i));
            kumpulkan(t->widget(i), t->widget(i), teks);
        }
    for (QWidget *anak : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QTabWidget *>(w))
            kumpulkan(akar, anak, teks);
}

QSet<QString> teksTampil(QWidget *akar) {
    QSet<QString> teks;
    kumpulkan(akar, akar, teks);
    return teks;
}

// A window holding the focus, as the application's window does when a dialog opens over it.
std::unique_ptr<QWidget> jendelaAktif() {
    auto jendela = std::make_unique<QWidget>();
    jendela->resize(1100, 700);
    jendela->show();
    jendela->activateWindow();
    if (!QTest::qWaitForWindowActive(jendela.get()))
        return nullptr;
    return jendela;
}

template <typename D> QPointer<D> tungguDialog(QWidget *jendela) {
    QPointer<D> dialog;
    putarSampai([&] {
        dialog = jendela->findChild<D *>();
        return dialog && dialog->isVisible();
    });
    return dialog;
}

// The texts of the photo file dialog as the purchase dialog opens it, with the edit menu of its
// file name field.
struct TeksFoto {
    QSet<QString> semua;
    QString terima, batal;
};

TeksFoto bukaDialogFoto() {
    const std::unique_ptr<QWidget> jendela = jendelaAktif();
    if (!jendela)
        return {};
    const std::shared_ptr<bool> selesai = mulaiLepas(
        []() -> QCoro::Task<void> { co_await pemilih_foto::pilih(SumberFoto::galeri); }());
    const QPointer<QFileDialog> dialog = tungguDialog<QFileDialog>(jendela.get());
    if (!dialog)
        return {};
    TeksFoto hasil{.semua = teksTampil(dialog)};
    const auto *tombol = dialog->findChild<QDialogButtonBox *>();
    hasil.terima = tombol->button(QDialogButtonBox::Open)->text();
    hasil.batal = tombol->button(QDialogButtonBox::Cancel)->text();
    {
        // A child of the field: gone before the dialog is.
        const std::unique_ptr<QMenu> menu(
            dialog->findChild<QLineEdit *>()->createStandardContextMenu());
        hasil.semua += teksTampil(menu.get());
    }
    dialog->reject();
    putarSampai([&] { return *selesai; });
    return hasil;
}

// The texts of the print dialog as a print with the dialog opens it: collapsed, then with its
// options, then its properties window.
struct TeksCetak {
    QSet<QString> semua;
    QString cetak, batal, opsi, properti;
};

TeksCetak bukaDialogCetak() {
    const std::unique_ptr<QWidget> jendela = jendelaAktif();
    if (!jendela)
        return {};
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Struk TRX-1"));
    printer->setPageSize(QPageSize(QPageSize::A5));
    const std::shared_ptr<bool> selesai = mulaiLepas(
        [](auto p) -> QCoro::Task<void> { co_await cetak_sistem::tanyaDialog(*p); }(printer));
    const QPointer<QPrintDialog> dialog = tungguDialog<QPrintDialog>(jendela.get());
    if (!dialog)
        return {};
    TeksCetak hasil{.semua = teksTampil(dialog)};
    const auto *tombol = dialog->findChild<QDialogButtonBox *>();
    hasil.cetak = tombol->button(QDialogButtonBox::Ok)->text();
    hasil.batal = tombol->button(QDialogButtonBox::Cancel)->text();
    for (QAbstractButton *b : tombol->buttons())
        if (tombol->buttonRole(b) == QDialogButtonBox::ResetRole) {
            b->click();
            hasil.opsi = b->text();
        }
    hasil.semua += teksTampil(dialog);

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
    dialog->reject();
    putarSampai([&] { return *selesai; });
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
        QSet<QString> s{QStringLiteral("Printer"),     QStringLiteral("Folder"),
                        QStringLiteral("Drive"),       QStringLiteral("OK"),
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
    for (const QString &t : tampil &sumberQt)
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
    // file dialog opens in the working folder: an empty one, so that no file shows.
    void initTestCase() {
        QVERIFY(QDir::setCurrent(folder.path()));
        {
            Perekam perekam;
            QCoreApplication::installTranslator(&perekam);
            QCOMPARE(bukaDialogFoto().terima, QStringLiteral("&Open"));
            QCOMPARE(bukaDialogCetak().cetak, QStringLiteral("&Print"));
            QCoreApplication::removeTranslator(&perekam);
            sumberQt = perekam.diminta;
        }
        QVERIFY(terjemahan_qt::pasang());
        QVERIFY(terjemahan_qt::pasang()); // once only; a second call keeps it
    }

    void dialogFoto() {
        const TeksFoto foto = bukaDialogFoto();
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
        const TeksCetak cetak = bukaDialogCetak();
        QCOMPARE(cetak.cetak, QStringLiteral("&Cetak"));
        QCOMPARE(cetak.batal, QStringLiteral("Batal"));
        QCOMPARE(cetak.opsi, QStringLiteral("&Opsi <<"));
        QCOMPARE(cetak.properti, QStringLiteral("Properti Printer"));
        for (const QString &t : {QStringLiteral("&Nama:"), QStringLiteral("&Properti"),
                                 QStringLiteral("Salinan"), QStringLiteral("Halaman"),
                                 QStringLiteral("Ukuran kertas:"), QStringLiteral("Potret")})
            QVERIFY2(cetak.semua.contains(t), qPrintable(t));
        const QStringList sisa = tertinggal(cetak.semua, sumberQt);
        QVERIFY2(sisa.isEmpty(), qPrintable(sisa.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(UjiTerjemahanQt)
#include "terjemahan_qt_test.moc"
