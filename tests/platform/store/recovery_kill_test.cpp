// A damaged store replaced while the game is killed: at every write-class system call of the
// start that salvages the store (strace's fault injection sends SIGKILL at the Nth call of one
// kind), the next start still finds the career that could be read and the ghost beside it, never a
// first-start career.
//
// The default run takes a sample of the calls; MOTORCYCLE_FULL_KILL_SWEEP=1 (`make kill-sweep`)
// takes every one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "scenarios/run_binary.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "motorCycle_userData";
constexpr const char* kWriteCalls =
    "write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,link,linkat,unlink,unlinkat,ftruncate,symlink,symlinkat";
constexpr double kMoney = 1234;
// A ghost's bytes beside the career: the game checks them when it reads them, the store only keeps them.
const std::vector<std::uint8_t> kGhost(3000, 0x5a);

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool haveStrace() { return std::system("strace -V > /dev/null 2>&1") == 0; }

// Runs a traced game: LeakSanitizer cannot work under a tracer, so a sanitizer build leaves it out.
std::string traced(const std::string& straceArguments) {
    return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq " + straceArguments + " '" +
           MOTORCYCLE_BINARY + "' --headless --race 1 --frames 1";
}

// The money a headless start over `dir` shows.
double moneyAtStart(const fs::path& dir) {
    const auto run = test::runGame("--headless --race 1 --frames 1 --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    return test::lastJson(run.out).at("moneyTotal").get<double>();
}

// The ghost the store of `dir` holds after a start, as that start left it.
std::optional<std::vector<std::uint8_t>> ghostAfterStart(const fs::path& dir) {
    std::string error;
    const auto store = platform::KeyValueStore::open(dir, kName, error);
    return store ? store->readGhost("best:1") : std::nullopt;
}

class RecoveryKill : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "motorcycle-recovery-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // A career with money of its own, then the header's free-page count changed: damaged,
        // every row still readable.
        const fs::path made = root_ / "made";
        fs::create_directories(made);
        test::runGame("--headless --race 1 --frames 1 --save-dir '" + made.string() + "' 2>/dev/null");
        {
            std::string error;
            auto store = platform::KeyValueStore::open(made, kName, error);
            ASSERT_NE(store, nullptr) << error;
            store->writeNumber("moneyTotal", kMoney);
            store->writeGhost("best:1", kGhost);
            ASSERT_TRUE(store->writeThrough());
        }
        damaged_ = readBytes(made / (std::string(kName) + ".sqlite"));
        ASSERT_GT(damaged_.size(), 100u);
        damaged_[39] = 1;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A save folder holding only the damaged store.
    fs::path freshFolder(const std::string& name) {
        const fs::path dir = root_ / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / (std::string(kName) + ".sqlite"), std::ios::binary) << damaged_;
        return dir;
    }

    fs::path root_;
    std::string damaged_;
};

TEST_F(RecoveryKill, KilledAtAnyWriteOfTheRecoveryTheNextStartHasTheCareer) {
    if (!haveStrace()) GTEST_SKIP() << "strace is not installed (scripts/install-deps installs it)";
    // The calls of one whole recovering start, by kind.
    const fs::path counted = freshFolder("count");
    const fs::path trace = root_ / "trace";
    test::runGame("--headless --race 1 --frames 1 --save-dir '" + counted.string() + "' 2>/dev/null");
    ASSERT_EQ(moneyAtStart(counted), kMoney) << "the recovery itself lost the career";
    ASSERT_EQ(ghostAfterStart(counted), kGhost) << "the recovery itself lost the ghost";
    const fs::path again = freshFolder("traced");
    const std::string counting = traced("-o '" + trace.string() + "' -e trace=" + kWriteCalls) + " --save-dir '" +
                                 again.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(counting.c_str()), 0);
    std::map<std::string, int> calls;
    {
        std::ifstream lines(trace);
        const std::regex call(R"(^(?:\d+\s+)?(\w+)\()");
        std::smatch m;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, m, call)) ++calls[m[1]];
    }
    int total = 0;
    for (const auto& [name, count] : calls) total += count;
    ASSERT_GT(total, 10);

    const bool full = std::getenv("MOTORCYCLE_FULL_KILL_SWEEP") != nullptr;
    int runs = 0, killed = 0;
    for (const auto& [name, count] : calls) {
        for (int n = 1; n <= count; ++n) {
            // The sample: the first and last call of each kind and every tenth between.
            if (!full && n != 1 && n != count && n % 10 != 0) continue;
            SCOPED_TRACE(name + " #" + std::to_string(n));
            const fs::path dir = freshFolder("kill");
            const std::string command = traced("-o /dev/null -e trace=" + name + " -e inject=" + name +
                                               ":signal=KILL:when=" + std::to_string(n)) +
                                        " --save-dir '" + dir.string() + "' > /dev/null 2>&1";
            const int status = std::system(command.c_str());
            killed += WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL ? 1 : 0;
            ++runs;
            ASSERT_EQ(moneyAtStart(dir), kMoney) << "a start after the kill shows a first-start career";
            ASSERT_EQ(ghostAfterStart(dir), kGhost) << "a start after the kill lost the ghost";
            if (full) {
                ASSERT_EQ(moneyAtStart(dir), kMoney) << "and the start after that";
            }
        }
    }
    std::cout << "killed " << killed << " of " << runs << " runs over " << total << " write-class calls ("
              << (full ? "every call" : "a sample") << ")\n";
    EXPECT_GT(killed, runs / 2);
}

}  // namespace
