#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

// The ten named rivals with their fixed indices into unlockedRivals and beatenRivals, and the
// bet panel's portrait child of each.
struct NamedRival {
    std::string_view name;
    std::string_view portrait;
};

inline constexpr std::array<NamedRival, 10> kRivalRoster = {{
    {"bruise lee", "ch_bruiseLee"},
    {"the girl next door", "ch_girl"},
    {"the dean of bean", "ch_dean"},
    {"the morgue assistant", "ch_morgue"},
    {"sir bowel moriarty", "ch_bowel"},
    {"pimple", "ch_pimple"},
    {"ponzi", "ch_ponzi"},
    {"ed puke", "ch_edPuke"},
    {"frodo", "ch_frodo"},
    {"tracy no mercy", "ch_tracy"},
}};

// Roster index of a rival name; nullopt for "" or an unknown name.
inline std::optional<std::size_t> rosterIndex(std::string_view name) {
    for (std::size_t i = 0; i < kRivalRoster.size(); ++i)
        if (kRivalRoster[i].name == name) return i;
    return std::nullopt;
}

}  // namespace game
