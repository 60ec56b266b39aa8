#pragma once

#include <cstddef>

namespace bench {

// Heap allocations made by the whole program since it started (operator new is replaced in
// allocation_counter.cpp for the benchmark program only).
std::size_t allocationCount();

}  // namespace bench
