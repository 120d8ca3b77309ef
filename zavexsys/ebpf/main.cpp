/*
 * Runs the daemon with a factory for the eBPF engine and returns its exit code.
 */
#include "zavexsys/core/Daemon.h"
#include "zavexsys/ebpf/EbpfEngine.h"

namespace {
std::unique_ptr<zavexsys::Engine> CreateEbpfEngine() { return std::make_unique<zavexsys::ebpf::EbpfEngine>(); }
} // namespace

int main(int argc, char** argv) { return zavexsys::RunDaemon(argc, argv, CreateEbpfEngine); }
