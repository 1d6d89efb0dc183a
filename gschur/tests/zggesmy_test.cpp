// SPDX-License-Identifier: BSD-3-Clause
// zggesmy against LAPACK's ZGGES: the same building blocks in the same order, so the
// same bits, with ZGGES's selection function reading the stake from a variable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gschur/zggesmy.hpp"

namespace {

using tk::cplx;
using tk::la_int;
using tk::la_logical;

// Runs zggesmy and the reference driver gges on equal copies of seeded random pencils and compares
// the matrices, eigenvalues, counts and codes they leave. Further tests cover the stake argument,
// refused arguments, empty and query calls, extreme scales, delctg and the typed overload. A
// pencil comes from make_pencil, start copies it into a Result with preset output arrays, and the
// driver overwrites that copy, so one pencil can feed both runs. The reference selection gets its
// data through globals, which run_lapack has to set before the driver starts. ErrorRecorder swaps
// the shared error handler, so a test holding one can tell whether an argument was refused.
enum class Kind { Random, Real, Tiny, Huge, MixedScale, SingularB, Reducible, WithNaN };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Random: return "complex random";
    case Kind::Real: return "real random";
    case Kind::Tiny: return "entries ~1e-160";
    case Kind::Huge: return "entries ~1e160";
    case Kind::MixedScale: return "A ~1e-170, B ~1e170";
    case Kind::SingularB: return "singular B";
    case Kind::Reducible: return "reducible";
    case Kind::WithNaN: return "NaN entry";
  }
  return "";
}

// Both matrices are stored by columns without padding: entry (i, j), counted from 0, is at i + j *
// n.
struct Pencil {
  la_int n;
  std::vector<cplx> a, b;
};

// Fills A and B from the seed, then imposes the zeros or the NaN of the kind, and scales last. The
// factors stay 1 for the kinds that set none.
Pencil make_pencil(la_int n, Kind kind, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d;
  Pencil p{n, std::vector<cplx>(n * n), std::vector<cplx>(n * n)};
  const bool real = kind == Kind::Real;
  for (auto& x : p.a) x = cplx(d(gen), real ? 0.0 : d(gen));
  for (auto& x : p.b) x = cplx(d(gen), real ? 0.0 : d(gen));
  double sa = 1.0, sb = 1.0;
  switch (kind) {
    // The factors push the largest entry past the limits computed in scale_ratio, about 6.7e-139
    // and 1.5e138, so the drivers have to scale these pencils and undo it afterwards.
    case Kind::Tiny: sa = sb = 1e-160; break;
    case Kind::Huge: sa = sb = 1e160; break;
    case Kind::MixedScale: sa = 1e-170; sb = 1e170; break;
    case Kind::SingularB:  // two zero columns: at least two infinite eigenvalues
      for (la_int i = 0; i < n; ++i) p.b[i] = 0.0;
      // The second zeroed column has index 2, which exists only from n = 3.
      if (n > 2) for (la_int i = 0; i < n; ++i) p.b[i + 2 * n] = 0.0;
      break;
    case Kind::Reducible:  // first column and last row of A and B zero off the diagonal
      // Gives the permutation step of the balancing something to isolate, so that the later steps
      // work on an inner block. For n = 5 the first and last rows and columns split off and rows 2
      // to 4 remain; for n = 3 both matrices are already upper triangular.
      for (la_int i = 1; i < n; ++i) p.a[i] = p.b[i] = 0.0;
      for (la_int j = 0; j + 1 < n; ++j) p.a[(n - 1) + j * n] = p.b[(n - 1) + j * n] = 0.0;
      break;
    case Kind::WithNaN: p.a[n * n / 2] = std::numeric_limits<double>::quiet_NaN(); break;
    default: break;
  }
  for (auto& x : p.a) x *= sa;
  for (auto& x : p.b) x *= sb;
  return p;
}

// Outputs of one run; with pad > 0 every array has a leading dimension above n
// (a different one each) and sentinels in the rows beyond n.
struct Result {
  std::vector<cplx> a, b, vsl, vsr, alpha, beta;
  // Leading dimensions of a, b, vsl and vsr in that order. Index with these, not with n, as they
  // differ once pad is positive.
  la_int lda = 1, ldb = 1, ldq = 1, ldz = 1;
  la_int sdim = -7, info = -7;
};

// With pad = 3 the leading dimensions become n + 3, n + 6, n + 9 and n + 1, so a driver that mixes
// up two of them addresses the wrong entries. For n = 0 the arrays still get one column and a
// leading dimension of at least 1.
Result start(const Pencil& p, la_int pad = 0) {
  const la_int n = p.n, m = std::max<la_int>(1, n);
  Result r;
  r.lda = m + pad;
  r.ldb = m + 2 * pad;
  r.ldq = m + 3 * pad;
  r.ldz = m + pad / 2;
  // Both runs start from the same fill value, so a write below row n by just one driver shows up
  // when the whole arrays are compared.
  r.a.assign(r.lda * m, cplx(-3.0, 1.0));
  r.b.assign(r.ldb * m, cplx(-3.0, 1.0));
  for (la_int j = 0; j < n; ++j) {
    for (la_int i = 0; i < n; ++i) {
      r.a[i + j * r.lda] = p.a[i + j * n];
      r.b[i + j * r.ldb] = p.b[i + j * n];
    }
  }
  r.vsl.assign(r.ldq * m, -1.0);
  r.vsr.assign(r.ldz * m, -1.0);
  r.alpha.assign(m, 0.0);
  r.beta.assign(m, 0.0);
  return r;
}

// ZGGES's selection: delctg with the stake read from g_stake. Before reordering,
// ZGGES brings the eigenvalues of a scaled pencil to the caller's scale by
// multiplying with to/norm where zggesmy multiplies with norm/to (the inverse of the
// scaling); g_fix_a and g_fix_b (norm/to) undo that difference on the first n calls,
// so that both select alike. The recount (the next n calls) sees the same values.
double g_stake = 1.0;
double g_fix_a = 1.0, g_fix_b = 1.0;
// Calls still to be corrected. run_lapack sets it to n before every run, which also discards a
// count left over when a run ended before its selection.
la_int g_first_pass = 0;
la_logical select_by_global_stake(const cplx* alpha, const cplx* beta) {
  if (g_first_pass > 0) {
    --g_first_pass;
    // The factor is applied twice: once to cancel ZGGES's to/norm and once to put norm/to in its
    // place. If norm/to is 1e-22, ZGGES passes alpha * 1e22, and multiplying by 1e-44 gives the
    // alpha * 1e-22 that zggesmy shows its selection.
    return tk::delctg(*alpha * g_fix_a * g_fix_a, *beta * g_fix_b * g_fix_b, g_stake);
  }
  return tk::delctg(*alpha, *beta, g_stake);
}

// norm / to of ZGGES's scaling of an n x n matrix, 1 when it does not scale.
double scale_ratio(const std::vector<cplx>& x, la_int n) {
  const double norm = tk::lapack::lange(tk::Norm::Max, tk::ConstView<cplx>(x.data(), n, n));
  // With lamch('S') about 2.2e-308 and lamch('P') about 2.2e-16, smlnum is 1.5e-154 / 2.2e-16, or
  // about 6.7e-139.
  const double smlnum = std::sqrt(tk::lapack::lamch('S')) / tk::lapack::lamch('P'), bignum = 1.0 / smlnum;
  if (norm > 0.0 && norm < smlnum) return norm / smlnum;
  if (norm > bignum) return norm / bignum;
  return 1.0;
}

// A letter that does not map to 'V' becomes NoVec, and sort_of likewise falls back to None, so
// invalid letters are not refused on this path. The test of invalid arguments therefore hands its
// characters straight to zggesmy.
tk::Job job_of(char c) { return tk::job_upper(c) == 'V' ? tk::Job::Vec : tk::Job::NoVec; }
tk::Sort sort_of(char c) { return tk::job_upper(c) == 'S' ? tk::Sort::Select : tk::Sort::None; }

// A job string holds three characters: left vectors, right vectors, sorting.
la_int lapack_query(const char* job, la_int n) {
  return la_int(tk::lapack::gges_lwork<cplx>(job_of(job[0]), job_of(job[1]), sort_of(job[2]), n));
}

// Works on a fresh copy of p and returns everything the driver wrote. lwork is taken as given,
// because the block sizes, and with them the rounding, can depend on it.
Result run_lapack(const Pencil& p, const char* job, double stake, la_int lwork, la_int pad = 0) {
  Result r = start(p, pad);
  const la_int n = p.n;
  std::vector<cplx> work(lwork);
  std::vector<double> rwork(std::max<la_int>(1, 8 * n));
  std::vector<la_logical> bwork(std::max<la_int>(1, n));
  g_stake = stake;
  // Taken from p and not from r, whose matrices may be padded while scale_ratio expects a leading
  // dimension of n.
  g_fix_a = scale_ratio(p.a, n);
  g_fix_b = scale_ratio(p.b, n);
  // Must come before the call, since the first n selections use it up.
  g_first_pass = n;
  const tk::Job jl = job_of(job[0]), jr = job_of(job[1]);
  // Vectors that are not wanted are passed as 0 x 0 views, as zggesmy does with its own views.
  const la_int nl = jl == tk::Job::Vec ? n : 0, nr = jr == tk::Job::Vec ? n : 0;
  tk::idx sdim = r.sdim;
  r.info = tk::lapack::gges(jl, jr, sort_of(job[2]), &select_by_global_stake,
                            tk::MatrixView<cplx>(r.a.data(), n, n, r.lda), tk::MatrixView<cplx>(r.b.data(), n, n, r.ldb),
                            sdim, r.alpha.data(), r.beta.data(), tk::MatrixView<cplx>(r.vsl.data(), nl, nl, r.ldq),
                            tk::MatrixView<cplx>(r.vsr.data(), nr, nr, r.ldz), work.data(), lwork, rwork.data(),
                            bwork.data());
  r.sdim = la_int(sdim);
  return r;
}

// Counterpart of run_lapack with the same start and array sizes. It needs none of the globals: the
// stake travels as the last argument and delctg is passed directly.
Result run_zggesmy(const Pencil& p, const char* job, double stake, la_int lwork, la_int pad = 0) {
  Result r = start(p, pad);
  const la_int n = p.n;
  std::vector<cplx> work(lwork);
  std::vector<double> rwork(std::max<la_int>(1, 8 * n));
  std::vector<la_logical> bwork(std::max<la_int>(1, n));
  tk::zggesmy(job[0], job[1], job[2], &tk::delctg, n, r.a.data(), r.lda, r.b.data(), r.ldb, r.sdim, r.alpha.data(),
              r.beta.data(), r.vsl.data(), r.ldq, r.vsr.data(), r.ldz, work.data(), lwork, rwork.data(),
              bwork.data(), r.info, stake);
  return r;
}

// Compares bytes because == would call two equal NaN results different and would let +0 pass for
// -0. Rows beyond n are included.
bool same_bits(const std::vector<cplx>& x, const std::vector<cplx>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(cplx)) == 0;
}

// Replaces zggesmy's error handler for the life of the object and records its reports.
struct ErrorRecorder {
  // Static because the handler is a plain function pointer and record has no object to write to.
  // The constructor clears both lists, so one recorder should be alive at a time.
  static std::vector<std::string> names;
  static std::vector<la_int> args;
  tk::XerblaHandler saved;
  ErrorRecorder() : saved(tk::zggesmy_xerbla) {
    names.clear();
    args.clear();
    tk::zggesmy_xerbla = &record;
  }
  // Also runs when an ASSERT leaves the test early, so the next test finds the former handler in
  // place.
  ~ErrorRecorder() { tk::zggesmy_xerbla = saved; }
  static void record(const char* name, const la_int* info, std::size_t len) {
    // The name is built from its length, so no terminating zero is needed.
    names.emplace_back(name, len);
    args.push_back(*info);
  }
};
std::vector<std::string> ErrorRecorder::names;
std::vector<la_int> ErrorRecorder::args;

}  // namespace

TEST(Zggesmy, SameBitsAsZgges) {
  const Kind kinds[] = {Kind::Random, Kind::Real,      Kind::Tiny,      Kind::Huge,
                        Kind::MixedScale, Kind::SingularB, Kind::Reducible, Kind::WithNaN};
  const char* jobs[] = {"VVS", "NVS", "VNS", "NNS", "VVN", "vvs"};
  const la_int sizes[] = {1, 2, 3, 5, 8, 13, 24, 40};
  const double stakes[] = {1.0, 0.5, 2.5, 0.0, -1.5};
  ErrorRecorder rec;
  // Each pair of kind and size gets its own seed, while all jobs, stakes and workspace sizes of
  // that pair share one pencil.
  unsigned seed = 1;
  for (Kind kind : kinds) {
    for (la_int n : sizes) {
      const Pencil p = make_pencil(n, kind, seed++);
      for (const char* job : jobs) {
        for (double stake : stakes) {
          // Both drivers get the same workspace, so their blocked steps block alike:
          // LAPACK's optimum, and the smallest size both accept.
          const la_int opt = std::max<la_int>(lapack_query(job, n), la_int(tk::zggesmy_min_work(n)));
          const la_int least = la_int(tk::zggesmy_min_work(n));
          for (la_int lwork : {opt, least}) {
            // Padding is tied to the smaller workspace instead of being a further loop. Should opt
            // equal least, both passes run padded.
            const la_int pad = lwork == least ? 3 : 0;
            SCOPED_TRACE(std::string(kind_name(kind)) + ", n = " + std::to_string(n) + ", job " + job +
                         ", stake " + std::to_string(stake) + ", lwork " + std::to_string(lwork) +
                         (pad ? ", leading dimensions above n" : ""));
            const Result x = run_lapack(p, job, stake, lwork, pad);
            const Result y = run_zggesmy(p, job, stake, lwork, pad);
            // The codes must agree but need not be 0, so a pencil on which the iteration fails, or
            // whose selection changes in the recount, is compared too.
            EXPECT_EQ(y.info, x.info);
            EXPECT_EQ(y.sdim, x.sdim);
            EXPECT_TRUE(same_bits(y.a, x.a)) << "S differs";
            EXPECT_TRUE(same_bits(y.b, x.b)) << "T differs";
            EXPECT_TRUE(same_bits(y.alpha, x.alpha)) << "alpha differs";
            EXPECT_TRUE(same_bits(y.beta, x.beta)) << "beta differs";
            // Vectors that were not asked for are left out of the comparison. The lower-case job
            // "vvs" is not 'N' and is compared.
            if (job[0] != 'N') {
              EXPECT_TRUE(same_bits(y.vsl, x.vsl)) << "Q differs";
            }
            if (job[1] != 'N') {
              EXPECT_TRUE(same_bits(y.vsr, x.vsr)) << "Z differs";
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(rec.args.empty()) << "an argument was reported invalid";
}

namespace {
int g_calls = 0;
bool g_stake_seen_by_reference = true;
const double* g_expected_stake = nullptr;
la_logical counting_selection(const cplx& alpha, const cplx& beta, const double& stake) {
  ++g_calls;
  // Compares addresses, since a copy of the stake would have the same value and go unnoticed.
  if (&stake != g_expected_stake) g_stake_seen_by_reference = false;
  return tk::delctg(alpha, beta, stake);
}
}  // namespace

// For n = 9 a sorting run has to make 18 selection calls and a run without sorting none.
TEST(Zggesmy, StakeReachesEveryCall) {
  for (const char* job : {"VVS", "VVN"}) {
    const la_int n = 9;
    const Pencil p = make_pencil(n, Kind::Random, 77);
    Result r = start(p);
    std::vector<cplx> work(tk::zggesmy_min_work(n));
    std::vector<double> rwork(8 * n);
    std::vector<la_logical> bwork(n);
    const double stake = 1.25;
    g_calls = 0;
    g_stake_seen_by_reference = true;
    g_expected_stake = &stake;
    // A value no run can return, so the check for 0 below proves that sdim is written even without
    // sorting.
    r.sdim = -1;
    tk::zggesmy(job[0], job[1], job[2], &counting_selection, n, r.a.data(), n, r.b.data(), n, r.sdim,
                r.alpha.data(), r.beta.data(), r.vsl.data(), n, r.vsr.data(), n, work.data(), la_int(work.size()),
                rwork.data(), bwork.data(), r.info, stake);
    EXPECT_EQ(r.info, 0);
    if (job[2] == 'S') {
      EXPECT_EQ(g_calls, 2 * n) << "once before reordering and once in the recount";
    } else {
      EXPECT_EQ(g_calls, 0);
      EXPECT_EQ(r.sdim, 0);
    }
    EXPECT_TRUE(g_stake_seen_by_reference) << "the selection did not receive the caller's stake";
  }
}

TEST(Zggesmy, InvalidArgumentsGoToTheErrorHandler) {
  const la_int n = 3;
  // The expected code is minus the position in zggesmy's argument list: the three job letters are
  // 1 to 3, n is 5, lda 7, ldb 9, ldvsl 14, ldvsr 16 and lwork 18. With several bad arguments the
  // first position wins, so lda = 2, ldb = 2 and lwork = 0 give -7.
  struct Case {
    const char* job;
    // For n = 3 the least lwork is 2 * 3 = 6, so 5 is refused; for n = 0 it is 1, so 0 is refused.
    // ldvsl and ldvsr must be at least 1 even when their vectors are not wanted.
    la_int n, lda, ldb, ldvsl, ldvsr, lwork, expect;
  } cases[] = {
      {"XVS", n, 3, 3, 3, 3, 100, -1},  {"VXS", n, 3, 3, 3, 3, 100, -2},  {"VVX", n, 3, 3, 3, 3, 100, -3},
      {"VVS", -1, 3, 3, 3, 3, 100, -5}, {"VVS", n, 2, 3, 3, 3, 100, -7},  {"VVS", n, 3, 2, 3, 3, 100, -9},
      {"VVS", n, 3, 3, 2, 3, 100, -14}, {"NVS", n, 3, 3, 0, 3, 100, -14}, {"VVS", n, 3, 3, 3, 2, 100, -16},
      {"VNS", n, 3, 3, 3, 0, 100, -16}, {"VVS", n, 3, 3, 3, 3, 5, -18},   {"VVS", n, 3, 3, 3, 3, 0, -18},
      {"VVS", 0, 1, 1, 1, 1, 0, -18},   {"XVX", -1, 0, 0, 0, 0, 0, -1},   {"VVS", n, 2, 2, 3, 3, 0, -7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("job ") + k.job + ", expected " + std::to_string(k.expect));
    // Created anew for each case, so exactly one report is expected below.
    ErrorRecorder rec;
    std::vector<cplx> a(9, 1.0), b(9, 1.0), q(9), z(9), e(3), work(100);
    std::vector<double> rwork(24);
    std::vector<la_logical> bwork(3);
    la_int sdim = -1, info = 0;
    tk::zggesmy(k.job[0], k.job[1], k.job[2], &tk::delctg, k.n, a.data(), k.lda, b.data(), k.ldb, sdim, e.data(),
                e.data(), q.data(), k.ldvsl, z.data(), k.ldvsr, work.data(), k.lwork, rwork.data(), bwork.data(),
                info, 1.0);
    EXPECT_EQ(info, k.expect);
    // Has to be an ASSERT, because the next lines index the first entry.
    ASSERT_EQ(rec.args.size(), 1u);
    EXPECT_EQ(rec.names[0], "ZGGES ");
    // The handler gets the position as a positive number, while info carries it negated.
    EXPECT_EQ(rec.args[0], -k.expect);
    EXPECT_EQ(a, std::vector<cplx>(9, 1.0)) << "A was touched";
  }
}

TEST(Zggesmy, EmptyPencilAndQuery) {
  ErrorRecorder rec;
  // Single elements are enough here: n = 0 returns before using the matrices, and a query writes
  // only work[0].
  cplx a = 5.0, b = 5.0, q = 0.0, z = 0.0, e = 0.0, work[4];
  double rwork = 0.0;
  la_logical bwork = 0;
  la_int sdim = -1, info = -1;
  tk::zggesmy('V', 'V', 'S', &tk::delctg, 0, &a, 1, &b, 1, sdim, &e, &e, &q, 1, &z, 1, work, 1, &rwork, &bwork,
              info, 1.0);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(sdim, 0);
  EXPECT_TRUE(rec.args.empty());

  // a query answers at least the minimum and computes nothing
  for (la_int n : {0, 1, 6, 30}) {
    const la_int ld = std::max<la_int>(1, n);
    std::vector<cplx> x(ld * ld, 2.0);
    // Cleared each time so that the answer of the previous size cannot satisfy the check.
    work[0] = 0.0;
    // One array serves as all four matrices, which is possible only because a query returns before
    // it touches them. The comparison with 2.0 below confirms that.
    tk::zggesmy('V', 'V', 'S', &tk::delctg, n, x.data(), ld, x.data(), ld, sdim, &e, &e, x.data(), ld, x.data(), ld,
                work, -1, &rwork, &bwork, info, 1.0);
    EXPECT_EQ(info, 0);
    EXPECT_GE(work[0].real(), double(tk::zggesmy_min_work(n))) << "n = " << n;
    EXPECT_EQ(x, std::vector<cplx>(x.size(), 2.0));
  }
  EXPECT_TRUE(rec.args.empty());
}

// The selection of a pencil scaled by 1e-160 or 1e160 (brought into range and back
// inside) is that of the pencil itself, and so are the eigenvalues.
TEST(Zggesmy, ScaledPencilSelectsAlike) {
  ErrorRecorder rec;
  for (la_int n : {4, 9, 20}) {
    const Pencil p = make_pencil(n, Kind::Random, 500 + n);
    for (double stake : {1.0, 0.8}) {
      const Result ref = run_zggesmy(p, "VVS", stake, la_int(tk::zggesmy_min_work(n)));
      ASSERT_EQ(ref.info, 0);
      for (double f : {1e-160, 1e160}) {
        Pencil q = p;
        for (auto& x : q.a) x *= f;
        for (auto& x : q.b) x *= f;
        const Result r = run_zggesmy(q, "VVS", stake, la_int(tk::zggesmy_min_work(n)));
        EXPECT_EQ(r.info, 0);
        EXPECT_EQ(r.sdim, ref.sdim) << "n = " << n << ", factor " << f;
        for (la_int j = 0; j < n; ++j) {
          const double lr = std::abs(ref.alpha[j]) / std::abs(ref.beta[j]);
          // A tolerance is needed because multiplying by f rounds the entries. It is about 1e-8
          // for small ratios and relative for large ones: 1.01e-6 at a ratio of 100. Comparing by
          // position j also requires the same order of eigenvalues.
          EXPECT_NEAR(std::abs(r.alpha[j]) / std::abs(r.beta[j]), lr, 1e-8 * (1 + lr)) << "n = " << n << ", j = " << j;
        }
      }
    }
  }
  EXPECT_TRUE(rec.args.empty());
}

TEST(Delctg, Cases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The extreme rows depend on how the modulus is formed. For 1e200 + 1e200i the squares would
  // overflow, while hypot gives 1.41e200, which exceeds 1e200. For 1e-200 + 1e-200i the squares
  // would vanish, and 0 > 0 would wrongly give 0.
  struct Case {
    cplx alpha, beta;
    double stake;
    la_logical expect;
  } cases[] = {
      {{3, 4}, {2.4, 0}, 2, 1},         // 5/2 > 2.4
      {{3, 4}, {0, 2.5}, 2, 0},         // 5/2 = |2.5i|: strict
      {{-3, -4}, {-1.5, 2}, 2, 0},      // signs of the parts do not matter
      {{0, 1}, {0, 0}, 1, 1},           // infinite eigenvalue
      {{2, 0}, {0, 0}, 1e-3, 1},        //
      {{0, 0}, {1, 0}, 1, 0},           // alpha = 0, beta != 0: never
      {{0, 0}, {0, 0}, 1, 0},           // alpha = beta = 0: never
      {{0, 0}, {0, 0}, 0, 0},           // 0/0 is not a number
      {{1, 0}, {0.5, 0}, 0, 1},         // stake 0: 1/0 = inf, every alpha != 0
      {{1e-300, 0}, {1e300, 0}, 0, 1},  //
      {{3, 4}, {1, 0}, -4, 1},          // a negative stake acts as its modulus: 5/4 > 1
      {{3, 4}, {1.25, 0}, -4, 0},       //
      {{1e200, 1e200}, {1e200, 0}, 1, 1},     // modulus without overflow
      {{1e-200, 1e-200}, {1e-200, 0}, 1, 1},  // ... and without underflow
      {{1e300, 0}, {2e300, 0}, 1, 0},   //
      {{nan, 0}, {1, 0}, 1, 0},         //
      {{1, 0}, {nan, 0}, 1, 0},         //
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tk::delctg(k.alpha, k.beta, k.stake), k.expect)
        << "alpha " << k.alpha << ", beta " << k.beta << ", stake " << k.stake;
  }
}

// The typed form: its workspace sized by zggesmy's own query, the bits of the raw call
// at that size; an argument zggesmy would refuse is an error, never a report.
TEST(Zggesmy, TypedFormSizesByItsOwnQuery) {
  ErrorRecorder rec;
  for (la_int n : {1, 6, 30}) {
    const Pencil p = make_pencil(n, Kind::Random, 900 + n);
    cplx answer = 0.0;
    Result q = start(p);
    // The real and logical workspaces may be null because the query returns before using them.
    tk::zggesmy('V', 'V', 'S', &tk::delctg, n, q.a.data(), n, q.b.data(), n, q.sdim, q.alpha.data(), q.beta.data(),
                q.vsl.data(), n, q.vsr.data(), n, &answer, -1, nullptr, nullptr, q.info, 1.3);
    const la_int lwork = la_int(tk::work_size(answer.real(), tk::zggesmy_min_work(n)));
    // Run at exactly the size the typed form should choose, since another lwork could change the
    // blocking and so the bits.
    const Result raw = run_zggesmy(p, "VVS", 1.3, lwork);
    Result t = start(p);
    tk::lapack::GgesWork<cplx> w;
    tk::idx sdim = -1;
    const la_int info = tk::zggesmy(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.3,
                                    tk::MatrixView<cplx>(t.a.data(), n, n), tk::MatrixView<cplx>(t.b.data(), n, n),
                                    sdim, t.alpha.data(), t.beta.data(), tk::MatrixView<cplx>(t.vsl.data(), n, n),
                                    tk::MatrixView<cplx>(t.vsr.data(), n, n), w);
    // The typed form resizes the empty w itself, so its size shows which lwork was used.
    EXPECT_EQ(w.work.size(), lwork) << "n = " << n;
    EXPECT_EQ(info, raw.info);
    EXPECT_EQ(sdim, raw.sdim);
    EXPECT_TRUE(same_bits(t.a, raw.a) && same_bits(t.b, raw.b) && same_bits(t.vsl, raw.vsl) &&
                same_bits(t.vsr, raw.vsr) && same_bits(t.alpha, raw.alpha) && same_bits(t.beta, raw.beta))
        << "n = " << n << ": the typed form differs from the raw call";
  }
  std::vector<cplx> x(9), e(3);
  tk::lapack::GgesWork<cplx> w;
  tk::idx sdim = 0;
  // low_ld has a leading dimension of 2 for 3 rows, and narrow has 2 columns where the Schur
  // vectors need 3. All the views share x, so the calls below have to throw before computing.
  const tk::MatrixView<cplx> good(x.data(), 3, 3), low_ld(x.data(), 3, 3, 2), narrow(x.data(), 3, 2);
  EXPECT_THROW(tk::zggesmy(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.0, low_ld, good, sdim,
                           e.data(), e.data(), good, good, w),
               tk::Error);
  EXPECT_THROW(tk::zggesmy(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.0, good, good, sdim,
                           e.data(), e.data(), narrow, good, w),
               tk::Error);
  EXPECT_TRUE(rec.args.empty()) << "a refused argument reached the error handler";
}
