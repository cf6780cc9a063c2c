#include "widgets/letak_tunda.h"

#include "widgets/rakit.h"

namespace letak_tunda {

void Letak::isi(QWidget *w, Qt::Alignment rata) const {
    tata->insertWidget(tata->indexOf(tanda), w, 0, rata);
    if (tanda->sizeHint().height() == 0)
        return;
    tanda->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    tata->invalidate();
}

Letak letakDi(QBoxLayout *tata, int tinggi) {
    auto *tanda = new QSpacerItem(0, tinggi, QSizePolicy::Fixed, QSizePolicy::Fixed);
    tata->addItem(tanda);
    return {tata, tanda};
}

void sisipkanTab(QWidget *w, QWidget *berikut) {
    rakit::tabSetelah(rakit::tabSebelum(berikut), {w});
}

// From the last back, each just before the one placed after it: a widget already in its
// place stays, even one of `w` that is the stop before `berikut`.
void sisipkanTab(const QList<QWidget *> &w, QWidget *berikut) {
    for (auto i = w.crbegin(); i != w.crend(); ++i) {
        sisipkanTab(*i, berikut);
        berikut = *i;
    }
}

QList<QWidget *> tabDi(const QWidget *bagian) {
    QList<QWidget *> henti;
    const QWidget *jendela = bagian->window();
    for (QWidget *w = jendela->nextInFocusChain(); w != jendela; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && bagian->isAncestorOf(w))
            henti.append(w);
    return henti;
}

QWidget *tabPertama(const QWidget *bagian) {
    return bagian ? tabDi(bagian).value(0) : nullptr;
}

QWidget *pertamaAda(std::initializer_list<QWidget *> calon) {
    for (QWidget *w : calon)
        if (w)
            return w;
    return nullptr;
}

} // namespace letak_tunda
