#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace test {

// A stand-in service for tests: records every operation called, in order, by its name
// ("attachToStage", "initialise", "setBannerPosition CT", "exit", "showHalfPageAd", "moreGames",
// "showKeyboard", "hideKeyboard"), and throws AdServiceError from the operations named in
// `failing` (by the operation name alone, without arguments) after recording them.
class RecordingAdService : public platform::AdService {
public:
    std::vector<std::string> calls;
    std::vector<std::string> failing;
    bool moreGamesOffered = true;  // what hasMoreGames answers

    void attachToStage(platform::Stage&) override { call("attachToStage"); }
    void initialise() override { call("initialise"); }
    void setBannerPosition(const std::string& position) override { call("setBannerPosition", " " + position); }
    void exit() override { call("exit"); }
    void showHalfPageAd() override { call("showHalfPageAd"); }
    void moreGames() override { call("moreGames"); }
    bool hasMoreGames() const override { return moreGamesOffered; }
    void showKeyboard() override { call("showKeyboard"); }
    void hideKeyboard() override { call("hideKeyboard"); }

private:
    void call(const std::string& operation, const std::string& arguments = "") {
        calls.push_back(operation + arguments);
        if (std::find(failing.begin(), failing.end(), operation) != failing.end())
            throw platform::AdServiceError(operation + ": no service");
    }
};

}  // namespace test
