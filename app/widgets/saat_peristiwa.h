#pragma once
// Runs a function whenever a watched object receives events of one kind (its resizes,
// its paints) without a subclass of it. The watcher is a child of the watched object and
// goes with it.

#include <QEvent>
#include <QObject>
#include <functional>

class SaatPeristiwa : public QObject {
public:
    SaatPeristiwa(QObject *diamati, QEvent::Type jenis, std::function<void()> f);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QEvent::Type jenis_;
    std::function<void()> f_;
};
