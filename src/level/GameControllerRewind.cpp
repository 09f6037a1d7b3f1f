// The rewind flow of the level controller: the offer that freezes the game, the rewinds the
// level grants (two, and one more for a watched video) and the hand-back of the vehicle.
#include <string>

#include "level/GameControllerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rewind/RewindRecorder.h"
#include "platform/sdk/AppServices.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdManager.h"

namespace cl {

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// Freezes the game through timeScale alone. currentState stays isGamePlay, so a pause can still
// come on top of the offer.
void GameControllerScript::rewindcavasfunction() {
    if (currentState != GameState::isGamePlay) return;
    // What the played-back bodies meet on their way back opens no new offer.
    if (rewindinprogress) return;
    if (RewindCountLeft) RewindCountLeft->text = std::to_string(count);
    show(watchvideo, false);
    show(rewindcanvas, true);
    engine().time().timeScale = 0.f;
}

// Spends one rewind or, with none left, puts the offer up again. From count 2, two calls play back
// and leave 0; the third only takes count to -1, and the fourth reaches -2 and shows watchvideo.
void GameControllerScript::rewindStart() {
    show(rewindcanvas, false);
    for (const auto& o : controls) show(o, false);
    VehicleController* v = vehicle();
    if (v) v->AllowInput(false);
    if (count > 0) {
        // Undoes the freeze that rewindcavasfunction put on.
        engine().time().timeScale = 1.f;
        count -= 1;
        RewindRecorder::of(engine()).StartRewind();
        rewindinprogress = true;
        show(rewindbutton, false);
        show(stoprewindbutton, true);
        if (RewindMusic) RewindMusic->Play();
        // Limits the music to 10 seconds; rewindStop ends it earlier if it comes first.
        Invoke("StopRewindMusic", 10.f);
    } else {
        show(rewindcanvas, true);
        count -= 1;
        engine().time().timeScale = 0.f;
        if (count <= -2) {
            show(watchvideo, true);
            show(NoInternetCanvas, false);
            Invoke("BannerOff", 2.f);
        }
    }
    // Has to follow the change of count in both branches, as the marker and the number are drawn
    // from it.
    RewindUI();
}

void GameControllerScript::rewindStop() {
    if (RewindMusic) RewindMusic->Stop();
    // Entry 13 is left as it is while the other controls come back on. A shorter list has no such
    // entry, and left is then null.
    const GameObject* left = controls.size() > 13 ? controls[13].get() : nullptr;
    for (const auto& o : controls)
        if (o.get() != left) show(o, true);
    VehicleController* v = vehicle();
    if (v) v->AllowInput(true);
    // These five are the controls toggleEngine hands to the vehicle as inputs. Clearing them keeps
    // a press held when the rewind began from acting on the vehicle afterwards.
    for (size_t i = 0; i < 5 && i < controls.size(); ++i)
        if (controls[i])
            if (auto* in = controls[i]->GetComponent<InputControl>()) in->clearPressed();
    if (v) v->ResetSteeringWheel();
    RewindRecorder::of(engine()).StopRewind();
    rewindinprogress = false;
    // The vehicle restarts from rest, turning included.
    if (Rigidbody* rb = playerRef ? playerRef->GetComponent<Rigidbody>() : nullptr) {
        rb->setVelocity(glm::vec3(0.f));
        rb->setAngularVelocity(glm::vec3(0.f));
    }
    show(rewindbutton, true);
    show(stoprewindbutton, false);
}

// Grants nothing by itself: the extra rewind comes when Update finds the store key rewarded at 1.
void GameControllerScript::watchads() {
    show(watchvideo, false);
    if (AppServices::of(engine()).internetReachability() != NetworkReachability::NotReachable) {
        engine().store().SetInt("adss_rewardVideo", 1);
        if (AdManager* ads = AdManager::Instance(engine())) ads->rewardedAdsType = RewardedAdsType::LevelRewind;
        engine().log().line("Cash is added");
        show(NoInternetCanvas, false);
    } else {
        show(NoInternetCanvas, true);
    }
    show(watchvideo, false);
}

void GameControllerScript::StopRewindMusic() {
    if (RewindMusic) RewindMusic->Stop();
}

void GameControllerScript::BannerOff() { show(watchvideo, false); }

} // namespace cl
