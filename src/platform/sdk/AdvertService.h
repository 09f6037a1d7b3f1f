#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cl {

class AdvertPanel;
class Engine;

// The advertising SDK: a default advert and the rewarded placement "rewardedVideo", shown as
// full-screen panels over the game. Adverts run on unscaled time, so they play while the game
// is paused at time scale 0.
//
// Results are delivered from the engine's end-of-frame hook that this service registers: after
// the frame's removals, in the frame the panel closed (or the show was refused). A result
// handler therefore always runs on the main thread, never inside Show, exactly once per Show.
class AdvertService {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kDefaultPlacement = "video";  // also the empty name

    enum class PlacementState { Ready, NotAvailable, Disabled, Waiting, NoFill };
    enum class ShowResult { Failed, Skipped, Finished };
    // What headless runs do in place of the player.
    enum class AutoOutcome {
        None,        // wait for the player's click (a rewarded video ends with a close button)
        Finish,      // let the countdown run out; the panel closes by itself
        Skip,        // press skip (or close) at once
        Fail,        // every show fails
        NeverReady,  // the rewarded placement never becomes ready
    };

    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };

    struct Settings {
        std::string gameId = "1234567";  // used when Initialize gets an empty one
        float readyDelaySeconds = 2.f;   // unscaled, from Initialize to a ready rewarded video
        std::optional<PlacementState> forcedState;  // the rewarded placement's state, once initialised
        AutoOutcome autoOutcome = AutoOutcome::None;
        float videoSeconds = 5.f;
        float defaultAdSeconds = 5.f;
        int sortingOrder = 30000;  // above every panel of the game
    };

    AdvertService(Engine& engine, Settings settings);
    ~AdvertService();
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    static AdvertService& of(Engine& engine);
    const Settings& settings() const { return settings_; }

    // A game identifier that is not a 7-digit number is refused with one log line and the
    // service stays uninitialised. Initialising again keeps the placements' readiness.
    void Initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    int initializeCount() const { return initializeCount_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    PlacementState GetPlacementState(const std::string& placement) const;
    bool IsReady(const std::string& placement = "") const;
    void Show(const std::string& placement = "", ShowOptions options = {});

    // The panel on screen.
    bool showing() const { return current_.has_value(); }
    std::string showingPlacement() const;
    float secondsLeft() const;
    // The player's clicks: close the default advert, skip (or, once the countdown is over, close)
    // the video. Either closes whatever is showing.
    void closeAd();
    void skipVideo();

    // Every result delivered so far, in order: the runner's expectations read it.
    const std::vector<ShowResult>& results() const { return delivered_; }
    int showCount() const { return showCount_; }  // every Show, shown or refused
    int shownCount() const { return shownCount_; }
    int refusedCount() const { return refusedCount_; }
    // How often IsReady answered yes: each wait of the game's for a video ends with one.
    int readyCount() const { return readyCount_; }

    static const char* stateName(PlacementState s);
    static const char* resultName(ShowResult r);

private:
    struct Showing {
        std::string placement;
        bool rewarded = false;
        std::int64_t endUs = 0;  // unscaled
        std::function<void(ShowResult)> callback;
        bool skipAtOnce = false;
        bool ended = false;  // countdown over, waiting for the close click
    };
    struct Pending {
        std::function<void(ShowResult)> callback;
        ShowResult result;
    };

    bool isRewarded(const std::string& placement) const { return placement == kRewardedPlacement; }
    bool isDefault(const std::string& placement) const { return placement.empty() || placement == kDefaultPlacement; }
    void fail(const std::string& why, std::function<void(ShowResult)> callback);
    void close(ShowResult result);
    void tick();
    void refreshPanel();
    std::int64_t nowUs() const;

    Engine& engine_;
    Settings settings_;
    std::unique_ptr<AdvertPanel> panel_;
    bool initialized_ = false;
    int initializeCount_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    std::int64_t initializedAtUs_ = 0;
    std::optional<Showing> current_;
    std::vector<Pending> pending_;
    std::vector<ShowResult> delivered_;
    int showCount_ = 0;
    int shownCount_ = 0;
    int refusedCount_ = 0;
    mutable int readyCount_ = 0;
};

} // namespace cl
