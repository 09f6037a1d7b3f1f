/*
 * Checks an image's picture name and limits its fill for drawing. Awake only reports a bad name
 * and changes no field. picturePath repeats the name check itself, so a name assigned later by
 * code is still refused, with an empty path.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <filesystem>

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"

namespace cl {

void Image::bind(Binder<Image>& b) {
    b.field("picture", &Image::picture)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("rotation", &Image::rotation)
        .field("raycastTarget", &Image::raycastTarget);
    b.op("SetFillAmount", &Image::SetFillAmount);
}

float Image::drawnFill() const {
    // NaN fails both comparisons below and would come back unchanged, so it is drawn as empty.
    if (std::isnan(fillAmount)) return 0.f;
    return fillAmount < 0.f ? 0.f : fillAmount > 1.f ? 1.f : fillAmount;
}

bool Image::isSafePictureName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Compares whole path parts: "a/../b.png" is refused, while "a..b.png" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::string Image::picturePath() const {
    if (!isSafePictureName(picture)) return {};
    return "pictures/" + picture;
}

void Image::Awake() {
    // Checked once when the image comes alive: a wrong name is named in the log and the image
    // draws as its plain colour; nothing else is lost.
    if (picture.empty() || isRenderTargetName(picture)) return;
    const std::string who = "Image '" + gameObject().name() + "': picture '" + picture + "'";
    // Tested before resolving, because picturePath returns an empty path for a refused name.
    if (!isSafePictureName(picture))
        engine().log().line(who + " is not a file name inside content/pictures/; drawn as plain colour");
    else if (std::string file, why; !resolveContentPath(engine().config().contentRoot, picturePath(), file, why))
        engine().log().line(who + " not found in content/pictures/ (" + why + "); drawn as plain colour");
}

} // namespace cl
