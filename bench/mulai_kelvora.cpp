#include "frame_pertama.h"
#include "peluncur.h"

int main(int argc, char *argv[]) {
    return peluncur::luncurkan(argc, argv, [](QMainWindow &) { bench::pasangPenyelidikFrame(); });
}
