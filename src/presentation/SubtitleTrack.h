#pragma once
#include "platform/anim/Timeline.h"

namespace cl {

// The timeline track of subtitles: its clips are SubtitleData, its bound object the text
// widget that shows them, its mixer a SubtitleMixer with one input per clip. Registered as the
// track type "SubtitleTrack".
class SubtitleTrack : public TimelineTrackType {
public:
    std::string checkClip(const Value& data) const override;
    std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline& graph, GameObject& owner, const TimelineClip& clip) const override;
    std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline& graph, GameObject* bound, int inputCount) const override;
};

} // namespace cl
