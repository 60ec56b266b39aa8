/*
 * Turns one track's layout into single-line JSON; nlohmann's default object sorts its keys, so
 * timeLimit comes first in the text.
 */
#include "shell/track_json.h"

#include <nlohmann/json.hpp>

#include "tracks/track_layouts.h"

namespace game {

std::string trackJson(int slot) {
    const TrackData& data = trackData(slot);
    nlohmann::json j;
    j["trackTheme"] = std::string(data.theme);
    j["timeLimit"] = data.timeLimit;
    j["trackCodes"] = std::vector<int>(data.codes.begin(), data.codes.end());
    return j.dump();
}

}  // namespace game
