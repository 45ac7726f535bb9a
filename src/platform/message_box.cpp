/*
 * Copies message boxes to standard error and gathers faults, so that many in one file open a
 * single box. Between beginFaultGroup and endFaultGroup, reportFault only stores into the shared
 * faultGroup; outside a group it shows each fault at once.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/services.h"

void echoMessageBox(const char* caption, const char* detail) {
    size_t length = std::strlen(detail);
    bool endsWithBreak = length > 0 && detail[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, detail, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
}

void showMessageBox(const char* caption, const char* text) {
    showMessageBoxWithDetail(caption, text, text);
}

namespace {
struct FaultGroup {
    bool open = false;
    std::string file;
    std::string caption, text, detail;  // of the first fault
    std::string later;                  // the others' details, one a line
    int count = 0;
};
FaultGroup faultGroup;
}  // namespace

// Groups do not nest: a begin while one is open drops the faults gathered so far.
void beginFaultGroup(const char* file) {
    faultGroup = FaultGroup{};
    faultGroup.open = true;
    faultGroup.file = file;
}

void reportFault(const char* caption, const char* text, const char* detail) {
    if (!faultGroup.open) {
        showMessageBoxWithDetail(caption, text, detail);
        return;
    }
    if (faultGroup.count++ == 0) {
        faultGroup.caption = caption;
        faultGroup.text = text;
        faultGroup.detail = detail;
        return;
    }
    faultGroup.later += detail;
    // Ends each detail with a line break, so the next starts on its own line.
    if (faultGroup.later.empty() || faultGroup.later.back() != '\n') faultGroup.later += '\n';
}

void endFaultGroup() {
    // Closed before a box opens, so a fault reported meanwhile is shown, not stored.
    FaultGroup group = std::move(faultGroup);
    faultGroup = FaultGroup{};
    if (group.count == 0) return;
    if (group.count == 1) {
        showMessageBoxWithDetail(group.caption.c_str(), group.text.c_str(), group.detail.c_str());
        return;
    }
    // Of three faults, the box shows the first one's text and "And 2 more faults"; the detail also
    // lists the other two.
    int more = group.count - 1;
    std::string tally = "And " + std::to_string(more) + " more " +
                        (more == 1 ? "fault" : "faults") + " in " + group.file + ".";
    std::string text = group.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += "\n\n" + tally;
    std::string detail = group.detail;
    while (!detail.empty() && detail.back() == '\n') detail.pop_back();
    detail += "\n" + tally + "\n" + group.later;
    showMessageBoxWithDetail(group.caption.c_str(), text.c_str(), detail.c_str());
}
