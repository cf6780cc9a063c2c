#pragma once
// Work that the first frame does not need waits for it: `setelahFramePertama(w, f)` runs `f`
// once `w` (or a widget inside it) has painted for the first time, after that frame has been
// handed to the window system. Nothing runs if `w` goes before it is painted.

#include <functional>

class QWidget;

void setelahFramePertama(QWidget *w, std::function<void()> lalu);
