/*
 * Runs one advert at a time, from Show through a countdown to a result handed to the caller. Show
 * either refuses, which queues a Failed result, or fills current_ and opens the panel. Closing, by
 * click or by the end-of-frame tick, moves the callback into pending_ and empties current_. The
 * tick then delivers what is queued, so callbacks run from there and not from Show or the click.
 * Initialize has to succeed before any Show can be accepted, and it starts the wait for the
 * rewarded placement.
 */
#include "platform/sdk/AdvertService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/sdk/AdvertPanel.h"

namespace cl {

namespace {

bool isSevenDigits(const std::string& id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Negative durations count as zero, so a deadline never lies before the moment it was computed
// from.
std::int64_t secondsToUs(float s) { return Time::toUs(std::max(0.0, double(s))); }

} // namespace

AdvertService::AdvertService(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    panel_ = std::make_unique<AdvertPanel>(engine_, settings_.sortingOrder, [this] { closeAd(); });
    engine_.addEndOfFrameHook([this] { tick(); });
}

AdvertService::~AdvertService() = default;

AdvertService& AdvertService::of(Engine& engine) {
    // Reuses the installed service; the first call without one installs it with default settings.
    // Custom settings therefore have to be installed before anything calls this.
    if (auto* s = engine.service<AdvertService>()) return *s;
    return engine.install(std::make_unique<AdvertService>(engine, Settings{}));
}

std::int64_t AdvertService::nowUs() const { return engine_.time().unscaledTimeUs; }

const char* AdvertService::stateName(PlacementState s) {
    switch (s) {
    case PlacementState::Ready: return "Ready";
    case PlacementState::NotAvailable: return "NotAvailable";
    case PlacementState::Disabled: return "Disabled";
    case PlacementState::Waiting: return "Waiting";
    case PlacementState::NoFill: return "NoFill";
    }
    return "?";
}

const char* AdvertService::resultName(ShowResult r) {
    switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    return "?";
}

void AdvertService::Initialize(const std::string& gameId, bool testMode) {
    const std::string id = gameId.empty() ? settings_.gameId : gameId;
    if (!isSevenDigits(id)) {
        engine_.log().line("AdvertService: game id '" + id + "' is not a 7-digit number; adverts stay unavailable");
        return;
    }
    // Counts accepted calls only, repeats included; a refused game id has already returned.
    ++initializeCount_;
    testMode_ = testMode;
    // A repeat updates the id and test mode but leaves initializedAtUs_ alone, so the wait for a
    // rewarded video does not start over.
    if (initialized_) {
        if (id != gameId_)
            engine_.log().line("AdvertService: initialised again with game id " + id + " (was " + gameId_ + ")");
        gameId_ = id;
        return;
    }
    initialized_ = true;
    gameId_ = id;
    initializedAtUs_ = nowUs();
}

// The order of the tests matters: the default placement is ready as soon as the service is
// initialised, so forcedState and NeverReady affect only the rewarded one. A forced state also
// wins over NeverReady and the delay.
AdvertService::PlacementState AdvertService::GetPlacementState(const std::string& placement) const {
    if (!initialized_) return PlacementState::NotAvailable;
    if (isDefault(placement)) return PlacementState::Ready;
    if (!isRewarded(placement)) return PlacementState::NotAvailable;
    if (settings_.forcedState) return *settings_.forcedState;
    if (settings_.autoOutcome == AutoOutcome::NeverReady) return PlacementState::Waiting;
    // With a delay of 2 s and initialisation at 10,000,000 us, the state is Waiting until
    // 12,000,000 us and Ready from exactly then.
    return nowUs() - initializedAtUs_ >= secondsToUs(settings_.readyDelaySeconds) ? PlacementState::Ready
                                                                                 : PlacementState::Waiting;
}

bool AdvertService::IsReady(const std::string& placement) const {
    const bool ready = GetPlacementState(placement) == PlacementState::Ready;
    if (ready) ++readyCount_;
    return ready;
}

void AdvertService::fail(const std::string& why, std::function<void(ShowResult)> callback) {
    ++refusedCount_;
    engine_.log().line("AdvertService: " + why + "; show failed");
    // Queued rather than called here, so a refused Show reports in the same way as one that ran.
    pending_.push_back({std::move(callback), ShowResult::Failed});
}

void AdvertService::Show(const std::string& placement, ShowOptions options) {
    ++showCount_;
    const std::string shown = placement.empty() ? std::string(kDefaultPlacement) : placement;
    // The name is checked first, so an unknown placement is reported as such even before
    // Initialize.
    if (!isDefault(placement) && !isRewarded(placement))
        return fail("no placement '" + placement + "'", std::move(options.resultCallback));
    if (!initialized_) return fail("Show('" + shown + "') before Initialize", std::move(options.resultCallback));
    // A refusal here leaves the advert on screen and its callback untouched.
    if (current_)
        return fail("Show('" + shown + "') while '" + current_->placement + "' is on screen",
                    std::move(options.resultCallback));
    if (settings_.autoOutcome == AutoOutcome::Fail)
        return fail("set to fail; Show('" + shown + "')", std::move(options.resultCallback));
    const PlacementState state = GetPlacementState(placement);
    if (state != PlacementState::Ready)
        return fail("placement '" + shown + "' is not ready (" + stateName(state) + ")",
                    std::move(options.resultCallback));

    Showing s;
    s.placement = shown;
    s.rewarded = isRewarded(placement);
    // The deadline is fixed now; the seconds left are derived from it, so no counter has to be
    // stepped each frame.
    s.endUs = nowUs() + secondsToUs(s.rewarded ? settings_.videoSeconds : settings_.defaultAdSeconds);
    s.callback = std::move(options.resultCallback);
    // Only marked here; the next tick does the closing, so the advert counts as shown first.
    s.skipAtOnce = settings_.autoOutcome == AutoOutcome::Skip;
    current_ = std::move(s);
    ++shownCount_;
    panel_->show(current_->rewarded ? (testMode_ ? "Test video" : "Video") : (testMode_ ? "Test advert" : "Advert"));
    refreshPanel();
}

std::string AdvertService::showingPlacement() const { return current_ ? current_->placement : std::string(); }

float AdvertService::secondsLeft() const {
    if (!current_) return 0.f;
    return float(double(std::max<std::int64_t>(0, current_->endUs - nowUs())) * 1e-6);
}

void AdvertService::closeAd() {
    if (!current_) return;
    // Reaching the deadline exactly counts as Finished. A 5 s video closed after 4.9 s gives
    // Skipped, after 5 s Finished.
    close(nowUs() >= current_->endUs ? ShowResult::Finished : ShowResult::Skipped);
}

void AdvertService::skipVideo() { closeAd(); }

void AdvertService::close(ShowResult result) {
    // The callback must be moved out before current_ is reset, which destroys it. Callers make
    // sure that current_ is set.
    pending_.push_back({std::move(current_->callback), result});
    current_.reset();
    panel_->hide();
}

void AdvertService::refreshPanel() {
    if (!current_) return;
    // Rounded up so the display reaches 0 only when the time is over: 4.2 s left shows 5, and 0.1
    // s shows 1.
    const int left = int(std::ceil(secondsLeft()));
    if (current_->rewarded) {
        if (current_->ended) panel_->update("Reward earned", "Close");
        else panel_->update("Reward in " + std::to_string(left) + " s", "Skip");
    } else {
        panel_->update("Closes in " + std::to_string(left) + " s", "Close");
    }
}

void AdvertService::tick() {
    if (current_) {
        if (current_->skipAtOnce) {
            close(ShowResult::Skipped);
        } else if (nowUs() >= current_->endUs) {
            // A rewarded video waits for the player's close unless a headless run lets it end.
            if (!current_->rewarded || settings_.autoOutcome == AutoOutcome::Finish) close(ShowResult::Finished);
            else current_->ended = true;
        }
        // Does nothing if the advert was closed just above, since current_ is then empty.
        refreshPanel();
    }
    // Only what was queued before this hook: a handler that shows again gets its result next frame.
    std::vector<Pending> due;
    // Handlers may call Show and so append to pending_; swapping first keeps the loop's vector
    // unchanged while it runs.
    due.swap(pending_);
    for (Pending& p : due) {
        // Recorded before the call, so a handler that reads results() finds its own result there.
        delivered_.push_back(p.result);
        if (p.callback) p.callback(p.result);
    }
}

} // namespace cl
