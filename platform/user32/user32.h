#pragma once
// Windows and messages: classes, the window tree, per-thread message queues,
// sent and posted messages, input, focus, capture, timers, painting, message
// boxes, dialogs and their controls, menus, resources and scroll bars, one
// header per area. The platform's own additions are in extensions.h,
// included by those who need them.
#include "platform/user32/handles.h"
#include "platform/user32/messages.h"
#include "platform/user32/input.h"
#include "platform/user32/window.h"
#include "platform/user32/painting.h"
#include "platform/user32/rects.h"
#include "platform/user32/metrics.h"
#include "platform/user32/messagebox.h"
#include "platform/user32/dialogs.h"
#include "platform/user32/edit.h"
#include "platform/user32/listbox.h"
#include "platform/user32/combobox.h"
#include "platform/user32/menus.h"
#include "platform/user32/resources.h"
#include "platform/user32/characters.h"
#include "platform/user32/scrolling.h"
