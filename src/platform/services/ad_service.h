#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class Stage;

// An operation of the advertising service failed (the service is missing, offline, ...).
class AdServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The phone's advertising service, which also owns the on-screen race keyboard. Nothing is
// returned and the game never waits for it; any operation may throw AdServiceError, which the
// game's guarded calls catch and log.
class AdService {
public:
    virtual ~AdService() = default;
    // Hands the service the stage it draws its banner and keyboard over.
    virtual void attachToStage(Stage& stage) = 0;
    virtual void initialise() = 0;
    // Places the banner at one of the service's fixed positions, e.g. "CT".
    virtual void setBannerPosition(const std::string& position) = 0;
    // Leaves the application (the phone's back key).
    virtual void exit() = 0;
    virtual void showHalfPageAd() = 0;
    // Opens the service's page of more games.
    virtual void moreGames() = 0;
    // Whether the service has a more-games page at all: without one, the game hides the buttons
    // that lead there rather than showing dead ones.
    virtual bool hasMoreGames() const = 0;
    // Shows and hides the on-screen keyboard that delivers the race keys on a phone.
    virtual void showKeyboard() = 0;
    virtual void hideKeyboard() = 0;
};

}  // namespace platform
