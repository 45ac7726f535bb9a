#pragma once
// What the game said and asked for during a unit test, instead of modal
// boxes, a real quit request and a real process exit.

#include <string>
#include <vector>

struct RecordedBox {
    std::string caption;
    std::string text;
    std::string detail;  // what standard error gets in place of the text
};

struct ServiceRecord {
    std::vector<RecordedBox> boxes;
    int quitRequests = 0;
    int processExits = 0;
};

extern ServiceRecord serviceRecord;

void resetServiceRecord();
