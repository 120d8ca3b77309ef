#pragma once
// The driver file's program. Started by the service manager (which passes
// ZAVEX_READY_FD, ZAVEX_SERVICE_NAME and ZAVEX_RUNTIME_DIR) or by hand; it
// detaches, starts the engine, serves the device named after its service
// (ZAVEX by default) and reports readiness or its failure code to its
// starter. It ends on SIGTERM, SIGINT, SIGHUP or an accepted stop request.
// Options: --foreground (stay attached, log to standard error).
#include "zavexsys/core/Engine.h"

namespace zavexsys {
int RunDaemon(int argc, char** argv, EngineFactory createEngine);
}
