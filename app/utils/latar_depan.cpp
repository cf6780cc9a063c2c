/*
 * Keeps a flag following the application's state; qApp must exist before construction.
 */
#include "utils/latar_depan.h"

#include <QGuiApplication>

LatarDepan::LatarDepan(QObject *induk)
    : QObject(induk) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState keadaan) { aktif_ = keadaan == Qt::ApplicationActive; });
}
