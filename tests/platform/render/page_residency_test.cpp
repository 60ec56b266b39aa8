// The page policy both backends share: pages load when first drawn or ahead within a time budget,
// go when idle or at a swap of screens, and a page that cannot load is not tried again.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/render/page_residency.h"

using namespace platform;

namespace {

// Textures that only record what was made and dropped; page 3 cannot be loaded.
struct RecordingTextures final : PageTextures {
    std::set<int> resident;
    int uploads = 0;
    bool uploadPage(int index, int& width, int& height) override {
        ++uploads;
        if (index == 3) return false;
        resident.insert(index);
        width = 64 * (index + 1);
        height = 32;
        return true;
    }
    void releasePage(int index) override { resident.erase(index); }
};

// Image 0 lives on page 0 with reduced copies on pages 1 and 2; image 1 on page 4, without copies.
std::vector<PageArt::Image> images() {
    PageArt::Image levelled{0, {0, 0, 64, 64}, {{1, {0, 0, 32, 32}}, {2, {0, 0, 16, 16}}}, {}, {}};
    PageArt::Image plain{4, {0, 0, 8, 8}, {}, {}, {}};
    return {levelled, plain};
}

struct Residency : ::testing::Test {
    RecordingTextures textures;
    PageResidency pages{6, textures};
    std::vector<PageArt::Image> art = images();

    void drawReading(std::initializer_list<int> read) {
        pages.beginDraw();
        for (const int page : read) pages.use(page);
        pages.endDraw();
    }
};

TEST_F(Residency, APageLoadsOnFirstUseWithItsSizeAndAFailureIsNotRetried) {
    pages.beginDraw();
    const PageResidency::Page* page = pages.use(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 128);
    EXPECT_EQ(pages.use(1), page) << "loaded once";
    EXPECT_EQ(pages.use(3), nullptr);
    EXPECT_EQ(pages.use(3), nullptr);
    EXPECT_EQ(pages.use(-1), nullptr);
    EXPECT_EQ(pages.use(6), nullptr);
    pages.endDraw();
    EXPECT_EQ(textures.uploads, 2) << "page 1 once, page 3 once";
    EXPECT_EQ(pages.loadedPages(), 1u);
}

TEST_F(Residency, AskingAheadQueuesTheLevelsATargetReadsAndLoadsThemWithinTheBudget) {
    struct Case {
        const char* what;
        std::size_t finest;
        std::set<int> queued;
    };
    const Case cases[] = {
        {"a large window reads the image itself and its copies", 0, {0, 1, 2, 4}},
        {"a stage-size window never loads full detail", 1, {1, 2, 4}},
        {"a small one reads only the smallest copy", 2, {2, 4}},
    };
    for (const Case& c : cases) {
        RecordingTextures fresh;
        PageResidency ahead(6, fresh);
        const std::vector<int> ids{0, 1, 1, -4, 17};  // a repeat and two bad ids
        ahead.askAhead(art, ids, c.finest);
        EXPECT_EQ(ahead.queuedPages(), c.queued.size()) << c.what;
        EXPECT_EQ(ahead.loadQueued(0), c.queued.size() - 1) << c.what << ": a zero budget still loads one";
        EXPECT_EQ(ahead.loadQueued(1e6), 0u) << c.what;
        EXPECT_EQ(fresh.resident, c.queued) << c.what;
        ahead.askAhead(art, ids, c.finest);
        EXPECT_EQ(ahead.queuedPages(), 0u) << c.what << ": loaded pages are not queued again";
    }
}

TEST_F(Residency, PreparingAPageLoadsWhatTheTargetReadsItsImagesFrom) {
    pages.prepare(art, 0, 1);
    EXPECT_EQ(textures.resident, (std::set<int>{1, 2}));
    pages.prepare(art, 4, 0);
    pages.prepare(art, 9, 0);
    EXPECT_EQ(textures.resident, (std::set<int>{1, 2, 4}));
}

TEST_F(Residency, AnIdlePageGoesAfterTheReleaseTimeAndComesBackWhenDrawn) {
    drawReading({0});
    for (std::uint64_t i = 1; i < PageResidency::kReleaseAfterDraws; ++i) drawReading({});
    EXPECT_TRUE(pages.loaded(0)) << "released too early";
    drawReading({});
    EXPECT_FALSE(pages.loaded(0));
    EXPECT_TRUE(textures.resident.empty());
    drawReading({0});
    EXPECT_TRUE(pages.loaded(0));
}

// At a swap, the next draw keeps what it reads and what was asked for ahead (whether it was
// loaded already or still queued), and drops the rest, once.
TEST_F(Residency, ASwapReleasesWhatTheNextDrawDoesNotReadUnlessAskedForAhead) {
    struct Case {
        const char* what;
        bool drawnAfterSwap;
        bool askedAhead;
        bool loadedAfter;
    };
    const Case cases[] = {
        {"drawn by the new screen", true, false, true},
        {"gone with the old screen", false, false, false},
        {"loaded already and asked for ahead by the new screen", false, true, true},
        {"drawn and asked for", true, true, true},
    };
    for (const Case& c : cases) {
        RecordingTextures fresh;
        PageResidency swap(6, fresh);
        swap.beginDraw();
        swap.use(4);
        swap.endDraw();
        if (c.askedAhead) swap.askAhead(art, std::vector<int>{1}, 0);
        swap.releaseUndrawnAfterNextDraw();
        swap.beginDraw();
        if (c.drawnAfterSwap) swap.use(4);
        swap.endDraw();
        EXPECT_EQ(swap.loaded(4), c.loadedAfter) << c.what;
        // The release is once per swap: a page drawn again stays through later frames without it.
        swap.beginDraw();
        swap.use(4);
        swap.endDraw();
        swap.beginDraw();
        swap.endDraw();
        EXPECT_TRUE(swap.loaded(4)) << c.what;
    }
}

TEST_F(Residency, AQueuedPageSurvivesTheSwapAndLoadsAfterIt) {
    pages.askAhead(art, std::vector<int>{1}, 0);
    pages.releaseUndrawnAfterNextDraw();
    drawReading({});
    EXPECT_EQ(pages.loadQueued(1e6), 0u);
    EXPECT_TRUE(pages.loaded(4));
    drawReading({});
    EXPECT_TRUE(pages.loaded(4)) << "the swap's release is over";
}

}  // namespace

// A page whose file is still on its way (a browser fetching it) is skipped, not given up: once the
// file is here the next use loads it.
TEST(PageResidencyFetched, APageNotHereYetIsSkippedAndLoadsOnceItArrives) {
    struct ArrivingTextures final : PageTextures {
        bool arrived = false;
        int uploads = 0;
        bool uploadPage(int, int& width, int& height) override {
            ++uploads;
            width = height = 8;
            return true;
        }
        void releasePage(int) override {}
        bool pageHere(int) override { return arrived; }
    } textures;
    PageResidency pages{2, textures};
    for (int draw = 0; draw < 3; ++draw) {
        pages.beginDraw();
        EXPECT_EQ(pages.use(1), nullptr);
        pages.endDraw();
    }
    EXPECT_EQ(textures.uploads, 0);
    textures.arrived = true;
    pages.beginDraw();
    EXPECT_NE(pages.use(1), nullptr);
    pages.endDraw();
    EXPECT_EQ(textures.uploads, 1);
    EXPECT_TRUE(pages.loaded(1));
}
