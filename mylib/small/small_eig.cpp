// SPDX-License-Identifier: BSD-3-Clause
#include "mylib/small/small_eig.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace tk::small {

namespace {

// LAPACK's machine constants (DLAMCH): safe minimum 2^-1022, precision 2^-52 ('P'),
// relative machine epsilon 2^-53 ('E').
constexpr double kSafeMin = DBL_MIN;
constexpr double kUlp = DBL_EPSILON;
constexpr double kEps = DBL_EPSILON / 2;

constexpr double kTakeLow = 0x1p-400, kTakeHigh = 0x1p400;

// Fortran's SIGN(a, b): |a| with the sign of b.
double sign(double a, double b) { return std::copysign(std::fabs(a), b); }

// sqrt(x^2 + y^2) without overflow (DLAPY2; the values here are finite).
double lapy2(double x, double y) {
  const double xa = std::fabs(x), ya = std::fabs(y);
  const double w = std::max(xa, ya), z = std::min(xa, ya);
  if (z == 0.0 || w > DBL_MAX) return w;
  const double q = z / w;
  return w * std::sqrt(1.0 + q * q);
}

// The 2-norm of x (stride inc), scaled by its largest entry so that no square
// underflows or overflows.
double nrm2(const double* x, idx n, idx inc) {
  double amax = 0.0;
  for (idx i = 0; i < n; ++i) amax = std::max(amax, std::fabs(x[i * inc]));
  if (amax == 0.0) return 0.0;
  double s = 0.0;
  for (idx i = 0; i < n; ++i) {
    const double q = x[i * inc] / amax;
    s += q * q;
  }
  return amax * std::sqrt(s);
}

// DLARFG: the reflector H = I - tau (1; v)(1; v)' with H (alpha; x) = (beta; 0);
// alpha becomes beta, x becomes v (n - 1 entries, stride inc); returns tau.
double larfg(idx n, double& alpha, double* x, idx inc) {
  if (n <= 1) return 0.0;
  double xnorm = nrm2(x, n - 1, inc);
  if (xnorm == 0.0) return 0.0;
  double beta = -sign(lapy2(alpha, xnorm), alpha);
  const double safmin = kSafeMin / kEps, rsafmn = 1.0 / safmin;
  int knt = 0;
  if (std::fabs(beta) < safmin) {
    do {
      ++knt;
      for (idx i = 0; i < n - 1; ++i) x[i * inc] *= rsafmn;
      beta *= rsafmn;
      alpha *= rsafmn;
    } while (std::fabs(beta) < safmin && knt < 20);
    xnorm = nrm2(x, n - 1, inc);
    beta = -sign(lapy2(alpha, xnorm), alpha);
  }
  const double tau = (beta - alpha) / beta;
  const double r = 1.0 / (alpha - beta);
  for (idx i = 0; i < n - 1; ++i) x[i * inc] *= r;
  for (int j = 0; j < knt; ++j) beta *= safmin;
  alpha = beta;
  return tau;
}

// The standard form of a 2 x 2 block (DLANV2): the eigenvalues (rt1r + i rt1i,
// rt2r + i rt2i) of [a b; c d].
void lanv2(double a, double b, double c, double d, double& rt1r, double& rt1i, double& rt2r, double& rt2i) {
  constexpr double kMultpl = 4.0;
  const double eps = kUlp;
  const double safmn2 = 0x1p-485, safmx2 = 0x1p485;  // base^int(log2(safmin/eps)/2)
  if (c == 0.0) {
  } else if (b == 0.0) {
    std::swap(a, d);
    b = -c;
    c = 0.0;
  } else if (a - d == 0.0 && sign(1.0, b) != sign(1.0, c)) {
  } else {
    double temp = a - d;
    double p = 0.5 * temp;
    const double bcmax = std::max(std::fabs(b), std::fabs(c));
    const double bcmis = std::min(std::fabs(b), std::fabs(c)) * sign(1.0, b) * sign(1.0, c);
    double scale = std::max(std::fabs(p), bcmax);
    double z = (p / scale) * p + (bcmax / scale) * bcmis;
    if (z >= kMultpl * eps) {
      // real eigenvalues
      z = p + sign(std::sqrt(scale) * std::sqrt(z), p);
      a = d + z;
      d = d - (bcmax / z) * bcmis;
      b = b - c;
      c = 0.0;
    } else {
      // complex or (almost) equal real eigenvalues: make the diagonal equal
      int count = 0;
      double sigma = b + c;
      for (;;) {
        ++count;
        scale = std::max(std::fabs(temp), std::fabs(sigma));
        if (scale >= safmx2) {
          sigma *= safmn2;
          temp *= safmn2;
          if (count <= 20) continue;
        }
        if (scale <= safmn2) {
          sigma *= safmx2;
          temp *= safmx2;
          if (count <= 20) continue;
        }
        break;
      }
      p = 0.5 * temp;
      const double tau = lapy2(sigma, temp);
      double cs = std::sqrt(0.5 * (1.0 + std::fabs(sigma) / tau));
      double sn = -(p / (tau * cs)) * sign(1.0, sigma);
      // [aa bb; cc dd] = [a b; c d] [cs -sn; sn cs]
      const double aa = a * cs + b * sn, bb = -a * sn + b * cs;
      const double cc = c * cs + d * sn, dd = -c * sn + d * cs;
      // [a b; c d] = [cs sn; -sn cs] [aa bb; cc dd]
      a = aa * cs + cc * sn;
      b = bb * cs + dd * sn;
      c = -aa * sn + cc * cs;
      d = -bb * sn + dd * cs;
      temp = 0.5 * (a + d);
      a = temp;
      d = temp;
      if (c != 0.0) {
        if (b != 0.0) {
          if (sign(1.0, b) == sign(1.0, c)) {
            // real eigenvalues: upper triangular
            const double sab = std::sqrt(std::fabs(b)), sac = std::sqrt(std::fabs(c));
            p = sign(sab * sac, c);
            a = temp + p;
            d = temp - p;
            b = b - c;
            c = 0.0;
          }
        } else {
          b = -c;
          c = 0.0;
        }
      }
    }
  }
  rt1r = a;
  rt2r = d;
  if (c == 0.0) {
    rt1i = 0.0;
    rt2i = 0.0;
  } else {
    rt1i = std::sqrt(std::fabs(b)) * std::sqrt(std::fabs(c));
    rt2i = -rt1i;
  }
}

// DGEBAL's permutations (job 'P'): rows, then columns, that isolate an eigenvalue are
// moved to the bottom and the top; eigenvalues ilo..ihi (counted from 0) remain.
void permute(MatrixView<double> a, idx& ilo, idx& ihi) {
  const idx n = a.rows;
  idx k = 0, l = n - 1;
  auto exchange = [&](idx j, idx m) {
    if (j == m) return;
    for (idx i = 0; i <= l; ++i) std::swap(a(i, j), a(i, m));
    for (idx c = k; c < n; ++c) std::swap(a(j, c), a(m, c));
  };
  // a row with zeros off the diagonal in columns 0..l goes to position l
  for (bool found = true; found && l >= 0;) {
    found = false;
    for (idx j = l; j >= 0; --j) {
      bool zero = true;
      for (idx i = 0; i <= l && zero; ++i) zero = i == j || a(j, i) == 0.0;
      if (!zero) continue;
      exchange(j, l);
      if (l == 0) {
        ilo = k;
        ihi = l;
        return;
      }
      --l;
      found = true;
      break;
    }
  }
  // a column with zeros off the diagonal in rows k..l goes to position k
  for (bool found = true; found;) {
    found = false;
    for (idx j = k; j <= l; ++j) {
      bool zero = true;
      for (idx i = k; i <= l && zero; ++i) zero = i == j || a(i, j) == 0.0;
      if (!zero) continue;
      exchange(j, k);
      ++k;
      found = true;
      break;
    }
  }
  ilo = k;
  ihi = l;
}

// H = Q' A Q upper Hessenberg (m x m, column-major with leading dimension ld), by the
// reflectors of DGEHD2 applied from the right and then from the left.
void hessenberg(double* h, idx ld, idx m) {
  auto H = [h, ld](idx i, idx j) -> double& { return h[i + j * ld]; };
  double w[kMaxOrder];
  for (idx i = 0; i + 2 < m; ++i) {
    // the reflector that annihilates H(i+2:m, i)
    const idx k = m - 1 - i;  // its order
    double* v = &H(i + 1, i);
    const double tau = larfg(k, v[0], v + 1, 1);
    const double aii = v[0];
    v[0] = 1.0;
    if (tau != 0.0) {
      // from the right, on H(0:m, i+1:m): w = C v, C -= tau w v'
      for (idx r = 0; r < m; ++r) w[r] = 0.0;
      for (idx l = 0; l < k; ++l) {
        const double t = v[l];
        const double* c = &H(0, i + 1 + l);
        for (idx r = 0; r < m; ++r) w[r] += t * c[r];
      }
      for (idx l = 0; l < k; ++l) {
        const double t = -tau * v[l];
        if (t == 0.0) continue;
        double* c = &H(0, i + 1 + l);
        for (idx r = 0; r < m; ++r) c[r] += w[r] * t;
      }
      // from the left, on H(i+1:m, i+1:m): w = C' v, C -= tau v w'
      for (idx j = 0; j < k; ++j) {
        const double* c = &H(i + 1, i + 1 + j);
        double s = 0.0;
        for (idx l = 0; l < k; ++l) s += c[l] * v[l];
        w[j] = s;
      }
      for (idx j = 0; j < k; ++j) {
        const double t = -tau * w[j];
        if (t == 0.0) continue;
        double* c = &H(i + 1, i + 1 + j);
        for (idx l = 0; l < k; ++l) c[l] += v[l] * t;
      }
    }
    v[0] = aii;
  }
}

// DLAHQR without Schur form or vectors on the Hessenberg matrix H (n x n, indices
// counted from 1 as in LAPACK): the eigenvalues into wr, wi. Returns 0, or the row
// (from 1) where the iteration stopped without converging.
[[gnu::noinline]] la_int lahqr(double* h, idx ld, idx n, double* wr, double* wi) {
  auto H = [h, ld](idx i, idx j) -> double& { return h[(i - 1) + (j - 1) * ld]; };
  constexpr double dat1 = 3.0 / 4.0, dat2 = -0.4375;
  constexpr int kexsh = 6;
  if (n == 0) return 0;
  const idx ilo = 1, ihi = n;
  if (ilo == ihi) {
    wr[0] = H(1, 1);
    wi[0] = 0.0;
    return 0;
  }
  for (idx j = ilo; j <= ihi - 3; ++j) {
    H(j + 2, j) = 0.0;
    H(j + 3, j) = 0.0;
  }
  if (ilo <= ihi - 2) H(ihi, ihi - 2) = 0.0;
  const idx nh = ihi - ilo + 1;
  const double ulp = kUlp, smlnum = kSafeMin * (static_cast<double>(nh) / ulp);
  const idx itmax = 30 * std::max<idx>(10, nh);
  int kdefl = 0;

  idx i = ihi;
  while (i >= ilo) {
    idx l = ilo;
    bool split = false;
    for (idx its = 0; its <= itmax; ++its) {
      // a single small subdiagonal element
      idx k = i;
      for (; k >= l + 1; --k) {
        if (std::fabs(H(k, k - 1)) <= smlnum) break;
        double tst = std::fabs(H(k - 1, k - 1)) + std::fabs(H(k, k));
        if (tst == 0.0) {
          if (k - 2 >= ilo) tst += std::fabs(H(k - 1, k - 2));
          if (k + 1 <= ihi) tst += std::fabs(H(k + 1, k));
        }
        // the conservative deflation criterion of Ahues and Tisseur (LAWN 122)
        if (std::fabs(H(k, k - 1)) <= ulp * tst) {
          const double ab = std::max(std::fabs(H(k, k - 1)), std::fabs(H(k - 1, k)));
          const double ba = std::min(std::fabs(H(k, k - 1)), std::fabs(H(k - 1, k)));
          const double aa = std::max(std::fabs(H(k, k)), std::fabs(H(k - 1, k - 1) - H(k, k)));
          const double bb = std::min(std::fabs(H(k, k)), std::fabs(H(k - 1, k - 1) - H(k, k)));
          const double s = aa + ab;
          if (ba * (ab / s) <= std::max(smlnum, ulp * (bb * (aa / s)))) break;
        }
      }
      l = k;
      if (l > ilo) H(l, l - 1) = 0.0;
      if (l >= i - 1) {
        split = true;
        break;
      }
      ++kdefl;
      const idx i1 = l, i2 = i;

      double h11, h12, h21, h22;
      if (kdefl % (2 * kexsh) == 0) {  // exceptional shift
        const double s = std::fabs(H(i, i - 1)) + std::fabs(H(i - 1, i - 2));
        h11 = dat1 * s + H(i, i);
        h12 = dat2 * s;
        h21 = s;
        h22 = h11;
      } else if (kdefl % kexsh == 0) {  // exceptional shift
        const double s = std::fabs(H(l + 1, l)) + std::fabs(H(l + 2, l + 1));
        h11 = dat1 * s + H(l, l);
        h12 = dat2 * s;
        h21 = s;
        h22 = h11;
      } else {  // Francis's double shift
        h11 = H(i - 1, i - 1);
        h21 = H(i, i - 1);
        h12 = H(i - 1, i);
        h22 = H(i, i);
      }
      double rt1r = 0.0, rt1i = 0.0, rt2r = 0.0, rt2i = 0.0;
      {
        const double s = std::fabs(h11) + std::fabs(h12) + std::fabs(h21) + std::fabs(h22);
        if (s != 0.0) {
          h11 /= s;
          h21 /= s;
          h12 /= s;
          h22 /= s;
          const double tr = (h11 + h22) / 2.0;
          const double det = (h11 - tr) * (h22 - tr) - h12 * h21;
          const double rtdisc = std::sqrt(std::fabs(det));
          if (det >= 0.0) {  // complex conjugate shifts
            rt1r = tr * s;
            rt2r = rt1r;
            rt1i = rtdisc * s;
            rt2i = -rt1i;
          } else {  // real shifts: the one nearer h22, twice
            rt1r = tr + rtdisc;
            rt2r = tr - rtdisc;
            if (std::fabs(rt1r - h22) <= std::fabs(rt2r - h22)) {
              rt1r *= s;
              rt2r = rt1r;
            } else {
              rt2r *= s;
              rt1r = rt2r;
            }
          }
        }
      }

      // two consecutive small subdiagonal elements
      double v[3];
      idx m = i - 2;
      for (; m >= l; --m) {
        double h21s = H(m + 1, m);
        double s = std::fabs(H(m, m) - rt2r) + std::fabs(rt2i) + std::fabs(h21s);
        h21s = H(m + 1, m) / s;
        v[0] = h21s * H(m, m + 1) + (H(m, m) - rt1r) * ((H(m, m) - rt2r) / s) - rt1i * (rt2i / s);
        v[1] = h21s * (H(m, m) + H(m + 1, m + 1) - rt1r - rt2r);
        v[2] = h21s * H(m + 2, m + 1);
        s = std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
        v[0] /= s;
        v[1] /= s;
        v[2] /= s;
        if (m == l) break;
        const double h00 = std::fabs(H(m, m - 1)) * (std::fabs(v[1]) + std::fabs(v[2]));
        const double h01 =
            ulp * std::fabs(v[0]) * (std::fabs(H(m - 1, m - 1)) + std::fabs(H(m, m)) + std::fabs(H(m + 1, m + 1)));
        if (h00 <= h01) break;
      }

      // the double-shift QR step, chasing the bulge down rows and columns m..i
      for (idx kk = m; kk <= i - 1; ++kk) {
        const idx nr = std::min<idx>(3, i - kk + 1);
        if (kk > m) {
          for (idx r = 0; r < nr; ++r) v[r] = H(kk + r, kk - 1);
        }
        const double t1 = larfg(nr, v[0], v + 1, 1);
        if (kk > m) {
          H(kk, kk - 1) = v[0];
          H(kk + 1, kk - 1) = 0.0;
          if (kk < i - 1) H(kk + 2, kk - 1) = 0.0;
        } else if (m > l) {
          H(kk, kk - 1) = H(kk, kk - 1) * (1.0 - t1);
        }
        const double v2 = v[1], t2 = t1 * v2;
        if (nr == 3) {
          const double v3 = v[2], t3 = t1 * v3;
          for (idx j = kk; j <= i2; ++j) {
            const double sum = H(kk, j) + v2 * H(kk + 1, j) + v3 * H(kk + 2, j);
            H(kk, j) = H(kk, j) - sum * t1;
            H(kk + 1, j) = H(kk + 1, j) - sum * t2;
            H(kk + 2, j) = H(kk + 2, j) - sum * t3;
          }
          for (idx j = i1; j <= std::min<idx>(kk + 3, i); ++j) {
            const double sum = H(j, kk) + v2 * H(j, kk + 1) + v3 * H(j, kk + 2);
            H(j, kk) = H(j, kk) - sum * t1;
            H(j, kk + 1) = H(j, kk + 1) - sum * t2;
            H(j, kk + 2) = H(j, kk + 2) - sum * t3;
          }
        } else if (nr == 2) {
          for (idx j = kk; j <= i2; ++j) {
            const double sum = H(kk, j) + v2 * H(kk + 1, j);
            H(kk, j) = H(kk, j) - sum * t1;
            H(kk + 1, j) = H(kk + 1, j) - sum * t2;
          }
          for (idx j = i1; j <= i; ++j) {
            const double sum = H(j, kk) + v2 * H(j, kk + 1);
            H(j, kk) = H(j, kk) - sum * t1;
            H(j, kk + 1) = H(j, kk + 1) - sum * t2;
          }
        }
      }
    }
    if (!split) return static_cast<la_int>(i);

    if (l == i) {  // one eigenvalue has converged
      wr[i - 1] = H(i, i);
      wi[i - 1] = 0.0;
    } else {  // a pair
      lanv2(H(i - 1, i - 1), H(i - 1, i), H(i, i - 1), H(i, i), wr[i - 2], wi[i - 2], wr[i - 1], wi[i - 1]);
    }
    kdefl = 0;
    i = l - 1;
  }
  return 0;
}

}  // namespace

bool eig_takes(ConstView<double> a) {
  if (a.rows != a.cols || a.rows > kMaxOrder) return false;
  double amax = 0.0;
  for (idx j = 0; j < a.cols; ++j) {
    for (idx i = 0; i < a.rows; ++i) {
      const double v = std::fabs(a(i, j));
      if (!(v <= kTakeHigh)) return false;  // NaN, Inf or too large
      amax = std::max(amax, v);
    }
  }
  return amax == 0.0 || amax >= kTakeLow;
}

la_int eig(MatrixView<double> a, double* wr, double* wi) {
  const idx n = a.rows;
  if (a.cols != n || n > kMaxOrder) throw Error("small::eig: the matrix must be square and of order at most 16");
  if (n == 0) return 0;
  idx ilo = 0, ihi = n - 1;
  permute(a, ilo, ihi);
  for (idx i = 0; i < n; ++i) {
    if (i < ilo || i > ihi) {
      wr[i] = a(i, i);
      wi[i] = 0.0;
    }
  }
  if (ilo > ihi) return 0;
  // The rest, rows and columns ilo..ihi, alone.
  const idx m = ihi - ilo + 1;
  double h[kMaxOrder * kMaxOrder];
  for (idx j = 0; j < m; ++j)
    for (idx i = 0; i < m; ++i) h[i + j * kMaxOrder] = a(ilo + i, ilo + j);
  hessenberg(h, kMaxOrder, m);
  return lahqr(h, kMaxOrder, m, wr + ilo, wi + ilo);
}

}  // namespace tk::small
