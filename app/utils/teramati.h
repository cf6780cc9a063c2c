#pragma once
// A process-wide observable value: a set replaces the value and tells listeners
// only when it differs. The signal lives in a non-template base so that
// listeners connect with a context object and are dropped when it dies.

#include <QList>
#include <QObject>
#include <utility>

class TeramatiDasar : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void berubah();
};

template <typename T> class Teramati : public TeramatiDasar {
public:
    explicit Teramati(T awal = T{})
        : nilai_(std::move(awal)) {}

    const T &nilai() const { return nilai_; }

    void setel(T baru) {
        if (nilai_ == baru)
            return;
        nilai_ = std::move(baru);
        Q_EMIT berubah();
    }

    // Listener called after every change; `konteks` ends the subscription when destroyed.
    template <typename F> QMetaObject::Connection dengar(const QObject *konteks, F &&f) {
        return QObject::connect(this, &TeramatiDasar::berubah, konteks, std::forward<F>(f));
    }

private:
    T nilai_;
};

// A process-wide list holder. A list is never edited in place: every change
// builds a new list and sets it, so every set tells the listeners (records
// without equality are not compared).
template <typename T> class TeramatiDaftar : public TeramatiDasar {
public:
    explicit TeramatiDaftar(QList<T> awal = {})
        : nilai_(std::move(awal)) {}

    const QList<T> &nilai() const { return nilai_; }

    void setel(QList<T> baru) {
        nilai_ = std::move(baru);
        Q_EMIT berubah();
    }

    template <typename F> QMetaObject::Connection dengar(const QObject *konteks, F &&f) {
        return QObject::connect(this, &TeramatiDasar::berubah, konteks, std::forward<F>(f));
    }

private:
    QList<T> nilai_;
};
