#pragma once
// The CUPS-PDF queue "PDF" that scripts/lib/dalam-sesi sets up, writing its files into
// $BRENVIK_CUPS_PDF: whether it is there, and the files of the jobs it has written.

#include "support/tunggu.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace uji {

// What the program wrote, empty when it failed.
inline QString keluaranProgram(const QString &program, const QStringList &argumen) {
    QProcess p;
    p.start(program, argumen);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString folderCups() {
    return qEnvironmentVariable("BRENVIK_CUPS_PDF");
}

inline bool adaCups() {
    return !folderCups().isEmpty() &&
           QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF"));
}

// The complete PDF files CUPS-PDF has written for jobs of that name (blanks as "_").
inline QStringList berkasCups(const QString &namaPekerjaan) {
    const QString awalan = QString(namaPekerjaan).replace(u' ', u'_');
    QStringList hasil;
    for (const QString &nama : QDir(folderCups()).entryList({awalan + QStringLiteral("*.pdf")})) {
        const QString berkas = QDir(folderCups()).filePath(nama);
        if (!keluaranProgram(QStringLiteral("pdfinfo"), {berkas}).isEmpty())
            hasil << berkas;
    }
    return hasil;
}

inline QString tungguBerkasCups(const QString &namaPekerjaan) {
    QStringList ada;
    putarSampai([&] { return !(ada = berkasCups(namaPekerjaan)).isEmpty(); }, 60000);
    return ada.value(0);
}

inline QString infoPdf(const QString &berkas, const QString &medan) {
    const QRegularExpression pola(QStringLiteral("^%1:\\s+(.*)$").arg(medan),
                                  QRegularExpression::MultilineOption);
    return pola.match(keluaranProgram(QStringLiteral("pdfinfo"), {berkas})).captured(1).trimmed();
}

// The first page's size in points.
inline QSizeF halamanPdf(const QString &berkas) {
    const QRegularExpression pola(QStringLiteral(R"(([\d.]+) x ([\d.]+) pts)"));
    const auto m = pola.match(infoPdf(berkas, QStringLiteral("Page size")));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

} // namespace uji
