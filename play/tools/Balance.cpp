/*
 * Plays each level of the content headlessly, several times with the built-in player and several
 * times with that player held to human limits, and turns the outcomes into a CSV and a readable
 * table. RunBalance drives it: it loads the content, has PlayOnce play one level per run in a
 * scratch data folder, and gathers one row per run. BalanceCsv and BalanceTable only read those
 * rows, and PlotBalance hands an already written CSV to a Python script in a child process.
 * PlayOnce sets the analytics client and the log's quiet mode through static calls, so runs go one
 * after another and each puts both back.
 */
#include "play/tools/Balance.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "content/LevelReach.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/HttpTransport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ProgramFiles.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/AmplitudeHelper.h"
#include "game/states/GameState.h"
#include "game/states/PlayState.h"
#include "game/world/Game.h"
#include "play/GameRunner.h"

extern char** environ;

namespace chowline::tools {

namespace {

// Balance runs are no players: their analytics events go nowhere.
class OfflineTransport : public engine::HttpTransport {
public:
    // Answers at once without looking at the address, the body or the deadline, so a run neither
    // waits for a network nor reports itself as play.
    engine::HttpResult PostJson(const std::string&, const std::string&, std::chrono::steady_clock::time_point,
                                const std::atomic<bool>&) override {
        return {0, "balance runs send no analytics"};
    }
};

// A fresh data folder for one run, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X's in place, which is why it gets the string's own buffer and
        // the path is taken only after it succeeded.
        std::string tmpl = (std::filesystem::temp_directory_path() / "chowline-balance-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot make a temporary data folder for a run");
        _path = tmpl;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program if a run's exception were already unwinding.
        std::filesystem::remove_all(_path, ec);
    }
    // A copy's destructor would delete the folder while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Plays one level with one player and one seed. The folder is declared before the platform and the
// client, so it is destroyed after them and outlasts whatever they do with it. Exceptions from the
// game pass through to the caller, once the shared settings are restored.
BalanceRow PlayOnce(const BalanceOptions& o, int levelIndex, BalancePlayer player, std::uint64_t seed) {
    ScratchFolder folder;
    // The saved level: the run's first level is the one to measure.
    engine::Prefs(folder.path() / "prefs.json").SetInt(Game::CurrentLevelKey, levelIndex);

    engine::HeadlessPlatform platform(folder.path());
    if (const auto* device = engine::FindDevice(o.device)) platform.SetDevice(*device);
    engine::AnalyticsOptions analytics;
    analytics.transport = std::make_shared<OfflineTransport>();
    analytics.shutdownWait = std::chrono::milliseconds(0);
    engine::AnalyticsClient client(analytics);
    AmplitudeHelper::UseClient(&client);

    play::RunOptions run;
    run.seed = seed;
    run.autoplay = true;
    if (player == BalancePlayer::Human) run.human = o.human;
    run.levels = 1;
    // Turns the limit in game seconds into a frame budget, rounded up: 10.1 s at 0.25 s a frame
    // gives 41 frames. A level nobody can finish thus still ends.
    run.frames = static_cast<long>(std::ceil(o.maxSeconds / platform.FrameDelta()));
    run.contentDir = o.contentDir;
    // Filled by onBuilt before the first frame. It stays valid during the run because reloading,
    // which would build the game anew, is left off in these options.
    content::GameContent* game = nullptr;
    float playStart = -1.f;
    run.onBuilt = [&](content::GameContent& c) { game = &c; };
    run.afterFrame = [&] {
        // Keeps only the first frame found in PlayState; later frames return here, so leaving and
        // re-entering that state does not move the start.
        if (playStart >= 0.f || !game) return;
        if (dynamic_cast<PlayState*>(game->gameScreen().States().Current()))
            playStart = engine::Engine::Get().clock().time();
    };

    play::RunResult result;
    {
        engine::Log::Capture capture;  // keeps the runs' information lines off the terminal
        engine::Log::SetQuiet(true);
        try {
            result = play::RunGame(platform, run);
        } catch (...) {
            engine::Log::SetQuiet(false);
            // The client is a local of this function, so the helper must let go of it on this path
            // as well as on the normal one.
            AmplitudeHelper::UseClient(nullptr);
            throw;
        }
        engine::Log::SetQuiet(false);
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error)
                engine::Log::Error("level {}, seed {}: {}", levelIndex + 1, seed, line.text);
    }
    AmplitudeHelper::UseClient(nullptr);

    BalanceRow row;
    row.level = levelIndex + 1;
    row.player = player;
    row.seed = seed;
    row.runLimit = o.maxSeconds;
    // No finished level means that the frame budget ran out first; the row then keeps its default
    // stats and is told apart by this flag.
    row.finished = !result.levels.empty();
    if (row.finished) {
        row.stats = result.levels.front();
        if (row.stats.level != row.level)
            throw std::logic_error(
                fmt::format("a balance run meant for level {} played level {}: the saved level "
                            "was not taken",
                            row.level, row.stats.level));
        // The report counts from the launch; the designer wants the time from the first frame of play.
        row.secondsToTarget = row.stats.secondsToTarget - std::max(playStart, 0.f);
    }
    return row;
}

// Takes its own copy because it sorts. An even count averages the middle two: 3, 1, 10, 2 gives
// 2.5.
float Median(std::vector<float> v) {
    if (v.empty()) return 0.f;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

const char* PlayerName(BalancePlayer player) {
    return player == BalancePlayer::Human ? "human" : "built-in";
}

std::vector<BalanceRow> RunBalance(const BalanceOptions& o) {
    if (o.runs < 1) throw std::invalid_argument("the balance report needs at least one run per level");
    auto data =
        content::ContentData::Load(o.contentDir.empty() ? content::ContentData::DefaultDir() : o.contentDir);
    for (const auto& line : data.warnings) engine::Log::Warn("{}", line);
    std::map<size_t, std::string> endless;
    // Keyed by the level's index from 0, like the loop below, not by the number shown in rows.
    for (const auto& e : content::FindEndlessLevels(data))
        endless[e.index] = fmt::format("{} = {}: {}", e.field, e.value, e.why);
    std::vector<BalanceRow> rows;
    for (int level = 0; level < static_cast<int>(data.levels.size()); ++level) {
        for (BalancePlayer player : {BalancePlayer::BuiltIn, BalancePlayer::Human}) {
            for (int i = 0; i < o.runs; ++i) {
                // Each level and player gets the same seeds, so differences between rows do not
                // come from different seeds: firstSeed 7 with 3 runs uses 7, 8 and 9.
                rows.push_back(PlayOnce(o, level, player, o.firstSeed + static_cast<std::uint64_t>(i)));
                if (auto it = endless.find(static_cast<size_t>(level)); it != endless.end())
                    rows.back().endless = it->second;
                // Called after the endless note is set, so the listener sees the complete row.
                if (o.onRun) o.onRun(rows.back());
            }
        }
    }
    return rows;
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string out =
        "level,player,seed,seconds_to_target,good_bites,poisoned_bites,missed,bonus_score,finished\n";
    for (const auto& r : rows) {
        if (r.finished) {
            out += fmt::format("{},{},{},{:.2f},{},{},{},{},1\n", r.level, PlayerName(r.player), r.seed,
                               r.secondsToTarget, r.stats.goodBites, r.stats.poisonedBites, r.stats.missed,
                               r.stats.score);
        } else {
            // Five empty fields keep the nine columns aligned, so a reader cannot take an
            // unfinished run for one with zero bites.
            out += fmt::format("{},{},{},,,,,,0\n", r.level, PlayerName(r.player), r.seed);
        }
    }
    return out;
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    // Level by level, the built-in player first.
    std::map<std::pair<int, BalancePlayer>, std::vector<const BalanceRow*>> groups;
    // The groups point into the caller's rows, which stay unchanged while the table is built.
    for (const auto& r : rows) groups[{r.level, r.player}].push_back(&r);
    constexpr const char* kRow = "{:>5} {:<8} {:>4} {:>4}  {:>11} {:>13}  {:>8} {:>5}  {:>6}  {:>5}\n";
    std::string out = fmt::format(kRow, "level", "player", "runs", "done", "to target s", "(min-max)",
                                  "poisoned", "(max)", "missed", "bonus");
    for (const auto& [key, list] : groups) {
        const auto& [level, player] = key;
        std::vector<float> seconds;
        float poisoned = 0.f, missed = 0.f, score = 0.f;
        int maxPoisoned = 0;
        for (const auto* r : list) {
            if (!r->finished) continue;
            seconds.push_back(r->secondsToTarget);
            poisoned += static_cast<float>(r->stats.poisonedBites);
            missed += static_cast<float>(r->stats.missed);
            score += static_cast<float>(r->stats.score);
            maxPoisoned = std::max(maxPoisoned, r->stats.poisonedBites);
        }
        // Must precede the means and the range: with no finished run they would divide by zero and
        // dereference an end iterator.
        if (seconds.empty()) {
            out += fmt::format(kRow, level, PlayerName(player), list.size(), 0, "-", "", "-", "", "-", "-");
            continue;
        }
        // Means are over finished runs only: of three runs, two finished with 1 and 4 poisoned
        // bites show 2.5 and (4).
        auto done = static_cast<float>(seconds.size());
        auto [lo, hi] = std::minmax_element(seconds.begin(), seconds.end());
        out += fmt::format(kRow, level, PlayerName(player), list.size(), seconds.size(),
                           fmt::format("{:.1f}", Median(seconds)), fmt::format("({:.1f}-{:.1f})", *lo, *hi),
                           fmt::format("{:.1f}", poisoned / done), fmt::format("({})", maxPoisoned),
                           fmt::format("{:.1f}", missed / done), fmt::format("{:.0f}", score / done));
    }
    out +=
        "to target: median game seconds from the start of play; poisoned, missed, bonus: means of finished "
        "runs\n";
    for (const auto& [key, list] : groups) {
        const auto unfinished =
            std::count_if(list.begin(), list.end(), [](const BalanceRow* r) { return !r->finished; });
        if (unfinished == 0) continue;
        out +=
            fmt::format("level {}, {} player: {} of {} runs not finished within the run limit of {:.0f} s",
                        key.first, PlayerName(key.second), unfinished, list.size(), list.front()->runLimit);
        out += list.front()->endless.empty()
                   ? "\n"
                   : fmt::format(" (practically endless: {})\n", list.front()->endless);
    }
    return out;
}

PlotOutcome PlotBalance(const std::filesystem::path& csv, const std::filesystem::path& png,
                        const std::filesystem::path& script, const std::filesystem::path& python) {
    std::error_code ec;
    if (!std::filesystem::exists(script, ec))
        return {PlotOutcome::Failed, fmt::format("the plot script {} is missing", script.string())};
    std::vector<std::string> args{python.string(), script.string(), csv.string(), png.string()};
    std::vector<char*> argv;
    // Pointers are taken only once args is complete, as growing it could move the strings. The
    // null entry ends the list for the child.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Starts the interpreter directly, without a shell or a PATH search, so spaces in paths need
    // no quoting. The error comes back as the return value, not in errno.
    int rc = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return {PlotOutcome::NoMatplotlib,
                fmt::format("{} cannot be run ({}): install python3-matplotlib to get the plot",
                            python.string(), std::strerror(rc))};
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return {PlotOutcome::Failed, "lost the plot process"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {PlotOutcome::Made, png.string()};
    // The script exits with 3 when it cannot import matplotlib.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return {PlotOutcome::NoMatplotlib,
                "matplotlib is missing: install python3-matplotlib to get the plot"};
    return {PlotOutcome::Failed, fmt::format("{} failed (status {})", script.string(), status)};
}

std::filesystem::path DefaultPlotScript() {
    return engine::DataFolder() / "balance_plot.py";
}

}  // namespace chowline::tools
