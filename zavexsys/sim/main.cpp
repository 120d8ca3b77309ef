/*
 * Runs the daemon with a factory for the simulated engine and returns its exit code.
 */
#include "zavexsys/core/Daemon.h"
#include "zavexsys/sim/SimEngine.h"

namespace {
std::unique_ptr<zavexsys::Engine> CreateSimEngine() { return std::make_unique<zavexsys::sim::SimEngine>(); }
} // namespace

int main(int argc, char** argv) { return zavexsys::RunDaemon(argc, argv, CreateSimEngine); }
