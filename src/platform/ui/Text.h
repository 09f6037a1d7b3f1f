#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/ChoiceCodec.h"

namespace cl {

enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };

template <>
struct Codec<TextAlignment> {
    static std::string decode(const Value& v, TextAlignment& out, LoadContext&) {
        int i = 0;
        std::string err = decodeChoice(v, i, {"left", "center", "right"});
        if (err.empty()) out = TextAlignment(i);
        return err;
    }
    static Value encode(TextAlignment a) { return Value::integer(int(a)); }
    static void copy(const TextAlignment& s, TextAlignment& d, const Remap&) { d = s; }
};

// A text label, filling its rect. Labels let touches through by default (raycastTarget off), so
// a caption over a button or a message over the driving controls never swallows a press.
class Text : public Component {
public:
    std::string text;
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.f};
    int fontSize = 14;  // reference-canvas pixels
    TextAlignment alignment = TextAlignment::Left;
    bool raycastTarget = false;

    static void bind(Binder<Text>& b);

    void SetText(const std::string& t) { text = t; }
    // What the front end draws at: at least 1 pixel.
    int drawnFontSize() const { return fontSize < 1 ? 1 : fontSize; }

    void Awake() override;
};

} // namespace cl
