#pragma once
// The capture worker: polls the driver about every 100 ms, appends one row
// per call to the view's list through synchronous list messages, serves
// clear requests between batches and ends when the stop event is set.
unsigned CaptureThreadProc(void* view);
