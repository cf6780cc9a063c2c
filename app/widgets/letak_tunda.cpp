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

QWidget *pertamaAda(std::initializer_list<QWidget *> calon) {
    for (QWidget *w : calon)
        if (w)
            return w;
    return nullptr;
}

} // namespace letak_tunda
