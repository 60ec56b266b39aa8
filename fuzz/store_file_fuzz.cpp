// The save store given any bytes as its file: opening never crashes, a second copy opened beside
// it never writes, and whatever it opens can be read, written and saved, and opens again with
// what was saved.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_targets.h"
#include "platform/store/key_value_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = fuzz::scratchDir("store");
    fuzz::clear(dir);
    std::ofstream(dir / "fuzzStore.sqlite", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                      static_cast<std::streamsize>(size));
    std::string error;
    auto store = platform::KeyValueStore::open(dir, "fuzzStore", error);
    if (!store) return 0;
    for (const std::string& key : store->keys()) {
        (void)store->readNumber(key);
        (void)store->readBoolean(key);
        (void)store->readNumbers(key);
        (void)store->readBooleans(key);
    }
    {
        // A second copy on the same folder reads what the file holds and never writes.
        auto second = platform::KeyValueStore::open(dir, "fuzzStore", error);
        if (!second || !second->savesBlocked()) std::abort();
        second->writeNumber("fuzzMarker", 1);
        if (second->writeThrough()) std::abort();
    }
    store->writeNumber("fuzzMarker", 42);
    store->writeBooleans("fuzzFlags", {true, false});
    const bool saved = store->writeThrough();
    store.reset();
    if (!saved) return 0;
    auto again = platform::KeyValueStore::open(dir, "fuzzStore", error);
    // A store that saved opens again whole, with what it saved.
    if (!again || again->readNumber("fuzzMarker") != 42.0) std::abort();
    return 0;
}
