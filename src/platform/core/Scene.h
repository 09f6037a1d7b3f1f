#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Engine;
class GameObject;

// An open scene: it owns its objects, kept in creation order (the order of every dispatch).
class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path)
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    // An open scene takes part in frames; templates and scenes being read do not.
    bool live() const { return live_; }
    // True while the scene is being closed: its objects get their last callbacks, but nothing
    // reports contacts ending with them (they are not leaving, the whole scene is going).
    bool unloading() const { return unloading_; }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    // "Canvas/Pause/Resume": names from a root down.
    GameObject* findPath(std::string_view path) const;

private:
    friend class Engine;
    std::string name_;
    std::string path_;
    int buildIndex_;
    std::uint32_t order_ = 0;  // its place among the open scenes, in the dispatch order
    bool live_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

} // namespace cl
