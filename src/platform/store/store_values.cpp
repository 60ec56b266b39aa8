// The store's values in memory, as both of its file formats (SQLite on the desktop, a text file in
// the browser) hold them between a load and a write-through: typed reads, checked writes and the
// set of keys a write-through must write, and what the player is told about them.

#include <cmath>
#include <iostream>

#include "platform/store/key_value_store.h"

namespace platform {

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [key, value] : values_) names.push_back(key);
    return names;
}

// The held type must be exactly T: a key written as a number reads as nullopt through readBoolean,
// just like a missing key.
template <class T>
std::optional<T> KeyValueStore::read(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

std::optional<double> KeyValueStore::readNumber(std::string_view key) const { return read<double>(key); }
std::optional<bool> KeyValueStore::readBoolean(std::string_view key) const { return read<bool>(key); }
std::optional<std::vector<double>> KeyValueStore::readNumbers(std::string_view key) const {
    return read<std::vector<double>>(key);
}
std::optional<std::vector<bool>> KeyValueStore::readBooleans(std::string_view key) const {
    return read<std::vector<bool>>(key);
}

// Marks the key unsaved even when the new value equals the old one; unsavedChanges later sorts out
// such writes by comparing with stored_.
void KeyValueStore::put(std::string_view key, Value value) {
    auto found = values_.find(key);
    if (found == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
}

bool KeyValueStore::writeNumber(std::string_view key, double value) {
    // NaN and infinity are stopped here because decodeNumber refuses them, so a stored one could
    // not be read back.
    if (!std::isfinite(value)) {
        std::cerr << "save store: " << key << ": " << value << " is not a storable number; not written\n";
        return false;
    }
    put(key, value);
    return true;
}

void KeyValueStore::writeBoolean(std::string_view key, bool value) { put(key, value); }

bool KeyValueStore::writeNumbers(std::string_view key, std::span<const double> values) {
    // The whole array is checked before put, so one bad entry leaves the key's earlier value
    // untouched.
    for (double value : values) {
        if (!std::isfinite(value)) {
            std::cerr << "save store: " << key << ": holds " << value << ", not a storable number; not written\n";
            return false;
        }
    }
    put(key, std::vector<double>(values.begin(), values.end()));
    return true;
}

void KeyValueStore::writeBooleans(std::string_view key, const std::vector<bool>& values) { put(key, values); }

std::optional<std::vector<std::uint8_t>> KeyValueStore::readGhost(std::string_view key) const {
    const auto found = ghosts_.find(key);
    if (found == ghosts_.end()) return std::nullopt;
    return found->second;
}

// Ghosts have no stored copy to compare with, so each write marks the key, even with identical
// bytes.
void KeyValueStore::writeGhost(std::string_view key, std::vector<std::uint8_t> bytes) {
    ghosts_.insert_or_assign(std::string(key), std::move(bytes));
    unsavedGhosts_.emplace(key);
}

// A key listed in unsavedGhosts_ but absent from ghosts_ stands for a deletion; removing a ghost
// that is not there marks nothing.
void KeyValueStore::removeGhost(std::string_view key) {
    if (ghosts_.erase(std::string(key)) > 0) unsavedGhosts_.emplace(key);
}

// The erased key stays listed in unsaved_, which is how a deletion is remembered until markSaved.
void KeyValueStore::remove(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
}

// Taking the notice clears it, so each one is handed out once.
std::optional<KeyValueStore::Notice> KeyValueStore::takeNotice() { return std::exchange(notice_, std::nullopt); }

std::vector<std::string> KeyValueStore::unsavedChanges() const {
    std::vector<std::string> keys;
    for (const std::string& key : unsaved_) {
        const auto now = values_.find(key);
        const auto then = stored_.find(key);
        // Compares the net effect: with 5 stored, writing 7 and then 5 again reports nothing, and
        // neither does a key added and removed between two saves. A key present on one side only
        // counts as changed.
        const bool same = now == values_.end() ? then == stored_.end() : then != stored_.end() && then->second == now->second;
        if (!same) keys.push_back(key);
    }
    return keys;
}

// Replaces a notice that has not been taken yet, so only the latest problem is kept.
void KeyValueStore::setFailureNotice(const std::string& problem) {
    notice_ = Notice{Notice::Kind::CannotSave, "The career could not be saved (" + problem + ")."};
}

// Call only once the write has succeeded, since it forgets what was pending. Visiting the unsaved
// keys is enough: put and remove list every key they change, so the others already agree with
// stored_.
void KeyValueStore::markSaved() {
    for (const std::string& key : unsaved_) {
        if (const auto found = values_.find(key); found != values_.end())
            stored_.insert_or_assign(key, found->second);
        else
            stored_.erase(key);
    }
    unsaved_.clear();
    unsavedGhosts_.clear();
}

}  // namespace platform
