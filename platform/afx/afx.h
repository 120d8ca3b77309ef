#pragma once
// The application framework: one include for everything it offers.
#include "platform/windows.h"

#include "platform/afx/CObject.h"
#include "platform/afx/CRuntimeClass.h"
#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CString.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CWordArray.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/AfxMessageBox.h"
