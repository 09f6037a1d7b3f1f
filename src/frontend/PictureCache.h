#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlHeaders.h"
#include "frontend/PictureInk.h"

namespace cl {

class Engine;

// GPU textures of the pictures below content/pictures, read with stb_image the first time they
// are asked for and kept. A picture that cannot be read is logged once (file and reason) and
// reads as 0 (no texture) from then on.
class PictureCache {
public:
    explicit PictureCache(Engine& e) : engine_(e) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        GLuint texture = 0;
        glm::ivec2 size{0};
        PictureInk ink;  // unknown for a texture owned elsewhere
    };
    // `name` is relative to content/pictures ("lamp_left.png"); an empty name gives 0.
    const Picture& get(const std::string& name);
    // "file: reason" of each picture asked for that could not be read, in the order asked.
    const std::vector<std::string>& missing() const { return missing_; }
    // A texture owned elsewhere (a camera's render target) under a name of its own ("rt:minimap");
    // it is found before any file and never deleted here.
    void setExternal(const std::string& name, GLuint texture, glm::ivec2 size) { external_[name] = {texture, size, PictureInk{}}; }

private:
    Engine& engine_;
    std::map<std::string, Picture> pictures_;
    std::vector<std::string> missing_;
    std::map<std::string, Picture> external_;
};

} // namespace cl
