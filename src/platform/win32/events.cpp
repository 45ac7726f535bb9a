#include "platform/events.h"

#include "platform/win32/win32.h"
#include "platform/xinput_pad.h"

namespace {
// The window procedure runs inside DispatchMessage and also inside the modal
// loop of a message box; what it translates waits here for pollMessage.
constexpr unsigned QUEUE_SIZE = 256;
Message queue[QUEUE_SIZE];
unsigned queueStart = 0;
unsigned queueCount = 0;

void* findInLibrary(const char* library, const char* entry) {
    HMODULE module = LoadLibraryA(library);
    if (!module) return nullptr;
    void* found = reinterpret_cast<void*>(GetProcAddress(module, entry));
    if (!found) FreeLibrary(module);
    return found;
}

// XInput sends no events: the pad is looked at whenever the queue is empty.
XInputGetStateFunction padGetState = nullptr;
PadWatch padWatch = {};

void queuePadMessages() {
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        padGetState = loadXInput(findInLibrary);
    }
    Message messages[PAD_MESSAGES_MAX];
    int count = watchPad(&padWatch, padGetState, GetTickCount(), messages);
    for (int i = 0; i < count; ++i) queueMessage(messages[i]);
}

// With a pad to look at, a wait for messages ends this often to look at it;
// with XInput but no pad, as often as one is searched for.
DWORD waitLimit(DWORD milliseconds) {
    if (!padGetState) return milliseconds;
    DWORD limit = padWatch.connected ? PAD_LOOK_MS * 4 : PAD_SEARCH_MS;
    return milliseconds > limit ? limit : milliseconds;
}

bool takeQueued(Message* message) {
    if (queueCount == 0) return false;
    *message = queue[queueStart];
    queueStart = (queueStart + 1) % QUEUE_SIZE;
    --queueCount;
    return true;
}
}  // namespace

void queueMessage(const Message& message) {
    if (queueCount == QUEUE_SIZE) return;  // only a stuck game gets this far behind
    queue[(queueStart + queueCount) % QUEUE_SIZE] = message;
    ++queueCount;
}

bool pollMessage(Message* message) {
    if (queueCount == 0) queuePadMessages();
    if (takeQueued(message)) return true;
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        *message = {MsgQuit, KeyNone};
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (!takeQueued(message)) *message = {MsgOther, KeyNone};
    return true;
}

bool waitForMessage(uint32_t timeoutMs) {
    if (queueCount > 0) return true;
    DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, waitLimit(timeoutMs), QS_ALLINPUT,
                                             MWMO_INPUTAVAILABLE);
    return woke == WAIT_OBJECT_0;
}
