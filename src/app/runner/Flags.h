#pragma once
#include <string>
#include <vector>

#include "app/runner/Session.h"

namespace cl {

// Parses the flags every way of running the game shares. Words it does not know are returned in
// `rest` for the caller (the windowed game's own flags); false with a message for a bad value.
bool parseFlags(const std::vector<std::string>& args, Settings& s, std::vector<std::string>& rest,
                std::string& error);
// The text of --help for those flags.
const char* flagsHelp();

} // namespace cl
