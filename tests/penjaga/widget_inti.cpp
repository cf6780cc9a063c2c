// A core unit that includes a widget by the spelling Qt's root include folder resolves: the
// core's guard must stop its build (uji_penjaga_inti).
#include <QtWidgets/QLabel>
