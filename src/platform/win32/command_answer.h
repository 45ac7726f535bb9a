#pragma once
// The answer to --help, --version or a wrong command line from a window
// program: printed where its output goes, in a box when it goes nowhere.

#include <string>

// `toError`: the text is for standard error (a wrong command line).
void showCommandAnswer(const std::string& text, bool toError);
