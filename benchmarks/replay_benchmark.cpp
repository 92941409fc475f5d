// The game on real play, in one run: the logic of the busiest stage replay's frames on the null
// platform; the same frames through the real layer, headless; the same draw calls issued
// straight to SDL; the start-up to the first title frame; and the peak memory of the whole game
// replay. The busiest stage replay is the one with the most draw calls per frame of play.
//
//   replay_benchmark [--replays=DIR] [Google Benchmark flags]
// DIR holds StageNN.replay and game.replay (tests/replays by default). Medians of five
// repetitions unless --benchmark_repetitions says otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/child_process.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "platform/null/null_platform.h"
#include "tests/support/game_state.h"
#include "tools/replay/replay_file.h"
#include "tools/replay/replay_run.h"
#include "tools/replay/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string replays_dir = std::string(SOURCE_DIR) + "/tests/replays";
const std::string data_dir = std::string(MATERIAL_DIR) + "/Data";
fs::path helpers;  // the folder of this program, where its helpers are built

struct StageReplay {
    std::string name;
    int stage = 0;
    Replay replay;
    double draws_per_frame = 0;
    bool passed = false;
};
StageReplay busiest;

// Draw calls per frame of play, counted on the null platform from the second frame on.
StageReplay measure(const std::string& name, int stage) {
    StageReplay r{name, stage, {}, 0, false};
    std::string error;
    if (!read_replay(replays_dir + "/" + name, &r.replay, &error)) {
        std::fprintf(stderr, "replay_benchmark: %s: %s\n", name.c_str(), error.c_str());
        std::exit(1);
    }
    uint64_t first = 0;
    uint64_t last = 0;
    ReplayOptions options;
    options.data_dir = data_dir;
    options.after_frame = [&](int frame) {
        if (frame == 1) first = null_platform::draws();
        last = null_platform::draws();
    };
    ReplayResult result = play_stage_replay(name, r.replay, stage, options);
    r.passed = result.passed;
    if (result.frames > 1) r.draws_per_frame = static_cast<double>(last - first) / (result.frames - 1);
    return r;
}

// The helpers' working folder: the generated pictures, sounds and music linked in, copies of the
// stage files, and the Save.txt through which Continue loads the busiest stage.
class HelperDir {
public:
    HelperDir() {
        std::string pattern = (fs::temp_directory_path() / "tarnweald-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        std::error_code error;
        fs::create_directories(path_ / "Material" / "Data", error);
        for (const char* kind : {"Graphic", "SE", "CV", "BGM"}) {
            fs::create_directory_symlink(fs::path(MATERIAL_DIR) / kind, path_ / "Material" / kind, error);
        }
        for (const auto& entry : fs::directory_iterator(data_dir, error)) {
            if (entry.path().filename().string().rfind("Stage", 0) == 0) {
                fs::copy_file(entry.path(), path_ / "Material" / "Data" / entry.path().filename(), error);
            }
        }
    }
    ~HelperDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    HelperDir(const HelperDir&) = delete;
    HelperDir& operator=(const HelperDir&) = delete;

    std::string path() const { return path_.string(); }
    void save_stage(int stage) const { std::ofstream(path_ / "Material" / "Data" / "Save.txt") << stage; }
    void forget_log() const {
        std::error_code ignored;
        fs::remove(path_ / "Log.txt", ignored);
    }
    // The log's lines about pictures, sounds or music that could not be had.
    std::string failed_loads() const {
        std::ifstream log(path_ / "Log.txt");
        std::string failed;
        for (std::string line; std::getline(log, line);) {
            bool load = line.find("picture") != std::string::npos || line.find("sound") != std::string::npos ||
                        line.find("music") != std::string::npos;
            bool fault = line.find("cannot") != std::string::npos || line.find(" not ") != std::string::npos;
            if (load && fault) failed += line + "\n";
        }
        return failed;
    }

private:
    fs::path path_;
};
HelperDir* helper_dir = nullptr;

// The stage through the title's Continue on the null platform, up to the head of its first
// frame; from then on every read of input answers *word.
void start_stage_on_null(int stage, const Replay& replay, const int* word) {
    reset_game_state();
    null_platform::reset();
    std::ofstream("Material/Data/Save.txt", std::ios::binary) << stage;
    bool seeded = false;
    null_platform::set_process_hook([&] {
        if (!seeded) seed_random(static_cast<uint32_t>(replay.seed));
        seeded = true;
        return in_game && scene != Scene::Ended;
    });
    null_platform::set_input_source([] { return continue_word(null_platform::presents()); });
    run_game();
    null_platform::set_process_hook(nullptr);
    null_platform::set_input_source([word] { return *word; });
}

void BM_ReplayLogic(benchmark::State& state) {
    ScratchWorkDir dir(data_dir);
    const std::vector<int>& words = busiest.replay.words;
    int word = 0;
    size_t frame = words.size();
    for (auto _ : state) {
        if (frame == words.size()) {
            state.PauseTiming();
            start_stage_on_null(busiest.stage, busiest.replay, &word);
            frame = 0;
            state.ResumeTiming();
        }
        word = words[frame++];
        run_frame();
    }
    null_platform::reset();
    reset_game_state();
}

// Each iteration is the next frame of the busiest stage, played by headless_replay in `mode`,
// which times the frame itself.
void BM_ReplayFrameServed(benchmark::State& state, const char* mode) {
    helper_dir->save_stage(busiest.stage);
    std::string replay = fs::absolute(replays_dir + "/" + busiest.name).string();
    ChildProcess child({(helpers / "headless_replay").string(), mode, replay}, helper_dir->path());
    int64_t frames = -1;
    if (!child.started() || !child.receive(&frames) || frames < static_cast<int64_t>(state.max_iterations)) {
        state.SkipWithError("headless_replay did not start the stage; see its Log.txt");
        return;
    }
    for (auto _ : state) {
        int64_t nanoseconds = -1;
        if (!child.send('f') || !child.receive(&nanoseconds) || nanoseconds < 0) {
            state.SkipWithError("headless_replay stopped serving frames");
            break;
        }
        state.SetIterationTime(static_cast<double>(nanoseconds) * 1e-9);
    }
}

void BM_ReplayFrame(benchmark::State& state) { BM_ReplayFrameServed(state, "frames"); }
void BM_ReplayFramePlainSdl(benchmark::State& state) { BM_ReplayFrameServed(state, "plain"); }

void BM_StartUpToTitle(benchmark::State& state) {
    for (auto _ : state) {
        helper_dir->forget_log();
        const auto start = std::chrono::steady_clock::now();
        ChildProcess probe({(helpers / "start_up_probe").string()}, helper_dir->path());
        char presented = 0;
        bool got = probe.started() && probe.receive(&presented, 1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = probe.wait();
        if (!got || presented != 'p' || status != 0) {
            state.SkipWithError("start_up_probe presented no title frame");
            break;
        }
        if (std::string failed = helper_dir->failed_loads(); !failed.empty()) {
            state.SkipWithError(("not everything was loaded:\n" + failed).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_GameReplayPeakMemory(benchmark::State& state) {
    std::string replay = fs::absolute(replays_dir + "/game.replay").string();
    for (auto _ : state) {
        if (!fs::exists(replay)) {
            state.SkipWithError(("no " + replay).c_str());
            break;
        }
        ChildProcess child({(helpers / "headless_replay").string(), "peak-memory", replay}, helper_dir->path());
        int64_t kilobytes = -1;
        if (!child.started() || !child.receive(&kilobytes) || kilobytes < 0 || child.wait() != 0) {
            state.SkipWithError("the game replay did not run to its end");
            break;
        }
        state.counters["peak_MB"] = static_cast<double>(kilobytes) / 1024.0;
    }
}

bool has_flag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    for (auto it = args.begin() + 1; it != args.end();) {
        if (std::strncmp(*it, "--replays=", 10) == 0) {
            replays_dir = *it + 10;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!has_flag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    if (!has_flag(argc, argv, "--benchmark_report_aggregates_only")) args.push_back(aggregates);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    helpers = fs::canonical("/proc/self/exe").parent_path();

    std::string every_stage;
    for (int stage = 1; stage <= 9; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "Stage%02d.replay", stage);
        if (!fs::exists(replays_dir + "/" + name)) continue;
        StageReplay r = measure(name, stage);
        char figure[48];
        std::snprintf(figure, sizeof figure, "%s%d: %.1f", every_stage.empty() ? "" : ", ", stage, r.draws_per_frame);
        every_stage += figure;
        if (r.draws_per_frame > busiest.draws_per_frame) busiest = std::move(r);
    }
    if (busiest.replay.words.empty()) {
        std::fprintf(stderr, "replay_benchmark: no stage replay in %s\n", replays_dir.c_str());
        return 1;
    }
    char chosen[160];
    std::snprintf(chosen, sizeof chosen, "%s, %zu frames, %.1f draw calls a frame%s", busiest.name.c_str(),
                  busiest.replay.words.size(), busiest.draws_per_frame,
                  busiest.passed ? "" : " (it does not clear its stage)");
    benchmark::AddCustomContext("draw calls a frame, by stage", every_stage);
    benchmark::AddCustomContext("busiest stage replay", chosen);

    HelperDir dir;
    helper_dir = &dir;
    const auto frames = static_cast<benchmark::IterationCount>(busiest.replay.words.size());
    // A pass is a few milliseconds of logic: enough of them for a steady figure.
    const benchmark::IterationCount passes = (100'000 + frames - 1) / frames;
    benchmark::RegisterBenchmark("BM_ReplayLogic", BM_ReplayLogic)
        ->Iterations(frames * passes)
        ->Unit(benchmark::kMicrosecond);
    for (auto* frame : {benchmark::RegisterBenchmark("BM_ReplayFrame", BM_ReplayFrame),
                        benchmark::RegisterBenchmark("BM_ReplayFramePlainSdl", BM_ReplayFramePlainSdl)}) {
        frame->Iterations(frames)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_StartUpToTitle", BM_StartUpToTitle)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GameReplayPeakMemory", BM_GameReplayPeakMemory)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
