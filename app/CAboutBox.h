#pragma once
// The about box: dialog 100, closed by OK or Escape through the framework.
#include "platform/afx/afx.h"

class CAboutBox : public CDialog {
public:
    CAboutBox();
};
