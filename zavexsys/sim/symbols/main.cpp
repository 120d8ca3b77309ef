// Writes the sim driver's symbol file: zavex-sim-symbols OUTPUT
#include <cstdio>
#include <fstream>

#include "zavexsys/sim/SimServiceTable.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zavex-sim-symbols OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << zavexsys::sim::SimSymbolFile();
    // Closing writes out what is still buffered, so a full disk may show only now; the check must
    // come after it.
    out.close();
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
