#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// SplitMix64 with our own integer helpers: the standard distributions may differ
// between library versions, and the anthology must come out byte for byte the same.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }

    // An independent stream, so that one poem can be redrawn without disturbing the rest.
    Rng fork(std::uint64_t salt) const
    {
        Rng child(m_state ^ (salt * 0xD1B54A32D192ED03ull + 0x2545F4914F6CDD1Dull));
        child.next();
        return child;
    }

    template <typename T> const T &pick(const std::vector<T> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    template <typename T> void shuffle(std::vector<T> &items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }

    // Index drawn with probability proportional to its weight; weights are non-negative
    // and not all zero.
    int weighted(const std::vector<int> &weights)
    {
        long long total = 0;
        for (int w : weights)
            total += w;
        long long ticket = static_cast<long long>(next() % static_cast<std::uint64_t>(total));
        for (std::size_t i = 0; i < weights.size(); ++i) {
            ticket -= weights[i];
            if (ticket < 0)
                return static_cast<int>(i);
        }
        return static_cast<int>(weights.size()) - 1;
    }

private:
    std::uint64_t m_state;
};
