#pragma once

#include <iosfwd>
#include <string_view>

#include "platform/services/ad_service.h"

namespace platform {

// The desktop stand-in for the phone's advertising service: every operation succeeds, and
// writes one debug line "ad service: <operation>" to `log` when there is one (the program's
// --verbose gives it stderr).
class LocalAdService : public AdService {
public:
    explicit LocalAdService(std::ostream* log = nullptr) : log_(log) {}

    void attachToStage(Stage& stage) override;
    void initialise() override;
    void setBannerPosition(const std::string& position) override;
    void exit() override;
    void showHalfPageAd() override;
    void moreGames() override;
    // The desktop has no more-games page.
    bool hasMoreGames() const override { return false; }
    void showKeyboard() override;
    void hideKeyboard() override;

private:
    void note(std::string_view operation);

    std::ostream* log_;  // not owned; null: quiet
};

}  // namespace platform
