#include "recorder.h"

#include "platform/services.h"

ServiceRecord serviceRecord;

void resetServiceRecord() {
    serviceRecord = ServiceRecord();
}

void showMessageBox(const char* caption, const char* text) {
    serviceRecord.boxes.push_back({caption, text});
}

void requestQuit() {
    ++serviceRecord.quitRequests;
}

void exitProcessNow() {
    ++serviceRecord.processExits;
}
