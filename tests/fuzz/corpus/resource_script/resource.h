#pragma once
// Resource ids shared by the resource script and the code. The framework's
// own ids (commands, strings, indicators) are in its header.
#define IDD_ABOUT 100
#define IDR_MAIN 128
#define IDI_DOCUMENT 129
#define IDD_PROCESS_FILTER 130
#define IDB_CHECK_STATES 133
#define IDC_REFRESH 3
#define IDC_PROCESS_LIST 1000

// Commands
#define ID_TRACE_START 32773
#define ID_TRACE_STOP 32774
#define ID_TRACE_CLEAR 32778
#define ID_TRACE_FILTER 32780
#define ID_VIEW_AUTOSCROLL 32782

// Status bar panes of our own; the string sets the pane's width.
#define ID_INDICATOR_CAPTURE 32800
