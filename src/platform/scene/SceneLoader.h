#pragma once
#include <memory>
#include <string>

namespace cl {

class Engine;
class Scene;

// Reads a scene file or template (JSON; see docs/scene-format.md) into a scene that is not yet
// open: objects, parents, tags, transforms, active flags, components and their fields,
// references by object id and authored events, all checked through the bindings. On error the
// scene is left empty and `error` holds one message naming the file, the line where known, the
// object id and the name at fault.
std::unique_ptr<Scene> readSceneFile(Engine& e, const std::string& path, const std::string& sceneName,
                                     int buildIndex, std::string& error);
std::unique_ptr<Scene> readSceneText(Engine& e, const std::string& text, const std::string& fileLabel,
                                     const std::string& sceneName, int buildIndex, std::string& error);

// Parses one value written as JSON (a number, true, "text", [1, 2, 3]); for scripts and tools.
// `beyondDouble` tells a number too large for a double from text that is no value at all.
struct Value;
bool parseValueText(const std::string& text, Value& out, std::string& error, bool* beyondDouble = nullptr);

} // namespace cl
