#pragma once
#include <memory>
#include <string>

#include "presentation/SubtitleDataPlayable.h"

namespace cl {

// The clip asset of a subtitle track: the template from which each clip instance's subtitle is
// made. Authored as the clip's data {"text": "...", "color": [r, g, b, a]}; what is left out
// keeps the template's first values. Clips may hold before and after their extent and blend
// (ease in, ease out, overlap); they do not loop, start part-way or change speed.
class SubtitleData {
public:
    SubtitleDataPlayable subtitleData;

    // Reads authored clip data; an error text, or empty.
    std::string read(const Value& data);
    std::unique_ptr<SubtitleDataPlayable> CreatePlayable(Timeline& graph, GameObject& owner) const;
};

} // namespace cl
