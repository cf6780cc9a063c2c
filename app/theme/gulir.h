#pragma once
// The scroll behaviour of the whole application. On a desktop platform (Linux,
// macOS, Windows) a vertical scroll bar is 14 wide and stands beside its content,
// never over it, so the rows of a vertical list end 14 short of the window side of
// the bar. Horizontal scroll bars keep the toolkit's look and take no extra inset.
// Installed with the theme (AppTheme::pasang); nothing to do per scroll area.
//
// The mouse wheel changes a drop-down or a number field only while it has keyboard focus.
// Over one without focus the wheel scrolls what lies around it (the page, the list) and
// the field neither changes nor takes the focus, so scrolling a form never edits a value
// that slides under the pointer.

#include <QColor>
#include <QString>

class PerilakuGulirDesktop {
public:
    static constexpr int lebarBatang = 14;

    // Whether this platform gets the behaviour.
    static bool berlaku();
    // The style sheet rules of vertical scroll bars, with the colours of the handle at
    // rest and under the pointer; empty where the behaviour does not apply.
    static QString lembarGaya(const QColor &pegangan, const QColor &peganganSorot);
    // Puts the wheel rule on every widget of the application; once is enough.
    static void pasangAturanRoda();
};
