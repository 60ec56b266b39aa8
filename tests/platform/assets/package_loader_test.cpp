// The start-up package loader: jobs in order, progress by bytes, and a job that waits for its file
// holding the ones behind it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/package_loader.h"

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
