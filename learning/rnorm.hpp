// SPDX-License-Identifier: BSD-3-Clause
// The normal draws of the learning economy (learning_loop) and their uniform source.
//
// Draws come by the polar method, one pair per two draws, from uniforms on [0, 1):
// the top 53 bits of a 64-bit word times 2^-53 (never 1.0). The 64-bit words come
// from one of two generators:
//   - std::mt19937_64 with its default seed: the state a source starts in, and the
//     module's until a seed is set;
//   - Philox4x32-10 (Salmon, Moraes, Dror and Shaw, "Parallel random numbers: as easy
//     as 1, 2, 3", SC 2011) keyed by the seed, its 128-bit counter from 0: the state
//     after seed(s). Philox is a counter-based generator made for parallel streams:
//     each key gives its own stream, so seeds 1, 2, 3, ... give streams that do not
//     overlap whatever their lengths. A block (counter value) gives four 32-bit words,
//     taken as two 64-bit words (word 0 high, word 1 low; then words 2 and 3).
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace tk {

// Philox4x32 with 10 rounds: the block of a counter under a key.
std::array<std::uint32_t, 4> philox4x32_10(std::array<std::uint32_t, 4> counter, std::array<std::uint32_t, 2> key);

// The largest seed: a whole double up to 2^53 - 1 is a 64-bit key exactly.
constexpr double kLargestSeed = 9007199254740991.0;

// 64-bit words for the uniforms: the default Mersenne Twister, or Philox after seed().
class UniformSource {
 public:
  std::uint64_t next64() {
    if (!seeded_) return mt_();
    if (have_ == 0) refill();
    return words_[--have_];
  }
  double uniform01() { return static_cast<double>(next64() >> 11) * 0x1.0p-53; }

  // The stream of seed s (0 <= s <= 2^53 - 1): Philox keyed by s, counter 0.
  void seed(std::uint64_t s);
  bool seeded() const { return seeded_; }

  friend bool operator==(const UniformSource& a, const UniformSource& b) {
    return a.seeded_ == b.seeded_ && a.mt_ == b.mt_ && a.key_ == b.key_ && a.counter_ == b.counter_ &&
           a.have_ == b.have_ && a.words_ == b.words_;
  }

 private:
  void refill();

  bool seeded_ = false;
  std::mt19937_64 mt_;
  std::array<std::uint32_t, 2> key_{};
  std::array<std::uint32_t, 4> counter_{};
  std::array<std::uint64_t, 2> words_{};  // taken from the back
  int have_ = 0;
};

// Standard normal draws by the polar method.
struct NormalSource {
  UniformSource uniform;
  bool second = false;  // a second draw is waiting: v * sln
  double v = 0.0, sln = 0.0;

  double uniform01() { return uniform.uniform01(); }
  double draw();
  // Starts the stream of seed s, with no draw waiting.
  void seed(std::uint64_t s) {
    *this = NormalSource();
    uniform.seed(s);
  }
};

// The generator of the module learning_loop: it lives while the module is loaded, so
// successive calls continue one sequence, from the default state until a seed is set.
NormalSource& rnorm_source();
double rnorm();

}  // namespace tk
