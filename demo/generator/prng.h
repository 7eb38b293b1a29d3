// Pseudo-random numbers of the trial-data generator. Own algorithms (splitmix64 to seed,
// xoshiro256** to draw) so that one seed gives the same database on every platform and
// library version; nothing here uses <random> distributions.
#pragma once

#include <cstdint>

namespace tcerj::demo {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

class Prng {
public:
    explicit Prng(std::uint64_t seed) {
        SplitMix64 sm(seed);
        for (auto& word : s_)
            word = sm.next();
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [lo, hi] (inclusive), without modulo bias.
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        if (hi <= lo)
            return lo;
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t limit = span == 0 ? 0 : (~std::uint64_t{0} - span + 1) % span;
        std::uint64_t r = next();
        while (r < limit)
            r = next();
        return lo + static_cast<std::int64_t>(span == 0 ? r : r % span);
    }

    // True with probability percent/100.
    bool chance(int percent) { return between(0, 99) < percent; }

    // An independent stream for one area, so adding rows to one area leaves the others alone.
    Prng fork(std::uint64_t salt) { return Prng(next() ^ (salt * 0x9e3779b97f4a7c15ULL)); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4]{};
};

} // namespace tcerj::demo
