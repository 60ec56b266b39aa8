// The advertising-service layer: the desktop stand-in, the recording test double, and the
// web-page opener's refusal of addresses it cannot open.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "platform/services/local_ad_service.h"
#include "support/recording_ad_service.h"
#include "platform/services/web_page.h"

namespace {

using Operation = std::function<void(platform::AdService&, platform::Stage&)>;

// Ties one service method to the strings the two tests expect of it. The record may carry the
// argument while the failure name is the bare method: the banner row records "setBannerPosition
// CT" but is made to fail by "setBannerPosition".
struct Call {
    Operation run;
    const char* localLine;     // what the desktop service logs
    const char* recordedName;  // what the recording service records
    const char* failName;      // what makes the recording service fail it
};

// The table is a function-local static, so each call returns the same vector and a row keeps its
// address. The recording test relies on that when it compares rows by pointer; returning a copy
// would break it.
const std::vector<Call>& everyOperation() {
    static const std::vector<Call> calls = {
        {[](platform::AdService& a, platform::Stage& s) { a.attachToStage(s); }, "ad service: attach to stage\n",
         "attachToStage", "attachToStage"},
        {[](platform::AdService& a, platform::Stage&) { a.initialise(); }, "ad service: initialise\n", "initialise",
         "initialise"},
        {[](platform::AdService& a, platform::Stage&) { a.setBannerPosition("CT"); },
         "ad service: set banner position CT\n", "setBannerPosition CT", "setBannerPosition"},
        {[](platform::AdService& a, platform::Stage&) { a.exit(); }, "ad service: exit\n", "exit", "exit"},
        {[](platform::AdService& a, platform::Stage&) { a.showHalfPageAd(); }, "ad service: show half-page advert\n",
         "showHalfPageAd", "showHalfPageAd"},
        {[](platform::AdService& a, platform::Stage&) { a.moreGames(); }, "ad service: more games\n", "moreGames",
         "moreGames"},
        {[](platform::AdService& a, platform::Stage&) { a.showKeyboard(); }, "ad service: show keyboard\n",
         "showKeyboard", "showKeyboard"},
        {[](platform::AdService& a, platform::Stage&) { a.hideKeyboard(); }, "ad service: hide keyboard\n",
         "hideKeyboard", "hideKeyboard"},
    };
    return calls;
}

TEST(AdServiceLocal, EveryOperationSucceedsWritingOneLineToItsLogOnly) {
    // Given std::cerr as its log, this service's output can be read through gtest's stderr
    // capture; the second one gets no stream and has to stay silent.
    platform::LocalAdService logged(&std::cerr);
    platform::LocalAdService quiet;
    platform::Stage stage;
    for (const Call& call : everyOperation()) {
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(call.run(logged, stage));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), call.localLine);
        // A second capture keeps the two services' output apart. gtest allows one stderr capture
        // at a time, so the previous one must have been fetched before this starts.
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(call.run(quiet, stage));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(AdServiceRecording, RecordsEveryCallAndFailsOnlyTheNamedOnes) {
    platform::Stage stage;
    // Each row takes one turn as the failing one while the inner loop runs the whole table, so
    // eight rows make 64 calls. The service is new in each turn, which keeps earlier records out
    // of the comparison.
    for (const Call& failing : everyOperation()) {
        SCOPED_TRACE(failing.failName);
        test::RecordingAdService ads;
        ads.failing = {failing.failName};
        std::vector<std::string> expected;
        for (const Call& call : everyOperation()) {
            // Identity is by address, which works because both loops walk the same static table.
            if (&call == &failing)
                EXPECT_THROW(call.run(ads, stage), platform::AdServiceError);
            else
                EXPECT_NO_THROW(call.run(ads, stage));
            // Stands outside the branch so that the throwing call is expected in the record too,
            // in its place in the order.
            expected.push_back(call.recordedName);
        }
        EXPECT_EQ(ads.calls, expected);  // a failed call is recorded too
    }
}

TEST(AdServiceWebPage, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    // The temporary vector lives until the loop ends because the range-for binds it to a
    // reference.
    for (const Case& c : std::vector<Case>{{"https://example.com/page?x=1", true},
                                           {"http://example.com", true},
                                           {"HTTPS://Example.com", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"ftp://example.com", false},
                                           {"mailto:someone@example.com", false},
                                           {"steam://run/1", false},
                                           {"https://", false},
                                           {"https:///path", false},
                                           {"http://exa mple.com", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(platform::isWebAddress(c.address), c.web);
    }
    // Control characters anywhere make an address unsafe to hand on.
    EXPECT_FALSE(platform::isWebAddress(std::string("http://example.com/") + '\n'));
    EXPECT_FALSE(platform::isWebAddress(std::string("http://example.com/") + '\x01'));
    // DEL lies above the printable ASCII characters, so a test for codes below the space would let
    // it through.
    EXPECT_FALSE(platform::isWebAddress(std::string("http://example.com/") + '\x7f'));
}

TEST(AdServiceWebPage, AddressesThatAreNotWebAddressesAreRefusedQuietly) {
    for (const char* address : {"", "www.example.com", ":nothing", "http:", "1http://example.com", "ht tp://x",
                                "file:///etc/passwd", "javascript:alert(1)", "smb://host/share"}) {
        SCOPED_TRACE(address);
        testing::internal::CaptureStderr();
        // Starts as true so the check below passes only if openUrl really returned false; a throw
        // would leave it true.
        bool opened = true;
        EXPECT_NO_THROW(opened = platform::openUrl(address));
        EXPECT_FALSE(opened);
        // Refusal is quiet for the caller, with no exception and a false result, but something
        // must still reach stderr.
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
