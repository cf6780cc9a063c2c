// Qt's own dialogs look the same whether the style sheet lies on the application or only on
// the parts that have themed controls: made under it, the file dialog sizes its tool buttons
// to its styled name field, as it does under the application's sheet.

#include "platform/dialog_qt.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <memory>

namespace {

// Class, name and geometry of every widget of `dialog` once it is laid out at a fixed size.
QStringList tataLetak(QDialog *dialog) {
    const std::unique_ptr<QDialog> pemilik(dialog);
    dialog->resize(860, 540);
    dialog->show();
    QCoreApplication::processEvents();
    QStringList hasil;
    for (const QWidget *w : dialog->findChildren<QWidget *>())
        if (w->isVisible())
            hasil.append(QStringLiteral("%1 %2 %3,%4 %5x%6")
                             .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                             .arg(w->x())
                             .arg(w->y())
                             .arg(w->width())
                             .arg(w->height()));
    return hasil;
}

QStringList dialogBerkas() {
    return tataLetak(dialog_qt::buatBertema(nullptr, [](QWidget *induk) {
        return new QFileDialog(induk, QStringLiteral("Pilih"), QDir::tempPath());
    }));
}

QStringList dialogCetak(QPrinter *printer) {
    return tataLetak(dialog_qt::buatBertema(
        nullptr, [printer](QWidget *induk) { return new QPrintDialog(printer, induk); }));
}

} // namespace

class UjiDialogQt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { AppTheme::pasang(); }

    void samaDenganLembarAplikasi() {
        QPrinter printer;
        AppTheme::pasang(AppTheme::light(), LingkupLembar::aplikasi);
        const QStringList berkas = dialogBerkas();
        const QStringList cetak = dialogCetak(&printer);
        AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(dialogBerkas(), berkas);
        QCOMPARE(dialogCetak(&printer), cetak);
    }
};

QTEST_MAIN(UjiDialogQt)
#include "dialog_qt_test.moc"
