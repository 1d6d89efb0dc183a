// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/small/small_lu.hpp"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "mylib/core/vector_clones.hpp"

namespace tk::small {

namespace {

// LAPACK's machine constants (DLAMCH): the safe minimum 2^-1022, the precision
// eps*base = 2^-52 and the overflow threshold.
constexpr double kSafeMin = DBL_MIN;
constexpr double kPrecision = DBL_EPSILON;
constexpr double kOverflow = DBL_MAX;

// ---- the level-1 steps, in the reference BLAS's order ------------------------------

// The first position of the largest |x_i| (IDAMAX, counted from 0); n >= 1.
idx iamax(const double* x, idx n) {
  idx k = 0;
  double m = std::fabs(x[0]);
  for (idx i = 1; i < n; ++i) {
    const double v = std::fabs(x[i]);
    if (v > m) {
      m = v;
      k = i;
    }
  }
  return k;
}

double asum(const double* x, idx n) {
  double s = 0.0;
  for (idx i = 0; i < n; ++i) s += std::fabs(x[i]);
  return s;
}

double dot(const double* x, const double* y, idx n) {
  double s = 0.0;
  for (idx i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}

void scal(double* x, idx n, double a) {
  for (idx i = 0; i < n; ++i) x[i] *= a;
}

// y += a x (nothing when a is 0, as DAXPY)
void axpy(idx n, double a, const double* x, double* y) {
  if (a == 0.0) return;
  for (idx i = 0; i < n; ++i) y[i] += a * x[i];
}

// x <- x / sa without overflow or underflow in between (DRSCL).
[[gnu::noinline]] void rscl(double* x, idx n, double sa) {
  const double smlnum = kSafeMin, bignum = 1.0 / smlnum;
  double cden = sa, cnum = 1.0;
  for (;;) {
    const double cden1 = cden * smlnum, cnum1 = cnum / bignum;
    double mul;
    bool done = false;
    if (std::fabs(cden1) > std::fabs(cnum) && cnum != 0.0) {
      mul = smlnum;
      cden = cden1;
    } else if (std::fabs(cnum1) > std::fabs(cden)) {
      mul = bignum;
      cnum = cnum1;
    } else {
      mul = cnum / cden;
      done = true;
    }
    scal(x, n, mul);
    if (done) return;
  }
}

// ---- triangular solves --------------------------------------------------------------

struct Triangle {
  bool upper, notran, nounit;
};

// op(A) x = b for the triangle of A, by the reference DTRSV.
void trsv(Triangle t, ConstView<double> a, double* x) {
  const idx n = a.rows;
  if (t.notran) {
    if (t.upper) {
      for (idx j = n - 1; j >= 0; --j) {
        if (x[j] == 0.0) continue;
        if (t.nounit) x[j] = x[j] / a(j, j);
        const double temp = x[j];
        const double* aj = a.col(j);
        for (idx i = j - 1; i >= 0; --i) x[i] -= temp * aj[i];
      }
    } else {
      for (idx j = 0; j < n; ++j) {
        if (x[j] == 0.0) continue;
        if (t.nounit) x[j] = x[j] / a(j, j);
        const double temp = x[j];
        const double* aj = a.col(j);
        for (idx i = j + 1; i < n; ++i) x[i] -= temp * aj[i];
      }
    }
  } else if (t.upper) {
    for (idx j = 0; j < n; ++j) {
      double temp = x[j];
      const double* aj = a.col(j);
      for (idx i = 0; i < j; ++i) temp -= aj[i] * x[i];
      if (t.nounit) temp = temp / a(j, j);
      x[j] = temp;
    }
  } else {
    for (idx j = n - 1; j >= 0; --j) {
      double temp = x[j];
      const double* aj = a.col(j);
      for (idx i = n - 1; i > j; --i) temp -= aj[i] * x[i];
      if (t.nounit) temp = temp / a(j, j);
      x[j] = temp;
    }
  }
}

// DLATRS: op(A) x = s b for the triangle of A with the scale s <= 1 chosen so that x
// cannot overflow; returns s (0 when A is singular: x then solves op(A) x = 0).
// cnorm: the 1-norms of the off-diagonal parts of the columns, computed here unless
// `normin` (then kept from an earlier call).
[[gnu::noinline]] double latrs(Triangle t, bool normin, ConstView<double> a, double* x, double* cnorm) {
  const idx n = a.rows;
  double scale = 1.0;
  if (n == 0) return scale;
  const double smlnum = kSafeMin / kPrecision, bignum = 1.0 / smlnum;
  const bool upper = t.upper, notran = t.notran, nounit = t.nounit;

  if (!normin) {
    if (upper) {
      for (idx j = 0; j < n; ++j) cnorm[j] = asum(a.col(j), j);
    } else {
      for (idx j = 0; j < n - 1; ++j) cnorm[j] = asum(a.col(j) + j + 1, n - j - 1);
      cnorm[n - 1] = 0.0;
    }
  }

  // Scale the column norms by tscal when the largest is above bignum.
  double tmax = cnorm[iamax(cnorm, n)];
  double tscal = 1.0;
  if (tmax > bignum) {
    if (tmax <= kOverflow) {
      tscal = 1.0 / (smlnum * tmax);
      scal(cnorm, n, tscal);
    } else {
      // A column norm overflows: scale by the largest off-diagonal entry instead.
      tmax = 0.0;
      for (idx j = 0; j < n; ++j) {
        const idx lo = upper ? 0 : j + 1, hi = upper ? j : n;
        for (idx i = lo; i < hi; ++i) tmax = std::max(std::fabs(a(i, j)), tmax);
      }
      if (tmax <= kOverflow) {
        tscal = 1.0 / (smlnum * tmax);
        for (idx j = 0; j < n; ++j) {
          if (cnorm[j] <= kOverflow) {
            cnorm[j] = cnorm[j] * tscal;
          } else {
            cnorm[j] = 0.0;
            const idx lo = upper ? 0 : j + 1, hi = upper ? j : n;
            for (idx i = lo; i < hi; ++i) cnorm[j] = cnorm[j] + tscal * std::fabs(a(i, j));
          }
        }
      } else {
        trsv(t, a, x);
        return scale;
      }
    }
  }

  // A bound on the solution: can the plain substitution run without overflow?
  double xmax = std::fabs(x[iamax(x, n)]);
  double xbnd = xmax, grow = 0.0;
  idx jfirst, jlast, jinc;
  if (notran == upper) {
    jfirst = n - 1, jlast = 0, jinc = -1;
  } else {
    jfirst = 0, jlast = n - 1, jinc = 1;
  }
  const idx jend = jlast + jinc;
  if (tscal == 1.0) {
    if (notran) {
      if (nounit) {
        // grow = 1/G(j), xbnd = 1/M(j)
        grow = 1.0 / std::max(xbnd, smlnum);
        xbnd = grow;
        bool early = false;
        for (idx j = jfirst; j != jend; j += jinc) {
          if (grow <= smlnum) {
            early = true;
            break;
          }
          const double tjj = std::fabs(a(j, j));
          xbnd = std::min(xbnd, std::min(1.0, tjj) * grow);
          grow = tjj + cnorm[j] >= smlnum ? grow * (tjj / (tjj + cnorm[j])) : 0.0;
        }
        if (!early) grow = xbnd;
      } else {
        grow = std::min(1.0, 1.0 / std::max(xbnd, smlnum));
        for (idx j = jfirst; j != jend; j += jinc) {
          if (grow <= smlnum) break;
          grow = grow * (1.0 / (1.0 + cnorm[j]));
        }
      }
    } else {
      if (nounit) {
        grow = 1.0 / std::max(xbnd, smlnum);
        xbnd = grow;
        bool early = false;
        for (idx j = jfirst; j != jend; j += jinc) {
          if (grow <= smlnum) {
            early = true;
            break;
          }
          const double xj = 1.0 + cnorm[j];
          grow = std::min(grow, xbnd / xj);
          const double tjj = std::fabs(a(j, j));
          if (xj > tjj) xbnd = xbnd * (tjj / xj);
        }
        if (!early) grow = std::min(grow, xbnd);
      } else {
        grow = std::min(1.0, 1.0 / std::max(xbnd, smlnum));
        for (idx j = jfirst; j != jend; j += jinc) {
          if (grow <= smlnum) break;
          grow = grow / (1.0 + cnorm[j]);
        }
      }
    }
  }

  if (grow * tscal > smlnum) {
    trsv(t, a, x);
  } else {
    // The substitution with every step scaled against overflow.
    if (xmax > bignum) {
      scale = bignum / xmax;
      scal(x, n, scale);
      xmax = bignum;
    }
    auto rescale = [&](double rec) {
      scal(x, n, rec);
      scale *= rec;
      xmax *= rec;
    };
    auto singular_at = [&](idx j) {
      for (idx i = 0; i < n; ++i) x[i] = 0.0;
      x[j] = 1.0;
      scale = 0.0;
      xmax = 0.0;
    };
    if (notran) {
      for (idx j = jfirst; j != jend; j += jinc) {
        double xj = std::fabs(x[j]);
        const double tjjs = nounit ? a(j, j) * tscal : tscal;
        if (nounit || tscal != 1.0) {
          const double tjj = std::fabs(tjjs);
          if (tjj > smlnum) {
            if (tjj < 1.0 && xj > tjj * bignum) rescale(1.0 / xj);
            x[j] = x[j] / tjjs;
            xj = std::fabs(x[j]);
          } else if (tjj > 0.0) {
            if (xj > tjj * bignum) {
              double rec = (tjj * bignum) / xj;
              if (cnorm[j] > 1.0) rec = rec / cnorm[j];
              rescale(rec);
            }
            x[j] = x[j] / tjjs;
            xj = std::fabs(x[j]);
          } else {
            singular_at(j);
            xj = 1.0;
          }
        }
        // Scale x against overflow in adding a multiple of column j.
        if (xj > 1.0) {
          double rec = 1.0 / xj;
          if (cnorm[j] > (bignum - xmax) * rec) {
            rec *= 0.5;
            scal(x, n, rec);
            scale *= rec;
          }
        } else if (xj * cnorm[j] > bignum - xmax) {
          scal(x, n, 0.5);
          scale *= 0.5;
        }
        if (upper) {
          if (j > 0) {
            axpy(j, -x[j] * tscal, a.col(j), x);
            xmax = std::fabs(x[iamax(x, j)]);
          }
        } else if (j < n - 1) {
          axpy(n - j - 1, -x[j] * tscal, a.col(j) + j + 1, x + j + 1);
          xmax = std::fabs(x[j + 1 + iamax(x + j + 1, n - j - 1)]);
        }
      }
    } else {
      for (idx j = jfirst; j != jend; j += jinc) {
        double xj = std::fabs(x[j]);
        double uscal = tscal, tjjs = 0.0;
        double rec = 1.0 / std::max(xmax, 1.0);
        if (cnorm[j] > (bignum - xj) * rec) {
          // x(j) could overflow: scale x by 1/(2 xmax)
          rec *= 0.5;
          tjjs = nounit ? a(j, j) * tscal : tscal;
          const double tjj = std::fabs(tjjs);
          if (tjj > 1.0) {
            rec = std::min(1.0, rec * tjj);
            uscal = uscal / tjjs;
          }
          if (rec < 1.0) rescale(rec);
        }
        double sumj = 0.0;
        const idx lo = upper ? 0 : j + 1, len = upper ? j : n - j - 1;
        if (uscal == 1.0) {
          sumj = dot(a.col(j) + lo, x + lo, len);
        } else {
          for (idx i = lo; i < lo + len; ++i) sumj += (a(i, j) * uscal) * x[i];
        }
        if (uscal == tscal) {
          x[j] = x[j] - sumj;
          xj = std::fabs(x[j]);
          tjjs = nounit ? a(j, j) * tscal : tscal;
          if (nounit || tscal != 1.0) {
            const double tjj = std::fabs(tjjs);
            if (tjj > smlnum) {
              if (tjj < 1.0 && xj > tjj * bignum) rescale(1.0 / xj);
              x[j] = x[j] / tjjs;
            } else if (tjj > 0.0) {
              if (xj > tjj * bignum) rescale((tjj * bignum) / xj);
              x[j] = x[j] / tjjs;
            } else {
              singular_at(j);
            }
          }
        } else {
          // the dot product has already been divided by A(j, j)
          x[j] = x[j] / tjjs - sumj;
        }
        xmax = std::max(xmax, std::fabs(x[j]));
      }
    }
    scale = scale / tscal;
  }
  if (tscal != 1.0) scal(cnorm, n, 1.0 / tscal);
  return scale;
}

// ---- Higham's 1-norm estimator (DLACN2) -------------------------------------------

// The caller overwrites x with A^-1 x (kase 1) or A^-T x (kase 2) between steps until
// kase is 0; est is then the estimate of norm(A^-1).
struct NormEstimate {
  static constexpr int kItmax = 5;
  idx n;
  double* v;
  double* x;
  int* isgn;
  double est = 0.0;
  int kase = 0;
  int jump = 0, iter = 0;
  idx j = 0;

  static double sign1(double a) { return a >= 0.0 ? 1.0 : -1.0; }

  void unit_vector() {
    for (idx i = 0; i < n; ++i) x[i] = 0.0;
    x[j] = 1.0;
    kase = 1;
    jump = 3;
  }
  void final_stage() {
    double altsgn = 1.0;
    for (idx i = 0; i < n; ++i) {
      x[i] = altsgn * (1.0 + static_cast<double>(i) / static_cast<double>(n - 1));
      altsgn = -altsgn;
    }
    kase = 1;
    jump = 5;
  }
  void signs(int next) {
    for (idx i = 0; i < n; ++i) {
      x[i] = sign1(x[i]);
      isgn[i] = static_cast<int>(x[i]);
    }
    kase = 2;
    jump = next;
  }

  [[gnu::noinline]] void step() {
    if (kase == 0) {
      for (idx i = 0; i < n; ++i) x[i] = 1.0 / static_cast<double>(n);
      kase = 1;
      jump = 1;
      return;
    }
    switch (jump) {
      case 1:  // x = A^-1 x
        if (n == 1) {
          v[0] = x[0];
          est = std::fabs(v[0]);
          kase = 0;
          return;
        }
        est = asum(x, n);
        signs(2);
        return;
      case 2:  // x = A^-T x
        j = iamax(x, n);
        iter = 2;
        unit_vector();
        return;
      case 3: {  // x = A^-1 x
        for (idx i = 0; i < n; ++i) v[i] = x[i];
        const double estold = est;
        est = asum(v, n);
        bool repeated = true;
        for (idx i = 0; i < n; ++i) {
          if (static_cast<int>(sign1(x[i])) != isgn[i]) {
            repeated = false;
            break;
          }
        }
        // A repeated sign vector (converged) or no growth (cycling) ends the iteration.
        if (repeated || est <= estold) {
          final_stage();
          return;
        }
        signs(4);
        return;
      }
      case 4: {  // x = A^-T x
        const idx jlast = j;
        j = iamax(x, n);
        if (x[jlast] != std::fabs(x[j]) && iter < kItmax) {
          ++iter;
          unit_vector();
          return;
        }
        final_stage();
        return;
      }
      default: {  // 5: x = A^-1 x
        const double temp = 2.0 * (asum(x, n) / static_cast<double>(3 * n));
        if (temp > est) {
          for (idx i = 0; i < n; ++i) v[i] = x[i];
          est = temp;
        }
        kase = 0;
        return;
      }
    }
  }
};

// ---- the kernels at a fixed order -------------------------------------------------
//
// The solves are written for each order N (1..kMaxOrder), so that the compiler lays out
// every loop in full with the solution in registers (the public functions choose the
// order). They are compiled once: clones for wider instruction sets would triple their
// size. The factorisation, whose loops stay loops, is compiled for several instruction
// sets (TK_VECTOR_CLONES).

#define TK_UNROLL _Pragma("GCC unroll 16")

template <int N>
[[gnu::noinline]] void getrs_fixed(const double* lu, const la_int* ipiv, MatrixView<double> b) {
  const idx nrhs = b.cols;
  // The row interchanges in order (DLASWP).
  for (idx i = 0; i < N; ++i) {
    const idx p = ipiv[i] - 1;
    if (p == i) continue;
    for (idx c = 0; c < nrhs; ++c) std::swap(b(i, c), b(p, c));
  }
  double inv[N];
  TK_UNROLL for (int k = 0; k < N; ++k) inv[k] = 1.0 / lu[k + k * N];
  for (idx c = 0; c < nrhs; ++c) {
    double* bc = b.col(c);
    double x[N];
    TK_UNROLL for (int i = 0; i < N; ++i) x[i] = bc[i];
    TK_UNROLL for (int k = 0; k < N; ++k) {
      const double t = x[k];
      TK_UNROLL for (int i = k + 1; i < N; ++i) x[i] -= t * lu[i + k * N];
    }
    TK_UNROLL for (int k = N - 1; k >= 0; --k) {
      const double t = x[k] * inv[k];
      x[k] = t;
      TK_UNROLL for (int i = 0; i < k; ++i) x[i] -= t * lu[i + k * N];
    }
    TK_UNROLL for (int i = 0; i < N; ++i) bc[i] = x[i];
  }
}

// DLATRS's growth bounds with max|x_i| = 1, for the factors of order n and their
// column norms: the unit triangles (either direction), U x = b upwards and U' x = b
// downwards.
void growth_bounds(ConstView<double> f, const double* cnorm_l, const double* cnorm_u, double& grow_l,
                   double& grow_u, double& grow_ut) {
  constexpr double kSmlnum = kSafeMin / kPrecision;
  const idx n = f.rows;
  double q = 1.0;
  for (idx j = 0; j < n; ++j) q = q * (1.0 / (1.0 + cnorm_l[j]));
  grow_l = q;
  double grow = 1.0, xbnd = 1.0;
  for (idx j = n - 1; j >= 0; --j) {
    const double tjj = std::fabs(f(j, j));
    xbnd = std::min(xbnd, std::min(1.0, tjj) * grow);
    grow = tjj + cnorm_u[j] >= kSmlnum ? grow * (tjj / (tjj + cnorm_u[j])) : 0.0;
  }
  grow_u = xbnd;
  grow = 1.0, xbnd = 1.0;
  for (idx j = 0; j < n; ++j) {
    const double xj = 1.0 + cnorm_u[j];
    grow = std::min(grow, xbnd / xj);
    const double tjj = std::fabs(f(j, j));
    if (xj > tjj) xbnd = xbnd * (tjj / xj);
  }
  grow_ut = std::min(grow, xbnd);
}

// The four solves of the estimate when DLATRS would take them unscaled (no column
// norm above its bignum, the growth bound above its threshold): DTRSV's substitutions,
// each element's updates in DTRSV's order; U's diagonal enters by its reciprocals,
// taken once for all the solves (DTRSV divides: the estimate differs from LAPACK's in
// its last bits). DLATRS's growth bounds depend on x only through the factor
// 1/max|x_i|: they are taken once for the matrix, with max|x_i| = 1. Elsewhere DLATRS
// itself (latrs) decides and solves.
template <int N>
struct EstimateSolves {
  ConstView<double> lu;  // N x N
  const double* a;       // its entries, contiguous
  double* cnorm_l;
  double* cnorm_u;
  double inv[N];  // 1 / U(j, j)
  double grow_l = 0.0, grow_u = 0.0, grow_ut = 0.0;

  static constexpr double kSmlnum = kSafeMin / kPrecision;
  // The plain solves are taken when the bound is above DLATRS's threshold with this
  // room (it covers the rounding of bounds taken in another order).
  static constexpr double kRoom = 0x1p10;

  [[gnu::always_inline]] EstimateSolves(ConstView<double> f, double* cl, double* cu)
      : lu(f), a(f.data), cnorm_l(cl), cnorm_u(cu) {
    TK_UNROLL for (int j = 0; j < N; ++j) inv[j] = 1.0 / a[j + j * N];
    growth_bounds(f, cnorm_l, cnorm_u, grow_l, grow_u, grow_ut);
  }

  // Whether DLATRS would solve unscaled for this x and bound.
  [[gnu::always_inline]] static bool plain(const double* x, double bound, bool unit) {
    double xmax = 0.0;
    TK_UNROLL for (int i = 0; i < N; ++i) xmax = std::max(xmax, std::fabs(x[i]));
    return bound > kRoom * kSmlnum * (unit ? std::max(1.0, xmax) : std::max(xmax, kSmlnum));
  }

  // x <- U^-1 L^-1 x (kase 1) or L'^-1 U'^-1 x (kase 2), each solve scaled as DLATRS
  // scales it; returns the product of the two scales.
  [[gnu::always_inline]] double solve(int kase, double* xp) const {
    double sl = 1.0, su = 1.0;
    double x[N];
    auto load = [&] { TK_UNROLL for (int i = 0; i < N; ++i) x[i] = xp[i]; };
    auto store = [&] { TK_UNROLL for (int i = 0; i < N; ++i) xp[i] = x[i]; };
    load();
    if (kase == 1) {
      if (plain(x, grow_l, true)) {
        TK_UNROLL for (int j = 0; j < N; ++j) {
          const double t = x[j];
          TK_UNROLL for (int i = j + 1; i < N; ++i) x[i] -= t * a[i + j * N];
        }
      } else {
        store();
        sl = latrs({false, true, false}, true, lu, xp, cnorm_l);
        load();
      }
      if (plain(x, grow_u, false)) {
        TK_UNROLL for (int j = N - 1; j >= 0; --j) {
          const double t = x[j] * inv[j];
          x[j] = t;
          TK_UNROLL for (int i = 0; i < j; ++i) x[i] -= t * a[i + j * N];
        }
      } else {
        store();
        su = latrs({true, true, true}, true, lu, xp, cnorm_u);
        load();
      }
    } else {
      if (plain(x, grow_ut, false)) {
        // x(j) = (x(j) - sum over i < j, in order, of U(i, j) x(i)) / U(j, j)
        TK_UNROLL for (int j = 0; j < N; ++j) {
          double t = x[j];
          TK_UNROLL for (int i = 0; i < j; ++i) t -= a[i + j * N] * x[i];
          x[j] = t * inv[j];
        }
      } else {
        store();
        su = latrs({true, false, true}, true, lu, xp, cnorm_u);
        load();
      }
      if (plain(x, grow_l, true)) {
        // x(j) = x(j) - sum over i > j, from the last, of L(i, j) x(i)
        TK_UNROLL for (int j = N - 1; j >= 0; --j) {
          double t = x[j];
          TK_UNROLL for (int i = N - 1; i > j; --i) t -= a[i + j * N] * x[i];
          x[j] = t;
        }
      } else {
        store();
        sl = latrs({false, false, false}, true, lu, xp, cnorm_l);
        load();
      }
    }
    store();
    return sl * su;
  }
};

// The solves of EstimateSolves at any order n (inv: n doubles of the caller's): the
// same bounds, taken once, and DLATRS where they do not show the plain substitution
// safe; the plain substitutions run in place, the transposed ones with their dot
// products in four partial sums (the estimate is LAPACK's up to rounding).
struct EstimateSolvesAny {
  ConstView<double> lu;
  const double* a;
  idx n;
  double* cnorm_l;
  double* cnorm_u;
  double* inv;
  double grow_l = 0.0, grow_u = 0.0, grow_ut = 0.0;

  static constexpr double kSmlnum = kSafeMin / kPrecision;
  static constexpr double kRoom = 0x1p10;

  EstimateSolvesAny(ConstView<double> f, double* cl, double* cu, double* iv)
      : lu(f), a(f.data), n(f.rows), cnorm_l(cl), cnorm_u(cu), inv(iv) {
    for (idx j = 0; j < n; ++j) inv[j] = 1.0 / a[j + j * n];
    growth_bounds(f, cnorm_l, cnorm_u, grow_l, grow_u, grow_ut);
  }

  [[gnu::always_inline]] bool plain(const double* x, double bound, bool unit) const {
    double xmax = 0.0;
    for (idx i = 0; i < n; ++i) xmax = std::max(xmax, std::fabs(x[i]));
    return bound > kRoom * kSmlnum * (unit ? std::max(1.0, xmax) : std::max(xmax, kSmlnum));
  }

  // a[lo..hi) . x[lo..hi) in four partial sums
  [[gnu::always_inline]] static double dot(const double* a, const double* x, idx lo, idx hi) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    idx i = lo;
    for (; i + 4 <= hi; i += 4) {
      s0 += a[i] * x[i];
      s1 += a[i + 1] * x[i + 1];
      s2 += a[i + 2] * x[i + 2];
      s3 += a[i + 3] * x[i + 3];
    }
    for (; i < hi; ++i) s0 += a[i] * x[i];
    return (s0 + s1) + (s2 + s3);
  }

  double solve(int kase, double* x) const;
};

// (compiled for several instruction sets: its loops are the estimate's work)
TK_VECTOR_CLONES
double estimate_solve_any(const EstimateSolvesAny& e, int kase, double* x) {
  const idx n = e.n;
  const double* a = e.a;
  const double* inv = e.inv;
  double sl = 1.0, su = 1.0;
  if (kase == 1) {
    if (e.plain(x, e.grow_l, true)) {
      for (idx j = 0; j < n; ++j) {
        const double t = x[j];
        const double* aj = a + j * n;
        for (idx i = j + 1; i < n; ++i) x[i] -= t * aj[i];
      }
    } else {
      sl = latrs({false, true, false}, true, e.lu, x, e.cnorm_l);
    }
    if (e.plain(x, e.grow_u, false)) {
      for (idx j = n - 1; j >= 0; --j) {
        const double t = x[j] * inv[j];
        x[j] = t;
        const double* aj = a + j * n;
        for (idx i = 0; i < j; ++i) x[i] -= t * aj[i];
      }
    } else {
      su = latrs({true, true, true}, true, e.lu, x, e.cnorm_u);
    }
  } else {
    if (e.plain(x, e.grow_ut, false)) {
      for (idx j = 0; j < n; ++j) x[j] = (x[j] - EstimateSolvesAny::dot(a + j * n, x, 0, j)) * inv[j];
    } else {
      su = latrs({true, false, true}, true, e.lu, x, e.cnorm_u);
    }
    if (e.plain(x, e.grow_l, true)) {
      for (idx j = n - 1; j >= 0; --j) x[j] = x[j] - EstimateSolvesAny::dot(a + j * n, x, j + 1, n);
    } else {
      sl = latrs({false, false, false}, true, e.lu, x, e.cnorm_l);
    }
  }
  return sl * su;
}

double EstimateSolvesAny::solve(int kase, double* x) const { return estimate_solve_any(*this, kase, x); }

// DGECON's loop: Higham's estimator, each product with A^-1 or A^-T by `solve`
// (returning DLATRS's scales).
template <class Solve>
[[gnu::always_inline]] inline double estimate(idx n, double anorm, double* work, int* isgn, Solve&& solve) {
  double* x = work;
  NormEstimate est{n, work + n, x, isgn};
  for (;;) {
    est.step();
    if (est.kase == 0) break;
    const double scale = solve(est.kase, x);
    // Divide x by 1/(sl su) unless that overflows; a singular U ends at 0.
    if (scale != 1.0) {
      if (scale < std::fabs(x[iamax(x, n)]) * kSafeMin || scale == 0.0) return 0.0;
      rscl(x, n, scale);
    }
  }
  return est.est != 0.0 ? (1.0 / est.est) / anorm : 0.0;
}

template <int N>
[[gnu::noinline]] double gecon_fixed(ConstView<double> lu, double anorm, double* work, double* cnorm_l,
                                                 double* cnorm_u) {
  const EstimateSolves<N> plain(lu, cnorm_l, cnorm_u);
  int isgn[N];
  return estimate(lu.rows, anorm, work, isgn, [&](int kase, double* x) { return plain.solve(kase, x); });
}

// Every order of the kernels, 1..kMaxOrder, for a switch with one case per order.
#define TK_SMALL_ORDERS(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)
static_assert(kMaxOrder == 16, "TK_SMALL_ORDERS lists the orders 1..kMaxOrder");

void need_square(ConstView<double> a, const char* routine) {
  if (a.rows != a.cols || a.rows > kMaxOrder || (a.rows > 0 && a.ld != a.rows)) {
    throw Error(std::string(routine) + ": the factors must be square, contiguous and of order at most 16");
  }
}

}  // namespace

TK_VECTOR_CLONES
la_int getrf(MatrixView<double> a, la_int* ipiv) {
  need_square(a, "small::getrf");
  const idx n = a.rows;
  la_int info = 0;
  for (idx j = 0; j < n; ++j) {
    double* __restrict cj = a.col(j);
    // the first entry of largest magnitude
    idx p = j;
    double big = std::fabs(cj[j]);
    for (idx i = j + 1; i < n; ++i) {
      const double v = std::fabs(cj[i]);
      const bool larger = v > big;
      big = larger ? v : big;
      p = larger ? i : p;
    }
    ipiv[j] = static_cast<la_int>(p + 1);
    if (cj[p] != 0.0) {
      if (p != j) {
        for (idx c = 0; c < n; ++c) std::swap(a(p, c), a(j, c));
      }
      if (std::fabs(cj[j]) >= kSafeMin) {
        const double r = 1.0 / cj[j];
        for (idx i = j + 1; i < n; ++i) cj[i] *= r;
      } else {
        for (idx i = j + 1; i < n; ++i) cj[i] = cj[i] / cj[j];
      }
    } else if (info == 0) {
      info = static_cast<la_int>(j + 1);
    }
    // the trailing matrix: A(j+1:, j+1:) -= A(j+1:, j) * A(j, j+1:)
    for (idx c = j + 1; c < n; ++c) {
      double* __restrict cc = a.col(c);
      const double t = -cc[j];
      for (idx i = j + 1; i < n; ++i) cc[i] += cj[i] * t;
    }
  }
  return info;
}

void getrs(ConstView<double> lu, const la_int* ipiv, MatrixView<double> b) {
  need_square(lu, "small::getrs");
  if (b.rows != lu.rows) throw Error("small::getrs: B must have as many rows as A");
  if (lu.rows == 0 || b.cols == 0) return;
  switch (lu.rows) {
#define TK_CASE(N) \
  case N:          \
    return getrs_fixed<N>(lu.data, ipiv, b);
    TK_SMALL_ORDERS(TK_CASE)
#undef TK_CASE
  }
}

double norm1(ConstView<double> a) {
  double value = 0.0;
  for (idx j = 0; j < a.cols; ++j) {
    const double sum = asum(a.col(j), a.rows);
    if (value < sum || std::isnan(sum)) value = sum;
  }
  return value;
}

namespace {

// The off-diagonal column norms of L and U (work + 2n, work + 3n), as DLATRS's first
// calls take them; whether one is above DLATRS's bignum.
bool column_norms(ConstView<double> lu, double* cnorm_l, double* cnorm_u) {
  const idx n = lu.rows;
  for (idx j = 0; j < n; ++j) {
    cnorm_u[j] = asum(lu.col(j), j);
    cnorm_l[j] = asum(lu.col(j) + j + 1, n - j - 1);
  }
  const double bignum = kPrecision / kSafeMin;
  return cnorm_l[iamax(cnorm_l, n)] > bignum || cnorm_u[iamax(cnorm_u, n)] > bignum;
}

// DGECON's loop with every product by DLATRS's scaled substitutions.
double gecon_scaled(ConstView<double> lu, double anorm, double* work, int* isgn, double* cnorm_l, double* cnorm_u) {
  return estimate(lu.rows, anorm, work, isgn, [&](int kase, double* x) {
    if (kase == 1) {  // x <- U^-1 L^-1 x
      const double sl = latrs({false, true, false}, true, lu, x, cnorm_l);
      return sl * latrs({true, true, true}, true, lu, x, cnorm_u);
    }
    // x <- L^-T U^-T x
    const double su = latrs({true, false, true}, true, lu, x, cnorm_u);
    return su * latrs({false, false, false}, true, lu, x, cnorm_l);
  });
}

}  // namespace

double gecon(ConstView<double> lu, double anorm, double* work) {
  need_square(lu, "small::gecon");
  const idx n = lu.rows;
  if (n == 0) return 1.0;
  if (anorm == 0.0) return 0.0;
  if (std::isnan(anorm)) return anorm;
  double* cnorm_l = work + 2 * n;
  double* cnorm_u = work + 3 * n;
  // A column norm above DLATRS's bignum: its scaled solves throughout.
  if (column_norms(lu, cnorm_l, cnorm_u)) {
    int isgn[kMaxOrder];
    return gecon_scaled(lu, anorm, work, isgn, cnorm_l, cnorm_u);
  }
  switch (n) {
#define TK_CASE(N) \
  case N:          \
    return gecon_fixed<N>(lu, anorm, work, cnorm_l, cnorm_u);
    TK_SMALL_ORDERS(TK_CASE)
#undef TK_CASE
  }
  return 0.0;
}

double gecon_any(ConstView<double> lu, double anorm, double* work, int* isgn) {
  if (lu.rows != lu.cols) throw Error("small::gecon_any: the factors must be square");
  const idx n = lu.rows;
  if (n == 0) return 1.0;
  if (anorm == 0.0) return 0.0;
  if (std::isnan(anorm)) return anorm;
  if (n > 1 && lu.ld != n) throw Error("small::gecon_any: the factors must be contiguous");
  double* cnorm_l = work + 2 * n;
  double* cnorm_u = work + 3 * n;
  if (column_norms(lu, cnorm_l, cnorm_u)) return gecon_scaled(lu, anorm, work, isgn, cnorm_l, cnorm_u);
  const EstimateSolvesAny plain(lu, cnorm_l, cnorm_u, work + 4 * n);
  return estimate(n, anorm, work, isgn, [&](int kase, double* x) { return plain.solve(kase, x); });
}

}  // namespace tk::small
