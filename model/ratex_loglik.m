function f = ratex_loglik (builder, theta0, data, varargin)
%RATEX_LOGLIK  Negative log-likelihood of a model's parameters, as a function handle for optimisers and samplers.
%   f = ratex_loglik (builder, theta0, data)
%   f = ratex_loglik (builder, theta0, data, name, value, ...)
%   [nll, info] = f (theta)            under rational expectations
%   [nll, info] = f (theta, gain)      under learning (option "Learning")
%
%   builder is a function handle theta -> model struct (ratex_model) that
%   builds the model at the parameter vector theta. f(theta) returns the
%   negative log-likelihood of the data at theta, constant term included,
%       nll = 0.5 * sum over counted periods t and observed values i of
%             (log(2*pi) + log f(t,i) + v(t,i)^2 / f(t,i)),
%   v the prediction errors and f their variances, the observables of a period
%   taken one at a time. This is -log L as Dynare's own filters report it
%   (0.5*(T*p*log(2*pi) + sum log|F_t| + v'*inv(F_t)*v) over the counted
%   periods, with the same initial covariance): under rational expectations
%   the value of the module ratex_core (the univariate recursion of
%   ratex_kalman_filter); under learning the module's value (kalman_learning_loop
%   or kalman_learning, which leave out the 2*pi terms) plus
%   0.5*Tc*p*log(2*pi), Tc the number of counted periods (with missing
%   values, NaN in data, the sums run over the observed values only).
%
%   Every call solves the model (ratex_core, the solution of ratex_solve) and
%   starts the filter from the unconditional distribution of the state (s0 =
%   0, P0 from the Lyapunov equation, as ratex_statespace); the data are taken
%   net of the model's obs_const. Under rational expectations the solution,
%   the covariance and the filter are one call of ratex_core. Work that does
%   not change with theta is done once here: the data in the model's order of
%   observables, the constant term, the names and shapes each model is checked
%   against, the index lists and state order of learning.
%
%   Under learning ("Learning"), f(theta, gain) runs kalman_learning_loop
%   with the constant gain, from beliefs at the RE law of theta (PLM0) with
%   the regressors' unconditional second moments under it (PLM_R0); the
%   states are in the order the module needs (ratex_learning). The learning
%   modules infer the shocks from the observations, so the model needs as many
%   observables as shocks.
%
%   Timing of the learned law ("Timing"). By default ("economy") the
%   likelihood is that of the economy ratex_simulate_learning (learning_loop)
%   simulates: each period the measurement update, then learning_loop's
%   learning period on the shocks inferred from the data (an update it flags,
%   for an ill-conditioned moment matrix or T-map or a root of modulus >=
%   0.99 in the regressors' block, is discarded and counted in
%   info.nrejected), then the prediction of the next period with the law just
%   learned. The learning state starts at 0, the economy's initial state when
%   ratex_simulate_learning runs with its default "X0" (zeros); the filter
%   starts from the unconditional distribution, as under RE, so that gain 0
%   gives the RE likelihood. With every state observed and no measurement
%   error the first period reveals the state, and the likelihood of the
%   periods after it ("FirstPeriod", 2) is the exact likelihood of the
%   economy's shocks. "lagged" runs kalman_learning instead, where the law
%   learned in period t first acts in the prediction at the end of period
%   t+1, a period later than in the economy (with its own learning rules: the
%   projection bound 0.999, an update with an ill-conditioned T-map kept out
%   uncounted; see help kalman_learning). Maximum-likelihood estimates of the
%   gain on data of learning_loop's economy (bench/bench_learning_timing_mc.m:
%   the New Keynesian economy of demo/nk_learning_study.m, output and
%   inflation observed with measurement-error variance 1e-6, 96 data sets of
%   1500 periods, the gain alone estimated by a grid on [0, 0.15] and fminbnd;
%   mean +- standard error) were, at a true gain of 0.05, 0.0499 +- 0.0002 in
%   the economy's timing and 0.0477 +- 0.0004 lagged; at 0.02 over 6000
%   periods (194 data sets), 0.0200 +- 0.0001 and 0.0197 +- 0.0001; at 0.02
%   over 1500 periods, 0.0204 and 0.0203 +- 0.0002; at 0.005, 0.0051 under
%   both (demo/nk_learning_mc.m shows the two side by side).
%
%   Initial beliefs of the caller's, the same at every theta, are the
%   options "PLM0" and "PLM_R0" (checked once, as ratex_simulate_learning
%   checks them). With "PLM0" the initial law of motion at theta is the T-map
%   of PLM0 (M = -(A2 + A1*PLM0), T = M\A3, R = M\Mx, as learning_loop's), the
%   filter starts from its unconditional distribution, and the RE law plays no
%   part; without "PLM_R0" the moments are the regressors' under that law. The
%   beliefs a set-up of ratex_learning holds (lrn.PLM0, lrn.PLM_R0: those of
%   the RE law at the theta it was made at) are not read: a set-up whose
%   PLM0 or PLM_R0 was changed after ratex_learning is an error, unless the
%   option of the same name is given (which is then used). Regressors that
%   ratex_learning dropped as exact combinations of the kept ones have their
%   columns of the RE law folded into the kept ones' at every theta (the
%   combination changes with theta), so that gain 0 gives the RE likelihood
%   (a "PLM0" given is folded with the set-up's lrn.dropped_coef; in the
%   economy's timing the first law is the T-map of the folded beliefs, as
%   learning_loop computes it, which is the RE law on the RE law's stationary
%   distribution); at a theta where a dropped regressor is no exact
%   combination (a share of its variance above the set-up's collinear_tol
%   unexplained) nll is Inf
%   (info.status "collinearityLost"), and so it is where the T-map at the
%   folded law is singular ("singularTmap").
%
%   At a theta where the model has no unique stable solution, is not
%   stationary, or the filter breaks down (a prediction-error variance that is
%   not positive), nll is Inf and info says why; an optimiser or a sampler
%   then moves away. So it is where the builder finds no model: a builder
%   error whose identifier ends in ":noSteadyState", ":outOfBounds",
%   ":badCovariance" or ":singularCovariance" (as ratex_from_dynare's builder
%   raises at a theta without steady state, outside the bounds of
%   estim_params_, or with standard deviations and correlations that make no
%   covariance the model can hold) gives nll = Inf and that info.status. A
%   model of the wrong form, other names or other sizes than at theta0, and
%   any other builder error, is an error.
%
%   A builder may call ratex_model at every theta, or change the matrices of a
%   model made once by ratex_model (m.A3 = ..., m.Mx = ...), which is faster:
%   f checks every model it gets, its shapes and values, and that its names are
%   those of the model at theta0.
%
%   Inputs:
%     builder  function handle: model = builder (theta)
%     theta0   a parameter vector at which builder gives a valid model (the
%              set-up reads the names and sizes there)
%     data     T by p real matrix, period t in row t, the columns the model's
%              observables in the order of its obs_names (or of "DataNames");
%              NaN is a missing value (as in Dynare): under rational
%              expectations the recursion skips that observable in that
%              period (a period with none observed only predicts the state),
%              and the 2*pi terms count the observed values only; under
%              learning NaN is an error (the learning modules infer each
%              period's shocks from all of its observables); Inf is an error
%   Options (name, value pairs):
%     "FirstPeriod"  the first period counted in the likelihood (default 1;
%                    earlier periods are filtered but not counted; truncated
%                    toward zero)
%     "DataNames"    p names of the data's columns (cellstr), to put them into
%                    the model's order of observables
%     "Learning"     a learning set-up (ratex_learning) of the model, or the
%                    cell array of ratex_learning's options, applied to the
%                    model at theta0 ({} for its defaults)
%     "QzCriterium"  for the solution and the unit-root bound (default
%                    1 + 1e-6, as Dynare)
%     "PLM0"         under learning: the initial beliefs, n by n in the
%                    model's order of variables (default: the RE law at theta)
%     "PLM_R0"       under learning: the regressors' initial second moments,
%                    symmetric positive definite, in the order of
%                    lrn.regressors (default: their moments at theta under
%                    the initial law of motion)
%     "Timing"       under learning: "economy" (default; kalman_learning_loop,
%                    the timing of ratex_simulate_learning's economy) or
%                    "lagged" (kalman_learning: the learned law acts a period
%                    later); see above
%
%   Outputs of f:
%     nll   the negative log-likelihood; Inf where info.status is not "ok"
%     info  struct: status ("ok", "noSteadyState", "outOfBounds",
%           "badCovariance", "singularCovariance", "noStableSolution",
%           "indeterminate", "qzFailure", "rankFailure", "singularModel",
%           "nonStationary", "singularMoments", "collinearityLost",
%           "singularTmap", "badGain", "filterBreakdown"),
%           message,
%           nrejected (the learning updates rejected: flagged and discarded
%           in the economy's timing, rejected by kalman_learning when lagged;
%           0 under RE), and
%           timing ("economy" or "lagged" under learning, '' under RE). With
%           "PLM0", "singularModel" is a T-map of PLM0 that is singular
%           (reciprocal condition <= 1e-14) and "nonStationary" a law of
%           motion from it that is not stationary.
%   The gain of f(theta, gain) must be a real scalar; outside [0, 1] nll is
%   Inf (info.status "badGain"); NaN or a non-scalar is an error, and so is
%   f(theta) without the gain under learning, f(theta, gain) under RE, or any
%   other count of inputs.
%
%   Errors (identifiers ratexmex:ratex_loglik:<kind>):
%     nargs, badInput   the call (of ratex_loglik or of f), an option, data of
%                       the wrong shape or with NaN, a builder that gives no
%                       valid model, a model that differs in its names or
%                       sizes from the one at theta0, a learning set-up with
%                       changed beliefs; the message says what is wrong
%     noObservables     the model has no observables
%     obsShockCount     learning with a number of observables other than the
%                       number of shocks
%     notFound          a "DataNames" name that is no observable
%
%   Example (rho and the shock's scale of an AR(1) by maximum likelihood):
%     builder = @(th) ratex_model (0, 1, -th(1), -th(2), "Observables", {"x1"}, ...
%                                  "MeasurementError", 0.01);
%     y = filter (1, [1 -0.7], 0.5 * randn (300, 1)) + 0.1 * randn (300, 1);
%     f = ratex_loglik (builder, [0.5; 1], y);
%     est = fminsearch (f, [0.5; 1])           % near [0.7; 0.5]
%     [nll, info] = f ([1.2; 0.5]);            % Inf: no stable solution
%     info.status
%
%   See also ratex_statespace, ratex_learning, ratex_simulate_learning, ratex_kalman_filter,
%            kalman_learning_loop, kalman_learning.

% SPDX-License-Identifier: BSD-3-Clause

  fname = 'ratex_loglik';
  if (nargin < 3)
    error ('ratexmex:ratex_loglik:nargs', 'ratex_loglik: call as f = ratex_loglik (builder, theta0, data, name, value, ...)');
  end
  opt = ratex_opts (fname, varargin, struct ('FirstPeriod', 1, 'DataNames', [], 'Learning', [], ...
                                             'QzCriterium', 1 + 1e-6, 'PLM0', [], 'PLM_R0', [], 'Timing', []));
  if (~ isa (builder, 'function_handle'))
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: builder must be a function handle theta -> model');
  end
  crit = opt.QzCriterium;
  if (~ (isnumeric (crit) && isreal (crit) && isscalar (crit) && crit >= 1 - 1e-3 && crit < Inf))
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: "QzCriterium" must be a real scalar >= 0.999, not Inf');
  end
  try
    m = builder (theta0);
  catch err
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: builder (theta0) failed: %s', err.message);
  end
  m = ratex_check_model (fname, m, true);
  p = size (m.Zobs, 1);
  if (p == 0)
    error ('ratexmex:ratex_loglik:noObservables', 'ratex_loglik: model %s has no observables', m.name);
  end
  if (~ (isnumeric (data) && isreal (data) && ndims (data) == 2))
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: data must be a real T by p matrix');
  end
  data = full (double (data));
  if (size (data, 2) ~= p)
    error ('ratexmex:ratex_loglik:badInput', ...
           'ratex_loglik: data must have one column per observable of the model, %d (%s); it has %d', ...
           p, strjoin (m.obs_names', ', '), size (data, 2));
  end
  if (any (isinf (data(:))))
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: data has Inf entries (a missing observation is NaN)');
  end
  if (~ isempty (opt.DataNames))
    if (~ (iscellstr (opt.DataNames) && numel (opt.DataNames) == p))
      error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: "DataNames" must be a cellstr of %d names', p);
    end
    [found, pos] = ismember (m.obs_names, opt.DataNames(:));
    if (~ all (found) || numel (unique (opt.DataNames)) < p)
      error ('ratexmex:ratex_loglik:notFound', ...
             'ratex_loglik: "DataNames" (%s) must name each observable of the model once (%s)', ...
             strjoin (opt.DataNames(:)', ', '), strjoin (m.obs_names', ', '));
    end
    data = data(:, pos);
  end
  t0 = opt.FirstPeriod;
  if (~ (isnumeric (t0) && isreal (t0) && isscalar (t0) && isfinite (t0)))
    error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: "FirstPeriod" must be a finite real scalar');
  end
  t0 = fix (double (t0));

  s = struct ();
  s.builder = builder;
  s.data = data;
  s.t0 = t0;
  % the 2*pi terms of the observed values (not NaN) in the counted periods
  nobs = sum (sum (~ isnan (data(max (t0, 1):end, :))));
  s.const = 0.5 * nobs * log (2 * pi);
  s.crit = double (crit);
  s.n = size (m.A1, 1);
  s.k = size (m.Mx, 2);
  s.p = p;
  s.ref = ratex_check_ref (s.n, s.k, p, [m.var_names; m.shock_names; m.obs_names], ...
                           'the model at theta has other variables, shocks or observables than at theta0');
  s.s0 = zeros (s.n, 1);
  % With as many shocks as observables the filter's inputs need no padding:
  % B = R, Sigma the identity, H the variances on the diagonal.
  s.square = s.k == p;
  s.Sigma = eye (s.k);
  % Under learning from beliefs given (PLM0), the initial law is their T-map.
  s.tmap = false;
  lrn = opt.Learning;
  if (isempty (lrn) && ~ iscell (lrn))
    if (~ (isempty (opt.PLM0) && isempty (opt.PLM_R0)))
      error ('ratexmex:ratex_loglik:badInput', ...
             'ratex_loglik: "PLM0" and "PLM_R0" are initial beliefs of learning: give "Learning" too');
    end
    if (~ isempty (opt.Timing))
      error ('ratexmex:ratex_loglik:badInput', ...
             'ratex_loglik: "Timing" is that of the learned law: give "Learning" too');
    end
    s.timing = '';
    f = @(varargin) evaluate (varargin, false, s);
    return;
  end
  if (any (isnan (data(:))))
    error ('ratexmex:ratex_loglik:badInput', ...
           ['ratex_loglik: data has NaN entries (missing observations), which are supported under rational ', ...
            'expectations only: under learning each period''s shocks are inferred from all of its observables, ', ...
            'and a period with a missing one does not determine them']);
  end
  s.timing = timing (opt.Timing);
  s.economy = strcmp (s.timing, 'economy');
  if (iscell (lrn))
    lrn = ratex_learning (m, lrn{:}, 'QzCriterium', s.crit);
  elseif (~ isstruct (lrn))
    error ('ratexmex:ratex_loglik:badInput', ...
           'ratex_loglik: "Learning" must be a set-up of ratex_learning or a cell array of its options (it is %s)', ...
           ratex_what (lrn));
  else
    ratex_check_learning (fname, lrn, '"Learning"');
    if (~ isequal (lrn.var_names, m.var_names) || ~ isequal (lrn.shock_names, m.shock_names))
      error ('ratexmex:ratex_loglik:badInput', ...
             'ratex_loglik: the learning set-up is one of another model (other variables or shocks)');
    end
    unread (lrn, opt);
  end
  if (p ~= s.k)
    error ('ratexmex:ratex_loglik:obsShockCount', ...
           ['ratex_loglik: under learning kalman_learning infers the shocks from the observables, so the model ', ...
            'needs as many observables as shocks (it has %d observables, %d shocks)'], p, s.k);
  end
  [plm0, plmr0] = ratex_beliefs (fname, lrn, opt.PLM0, opt.PLM_R0);
  % The states in the modules' order (ratex_learning): lrn.order, whose first
  % numel (truenonzero_) are the regressors. Beliefs given (PLM0, PLM_R0) are
  % kept, PLM0 in the model's order (for its T-map) and in the modules'.
  o = lrn.order;
  s.lrn = struct ('order', o, 'regs', o(1:numel (lrn.truenonzero_)), 'truenonzero_', lrn.truenonzero_, ...
                  'picknonzero', lrn.picknonzero, 'truefwd', lrn.truefwd, 'truefwds', lrn.truefwds, ...
                  'plm0', plm0, 'PLM0', [], 'PLM_R0', plmr0);
  s.tmap = ~ isempty (plm0);
  if (s.tmap)
    s.lrn.PLM0 = plm0(o, o);
  end
  % Regressors that ratex_learning dropped as exact combinations of the kept
  % ones (positions in the modules' order); their coefficients change with
  % theta, so every evaluation folds the law anew.
  [s.lrn.kept, s.lrn.dropped] = folded (lrn, m.var_names(o));
  s.lrn.tol = 0;
  if (~ isempty (s.lrn.dropped))
    s.lrn.tol = lrn.collinear_tol;
  end
  f = @(varargin) evaluate (varargin, true, s);
end

function t = timing (t)
% The "Timing" option: "economy" (the default) or "lagged", in any case.
  if (isempty (t) && isnumeric (t))
    t = 'economy';
    return;
  end
  if (ischar (t) && size (t, 1) == 1 && any (strcmpi (t, {'economy', 'lagged'})))
    t = lower (t);
    return;
  end
  if (ischar (t) && size (t, 1) == 1)
    got = sprintf ('"%s"', t);
  else
    got = ratex_what (t);
  end
  error ('ratexmex:ratex_loglik:badInput', ...
         ['ratex_loglik: "Timing" must be "economy" (the default: the learned law moves the next period at once, ', ...
          'as in learning_loop''s economy; kalman_learning_loop) or "lagged" (it acts a period later; ', ...
          'kalman_learning) (it is %s)'], got);
end

function [kept, dropped] = folded (lrn, names)
% The kept regressors and those ratex_learning dropped, as positions in names.
  kept = (1:numel (lrn.truenonzero_))';
  dropped = zeros (0, 1);
  if (isfield (lrn, 'dropped_regressors') && ~ isempty (lrn.dropped_regressors))
    [found, dropped] = ismember (lrn.dropped_regressors(:), names);
    if (~ all (found) || any (ismember (dropped, kept)))
      error ('ratexmex:ratex_loglik:badInput', ...
             'ratex_loglik: the learning set-up''s dropped regressors are no variables of the model outside its regressors');
    end
  end
end

function unread (lrn, opt)
% The initial beliefs of a learning set-up are those at the RE law of theta0
% (on the kept regressors), which f does not read (it starts from the RE law
% at each theta, or from the options "PLM0" and "PLM_R0"). A set-up whose PLM0
% or PLM_R0 was changed after ratex_learning (they are no longer those of
% lrn.sol) asked for beliefs that would be ignored: an error that names the
% options, unless the option is given.
  same = @(a, b) isequal (size (a), size (b)) && norm (a - b, 1) <= 1e-10 * norm (b, 1);
  [~, P0] = ratex_core_law (lrn.model, lrn.sol.qz_criterium);
  o = lrn.order;
  [kept, dropped] = folded (lrn, lrn.var_names(o));
  if (isempty (opt.PLM0) && ...
      ~ (isnumeric (lrn.PLM0) && same (lrn.PLM0, ratex_fold (lrn.sol.T, P0, o(kept), o(dropped)))))
    error ('ratexmex:ratex_loglik:badInput', ...
           ['ratex_loglik: the learning set-up''s PLM0 was changed (it is not the RE law lrn.sol.T): f starts ', ...
            'the beliefs from the RE law at each theta and does not read lrn.PLM0; give initial beliefs ', ...
            'as the option "PLM0" (n by n, the model''s order)']);
  end
  if (isempty (opt.PLM_R0))
    regs = o(kept);
    if (~ (isnumeric (lrn.PLM_R0) && same (lrn.PLM_R0, P0(regs, regs))))
      error ('ratexmex:ratex_loglik:badInput', ...
             ['ratex_loglik: the learning set-up''s PLM_R0 was changed (it is not the regressors'' second ', ...
              'moments under the RE law lrn.sol): f does not read lrn.PLM_R0; give initial moments as the ', ...
              'option "PLM_R0" (the order of lrn.regressors)']);
    end
  end
end

function call (args, learning)
% f called with other inputs than theta (and the gain under learning).
  if (learning)
    if (numel (args) == 1)
      error ('ratexmex:ratex_loglik:badInput', ...
             ['ratex_loglik: the gain is missing: under learning call f (theta, gain), gain a real scalar ', ...
              'in [0, 1] (f was made with "Learning")']);
    end
    error ('ratexmex:ratex_loglik:badInput', ...
           'ratex_loglik: call f (theta, gain) under learning (it was called with %d inputs)', numel (args));
  end
  if (numel (args) == 2)
    error ('ratexmex:ratex_loglik:badInput', ...
           ['ratex_loglik: call f (theta): f was made without "Learning" and takes no gain ', ...
            '(give "Learning" to ratex_loglik for the likelihood under learning)']);
  end
  error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: call f (theta) (it was called with %d inputs)', numel (args));
end

function info = status (word, text, nrejected, s)
% info of an evaluation, with the timing of the learned law ('' under RE)
  info = struct ('status', word, 'message', text, 'nrejected', nrejected, 'timing', s.timing);
end

function [nll, info] = evaluate (args, learning, s)
% One evaluation, in one function (a sampler makes many): the model at theta,
% checked against the set-up; its RE law (or the T-map of the beliefs given) and
% the filter's inputs; the filter.
  if (numel (args) ~= 1 + learning)
    call (args, learning);
  end
  if (learning)
    gain = args{2};
    if (~ (isnumeric (gain) && isreal (gain) && isscalar (gain) && ~ isnan (gain)))
      error ('ratexmex:ratex_loglik:badInput', 'ratex_loglik: the gain must be a real scalar, not NaN (it is %s)', ...
             ratex_what (gain));
    end
  end
  try
    m = s.builder (args{1});
  catch err
    % no model at this theta (no steady state, parameters outside their
    % bounds, shock variances and correlations that make no covariance): a
    % point to move away from
    kind = regexp (err.identifier, '(?<=:)(noSteadyState|outOfBounds|badCovariance|singularCovariance)$', ...
                   'match', 'once');
    if (~ isempty (kind))
      nll = Inf;
      info = status (kind, err.message, 0, s);
      return;
    end
    rethrow (err);
  end
  % The model's shapes, values and names, against those at theta0.
  m = ratex_check_model ('ratex_loglik', m, s.ref);
  nll = Inf;
  if (learning && ~ (gain >= 0 && gain <= 1))
    info = status ('badGain', sprintf ('the gain %g is outside [0, 1]', gain), 0, s);
    return;
  end
  if (learning && s.tmap)
    % Beliefs given: the initial law of motion is their T-map, as learning_loop's.
    [T, R, ok, rc] = ratex_tmap (m, s.lrn.plm0);
    if (~ ok)
      info = status ('singularModel', sprintf (['the T-map of the initial beliefs PLM0 is singular ', ...
                                                '(A2 + A1*PLM0, reciprocal condition %.2g)'], rc), 0, s);
      return;
    end
    [P0, word, text] = ratex_core ('cov', T, R, s.crit);
  elseif (learning)
    % the RE law the beliefs start from, and its covariance, by ratex_core
    [law, P0, word, text] = ratex_core_law (m, s.crit);
    T = law.T;
    R = law.R;
  else
    % rational expectations: the solution, its covariance and the filter in one call
    c = ratex_core (m.A1, m.A2, m.A3, m.Mx, s.crit, m.Zobs, m.obs_const, m.H, s.data, s.t0);
    if (~ strcmp (c.status, 'determinate'))
      info = status (c.status, c.message, 0, s);
      return;
    end
    nll = c.nll;
    if (nargout > 1)
      info = status ('ok', '', 0, s);
    end
    return;
  end
  if (~ strcmp (word, 'ok'))
    info = status (word, text, 0, s);
    return;
  end
  if (s.square)
    Sigma = s.Sigma;
    H = diag (m.H);
  else
    [~, Sigma, H] = ratex_filter_inputs (R, m.H);
  end
  if (any (m.obs_const))
    Y = bsxfun (@minus, s.data, m.obs_const');
  else
    Y = s.data;
  end
  % The learning modules' inputs in their state order (the equations keep
  % theirs): the initial beliefs are those given, or the initial law of motion
  % (the RE law) and the regressors' unconditional second moments under it.
  % With as many observables as shocks the filter's shock loading B is R itself.
  l = s.lrn;
  o = l.order;
  if (isempty (l.PLM_R0))
    PLM_R0 = P0(l.regs, l.regs);
    rc = rcond (PLM_R0);
    if (~ (rc > 1e-14))
      info = status ('singularMoments', sprintf (['the regressors'' second moments are singular ', ...
                                                  '(reciprocal condition %.2g)'], rc), 0, s);
      return;
    end
  else
    PLM_R0 = l.PLM_R0;
  end
  To = T(o, o);
  Ro = R(o, :);
  Po = P0(o, o);
  PLM0 = To;
  if (s.tmap)
    PLM0 = l.PLM0;
  end
  if (~ isempty (l.dropped))
    % the law on the kept regressors: the same law while the dropped ones
    % stay exact combinations of them
    [PLM0, ~, share] = ratex_fold (PLM0, Po, l.kept, l.dropped);
    if (any (share > l.tol))
      [~, j] = max (share);
      info = status ('collinearityLost', sprintf (['the regressor "%s", an exact combination of the others ', ...
                                                   'at theta0, is none here (%.2g of its variance unexplained)'], ...
                                                  m.var_names{o(l.dropped(j))}, share(j)), 0, s);
      return;
    end
    X = m.A2(:, o) + m.A1(:, o) * PLM0;
    rc = rcond (X);
    if (~ (rc > 1e-14))
      info = status ('singularTmap', sprintf (['the T-map at the initial law on the kept regressors is singular ', ...
                                               '(reciprocal condition %.2g): no update would change the law'], rc), 0, s);
      return;
    end
    if (s.economy && ~ s.tmap)
      % the economy's first law is the T-map of the folded beliefs, as
      % learning_loop computes it: the RE law on its stationary distribution
      To = X \ (-m.A3(:, o));
      Ro = X \ (-m.Mx);
    end
  end
  % The economy's timing (learning_loop's): the law learned in period t moves
  % the prediction of period t+1, from the learning state states_0 = 0, the
  % economy's initial state (ratex_simulate_learning's default "X0"); T, R
  % are the T-map of PLM0 (the RE law itself for beliefs at the RE law).
  % Lagged: kalman_learning, where the law acts a period later.
  if (s.economy)
    [L, nrej] = kalman_learning_loop (Y, To, m.Zobs(:, o), Ro, Sigma, H, s.s0, Po, s.t0, m.A1(:, o), ...
                                      m.A2(:, o), m.A3(:, o), m.Mx, l.truenonzero_, l.picknonzero, double (gain), ...
                                      0, 0, PLM0, PLM_R0, l.truefwd, l.truefwds);
  else
    [L, nrej] = kalman_learning (Y, To, m.Zobs(:, o), Ro, Sigma, H, s.s0, Po, s.t0, m.A1(:, o), ...
                                 m.A2(:, o), m.A3(:, o), m.Mx, l.truenonzero_, l.picknonzero, double (gain), 0, 0, ...
                                 PLM0, PLM_R0, l.truefwd, l.truefwds);
  end
  if (L == 1e11)
    info = status ('filterBreakdown', 'a prediction-error variance fell to 1e-16 or below', nrej, s);
    return;
  end
  nll = L + s.const;
  if (nargout > 1)
    info = status ('ok', '', nrej, s);
  end
end

%!function m = ar1 (th, obs)
%! m = ratex_model (0, 1, -th(1), -th(2), "Observables", obs, "MeasurementError", 0.01 * ones (1, numel (obs)), ...
%!                  "ObsConst", 0.5 * ones (1, numel (obs)));
%!endfunction

%!function nll = exact_ar1 (y, rho, sd, h, c)
%! ## -log of the Gaussian density of y(1..T), y = c + x + u, x a stationary AR(1)
%! T = numel (y);
%! S = sd^2 / (1 - rho^2) * rho .^ abs ((1:T)' - (1:T)) + h * eye (T);
%! v = y(:) - c;
%! nll = 0.5 * (T * log (2 * pi) + log (det (S)) + v' * (S \ v));
%!endfunction

%!test  # the exact Gaussian likelihood, constant term included; later first periods condition on the earlier
%! randn ("state", 5);
%! y = 0.5 + filter (1, [1 -0.6], 0.4 * randn (8, 1)) + 0.1 * randn (8, 1);
%! f = ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y);
%! assert (f ([0.6; 0.4]), exact_ar1 (y, 0.6, 0.4, 0.01, 0.5), 1e-12);
%! [nll, info] = f ([0.3; 0.9]);
%! assert (nll, exact_ar1 (y, 0.3, 0.9, 0.01, 0.5), 1e-12);
%! assert (info.status, "ok");
%! g = ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y, "FirstPeriod", 3.7);
%! assert (g ([0.6; 0.4]), exact_ar1 (y, 0.6, 0.4, 0.01, 0.5) - exact_ar1 (y(1:2), 0.6, 0.4, 0.01, 0.5), 1e-12);
%! h = ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y, "FirstPeriod", 9);
%! assert (h ([0.6; 0.4]), 0);

%!function m = var2 (th)
%! ## x(t) = [th 0.2; -0.1 0.4] x(t-1) + [1 0; 0.3 0.8] e(t), both observed with error
%! m = ratex_model (zeros (2), eye (2), -[th 0.2; -0.1 0.4], -[1 0; 0.3 0.8], "Observables", {"x1", "x2"}, ...
%!                  "MeasurementError", [0.01 0.04], "ObsConst", [0.5 -0.2]);
%!endfunction

%!function nll = exact_var2 (y, th)
%! ## -log of the Gaussian density of the observed (not NaN) entries of y (T by 2) under var2 (th),
%! ## by their joint covariance built entry by entry
%! A = [th 0.2; -0.1 0.4];  B = [1 0; 0.3 0.8];  H = [0.01 0.04];  c = [0.5 -0.2];
%! T = rows (y);
%! P0 = reshape ((eye (4) - kron (A, A)) \ reshape (B * B', [], 1), 2, 2);
%! S = zeros (2 * T);
%! for t = 1:T
%!   for u = 1:t
%!     G = A ^ (t - u) * P0;             # cov (x(t), x(u))
%!     S(2*t-1:2*t, 2*u-1:2*u) = G;
%!     S(2*u-1:2*u, 2*t-1:2*t) = G';
%!   endfor
%! endfor
%! S += kron (eye (T), diag (H));
%! v = reshape ((y - c)', [], 1);       # period by period
%! o = ! isnan (v);
%! v = v(o);
%! S = S(o, o);
%! nll = 0.5 * (numel (v) * log (2 * pi) + log (det (S)) + v' * (S \ v));
%!endfunction

%!test  # missing values (NaN) against the joint Gaussian of the observed entries; FirstPeriod conditions on the earlier
%! randn ("state", 11);
%! y0 = [0.5 -0.2] + randn (9, 2);
%! cases = {[],                     "no NaN"
%!          [3 1; 3 2; 7 1; 7 2],   "periods 3 and 7 all missing"
%!          [1 1; 4 2; 6 1; 9 2],   "single observables in single periods"
%!          [1 1; 1 2; 2 2; 9 1; 9 2], "the first and the last period all missing, more single ones"
%!          [2 1; 5 1; 5 2; 8 2],   "single ones and a period all missing"};
%! for i = 1:rows (cases)
%!   y = y0;
%!   for j = 1:rows (cases{i, 1})
%!     y(cases{i, 1}(j, 1), cases{i, 1}(j, 2)) = NaN;
%!   endfor
%!   f = ratex_loglik (@var2, 0.5, y);
%!   for th = [0.5 0.9]
%!     want = exact_var2 (y, th);
%!     got = f (th);
%!     assert (abs (got - want) <= 1e-10 * abs (want), "%s: %.17g against %.17g", cases{i, 2}, got, want);
%!   endfor
%!   for t0 = [4 6.5]
%!     g = ratex_loglik (@var2, 0.5, y, "FirstPeriod", t0);
%!     want = exact_var2 (y, 0.7) - exact_var2 (y(1:fix (t0) - 1, :), 0.7);
%!     [nll, info] = g (0.7);
%!     assert (info.status, "ok");
%!     assert (abs (nll - want) <= 1e-10 * abs (want), "%s, FirstPeriod %g: %.17g against %.17g", cases{i, 2}, ...
%!             t0, nll, want);
%!   endfor
%! endfor

%!test  # a period with every observable missing is that period dropped from the joint density
%! randn ("state", 12);
%! y = [0.5 -0.2] + randn (6, 2);
%! z = [y(1:3, :); NaN NaN; y(4:6, :)];
%! f = ratex_loglik (@var2, 0.5, z);
%! want = exact_var2 (z, 0.6);
%! assert (f (0.6), want, 1e-10 * abs (want));
%! ## trailing periods all missing add nothing, bit for bit
%! assert (feval (ratex_loglik (@var2, 0.5, [y; NaN NaN; NaN NaN]), 0.6), feval (ratex_loglik (@var2, 0.5, y), 0.6));
%! ## every value missing: nothing observed, 0
%! assert (feval (ratex_loglik (@var2, 0.5, NaN (4, 2)), 0.6), 0);

%!test  # without NaN the value is the filter module's on the core's law plus the 2*pi terms, bit for bit
%! randn ("state", 13);
%! y = [0.5 -0.2] + randn (20, 2);
%! m = var2 (0.8);
%! for t0 = [1 5]
%!   c = ratex_core (m.A1, m.A2, m.A3, m.Mx, 1 + 1e-6, m.Zobs, m.obs_const, m.H, y, t0);
%!   L = ratex_kalman_filter (y - m.obs_const', c.T, m.Zobs, c.R, eye (2), diag (m.H), zeros (2, 1), c.P0, t0);
%!   assert (c.nll, L + 0.5 * (20 - t0 + 1) * 2 * log (2 * pi));
%!   assert (feval (ratex_loglik (@var2, 0.5, y, "FirstPeriod", t0), 0.8), c.nll);
%! endfor

%!test  # missing values under learning are an error at set-up, in both timings; Inf is an error
%! b = @(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th 0; 0 0], [-1; 0], "Observables", {"x2"});
%! y = [0.1; NaN; 0.3; -0.2];
%! for timing = {"economy", "lagged"}
%!   try
%!     ratex_loglik (b, 0.5, y, "Learning", {}, "Timing", timing{1});
%!     error ("no error under learning (%s)", timing{1});
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_loglik:badInput");
%!     assert (! isempty (strfind (err.message, "supported under rational expectations only")), err.message);
%!   end_try_catch
%! endfor
%! f = ratex_loglik (b, 0.5, y);         # under RE the same data are fine
%! assert (isfinite (f (0.5)));
%! for bad = {[0.1; Inf; 0.3], [NaN; -Inf; 0.3]}
%!   try
%!     ratex_loglik (b, 0.5, bad{1});
%!     error ("no error for Inf data");
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_loglik:badInput");
%!     assert (! isempty (strfind (err.message, "data has Inf entries")), err.message);
%!   end_try_catch
%! endfor

%!test  # data columns named: put into the model's order of observables
%! b = @(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th(1) 0; 0 0], [-1 0; 0 -0.2], "VarNames", {"a", "c"}, ...
%!                        "Observables", {"c", "a"}, "MeasurementError", [0.1 0.2]);
%! randn ("state", 2);
%! Y = randn (30, 2);                    # columns c, a
%! f = ratex_loglik (b, 0.5, Y);
%! g = ratex_loglik (b, 0.5, Y(:, [2 1]), "DataNames", {"a", "c"});
%! assert (g (0.7), f (0.7));

%!function m = fails_above (th, id)
%! ## a builder that finds no model for th(1) > 0.9 (as a Dynare builder without a steady state)
%! if (th(1) > 0.9)
%!   error (id, "no model at rho = %g", th(1));
%! endif
%! m = ar1 (th, {"x1"});
%!endfunction

%!test  # a builder without a model at theta: Inf and its message; any other builder error is raised
%! y = randn (20, 1);
%! f = ratex_loglik (@(th) fails_above (th, "mymodel:noSteadyState"), [0.5; 1], y);
%! [nll, info] = f ([0.95; 1]);
%! assert (nll, Inf);
%! assert (info.status, "noSteadyState");
%! assert (info.message, "no model at rho = 0.95");
%! assert (isfinite (f ([0.5; 1])));
%! g = ratex_loglik (@(th) fails_above (th, "mymodel:broken"), [0.5; 1], y);
%! try
%!   g ([0.95; 1]);
%!   error ("no error");
%! catch err
%!   assert (err.identifier, "mymodel:broken");
%! end_try_catch

%!function m = changed (th, how)
%! ## a two-variable model at th, changed (away from th = 0.5) as the builder of a user might
%! m = ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th 0; 0 0], [-1 0; 0 -0.2], "VarNames", {"a", "c"}, ...
%!                  "Observables", {"c", "a"}, "MeasurementError", [0.1 0.2], "ObsConst", [1 2]);
%! if (th ~= 0.5)
%!   m = how (m);
%! endif
%!endfunction

%!function m = setfield_at (m, field, value)
%! m.(field) = value;
%!endfunction

%!test  # every model the builder gives is checked: other forms of the same model give its likelihood, the rest errors
%! randn ("state", 4);
%! Y = randn (25, 2);
%! f = ratex_loglik (@(th) changed (th, @(m) m), 0.5, Y);
%! same = {@(m) setfield_at (m, "H", m.H'), @(m) setfield_at (m, "obs_const", m.obs_const'), ...
%!         @(m) setfield_at (setfield_at (m, "H", m.H'), "obs_const", m.obs_const'), ...
%!         @(m) setfield_at (m, "A2", sparse (m.A2)), @(m) setfield_at (m, "Zobs", logical (m.Zobs)), ...
%!         @(m) setfield_at (m, "A1", single (m.A1)), @(m) setfield_at (m, "var_names", m.var_names'), ...
%!         @(m) setfield_at (m, "extra", 1), @(m) orderfields (m)};
%! for i = 1:numel (same)
%!   g = ratex_loglik (@(th) changed (th, same{i}), 0.5, Y);
%!   assert (abs (g (0.7) - f (0.7)) <= 1e-12 * abs (f (0.7)), "case %d: %.15g, not %.15g", i, g (0.7), f (0.7));
%! endfor
%! bad = {@(m) setfield_at (m, "A3", [NaN 0; 0 0]),              "A3 has NaN or Inf"
%!        @(m) setfield_at (m, "Mx", m.Mx + 1i),                 "Mx must be real"
%!        @(m) setfield_at (m, "H", -m.H),                       "must not be negative"
%!        @(m) setfield_at (m, "H", [m.H; 0.1]),                 "H must hold 2 values"
%!        @(m) setfield_at (m, "obs_const", [1 2; 3 4]),         "obs_const must hold 2 values"
%!        @(m) setfield_at (m, "A1", cat (3, m.A1, m.A1)),       "A1 must be a numeric matrix"
%!        @(m) setfield_at (m, "Zobs", m.Zobs(1, :)),            "H must hold 1 values"
%!        @(m) setfield_at (m, "name", 3),                       "name must be a char row"
%!        @(m) rmfield (m, "H"),                                 "no field H"
%!        @(m) [m, m],                                           "one struct"
%!        @(m) setfield_at (m, "var_names", m.var_names([2 1])), "other variables"
%!        @(m) setfield_at (m, "obs_names", {"a"; "c"}),         "other variables"
%!        @(m) setfield_at (m, "shock_names", {"e1"}),           "2 shocks and 2 observables, but 2, 1 and 2 names"
%!        @(m) setfield_at (m, "var_names", {"a"; "c"; "e"}),    "but 3, 2 and 2 names"};
%! for i = 1:rows (bad)
%!   g = ratex_loglik (@(th) changed (th, bad{i, 1}), 0.5, Y);
%!   try
%!     g (0.7);
%!     error ("no error for case %d (%s)", i, bad{i, 2});
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_loglik:badInput");
%!     assert (! isempty (strfind (err.message, bad{i, 2})), "case %d: %s", i, err.message);
%!   end_try_catch
%! endfor

%!test  # parameters without a likelihood: Inf and the reason
%! y = randn (20, 1);
%! f = ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y);
%! cases = {[1.2; 1], "noStableSolution"; [1; 1], "nonStationary"};
%! for i = 1:rows (cases)
%!   [nll, info] = f (cases{i, 1});
%!   assert (nll, Inf);
%!   assert (info.status, cases{i, 2});
%!   assert (! isempty (info.message));
%! endfor
%! ## an observable without variance: the filter breaks down
%! b = @(th) ratex_model (0, 1, -th, 0, "Observables", {"x1"});
%! [nll, info] = feval (ratex_loglik (b, 0.5, y), 0.5);
%! assert (nll, Inf);
%! assert (info.status, "filterBreakdown");

%!test  # learning at gain 0 keeps the RE law: the RE likelihood, in either timing; a gain outside [0, 1] has none
%! b = @(th) ratex_model ([0 0; 0 -0.9], [1 0; -1 1], [-th 0; 0 0], [-1; 0], "VarNames", {"a", "c"}, ...
%!                        "Observables", {"c"}, "MeasurementError", 0.05);
%! randn ("state", 9);
%! y = randn (60, 1);
%! f = ratex_loglik (b, 0.5, y);
%! [~, info] = f (0.6);
%! assert (info.timing, "");
%! for timing = {{}, {"Timing", "economy"}, {"Timing", "lagged"}}
%!   g = ratex_loglik (b, 0.5, y, "Learning", {"Learned", {"c"}, "Regressors", {"a"}}, timing{1}{:});
%!   assert (g (0.6, 0), f (0.6), 1e-10 * abs (f (0.6)));
%!   [L, info] = g (0.6, 0.05);
%!   assert (isfinite (L) && abs (L - f (0.6)) > 1e-6);
%!   assert (info.status, "ok");
%!   [L, info] = g (0.6, 1.5);
%!   assert (L, Inf);
%!   assert (info.status, "badGain");
%!   [L, info] = g (1.5, 0.05);
%!   assert (info.status, "noStableSolution");
%! endfor
%! assert (info.timing, "lagged");

%!function m = both_shocked (th, order)
%! ## a(t) = th*a(t-1) + e_a(t),  c(t) = 0.5*E c(t+1) + 0.3*c(t-1) + a(t) + 0.5*e_c(t), both
%! ## observed without measurement error; order: the variables in that order (by name)
%! A1 = [0 0; 0 -0.5];  A2 = [1 0; -1 1];  A3 = [-th 0; 0 -0.3];  Mx = [-1 0; 0 -0.5];
%! names = {"a", "c"};
%! [~, p] = ismember (order, names);
%! m = ratex_model (A1(p, p), A2(p, p), A3(p, p), Mx(p, :), "VarNames", names(p), "ShockNames", {"e_a", "e_c"}, ...
%!                  "Observables", {"c", "a"}, "MeasurementError", [0 0], "ObsConst", [1 -2]);
%!endfunction

%!test  # data of ratex_simulate_learning, every state observed: the exact likelihood of the economy's shocks
%! ## The first period reveals the state (Z invertible, no measurement error), so from
%! ## period 2 on the default likelihood is that of the economy's shocks e(t) under the
%! ## law R(t) of the beliefs in force (the T-map of those after period t-1):
%! ##   sum over t >= 2 of  log (2*pi) + log |det R(t)| + e(t)'*e(t)/2   (Z a permutation),
%! ## flagged periods (their updates discarded) included. Under "lagged" the law acts a
%! ## period later: another likelihood. Period 1 adds the density of x(1) under the
%! ## unconditional distribution of the first law, the T-map of the initial beliefs (the
%! ## RE law, or beliefs of one's own: c expected at 0 next period, in both functions).
%! th = 0.8;  ntime = 300;  flagged = 0;
%! for c = {{"a", "c"}, 0.02, 1, false; {"c", "a"}, 0.02, 1, false; {"a", "c"}, 0.1, 2, false; ...
%!          {"c", "a"}, 0, 3, false; {"c", "a"}, 0.4, 5, false; {"a", "c"}, 0.25, 7, false; ...
%!          {"c", "a"}, 0.05, 8, true; {"a", "c"}, 0, 9, true}'
%!   [order, gain, seed, own] = deal (c{:});
%!   m = both_shocked (th, order);
%!   lrn = ratex_learning (m, "Learned", {"c"}, "LearnedShocks", {"a"});   # regressors a and c
%!   plm = lrn.PLM0;
%!   beliefs = {};
%!   if (own)
%!     plm(strcmp (m.var_names, "c"), :) = 0;
%!     beliefs = {"PLM0", plm, "PLM_R0", lrn.PLM_R0};
%!   endif
%!   sim = ratex_simulate_learning (lrn, ntime, "Gain", gain, "Seed", seed, "MeasurementError", false, beliefs{:});
%!   [~, rc] = ismember (sim.record, m.var_names);
%!   M = -(m.A2 + m.A1 * plm);
%!   T0 = M \ m.A3;  R0 = M \ m.Mx;
%!   P0 = reshape ((eye (4) - kron (T0, T0)) \ reshape (R0 * R0', [], 1), 2, 2);
%!   x1 = sim.x(1, :)';
%!   L1x = log (2 * pi) + 0.5 * log (det (P0)) + 0.5 * x1' * (P0 \ x1);
%!   Lx = 0;
%!   for t = 2:ntime
%!     plm(sub2ind ([2 2], rc(:, 1), rc(:, 2))) = sim.path(t - 1, :);
%!     R = (-(m.A2 + m.A1 * plm)) \ m.Mx;
%!     Lx += log (2 * pi) + log (abs (det (R))) + 0.5 * sim.e(t, :) * sim.e(t, :)';
%!   endfor
%!   f = ratex_loglik (@(t) both_shocked (t, order), th, sim.y, "Learning", lrn, "FirstPeriod", 2, beliefs{:});
%!   [L, info] = f (th, gain);
%!   assert (info.status, "ok");
%!   assert (abs (L - Lx) <= 1e-11 * abs (Lx), "%s first, gain %g: %.15g vs %.15g", order{1}, gain, L, Lx);
%!   assert (info.nrejected, sim.nflagged);
%!   assert (info.timing, "economy");
%!   f1 = ratex_loglik (@(t) both_shocked (t, order), th, sim.y, "Learning", lrn, beliefs{:});
%!   assert (abs (f1 (th, gain) - L - L1x) <= 1e-11 * abs (Lx));
%!   flagged += sim.nflagged;
%!   if (gain > 0)
%!     g = ratex_loglik (@(t) both_shocked (t, order), th, sim.y, "Learning", lrn, "FirstPeriod", 2, ...
%!                       "Timing", "lagged", beliefs{:});
%!     assert (abs (g (th, gain) - Lx) > 1e-4 * abs (Lx));
%!   endif
%! endfor
%! assert (flagged > 0);

%!function m = driven (th)
%! ## a(t) = th*a(t-1) + e(t),  c(t) = 0.9*E c(t+1) + a(t), c observed
%! m = ratex_model ([0 0; 0 -0.9], [1 0; -1 1], [-th 0; 0 0], [-1; 0], "VarNames", {"a", "c"}, ...
%!                  "Observables", {"c"}, "MeasurementError", 0.05);
%!endfunction

%!function nll = fixed_law (y, m, T, R)
%! ## -log L of y under the law x(t) = T*x(t-1) + R*e(t), from its unconditional distribution
%! n = rows (T);
%! P0 = reshape ((eye (n^2) - kron (T, T)) \ reshape (R * R', [], 1), n, n);
%! nll = ratex_kalman_filter (y, T, m.Zobs, R, eye (columns (R)), diag (m.H), zeros (n, 1), P0, 1) + ...
%!       0.5 * numel (y) * log (2 * pi);
%!endfunction

%!test  # beliefs given: at gain 0 they stay, and the law is their T-map at theta; the RE ones give the default
%! randn ("state", 3);
%! y = randn (40, 1);
%! roles = {"Learned", {"c"}, "Regressors", {"a"}};
%! lrn = ratex_learning (driven (0.5), roles{:});
%! plm0 = [0.5 0; 1.2 0];                # c(t+1) expected 1.2*a(t) (the RE law: 0.5/(1-0.45))
%! f = ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM0", plm0);
%! for th = [0.3 0.5 0.7]
%!   m = driven (th);
%!   X = m.A2 + m.A1 * plm0;             # the T-map M = -X
%!   assert (f (th, 0), fixed_law (y, m, X \ (-m.A3), X \ (-m.Mx)), 1e-10 * abs (f (th, 0)));
%! endfor
%! ## the beliefs of the RE law at theta0 and its moments: the default there, at any gain
%! g = ratex_loglik (@driven, 0.5, y, "Learning", lrn);
%! h = ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM0", lrn.PLM0, "PLM_R0", lrn.PLM_R0);
%! r = ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM_R0", lrn.PLM_R0);
%! assert ([h(0.5, 0.05), r(0.5, 0.05)], g (0.5, 0.05) * [1 1], 1e-12 * abs (g (0.5, 0.05)));
%! assert (abs (h (0.7, 0.05) - g (0.7, 0.05)) > 1e-6);
%! assert (abs (r (0.7, 0.05) - g (0.7, 0.05)) > 1e-6);
%! assert (abs (r (0.5, 0.05) - feval (ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM_R0", 2 * lrn.PLM_R0), ...
%!                                     0.5, 0.05)) > 1e-6);
%! ## an edited set-up is taken when the option says what to use
%! lrn.PLM0 = plm0;
%! assert (feval (ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM0", plm0), 0.6, 0.05), f (0.6, 0.05));
%! ## beliefs without a law: a T-map that is singular, or not stationary
%! cases = {[0.5 0; 0 1/0.9], 0.5, "singularModel"; [0.5 0; 1.2 0], 1, "nonStationary"};
%! for i = 1:rows (cases)
%!   [nll, info] = feval (ratex_loglik (@driven, 0.5, y, "Learning", roles, "PLM0", cases{i, 1}), cases{i, 2}, 0.05);
%!   assert (nll, Inf);
%!   assert (info.status, cases{i, 3});
%! endfor

%!test  # one state unobserved, measurement error: the default is kalman_learning_loop, "lagged" kalman_learning, on the layer's inputs
%! ## the states in the modules' order (lrn.order), the filter from the unconditional
%! ## distribution of the RE law, the learning state from 0, the regressors' moments under it
%! m = driven (0.6);
%! lrn = ratex_learning (m, "Learned", {"c"}, "Regressors", {"a"});
%! sim = ratex_simulate_learning (lrn, 150, "Gain", 0.05, "Seed", 4);
%! ss = ratex_statespace (m);
%! o = lrn.order;  regs = o(1:numel (lrn.truenonzero_));
%! in = {sim.y - m.obs_const', ss.A(o, o), ss.Z(:, o), ss.B(o, :), ss.Sigma, ss.H, zeros(2, 1), ss.P0(o, o), 3, ...
%!       m.A1(:, o), m.A2(:, o), m.A3(:, o), m.Mx, lrn.truenonzero_, lrn.picknonzero, 0.05, 0, 0, ss.A(o, o), ...
%!       ss.P0(regs, regs), lrn.truefwd, lrn.truefwds};
%! const = 0.5 * 148 * log (2 * pi);
%! for timing = {"economy", @kalman_learning_loop; "lagged", @kalman_learning}'
%!   f = ratex_loglik (@driven, 0.6, sim.y, "Learning", lrn, "Timing", timing{1}, "FirstPeriod", 3);
%!   [L, nrej] = timing{2} (in{:});
%!   [nll, info] = f (0.6, 0.05);
%!   assert (nll, L + const, 1e-12 * abs (L));
%!   assert (info.nrejected, nrej);
%! endfor

%!test  # "Timing": its values, in any case (anything else is an error: the test of the errors below)
%! y = randn (20, 1);
%! roles = {"Learned", {"c"}, "Regressors", {"a"}};
%! e = ratex_loglik (@driven, 0.5, y, "Learning", roles);
%! for t = {"Economy", "ECONOMY", []}
%!   assert (feval (ratex_loglik (@driven, 0.5, y, "Learning", roles, "Timing", t{1}), 0.5, 0.05), e (0.5, 0.05));
%! endfor
%! [~, info] = feval (ratex_loglik (@driven, 0.5, y, "Learning", roles, "timing", "Lagged"), 0.5, 0.05);
%! assert (info.timing, "lagged");

%!test  # the calls of f, the gain, the beliefs and the learning set-up: errors that say what is wrong
%! y = randn (10, 1);
%! lrn = ratex_learning (driven (0.5), "Learned", {"c"}, "Regressors", {"a"});
%! re = ratex_loglik (@driven, 0.5, y);
%! fl = ratex_loglik (@driven, 0.5, y, "Learning", lrn);
%! edited = {setfield(lrn, "PLM0", [0.5 0; 1 0]), setfield(lrn, "PLM_R0", 2 * lrn.PLM_R0), rmfield(lrn, "sol")};
%! cases = {@() fl (0.5, "a"),                   "the gain must be a real scalar, not NaN (it is a 1 by 1 char)"
%!          @() fl (0.5, [0.1 0.2]),             "the gain must be a real scalar, not NaN (it is a 1 by 2 double)"
%!          @() fl (0.5, 0.02 + 1i),             "the gain must be a real scalar, not NaN (it is complex)"
%!          @() fl (0.5, []),                    "the gain must be a real scalar, not NaN (it is an empty 0 by 0 double)"
%!          @() fl (0.5, {0.02}),                "the gain must be a real scalar, not NaN (it is a 1 by 1 cell)"
%!          @() fl (0.5, NaN),                   "the gain must be a real scalar, not NaN (it is NaN)"
%!          @() fl (0.5),                        "the gain is missing: under learning call f (theta, gain)"
%!          @() fl (0.5, 0.1, 2),                "call f (theta, gain) under learning (it was called with 3 inputs)"
%!          @() re (0.5, 0.1),                   "f was made without \"Learning\" and takes no gain"
%!          @() re (),                           "call f (theta) (it was called with 0 inputs)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM0", 1), ...
%!             "\"PLM0\" must be a real finite 2 by 2 matrix, the initial beliefs in the order of the variables (a, c) (it is a 1 by 1 double)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM0", [NaN 0; 0 0]), "(it is 2 by 2 with NaN or Inf entries)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM_R0", [1 2]), ...
%!             "\"PLM_R0\" must be a real finite 1 by 1 matrix, the second moments of the regressors (a) (it is a 1 by 2 double)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM_R0", -1), "\"PLM_R0\" must be positive definite"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "PLM_R0", 0), "\"PLM_R0\" must be positive definite"
%!          @() ratex_loglik (@driven, 0.5, y, "PLM0", eye (2)), "\"PLM0\" and \"PLM_R0\" are initial beliefs of learning: give \"Learning\" too"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", edited{1}), "PLM0 was changed (it is not the RE law lrn.sol.T)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", edited{2}), "PLM_R0 was changed"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", edited{3}), "\"Learning\" must be a learning set-up of ratex_learning (it has no field sol)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", 1), "\"Learning\" must be a set-up of ratex_learning or a cell array of its options (it is a 1 by 1 double)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", "lag"), "\"Timing\" must be \"economy\" (the default"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", "lag"), ...
%!             "or \"lagged\" (it acts a period later; kalman_learning) (it is \"lag\")"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", ""), "\"Timing\" must be \"economy\" (the default"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", ""), "(it is an empty 0 by 0 char)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", 1), "(it is a 1 by 1 double)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", {"lagged"}), "(it is a 1 by 1 cell)"
%!          @() ratex_loglik (@driven, 0.5, y, "Learning", lrn, "Timing", ["lagged"; "lagged"]), "(it is a 2 by 6 char)"
%!          @() ratex_loglik (@driven, 0.5, y, "Timing", "lagged"), "\"Timing\" is that of the learned law: give \"Learning\" too"};
%! for i = 1:rows (cases)
%!   try
%!     cases{i, 1} ();
%!     error ("no error for case %d (%s)", i, cases{i, 2});
%!   catch err
%!     assert (err.identifier, "ratexmex:ratex_loglik:badInput");
%!     assert (! isempty (strfind (err.message, cases{i, 2})), "case %d: %s", i, err.message);
%!   end_try_catch
%! endfor

%!shared y
%! y = randn (10, 1);
%!error id=ratexmex:ratex_loglik:nargs ratex_loglik (@(th) ar1 (th, {"x1"}), 1)
%!error <builder must be a function handle> ratex_loglik (1, [0.5; 1], y)
%!error <builder \(theta0\) failed> ratex_loglik (@(th) ar1 (th(3), {"x1"}), [0.5; 1], y)
%!error id=ratexmex:ratex_loglik:noObservables ratex_loglik (@(th) ar1 (th, {}), [0.5; 1], y)
%!error <one column per observable> ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], [y y])
%!error <data has Inf entries> ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], [Inf; y])
%!error id=ratexmex:ratex_loglik:notFound ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y, "DataNames", {"q"})
%!error <"FirstPeriod" must be> ratex_loglik (@(th) ar1 (th, {"x1"}), [0.5; 1], y, "FirstPeriod", NaN)
%!error <other variables> feval (ratex_loglik (@(th) ratex_model (0, 1, -0.5, 1, "VarNames", {sprintf("v%d", th)}, "Observables", {sprintf("v%d", th)}), 1, y), 2)
%!error id=ratexmex:ratex_loglik:obsShockCount ratex_loglik (@(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th 0; 0 0], [-1 1; 0 0], "Observables", {"x2"}), 0.5, y, "Learning", {"Learned", {"x2"}})
%!error <the gain must be a real scalar> feval (ratex_loglik (@(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th 0; 0 0], [-1; 0], "Observables", {"x2"}), 0.5, y, "Learning", {}), 0.5, [])
%!error <the gain must be a real scalar> feval (ratex_loglik (@(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th 0; 0 0], [-1; 0], "Observables", {"x2"}), 0.5, y, "Learning", {}), 0.5, NaN)
