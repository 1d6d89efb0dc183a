function sim = ratex_simulate_learning (lrn, nperiods, varargin)
%RATEX_SIMULATE_LEARNING  Simulate a learning economy (learning_loop) in the model's own variables.
%   sim = ratex_simulate_learning (lrn, nperiods, "Gain", g)
%   sim = ratex_simulate_learning (lrn, nperiods, "Gain", g, name, value, ...)
%
%   Runs learning_loop on the model of the learning set-up lrn (ratex_learning):
%   every period standard normal shocks move the state with the actual law of
%   motion in force, the agents update their beliefs (the PLM rows lrn.learned
%   jointly on lrn.regressors, the rows lrn.learned_shocks each on its own lag)
%   with the gain g, and the T-map of the new beliefs gives the next period's
%   law. An update that learning_loop flags (an ill-conditioned moment matrix
%   or T-map, or beliefs whose regressor block has a root of modulus >= 0.99)
%   is discarded and counted. The module works in the state order lrn.order;
%   every result here is in the model's own order. ratex_loglik's likelihood
%   under learning (its default "Timing", "economy") is that of this economy,
%   its learning state starting at 0 as the economy does with the default
%   "X0".
%
%   The shocks come from learning_loop's own generator, not from randn: with
%   "Seed" s the run starts the module's stream of seed s (learning_loop
%   ("seed", s)), so that the same s gives the same shocks and paths, also for
%   the same model written in another order of variables. Without a seed the
%   module's stream goes on from its last draw.
%
%   Inputs:
%     lrn       a learning set-up (ratex_learning)
%     nperiods  number of periods (a whole number >= 0)
%   Options (name, value pairs):
%     "Gain"              >= 0: that constant gain; < 0: the decreasing gain
%                         1/(t+1) (learning_loop's convention). Required.
%     "Seed"              a whole number from 0 to 2^53 - 1 (default: none)
%     "X0"                the state x(0), n values (default zeros)
%     "PLM0"              initial beliefs, n by n in the model's order
%                         (default lrn.PLM0, the RE law); the columns of
%                         regressors that lrn dropped are folded into the
%                         kept ones' (lrn.dropped_coef)
%     "PLM_R0"            initial moments of the regressors, in the order of
%                         lrn.regressors, symmetric positive definite
%                         (default lrn.PLM_R0)
%     "Record"            the belief coefficients to record, a c by 2 cellstr
%                         of (row, column) variable names, the column a
%                         regressor; default every learned coefficient (the
%                         learned rows on every regressor, the learned shock
%                         rows on their own lag)
%     "MeasurementError"  true (default): y with errors drawn by randn
%
%   Output sim, a struct (periods in rows):
%     x          nperiods by n variables, x(t, :) after period t
%     e          nperiods by k shocks drawn
%     y          nperiods by p observables (obs_const + Zobs*x + u)
%     PLM        n by n beliefs after the last period (the model's order)
%     PLM_R      the regressors' moments after the last period
%     T, R       the law of motion of the last period's update (zero when no
%                period ran), the model's order
%     nflagged   the number of flagged (discarded) updates
%     path       nperiods by c: path(t, i) is coefficient Record(i, :) after
%                period t
%     record     the c by 2 names of the recorded coefficients
%     var_names, obs_names, shock_names, regressors
%
%   Errors (identifiers ratexmex:ratex_simulate_learning:<kind>):
%     nargs, badInput   the call, lrn, nperiods, no "Gain", a "Seed", "X0",
%                       "PLM0" or "PLM_R0" of the wrong kind or shape, a
%                       "PLM_R0" that is not symmetric positive definite
%     notFound          a "Record" name that is no variable, or whose column
%                       is no regressor
%
%   Example (agents learn from beliefs that ignore the driver a):
%     m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.1; 0], ...
%                      "VarNames", {"a", "c"}, "ShockNames", {"ea"});
%     lrn = ratex_learning (m, "Learned", {"c"}, "Regressors", {"a"});
%     plm0 = lrn.PLM0;  plm0(2, 1) = 0;      % c expected to be 0 next period
%     sim = ratex_simulate_learning (lrn, 5000, "Gain", -1, "Seed", 2, "PLM0", plm0);
%     [sim.path(end), lrn.PLM0(2, 1)]      % the learned coefficient near the RE one
%
%   See also ratex_learning, learning_loop, ratex_simulate, ratex_irf.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_simulate_learning';
  if (nargin < 2)
    error ('ratexmex:ratex_simulate_learning:nargs', ...
           'ratex_simulate_learning: call as sim = ratex_simulate_learning (lrn, nperiods, "Gain", g, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('Gain', [], 'Seed', [], 'X0', [], 'PLM0', [], 'PLM_R0', [], ...
                                             'Record', [], 'MeasurementError', true));
  ratex_check_learning (fname, lrn, 'lrn');
  nperiods = ratex_count (fname, nperiods, 'nperiods');
  gain = opt.Gain;
  if (~ (isnumeric (gain) && isreal (gain) && isscalar (gain) && isfinite (gain)))
    error ('ratexmex:ratex_simulate_learning:badInput', ...
           'ratex_simulate_learning: "Gain" must be given, a finite real scalar (< 0: the gain 1/(t+1)) (it is %s)', ...
           ratex_what (gain));
  end
  m = lrn.model;
  o = lrn.order;
  n = numel (o);
  k = size (m.Mx, 2);
  where = zeros (n, 1);
  where(o) = (1:n)';
  x0 = ratex_vector (fname, opt.X0, n, 'X0');
  [plm0, plmr0] = ratex_beliefs (fname, lrn, opt.PLM0, opt.PLM_R0);
  if (isempty (plm0))
    plm0 = lrn.PLM0;
  end
  if (isempty (plmr0))
    plmr0 = lrn.PLM_R0;
  end

  % The coefficients to record, as linear indices into the modules' PLM.
  rec = opt.Record;
  if (isempty (rec) && ~ iscell (rec))
    rows_ = [repmat(lrn.learned(:), numel (lrn.regressors), 1); lrn.learned_shocks(:)];
    cols_ = [reshape(repmat(lrn.regressors(:)', numel (lrn.learned), 1), [], 1); lrn.learned_shocks(:)];
    rec = [rows_, cols_];
  elseif (~ (iscellstr (rec) && (isempty (rec) || size (rec, 2) == 2)))
    error ('ratexmex:ratex_simulate_learning:badInput', ...
           'ratex_simulate_learning: "Record" must be a c by 2 cellstr of (row, column) variable names');
  end
  rec = reshape (rec, [], 2);
  [found, ri] = ismember (rec, lrn.var_names);
  if (~ all (found(:)))
    error ('ratexmex:ratex_simulate_learning:notFound', 'ratex_simulate_learning: "Record" names no variable %s', ...
           strjoin (rec(~ found)', ', '));
  end
  notreg = ~ ismember (rec(:, 2), lrn.regressors);
  if (any (notreg))
    error ('ratexmex:ratex_simulate_learning:notFound', ...
           'ratex_simulate_learning: "Record" column %s is no regressor (regressors: %s)', ...
           strjoin (rec(notreg, 2)', ', '), strjoin (lrn.regressors', ', '));
  end
  recidx = (where(ri(:, 2)) - 1) * n + where(ri(:, 1));
  if (isempty (recidx))
    recidx = zeros (0, 1);
  end

  seed = opt.Seed;
  if (~ isempty (seed))
    if (~ (isnumeric (seed) && isreal (seed) && isscalar (seed) && seed >= 0 && seed == fix (seed) && ...
           seed <= 2^53 - 1))
      error ('ratexmex:ratex_simulate_learning:badInput', ...
             'ratex_simulate_learning: "Seed" must be a whole number from 0 to 2^53 - 1');
    end
    learning_loop ('seed', double (seed));
  end
  [PLM, T, R, nflagged, PLM_R, path, states, shocks] = learning_loop ( ...
      m.A1(:, o), m.A2(:, o), m.A3(:, o), m.Mx, m.Zobs(:, o), double (gain), lrn.truenonzero_, ...
      lrn.picknonzero, x0(o), plm0(o, o), plmr0, 0, nperiods, lrn.truefwd, lrn.truefwds, recidx);

  x = zeros (nperiods, n);
  x(:, o) = states';
  y = ratex_observe (fname, m, x, opt.MeasurementError);
  sim = struct ();
  sim.x = x;
  sim.e = shocks';
  sim.y = y;
  sim.PLM = zeros (n);
  sim.PLM(o, o) = PLM;
  sim.PLM_R = PLM_R;
  sim.T = zeros (n);
  sim.T(o, o) = T;
  sim.R = zeros (n, k);
  sim.R(o, :) = R;
  sim.nflagged = nflagged;
  sim.path = path';
  sim.record = rec;
  sim.var_names = lrn.var_names;
  sim.obs_names = m.obs_names;
  sim.shock_names = lrn.shock_names;
  sim.regressors = lrn.regressors;
end

%!function lrn = driven_learning ()
%! m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-0.8 0; 0 0], [-0.1; 0], "VarNames", {"a", "c"}, ...
%!                  "ShockNames", {"ea"}, "Observables", {"c"}, "MeasurementError", 0.01, "ObsConst", 3);
%! lrn = ratex_learning (m, "Learned", {"c"}, "Regressors", {"a"}, "LearnedShocks", {"a"});
%!endfunction

%!test  # gain 0 from RE beliefs: the RE economy, driven by the shocks the module drew
%! lrn = driven_learning ();
%! sim = ratex_simulate_learning (lrn, 50, "Gain", 0, "Seed", 3, "MeasurementError", false);
%! re = ratex_simulate (lrn.model, 50, "Shocks", sim.e, "MeasurementError", false);
%! assert (sim.x, re.x, 1e-14);
%! assert (sim.y, re.y, 1e-14);
%! assert (sim.nflagged, 0);
%! assert (sim.PLM, lrn.PLM0, 1e-14);
%! assert (sim.T, lrn.sol.T, 1e-14);
%! assert (sim.record, {"c", "a"; "a", "a"});
%! assert (sim.path, repmat ([lrn.PLM0(2, 1), 0.8], 50, 1), 1e-14);

%!test  # a seed repeats the run; the learned coefficients move with a gain
%! lrn = driven_learning ();
%! a = ratex_simulate_learning (lrn, 200, "Gain", 0.05, "Seed", 12, "MeasurementError", false);
%! b = ratex_simulate_learning (lrn, 200, "Gain", 0.05, "Seed", 12, "MeasurementError", false);
%! assert (a, b);
%! assert (std (a.path(:, 1)) > 1e-3);
%! c = ratex_simulate_learning (lrn, 200, "Gain", 0.05, "Seed", 13, "MeasurementError", false);
%! assert (any (c.e(:) ~= a.e(:)));
%! d = ratex_simulate_learning (lrn, 5, "Gain", 0.05, "Record", {"c", "a"}, "X0", [1; 0]);
%! assert (size (d.path), [5 1]);
%! assert (size (ratex_simulate_learning (lrn, 0, "Gain", 0.05).x), [0 2]);

%!test  # inputs that do not fit the set-up: errors that say what is wrong
%! m = ratex_model ([0 0 0; 0 0 0; 0 0 -0.5], [1 0 0; 0 1 0; -1 -1 1], diag ([-0.8 -0.5 0]), [-1 0; 0 -1; 0 0], ...
%!                  "VarNames", {"a", "b", "c"});
%! lrn = ratex_learning (m, "Learned", {"c"}, "Regressors", {"a", "b"});
%! cases = {lrn,                           {"PLM_R0", [1 0.5; 0 1]}, "\"PLM_R0\" must be symmetric, the second moments of the regressors (a, b)"
%!          lrn,                           {"PLM_R0", [1 2; 2 1]},   "\"PLM_R0\" must be positive definite"
%!          lrn,                           {"PLM_R0", zeros(2)},     "\"PLM_R0\" must be positive definite"
%!          lrn,                           {"PLM_R0", eye(3)},       "\"PLM_R0\" must be a real finite 2 by 2 matrix, the second moments of the regressors (a, b) (it is a 3 by 3 double)"
%!          lrn,                           {"PLM0", ones(2)},        "\"PLM0\" must be a real finite 3 by 3 matrix, the initial beliefs in the order of the variables (a, b, c) (it is a 2 by 2 double)"
%!          lrn,                           {"Gain", "a"},            "\"Gain\" must be given, a finite real scalar (< 0: the gain 1/(t+1)) (it is a 1 by 1 char)"
%!          rmfield(lrn, "regressors"),    {"Gain", 0.1},            "lrn must be a learning set-up of ratex_learning (it has no field regressors)"
%!          {lrn},                         {"Gain", 0.1},            "lrn must be a learning set-up of ratex_learning (it is a 1 by 1 cell)"};
%! for i = 1:rows (cases)
%!   try
%!     ratex_simulate_learning (cases{i, 1}, 10, "Gain", 0.1, cases{i, 2}{:});
%!     error ("no error for case %d (%s)", i, cases{i, 3});
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_simulate_learning:badInput");
%!     assert (! isempty (strfind (err.message, cases{i, 3})), "case %d: %s", i, err.message);
%!   end_try_catch
%! endfor
%! ## moments symmetric to rounding are taken
%! R0 = lrn.PLM_R0 .* [1, 1 + 1e-14; 1, 1];
%! assert (size (ratex_simulate_learning (lrn, 5, "Gain", 0.1, "PLM_R0", R0).x), [5 3]);

%!error <"Gain" must be given> ratex_simulate_learning (driven_learning (), 10)
%!error <"Seed" must be a whole number> ratex_simulate_learning (driven_learning (), 10, "Gain", 0.1, "Seed", -1)
%!error id=ratexmex:ratex_simulate_learning:notFound ratex_simulate_learning (driven_learning (), 10, "Gain", 0.1, "Record", {"c", "q"})
%!error <column "c" is no regressor|column c is no regressor> ratex_simulate_learning (driven_learning (), 10, "Gain", 0.1, "Record", {"a", "c"})
%!error <"PLM0" must be a real finite 2 by 2> ratex_simulate_learning (driven_learning (), 10, "Gain", 0.1, "PLM0", 1)
%!error <"PLM_R0" must be a real finite 1 by 1> ratex_simulate_learning (driven_learning (), 10, "Gain", 0.1, "PLM_R0", eye (2))
%!error <lrn must be a learning set-up> ratex_simulate_learning (ratex_model (0, 1, -0.5, 1), 10, "Gain", 0.1)
%!error id=ratexmex:ratex_simulate_learning:nargs ratex_simulate_learning (driven_learning ())
