// SPDX-License-Identifier: BSD-3-Clause
// One period of adaptive least-squares learning of a perceived law of motion (PLM)
// learned in separate blocks of equations, and its two coefficient steps.
//
// For a coefficient block Phi (nstate x nreg) the T-map matrix is
//   M = -(A2 + (A1 * Phi) * picknonzero)
// and the actual law of motion (ALM) is x(t) = T x(t-1) + R eps(t), T = M \ A3, R = M \ Mx.
//
// ls_learning_sep, in this order:
//   1. outputs := copies of the inputs;  z = states_old(idx);  Phi = PLM_old(:, idx)
//   2. eps := (Z R_old) \ (obs - (Z T_old) states_old) when infer is 1.0 or NaN, else obs(1..nshock)
//   3. states_new := R_old eps + T_old states_old   (the ALM in force, in every outcome)
//   4. PLM_R_new := PLM_R_old + gain (z z' - PLM_R_old); rcond(PLM_R_new) <= 1e-14: rejected = 1
//   5. the shock rows truefwds, each a scalar regression (ls_learning_shocks2): shock
//      equation i takes its coefficient Phi(k, k), moment PLM_R_new(k, k) and dependent
//      value states_new(k) at k = truefwds(i), its regressor z(i) at position i; then
//      the rows truefwd jointly on all regressors (ls_learning_endo)
//   6. the T-map of the new Phi; rcond(M) <= 1e-14: all kept, rejected = 0
//   7. T_new, R_new from M; largest |eig(T_new(idx, idx))| >= 0.999: all kept, rejected = 1
//   8. accepted: PLM_new := Phi * picknonzero (rejected = 0)
// On every rejection PLM_new, PLM_R_new, T_new and R_new are copies of the old values.
//
// ls_learning_sep_nodata (no observation equation) differs in:
//   - step 2: infer exactly 1.0 (NaN is not): states_new := obs(1..nstate), no shocks
//     and no step 3; otherwise eps := obs(1..nshock) and the state moves as in step 3;
//     Z is never read
//   - step 4: the bound 9.9999998245167e-15 (1e-14 rounded to single precision)
//   - step 6: an ill-conditioned T-map matrix also sets rejected = 1
//   - step 7: the bound 0.99, and it only raises the flag: the update is kept
//
// Index lists arrive as doubles and are truncated toward zero: truenonzero_ (nreg
// regressor state indices, 1..nstate), truefwd (nfwd rows learned jointly, 1..nstate)
// and truefwds (nfwds shock rows). A block is learned only when its list is not empty
// and its first entry is 1 or more (below 1, 0.5 say, switches it off). Step 5 reads
// shock equation i at state truefwds(i) and at regressor i, so the learned shock rows
// must be the first states, truefwds(i) = i for i = 1..nfwds (other lists are
// refused): shock equation i regresses state i on regressor i, state truenonzero_(i)
// lagged, and learns the coefficient PLM(i, truenonzero_(i)); a shock learns its own
// persistence when it is state i and regressor i (truenonzero_(i) = i). An entry
// outside its range, or a truefwds that breaks that rule, is an error (tk::Error),
// found before anything is sized or computed. nreg = 0 is allowed: the moment matrix
// is then empty (its condition estimate is taken as 1) and the projection test is
// skipped.
//
// A caller that runs many periods prepares one LearningWork (prepare_learning) and
// calls learn_period each period: the checks of the index lists, every allocation
// and the search for the zero columns of A1 and A3 happen once, in the preparation.
//
// How the linear algebra is carried out: each matrix that is tested and then solved
// with (the moment matrix, the T-map matrix) is factorised once, its condition
// estimate and its solves on the same factors; picknonzero, when it is the column
// selection it usually is, places columns instead of multiplying; the projection
// test is decided from norm bounds where they show the largest modulus below the
// bound (moduli_certainly_below), by the eigenvalues otherwise; the zero columns of A1
// and A3 (the states without a lead, those without a lag) are not multiplied, and T's
// other columns and R come from one solve (tmap_structure); and the work goes to
// the kernels of mylib/small at orders up to 16 (LearningWork::kernels), to LAPACK and
// the BLAS above. With Kernels::Lapack every step runs in LAPACK and the BLAS: the
// reference, with the bits of rcondf, solve_lapack, abseig and mymatmul.
#pragma once

#include "mylib/abseig.hpp"
#include "mylib/core/error.hpp"
#include "mylib/core/matrix.hpp"
#include "mylib/lapack/lapack.hpp"
#include "mylib/solve.hpp"

namespace tk {

// The bounds of the two variants.
constexpr double kLearnCondBound = 1e-14;                    // rcond tests of ls_learning_sep
constexpr double kLearnCondBoundNodata = 9.9999998245167e-15;  // moment-matrix test of the nodata variant
constexpr double kLearnProjectionBound = 0.999;
constexpr double kLearnProjectionBoundNodata = 0.99;
constexpr double kLearnEmptyMax = -1.7976931348623157e308;   // the largest modulus of no eigenvalues

// LAPACK statuses that the learning steps meet and cannot report through `rejected`:
// a singular solve (the status of dgetrf, i > 0) and a failed eigenvalue iteration
// (dgees, i > 0). Counted over calls until clear(); callers turn them into warnings.
struct LearningNotes {
  idx solve_failures = 0;
  la_int first_solve_status = 0;
  idx eig_failures = 0;
  la_int first_eig_status = 0;

  void clear() { *this = LearningNotes(); }
  void note_solve(la_int status);
  void note_eig(la_int status);
};

// The notes as warnings, none when nothing was noted. The kinds are "singularSolve"
// and "eigFailed".
Warnings learning_warnings(const LearningNotes& notes);

// Work arrays of ls_learning_endo.
struct LearningEndoWork {
  Buffer<double> f, e, o, x;
  LuFactors lu;
};

// Work arrays of the projection test on the regressor block W (nreg x nreg).
struct ProjectionWork {
  Buffer<double> w, moduli, sq;
  AbseigWork eig;

  void reserve(idx nreg);
};

// Whether the largest modulus of the eigenvalues of W reaches `bound` (a NaN modulus
// never becomes the largest; W empty: no). Decided by moduli_certainly_below where it
// can be, by the moduli (eig_moduli, its status noted) otherwise: the outcome is the
// one the moduli give, either way.
bool projection_reaches(ConstView<double> w, double bound, ProjectionWork& work, LearningNotes& notes,
                        Kernels kernels);

// The projection test of a learning step on the regressor block W = A(rows, cols)
// (nreg x nreg; cols null: W = A(rows, :), A with nreg columns), gathered into
// work.w: projection_reaches(W, bound). With no regressors (nreg = 0), never.
bool block_projection_reaches(ConstView<double> a, const idx* rows, const idx* cols, idx nreg, double bound,
                              ProjectionWork& work, LearningNotes& notes, Kernels kernels);

// picknonzero (nreg x nstate) as the column selection it usually is: when every
// column c holds a single 1 and zeros, or only zeros, src[c] is the row of that 1, or
// -1. `of` is the array it was read from (a later call with another array reads it anew).
struct PickForm {
  Buffer<idx> src;  // nstate
  bool selection = false;
  const double* of = nullptr;

  void read(ConstView<double> pick);  // src sized by the caller (pick.cols entries)
};

// C = A * pick (A m x nreg, C m x nstate), `form` read from pick. For a selection and
// a finite A, columns are placed instead: column c of C is column src[c] of A plus 0.0
// (the sign of a zero as dgemm gives it) or zeros, the bits of the product; otherwise
// (or with a NaN or Inf in A) the product (matmul).
void times_pick(ConstView<double> a, ConstView<double> pick, const PickForm& form, MatrixView<double> c,
                Kernels kernels);

// ---- the steps of a learning period, one implementation for every learning routine ----

// The T-map matrix M of a perceived law and its factors, and the structural zeros of
// the model: the columns of A1 and A3 that are exactly zero (the states without a
// lead, and those without a lag), found once for a run of periods (tmap_structure).
struct TMapWork {
  Buffer<double> a1phi;  // nstate x nreg: A1 * Phi
  Buffer<double> m;      // nstate x nstate
  LuFactors lu;
  double rcond = 0.0;    // the estimate of the last tmap_factor

  // What tmap_structure found, for the arrays it read (a later call with other arrays
  // does without it).
  const double* a1_of = nullptr;
  const double* a3_of = nullptr;
  const double* mx_of = nullptr;
  Buffer<idx> a1_cols, a3_cols;  // the nonzero columns of A1 (k1) and of A3 (k3)
  Buffer<double> a1c;            // A1(:, a1_cols), nstate x k1
  Buffer<double> phic;           // Phi(a1_cols, :), k1 x nreg
  Buffer<double> rhs, x;         // [A3(:, a3_cols) Mx] and M \ rhs, nstate x (k3 + nshock)
  idx k1 = 0, k3 = 0;

  void reserve(idx nstate, idx nreg, idx nshock);
};

// Finds the zero columns of A1 and A3 (every entry == 0; a NaN is not zero) and keeps
// the nonzero ones of A1, and those of A3 beside Mx, for the products and solves of
// the periods that follow; the work must be reserved for these dimensions. The
// periods use it while they are given the same arrays, whose entries must not change
// in between.
void tmap_structure(ConstView<double> a1, ConstView<double> a3, ConstView<double> mx, TMapWork& w);

// M = -(A2 + (A1 Phi) picknonzero) for a coefficient block Phi (nstate x nreg), with
// `form` read from picknonzero (times_pick); or M = -(A2 + A1 Phi) for a Phi in full
// state form (nstate x nstate) when form is null (pick is then not read). M is
// factorised once (w.lu): its test and both solves of tmap_alm use the factors.
// Returns whether M passes its test, rcond(M) > bound (a NaN estimate passes). With
// the structure of A1 (tmap_structure) and a finite Phi, A1 Phi is A1(:, nonzero)
// Phi(nonzero, :): the known zero terms are not multiplied.
bool tmap_factor(ConstView<double> a1, ConstView<double> a2, ConstView<double> phi, ConstView<double> pick,
                 const PickForm* form, double bound, TMapWork& w, Kernels kernels);

// The ALM of the factorised T-map: T = M \ A3, R = M \ Mx (statuses noted). With the
// structure of A3 and Mx (tmap_structure), a finite M and a number for its estimate,
// one solve on [A3(:, nonzero) Mx]: T's other columns are the zeros they are.
void tmap_alm(TMapWork& w, ConstView<double> a3, ConstView<double> mx, MatrixView<double> t, MatrixView<double> r,
              LearningNotes& notes);

// Work arrays of the shock inference and the state's move.
struct ShockWork {
  Buffer<double> tx, rx;         // nstate: T s, R eps
  Buffer<double> innov, zt, zr;  // ninfer, ninfer x nstate, ninfer x nshock: the
                                 // innovations, Z T, Z R (inferring)
  LuFactors lu_z;                // Z R (inferring)
  Buffer<double> tc, sc, ztc;    // T(:, nonzero), s(nonzero), Z T(:, nonzero): a T with A3's zeros

  void reserve(idx nstate, idx nshock, idx ninfer);
};

// The period's shocks eps (nshock values) under the ALM T, R in force, and the state
// they move, s_new = R eps + T s: eps = (Z R) \ (obs - (Z T) s) when `infer` (Z is
// nshock x nstate; a singular Z R is noted), else the first nshock values of obs. The
// work must be reserved with ninfer = nshock when inferring. With `structure` (the
// zeros of A3 found by tmap_structure), a T whose columns are zero where A3's are,
// and a finite s (and Z), the products with T take its nonzero columns alone. With
// s_new null only the shocks are formed (the caller moves the state itself).
void move_state(ConstView<double> t, ConstView<double> r, const double* s, const double* obs, ConstView<double> z,
                bool infer, double* eps, double* s_new, ShockWork& w, LearningNotes& notes, Kernels kernels,
                const TMapWork* structure = nullptr);

// The moment update PLM_R_new = PLM_R_old + gain (z z' - PLM_R_old) (nreg x nreg, z
// nreg regressors), factorised once (lu: its test and the solve of the learned rows).
// Returns whether the new moment matrix passes its test, rcond > bound (a NaN
// estimate passes; nreg = 0 passes).
bool moments_update(ConstView<double> plm_r_old, const double* z, double gain, MatrixView<double> plm_r_new,
                    LuFactors& lu, double bound, Kernels kernels);

// Work arrays of learn_rows.
struct RowsWork {
  Buffer<double> pe, pnew;  // nrows x nreg: the rows' coefficients before and after
  LearningEndoWork endo;

  void reserve(idx nrows, idx nreg);
};

// The rows `rows` (nrows positions) of the coefficient block Phi (nstate x nreg),
// learned jointly on the regressors z with dependent values ydep (nrows):
// ls_learning_endo on the factors of the moment matrix; Phi updated in place. The
// status of the solve is noted.
void learn_rows(MatrixView<double> phi, const idx* rows, idx nrows, const double* ydep, const double* z, double gain,
                const LuFactors& plm_r, RowsWork& w, LearningNotes& notes, Kernels kernels);

// Index lists converted to positions counted from 0.
struct LearningIndices {
  Buffer<idx> reg, fwd, sh;  // truenonzero_, truefwd, truefwds
  bool learn_fwd = false, learn_sh = false;
};

// Names of the index inputs in error messages (e.g. "input 10 (truenonzero_)").
struct LearningIndexLabels {
  const char* truenonzero = "truenonzero_";
  const char* truefwd = "truefwd";
  const char* truefwds = "truefwds";
};

// What an entry of truenonzero_ must be, in the error for one that is not.
constexpr const char* kLearnRegressorRule = "a regressor must be a state index";

// Entry k (counted from 0) of an index list, truncated toward zero, as a position
// counted from 0; an entry outside 1..hi (NaN and infinities included) is a tk::Error
// "<label> entry <k+1> is <value>: <what> between 1 and <hi>".
idx learning_position(const double* list, idx k, idx hi, const char* label, const char* what);

// Checks the three index lists (nreg = truenonzero_.rows entries, nfwd and nfwds the
// numbers of elements of the others; see the top of this file) and then converts
// them into `out`: a bad list is a tk::Error naming it and its entry, and sizes nothing.
void learning_indices(ConstView<double> truenonzero_, ConstView<double> truefwd, ConstView<double> truefwds,
                      idx nstate, LearningIndices& out, const LearningIndexLabels& labels = LearningIndexLabels());

// The arguments of one period in their order (see the top of this file), as views of
// the caller's arrays (none is written). nstate = a1.rows, nshock = mx.cols,
// nreg = truenonzero.rows, nfwd and nfwds the numbers of elements of truefwd and truefwds.
struct LearningSepIn {
  ConstView<double> a1, a2, a3;   // nstate x nstate structural matrices
  ConstView<double> mx;           // nstate x nshock shock matrix
  ConstView<double> obs;          // its first elements: nshock observations (shocks inferred) or
                                  // shocks, or without data and infer 1.0 the nstate state values
  ConstView<double> z;            // nshock x nstate, read only when the shocks are inferred
  ConstView<double> t_old;        // nstate x nstate, the ALM in force
  ConstView<double> r_old;        // nstate x nshock
  double gain = 0.0;
  ConstView<double> truenonzero;  // nreg x 1 regressor state indices
  ConstView<double> picknonzero;  // nreg x nstate, maps the regressor block back to full state form
  ConstView<double> states_old;   // its first nstate values
  ConstView<double> plm_old;      // nstate x nstate
  ConstView<double> plm_r_old;    // nreg x nreg moment matrix
  double infer = 0.0;             // see the top of this file
  ConstView<double> truefwd;      // rows learned jointly
  ConstView<double> truefwds;     // shock rows, each learned on its own
};

// The outputs, all written by every call; none may share storage with an input. The
// flag `rejected` is the routine's return value.
struct LearningSepOut {
  MatrixView<double> plm_new;    // nstate x nstate
  MatrixView<double> t_new;      // nstate x nstate
  MatrixView<double> r_new;      // nstate x nshock
  MatrixView<double> plm_r_new;  // nreg x nreg
  double* states_new = nullptr;  // nstate
};

enum class LearningVariant { Data, NoData };  // ls_learning_sep, ls_learning_sep_nodata

// Work arrays of a run of learning periods, sized once by prepare_learning.
struct LearningWork {
  LearningIndices ind;
  Buffer<double> phi;       // nstate x nreg coefficient block
  Buffer<double> z;         // nreg regressors
  Buffer<double> eps;       // nshock shocks
  ShockWork shocks;         // the inference (Z*R_old and its factors) and the state's move
  TMapWork tmap;            // A1*Phi, the T-map matrix and its factors
  PickForm pick;            // picknonzero as a selection
  Buffer<double> c, rs, ys, cnew;   // shock rows: nfwds, nfwds x nfwds, nfwds, nfwds
  Buffer<double> ye;                // joint rows: nfwd dependent values
  RowsWork rows;                    // joint rows: their coefficients and ls_learning_endo's work
  LuFactors lu_r;                   // the moment matrix
  ProjectionWork proj;              // the regressor block of T_new
  LearningNotes notes;
  Kernels kernels = Kernels::Small;  // Kernels::Lapack: LAPACK and the BLAS at every order

  // What the work was prepared for (prepare_learning).
  LearningVariant variant = LearningVariant::Data;
  bool prepared = false, infers = false;
  idx nstate = 0, nshock = 0, nreg = 0;

  // Sizes every array for these dimensions (ninfer: the observations the shocks are
  // inferred from, 0 when they are not; nfwd, nfwds: 0 for a block that is not
  // learned), so that later periods allocate nothing. Throws tk::Error "Memory
  // allocation failed" when the storage cannot be had, and "Attempt to allocate a
  // negative amount of memory." when a size overflows.
  void resize(idx nstate, idx nshock, idx nreg, idx ninfer, idx nfwd, idx nfwds);
};

// coef_new = coef_old + gain * (PLM_R \ (xreg * e'))',  e = ydep - coef_old * xreg.
// coef_old, coef_new neq x nreg (not the same storage), PLM_R nreg x nreg, ydep neq,
// xreg nreg. Returns the status of the solve (0, or i > 0 for a singular PLM_R).
la_int ls_learning_endo(ConstView<double> coef_old, ConstView<double> plm_r, const double* ydep,
                        const double* xreg, double gain, idx nreg, idx neq, MatrixView<double> coef_new,
                        LearningEndoWork* work = nullptr);
// The same step on the factors of PLM_R (lu_factor) that its condition test made.
la_int ls_learning_endo(ConstView<double> coef_old, const LuFactors& plm_r, const double* ydep, const double* xreg,
                        double gain, idx nreg, idx neq, MatrixView<double> coef_new, LearningEndoWork& work,
                        Kernels kernels);

// coef_new(i) = coef_old(i) + gain * xreg(i) * (1 / PLM_R(i, i)) * (ydep(i) - xreg(i) * coef_old(i)),
// i = 1..neq; only the diagonal of PLM_R (neq x neq) is read.
void ls_learning_shocks2(const double* coef_old, ConstView<double> plm_r, const double* ydep, const double* xreg,
                         double gain, idx neq, double* coef_new);

// Checks the shapes of `in` and `out` and the index lists (tk::Error before anything
// is computed), and sizes `work` from what the variant reads: the inference arrays
// only when it infers the shocks, a block's arrays only when the block is learned;
// finds the zero columns of A1 and A3 (tmap_structure): periods given the same arrays
// A1, A3 and Mx use them, so their entries must not change between the periods.
void prepare_learning(LearningVariant variant, const LearningSepIn& in, const LearningSepOut& out,
                      LearningWork& work);

// One period on a work prepared for the same dimensions and index lists (those of the
// preparation are used, and picknonzero's form as the preparation read it unless the
// period's picknonzero is another array); the shapes are checked again, nothing is
// allocated. Returns `rejected` (see the top of this file); LAPACK statuses go to
// work.notes.
double learn_period(const LearningSepIn& in, const LearningSepOut& out, LearningWork& work);

// One period, prepared and run; returns `rejected`.
double ls_learning_sep(const LearningSepIn& in, const LearningSepOut& out, LearningWork* work = nullptr);
double ls_learning_sep_nodata(const LearningSepIn& in, const LearningSepOut& out, LearningWork* work = nullptr);

}  // namespace tk
