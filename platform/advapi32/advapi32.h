#pragma once
// The service control manager, and access tokens with their privileges.
#include "platform/advapi32/services.h"
#include "platform/advapi32/token.h"
