/*
 * Binds the about box to its dialog template; callers show it.
 */
#include "app/CAboutBox.h"

#include "res/resource.h"

CAboutBox::CAboutBox() : CDialog(IDD_ABOUT) {}
