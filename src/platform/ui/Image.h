#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/ChoiceCodec.h"

namespace cl {

// How fillAmount cuts the picture: not at all, from the left, from the bottom, or clockwise
// from the top like a clock hand (the level timer's ring).
enum class FillMethod : int { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

template <>
struct Codec<FillMethod> {
    static std::string decode(const Value& v, FillMethod& out, LoadContext&) {
        int i = 0;
        std::string err = decodeChoice(v, i, {"none", "horizontal", "vertical", "radial"});
        if (err.empty()) out = FillMethod(i);
        return err;
    }
    static Value encode(FillMethod m) { return Value::integer(int(m)); }
    static void copy(const FillMethod& s, FillMethod& d, const Remap&) { d = s; }
};

// A picture (or a plain colour) filling its rect, tinted by color. Images stop touches
// (raycastTarget on), so a panel covers whatever lies under it.
class Image : public Component {
public:
    // A file name under content/pictures/; empty draws the plain colour.
    std::string picture;
    glm::vec4 color{1.f};
    float fillAmount = 1.f;  // 0..1; read through drawnFill()
    FillMethod fillMethod = FillMethod::None;
    // Degrees clockwise about the rect's centre (an uncut picture only: the steering wheel, an
    // arrow); the rect itself, and so the touch area, does not turn.
    float rotation = 0.f;
    bool raycastTarget = true;

    static void bind(Binder<Image>& b);

    void SetFillAmount(float f) { fillAmount = f; }
    // fillAmount held to 0..1 (code may write anything, a timer ratio past its end, say).
    float drawnFill() const;
    // The picture's file below the content root, or empty for a plain colour or a name that
    // would leave the pictures folder.
    std::string picturePath() const;
    static bool isSafePictureName(const std::string& name);
    // "rt:NAME": the picture a camera draws into (Camera::targetTexture), not a file.
    static bool isRenderTargetName(const std::string& name) { return name.rfind("rt:", 0) == 0; }

    void Awake() override;
};

} // namespace cl
