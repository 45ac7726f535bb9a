/*
 * Stores a message box's detail text instead of displaying it, until takeReaderMessage returns and
 * clears it.
 */
#include "reader_messages.h"

#include "platform/services.h"

namespace {
std::string lastMessage;
}  // namespace

void showMessageBoxWithDetail(const char*, const char*, const char* detail) {
    lastMessage = detail;
}

std::string takeReaderMessage() {
    std::string message = lastMessage;
    lastMessage.clear();
    return message;
}
