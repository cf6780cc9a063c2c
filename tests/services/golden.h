#pragma once
// Text documents compared line by line with golden files (plain UTF-8, one line
// per document line). With BRENVIK_TULIS_GOLDEN=1 the actual lines are written
// instead; check every rewritten file by eye before keeping it.

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

// The golden folder beside the test source that uses it.
#define FOLDER_GOLDEN (golden::folderBeside(__FILE__))

// Fails the test with a line-by-line listing when `baris` differs from the file.
// Fails the test when `baris` differs from the file; the listing goes to the log
// whole, as a test message would be cut short.
#define BANDINGKAN_GOLDEN(nama, baris)                                                             \
    do {                                                                                           \
        const QString beda_ = golden::banding(FOLDER_GOLDEN + u'/' + (nama), (baris));             \
        if (!beda_.isEmpty()) {                                                                    \
            qInfo().noquote() << beda_;                                                            \
            QFAIL(qPrintable(QStringLiteral("tidak sama dengan golden ") + (nama)));               \
        }                                                                                          \
    } while (false)

namespace golden {

// A compiler cache may hand the compiler source paths relative to the build folder.
inline QString folderBeside(const char *sumber) {
    QFileInfo berkas(QString::fromUtf8(sumber));
    if (berkas.isRelative())
        berkas = QFileInfo(QStringLiteral(BRENVIK_FOLDER_BUILD "/") + QString::fromUtf8(sumber));
    return berkas.absolutePath() + QStringLiteral("/golden");
}

inline bool tulisDiminta() {
    return qEnvironmentVariableIntValue("BRENVIK_TULIS_GOLDEN") == 1;
}

inline QString bingkai(const QString &baris) {
    return u'|' + baris + u'|';
}

// Every line framed in bars so that trailing spaces show; differing lines as a
// "-" (expected) and "+" (actual) pair.
inline QString daftarBeda(const QStringList &harap, const QStringList &aktual) {
    QString hasil = QStringLiteral("dokumen berbeda dari golden (- diharapkan, + didapat):\n");
    const qsizetype n = std::max(harap.size(), aktual.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString h = i < harap.size() ? bingkai(harap.at(i)) : QStringLiteral("(tidak ada)");
        const QString a = i < aktual.size() ? bingkai(aktual.at(i)) : QStringLiteral("(tidak ada)");
        const QString no = QString::number(i + 1).rightJustified(3, u' ');
        if (h == a)
            hasil += QStringLiteral("   %1 %2\n").arg(no, h);
        else
            hasil += QStringLiteral(" - %1 %2\n + %1 %3\n").arg(no, h, a);
    }
    return hasil;
}

// Empty when the file holds exactly `aktual`, else a readable difference.
inline QString banding(const QString &path, const QStringList &aktual) {
    QFile berkas(path);
    if (tulisDiminta()) {
        if (!berkas.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("tidak bisa menulis ") + path;
        for (const QString &b : aktual)
            berkas.write((b + u'\n').toUtf8());
        return QString();
    }
    if (!berkas.open(QIODevice::ReadOnly))
        return QStringLiteral("golden tidak ada: ") + path +
               QStringLiteral(" (tulis dengan "
                              "BRENVIK_TULIS_GOLDEN=1)\n") +
               daftarBeda({}, aktual);
    QString isi = QString::fromUtf8(berkas.readAll());
    if (!isi.endsWith(u'\n'))
        return QStringLiteral("golden tidak diakhiri baris baru: ") + path;
    isi.chop(1);
    const QStringList harap = isi.split(u'\n');
    return harap == aktual ? QString() : path + u'\n' + daftarBeda(harap, aktual);
}

} // namespace golden
