/*
 * Turns authored clip data into a subtitle template and copies that template for a clip's
 * playable.
 */
#include "presentation/SubtitleData.h"

namespace cl {

std::string SubtitleData::read(const Value& data) {
    LoadContext none;
    // Stops at the first bad member and names it in the error; members read before it stay
    // applied. Empty data is valid and leaves the defaults.
    for (const auto& [k, v] : data.members) {
        std::string err;
        if (k == "text") err = Codec<std::string>::decode(v, subtitleData.text, none);
        else if (k == "color") err = Codec<glm::vec4>::decode(v, subtitleData.color, none);
        else err = "a subtitle clip has a \"text\" and a \"color\", not '" + k + "'";
        if (!err.empty()) return k + ": " + err;
    }
    return {};
}

std::unique_ptr<SubtitleDataPlayable> SubtitleData::CreatePlayable(Timeline&, GameObject&) const {
    return std::make_unique<SubtitleDataPlayable>(subtitleData);
}

} // namespace cl
