/*
 * Makes the presentation classes available by name. The components go into the registry passed in,
 * under strings equal to their class names, while the subtitle track goes through a separate
 * function for timeline track types.
 */
#include "presentation/PresentationTypes.h"

#include "platform/core/TypeRegistry.h"
#include "presentation/CameraShake.h"
#include "presentation/FollowScript.h"
#include "presentation/StopPlayerAndPlayCutscene.h"
#include "presentation/SubtitleTrack.h"
#include "presentation/TimelineEndEvent.h"
#include "presentation/VelkCamManager.h"
#include "presentation/VelkCamManagerchange.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkDashboardInputs.h"
#include "presentation/VelkWheel_Camera.h"
#include "presentation/VoiceLine.h"
#include "presentation/minimapRotation.h"
#include "presentation/scriptforCutscene.h"

namespace cl {

void registerPresentationTypes(TypeRegistry& types) {
    types.add<VoiceLine>("VoiceLine");
    types.add<VelkCamManager>("VelkCamManager");
    types.add<VelkCamManagerchange>("VelkCamManagerchange");
    types.add<VelkCockpit_Camera>("VelkCockpit_Camera");
    types.add<VelkWheel_Camera>("VelkWheel_Camera");
    types.add<VelkDashboardInputs>("VelkDashboardInputs");
    types.add<FollowScript>("FollowScript");
    types.add<minimapRotation>("minimapRotation");
    types.add<CameraShake>("CameraShake");
    types.add<StopPlayerAndPlayCutscene>("StopPlayerAndPlayCutscene");
    types.add<TimelineEndEvent>("TimelineEndEvent");
    types.add<scriptforCutscene>("scriptforCutscene");
    // SubtitleTrack is a timeline track type and not a component, so it is not added to `types`. A
    // single shared instance is enough because the class has no fields and its methods are const;
    // state added to it would be shared by the tracks that use it.
    registerTimelineTrackType("SubtitleTrack", std::make_shared<SubtitleTrack>());
}

} // namespace cl
