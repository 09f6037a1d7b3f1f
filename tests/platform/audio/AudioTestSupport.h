#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"

namespace cl::test {

// A steady 440 Hz tone well below full scale, so gains are never clipped.
inline std::shared_ptr<AudioClip> toneClip(float seconds, float amplitude = 0.25f) {
    std::vector<float> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.f * 3.14159265f * 440.f * float(i) / 22050.f);
    return AudioClip::fromSamples("tone", s, 1, 22050);
}

// Whether any log line contains `text` (Log::contains matches whole lines).
inline bool logMentions(Engine& e, const std::string& text) {
    for (const auto& l : e.log().lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// An engine with the loopback device, on the shipped content folder.
class LoopbackAudio : public ::testing::Test {
protected:
    static std::shared_ptr<AudioClip> toneClip(float seconds, float amplitude = 0.25f) {
        return test::toneClip(seconds, amplitude);
    }
    LoopbackAudio() : e(EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}) {
        e.log().setEcho(false);
        registerAudioTypes(e.types());
        registerAnimTypes(e.types());
        device = &AudioDevice::install(e, AudioDevice::Mode::Loopback);
    }
    void SetUp() override { ASSERT_EQ(device->mode(), AudioDevice::Mode::Loopback) << "no loopback device"; }

    struct Level {
        double left = 0, right = 0;
        double both() const { return std::sqrt((left * left + right * right) / 2); }
    };
    // RMS of each channel over the next 0.1 s of output, after a short lead-in that lets
    // OpenAL's gain ramps settle.
    Level listen() {
        device->renderLoopback(1024);
        const std::vector<float> out = device->renderLoopback(4410);
        Level l;
        for (size_t i = 0; i + 1 < out.size(); i += 2) {
            l.left += double(out[i]) * out[i];
            l.right += double(out[i + 1]) * out[i + 1];
        }
        l.left = std::sqrt(l.left / (out.size() / 2));
        l.right = std::sqrt(l.right / (out.size() / 2));
        return l;
    }

    Engine e;
    AudioDevice* device = nullptr;
};

} // namespace cl::test
