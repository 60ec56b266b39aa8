/*
 * Answers the advertising calls by writing one line each to an optional log, through a shared
 * helper that does the null check.
 */
#include "platform/services/local_ad_service.h"

#include <ostream>

namespace platform {

void LocalAdService::note(std::string_view operation) {
    if (log_) *log_ << "ad service: " << operation << "\n";
}

void LocalAdService::attachToStage(Stage&) { note("attach to stage"); }
void LocalAdService::initialise() { note("initialise"); }
// The position is appended as given: "CT" logs "ad service: set banner position CT".
void LocalAdService::setBannerPosition(const std::string& position) { note("set banner position " + position); }
void LocalAdService::exit() { note("exit"); }
void LocalAdService::showHalfPageAd() { note("show half-page advert"); }
void LocalAdService::moreGames() { note("more games"); }
void LocalAdService::showKeyboard() { note("show keyboard"); }
void LocalAdService::hideKeyboard() { note("hide keyboard"); }

}  // namespace platform
