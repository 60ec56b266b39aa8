/*
 * Keeps one key code per slot and maps between keys, slots and race roles. A role owns a run of
 * neighbouring slots, so a key is looked up by finding its slot and then the run that holds it. No
 * code may sit in two slots, and each must have a name from keyName; assign and adopt both check
 * this before they change anything.
 */
#include "shell/key_bindings.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::array<int, KeyBindings::kSlotCount> kDefaultCodes = {
    65, 37,      // left: A, left arrow
    68, 39,      // right: D, right arrow
    87, 38,      // accelerate: W, up arrow
    83, 40,      // brake: S, down arrow
    32, 88, 78,  // nitro: space, X, N
    80, 27,      // pause: P, escape
    69,          // exit a paused race: E
};

// Each entry equals its own index, so a role's slots can be handed out as a slice of this array
// without building a list.
constexpr std::size_t kSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
struct RoleSlots {
    std::size_t first;
    std::size_t count;
};
// Indexed by the numeric value of RaceRole, so the order here must match the enum. The runs join
// without gaps and cover slots 0 to 13; {8, 3} means slots 8, 9 and 10.
constexpr RoleSlots kRoleSlots[KeyBindings::kRoleCount] = {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 3}, {11, 2}, {13, 1}};

struct NamedKey {
    int code;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {8, "BACKSPACE"}, {9, "TAB"}, {13, "ENTER"}, {16, "SHIFT"}, {17, "CTRL"}, {18, "ALT"},
    {19, "PAUSE"}, {20, "CAPS"}, {27, "ESC"}, {32, "SPACE"}, {33, "PG UP"}, {34, "PG DN"},
    {35, "END"}, {36, "HOME"}, {37, "LEFT"}, {38, "UP"}, {39, "RIGHT"}, {40, "DOWN"},
    {45, "INS"}, {46, "DEL"}, {106, "NUM *"}, {107, "NUM +"}, {109, "NUM -"}, {110, "NUM ."},
    {111, "NUM /"}, {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"},
    {192, "`"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "'"},
};

}  // namespace

KeyBindings::KeyBindings() : codes_(kDefaultCodes) {}

std::span<const std::size_t> KeyBindings::slotsOf(RaceRole role) {
    // None has no row in the table and must not be used as an index.
    if (role == RaceRole::None) return {};
    const RoleSlots r = kRoleSlots[static_cast<std::size_t>(role)];
    return std::span<const std::size_t>(kSlots).subspan(r.first, r.count);
}

RaceRole KeyBindings::roleOfSlot(std::size_t slot) {
    for (std::size_t role = 0; role < kRoleCount; ++role) {
        const RoleSlots r = kRoleSlots[role];
        if (slot >= r.first && slot < r.first + r.count) return static_cast<RaceRole>(role);
    }
    return RaceRole::None;
}

// The first match is the only one, because codes are unique across the slots.
RaceRole KeyBindings::roleOf(int keyCode) const {
    const auto it = std::find(codes_.begin(), codes_.end(), keyCode);
    return it == codes_.end() ? RaceRole::None : roleOfSlot(static_cast<std::size_t>(it - codes_.begin()));
}

// Gives 0 for a role without slots.
int KeyBindings::firstKey(RaceRole role) const {
    const auto slots = slotsOf(role);
    return slots.empty() ? 0 : codes_[slots.front()];
}

// Returns an empty string on success, otherwise the reason for the refusal. With the default keys,
// giving slot 0 the code 68 answers "D is already steer right".
std::string KeyBindings::assign(std::size_t slot, int keyCode) {
    if (slot >= kSlotCount) return "no such key";
    const std::string name = keyName(keyCode);
    if (name.empty()) return "that key cannot be used";
    // Without this early return, a key set again on its own slot would be refused as a duplicate
    // of itself.
    if (codes_[slot] == keyCode) return "";
    const auto it = std::find(codes_.begin(), codes_.end(), keyCode);
    if (it != codes_.end())
        return name + " is already " + std::string(raceRoleName(roleOfSlot(static_cast<std::size_t>(it - codes_.begin()))));
    codes_[slot] = keyCode;
    return "";
}

// All or nothing: the codes are copied only after the whole list has passed, so a refused list
// leaves the current keys as they were.
bool KeyBindings::adopt(std::span<const int> codes) {
    if (codes.size() != kSlotCount) return false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (keyName(codes[i]).empty()) return false;
        // Looks for the code among the entries before it; finding one means a duplicate.
        if (std::find(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(i), codes[i]) != codes.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    }
    std::copy(codes.begin(), codes.end(), codes_.begin());
    return true;
}

std::string_view raceRoleName(RaceRole role) {
    switch (role) {
        case RaceRole::Left: return "steer left";
        case RaceRole::Right: return "steer right";
        case RaceRole::Accelerate: return "accelerate";
        case RaceRole::Brake: return "brake";
        case RaceRole::Nitro: return "nitro / reset";
        case RaceRole::Pause: return "pause";
        case RaceRole::Exit: return "exit race";
        case RaceRole::None: break;
    }
    return "";
}

// An empty result marks a key that cannot be bound. Letters and digits have codes equal to their
// ASCII characters; 96 gives "NUM 0" and 112 gives "F1".
std::string keyName(int keyCode) {
    if (keyCode >= 65 && keyCode <= 90) return std::string(1, static_cast<char>(keyCode));
    if (keyCode >= 48 && keyCode <= 57) return std::string(1, static_cast<char>(keyCode));
    if (keyCode >= 96 && keyCode <= 105) return "NUM " + std::to_string(keyCode - 96);
    if (keyCode >= 112 && keyCode <= 123) return "F" + std::to_string(keyCode - 111);
    for (const NamedKey& k : kNamedKeys)
        if (k.code == keyCode) return k.name;
    return "";
}

}  // namespace game
