#pragma once
#include <cstdint>
#include <string>

namespace cl {

// No content file (a scene, a template, a sound, a picture) is read past this size: a path that
// names something endless or huge is refused before it can fill memory.
constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;

// The form alone: relative, no "..", no backslash. For paths checked before the file exists.
bool checkContentRelative(const std::string& relative, std::string& error);

// Resolves a path written in content ("templates/coach.json", "sounds/horn.wav") to a regular
// file inside the content root, symbolic links followed. Absolute paths, ".." parts, links out of
// the root, non-files and files over kMaxContentFileBytes are refused with a message naming the
// path. `resolved` is the canonical path of the file.
bool resolveContentPath(const std::string& root, const std::string& relative, std::string& resolved,
                        std::string& error);

// Reads a whole file of at most kMaxContentFileBytes (a named device or FIFO is refused).
bool readFileCapped(const std::string& path, std::string& bytes, std::string& error);

} // namespace cl
