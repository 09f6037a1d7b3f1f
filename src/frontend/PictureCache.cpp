/*
 * Looks a picture name up among the external textures, then among those already loaded, and only
 * then decodes the file and uploads it. The map entry is made before the load is tried, so a
 * failure leaves texture 0 behind and later calls return that instead of going to the disk again.
 * The destructor deletes textures, so the cache must go before the GL context does.
 */
#include "frontend/PictureCache.h"

#include <stb_image.h>

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"

namespace cl {

PictureCache::~PictureCache() {
    for (auto& [name, p] : pictures_)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

const PictureCache::Picture& PictureCache::get(const std::string& name) {
    static const Picture none{};
    if (name.empty()) return none;
    if (auto ext = external_.find(name); ext != external_.end()) return ext->second;
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    // A map does not move its entries as it grows, so a reference handed out earlier stays valid.
    Picture& p = pictures_[name];
    std::string path, error;
    if (!resolveContentPath(engine_.config().contentRoot, "pictures/" + name, path, error)) {
        // Missing, outside the content folder or too large: a fault the window reports.
        missing_.push_back("cannot read picture '" + name + "': " + error);
        engine_.log().line(missing_.back());
        return p;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        missing_.push_back(path + ": cannot read picture '" + name + "' (" + (why ? why : "unknown error") + ")");
        engine_.log().line(missing_.back());
        return p;
    }
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Reads the decoded pixels, so it has to come before they are freed.
    p.ink = findInk(pixels, {w, h});
    stbi_image_free(pixels);
    p.size = {w, h};
    return p;
}

} // namespace cl
