#pragma once
#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace cl {

class Button;
class Engine;
class GameObject;
class Text;

// The full-screen panel an advert plays on: its own canvas above the game's, kept across scene
// loads, with a background that takes every touch, a title, a message and one button (close or
// skip). Built on first show, and again if something removed it.
//
//   AdvertCanvas (Canvas)
//     Background (Image)
//     Title (Text)
//     Message (Text)
//     Button (Image, Button)
//       Label (Text)
class AdvertPanel {
public:
    AdvertPanel(Engine& engine, int sortingOrder, std::function<void()> onButton);

    void show(const std::string& title);
    void update(const std::string& message, const std::string& button);
    void hide();
    bool visible() const;

    // The canvas object, or null before the first show.
    GameObject* root() const { return root_.get(); }

private:
    void build();

    Engine& engine_;
    int sortingOrder_;
    std::function<void()> onButton_;
    Ref<GameObject> root_;
    Ref<Text> title_, message_, label_;
    Ref<Button> button_;
};

} // namespace cl
