#pragma once
// What the Win32 back end's files share among themselves.
#include <windows.h>

#include "platform/events.h"

// The game window, or NULL before it exists.
HWND gameWindowHandle();
// Hands a message translated by the window procedure to pollMessage.
void queueMessage(const Message& message);
