function lrn = ratex_learning (m, varargin)
%RATEX_LEARNING  Set up least-squares learning of a model: the learning modules' index lists and beliefs.
%   lrn = ratex_learning (m)
%   lrn = ratex_learning (m, "Learned", names, "Regressors", names, "LearnedShocks", names)
%
%   The agents of model m (ratex_model) forecast with a perceived law of
%   motion (PLM) E*x(t+1) = PLM*x(t), whose columns are the regressors, and
%   learn its rows by recursive least squares of x(t) on x(t-1), once every
%   period (in learning_loop's economy, ratex_simulate_learning, and in the
%   likelihoods kalman_learning_loop, in that economy's timing, and
%   kalman_learning, where a learned law acts a period later; ratex_loglik's
%   option "Timing"):
%     - the rows "Learned" jointly, all on the same regressors;
%     - the rows "LearnedShocks" each on its own lag alone (a shock process
%       s(t) = rho*s(t-1) + ..., its rho learned as a scalar regression).
%   The T-map M = -(A2 + A1*PLM), T = M\A3, R = M\Mx gives the actual law of
%   motion (ALM) of a PLM; under rational expectations the PLM is the RE law.
%
%   The learning modules learn shock equation i as state i regressed on
%   regressor i (their truefwds(i) = i): a learned shock learns its own
%   persistence when it is state i and regressor i. ratex_learning therefore
%   orders the states for the modules (lrn.order: the learned shock variables,
%   then the other regressors, then the rest) and the ratex_ functions map every
%   result back to the model's own order, so that any order of the model's
%   variables gives the same likelihood and paths.
%
%   Regressors that move together exactly. Identities of the model (a resource
%   constraint y = c + i + g, capital accumulation, definitions, Dynare's
%   auxiliary lags) often make some lagged variables exact linear combinations
%   of others in the stationary distribution of the RE law: their second
%   moments are singular and every learning step would be rejected.
%   ratex_learning finds these dependences (the eigenvalues of the regressors'
%   correlation matrix, their second moments scaled by their variances, at most
%   "CollinearTol" times the largest; a regressor without variance is one by
%   itself) and drops one regressor from each: the one listed last among those
%   with at least a tenth of the largest weight in it, so that the regressors
%   listed first stay and the kept ones are not nearly collinear; never a
%   learned shock; preferably one whose drop keeps the T-map M at the initial
%   beliefs within a factor 1000 of its reciprocal condition at the RE law
%   (else the next in that order, else the best of them), and never one that
%   leaves M singular (error singularTmap when each one would). Under RE a
%   dropped regressor is x_d(t) = C*x_kept(t) exactly (C = lrn.dropped_coef),
%   so the RE law's columns for the dropped regressors fold into those of the
%   kept ones, PLM0(:, kept) = T(:, kept) + T(:, dropped)*C: the same law on
%   the RE law's stationary distribution, with the same ALM there. Learning at
%   gain 0 thus keeps the RE law, and the likelihood at gain 0 is the RE
%   likelihood (a "PLM0" of one's own, of ratex_simulate_learning or
%   ratex_loglik, gets the same fold with lrn.dropped_coef: the modules read
%   only the kept regressors' columns). A warning
%   (ratexmex:ratex_learning:collinearRegressors) names the dropped
%   regressors and their combinations; silence it with warning ("off", id).
%   When the kept regressors' moments are still singular for the learning
%   modules (reciprocal condition at most 1e-14) without an exact dependence,
%   the error names the regressors that move together.
%
%   A dependence that no fold can take. Some models tie regressors together
%   through expectations alone: equations whose combination holds no variable
%   of period t, only E(t) of next period's variables (two capital Euler
%   equations whose common terms cancel, an arbitrage between two assets: the
%   relative capital of two countries set by their relative productivity). The
%   RE law makes that expectation a multiple of the dependence, zero in all the
%   data it makes; beliefs on regressors that do not move together and equal
%   the RE law on its stationary distribution give it no weight, and the T-map
%   M loses that equation, whichever regressors drop (the fold of the
%   regressors D has det M = det M_RE*det (G(:, D))/det (N(D, :)) up to sign,
%   N the dependences, G = N'*(M_RE\A2): such a dependence makes G rank
%   deficient). No learned law then nests RE: the error singularTmap names the
%   dependence, the equations and the expectation, and what one can do: give
%   "Regressors" without one of those regressors (the learned law ignores it,
%   and gain 0 is another likelihood than RE), or change the model.
%
%   Inputs:
%     m    a model struct (ratex_model) with a determinate, stationary RE
%          solution (its beliefs start there)
%   Options (name, value pairs; names are variable names of m):
%     "Learned"        the rows learned jointly (cellstr); default the
%                      forward-looking variables (a nonzero column of A1)
%                      that are not "LearnedShocks"
%     "Regressors"     the columns of the PLM (cellstr), the variables whose
%                      x(t-1) the agents regress on; default the variables
%                      that appear lagged (a nonzero column of A3). Each
%                      learned shock must be one.
%     "LearnedShocks"  the rows learned one by one (cellstr); default none.
%                      At most one per shock of the model.
%     "CollinearTol"   the relative size (in [0, 1)) below which a dependence
%                      among the regressors counts as exact (default 1e-10):
%                      the smallest eigenvalues of their correlation matrix,
%                      and the share of a dropped regressor's variance the
%                      kept ones leave unexplained
%     "QzCriterium"    for the RE solution (ratex_solve)
%
%   Output lrn, a struct (keep it: the ratex_ functions of learning take it):
%     name, var_names, shock_names    the model's
%     learned, learned_shocks, regressors   the roles by name; regressors in
%                      the modules' order (learned shocks first), the kept
%                      ones (the PLM's columns)
%     dropped_regressors   the regressors dropped as exact combinations of
%                      the kept ones (cellstr, empty when none)
%     dropped_coef     ndropped by nreg: x_dropped(t) = dropped_coef*x_kept(t)
%                      under the RE law, the kept ones in the order of
%                      lrn.regressors (at this model; ratex_loglik computes it
%                      anew at every theta)
%     collinear_tol    the "CollinearTol" used
%     order            n by 1: the modules' state i is the model's variable
%                      order(i) (the kept regressors, the dropped ones, the
%                      rest)
%     truenonzero_, picknonzero, truefwd, truefwds   the modules' index inputs
%                      in that state order (truefwd or truefwds 0: none)
%     PLM0             n by n initial PLM in the model's order: the RE law T,
%                      the columns of dropped regressors folded into the kept
%                      ones (T itself when none is dropped)
%     PLM_R0           the regressors' unconditional second moments under the
%                      RE law (nreg by nreg, in the order of lrn.regressors)
%                      ratex_simulate_learning starts from PLM0 and PLM_R0;
%                      ratex_loglik from the RE law at each theta. Other
%                      beliefs are both functions' options "PLM0" and
%                      "PLM_R0" (ratex_loglik refuses a set-up whose PLM0 or
%                      PLM_R0 was changed, which it would not read).
%     sol              the RE solution (ratex_solve)
%     model            m
%
%   The PLM keeps only the regressors' columns: an accepted update sets the
%   others to zero in every row. When the RE law depends on x(t-1) of a
%   variable that is not a regressor, the learned law drops it even at gain
%   0: a warning (ratexmex:ratex_learning:regressorsIncomplete) names it.
%
%   Errors (identifiers ratexmex:ratex_learning:<kind>):
%     nargs, badInput    the call, the model or an option (a list that is not a
%                        cellstr)
%     notFound           a name that is no variable of m
%     duplicateName      a name given twice in one list
%     contradictoryRoles a variable both "Learned" and "LearnedShocks", or a
%                        learned shock that is no regressor
%     noRegressors       learned rows without regressors
%     nothingLearned     no row is learned
%     tooManyShockRows   more "LearnedShocks" than shocks
%     singularMoments    the kept regressors' second moments are singular
%                        (every learning step would be rejected): the message
%                        names the regressors that move together; or no
%                        regressor has variance; or learned shocks move
%                        together exactly
%     singularTmap       regressors move together exactly, and the RE law
%                        without any one of them has a singular T-map; or
%                        they move together through expectations alone (the
%                        message names the equations), and no fold has an
%                        ALM
%     nonStationary, noStableSolution, indeterminate, ...   the RE solution
%
%   Example (the demo's New Keynesian model, its shocks learned one by one):
%     par = struct ("beta", 0.99, "sigma", 1, "kappa", 0.1, "phi_pi", 1.5, ...
%                   "phi_y", 0.125, "rho_i", 0.6, "rho_g", 0.8, "rho_u", 0.5);
%     A1 = zeros (5);  A2 = eye (5);  A3 = -diag ([par.rho_g par.rho_u par.rho_i 0 0]);
%     Mx = [-0.5 0; 0 -0.25; 0 0; 0 0; 0 0];          % x = (g, u, i, y, pi)
%     A2(3, [4 5]) = -(1 - par.rho_i) * [par.phi_y par.phi_pi];
%     A1(4, [4 5]) = [-1 -1/par.sigma];  A2(4, [3 1]) = [1/par.sigma -1];
%     A1(5, 5) = -par.beta;  A2(5, [4 2]) = [-par.kappa -1];
%     m = ratex_model (A1, A2, A3, Mx, "VarNames", {"g", "u", "i", "y", "pi"}, ...
%                      "ShockNames", {"eg", "eu"}, "Observables", {"y", "pi"});
%     lrn = ratex_learning (m, "Learned", {"y", "pi"}, "Regressors", {"i", "g", "u"}, ...
%                           "LearnedShocks", {"u", "g"});
%     lrn.regressors'                      % u, g, i: the learned shocks first
%
%   See also ratex_loglik, ratex_simulate_learning, ratex_irf, kalman_learning_loop, kalman_learning,
%            learning_loop.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_learning';
  if (nargin < 1)
    error ('ratexmex:ratex_learning:nargs', 'ratex_learning: call as lrn = ratex_learning (m, name, value, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('Learned', [], 'Regressors', [], 'LearnedShocks', {{}}, ...
                                             'QzCriterium', 1 + 1e-6, 'CollinearTol', 1e-10));
  tol = opt.CollinearTol;
  if (~ (isnumeric (tol) && isreal (tol) && isscalar (tol) && tol >= 0 && tol < 1))
    error ('ratexmex:ratex_learning:badInput', 'ratex_learning: "CollinearTol" must be a real scalar in [0, 1)');
  end
  opt.CollinearTol = double (tol);
  m = ratex_check_model (fname, m, true);
  names = m.var_names;
  n = numel (names);
  k = size (m.Mx, 2);
  sh = positions (opt.LearnedShocks, names, 'LearnedShocks');
  if (isempty (opt.Regressors) && ~ iscell (opt.Regressors))
    reg = find (any (m.A3 ~= 0, 1))';
  else
    reg = positions (opt.Regressors, names, 'Regressors');
  end
  if (isempty (opt.Learned) && ~ iscell (opt.Learned))
    fwd = setdiff (find (any (m.A1 ~= 0, 1))', sh);
  else
    fwd = positions (opt.Learned, names, 'Learned');
  end

  both = intersect (fwd, sh);
  if (~ isempty (both))
    error ('ratexmex:ratex_learning:contradictoryRoles', ...
           'ratex_learning: %s both "Learned" (jointly) and "LearnedShocks" (on its own lag)', list (names(both)));
  end
  lone = setdiff (sh, reg);
  if (~ isempty (lone))
    error ('ratexmex:ratex_learning:contradictoryRoles', ...
           ['ratex_learning: the learned shock %s is no regressor: a shock row is regressed on its own lag, ', ...
            'so it must be among the "Regressors" too'], list (names(lone)));
  end
  if (isempty (fwd) && isempty (sh))
    error ('ratexmex:ratex_learning:nothingLearned', ...
           'ratex_learning: no row is learned (give "Learned" or "LearnedShocks"; model %s has no forward-looking variable)', ...
           m.name);
  end
  if (isempty (reg))
    error ('ratexmex:ratex_learning:noRegressors', ...
           'ratex_learning: the learned rows %s have no regressors (give "Regressors")', list (names(fwd)));
  end
  if (numel (sh) > k)
    error ('ratexmex:ratex_learning:tooManyShockRows', ...
           'ratex_learning: %d "LearnedShocks" but the model has %d shocks', numel (sh), k);
  end

  [sol, info] = ratex_solve (m, 'QzCriterium', opt.QzCriterium);
  if (info ~= 0)
    error (['ratexmex:ratex_learning:', sol.status], 'ratex_learning: %s: %s', m.name, sol.message);
  end
  [~, P0, status, text] = ratex_core_law (m, sol.qz_criterium);
  if (~ strcmp (status, 'ok'))
    error (['ratexmex:ratex_learning:', status], 'ratex_learning: %s: %s', m.name, text);
  end

  % The regressors in the modules' order, learned shocks first; of those that
  % the RE law makes exact combinations of others, the learned law keeps the
  % ones listed first.
  reg_rest = reg(~ ismember (reg, sh));
  regs = [sh; reg_rest];
  [keep, drop] = independent (P0, regs, numel (sh), opt.CollinearTol, names, m, sol.T);
  kept = regs(keep);
  dropped = regs(drop);
  rc = rcond (P0(kept, kept));
  if (~ (rc > 1e-14))
    error ('ratexmex:ratex_learning:singularMoments', ...
           ['ratex_learning: %s: the regressors'' second moments under the RE law are singular (reciprocal ', ...
            'condition %.2g): every learning step would be rejected; %s'], m.name, rc, ...
           together (P0(kept, kept), names(kept)));
  end
  [PLM0, C] = ratex_fold (sol.T, P0, kept, dropped);
  if (~ isempty (dropped))
    v = diag (P0);
    if (numel (dropped) == 1)
      what = 'regressor %s is an exact combination';
    else
      what = 'regressors %s are exact combinations';
    end
    warning ('ratexmex:ratex_learning:collinearRegressors', ...
             ['ratex_learning: %s: under the RE law the ', what, ' of the others (%s): the learned law ', ...
              'regresses on the others, and the columns of the RE law for %s fold into theirs (the same law ', ...
              'under RE; lrn.dropped_regressors, lrn.dropped_coef)'], m.name, list (names(dropped)), ...
             combinations (C, names(dropped), names(kept), v(dropped), v(kept)), list (names(dropped)));
  end

  % The modules' order: the kept regressors, the dropped ones, the rest.
  order = [kept; dropped; setdiff((1:n)', regs)];
  where = zeros (n, 1);
  where(order) = (1:n)';
  nreg = numel (kept);
  lrn = struct ();
  lrn.name = m.name;
  lrn.var_names = names;
  lrn.shock_names = m.shock_names;
  lrn.learned = names(fwd);
  lrn.learned_shocks = names(sh);
  lrn.regressors = names(kept);
  lrn.dropped_regressors = names(dropped);
  lrn.dropped_coef = C;
  lrn.collinear_tol = opt.CollinearTol;
  lrn.order = order;
  lrn.truenonzero_ = (1:nreg)';
  lrn.picknonzero = eye (nreg, n);
  lrn.truefwd = where(fwd);
  lrn.truefwds = (1:numel (sh))';
  if (isempty (fwd))
    lrn.truefwd = 0;
  end
  if (isempty (sh))
    lrn.truefwds = 0;
  end
  lrn.PLM0 = PLM0;
  lrn.PLM_R0 = P0(kept, kept);
  lrn.sol = sol;
  lrn.model = m;
  lrn.qz_criterium = sol.qz_criterium;
  outside = setdiff ((1:n)', regs);
  missing = outside(any (abs (sol.T(:, outside)) > 1e-12 * max (1, norm (sol.T, 1)), 1));
  if (~ isempty (missing))
    warning ('ratexmex:ratex_learning:regressorsIncomplete', ...
             ['ratex_learning: the RE law depends on x(t-1) of %s, which %s no regressor: the learned law ', ...
              'drops that column at its first update'], list (names(missing)), plural (numel (missing)));
  end
end

function [keep, drop] = independent (P0, regs, nsh, tol, names, m, T)
% The regressors to keep and to drop, as positions in regs, from their second
% moments under the RE law, P0(regs, regs). The exact dependences are the
% eigenvectors of the correlation matrix (the moments scaled by their
% diagonal, so that no regressor's unit matters) whose eigenvalues are at most
% tol times the largest; a regressor without variance (at most nreg*eps times
% the largest) is one by itself. From each dependence in turn one regressor
% drops: the one listed last among those whose weight in it is at least a
% tenth of the largest (a QR decomposition of the dependences with threshold
% pivoting), so that the regressors listed first stay and the kept ones are
% well conditioned; never one of the first nsh (the learned shocks), and
% preferably one whose fold keeps the T-map M = -(A2 + A1*PLM) at the folded
% PLM within a factor 1000 of its reciprocal condition at the RE law (a
% forward-looking variable or a lagged shock may leave it singular): else the
% next one in that order, else the best. A dropped regressor whose share of
% variance the kept ones leave unexplained exceeds tol returns: its
% dependence was no exact one.
  S = P0(regs, regs);
  rnames = names(regs);
  nreg = rows (S);
  d = diag (S);
  none = ~ (d > nreg * eps * max (d));
  if (all (none))
    error ('ratexmex:ratex_learning:singularMoments', ...
           'ratex_learning: %s: no regressor has variance under the RE law (%s)', m.name, list (rnames));
  end
  scale = sqrt (d);
  scale(none) = 1;
  St = S ./ (scale * scale');
  St(none, :) = 0;
  St(:, none) = 0;
  St = (St + St') / 2;
  [V, E] = eig (St);
  [lam, i] = sort (diag (E));
  q = sum (lam <= tol * lam(end));
  W = V(:, i(1:q))';
  allowed = true (1, nreg);
  allowed(1:nsh) = false;
  drop = zeros (0, 1);
  rc_re = rcond (-(m.A2 + m.A1 * T));
  if (q > 0)
    expectational (m, T, W, scale, regs, names, rc_re);
  end
  for i = 1:q
    w = sqrt (sum (W(i:q, :) .^ 2, 1));
    wa = w;
    wa(~ allowed) = 0;
    if (~ (max (wa) >= 0.01 * max (w)))
      error ('ratexmex:ratex_learning:singularMoments', ...
             ['ratex_learning: %s: the learned shocks %s move together exactly or have no variance under ', ...
              'the RE law: learn fewer of them one by one ("LearnedShocks")'], m.name, ...
             list (rnames(w(1:nsh) >= 0.1 * max (w))));
    end
    % the candidates in the order of preference: those of a tenth of the
    % largest weight, the last listed first, then the others of some weight
    first = find (wa >= 0.1 * max (wa));
    other = find (wa >= 1e-3 * max (wa) & wa < 0.1 * max (wa));
    cand = [first(end:-1:1), other(end:-1:1)];
    rc = zeros (size (cand));
    pick = 0;
    for c = 1:numel (cand)
      rc(c) = tmap_rcond (m, T, St, scale, regs, [drop; cand(c)]);
      if (rc(c) >= 1e-3 * rc_re)
        pick = c;
        break;
      end
    end
    if (pick == 0)
      [~, pick] = max (rc);
    end
    j = cand(pick);
    if (~ (rc(pick) > 1e-12))
      error ('ratexmex:ratex_learning:singularTmap', ...
             ['ratex_learning: %s: the regressors %s are exact combinations of each other under the RE law, ', ...
              'and the RE law on the others has a singular T-map M = -(A2 + A1*PLM) (reciprocal condition ', ...
              '%.2g, %.2g at the RE law), whichever of them drops: no learned law on these regressors has ', ...
              'an actual law of motion; give other "Regressors" or "Learned"'], ...
             m.name, list (rnames(cand)), rc(pick), rc_re);
    end
    % a Householder reflection of the dependences left that makes column j
    % zero below row i: the next ones are free of regressor j
    v = W(i:q, j);
    alpha = norm (v);
    if (v(1) < 0)
      alpha = -alpha;
    end
    v(1) = v(1) + alpha;
    W(i:q, :) = W(i:q, :) - (2 / (v' * v)) * v * (v' * W(i:q, :));
    drop(end + 1, 1) = j;
    allowed(j) = false;
  end
  drop = sort (drop);
  keep = setdiff ((1:nreg)', drop);
  if (isempty (drop) || ~ (rcond (S(keep, keep)) > 1e-14))
    return;                        % nothing to check, or kept ones the caller refuses
  end
  [~, ~, share] = ratex_fold (zeros (0, nreg), S, keep, drop);
  back = share > tol;
  keep = sort ([keep; drop(back)]);
  drop = drop(~ back);
end

function expectational (m, T, W, scale, regs, names, rc_re)
% Refuse dependences that no choice of dropped regressors can fold. Let the
% rows of N' (q by n, zero outside the regressors) be the dependences, N'*x = 0
% on the RE law's stationary distribution, and M = -(A2 + A1*T) the T-map
% matrix at the RE law. Dropping the regressors D and folding (PLM = T + B*N',
% its columns D zero) gives det (-(A2 + A1*PLM)) = det (M) * det (-G(:, D)) /
% det (N(D, :)) with G = N'*(M\A2): a fold works exactly when G(:, D) is
% nonsingular. When G itself has rank below q, no D does: with mu'*G = 0,
% nu = N*mu and rho = M'\nu, the equations rho'*(A1*E x(t+1) + A2*x(t) +
% A3*x(t-1) + Mx*e(t)) = 0 combine into one without any variable of period t
% (rho'*A2 = 0), whose expectation the RE law sets to rho'*A1*T*x(t) =
% -nu'*x(t), a combination that is zero on its stationary distribution. Beliefs
% on regressors without a dependence that equal the RE law there give that
% expectation no weight at all (rho'*A1*PLM = 0), so rho'*M = 0: whatever
% regressors drop, or are chosen, learning cannot start at the RE law.
  n = rows (T);
  q = rows (W);
  N = zeros (n, q);
  N(regs, :) = (W ./ scale')';               % the dependences in the variables' units
  M = -(m.A2 + m.A1 * T);
  Q = (M \ m.A2(:, regs)) .* scale';        % the regressors in units of their scale
  G = N' * Q;                                % -W when A1*T has no part here
  [U, ~] = svd (G);
  sv = [svd(G); zeros(q - min (size (G)), 1)];
  if (~ (sv(end) <= 1e-8 * max (1, norm (Q(regs, :) ./ scale))))
    return;
  end
  mu = U(:, end);
  w = W' * mu;                               % the dependence in units of the regressors' scale
  % the first of the largest coefficients (ties to rounding: equal weights of a
  % difference) is 1, so that the sign does not depend on rounding
  big = find (abs (w) >= (1 - 1e-8) * max (abs (w)), 1);
  w = w / w(big);
  nu = zeros (n, 1);
  nu(regs) = w ./ scale;
  rho = M' \ nu;
  rho = rho / max (abs (rho));
  eqs = find (abs (rho) > 1e-8)';
  e = rho' * m.A1;
  e = e / max (abs (e));
  fwd = find (abs (e) > 1e-8);
  part = find (abs (w) >= 1e-3);
  if (numel (eqs) == 1)
    which_eqs = sprintf ('equation %d of the model holds', eqs);
  else
    which_eqs = sprintf ('equations %s of the model, combined as %s, hold', ...
                         strjoin (arrayfun (@num2str, eqs, 'UniformOutput', false), ', '), ...
                         terms (rho(eqs), arrayfun (@(i) sprintf ('eq%d', i), eqs, 'UniformOutput', false)));
  end
  error ('ratexmex:ratex_learning:singularTmap', ...
         ['ratex_learning: %s: under the RE law the regressors %s move together exactly, %s = 0, ', ...
          'through expectations alone: %s no variable of period t, only E(t)[%s], which the RE law makes a ', ...
          'multiple of that combination, zero in all the data it makes. Beliefs on regressors that do not ', ...
          'move together and equal the RE law on its stationary distribution give that expectation no ', ...
          'weight, so the T-map M = -(A2 + A1*PLM) loses the equation and is singular (its reciprocal ', ...
          'condition is %.2g at the RE law itself): whichever regressors drop, learning cannot start at the ', ...
          'RE law, and gain 0 cannot be RE. Give "Regressors" without one of %s (the learned law then ', ...
          'ignores it and does not nest RE: gain 0 gives another likelihood), or give that equation a ', ...
          'variable of period t or a shock of its own in the model'], ...
         m.name, list (names(regs(part))), terms (nu(regs(part)) / nu(regs(big)), strcat ('"', names(regs(part)), '"')), ...
         which_eqs, terms (e(fwd), strcat ('"', names(fwd), '"(t+1)')), rc_re, list (names(regs(part))));
end

function t = terms (c, tnames)
% c(1)*tnames{1} + c(2)*tnames{2} + ..., at most eight terms
  t = '';
  for i = 1:min (numel (c), 8)
    if (i == 1)
      t = sprintf ('%.4g*%s', c(i), tnames{i});
    elseif (c(i) < 0)
      t = sprintf ('%s - %.4g*%s', t, -c(i), tnames{i});
    else
      t = sprintf ('%s + %.4g*%s', t, c(i), tnames{i});
    end
  end
  if (numel (c) > 8)
    t = sprintf ('%s + ... (%d terms)', t, numel (c));
  end
end

function rc = tmap_rcond (m, T, St, scale, regs, drop)
% The reciprocal condition of the T-map matrix at the RE law folded onto the
% regressors but drop (positions in regs), while the others may still depend
% on each other: the fold's coefficients from a pseudo-inverse of their
% correlations.
  keep = setdiff ((1:numel (regs))', drop);
  C = (St(drop, keep) * pinv (St(keep, keep), 1e-10 * max (1, norm (St, 1)))) .* (scale(drop) ./ scale(keep)');
  PLM = T;
  PLM(:, regs(keep)) = PLM(:, regs(keep)) + PLM(:, regs(drop)) * C;
  PLM(:, regs(drop)) = 0;
  rc = rcond (-(m.A2 + m.A1 * PLM));
end

function t = combinations (C, dnames, knames, dvar, kvar)
% The dependences x_dropped = C*x_kept as text, each with its largest terms.
  t = cell (1, rows (C));
  for j = 1:rows (C)
    if (~ (dvar(j) > 0) || ~ any (C(j, :)))
      t{j} = sprintf ('"%s" has no variance', dnames{j});
      continue;
    end
    % the terms by their part of the dropped regressor's scale
    weight = abs (C(j, :)') .* sqrt (max (kvar, 0)) / sqrt (dvar(j));
    [weight, k] = sort (weight, 'descend');
    k = k(weight > 1e-8 * weight(1));
    terms = '';
    for i = 1:min (numel (k), 6)
      c = C(j, k(i));
      if (i == 1)
        terms = sprintf ('%.4g*"%s"', c, knames{k(i)});
      elseif (c < 0)
        terms = sprintf ('%s - %.4g*"%s"', terms, -c, knames{k(i)});
      else
        terms = sprintf ('%s + %.4g*"%s"', terms, c, knames{k(i)});
      end
    end
    if (numel (k) > 6)
      terms = sprintf ('%s + ... (%d terms)', terms, numel (k));
    end
    t{j} = sprintf ('"%s" = %s', dnames{j}, terms);
  end
  t = strjoin (t, ', ');
end

function t = together (S, rnames)
% What makes the kept regressors' moments singular: the regressors that move
% together (the large entries of the eigenvector of the smallest eigenvalue
% of their correlation matrix), or variances of too different scales.
  d = diag (S);
  St = S ./ sqrt (d * d');
  [V, E] = eig ((St + St') / 2);
  [lam, i] = min (diag (E));
  v = abs (V(:, i));
  if (lam < 1e-8)
    t = sprintf (['the regressors %s move together (their correlation matrix has the eigenvalue %.2g): ', ...
                  'drop one of them ("Regressors") or give the model what tells them apart'], ...
                 list (rnames(v >= 0.1 * max (v))), lam);
  else
    [~, lo] = min (d);
    [~, hi] = max (d);
    t = sprintf (['the regressors'' variances differ too much in scale (%.3g for "%s", %.3g for "%s"): ', ...
                  'rescale the variables'], d(lo), rnames{lo}, d(hi), rnames{hi});
  end
end

function pos = positions (list_, names, option)
  if (~ iscellstr (list_))
    error ('ratexmex:ratex_learning:badInput', 'ratex_learning: "%s" must be a cell array of variable names', option);
  end
  list_ = list_(:);
  [found, pos] = ismember (list_, names);
  if (~ all (found))
    error ('ratexmex:ratex_learning:notFound', 'ratex_learning: "%s" names no variable %s (variables: %s)', ...
           option, list (list_(~ found)), strjoin (names', ', '));
  end
  if (numel (unique (pos)) < numel (pos))
    error ('ratexmex:ratex_learning:duplicateName', 'ratex_learning: "%s" names a variable twice', option);
  end
end

function t = list (c)
  t = strjoin (strcat ('"', c(:)', '"'), ', ');
end

function t = plural (count)
  if (count == 1)
    t = 'is';
  else
    t = 'are';
  end
end

%!function m = nk (names_order)
%! ## the demo's New Keynesian model, x = (g, u, i, y, pi), its variables in the order names_order
%! A1 = zeros (5);  A2 = eye (5);  A3 = -diag ([0.8 0.5 0.6 0 0]);
%! Mx = [-0.5 0; 0 -0.25; 0 0; 0 0; 0 0];
%! A2(3, [4 5]) = -0.4 * [0.125 1.5];
%! A1(4, [4 5]) = [-1 -1];  A2(4, [3 1]) = [1 -1];
%! A1(5, 5) = -0.99;  A2(5, [4 2]) = [-0.1 -1];
%! names = {"g", "u", "i", "y", "pi"};
%! [~, p] = ismember (names_order, names);
%! m = ratex_model (A1(p, p), A2(p, p), A3(p, p), Mx(p, :), "VarNames", names(p), "ShockNames", {"eg", "eu"}, ...
%!                  "Observables", {"y", "pi"}, "MeasurementError", [0.01 0.01]);
%!endfunction

%!test  # learned shocks are the first states and the first regressors, in one order: each learns its own lag
%! m = nk ({"y", "pi", "i", "g", "u"});
%! lrn = ratex_learning (m, "Learned", {"y", "pi"}, "Regressors", {"i", "g", "u"}, "LearnedShocks", {"u", "g"});
%! assert (lrn.regressors, {"u"; "g"; "i"});
%! assert (lrn.learned_shocks, {"u"; "g"});
%! assert (m.var_names(lrn.order(1:3)), {"u"; "g"; "i"});
%! assert (lrn.truefwds, [1; 2]);
%! assert (lrn.truenonzero_, [1; 2; 3]);
%! assert (lrn.truenonzero_(lrn.truefwds), lrn.truefwds);
%! assert (m.var_names(lrn.order(lrn.truefwd)), {"y"; "pi"});
%! assert (lrn.picknonzero, eye (3, 5));
%! sol = ratex_solve (m);
%! ss = ratex_statespace (m);
%! assert (lrn.PLM0, sol.T);
%! r = lrn.order(1:3);
%! assert (lrn.PLM_R0, ss.P0(r, r), 1e-15);

%!test  # defaults: the forward-looking rows learned on the lagged variables; no shock rows
%! lrn = ratex_learning (nk ({"g", "u", "i", "y", "pi"}));
%! assert (lrn.learned, {"y"; "pi"});
%! assert (lrn.regressors, {"g"; "u"; "i"});
%! assert (lrn.truefwds, 0);
%! lrn = ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", {}, "LearnedShocks", {"g"});
%! assert (lrn.truefwd, 0);
%! assert (lrn.truefwds, 1);

%!warning <drops that column> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Regressors", {"g", "u"});
%!error id=ratexmex:ratex_learning:notFound ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", {"q"})
%!error id=ratexmex:ratex_learning:duplicateName ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Regressors", {"g", "g"})
%!error <both "Learned"> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", {"y", "g"}, "LearnedShocks", {"g"})
%!error <is no regressor> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Regressors", {"i", "u"}, "LearnedShocks", {"g"})
%!error id=ratexmex:ratex_learning:noRegressors ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Regressors", {})
%!error id=ratexmex:ratex_learning:nothingLearned ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", {})
%!error id=ratexmex:ratex_learning:tooManyShockRows ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "LearnedShocks", {"g", "u", "i"}, "Learned", {"y"})
%!error id=ratexmex:ratex_learning:singularMoments ratex_learning (ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.5 0; 0 0], [0; 0]))
%!error id=ratexmex:ratex_learning:indeterminate ratex_learning (ratex_model (-2, 1, -0.1, 1))
%!error id=ratexmex:ratex_learning:nonStationary ratex_learning (ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-1 0; 0 0], [1; 0]))
%!error <"CollinearTol" must be a real scalar in \[0, 1\)> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "CollinearTol", 1)
%!error <must be a cell array of variable names> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", "y")
%!error id=ratexmex:ratex_learning:nargs ratex_learning ()
