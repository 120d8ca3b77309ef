/*
 * Supplies the script-driven engine wherever CreateEngine is called.
 */
#include "zavexsys/sim/SimEngine.h"

namespace zavexsys {
std::unique_ptr<Engine> CreateEngine() { return std::make_unique<sim::SimEngine>(); }
} // namespace zavexsys
