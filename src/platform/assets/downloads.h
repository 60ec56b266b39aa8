#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Files of the game's data that may not be on this machine yet: in a browser the package comes in
// pieces (an art page, a music piece), each fetched the first time the game asks for it; on the
// desktop every file is there from the start. Paths are the ones the game reads the files by.
class Downloads {
public:
    struct Progress {
        std::uint64_t received = 0;  // bytes of the files asked about that have arrived
        std::uint64_t total = 0;     // bytes of all of them
        bool failed = false;         // one of them could not be fetched (retry asks again)

        bool complete() const { return !failed && received >= total; }
    };

    virtual ~Downloads() = default;

    // Starts fetching every one of these files that is neither here nor on its way.
    virtual void request(std::span<const std::string> paths) = 0;
    // Whether this file is here to be read.
    virtual bool here(const std::string& path) const = 0;
    // How far these files have come (a file that is here counts whole).
    virtual Progress progress(std::span<const std::string> paths) const = 0;
    // Asks again for those of these files whose fetch failed.
    virtual void retry(std::span<const std::string> paths) = 0;
    // The game's first screens are up: the files no one has asked for yet may come now, one at a
    // time behind anything asked for, so that the game later plays without a network.
    virtual void fetchRestInBackground() = 0;
};

// Every file is here already: the desktop's data folder.
class LocalFiles final : public Downloads {
public:
    void request(std::span<const std::string>) override {}
    bool here(const std::string&) const override { return true; }
    Progress progress(std::span<const std::string>) const override { return {}; }
    void retry(std::span<const std::string>) override {}
    void fetchRestInBackground() override {}
};

}  // namespace platform
