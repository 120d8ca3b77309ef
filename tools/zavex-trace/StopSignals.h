#pragma once
// Ctrl+C, SIGTERM and a hang-up end the trace in order: they only set a
// flag the reading loop looks at. A closed pipe shows as a failed write.
void CatchStopSignals();
bool StopRequested();
// The signal that asked, or 0.
int StopSignal();
