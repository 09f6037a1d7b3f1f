#pragma once
#include <string>

namespace cl {

// Finds the game's content folder (the one holding scenes/plan.json) so the game starts from any
// folder. A folder given on the command line wins, and must be one. Otherwise, in order:
// <executable's folder>/content, which the build links into a build tree; then
// <executable's folder>/../share/coachline, where an install puts it, whatever the prefix (the
// executable's folder is its real one, symlinks followed). On failure `error` names every place
// tried.
bool findContentRoot(const std::string& given, std::string& root, std::string& error);
// The same, with the executable's folder given (for tests).
bool findContentRoot(const std::string& given, const std::string& exeDir, std::string& root, std::string& error);

} // namespace cl
