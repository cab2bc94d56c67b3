#pragma once
// The one seedable random generator of a run. Draws are mapped to ranges by our own code, so a
// seed gives the same numbers on every standard library (replays depend on it).

#include <cstdint>

namespace engine {

class Random final {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  // Restarts the sequence from seed.
  void Seed(std::uint64_t seed);
  // 32 random bits.
  std::uint32_t NextU32();
  // A float drawn uniformly from [a, b], both ends included.
  float Range(float a, float b);
  // An integer drawn uniformly from [a, b); a when b <= a.
  int Range(int a, int b);
  // A float drawn uniformly between two tuning ends given in either order ("minForce" above
  // "maxForce" in level data draws from the same range as the two swapped).
  float RangeOrdered(float a, float b);

 private:
  std::uint64_t state_[2] = {};
};

}  // namespace engine
