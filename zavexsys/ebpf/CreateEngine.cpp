/*
 * Creates the engine that captures through eBPF, with its default drain period.
 */
#include "zavexsys/ebpf/EbpfEngine.h"

namespace zavexsys {

std::unique_ptr<Engine> CreateEngine()
{
    return std::make_unique<ebpf::EbpfEngine>();
}

} // namespace zavexsys
