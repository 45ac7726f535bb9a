#pragma once
// The game's readers say what is wrong in a message box; the tools take that
// message as text instead.

#include <string>

// The detail of the last message since the previous call, or "".
std::string takeReaderMessage();
