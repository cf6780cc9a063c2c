#pragma once
// How often the style polishes each widget: a dialog whose content is built where it is
// shown polishes every widget of it once.

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

namespace uji {

// While it lives, the application's style counts its polish calls per widget; the
// program's own style (Fusion) comes back after.
class HitungPoles {
public:
    HitungPoles()
        : gaya_(new Gaya) {
        QApplication::setStyle(gaya_);
        // Setting the style polished every widget there is: the count starts now.
        gaya_->kali.clear();
    }
    ~HitungPoles() { QApplication::setStyle(QStringLiteral("Fusion")); }
    HitungPoles(const HitungPoles &) = delete;
    HitungPoles &operator=(const HitungPoles &) = delete;

    // How often `w` was polished since the count started.
    int kali(const QWidget *w) const {
        const Hitungan h = gaya_->kali.value(w);
        return h.widget == w ? h.kali : 0;
    }

    // The widgets inside `dalam` (its window's part only) polished more than once, by
    // class and object name.
    QStringList ganda(const QWidget *dalam) const {
        QStringList hasil;
        for (const Hitungan &h : std::as_const(gaya_->kali))
            if (h.widget && h.kali > 1 && (h.widget == dalam || dalam->isAncestorOf(h.widget)))
                hasil << QString::fromLatin1(h.widget->metaObject()->className()) +
                             QLatin1Char('/') + h.widget->objectName();
        return hasil;
    }

private:
    struct Hitungan {
        QPointer<QWidget> widget;
        int kali = 0;
    };

    class Gaya : public QProxyStyle {
    public:
        Gaya()
            : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
        using QProxyStyle::polish;
        void polish(QWidget *w) override {
            Hitungan &h = kali[w];
            // A widget made where a deleted one was starts afresh.
            if (h.widget != w)
                h = {w, 0};
            ++h.kali;
            QProxyStyle::polish(w);
        }
        QHash<const QWidget *, Hitungan> kali;
    };

    Gaya *gaya_;
};

} // namespace uji
