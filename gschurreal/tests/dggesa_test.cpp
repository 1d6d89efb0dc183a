// SPDX-License-Identifier: BSD-3-Clause
// dggesa against LAPACK's DGGES: the same building blocks in the same order, so the
// same bits, with DGGES's selection function reading the stake from a variable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gschurreal/dggesa.hpp"

namespace {

using tk::la_int;
using tk::la_logical;

// DGGES's selection callback has no stake parameter, so the threshold travels through this global.
// run_lapack must set it before calling the driver; a call made without that would select by the
// previous run's stake.
double g_stake = 1.0;
// Forwards to the delctg that run_dggesa passes directly, so both drivers decide by the same
// arithmetic and a difference in the results cannot come from the selection rule.
la_logical select_by_global_stake(const double* ar, const double* ai, const double* b) {
  return tk::delctg(*ar, *ai, *b, g_stake);
}

// Magnitudes and zero patterns that send the drivers down different paths: scaling and unscaling,
// infinite eigenvalues, isolated eigenvalues found by the permutation step, and non-finite input.
enum class Kind { Random, Tiny, Huge, MixedScale, ExtremeA, ExtremeB, SingularB, Reducible, WithNaN };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Random: return "random";
    case Kind::Tiny: return "entries ~1e-160";
    case Kind::Huge: return "entries ~1e160";
    case Kind::MixedScale: return "A ~1e-170, B ~1e170";
    case Kind::ExtremeA: return "A ~1e307, B ~1e-300";
    case Kind::ExtremeB: return "A ~1e-300, B ~1e307";
    case Kind::SingularB: return "singular B";
    case Kind::Reducible: return "reducible";
    case Kind::WithNaN: return "NaN entry";
  }
  return "";
}

// Both matrices are n by n, stored by columns without padding: entry (i, j) is at i + j * n.
struct Pencil {
  la_int n;
  std::vector<double> a, b;
};

// Builds the same pencil for the same arguments, as the generator is seeded on each call. A and B
// are filled first, then given their zero or NaN pattern, and scaled last: the scale factors keep
// zeros zero and NaN a NaN. Needs n >= 1 for the NaN kind, which writes one entry unconditionally.
Pencil make_pencil(la_int n, Kind kind, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d;
  Pencil p{n, std::vector<double>(n * n), std::vector<double>(n * n)};
  for (auto& x : p.a) x = d(gen);
  for (auto& x : p.b) x = d(gen);
  double sa = 1.0, sb = 1.0;
  switch (kind) {
    case Kind::Tiny: sa = sb = 1e-160; break;
    case Kind::Huge: sa = sb = 1e160; break;
    // A and B get separate scale factors in dggesa; pushing them in opposite directions shows up a
    // mix-up of the two, which equal factors would hide.
    case Kind::MixedScale: sa = 1e-170; sb = 1e170; break;
    // unscaling these eigenvalues would overflow or underflow: the guard rescales them
    case Kind::ExtremeA: sa = 1e307; sb = 1e-300; break;
    case Kind::ExtremeB: sa = 1e-300; sb = 1e307; break;
    case Kind::SingularB:  // two zero columns: at least two infinite eigenvalues
      for (la_int i = 0; i < n; ++i) p.b[i] = 0.0;
      // The third column starts at 2 * n, which lies inside the array only for n > 2; with n = 1
      // or 2 just the first column is zero.
      if (n > 2) for (la_int i = 0; i < n; ++i) p.b[i + 2 * n] = 0.0;
      break;
    // Such rows and columns let ggbal isolate eigenvalues at both ends, so that ilo..ihi can be
    // narrower than 1..n and ggbak has permutations to undo on Q and Z. For n = 1 both loops are
    // empty and the pencil stays random.
    case Kind::Reducible:  // first column and last row of A and B zero off the diagonal
      for (la_int i = 1; i < n; ++i) p.a[i] = p.b[i] = 0.0;
      for (la_int j = 0; j + 1 < n; ++j) p.a[(n - 1) + j * n] = p.b[(n - 1) + j * n] = 0.0;
      break;
    // The index n * n / 2 is valid from n = 1 on: entry 0 for n = 1, the centre entry 4 for n = 3.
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
  std::vector<double> a, b, vsl, vsr, alphar, alphai, beta;
  la_int lda = 1, ldb = 1, ldq = 1, ldz = 1;
  // -7 is not a possible count. dggesa returns from a failed QZ iteration before it writes sdim,
  // so the comparison then also checks that both drivers left it alone.
  la_int sdim = -7, info = -7;
};

// Copies the pencil into fresh arrays, because the drivers overwrite A and B. With n = 5 and pad =
// 3 the leading dimensions are 8, 11, 14 and 6, so a driver that used one in place of another
// would address the wrong entries. m keeps arrays and leading dimensions at 1 or more for n = 0.
Result start(const Pencil& p, la_int pad = 0) {
  const la_int n = p.n, m = std::max<la_int>(1, n);
  Result r;
  r.lda = m + pad;
  r.ldb = m + 2 * pad;
  r.ldq = m + 3 * pad;
  r.ldz = m + pad / 2;
  // Rows past n keep -3 unless a driver writes there. same_bits compares whole arrays, padding
  // included, so a stray write by one driver alone is seen.
  r.a.assign(r.lda * m, -3.0);
  r.b.assign(r.ldb * m, -3.0);
  for (la_int j = 0; j < n; ++j) {
    for (la_int i = 0; i < n; ++i) {
      r.a[i + j * r.lda] = p.a[i + j * n];
      r.b[i + j * r.ldb] = p.b[i + j * n];
    }
  }
  r.vsl.assign(r.ldq * m, -1.0);
  r.vsr.assign(r.ldz * m, -1.0);
  r.alphar.assign(m, 0.0);
  r.alphai.assign(m, 0.0);
  r.beta.assign(m, 0.0);
  return r;
}

// Any letter but V, in either case, becomes NoVec; this translates valid job strings and does not
// check them.
tk::Job job_of(char c) { return tk::job_upper(c) == 'V' ? tk::Job::Vec : tk::Job::NoVec; }
tk::Sort sort_of(char c) { return tk::job_upper(c) == 'S' ? tk::Sort::Select : tk::Sort::None; }

la_int lapack_query(const char* job, la_int n) {
  return la_int(tk::lapack::gges_lwork<double>(job_of(job[0]), job_of(job[1]), sort_of(job[2]), n));
}

// Runs the reference driver on its own copy of the pencil. lwork must be a real size, not -1,
// since it also sets the length of the work array.
Result run_lapack(const Pencil& p, const char* job, double stake, la_int lwork, la_int pad = 0) {
  Result r = start(p, pad);
  const la_int n = p.n;
  std::vector<double> work(lwork);
  std::vector<la_logical> bwork(std::max<la_int>(1, n));
  g_stake = stake;
  const tk::Job jl = job_of(job[0]), jr = job_of(job[1]);
  // Unwanted vectors are passed as 0 by 0 views, though r.vsl and r.vsr are allocated in either
  // case.
  const la_int nl = jl == tk::Job::Vec ? n : 0, nr = jr == tk::Job::Vec ? n : 0;
  // The wrapper counts in idx and Result in la_int, so the count goes through a local; starting it
  // from r.sdim carries the -7 through when the driver does not set it.
  tk::idx sdim = r.sdim;
  r.info = tk::lapack::gges(jl, jr, sort_of(job[2]), &select_by_global_stake,
                            tk::MatrixView<double>(r.a.data(), n, n, r.lda),
                            tk::MatrixView<double>(r.b.data(), n, n, r.ldb), sdim, r.alphar.data(), r.alphai.data(),
                            r.beta.data(), tk::MatrixView<double>(r.vsl.data(), nl, nl, r.ldq),
                            tk::MatrixView<double>(r.vsr.data(), nr, nr, r.ldz), work.data(), lwork, bwork.data());
  r.sdim = la_int(sdim);
  return r;
}

// The counterpart of run_lapack for the raw interface: same starting arrays, same lwork, with the
// stake passed as an argument instead of through g_stake.
Result run_dggesa(const Pencil& p, const char* job, double stake, la_int lwork, la_int pad = 0) {
  Result r = start(p, pad);
  const la_int n = p.n;
  std::vector<double> work(lwork);
  std::vector<la_logical> bwork(std::max<la_int>(1, n));
  tk::dggesa(job[0], job[1], job[2], &tk::delctg, n, r.a.data(), r.lda, r.b.data(), r.ldb, r.sdim,
             r.alphar.data(), r.alphai.data(), r.beta.data(), r.vsl.data(), r.ldq, r.vsr.data(), r.ldz,
             work.data(), lwork, bwork.data(), r.info, stake);
  return r;
}

// Compares bytes, not values: a NaN matches an identical NaN, which == would deny, and +0 differs
// from -0, which == would miss. The length test comes first because memcmp reads x.size() entries
// from both arrays.
bool same_bits(const std::vector<double>& x, const std::vector<double>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Replaces dggesa's error handler for the life of the object and records its reports.
struct ErrorRecorder {
  // The handler is a plain function pointer and carries no object, so the records have to be
  // static. Recorders must therefore not be nested: a second one would clear the first one's
  // records.
  static std::vector<std::string> names;
  static std::vector<la_int> args;
  tk::XerblaHandler saved;
  ErrorRecorder() : saved(tk::dggesa_xerbla) {
    names.clear();
    args.clear();
    tk::dggesa_xerbla = &record;
  }
  // Runs on an early return from a failed ASSERT too, so a later test never inherits this handler.
  ~ErrorRecorder() { tk::dggesa_xerbla = saved; }
  // The name comes with an explicit length, so exactly len characters are kept, including the
  // trailing blank of "DGGES ". The argument number arrives positive, while dggesa returns it
  // negated in info.
  static void record(const char* name, const la_int* info, std::size_t len) {
    names.emplace_back(name, len);
    args.push_back(*info);
  }
};
std::vector<std::string> ErrorRecorder::names;
std::vector<la_int> ErrorRecorder::args;

}  // namespace

TEST(Dggesa, SameBitsAsDgges) {
  const Kind kinds[] = {Kind::Random,   Kind::Tiny,      Kind::Huge,      Kind::MixedScale, Kind::ExtremeA,
                        Kind::ExtremeB, Kind::SingularB, Kind::Reducible, Kind::WithNaN};
  // The lower-case "vvs" goes to dggesa as it stands and checks the case folding; "VVN" takes the
  // path without selection or recount.
  const char* jobs[] = {"VVS", "NVS", "VNS", "NNS", "VVN", "vvs"};
  const la_int sizes[] = {1, 2, 3, 5, 8, 13, 24, 40};
  const double stakes[] = {1.0, 0.5, 2.5};
  ErrorRecorder rec;
  unsigned seed = 1;
  for (Kind kind : kinds) {
    for (la_int n : sizes) {
      // The seed advances once per kind and size, so all jobs and stakes of that pair work on the
      // same pencil.
      const Pencil p = make_pencil(n, kind, seed++);
      for (const char* job : jobs) {
        for (double stake : stakes) {
          // Both drivers get the same workspace, so their blocked steps block alike:
          // the larger optimum, and the smallest size both accept.
          const la_int opt = std::max<la_int>(lapack_query(job, n), la_int(tk::dggesa_min_work(n)));
          // 8n and 6n + 16 are DGGES's minimum, 7n + 23 is dggesa's. For n = 5 the largest of 40,
          // 46 and 58 is 58; from n = 24 on 8n takes over, with 192 against 191.
          const la_int least = std::max<la_int>({8 * n, 6 * n + 16, la_int(tk::dggesa_min_work(n))});
          for (la_int lwork : {opt, least}) {
            // Padding goes with the small workspace. Should both sizes be equal, both passes are
            // padded.
            const la_int pad = lwork == least ? 3 : 0;
            SCOPED_TRACE(std::string(kind_name(kind)) + ", n = " + std::to_string(n) + ", job " + job +
                         ", stake " + std::to_string(stake) + ", lwork " + std::to_string(lwork) +
                         (pad ? ", leading dimensions above n" : ""));
            const Result x = run_lapack(p, job, stake, lwork, pad);
            const Result y = run_dggesa(p, job, stake, lwork, pad);
            // The codes only have to agree, not be 0: a pencil with a NaN may make the QZ
            // iteration fail, and then both drivers must fail alike and leave the same arrays.
            EXPECT_EQ(y.info, x.info);
            EXPECT_EQ(y.sdim, x.sdim);
            EXPECT_TRUE(same_bits(y.a, x.a)) << "S differs";
            EXPECT_TRUE(same_bits(y.b, x.b)) << "T differs";
            EXPECT_TRUE(same_bits(y.alphar, x.alphar)) << "alphar differs";
            EXPECT_TRUE(same_bits(y.alphai, x.alphai)) << "alphai differs";
            EXPECT_TRUE(same_bits(y.beta, x.beta)) << "beta differs";
            // Without 'V' the vectors are not an output, so their contents are not compared.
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
// Compares the address of the stake, not its value: a copy made on the way would hold the same
// number and still be noticed. Set g_expected_stake and reset the other two globals before each
// run.
la_logical counting_selection(const double& ar, const double& ai, const double& b, const double& stake) {
  ++g_calls;
  if (&stake != g_expected_stake) g_stake_seen_by_reference = false;
  return tk::delctg(ar, ai, b, stake);
}
}  // namespace

TEST(Dggesa, StakeReachesEveryCall) {
  for (const char* job : {"VVS", "VVN"}) {
    const la_int n = 9;
    Pencil p = make_pencil(n, Kind::Random, 77);
    Result r = start(p);
    std::vector<double> work(tk::dggesa_min_work(n));
    std::vector<la_logical> bwork(n);
    const double stake = 1.25;
    g_calls = 0;
    g_stake_seen_by_reference = true;
    g_expected_stake = &stake;
    // Starting from -1 means the 0 expected without sorting must have been written by dggesa.
    r.sdim = -1;
    tk::dggesa(job[0], job[1], job[2], &counting_selection, n, r.a.data(), n, r.b.data(), n, r.sdim,
               r.alphar.data(), r.alphai.data(), r.beta.data(), r.vsl.data(), n, r.vsr.data(), n, work.data(),
               la_int(work.size()), bwork.data(), r.info, stake);
    EXPECT_EQ(r.info, 0);
    if (job[2] == 'S') {
      // For n = 9 that makes 18 calls. It holds only because the QZ iteration succeeded; a failure
      // returns before either pass over the eigenvalues.
      EXPECT_EQ(g_calls, 2 * n) << "once before reordering and once in the recount";
    } else {
      EXPECT_EQ(g_calls, 0);
      EXPECT_EQ(r.sdim, 0);
    }
    EXPECT_TRUE(g_stake_seen_by_reference) << "the selection did not receive the caller's stake";
  }
}

TEST(Dggesa, InvalidArgumentsGoToTheErrorHandler) {
  const la_int n = 3;
  // expect is minus the argument's position in the call: n is 5, lda 7, ldb 9, ldvsl 15, ldvsr 17,
  // lwork 19. The workspace limits are tested one below the minimum: 43 against 7 * 4 + 16 = 44
  // for n = 3, and 22 against 23 for n = 0. Rows with several bad arguments expect the first one,
  // and ldvsl or ldvsr of 0 is refused even when those vectors are not wanted.
  struct Case {
    const char* job;
    la_int n, lda, ldb, ldvsl, ldvsr, lwork, expect;
  } cases[] = {
      {"XVS", n, 3, 3, 3, 3, 100, -1},  {"VXS", n, 3, 3, 3, 3, 100, -2},  {"VVX", n, 3, 3, 3, 3, 100, -3},
      {"VVS", -1, 3, 3, 3, 3, 100, -5}, {"VVS", n, 2, 3, 3, 3, 100, -7},  {"VVS", n, 3, 2, 3, 3, 100, -9},
      {"VVS", n, 3, 3, 2, 3, 100, -15}, {"NVS", n, 3, 3, 0, 3, 100, -15}, {"VVS", n, 3, 3, 3, 2, 100, -17},
      {"VNS", n, 3, 3, 3, 0, 100, -17}, {"VVS", n, 3, 3, 3, 3, 43, -19},  {"VVS", n, 3, 3, 3, 3, 0, -19},
      {"VVS", 0, 1, 1, 1, 1, 22, -19},  {"XVX", -1, 0, 0, 0, 0, 0, -1},   {"VVS", n, 2, 2, 3, 3, 0, -7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("job ") + k.job + ", expected " + std::to_string(k.expect));
    // Created inside the loop, so each case starts with empty records.
    ErrorRecorder rec;
    std::vector<double> a(9, 1.0), b(9, 1.0), q(9), z(9), e(3), work(100);
    std::vector<la_logical> bwork(3);
    la_int sdim = -1, info = 0;
    // alphar, alphai and beta can share one array because a refused call returns before computing
    // anything.
    tk::dggesa(k.job[0], k.job[1], k.job[2], &tk::delctg, k.n, a.data(), k.lda, b.data(), k.ldb, sdim, e.data(),
               e.data(), e.data(), q.data(), k.ldvsl, z.data(), k.ldvsr, work.data(), k.lwork, bwork.data(), info,
               1.0);
    EXPECT_EQ(info, k.expect);
    // ASSERT, because the next checks read element 0 and would run off an empty vector.
    ASSERT_EQ(rec.args.size(), 1u);
    EXPECT_EQ(rec.names[0], "DGGES ");
    EXPECT_EQ(rec.args[0], -k.expect);
    EXPECT_EQ(a, std::vector<double>(9, 1.0)) << "A was touched";
  }
}

TEST(Dggesa, EmptyPencilAndQuery) {
  ErrorRecorder rec;
  double a = 5.0, b = 5.0, q = 0.0, z = 0.0, e = 0.0, work[32];
  la_logical bwork = 0;
  la_int sdim = -1, info = -1;
  // 23 is exactly dggesa_min_work(0): an empty pencil still has to meet the workspace minimum, and
  // then returns with sdim = 0.
  tk::dggesa('V', 'V', 'S', &tk::delctg, 0, &a, 1, &b, 1, sdim, &e, &e, &e, &q, 1, &z, 1, work, 23, &bwork, info, 1.0);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(sdim, 0);
  EXPECT_TRUE(rec.args.empty());

  // a query answers at least the minimum and computes nothing
  for (la_int n : {0, 1, 6, 30}) {
    // One array stands in for A, B, Q and Z together. A query writes only work[0], so the
    // comparison below covers all four at once.
    std::vector<double> x(std::max<la_int>(1, n * n), 2.0);
    // Cleared each time, so that the answer of the previous size cannot satisfy the check. The
    // minimum grows from 23 to 30, 65 and 233 over these sizes.
    work[0] = 0.0;
    tk::dggesa('V', 'V', 'S', &tk::delctg, n, x.data(), std::max<la_int>(1, n), x.data(), std::max<la_int>(1, n),
               sdim, &e, &e, &e, x.data(), std::max<la_int>(1, n), x.data(), std::max<la_int>(1, n), work, -1,
               &bwork, info, 1.0);
    EXPECT_EQ(info, 0);
    EXPECT_GE(work[0], double(tk::dggesa_min_work(n))) << "n = " << n;
    EXPECT_EQ(x, std::vector<double>(x.size(), 2.0));
  }
  EXPECT_TRUE(rec.args.empty());
}

TEST(Dggesa, MinimumWorkspaceAndResiduals) {
  // At lwork = 7*(n+1) + 16 (below DGGES's own minimum for n > 23) the result is a
  // generalized Schur form: A = Q*S*Z', B = Q*T*Z', Q and Z orthogonal.
  ErrorRecorder rec;
  // 24 is the first order at which dggesa's minimum, 191, falls below DGGES's 192.
  for (la_int n : {1, 4, 24, 31, 60}) {
    const Pencil p = make_pencil(n, Kind::Random, 1000 + n);
    const Result r = run_dggesa(p, "VVS", 1.0, la_int(tk::dggesa_min_work(n)));
    ASSERT_EQ(r.info, 0) << "n = " << n;
    double res = 0.0, orth = 0.0, below = 0.0;
    for (la_int i = 0; i < n; ++i) {
      for (la_int j = 0; j < n; ++j) {
        double ea = 0.0, eb = 0.0, eq = 0.0, ez = 0.0;
        for (la_int k = 0; k < n; ++k) {
          for (la_int l = 0; l < n; ++l) {
            // Entry (i, j) of Q*S*Z': the index j + l * n reads Z(j, l), which is Z'(l, j). The
            // next line does the same for T.
            ea += r.vsl[i + k * n] * r.a[k + l * n] * r.vsr[j + l * n];
            eb += r.vsl[i + k * n] * r.b[k + l * n] * r.vsr[j + l * n];
          }
          // Entry (i, j) of Q'*Q, and below it of Z'*Z; both should be the identity, hence the
          // comparison with (i == j).
          eq += r.vsl[k + i * n] * r.vsl[k + j * n];
          ez += r.vsr[k + i * n] * r.vsr[k + j * n];
        }
        res = std::max({res, std::fabs(ea - p.a[i + j * n]), std::fabs(eb - p.b[i + j * n])});
        orth = std::max({orth, std::fabs(eq - (i == j)), std::fabs(ez - (i == j))});
        // T must vanish below the diagonal. S may keep its first subdiagonal, where the 2 x 2
        // blocks sit, so it is checked only from i = j + 2 down.
        if (i > j) below = std::max(below, std::fabs(r.b[i + j * n]));
        if (i > j + 1) below = std::max(below, std::fabs(r.a[i + j * n]));
      }
    }
    // For n = 60 this is about 1.3e-12. The residual is an absolute error that grows with the
    // entries of the pencil, so it is allowed ten times as much.
    const double tol = 100.0 * n * std::numeric_limits<double>::epsilon();
    EXPECT_LT(res, tol * 10) << "n = " << n << ": residual " << res;
    EXPECT_LT(orth, tol) << "n = " << n << ": orthogonality " << orth;
    EXPECT_EQ(below, 0.0) << "n = " << n << ": S or T not (quasi-)triangular";
  }
  EXPECT_TRUE(rec.args.empty());
}

TEST(Dggesa, ConjugatePairMovesAsOneAndCountsTwo) {
  // eigenvalues 0.5 and 1 +- 2i (modulus sqrt(5)); B = I
  const Pencil p{3, {0.5, 0, 0, 0, 1, 2, 0, -2, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  // sqrt(5) is about 2.236: divided by 1.0 it gives 2.236 and by 2.2 about 1.016, both above
  // |beta| = 1, while 0.5 stays below. The pair starts in the last two columns, so it has to be
  // moved past the real eigenvalue.
  for (double stake : {1.0, 2.2}) {
    const Result r = run_dggesa(p, "VVS", stake, la_int(tk::dggesa_min_work(3)));
    EXPECT_EQ(r.info, 0);
    EXPECT_EQ(r.sdim, 2) << "stake " << stake;
    EXPECT_GT(r.alphai[0], 0.0);
    EXPECT_LT(r.alphai[1], 0.0);
    EXPECT_EQ(r.alphai[2], 0.0);
    EXPECT_NE(r.a[1], 0.0) << "the pair should form the leading 2 x 2 block";
    // S(3,2) = 0 separates the real eigenvalue in the last place from the pair's block.
    EXPECT_EQ(r.a[2 + 1 * 3], 0.0);
    // Only the quotient is determined by the pencil; alphar and beta may share any common factor.
    EXPECT_NEAR(r.alphar[2] / r.beta[2], 0.5, 1e-14);
  }
  const Result none = run_dggesa(p, "VVS", 2.3, la_int(tk::dggesa_min_work(3)));
  EXPECT_EQ(none.sdim, 0) << "sqrt(5) < 2.3: neither member is selected";
}

TEST(Dggesa, ScaledPencilSelectsAlike) {
  for (la_int n : {4, 9, 20}) {
    const Pencil p = make_pencil(n, Kind::Random, 500 + n);
    const Result ref = run_dggesa(p, "VVS", 1.0, la_int(tk::dggesa_min_work(n)));
    // A common factor in A and B cancels in alpha / beta, so the unscaled run is a valid reference
    // for both the count and the moduli.
    for (double f : {1e-160, 1e160}) {
      Pencil q = p;
      for (auto& x : q.a) x *= f;
      for (auto& x : q.b) x *= f;
      const Result r = run_dggesa(q, "VVS", 1.0, la_int(tk::dggesa_min_work(n)));
      EXPECT_EQ(r.info, 0);
      EXPECT_EQ(r.sdim, ref.sdim) << "n = " << n << ", factor " << f;
      for (la_int j = 0; j < n; ++j) {
        // The tolerance is about 1e-8 absolute for small moduli and 1e-8 relative for large ones.
        EXPECT_NEAR(std::hypot(r.alphar[j], r.alphai[j]) / std::fabs(r.beta[j]),
                    std::hypot(ref.alphar[j], ref.alphai[j]) / std::fabs(ref.beta[j]),
                    1e-8 * (1 + std::hypot(ref.alphar[j], ref.alphai[j]) / std::fabs(ref.beta[j])));
      }
    }
  }
}

TEST(Delctg, Cases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double ar, ai, beta, stake;
    la_logical expect;
  } cases[] = {
      {3, 4, 2.4, 2, 1},        // 5/2 > 2.4
      {3, 4, 2.5, 2, 0},        // 5/2 = 2.5: strict
      {-3, -4, -2.5, 2, 0},     // signs of the parts and of beta do not matter
      {0, 1, 0, 1, 1},          // infinite eigenvalue
      {2, 0, 0, 1e-3, 1},       //
      {0, 0, 0, 1, 0},          // alpha = 0: never
      {0, 0, 1, 1, 0},          //
      {0, 0, 0, 0, 0},          // 0/0 is not a number
      {1, 0, 0.5, 0, 1},        // 1/0 = inf
      {3, 4, 1, -1, 0},         // the stake keeps its sign
      {1e200, 1e200, 1e200, 1, 1},   // modulus without overflow
      {1e-200, 1e-200, 1e-200, 1, 1},  // ... and without underflow
      {1e300, 0, 2e300, 1, 0},  //
      {nan, 0, 1, 1, 0},        //
      {1, 0, nan, 1, 0},        //
  };
  // In the row with 1e-200, squaring the parts would underflow to 0 and turn the expected 1 into
  // 0. With stake -1 the quotient is -5, which no |beta| lies below. A NaN in alpha or beta makes
  // the comparison false.
  for (const Case& k : cases) {
    EXPECT_EQ(tk::delctg(k.ar, k.ai, k.beta, k.stake), k.expect)
        << "alphar " << k.ar << ", alphai " << k.ai << ", beta " << k.beta << ", stake " << k.stake;
  }
}

// The typed form: its workspace sized by dggesa's own query, the bits of the raw call
// at that size; an argument dggesa would refuse is an error, never a report.
TEST(Dggesa, TypedFormSizesByItsOwnQuery) {
  ErrorRecorder rec;
  for (la_int n : {1, 6, 30}) {
    const Pencil p = make_pencil(n, Kind::Random, 900 + n);
    // One double is enough here, and bwork may be null: a query returns after writing work[0].
    double answer = 0.0;
    Result q = start(p);
    tk::dggesa('V', 'V', 'S', &tk::delctg, n, q.a.data(), n, q.b.data(), n, q.sdim, q.alphar.data(),
               q.alphai.data(), q.beta.data(), q.vsl.data(), n, q.vsr.data(), n, &answer, -1, nullptr, q.info, 1.3);
    // The same sizing expression as in the typed form. Blocked steps depend on lwork, so the raw
    // run needs this very size before its bits can be expected to match.
    const la_int lwork = la_int(tk::work_size(answer, tk::dggesa_min_work(n)));
    const Result raw = run_dggesa(p, "VVS", 1.3, lwork);
    Result t = start(p);
    tk::lapack::GgesWork<double> w;
    tk::idx sdim = -1;
    const la_int info = tk::dggesa(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.3,
                                   tk::MatrixView<double>(t.a.data(), n, n), tk::MatrixView<double>(t.b.data(), n, n),
                                   sdim, t.alphar.data(), t.alphai.data(), t.beta.data(),
                                   tk::MatrixView<double>(t.vsl.data(), n, n), tk::MatrixView<double>(t.vsr.data(), n, n),
                                   w);
    EXPECT_EQ(w.work.size(), lwork) << "n = " << n;
    EXPECT_EQ(info, raw.info);
    EXPECT_EQ(sdim, raw.sdim);
    EXPECT_TRUE(same_bits(t.a, raw.a) && same_bits(t.b, raw.b) && same_bits(t.vsl, raw.vsl) &&
                same_bits(t.vsr, raw.vsr) && same_bits(t.alphar, raw.alphar) && same_bits(t.alphai, raw.alphai) &&
                same_bits(t.beta, raw.beta))
        << "n = " << n << ": the typed form differs from the raw call";
  }
  std::vector<double> x(9), e(3);
  tk::lapack::GgesWork<double> w;
  tk::idx sdim = 0;
  // low_ld has a leading dimension of 2 for 3 rows, and narrow has 2 columns where 3 are needed.
  // The views share x, as the calls must throw before any computation.
  const tk::MatrixView<double> good(x.data(), 3, 3), low_ld(x.data(), 3, 3, 2), narrow(x.data(), 3, 2);
  EXPECT_THROW(tk::dggesa(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.0, good, low_ld, sdim, e.data(),
                          e.data(), e.data(), good, good, w),
               tk::Error);
  EXPECT_THROW(tk::dggesa(tk::Job::Vec, tk::Job::Vec, tk::Sort::Select, &tk::delctg, 1.0, good, good, sdim, e.data(),
                          e.data(), e.data(), good, narrow, w),
               tk::Error);
  EXPECT_TRUE(rec.args.empty()) << "a refused argument reached the error handler";
}
