#pragma once
// A test program that plays a second process of the program too (another window over the
// same files): started again by the test with `tanda` as its first argument, it runs `lain`
// with its arguments instead of the tests.

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

namespace uji {

template <typename Uji>
int mainDenganProsesLain(int argc, char **argv, QStringView tanda,
                         int (*lain)(const QStringList &argumen)) {
    QCoreApplication aplikasi(argc, argv);
    const QStringList argumen = aplikasi.arguments();
    if (argumen.value(1) == tanda)
        return lain(argumen);
    Uji uji;
    return QTest::qExec(&uji, argc, argv);
}

} // namespace uji
