%RATEX_CORE  Model core: RE solution by the real ordered QZ, and the RE likelihood, with statuses.
%   sol = ratex_core(A1, A2, A3, Mx, crit)
%   lik = ratex_core(A1, A2, A3, Mx, crit, Zobs, obs_const, H, data, first)
%   [sol, P0, status, message] = ratex_core(A1, A2, A3, Mx, crit)
%   [P0, status, message] = ratex_core("cov", T, R, crit)
%
%   Solves the structural form
%       A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0,   e(t) standard normal,
%   for its stable solution x(t) = T*x(t-1) + R*e(t) by the ordered real QZ of
%   the companion pencil [I 0; A2 A1]*z(t+1) = [0 I; -A3 0]*z(t), z(t) =
%   [x(t-1); x(t)], its roots mu split at |mu| <= crit (Dynare's qz_criterium):
%   T = Z21/Z11 from the stable Schur vectors, R = -(A2 + A1*T)\Mx. The solution
%   is checked (A1*T^2 + A2*T + A3 = 0 to a relative sqrt(eps), A2 + A1*T and
%   Z11 invertible). The model times any c ~= 0 gets the same status and
%   solution: A1, A2, A3 and Mx are first scaled by the power of 2 that brings
%   the largest of their 1-norms into [1, 2) when it is outside [2^-4, 2^5).
%
%   With the observation equation y(t) = obs_const + Zobs*x(t) + u(t),
%   var(u(t, i)) = H(i), and the data, it also gives the negative log-likelihood
%   under rational expectations: the unconditional covariance P0 of x (by
%   doubling) and the univariate Kalman recursion of kalman_filter from x = 0
%   and P0, on the periods from trunc(first) on, ln(2*pi) terms included.
%   NaN in data is a missing value (Dynare's convention): the recursion skips
%   that observable in that period, a period with none observed only predicts
%   the state, and the ln(2*pi) terms count the observed values of the
%   counted periods; data without NaN give the value of kalman_filter's
%   recursion itself.
%
%   With more than one output the solution form also gives P0, the
%   unconditional covariance of x under the RE law (P0 = T*P0*T' + R*R', by
%   the doubling of the likelihood form: the same P0), its status and the
%   reason; sol is the same struct as with one output. The form "cov" gives
%   the covariance of a given law x(t) = T*x(t-1) + R*e(t) the same way, T's
%   eigenvalue moduli taken from its real Schur form.
%   ratex_solve, ratex_statespace, ratex_learning and ratex_loglik (under
%   rational expectations, for the RE law learning starts from, and for the
%   T-map of given initial beliefs) call it.
%
%   Inputs (read by their real parts; every matrix finite, data but for NaN):
%     A1, A2, A3  n by n
%     Mx          n by k
%     crit        real scalar >= 0.999, finite (1 + 1e-6: Dynare's default)
%     Zobs        p by n, p >= 1
%     obs_const   p by 1
%     H           p by 1 measurement-error variances, >= 0
%     data        T by p, NaN a missing value, no Inf
%     first       first counted period, finite real scalar
%     T, R        ("cov") n by n and n by k, finite
%
%   Output, a struct:
%     T, R        n by n and n by k; NaN unless the solution is determinate
%     moduli      2n by 1 root moduli, the nstable stable ones first (NaN for
%                 a root at infinity)
%     nstable     roots of modulus <= crit (n are needed)
%     info        Dynare's code of the solution: 0 determinate, 1 singular
%                 model, 2 QZ failure, 3 no stable solution, 4 indeterminacy,
%                 5 rank failure
%     status      "determinate" (every stage succeeded), "singularModel",
%                 "qzFailure", "noStableSolution", "indeterminate",
%                 "rankFailure"; with data also "nonStationary" (a root above
%                 2 - crit: no unconditional covariance; or none converged) and
%                 "filterBreakdown" (a prediction-error variance not positive)
%     message     why, '' when determinate
%     P0, nll     (with data) the unconditional covariance (NaN where none was
%                 computed) and the negative log-likelihood, Inf unless status
%                 is "determinate"
%   Outputs of the covariance forms:
%     P0          n by n, symmetric; NaN unless status is "ok"
%     status      "ok"; "nonStationary" (a root of T above 2 - crit, or the
%                 doubling did not converge in 100 steps); with the solution
%                 form, the solution's status when it is not "determinate"
%                 (no law: no covariance); with "cov", "qzFailure" when T's
%                 Schur form fails
%     message     why, '' when ok (the solution's message when it failed)
%   A status is never an error: check status.
%
%   Errors (identifiers ratexmex:ratex_core:<kind>):
%     nargs        not 5 or 10 inputs ("cov": 4), more than one output with
%                  10 inputs, more than four with 5, more than three with "cov"
%     badInput     a first input that is text but not "cov";
%                  an input that is not a full double matrix, of the wrong
%                  shape, with NaN or Inf entries (data: with Inf entries),
%                  crit below 0.999, a negative
%                  variance in H (the message names the input)
%     outOfMemory  the work arrays cannot be allocated
%
%   Example (p(t) = 0.5*E p(t+1) + 0.3*p(t-1) + e(t), observed with error):
%     sol = ratex_core(-0.5, 1, -0.3, -1, 1 + 1e-6);
%     lambda = (1 - sqrt(1 - 4 * 0.5 * 0.3)) / (2 * 0.5);
%     [sol.T, lambda]                       % equal
%     sol.status                            % determinate
%     lik = ratex_core(-0.5, 1, -0.3, -1, 1 + 1e-6, 1, 0, 0.1, [0.2; -0.1; 0.4], 1);
%     lik.nll
%     bad = ratex_core(-2, 1, 0, 1, 1 + 1e-6);
%     bad.status                            % indeterminate
%     [sol, P0, status] = ratex_core(-0.5, 1, -0.3, -1, 1 + 1e-6);
%     [P0, sol.T * P0 * sol.T' + sol.R^2]   % equal: the Lyapunov equation
%     [P1, status] = ratex_core("cov", 0.8, 1, 1 + 1e-6);
%     [P1, 1 / (1 - 0.8^2)]                 % equal
%     [P2, status] = ratex_core("cov", 1.5, 1, 1 + 1e-6)   % NaN, nonStationary
%
%   See also ratex_solve, ratex_loglik, gschurreal, kalman_filter.

% SPDX-License-Identifier: BSD-3-Clause
