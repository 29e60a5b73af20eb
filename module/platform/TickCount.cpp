/*
 * Gives the module one millisecond clock: GetTickCount asks the source set by SetTickCountSource,
 * else the steady clock, whose count is cut to 32 bits and so wraps.
 */
#include "platform/TickCount.h"

#include <chrono>

namespace Platform {

namespace {

std::function<uint32_t()> &Source() {
    static std::function<uint32_t()> source;
    return source;
}

} // namespace

uint32_t GetTickCount() {
    if (const auto &source = Source())
        return source();
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickCountSource(std::function<uint32_t()> source) {
    Source() = std::move(source);
}

} // namespace Platform
