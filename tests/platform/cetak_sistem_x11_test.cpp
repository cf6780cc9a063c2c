// The system print dialog as X11 lays it out (scripts/lib/xvfb-uji: a screen of the smallest
// window the program supports, 1100 × 680), opened the way a print asks it from the window
// filling that screen: at the size its content needs, every button and the printer's name
// whole, inside the screen, and still so once its options are open; asked from a card in the
// window (the sale's success card), it leaves the card's title in view. The offscreen platform
// sizes Qt's own windows otherwise, so these cases run under X11 only.

#include "platform/cetak_sistem.h"
#include "platform/terjemahan_qt.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace uji;

namespace {

QRect kotakLayar(const QWidget *w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString teksKotak(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A card like the sale's success card: a title over a few lines and the print button, which
// holds the focus.
QCoro::Task<std::optional<bool>> bukaKartu(QWidget *jendela) {
    return dialog_standar::tampilDialog<bool>(jendela, [](dialog_standar::Penutup<bool> penutup) {
        auto *kartu = new dialog_standar::KartuLebar(380, penutup.induk());
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(28, 28, 28, 24);
        tata->addSpacing(56);
        auto *judul = new QLabel(QStringLiteral("Pembayaran berhasil"), kartu);
        judul->setObjectName(QStringLiteral("judul"));
        tata->addWidget(judul);
        for (const char *baris : {"TRX-1", "Rp 150.000", "via Tunai", "Kembalian Rp 50.000"})
            tata->addWidget(new QLabel(QString::fromLatin1(baris), kartu));
        tata->addSpacing(120);
        auto *cetak = new QPushButton(QStringLiteral("Cetak Struk"), kartu);
        tata->addWidget(cetak);
        cetak->setFocus();
        return kartu;
    });
}

// Lets the dialog take the size of what it shows: what is pending delivered until its size and
// place settle.
void tenang(QWidget *dialog) {
    for (QRect dulu; dulu != dialog->frameGeometry();) {
        dulu = dialog->frameGeometry();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
}

} // namespace

class UjiCetakSistemX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(terjemahan_qt::pasang());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1100, 680));
    }

    void dialogUtuhDiLayar_data() {
        QTest::addColumn<bool>("dariKartu");
        QTest::newRow("dari jendela") << false;
        QTest::newRow("dari kartu berhasil") << true;
    }
    void dialogUtuhDiLayar() {
        QFETCH(bool, dariKartu);
        std::unique_ptr<QWidget> jendela;
        QVERIFY(jendelaAktif(jendela, {1100, 680}));
        jendela->move(0, 0);
        std::shared_ptr<bool> kartuTutup;
        QPointer<QWidget> judul;
        if (dariKartu) {
            kartuTutup = mulaiLepas(
                [](QWidget *j) -> QCoro::Task<void> { co_await bukaKartu(j); }(jendela.get()));
            QVERIFY(putarSampai([&] {
                return (judul = anakTampil(jendela.get(), QStringLiteral("judul"))) &&
                       tertata(judul);
            }));
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Struk TRX-1"));
        printer.setPageSize(QPageSize(QPageSize::A5));
        const auto selesai = mulaiLepas([](QPrinter &p) -> QCoro::Task<void> {
            co_await cetak_sistem::tanyaDialog(p);
        }(printer));
        QPointer<QPrintDialog> dialog;
        QVERIFY(putarSampai([&] {
            dialog = jendela->findChild<QPrintDialog *>();
            return dialog && dialog->isVisible();
        }));
        const QRect layar = jendela->screen()->availableGeometry();
        const auto *tombol = dialog->findChild<QDialogButtonBox *>();

        // Collapsed as it opens, then with its options.
        for (const bool opsi : {false, true}) {
            if (opsi)
                for (QAbstractButton *b : tombol->buttons())
                    if (tombol->buttonRole(b) == QDialogButtonBox::ResetRole)
                        b->click();
            tenang(dialog);
            const QRect bingkai = dialog->frameGeometry();
            QVERIFY2(layar.contains(bingkai), qPrintable(teksKotak(bingkai)));
            QVERIFY2(dialog->width() >= dialog->sizeHint().width() &&
                         dialog->height() >= dialog->sizeHint().height(),
                     qPrintable(teksKotak(dialog->geometry())));
            for (const QWidget *w : dialog->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(dialog) || !(qobject_cast<const QAbstractButton *>(w) ||
                                                 qobject_cast<const QComboBox *>(w)))
                    continue;
                const QString nama = w->objectName() + u' ' +
                                     (qobject_cast<const QAbstractButton *>(w)
                                          ? qobject_cast<const QAbstractButton *>(w)->text()
                                          : qobject_cast<const QComboBox *>(w)->currentText());
                QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(nama));
                QVERIFY2(layar.contains(kotakLayar(w)), qPrintable(nama));
            }
            if (judul)
                QVERIFY2(!bingkai.intersects(kotakLayar(judul)),
                         qPrintable(teksKotak(bingkai) + u' ' + teksKotak(kotakLayar(judul))));
        }
        dialog->reject();
        QVERIFY(putarSampai([&] { return *selesai; }));
        jendela.reset(); // and the card with it
        if (kartuTutup)
            QVERIFY(putarSampai([&] { return *kartuTutup; }));
    }
};

QTEST_MAIN(UjiCetakSistemX11)
#include "cetak_sistem_x11_test.moc"
