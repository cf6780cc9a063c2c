#pragma once
// Places in a column for parts that a form makes the first time they show (rakit::tampilBila),
// so that opening it builds and styles none of them: a place keeps its part where the column
// has it, and on Tab where it stands, whichever part is made first (a widget made after the
// rest joins the end of its window's Tab chain).

#include <QBoxLayout>
#include <QList>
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
// Puts `w`, in order, just before `berikut` on Tab.
void sisipkanTab(const QList<QWidget *> &w, QWidget *berikut);

// The widgets in `bagian` that Tab stops at, in the order Tab reaches them from its window.
QList<QWidget *> tabDi(const QWidget *bagian);
// The first of them; null for a part that has none or is not made.
QWidget *tabPertama(const QWidget *bagian);

// The first of `calon` that is made.
QWidget *pertamaAda(std::initializer_list<QWidget *> calon);

} // namespace letak_tunda
