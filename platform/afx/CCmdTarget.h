#pragma once
// The base of every framework class that receives commands or messages.
#include "platform/afx/CObject.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
};
