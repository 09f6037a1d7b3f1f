#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioSource;

enum class IndState { LeftInd = 0, RightInd = 1, DoubleInd = 2, None = 3 };

// The vehicle's indicators, hazard lights, headlights, their lamp pictures, and its sounds.
//
// Sounds are child objects of the vehicle made on demand, so they move with it and a removed
// one reads as absent through its Ref. Every sound but the reverse one obeys the "Sound" switch.
class LightController : public Component {
public:
    IndState indicatorState = IndState::None;
    bool isLeft = false, isRight = false, isDouble = false, isLightOn = false;
    // Heads-up pictures, handed over by the level controller at spawn.
    Ref<GameObject> LeftIndImage, RightIndImage, DoubleIndImage, FullLightsImage;
    // Lamps on the vehicle itself.
    std::vector<Ref<GameObject>> leftInd, rightInd, frontLights;
    Ref<GameObject> DoubleIndicatorDashboard;

    std::shared_ptr<AudioClip> reverseClip, brakeClip, windShieldClip, hornClip, indicatorClip, lightsOnClip, parkClip;
    std::vector<std::shared_ptr<AudioClip>> radioChatterClips;
    int radioChatterCounter = 0;

    Ref<AudioSource> reverseSource, brakeSource, windShieldSource, hornSource, radioChatter, indicatorSource,
        lightsOnSource, parkSource;

    static void bind(Binder<LightController>& b);

    void Start() override;

    void leftIndOn();
    void rightIndOn();
    void doubleIndicators();
    void TurnOffIndicator();
    void frontLightsToggle();
    void IndicatorFunction();

    void playIndicatorSound();
    void lightsOnSound();
    void playReverseSound();
    void playBrakeSound();
    void playWiperSound();
    void playHornSound();
    void playRadioChatter();
    void playParkSound();

    AudioSource* CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                   std::shared_ptr<AudioClip> audioClip, bool loop, bool playNow,
                                   bool destroyAfterFinished);

    // A sound counts as present until its object is removed or on its way out.
    static bool exists(const Ref<AudioSource>& s);

private:
    void toggleTo(IndState pressed, const Ref<GameObject>& image);
    void setFlags();
    bool soundOn() const;
    void destroySound(Ref<AudioSource>& s);
    bool firstLampLit(const std::vector<Ref<GameObject>>& lamps) const;

    bool lampPhase_ = false;  // stands in for the first lamp when a lamp list is empty
};

} // namespace cl
