#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace game {

// What a race key does (the race key handler acts on the role, not on the key).
enum class RaceRole { Left, Right, Accelerate, Brake, Nitro, Pause, Exit, None };

// The keys of the race roles: a fixed number of slots per role (left, right, accelerate, brake
// two each, nitro three, pause two, exit one), each holding one key code. The defaults are the
// classic layout: A or left arrow, D or right arrow, W or up, S or down, space, X or N, P or
// escape, E. No key sits in two slots. Saved as the 14 codes in slot order.
class KeyBindings {
public:
    static constexpr std::size_t kSlotCount = 14;
    static constexpr std::size_t kRoleCount = 7;

    KeyBindings();  // the defaults

    RaceRole roleOf(int keyCode) const;
    // The role's first key: the one the controller and the touch controls send.
    int firstKey(RaceRole role) const;
    // The slots of a role, as indices into `codes`.
    static std::span<const std::size_t> slotsOf(RaceRole role);
    static RaceRole roleOfSlot(std::size_t slot);
    const std::array<int, kSlotCount>& codes() const { return codes_; }

    // Puts `keyCode` into `slot`. Refused (returns the reason, shown to the player) when the key
    // is another slot's, or a key the game cannot name; "" when done.
    std::string assign(std::size_t slot, int keyCode);
    void resetToDefaults() { *this = KeyBindings(); }
    // Takes saved codes when they form a valid set (every code nameable, none twice); false, and
    // nothing changes, otherwise.
    bool adopt(std::span<const int> codes);

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<int, kSlotCount> codes_;
};

std::string_view raceRoleName(RaceRole role);  // "steer left", "nitro / reset", ...
// The name a key cap shows: "A", "SPACE", "ESC", "LEFT"; "" for a code the game has no key for.
std::string keyName(int keyCode);

}  // namespace game
