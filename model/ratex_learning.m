function lrn = ratex_learning (m, varargin)
%RATEX_LEARNING  Set up least-squares learning of a model: the learning modules' index lists and beliefs.
%   lrn = ratex_learning (m)
%   lrn = ratex_learning (m, "Learned", names, "Regressors", names, "LearnedShocks", names)
%
%   The agents of model m (ratex_model) forecast with a perceived law of
%   motion (PLM) E*x(t+1) = PLM*x(t), whose columns are the regressors, and
%   learn its rows by recursive least squares of x(t) on x(t-1), once every
%   period (in kalman_learning and learning_loop):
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
%     "QzCriterium"    for the RE solution (ratex_solve)
%
%   Output lrn, a struct (keep it: the ratex_ functions of learning take it):
%     name, var_names, shock_names    the model's
%     learned, learned_shocks, regressors   the roles by name; regressors in
%                      the modules' order (learned shocks first)
%     order            n by 1: the modules' state i is the model's variable
%                      order(i)
%     truenonzero_, picknonzero, truefwd, truefwds   the modules' index inputs
%                      in that state order (truefwd or truefwds 0: none)
%     PLM0             n by n initial PLM in the model's order: the RE law T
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
%     singularMoments    the regressors' second moments are singular (every
%                        learning step would be rejected)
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
%   See also ratex_loglik, ratex_simulate_learning, ratex_irf, kalman_learning, learning_loop.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_learning';
  if (nargin < 1)
    error ('ratexmex:ratex_learning:nargs', 'ratex_learning: call as lrn = ratex_learning (m, name, value, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('Learned', [], 'Regressors', [], 'LearnedShocks', {{}}, ...
                                             'QzCriterium', 1 + 1e-6));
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

  % The modules' order: learned shocks, then the other regressors, then the rest.
  reg_rest = reg(~ ismember (reg, sh));
  regs = [sh; reg_rest];
  order = [regs; setdiff((1:n)', regs)];
  where = zeros (n, 1);
  where(order) = (1:n)';
  nreg = numel (regs);
  lrn = struct ();
  lrn.name = m.name;
  lrn.var_names = names;
  lrn.shock_names = m.shock_names;
  lrn.learned = names(fwd);
  lrn.learned_shocks = names(sh);
  lrn.regressors = names(regs);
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

  [sol, info] = ratex_solve (m, 'QzCriterium', opt.QzCriterium);
  if (info ~= 0)
    error (['ratexmex:ratex_learning:', sol.status], 'ratex_learning: %s: %s', m.name, sol.message);
  end
  [~, ~, ~, P0, status, text] = ratex_filter_inputs (sol.T, sol.R, m.H, sol.moduli, sol.qz_criterium);
  if (~ strcmp (status, 'ok'))
    error (['ratexmex:ratex_learning:', status], 'ratex_learning: %s: %s', m.name, text);
  end
  lrn.PLM0 = sol.T;
  lrn.PLM_R0 = P0(regs, regs);
  lrn.sol = sol;
  lrn.model = m;
  lrn.qz_criterium = sol.qz_criterium;
  rc = rcond (lrn.PLM_R0);
  if (~ (rc > 1e-14))
    error ('ratexmex:ratex_learning:singularMoments', ...
           ['ratex_learning: the regressors'' second moments under the RE law are singular (reciprocal ', ...
            'condition %.2g): every learning step would be rejected; drop regressors that move together ', ...
            'or have no variance'], rc);
  end
  outside = setdiff ((1:n)', regs);
  dropped = outside(any (abs (sol.T(:, outside)) > 1e-12 * max (1, norm (sol.T, 1)), 1));
  if (~ isempty (dropped))
    warning ('ratexmex:ratex_learning:regressorsIncomplete', ...
             ['ratex_learning: the RE law depends on x(t-1) of %s, which %s no regressor: the learned law ', ...
              'drops that column at its first update'], list (names(dropped)), plural (numel (dropped)));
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
%!error <must be a cell array of variable names> ratex_learning (nk ({"g", "u", "i", "y", "pi"}), "Learned", "y")
%!error id=ratexmex:ratex_learning:nargs ratex_learning ()
