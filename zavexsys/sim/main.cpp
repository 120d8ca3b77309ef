#include "zavexsys/core/Daemon.h"

int main(int argc, char** argv) { return zavexsys::RunDaemon(argc, argv); }
