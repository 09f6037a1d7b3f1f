// PrefsStore costs on a real file: reads are paid many times a frame, commitFrame once a frame.
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kKeys = 1000;

class StoreOnDisk {
public:
    StoreOnDisk() {
        char tmpl[] = "/tmp/coachline-bench-store-XXXXXX";
        dir_ = mkdtemp(tmpl);
        log_.setEcho(false);
        store_ = cl::PrefsStore::open((dir_ / "prefs.db").string(), log_);
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back("key" + std::to_string(i));
            if (i % 2)
                store_->SetInt(keys_.back(), i);
            else
                store_->SetString(keys_.back(), "value number " + std::to_string(i));
        }
        store_->commitFrame();
    }
    ~StoreOnDisk() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    cl::PrefsStore& store() { return *store_; }
    const std::string& key(std::size_t i) const { return keys_[i % keys_.size()]; }
    bool durable() const { return store_->durable(); }

private:
    std::filesystem::path dir_;
    cl::Log log_;
    std::unique_ptr<cl::PrefsStore> store_;
    std::vector<std::string> keys_;
};

void BM_GetInt(benchmark::State& state) {
    StoreOnDisk s;
    std::size_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.store().GetInt(s.key(i)));
        i += 2;
    }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    StoreOnDisk s;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.store().GetString(s.key(i)));
        i += 2;
    }
}
BENCHMARK(BM_GetString);

void BM_SetInt(benchmark::State& state) {
    StoreOnDisk s;
    int v = 0;
    for (auto _ : state) {
        s.store().SetInt(s.key(static_cast<std::size_t>(v)), v); // a new value each time, so it is always a change
        ++v;
    }
}
BENCHMARK(BM_SetInt);

// One frame: the writes it made, then its commit.
void BM_CommitFrame(benchmark::State& state) {
    StoreOnDisk s;
    if (!s.durable()) {
        state.SkipWithError("no file behind the store");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    int v = 0;
    for (auto _ : state) {
        for (int w = 0; w < writes; ++w, ++v) s.store().SetInt(s.key(static_cast<std::size_t>(v)), v);
        s.store().commitFrame();
    }
    state.counters["writes"] = writes;
}
BENCHMARK(BM_CommitFrame)->Arg(1)->Arg(20);

// The frame's worst case, which an average hides: every commit timed on its own, over enough
// frames to cross WAL checkpoints; the p99.9 is the figure a frame budget cares about.
// `periodUs` paces the frames (0: back to back).
void commitTail(benchmark::State& state, int periodUs) {
    StoreOnDisk s;
    if (!s.durable()) {
        state.SkipWithError("no file behind the store");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    std::vector<double> us;
    int v = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int w = 0; w < writes; ++w, ++v) s.store().SetInt(s.key(static_cast<std::size_t>(v)), v);
        const auto t0 = std::chrono::steady_clock::now();
        s.store().commitFrame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (periodUs > 0) {
            state.PauseTiming();
            next += std::chrono::microseconds(periodUs);
            std::this_thread::sleep_until(next);
            state.ResumeTiming();
        }
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * double(us.size())))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = us.back();
    state.counters["writes"] = writes;
}

// A minute and a bit of play at 60 frames a second, a commit every frame: the game's own pace,
// and long enough for a background checkpoint and the log starting again. First, so the disk
// is not still writing back what the benchmark below left.
void BM_CommitFrameAt60Hz(benchmark::State& state) { commitTail(state, 16667); }
BENCHMARK(BM_CommitFrameAt60Hz)->Arg(20)->Iterations(4000)->Unit(benchmark::kMicrosecond);

// Frames back to back: commits faster than any checkpoint, so the disk is always busy.
void BM_CommitFrameTail(benchmark::State& state) { commitTail(state, 0); }
BENCHMARK(BM_CommitFrameTail)->Arg(1)->Arg(20)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
