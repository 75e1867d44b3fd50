// Kills a client process with SIGKILL at random moments while it logs and uploads, many times over
// one data folder, and checks that the server ends up with every logged event and nothing else.
//
// The child is this test binary run again: a global test environment notices the child's
// variables before any test runs, logs events until it is killed, and never returns.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/FileIO.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"
#include "tests/engine/analytics/TestServer.h"

extern char** environ;

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr const char* DirVar = "CHOWLINE_KILL_CHILD_DIR";
constexpr const char* UrlVar = "CHOWLINE_KILL_CHILD_URL";
constexpr const char* SideVar = "CHOWLINE_KILL_CHILD_SIDE";
constexpr const char* RunVar = "CHOWLINE_KILL_CHILD_RUN";

AnalyticsOptions KillOptions() {
    AnalyticsOptions o;
    o.flushQueueSize = 5;
    o.flushInterval = 20ms;
    o.maxBatchEvents = 10;
    o.maxQueueEvents = 1'000'000;  // the cap has its own test; here nothing may be dropped
    o.backoffBase = 5ms;
    o.backoffCap = 20ms;
    o.refusedBackoffBase = 5ms;
    o.refusedBackoffCap = 20ms;
    return o;
}

void WriteLine(int fd, const std::string& line) {
    std::string out = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(fd, out.data(), out.size());
}

// The child: "try <run> <n>" before each LogEvent and "done <run> <n> <insert_id>" after it returns.
[[noreturn]] void RunChild(const char* dir, const char* url, const char* side, int run) {
    AnalyticsClient client(KillOptions());
    client.SetDataFolder(dir);
    client.SetServerUrl(url);
    client.SetDeviceId("kill-test");
    client.Init(analytics_test::ProjectKey);
    int fd = ::open(side, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    std::mt19937 rng(static_cast<unsigned>(run));
    auto giveUp = std::chrono::steady_clock::now() + 20s;  // the parent kills it long before
    for (int n = 0; std::chrono::steady_clock::now() < giveUp; ++n) {
        WriteLine(fd, "try " + std::to_string(run) + " " + std::to_string(n));
        std::string id = client.LogEvent("kill_probe", {{"run", run}, {"n", n}});
        WriteLine(fd, "done " + std::to_string(run) + " " + std::to_string(n) + " " + id);
        if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
    }
    ::_exit(3);
}

class KillChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dir = std::getenv(DirVar);
        if (!dir) return;
        RunChild(dir, std::getenv(UrlVar), std::getenv(SideVar), std::atoi(std::getenv(RunVar)));
    }
};
[[maybe_unused]] const auto* const childEnvironment =
    ::testing::AddGlobalTestEnvironment(new KillChildEnvironment);

pid_t SpawnChild(const std::filesystem::path& dir, const std::string& url, const std::filesystem::path& side,
                 int run) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    vars.push_back(std::string(DirVar) + "=" + dir.string());
    vars.push_back(std::string(UrlVar) + "=" + url);
    vars.push_back(std::string(SideVar) + "=" + side.string());
    vars.push_back(std::string(RunVar) + "=" + std::to_string(run));
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=AnalyticsKill.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;  // the child's test-runner chatter is of no interest
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = ::posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

// How the server behaves for the child runs from `firstRun` on.
struct Phase {
    int firstRun;
    std::function<void(TestServer&, int run)> setUp;
};

// Kills `runs` children, one after another over one data folder, each at a random moment while
// the server behaves as the phases say; then one launch that is not killed sends what is left.
// `statuses` counts the requests by the status they got.
void KillSoak(int runs, const std::vector<Phase>& phases, std::map<int, int>& statuses) {
    TestServer server;
    TempDir dir;
    auto data = dir.path() / "data";
    auto side = dir.path() / "side.txt";
    std::mt19937 rng(20240611);
    std::uintmax_t sideSeen = 0;  // bytes of the side file written by earlier runs
    for (int run = 0; run < runs; ++run) {
        for (const auto& phase : phases)
            if (phase.firstRun <= run) phase.setUp(server, run);
        pid_t pid = SpawnChild(data, server.Url(), side, run);
        ASSERT_GT(pid, 0);
        // A slow start (a loaded machine, a sanitizer build) must not leave a run with nothing
        // logged: wait for the child's first logged event, then kill it at a random moment.
        std::string mark = "done " + std::to_string(run) + " ";
        for (int waited = 0; waited < 3000; waited += 2) {
            std::ifstream in(side, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(sideSeen));
            std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (tail.find(mark) != std::string::npos) break;
            std::this_thread::sleep_for(2ms);
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "run " << run << " ended by itself";
        std::error_code ec;
        sideSeen = std::filesystem::file_size(side, ec);
    }
    std::size_t acceptedWhileKilling = server.Accepted().size();

    // One last launch, not killed, sends whatever is still queued.
    server.RefuseAll(0);
    server.SetFlaky(0, 0ms);
    {
        AnalyticsClient client(KillOptions());
        client.SetDataFolder(data);
        client.SetServerUrl(server.Url());
        client.SetDeviceId("kill-test");
        ASSERT_TRUE(client.Init(analytics_test::ProjectKey));
        ASSERT_TRUE(client.FlushAndWait(30s));
    }

    std::set<std::pair<int, int>> tried;
    std::map<std::pair<int, int>, std::string> done;
    std::string text = engine::ReadFile(side, TestFileCap).value_or("");
    std::istringstream lines(text.substr(0, text.rfind('\n') + 1));  // a torn last line is no record
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string what, id;
        int run = 0, n = 0;
        in >> what >> run >> n >> id;
        if (what == "try") tried.insert({run, n});
        if (what == "done") done[{run, n}] = id;
    }
    ASSERT_GT(done.size(), 300u) << "too few events to say anything";
    EXPECT_GT(acceptedWhileKilling, 0u) << "the children never got to upload";

    std::map<std::string, std::pair<int, int>> received;
    for (const auto& e : server.Accepted()) {
        ASSERT_EQ(e["event_type"], "kill_probe");
        std::pair<int, int> key{e["event_properties"]["run"].get<int>(),
                                e["event_properties"]["n"].get<int>()};
        EXPECT_TRUE(tried.count(key)) << "an event that was never logged: " << e.dump();
        received[e["insert_id"].get<std::string>()] = key;
    }
    std::size_t lost = 0;
    for (const auto& [key, id] : done) {
        auto it = received.find(id);
        lost += it == received.end();
        EXPECT_TRUE(it != received.end()) << "lost: run " << key.first << " event " << key.second;
        if (it != received.end()) {
            EXPECT_EQ(it->second, key);
        }
    }
    // A logged event never reaches the server under a second insert_id.
    std::set<std::pair<int, int>> distinct;
    for (const auto& [id, key] : received) EXPECT_TRUE(distinct.insert(key).second) << id;
    for (const auto& r : server.Requests()) ++statuses[r.status];
    // The figures docs/RELIABILITY.md quotes.
    std::string answers;
    for (const auto& [status, count] : statuses)
        answers += " " + std::to_string(status) + ": " + std::to_string(count);
    std::cout << "kill soak: " << runs << " kills, " << done.size() << " events logged, " << lost << " lost, "
              << received.size() << " received; answers" << answers << std::endl;
}

TEST(AnalyticsKill, EveryLoggedEventArrivesAndNoOtherDoes) {
    // Some uploads fail or are still in flight when the child dies.
    std::map<int, int> statuses;
    KillSoak(60, {{0, [](TestServer& server, int) { server.SetFlaky(0.2, 5ms); }}}, statuses);
    EXPECT_GT(statuses[503], 0);
}

TEST(AnalyticsKill, AServerRefusingUploadsForAWhileThenTakingThemLosesNoEvent) {
    // 30 runs against a server that answers every upload 401, 403, 404 or 413 (a proxy asking for
    // a login, a forbidden or wrong address, a size limit of nothing), changing every run; then 15
    // runs against one that takes them again, now and then failing.
    std::map<int, int> statuses;
    KillSoak(45,
             {{0,
               [](TestServer& server, int run) {
                   const int statuses[] = {401, 403, 404, 413};
                   server.RefuseAll(statuses[run % 4]);
               }},
              {30,
               [](TestServer& server, int) {
                   server.RefuseAll(0);
                   server.SetFlaky(0.2, 5ms);
               }}},
             statuses);
    for (int status : {401, 403, 404, 413}) EXPECT_GT(statuses[status], 0) << status;
}

}  // namespace
