/*
 * Stands in for the message, quit and exit services by recording each call and returning, so the
 * calling code carries on.
 */
#include "recorder.h"

#include "platform/services.h"

ServiceRecord serviceRecord;

void resetServiceRecord() {
    serviceRecord = ServiceRecord();
}

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    serviceRecord.boxes.push_back({caption, text, detail});
}

void requestQuit() {
    ++serviceRecord.quitRequests;
}

void exitProcessNow() {
    ++serviceRecord.processExits;
}
