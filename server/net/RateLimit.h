#pragma once
// A token bucket for the requests of one connection: a burst of Burst at once, then one
// more every IntervalMs.

#include <cstdint>

class RateLimit final {
public:
    struct Rule {
        int Burst = 1;
        int64_t IntervalMs = 1000;
    };

    RateLimit() = default;
    explicit RateLimit(Rule rule)
        : m_rule(rule)
        , m_tokens(rule.Burst) {}

    // Whether one more request may be served at nowMs.
    bool Available(int64_t nowMs);
    // Takes one request; false (and nothing taken) when the rate is used up.
    bool Take(int64_t nowMs);

private:
    void Refill(int64_t nowMs);

    Rule m_rule;
    int m_tokens = 1;
    int64_t m_refilledAt = 0;
};
