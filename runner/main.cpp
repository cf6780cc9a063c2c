// The kelvora program. It holds no logic of its own: see peluncur.
#include "peluncur.h"

int main(int argc, char *argv[]) {
    return peluncur::luncurkan(argc, argv);
}
