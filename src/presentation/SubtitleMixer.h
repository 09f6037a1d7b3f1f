#pragma once
#include "platform/anim/Timeline.h"

namespace cl {

// Writes the subtitle of a track's clips into its bound text widget each evaluated frame. A clip
// above weight 0.5 gives the words and colour (the later input when two are); the opacity adds
// up 2 x alpha x (weight - 0.5) over the clips above 0.5, so subtitles change by fading out and
// in. Outside every clip the widget shows nothing, in transparent black.
class SubtitleMixer : public TimelineMixer {
public:
    explicit SubtitleMixer(int inputCount) : inputCount_(inputCount) {}

    void ProcessFrame(const TimelineFrameInfo& info, GameObject* bound, const std::vector<TimelineInput>& inputs) override;

    int inputCount() const { return inputCount_; }

private:
    int inputCount_;
};

} // namespace cl
