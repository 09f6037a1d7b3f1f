/*
 * Connects subtitle clips to the timeline: checkClip returns the reader's error text, and
 * CreatePlayable reads the same data again into a temporary template whose copy outlives it.
 */
#include "presentation/SubtitleTrack.h"

#include "presentation/SubtitleData.h"
#include "presentation/SubtitleMixer.h"

namespace cl {

std::string SubtitleTrack::checkClip(const Value& data) const {
    SubtitleData asset;
    return asset.read(data);
}

std::unique_ptr<TimelinePlayable> SubtitleTrack::CreatePlayable(Timeline& graph, GameObject& owner, const TimelineClip& clip) const {
    SubtitleData asset;
    asset.read(clip.data.value);
    return asset.CreatePlayable(graph, owner);
}

std::unique_ptr<TimelineMixer> SubtitleTrack::CreateTrackMixer(Timeline&, GameObject*, int inputCount) const {
    return std::make_unique<SubtitleMixer>(inputCount);
}

} // namespace cl
