#pragma once
// Whether the application is in front, for the reloads that run only then: until the
// platform reports a change of the application's state it counts as in front
// (offscreen and some window systems never report one), afterwards only while active.

#include <QObject>

class LatarDepan : public QObject {
public:
    explicit LatarDepan(QObject *induk);

    bool aktif() const { return aktif_; }

private:
    bool aktif_ = true;
};
