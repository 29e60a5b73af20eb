#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the host's tick count.
uint32_t GetTickCount();

// Tests that check time rules give the tick count a clock of their own; an empty source
// restores the real one.
void SetTickCountSource(std::function<uint32_t()> source);

} // namespace Platform
