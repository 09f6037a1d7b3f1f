/*
 * Runs a vehicle's indicator state machine, its headlights and its sounds. Button operations
 * change indicatorState, reset the lamps and start or stop the ticking, while a repeating call to
 * IndicatorFunction does the blinking from that state. Sounds are built by CreateAudioSource and
 * held in one Ref per kind, which the play methods check to decide whether to start, replace, drop
 * or stop one. Code that changes indicatorState must call setFlags and then playIndicatorSound,
 * because both read the new state.
 */
#include "signalling/LightController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

namespace {

void setActive(const Ref<GameObject>& o, bool on) {
    // Pictures and lamps are optional: an unset or removed one is skipped, so callers need no
    // checks of their own.
    if (o) o->SetActive(on);
}

void setAll(const std::vector<Ref<GameObject>>& lamps, bool on) {
    for (const auto& l : lamps) setActive(l, on);
}

constexpr float kMinDistance = 5.f;
// The length of the radio rotation is fixed here and does not follow the number of clips supplied.
constexpr int kRadioMessages = 5;

} // namespace

void LightController::bind(Binder<LightController>& b) {
    b.field("indicatorState", &LightController::indicatorState)
        .field("isLeft", &LightController::isLeft)
        .field("isRight", &LightController::isRight)
        .field("isDouble", &LightController::isDouble)
        .field("isLightOn", &LightController::isLightOn)
        .field("LeftIndImage", &LightController::LeftIndImage)
        .field("RightIndImage", &LightController::RightIndImage)
        .field("DoubleIndImage", &LightController::DoubleIndImage)
        .field("FullLightsImage", &LightController::FullLightsImage)
        .field("leftInd", &LightController::leftInd)
        .field("rightInd", &LightController::rightInd)
        .field("frontLights", &LightController::frontLights)
        .field("DoubleIndicatorDashboard", &LightController::DoubleIndicatorDashboard)
        .field("reverseClip", &LightController::reverseClip)
        .field("brakeClip", &LightController::brakeClip)
        .field("windShieldClip", &LightController::windShieldClip)
        .field("hornClip", &LightController::hornClip)
        .field("indicatorClip", &LightController::indicatorClip)
        .field("lightsOnClip", &LightController::lightsOnClip)
        .field("parkClip", &LightController::parkClip)
        .field("radioChatterClips", &LightController::radioChatterClips)
        .field("radioChatterCounter", &LightController::radioChatterCounter);
    // The audio source Refs are not among the fields above, as they are filled at run time by the
    // play methods.
    b.op("leftIndOn", &LightController::leftIndOn)
        .op("rightIndOn", &LightController::rightIndOn)
        .op("doubleIndicators", &LightController::doubleIndicators)
        .op("TurnOffIndicator", &LightController::TurnOffIndicator)
        .op("frontLightsToggle", &LightController::frontLightsToggle)
        .op("IndicatorFunction", &LightController::IndicatorFunction)
        .op("playIndicatorSound", &LightController::playIndicatorSound)
        .op("lightsOnSound", &LightController::lightsOnSound)
        .op("playReverseSound", &LightController::playReverseSound)
        .op("playBrakeSound", &LightController::playBrakeSound)
        .op("playWiperSound", &LightController::playWiperSound)
        .op("playHornSound", &LightController::playHornSound)
        .op("playRadioChatter", &LightController::playRadioChatter)
        .op("playParkSound", &LightController::playParkSound);
}

void LightController::Start() {
    // Indicator values set through the bound fields are overwritten here. isLightOn is not, so the
    // first headlight toggle inverts whatever value it was given.
    isLeft = isRight = isDouble = false;
    indicatorState = IndState::None;
    // The first tick comes after one second and then one every 0.3 seconds. Each tick inverts the
    // lamps, so a full on and off cycle lasts 0.6 seconds.
    InvokeRepeating("IndicatorFunction", 1.f, 0.3f);
    radioChatterCounter = 0;
    const std::string who = "LightController on '" + gameObject().name() + "': ";
    // Short or empty lists are reported but do not stop the component; the blinking and radio code
    // below cope with them.
    if (leftInd.empty()) engine().log().line(who + "leftInd lists no lamps");
    if (rightInd.empty()) engine().log().line(who + "rightInd lists no lamps");
    if (radioChatterClips.size() < size_t(kRadioMessages))
        engine().log().line(who + "radioChatterClips holds " + std::to_string(radioChatterClips.size()) +
                            " clips, the radio rotation needs " + std::to_string(kRadioMessages));
}

// ---- indicators -------------------------------------------------------------------------------

void LightController::setFlags() {
    // The three flags are derived from indicatorState and at most one is true; with None all are
    // false. TurnOffIndicator relies on them being current.
    isLeft = indicatorState == IndState::LeftInd;
    isRight = indicatorState == IndState::RightInd;
    isDouble = indicatorState == IndState::DoubleInd;
}

// Left and right share one rule: the same button cancels, the other switches over. The lamps
// restart dark and light at the next blink.
void LightController::toggleTo(IndState pressed, const Ref<GameObject>& image) {
    setAll(leftInd, false);
    setAll(rightInd, false);
    // The kept phase is darkened with the lamps, so a vehicle without lamps also begins with a lit
    // tick.
    lampPhase_ = false;
    setActive(LeftIndImage, false);
    setActive(RightIndImage, false);
    setActive(DoubleIndImage, false);
    setActive(DoubleIndicatorDashboard, false);
    // Pressing right while left is active gives RightInd and shows the right picture at once. The
    // next tick finds the right lamps dark and lights them, so picture and lamps blink together
    // from then on. Pressing right again gives None and leaves everything dark.
    if (indicatorState == pressed) {
        indicatorState = IndState::None;
    } else {
        indicatorState = pressed;
        setActive(image, true);
    }
    setFlags();
    playIndicatorSound();
}

void LightController::leftIndOn() { toggleTo(IndState::LeftInd, LeftIndImage); }
void LightController::rightIndOn() { toggleTo(IndState::RightInd, RightIndImage); }

void LightController::doubleIndicators() {
    setAll(leftInd, false);
    setAll(rightInd, false);
    lampPhase_ = false;
    // This must be read before indicatorState is overwritten. Hazards replace a single indicator
    // and do not remember it: left, hazards, hazards ends in None, not back in LeftInd.
    const bool on = indicatorState != IndState::DoubleInd;
    indicatorState = on ? IndState::DoubleInd : IndState::None;
    setActive(DoubleIndImage, on);
    setActive(DoubleIndicatorDashboard, on);
    setActive(LeftIndImage, false);
    setActive(RightIndImage, false);
    setFlags();
    playIndicatorSound();
}

// Hazard lights are a separate switch: only a single indicator is cancelled.
void LightController::TurnOffIndicator() {
    // With the flag set, the matching button method is certain to take its cancel branch, which
    // also clears the picture and stops the ticking if sound is on.
    if (isLeft)
        leftIndOn();
    else if (isRight)
        rightIndOn();
}

// The blink phase is read off the lamps themselves; an empty list falls back to a kept phase.
bool LightController::firstLampLit(const std::vector<Ref<GameObject>>& lamps) const {
    // A list whose first entry is unset or removed uses the kept phase as well, so its remaining
    // lamps still blink.
    if (!lamps.empty() && lamps.front()) return lamps.front()->activeSelf();
    return lampPhase_;
}

void LightController::IndicatorFunction() {
    // Each tick works out the opposite of the current lamp state and applies it to lamps and
    // picture alike. Storing it in lampPhase_ keeps the fallback alternating when there is no
    // first lamp to read.
    switch (indicatorState) {
    case IndState::LeftInd: {
        const bool lightUp = !firstLampLit(leftInd);
        setAll(leftInd, lightUp);
        setActive(LeftIndImage, lightUp);
        lampPhase_ = lightUp;
        break;
    }
    case IndState::RightInd: {
        const bool lightUp = !firstLampLit(rightInd);
        setAll(rightInd, lightUp);
        setActive(RightIndImage, lightUp);
        lampPhase_ = lightUp;
        break;
    }
    case IndState::DoubleInd: {
        // The left side decides for both, so the two sides flash in step even if their lamps had
        // drifted apart.
        const bool lightUp = !firstLampLit(leftInd);
        setAll(leftInd, lightUp);
        setAll(rightInd, lightUp);
        setActive(DoubleIndImage, lightUp);
        setActive(DoubleIndicatorDashboard, lightUp);
        lampPhase_ = lightUp;
        break;
    }
    case IndState::None:
        // Repeating this on idle ticks also darkens lamps that were already lit when the scene
        // began. The button methods have switched the other pictures off by then.
        setAll(leftInd, false);
        setAll(rightInd, false);
        setActive(DoubleIndicatorDashboard, false);
        lampPhase_ = false;
        break;
    }
}

void LightController::frontLightsToggle() {
    // The sound is requested without looking at isLightOn, so switching the headlights off makes
    // it too.
    lightsOnSound();
    isLightOn = !isLightOn;
    setAll(frontLights, isLightOn);
    setActive(FullLightsImage, isLightOn);
}

// ---- sounds -----------------------------------------------------------------------------------

bool LightController::exists(const Ref<AudioSource>& s) { return s && !s->gameObject().destroyRequested(); }

// The setting is inverted: a stored 0 means sound is on, and any other value mutes.
bool LightController::soundOn() const { return engine().store().GetInt("Sound") == 0; }

void LightController::destroySound(Ref<AudioSource>& s) {
    if (AudioSource* src = s.get()) {
        // Stopping first silences the source even if its object is removed later. The Ref is then
        // cleared so the slot reads as empty straight away; an empty Ref is accepted.
        src->Stop();
        engine().destroy(src->gameObject());
    }
    s.reset();
}

AudioSource* LightController::CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                                std::shared_ptr<AudioClip> audioClip, bool loop, bool playNow,
                                                bool destroyAfterFinished) {
    // A child at the vehicle's own pose, so the sound rides along.
    GameObject& obj = engine().createObject(audioName, nullptr, &gameObject());
    AudioSource& src = obj.AddComponent<AudioSource>();
    // The source is fully set up before Play, so it starts with the right clip, volume and
    // looping.
    src.minDistance = minDistance;
    src.volume = volume;
    src.clip = std::move(audioClip);
    src.loop = loop;
    src.spatialBlend = 1.f;
    if (playNow) src.Play();
    // This timed removal is what ends the one-shot sounds, since they are created with loop set. A
    // clip of 2 seconds is removed after 2 seconds and is heard about once.
    if (destroyAfterFinished) engine().destroy(obj, src.clipLength());
    return &src;
}

// The ticking lives while an indicator mode is lit; making it on a toggle that reaches None
// would leave it ticking with every lamp dark.
void LightController::playIndicatorSound() {
    if (!soundOn()) return;
    // Switching from left to right finds a source present and a state other than None, so neither
    // branch acts and the ticking carries on without a restart.
    if (!exists(indicatorSource)) {
        if (indicatorState != IndState::None)
            indicatorSource = CreateAudioSource("indicatorSound", kMinDistance, 1.f, indicatorClip, true, true, false);
    } else if (indicatorState == IndState::None) {
        destroySound(indicatorSource);
    }
}

void LightController::lightsOnSound() {
    // While the earlier sound still counts as present a new request is dropped, so rapid toggling
    // does not stack copies.
    if (!soundOn() || exists(lightsOnSource)) return;
    lightsOnSource = CreateAudioSource("lightsOnSound", kMinDistance, 1.f, lightsOnClip, true, true, true);
}

// The reverse and brake sounds are silent placeholders; one of each per vehicle, a new request
// replacing the last, so a long level does not pile up looping sources.
void LightController::playReverseSound() {
    // Clearing the old source before creating the next matters: assigning over the Ref alone would
    // leave the old looping object on the vehicle with nothing pointing to it.
    destroySound(reverseSource);
    reverseSource = CreateAudioSource("reverseSound", kMinDistance, 0.f, reverseClip, true, true, false);
}

void LightController::playBrakeSound() {
    if (!soundOn()) return;
    destroySound(brakeSource);
    brakeSource = CreateAudioSource("brakeSound", kMinDistance, 0.f, brakeClip, true, true, false);
}

void LightController::playWiperSound() {
    if (!soundOn()) return;
    // The source itself is the wiper's on and off state: one call starts the loop, the next
    // removes it.
    if (exists(windShieldSource))
        destroySound(windShieldSource);
    else
        windShieldSource = CreateAudioSource("windShieldSound", kMinDistance, 1.f, windShieldClip, true, true, false);
}

void LightController::playHornSound() {
    // Repeated presses during a blast are ignored and do not restart it.
    if (!soundOn() || exists(hornSource)) return;
    hornSource = CreateAudioSource("hornSound", kMinDistance, 1.f, hornClip, true, true, true);
}

void LightController::playRadioChatter() {
    if (!soundOn() || exists(radioChatter)) return;
    // The counter is a bound public field, so it may arrive out of range; such a value restarts
    // the rotation at the first message.
    if (radioChatterCounter < 0 || radioChatterCounter >= kRadioMessages) radioChatterCounter = 0;
    // A short authored list plays silence for the missing messages (named in the log at start).
    std::shared_ptr<AudioClip> clip;
    // With three clips, counters 0 to 2 pick a clip, while 3 and 4 leave it null.
    if (size_t(radioChatterCounter) < radioChatterClips.size()) clip = radioChatterClips[size_t(radioChatterCounter)];
    radioChatter = CreateAudioSource("radioChatter", kMinDistance, 1.f, clip, true, true, true);
    // The counter moves on only when a message was started, so a dropped request does not skip
    // one. After 4 it returns to 0.
    radioChatterCounter = (radioChatterCounter + 1) % kRadioMessages;
}

// A new chime cuts the previous one short: its source goes at once, its object on its own timer.
void LightController::playParkSound() {
    if (!soundOn()) return;
    if (AudioSource* old = exists(parkSource) ? parkSource.get() : nullptr) {
        old->Stop();
        // This removes just the audio component, unlike destroySound, which removes the whole
        // object.
        engine().destroy(*old);
    }
    parkSource = CreateAudioSource("parkSound", kMinDistance, 1.f, parkClip, true, true, true);
}

} // namespace cl
