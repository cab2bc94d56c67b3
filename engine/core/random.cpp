/*
 * Expands a seed into two 64-bit words of state and maps draws to ranges. Each draw moves the
 * state on, so the number of earlier draws decides what a later call returns.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // Each call advances seed, so the two words differ and cannot both be 0, a state the generator
  // would never leave.
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and identical everywhere.
std::uint32_t Random::NextU32() {
  std::uint64_t s1 = state_[0];
  const std::uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

float Random::Range(float a, float b) {
  // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1 reaches both ends exactly.
  const float t = static_cast<float>(NextU32() >> 8) / 16777215.0f;
  return a + (b - a) * t;
}

float Random::RangeOrdered(float a, float b) { return a <= b ? Range(a, b) : Range(b, a); }

int Random::Range(int a, int b) {
  // An empty range takes no draw, so the sequence stays where it was.
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Scales the draw by multiply and shift: for [2, 5) the span is 3, and a draw of 2^31 gives 2 +
  // 1 = 3.
  return a + static_cast<int>((static_cast<std::uint64_t>(NextU32()) * span) >> 32);
}

}  // namespace engine
