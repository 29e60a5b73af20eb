#pragma once
// A tick count the tests move by hand. It only ever goes forward, and every user starts
// far past the last one: the panel's last-send times live as long as the module, so a
// test must not see the times an earlier test left behind.

#include "platform/TickCount.h"

#include <cstdint>

namespace ChatTest {

class TestClock {
public:
    TestClock() {
        Now() += 1'000'000;
        Platform::SetTickCountSource([] { return Now(); });
    }
    ~TestClock() { Platform::SetTickCountSource({}); }
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    void Advance(uint32_t ms) { Now() += ms; }

private:
    static uint32_t &Now() {
        static uint32_t now = 0;
        return now;
    }
};

} // namespace ChatTest
