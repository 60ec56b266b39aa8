// The start-up package loader: jobs in order, progress by bytes, a job that waits for its file
// holding the ones behind it, and which of the runtime's frames do loading work.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/package_loader.h"
#include "platform/runtime.h"

using platform::PackageLoader;

TEST(PackageLoader, AJobThatIsNotReadyHoldsTheQueueUntilItIs) {
    PackageLoader loader;
    std::vector<std::string> ran;
    bool fileHere = false;
    int completions = 0;
    loader.onComplete([&] { ++completions; });
    loader.add("first", 10, [&] { ran.push_back("first"); });
    loader.add("waits", 30, [&] { ran.push_back("waits"); }, [&] { return fileHere; });
    loader.add("behind", 60, [&] { ran.push_back("behind"); });
    for (int i = 0; i < 5; ++i) loader.step(1000);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(loader.loadedBytes(), 10u);
    EXPECT_EQ(loader.totalBytes(), 100u);
    EXPECT_FALSE(loader.complete());
    EXPECT_EQ(completions, 0);
    fileHere = true;
    loader.step(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "waits", "behind"}));
    EXPECT_TRUE(loader.complete());
    EXPECT_EQ(completions, 1);
}

TEST(PackageLoader, FinishAllRunsEveryJobReadyOrNot) {
    PackageLoader loader;
    int ran = 0;
    loader.add("never ready", 5, [&] { ++ran; }, [] { return false; });
    loader.add("after it", 5, [&] { ++ran; });
    loader.finishAll();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(loader.complete());
}

// A window's pass loads in its first frame only: the frames it steps to catch up skip their share,
// so a slow job is not followed by another before the pass shows its picture. The clock and the
// stage go on in every frame.
TEST(PackageLoader, AFrameThatSkipsLoadingRunsNoJobAndStillMovesTheClock) {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, nullptr, 1};
    int ran = 0;
    for (int i = 0; i < 3; ++i) runtime.loader().add("job", 1, [&] { ++ran; });
    runtime.step(platform::Runtime::Loading::Skip);
    runtime.step(platform::Runtime::Loading::Skip);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(runtime.clock().frames(), 2);
    runtime.step();
    EXPECT_EQ(ran, 1);  // the virtual clock's one job a frame
    runtime.step(platform::Runtime::Loading::Do);
    runtime.step(platform::Runtime::Loading::Skip);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(runtime.clock().frames(), 5);
}

// A job that ends its step (the first screen's art) is followed by a present before the slower
// jobs behind it, however much of the budget is left.
TEST(PackageLoader, AJobThatShowsEndsItsStep) {
    PackageLoader loader;
    std::vector<std::string> ran;
    loader.add("page", 1, [&] { ran.push_back("page"); }, {}, PackageLoader::Then::Show);
    loader.add("sound", 1, [&] { ran.push_back("sound"); });
    loader.add("another", 1, [&] { ran.push_back("another"); });
    loader.step(1000);
    EXPECT_EQ(ran, std::vector<std::string>{"page"});
    loader.step(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"page", "sound", "another"}));
    EXPECT_TRUE(loader.complete());
}
