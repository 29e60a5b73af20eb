/*
 * Token bucket: Take spends a token, and Refill adds one per whole IntervalMs elapsed, up to
 * Burst.
 */
#include "RateLimit.h"

#include <algorithm>

void RateLimit::Refill(int64_t nowMs) {
    // While the bucket is full, the refill time keeps moving to now, so earning restarts from the
    // first spend.
    if (m_tokens >= m_rule.Burst || m_rule.IntervalMs <= 0) {
        m_tokens = m_rule.Burst;
        m_refilledAt = nowMs;
        return;
    }
    const int64_t earned = (nowMs - m_refilledAt) / m_rule.IntervalMs;
    if (earned <= 0)
        return;
    m_tokens = static_cast<int>(std::min<int64_t>(m_rule.Burst, m_tokens + earned));
    // Only whole intervals are consumed: with 2000 ms intervals and 4500 ms elapsed, 2 tokens are
    // earned and 500 ms carry over.
    m_refilledAt += earned * m_rule.IntervalMs;
}

bool RateLimit::Available(int64_t nowMs) {
    Refill(nowMs);
    return m_tokens > 0;
}

bool RateLimit::Take(int64_t nowMs) {
    if (!Available(nowMs))
        return false;
    --m_tokens;
    return true;
}
