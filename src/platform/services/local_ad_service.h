#pragma once

#include <string_view>

#include "platform/services/ad_service.h"

namespace platform {

// The desktop stand-in for the phone's advertising service: every operation writes one debug
// line "ad service: <operation>" to stderr and succeeds.
class LocalAdService : public AdService {
public:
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
    static void note(std::string_view operation);
};

}  // namespace platform
