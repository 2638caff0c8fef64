#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client address: each submission takes a token; tokens come back at rate
// per second up to burst. Addresses whose bucket is full again are forgotten, so the table stays
// as small as the set of recent senders.
class RateLimiter {
public:
    RateLimiter(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}

    // True when address may go ahead; otherwise retryAfter holds the seconds until a token is back.
    bool Take(const std::string& address, double& retryAfter) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        if (buckets_.size() > 10000) Forget(now);
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
        Bucket& b = it->second;
        if (!fresh) {
            b.tokens = std::min(burst_, b.tokens + rate_ * std::chrono::duration<double>(now - b.at).count());
            b.at = now;
        }
        if (b.tokens >= 1) {
            b.tokens -= 1;
            return true;
        }
        retryAfter = (1 - b.tokens) / rate_;
        return false;
    }

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    void Forget(std::chrono::steady_clock::time_point now) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            const double tokens = it->second.tokens + rate_ * std::chrono::duration<double>(now - it->second.at).count();
            it = tokens >= burst_ ? buckets_.erase(it) : std::next(it);
        }
    }

    const double rate_;
    const double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
