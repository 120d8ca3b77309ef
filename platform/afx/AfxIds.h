#pragma once
// Command, window and string ids the framework itself knows. Macros, as a
// resource script's header may define the same ids with the same values.
#include "platform/kernel32/WinTypes.h"

// Document commands
#ifndef ID_FILE_NEW
#define ID_FILE_NEW 57600
#endif
#ifndef ID_FILE_OPEN
#define ID_FILE_OPEN 57601
#endif
#ifndef ID_FILE_CLOSE
#define ID_FILE_CLOSE 57602
#endif
#ifndef ID_FILE_SAVE
#define ID_FILE_SAVE 57603
#endif
#ifndef ID_FILE_SAVE_AS
#define ID_FILE_SAVE_AS 57604
#endif

// The first (and, in a frame with one pane, the only) view of a frame.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Frame styles: the frame's caption shows the document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Sent by a frame to its descendants: views run their initial update.
constexpr UINT WM_INITIALUPDATE = 0x0364;
