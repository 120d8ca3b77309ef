#pragma once
// The platform surface the system is written against. Each library of the
// layer adds its header here when it lands.
#include "platform/kernel32/kernel32.h"
#include "platform/iomgr/iomgr.h"
#include "platform/advapi32/advapi32.h"
#include "platform/gdi32/gdi32.h"
#include "platform/user32/user32.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/comctl32/comctl32.h"
#include "platform/comdlg32/comdlg32.h"
