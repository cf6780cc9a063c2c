// The record has no behaviour; compiling its header on its own here proves
// that it includes everything it needs.
#include "models/pengeluaran.h"
