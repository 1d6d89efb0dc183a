// SPDX-License-Identifier: BSD-3-Clause
#include "learning/rnorm.hpp"

#include <cmath>

namespace tk {

std::array<std::uint32_t, 4> philox4x32_10(std::array<std::uint32_t, 4> c, std::array<std::uint32_t, 2> k) {
  constexpr std::uint64_t m0 = 0xD2511F53u, m1 = 0xCD9E8D57u;
  constexpr std::uint32_t w0 = 0x9E3779B9u, w1 = 0xBB67AE85u;
  for (int round = 0; round < 10; ++round) {
    if (round > 0) {
      k[0] += w0;
      k[1] += w1;
    }
    const std::uint64_t p0 = m0 * c[0], p1 = m1 * c[2];
    c = {static_cast<std::uint32_t>(p1 >> 32) ^ c[1] ^ k[0], static_cast<std::uint32_t>(p1),
         static_cast<std::uint32_t>(p0 >> 32) ^ c[3] ^ k[1], static_cast<std::uint32_t>(p0)};
  }
  return c;
}

void UniformSource::seed(std::uint64_t s) {
  *this = UniformSource();
  seeded_ = true;
  key_ = {static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32)};
}

void UniformSource::refill() {
  const std::array<std::uint32_t, 4> x = philox4x32_10(counter_, key_);
  // the next counter value (128 bits, word 0 lowest)
  for (auto& word : counter_) {
    if (++word != 0) break;
  }
  words_[1] = (static_cast<std::uint64_t>(x[0]) << 32) | x[1];  // taken first
  words_[0] = (static_cast<std::uint64_t>(x[2]) << 32) | x[3];
  have_ = 2;
}

double NormalSource::draw() {
  if (second) {
    second = false;
    return v * sln;
  }
  second = true;
  double u = 0.0, s = 0.0;
  // s >= 1 (or NaN) draws again, and so does u = v = 0: s would be the floor itself,
  // (2 ln s) (-1/s) overflows and the draw would be 0 * Inf.
  do {
    const double r1 = uniform01();
    const double r2 = uniform01();
    u = 2.0 * r1 - 1.0;
    v = 2.0 * r2 - 1.0;
    s = 2.2250738585072014e-308 + u * u + v * v;
  } while (!(s < 1.0) || (u == 0.0 && v == 0.0));
  sln = std::sqrt((2.0 * std::log(s)) * (-1.0 / s));
  return u * sln;
}

NormalSource& rnorm_source() {
  static NormalSource source;
  return source;
}

double rnorm() { return rnorm_source().draw(); }

}  // namespace tk
