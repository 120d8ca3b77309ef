#pragma once
// Whether this process may capture: load a program of the capture's kind and
// attach it to sys_enter. Costs a millisecond, where loading the capture
// itself (its rings' memory) takes tens.

namespace zavexsys::ebpf {

// 0, or a negative errno: -EPERM when this process may not load or attach
// such a program.
int ProbeCaptureRights();

} // namespace zavexsys::ebpf
