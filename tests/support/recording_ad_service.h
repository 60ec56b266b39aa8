#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace test {

// Records the operations called, in order, and fails the ones it is told to fail.
class RecordingAdService : public platform::AdService {
public:
    std::vector<std::string> calls;
    std::vector<std::string> failing;

    void attachToStage(platform::Stage&) override { call("attachToStage"); }
    void initialise() override { call("initialise"); }
    void setBannerPosition(const std::string& position) override { call("setBannerPosition " + position); }
    void exit() override { call("exit"); }
    void showHalfPageAd() override { call("showHalfPageAd"); }
    void moreGames() override { call("moreGames"); }
    void showKeyboard() override { call("showKeyboard"); }
    void hideKeyboard() override { call("hideKeyboard"); }

private:
    void call(const std::string& name) {
        calls.push_back(name);
        if (std::find(failing.begin(), failing.end(), name) != failing.end())
            throw platform::AdServiceError(name + ": no service");
    }
};

}  // namespace test
