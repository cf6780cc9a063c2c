#pragma once
// Places in a column for parts that a form makes the first time they show, so that opening it
// builds and styles none of them: a place keeps its part where the column has it, and on Tab
// where it stands, whichever part is made first.

#include <QBoxLayout>
#include <QSpacerItem>
#include <initializer_list>

class QWidget;

namespace letak_tunda {

// The place in a column of a part made the first time it shows: an empty item, which takes
// no spacing, that the part goes in front of. Places made in column order keep their parts in
// that order whichever is made first. A place may hold the part's room (`tinggi`, the
// spacing before it included) until the part is there.
struct Letak {
    QBoxLayout *tata = nullptr;
    QSpacerItem *tanda = nullptr;

    QWidget *induk() const { return tata->parentWidget(); }
    void isi(QWidget *w, Qt::Alignment rata = {}) const;
};

// A place at the end of `tata` so far.
Letak letakDi(QBoxLayout *tata, int tinggi = 0);

// Puts `w`, made after the widgets around it, just before `berikut` on Tab.
void sisipkanTab(QWidget *w, QWidget *berikut);

// The first of `calon` that is made.
QWidget *pertamaAda(std::initializer_list<QWidget *> calon);

} // namespace letak_tunda
