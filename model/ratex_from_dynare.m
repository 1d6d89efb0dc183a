function [m, build, theta0] = ratex_from_dynare (M_, oo_, options_, names)
%RATEX_FROM_DYNARE  The model form of a Dynare model, and a builder for estimating it.
%   m = ratex_from_dynare (M_, oo_, options_)
%   [m, build, theta0] = ratex_from_dynare (M_, oo_, options_, names)
%
%   After "dynare model.mod" (Dynare 5.x, a .mod file with a stochastic
%   command such as stoch_simul or estimation), one call turns Dynare's M_,
%   oo_ and options_ into the model form of ratex_model,
%       A1*E x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0,   e(t) ~ N(0, I)
%       y(t) = obs_const + Zobs*x(t) + u(t),             u(t) ~ N(0, diag(H))
%   the first-order approximation of the model at its steady state:
%     - A1, A2, A3 and the shock loading are the columns of the Jacobian of
%       Dynare's generated dynamic model (+<M_.fname>/dynamic.m) at the
%       steady state (oo_.dr.ys after stoch_simul, else oo_.steady_state
%       after steady), with the parameters M_.params, read
%       through M_.lead_lag_incidence (leads into A1, current values into A2,
%       lags into A3, exogenous variables into the shock loading);
%     - the variables x are M_.endo_names in Dynare's declaration order, the
%       auxiliary variables that Dynare adds for leads and lags beyond one and
%       for lagged or led exogenous variables (M_.aux_vars) among them, at the
%       end; the shocks are M_.exo_names;
%     - the shock covariance M_.Sigma_e is folded into Mx, so that e is
%       standard normal: Mx = (Jacobian of the shocks)*L with L*L' = M_.Sigma_e;
%       L is diagonal (the standard deviations) when M_.Sigma_e is, else its
%       lower Cholesky factor (e(i) is then the part of shock i independent
%       of the shocks declared before it). Shocks of variance zero are left
%       out (unless names estimates their standard deviation); a singular
%       M_.Sigma_e with correlations is refused, and so is (badCovariance)
%       an M_.Sigma_e or M_.H with NaN or Inf, a negative variance, entries
%       (i,j) and (j,i) that differ, or that is not positive semi-definite;
%     - the observables are options_.varobs, their measurement-error variances
%       the diagonal of M_.H (zeros when there is none), and obs_const the
%       steady state of the observed variables, which Dynare's likelihood
%       subtracts from the data. A .mod file without varobs gives a model
%       without observables: ratex_solve, ratex_irf and ratex_simulate take
%       it; the likelihood (ratex_loglik) needs the observables, and so a
%       varobs statement;
%     - the name is M_.fname.
%   Dynare's generated files (the folder +<M_.fname> beside the .mod file)
%   must be on the path: call ratex_from_dynare and the builder from the
%   folder of the .mod file, or add that folder to the path.
%
%   With names, it also returns a builder for estimation: build (theta) is
%   the model struct at new values theta of the named parameters, with the
%   steady state re-evaluated by Dynare's evaluate_steady_state (a
%   steady_state_model block, a steady-state file or Dynare's solver, as
%   Dynare does; parameters that the block sets are updated) and the
%   Jacobian re-evaluated there. Everything that does not change with theta
%   (index lists, the positions in the Jacobian, the observables, and the
%   Jacobian itself when only standard deviations and correlations are
%   named) is set up once, in this call. build can be handed to
%   ratex_loglik, to fminsearch or to a sampler. It is the handle
%   @(theta) ratex_from_dynare (setup, theta) of plain data (M_, oo_ and
%   options_ without their dates and dseries objects, which the steady state
%   does not use), so it also travels to other processes, such as parcases'
%   workers: give them this folder, Dynare's matlab folder (for
%   evaluate_steady_state) and the folder that holds +<M_.fname> on their
%   path (parcases' "Path"). At a theta where the model has no steady state
%   build raises noSteadyState, which ratex_loglik turns into nll = Inf (with
%   info.status "noSteadyState"), so an optimiser or a sampler moves away.
%   So it is at a theta outside the bounds of estim_params_ (outOfBounds), a
%   correlation outside [-1, 1] or standard deviations and correlations that
%   make a covariance that is not positive semi-definite (badCovariance), or
%   a singular one with correlations (singularCovariance): each an error of
%   build, and nll = Inf with that info.status in ratex_loglik, as Dynare's
%   estimation gives an infinite -log L there.
%
%   Inputs
%     M_, oo_, options_  Dynare's global structures after dynare model.mod
%                (global M_ oo_ options_ to reach them from a function).
%     names      (optional) what theta holds, one entry per element: a cell
%                array of
%                  'kappa'             a parameter of M_.param_names
%                  'stderr e_g'        the standard deviation of a shock
%                  'stderr y'          the standard deviation of the
%                                      measurement error of an observable
%                  'corr e_g, e_u'     the correlation of two shocks
%                or Dynare's estim_params_ (after an estimated_params block),
%                for theta in Dynare's order (that of its xparam1: standard
%                deviations of shocks, of measurement errors, correlations of
%                shocks, parameters), with the bounds of Dynare's estimation:
%                those of the estimated_params block (correlations within
%                [-1, 1]) and, when priors are declared, within the prior
%                bounds at options_.prior_trunc (Dynare's set_prior and
%                prior_bounds compute both). As in Dynare's estimation, a
%                standard deviation enters squared (its sign does not matter),
%                and when one changes, a correlation of the shocks block
%                (corr e, u = r) stays the same correlation, while a covariance
%                of the shocks block (var e, u = c) stays the same covariance
%                (unless 'corr e, u' is named).
%
%   Outputs
%     m          the model struct (ratex_model) at M_.params and its
%                steady state in oo_.
%     build      function handle: build (theta) is the model struct at theta
%                (a real vector with one finite element per name).
%     theta0     the values of the named quantities in M_ (parameters,
%                standard deviations from M_.Sigma_e and M_.H, correlations;
%                for a covariance of the shocks block, the correlation it
%                amounts to), so that build (theta0) is m (when theta0 is
%                within the bounds of estim_params_).
%
%   Not expressible in the model form, and refused: Dynare versions other
%   than 5.x; model(block), bytecode; the loglinear and prefilter options
%   (options_.block, bytecode, loglinear, prefilter: logical, as Dynare's
%   driver writes them, or numbers); occasionally binding constraints (an
%   occbin_constraints block, M_.occbin); observation trends; varexo_det;
%   leads or lags of more than one period
%   that Dynare has not replaced by auxiliary variables (it replaces them in
%   a .mod file with a stochastic command); correlated measurement errors.
%   The form is always the first-order approximation, whatever order
%   stoch_simul was given; the initial state covariance of the likelihood is
%   the unconditional one (Dynare's lik_init=1).
%
%   Errors (identifiers ratexmex:ratex_from_dynare:<kind>):
%     nargs          a wrong number of inputs or outputs (build needs names)
%     badInput       inputs that are not Dynare's structures, names that are
%                    no cell array of strings or are given twice, an
%                    estim_params_ without valid bounds, a theta of the wrong
%                    size or with non-finite elements
%     notFound       a name that is no parameter, shock or observable; an
%                    observable that is no endogenous variable; Dynare's
%                    generated files not on the path
%     unsupported    a model or an option the form cannot hold (above)
%     noSteadyState  oo_ holds no steady state at M_.params
%                    (the residuals of Dynare's static model exceed
%                    options_.solve_tolf: run steady, or stoch_simul, after
%                    changing a parameter), or no steady state at theta
%     nonFinite      a non-finite Jacobian at the steady state
%     badCovariance  an M_.Sigma_e or M_.H with NaN or Inf, a negative
%                    variance, asymmetric or not positive semi-definite; at
%                    theta, a correlation outside [-1, 1] or a shock
%                    covariance that is not positive semi-definite
%     singularCovariance  a singular shock covariance with correlations
%     outOfBounds    (build) a theta outside the bounds of estim_params_: the
%                    message names the element, its value and its bounds
%
%   Example (Dynare installed: Debian's package puts dynare on Octave's path):
%     p0 = path ();                            % dynare adds its folders to it
%     d = tempname ();  mkdir (d);  old = cd (d);
%     fid = fopen ('ar.mod', 'w');
%     fprintf (fid, 'var x y; varexo e; parameters rho; rho = 0.9;\n');
%     fprintf (fid, 'model(linear); x = rho*x(-1) + e; y = 0.5*y(+1) + x; end;\n');
%     fprintf (fid, 'shocks; var e; stderr 0.1; end; varobs y;\n');
%     fprintf (fid, 'stoch_simul(order=1, irf=0, noprint, nograph);\n');
%     fclose (fid);
%     evalc ('dynare ar noclearall');         % Dynare's screen output aside
%     global M_ oo_ options_
%     [m, build, theta0] = ratex_from_dynare (M_, oo_, options_, {'rho', 'stderr e'});
%     m.A3                                    % -rho in the row of x
%     m2 = build ([0.8; 0.2]);                % rho = 0.8, std(e) = 0.2
%     m2.Mx                                   % -0.2 in the row of x
%     cd (old);  rmdir (d, 's');  path (p0);
%
%   See also ratex_model, ratex_solve, ratex_loglik.

% SPDX-License-Identifier: BSD-3-Clause

  if (nargin == 2 && isstruct (M_) && isfield (M_, 'ratex_from_dynare_setup'))
    % the builder: ratex_from_dynare (setup, theta)
    m = build_model (oo_, M_);
    return;
  end
  if (nargin < 3 || nargin > 4)
    error ('ratexmex:ratex_from_dynare:nargs', ...
           'ratex_from_dynare: needs 3 or 4 inputs (M_, oo_, options_[, names])');
  end
  if (nargout > 1 && nargin < 4)
    error ('ratexmex:ratex_from_dynare:nargs', ...
           'ratex_from_dynare: the builder needs names, the 4th input');
  end
  S = setup_model (M_, oo_, options_);
  if (nargin < 4)
    names = {};
  end
  [S, theta0] = setup_theta (S, names, M_);
  S.L = shock_factor (S, S.Sigma);
  m = assemble (S, S.g1, S.ys, S.L, S.Hvar);
  % The builder fills the numbers of this checked struct: the names, sizes and
  % the observation matrix stay as they are.
  S.template = m;
  if (nargout > 1)
    % A handle to this file's entry, not to a subfunction, with plain data
    % alone: it travels to other processes (parcases' workers).
    S.ratex_from_dynare_setup = true;
    build = @(theta) ratex_from_dynare (S, theta);
  end
end

function S = setup_model (M_, oo_, options_)
% The fixed part: checks, positions in the Jacobian, the observables, and the
% Jacobian at the steady state of M_ and oo_.
  if (~ (isstruct (M_) && isscalar (M_) && isstruct (oo_) && isscalar (oo_) ...
         && isstruct (options_) && isscalar (options_)))
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: M_, oo_ and options_ must be Dynare''s structures (after dynare model.mod)');
  end
  need = {'M_', M_, {'fname', 'dynare_version', 'lead_lag_incidence', 'endo_names', 'exo_names', ...
                     'endo_nbr', 'exo_nbr', 'exo_det_nbr', 'params', 'param_names', 'Sigma_e', 'H', ...
                     'maximum_lag', 'maximum_lead', 'maximum_exo_lag', 'maximum_exo_lead'}; ...
          'oo_', oo_, {'steady_state', 'exo_steady_state'}; ...
          'options_', options_, {'solve_tolf', 'loglinear'}};
  for i = 1:size (need, 1)
    missing = need{i, 3}(~ isfield (need{i, 2}, need{i, 3}));
    if (~ isempty (missing))
      error ('ratexmex:ratex_from_dynare:badInput', ...
             'ratex_from_dynare: %s has no field %s: not Dynare''s %s after dynare model.mod', ...
             need{i, 1}, strjoin (missing, ', '), need{i, 1});
    end
  end

  % What the form cannot hold.
  v = M_.dynare_version;
  if (~ ischar (v) || ~ strcmp (strtok (v, '.-'), '5'))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: M_ comes from Dynare %s; Dynare 5.x is needed', num2str (v));
  end
  % Dynare's driver writes these flags as logicals, older code and users as
  % numbers: any class, set when nonzero; checked before anything reads the
  % model (Dynare's generated files differ under block and bytecode).
  opts = {'block', 'model(block)'; 'bytecode', 'bytecode'; 'loglinear', 'the loglinear option'; ...
          'prefilter', 'the prefilter option (demeaned data)'};
  for i = 1:size (opts, 1)
    if (~ isfield (options_, opts{i, 1}))
      continue;
    end
    v = options_.(opts{i, 1});
    if (~ (isnumeric (v) || islogical (v)))
      error ('ratexmex:ratex_from_dynare:badInput', ...
             'ratex_from_dynare: options_.%s must be a logical or numeric flag, not a %s', opts{i, 1}, class (v));
    end
    if (any (v(:) ~= 0))
      error ('ratexmex:ratex_from_dynare:unsupported', ...
             'ratex_from_dynare: %s (options_.%s) is not supported', opts{i, 2}, opts{i, 1});
    end
  end
  % An occbin_constraints block: Dynare writes M_.occbin (the number of
  % constraints, and in pswitch the parameters occbin_<name>_bind).
  if (isfield (M_, 'occbin') && ~ isempty (M_.occbin))
    [nc, cnames] = occbin_constraints (M_);
    if (nc ~= 0)
      error ('ratexmex:ratex_from_dynare:unsupported', ...
             ['ratex_from_dynare: occasionally binding constraints (occbin_constraints, M_.occbin: %s) ' ...
              'are not supported: the form is the model linearised at its steady state, with no regimes'], ...
             cnames);
    end
  end
  if (isfield (options_, 'trend_coeffs') && ~ isempty (options_.trend_coeffs))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: observation trends (options_.trend_coeffs) are not supported');
  end
  if (M_.exo_det_nbr > 0)
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: deterministic exogenous variables (varexo_det, M_.exo_det_nbr = %d) are not supported', ...
           M_.exo_det_nbr);
  end
  if (M_.maximum_exo_lag > 0 || M_.maximum_exo_lead > 0)
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           ['ratex_from_dynare: exogenous variables with leads or lags (M_.maximum_exo_lag = %d, ' ...
            'M_.maximum_exo_lead = %d) that Dynare has not replaced by auxiliary variables: ' ...
            'it does so when the .mod file has a stochastic command such as stoch_simul'], ...
           M_.maximum_exo_lag, M_.maximum_exo_lead);
  end
  lli = M_.lead_lag_incidence;
  n = M_.endo_nbr;
  if (M_.maximum_lag > 1 || M_.maximum_lead > 1 || ~ isequal (size (lli), [M_.maximum_lag + M_.maximum_lead + 1, n]))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           ['ratex_from_dynare: leads or lags of more than one period (M_.lead_lag_incidence has %d rows) ' ...
            'that Dynare has not replaced by auxiliary variables: it does so when the .mod file has ' ...
            'a stochastic command such as stoch_simul'], size (lli, 1));
  end
  if (isfield (M_, 'eq_nbr') && M_.eq_nbr ~= n)
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: %d equations for %d endogenous variables', M_.eq_nbr, n);
  end

  S.fname = M_.fname;
  for f = {'dynamic', 'static'}
    if (isempty (which ([M_.fname '.' f{1}])))
      error ('ratexmex:ratex_from_dynare:notFound', ...
             ['ratex_from_dynare: Dynare''s generated %s model %s.%s is not on the path: work in the ' ...
              'folder of %s.mod (which holds +%s/), or add that folder to the path'], ...
             f{1}, M_.fname, f{1}, M_.fname, M_.fname);
    end
  end
  S.dynamic = [M_.fname '.dynamic'];
  S.static = [M_.fname '.static'];
  S.n = n;
  S.k = M_.exo_nbr;
  S.var_names = M_.endo_names(:);
  S.exo_names = M_.exo_names(:);

  % M_.lead_lag_incidence: row maximum_lag+1 holds the current values; a
  % nonzero entry is the column of that variable and timing in the Jacobian
  % of the dynamic model, whose columns after the endogenous ones are the
  % exogenous variables.
  cur = M_.maximum_lag + 1;
  rowsof = {cur - 1, cur, cur + 1};              % lag, current, lead
  S.ndyn = nnz (lli);
  for j = 1:3
    r = rowsof{j};
    if (r >= 1 && r <= size (lli, 1))
      S.var{j} = find (lli(r, :) > 0);
      S.col{j} = lli(r, S.var{j});
    else
      S.var{j} = [];
      S.col{j} = [];
    end
  end
  S.exo_col = S.ndyn + (1:S.k);
  % the dynamic model at period it_ of an exogenous path held at its steady state
  S.it = cur;
  S.exo_ss = full (oo_.exo_steady_state(:))';
  S.x = repmat (S.exo_ss, size (lli, 1), 1);
  [r, c] = find (lli > 0);                      % the variable of each dynamic column
  S.ylist = zeros (S.ndyn, 1);
  S.ylist(lli(sub2ind (size (lli), r, c))) = c;

  % Observables: options_.varobs, measurement errors M_.H (in the order of
  % varobs). Without varobs (a .mod file without it) the model has none: it
  % solves, simulates and gives responses, but has no likelihood.
  if (isfield (options_, 'varobs'))
    obs = options_.varobs;
  else
    obs = {};
  end
  S.has_varobs = isfield (options_, 'varobs');
  if (ischar (obs))
    obs = cellstr (obs);
  end
  if (~ iscellstr (obs))
    error ('ratexmex:ratex_from_dynare:badInput', 'ratex_from_dynare: options_.varobs must be a cell array of names');
  end
  obs = obs(:);
  S.obs_names = obs;
  S.obs_idx = zeros (numel (obs), 1);
  for i = 1:numel (obs)
    j = find (strcmp (S.var_names, obs{i}));
    if (isempty (j))
      error ('ratexmex:ratex_from_dynare:notFound', ...
             'ratex_from_dynare: the observable %s (options_.varobs) is no endogenous variable', obs{i});
    end
    S.obs_idx(i) = j;
  end
  p = numel (obs);
  H = full (M_.H);
  if (isequal (H, 0) || isempty (H))
    H = zeros (p);
  end
  if (~ isequal (size (H), [p p]))
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: M_.H is %d by %d, not %d by %d (one row per observable of options_.varobs)', ...
           size (H, 1), size (H, 2), p, p);
  end
  H = check_covariance (H, 'M_.H', 'measurement-error', obs);
  if (any (any (H - diag (diag (H)))))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: correlated measurement errors (off-diagonal M_.H) are not supported');
  end
  S.Hvar = diag (H);

  S.Sigma = full (M_.Sigma_e);
  if (~ isequal (size (S.Sigma), [S.k S.k]))
    error ('ratexmex:ratex_from_dynare:badInput', 'ratex_from_dynare: M_.Sigma_e is %d by %d, not %d by %d', ...
           size (S.Sigma, 1), size (S.Sigma, 2), S.k, S.k);
  end
  S.Sigma = check_covariance (S.Sigma, 'M_.Sigma_e', 'shock', S.exo_names);
  % The correlations that the builder keeps when a standard deviation
  % changes: Dynare's M_.Correlation_matrix (the shocks block's corr e, u = r;
  % a pair set as a covariance, var e, u = c, is zero there and keeps its
  % covariance instead, see setup_theta), else those of M_.Sigma_e.
  sd = sqrt (diag (S.Sigma));
  if (isfield (M_, 'Correlation_matrix') && isequal (size (M_.Correlation_matrix), [S.k S.k]))
    S.Corr = full (M_.Correlation_matrix);
  else
    S.Corr = eye (S.k);
    nz = sd > 0;
    S.Corr(nz, nz) = S.Sigma(nz, nz) ./ (sd(nz) * sd(nz)');
  end
  S.Corr(1:S.k+1:end) = 1;

  % The steady state: that of the decision rules (oo_.dr.ys, stoch_simul) or
  % of the steady command (oo_.steady_state), the first that is one at
  % M_.params by the residuals of Dynare's static model.
  S.params = M_.params(:);
  cand = {};
  if (isfield (oo_, 'dr') && isstruct (oo_.dr) && isfield (oo_.dr, 'ys'))
    cand{end+1} = full (oo_.dr.ys(:));
  end
  cand{end+1} = full (oo_.steady_state(:));
  S.ys = [];
  for c = 1:numel (cand)
    if (numel (cand{c}) ~= n)
      continue;
    end
    res = feval (S.static, cand{c}, S.exo_ss, S.params);
    [worst, eq] = max (abs (res));
    if (~ all (isfinite (res)))
      eq = find (~ isfinite (res), 1);
    elseif (worst <= options_.solve_tolf)
      S.ys = cand{c};
      break;
    end
  end
  if (isempty (S.ys))
    if (numel (cand{end}) ~= n)
      error ('ratexmex:ratex_from_dynare:noSteadyState', ...
             'ratex_from_dynare: oo_.steady_state has %d elements, not %d: run steady or stoch_simul first', ...
             numel (cand{end}), n);
    end
    error ('ratexmex:ratex_from_dynare:noSteadyState', ...
           ['ratex_from_dynare: no steady state at M_.params in oo_ (oo_.dr.ys, oo_.steady_state): the ' ...
            'residual of equation %d of the static model is %g (options_.solve_tolf = %g); run steady ' ...
            '(or stoch_simul) after changing parameters'], eq, res(eq), options_.solve_tolf);
  end
  S.g1 = jacobian (S, S.ys, S.params);

  % For the builder: Dynare's steady-state evaluation needs M_, options_ and oo_ as they are.
  % Their objects (dates, dseries) play no part there and would keep the
  % builder from being saved or sent to another process.
  S.M = without_objects (M_);
  S.options = without_objects (options_);
  S.oo = without_objects (oo_);
end

function [nc, cnames] = occbin_constraints (M_)
% The number of occbin constraints in M_.occbin and their names.
  oc = M_.occbin;
  nc = NaN;
  if (isstruct (oc) && isscalar (oc) && isfield (oc, 'constraint_nbr') && isnumeric (oc.constraint_nbr) ...
      && isscalar (oc.constraint_nbr))
    nc = oc.constraint_nbr;
  end
  cnames = '';
  if (isstruct (oc) && isscalar (oc) && isfield (oc, 'pswitch') && isnumeric (oc.pswitch) ...
      && all (ismember (oc.pswitch(:), 1:numel (M_.param_names))))
    cnames = regexprep (M_.param_names(oc.pswitch(:)), '^occbin_(.*)_bind$', '$1');
    cnames = strjoin (cnames(:)', ', ');
  end
  if (isempty (cnames))
    cnames = sprintf ('%g constraints', nc);
  end
end

function C = check_covariance (C, what, kind, names)
% A covariance matrix of Dynare's (M_.Sigma_e, M_.H): finite, symmetric (to
% rounding; the mean of C and C' is returned), no negative variance,
% positive semi-definite.
  id = 'ratexmex:ratex_from_dynare:badCovariance';
  if (~ all (isfinite (C(:))))
    [i, j] = find (~ isfinite (C), 1);
    error (id, 'ratex_from_dynare: %s(%d,%d) is %g: the %s covariance must be finite', what, i, j, C(i, j), kind);
  end
  scale = max (abs (C(:)));
  asym = abs (C - C');
  if (any (asym(:) > 1e-12 * scale))
    [i, j] = find (triu (asym) == max (asym(:)), 1);
    error (id, ['ratex_from_dynare: %s is not symmetric: (%d,%d) is %g, (%d,%d) is %g (a covariance ' ...
                'sets both, as Dynare''s corr does)'], what, i, j, C(i, j), j, i, C(j, i));
  end
  C = (C + C') / 2;
  [v, i] = min (diag (C));
  if (v < 0)
    error (id, 'ratex_from_dynare: %s has a negative variance, %g for %s', what, v, names{i});
  end
  if (~ isempty (C))
    ev = eig (C);
    if (min (ev) < -8 * eps * max (abs (ev)) * size (C, 1))
      error (id, 'ratex_from_dynare: %s is not positive semi-definite (smallest eigenvalue %g)', what, min (ev));
    end
  end
end

function s = without_objects (s)
% A struct without the fields (at any depth) that hold objects.
  f = fieldnames (s);
  for i = 1:numel (f)
    v = s.(f{i});
    if (isobject (v))
      s = rmfield (s, f{i});
    elseif (isstruct (v) && isscalar (v))
      s.(f{i}) = without_objects (v);
    end
  end
end

function [S, theta0] = setup_theta (S, names, M_)
% What each element of theta sets, its bounds, and the shocks of the model.
  lb = [];
  ub = [];
  if (isstruct (names))
    [names, lb, ub] = names_of_estim_params (names, M_, S);
  end
  if (~ iscellstr (names))
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: names must be a cell array of strings or Dynare''s estim_params_');
  end
  names = names(:);
  nt = numel (names);
  S.ntheta = nt;
  S.theta_names = names;
  if (isempty (lb))
    lb = -Inf (nt, 1);
    ub = Inf (nt, 1);
  end
  S.lb = lb;
  S.ub = ub;
  S.ip = [];  S.tp = [];          % parameters: params(ip) = theta(tp)
  S.isd = []; S.tsd = [];         % shock standard deviations
  S.ih = [];  S.th = [];          % measurement-error standard deviations
  S.ic = zeros (0, 2); S.tc = []; % shock correlations
  key = cell (nt, 1);
  for t = 1:nt
    s = strtrim (names{t});
    tok = regexp (s, '^stderr\s+(\w+)$', 'tokens', 'once');
    ctok = regexp (s, '^corr\s+(\w+)\s*,\s*(\w+)$', 'tokens', 'once');
    if (~ isempty (tok))
      i = find (strcmp (S.exo_names, tok{1}));
      j = find (strcmp (S.obs_names, tok{1}));
      if (~ isempty (i))
        S.isd(end+1) = i;  S.tsd(end+1) = t;
        key{t} = ['stderr ' tok{1}];
      elseif (~ isempty (j))
        S.ih(end+1) = j;  S.th(end+1) = t;
        key{t} = ['stderr ' tok{1}];
      else
        why = '';
        if (~ S.has_varobs && any (strcmp (S.var_names, tok{1})))
          why = ' (the .mod file has no varobs: a measurement error needs its variable observed)';
        end
        error ('ratexmex:ratex_from_dynare:notFound', ...
               'ratex_from_dynare: names{%d} = ''%s'': %s is neither a shock (M_.exo_names) nor an observable (options_.varobs)%s', ...
               t, names{t}, tok{1}, why);
      end
    elseif (~ isempty (ctok))
      i = [find(strcmp (S.exo_names, ctok{1})), find(strcmp (S.exo_names, ctok{2}))];
      if (numel (i) ~= 2 || i(1) == i(2))
        if (all (ismember (ctok, S.obs_names)))
          error ('ratexmex:ratex_from_dynare:unsupported', ...
                 'ratex_from_dynare: names{%d} = ''%s'': correlated measurement errors are not supported', t, names{t});
        end
        error ('ratexmex:ratex_from_dynare:notFound', ...
               'ratex_from_dynare: names{%d} = ''%s'' names no two distinct shocks of M_.exo_names', t, names{t});
      end
      S.ic(end+1, :) = sort (i);  S.tc(end+1) = t;
      key{t} = sprintf ('corr %d %d', sort (i));
    else
      i = find (strcmp (M_.param_names, s));
      if (isempty (i))
        error ('ratexmex:ratex_from_dynare:notFound', ...
               'ratex_from_dynare: names{%d} = ''%s'' is no parameter (M_.param_names), ''stderr NAME'' or ''corr NAME1, NAME2''', ...
               t, names{t});
      end
      S.ip(end+1) = i;  S.tp(end+1) = t;
      key{t} = s;
    end
  end
  [u, first] = unique (key);
  if (numel (u) < nt)
    dup = setdiff (1:nt, first);
    error ('ratexmex:ratex_from_dynare:badInput', 'ratex_from_dynare: names{%d} = ''%s'' is given twice', ...
           dup(1), names{dup(1)});
  end

  % The shocks of the model: those with a positive variance in M_.Sigma_e and
  % those whose standard deviation is estimated.
  keep = diag (S.Sigma) > 0;
  keep(S.isd) = true;
  S.keep = find (keep);
  S.shock_names = S.exo_names(S.keep);

  % As Dynare's estimation: a covariance that the shocks block sets
  % (var e, u = c; M_.Sigma_e nonzero where M_.Correlation_matrix is zero)
  % keeps its value when a standard deviation changes, unless the correlation
  % of that pair is named; a correlation it sets (corr e, u = r) is kept as a
  % correlation.
  fix = tril (S.Sigma ~= 0 & S.Corr == 0, -1);
  named = false (size (fix));
  named(sub2ind (size (fix), S.ic(:, 2), S.ic(:, 1))) = true;
  S.covfix = fix & ~ named;
  S.covfix = S.covfix | S.covfix';

  theta0 = zeros (nt, 1);
  theta0(S.tp) = S.params(S.ip);
  sd = sqrt (diag (S.Sigma));
  theta0(S.tsd) = sd(S.isd);
  theta0(S.th) = sqrt (S.Hvar(S.ih));
  for c = 1:numel (S.tc)
    i = S.ic(c, :);
    theta0(S.tc(c)) = S.Corr(i(1), i(2));
    if (fix(i(2), i(1)))
      % a covariance of the shocks block: the correlation it amounts to
      theta0(S.tc(c)) = S.Sigma(i(1), i(2)) / (sd(i(1)) * sd(i(2)));
    end
  end
end

function [names, lb, ub] = names_of_estim_params (ep, M_, S)
% Dynare's estim_params_ as names, in the order of its xparam1, and the
% bounds of Dynare's estimation: those of the estimated_params block (Dynare's
% set_prior reads them, the correlations' within [-1, 1]), within those of
% the priors (Dynare's prior_bounds at options_.prior_trunc) when there are
% priors.
  f = {'var_exo', 'var_endo', 'corrx', 'corrn', 'param_vals'};
  for i = 1:numel (f)
    if (~ isfield (ep, f{i}))
      ep.(f{i}) = [];
    end
  end
  if (~ isempty (ep.corrn))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: correlated measurement errors (estim_params_.corrn) are not supported');
  end
  names = {};
  for i = 1:size (ep.var_exo, 1)
    names{end+1} = ['stderr ' S.exo_names{ep.var_exo(i, 1)}];
  end
  for i = 1:size (ep.var_endo, 1)
    names{end+1} = ['stderr ' S.var_names{ep.var_endo(i, 1)}];
  end
  for i = 1:size (ep.corrx, 1)
    names{end+1} = ['corr ' S.exo_names{ep.corrx(i, 1)} ', ' S.exo_names{ep.corrx(i, 2)}];
  end
  for i = 1:size (ep.param_vals, 1)
    names{end+1} = M_.param_names{ep.param_vals(i, 1)};
  end
  try
    [~, ~, bayestopt, lb, ub] = set_prior (ep, M_, S.options);
    if (any (bayestopt.pshape > 0))
      pb = prior_bounds (bayestopt, S.options.prior_trunc);
      lb = max (pb.lb(:), lb(:));
      ub = min (pb.ub(:), ub(:));
    end
  catch err
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: the bounds of estim_params_ (Dynare''s set_prior, prior_bounds): %s', err.message);
  end
  lb = lb(:);
  ub = ub(:);
  if (numel (lb) ~= numel (names) || numel (ub) ~= numel (names) || any (isnan ([lb; ub])) || any (lb > ub))
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: estim_params_ gives no bounds (lower <= upper, not NaN) for each of %s', ...
           strjoin (names, ', '));
  end
end

function m = build_model (theta, S)
% The model at theta: what theta changes is recomputed, the rest is S's.
  if (~ (isnumeric (theta) && isreal (theta) && numel (theta) == S.ntheta && all (isfinite (theta(:)))))
    error ('ratexmex:ratex_from_dynare:badInput', ...
           'ratex_from_dynare: theta must be a real vector of %d finite values (%s)', S.ntheta, ...
           strjoin (S.theta_names', ', '));
  end
  theta = double (theta(:));
  out = find (theta < S.lb | theta > S.ub, 1);
  if (~ isempty (out))
    error ('ratexmex:ratex_from_dynare:outOfBounds', ...
           'ratex_from_dynare: %s = %g (theta(%d)) is outside its bounds in Dynare''s estimation, [%g, %g]', ...
           S.theta_names{out}, theta(out), out, S.lb(out), S.ub(out));
  end
  params = S.params;
  ys = S.ys;
  g1 = S.g1;
  if (~ isempty (S.ip))
    params(S.ip) = theta(S.tp);
    Mt = S.M;
    Mt.params = params;
    [ys, params, info] = evaluate_steady_state (S.ys, Mt, S.options, S.oo, true);
    if (info(1))
      error ('ratexmex:ratex_from_dynare:noSteadyState', ...
             'ratex_from_dynare: no steady state at theta = %s: %s', mat2str (theta', 6), ...
             get_error_message (info, S.options));
    end
    g1 = jacobian (S, ys, params);
  end
  L = S.L;
  if (~ isempty (S.isd) || ~ isempty (S.ic))
    % as Dynare's estimation: new standard deviations, the correlations kept
    sd = sqrt (diag (S.Sigma));
    sd(S.isd) = abs (theta(S.tsd));
    C = S.Corr;
    for c = 1:numel (S.tc)
      if (abs (theta(S.tc(c))) > 1)
        error ('ratexmex:ratex_from_dynare:badCovariance', ...
               'ratex_from_dynare: the correlation %s = %g (theta(%d)) is outside [-1, 1]', ...
               S.theta_names{S.tc(c)}, theta(S.tc(c)), S.tc(c));
      end
      C(S.ic(c, 1), S.ic(c, 2)) = theta(S.tc(c));
      C(S.ic(c, 2), S.ic(c, 1)) = theta(S.tc(c));
    end
    Sigma = diag (sd) * C * diag (sd);
    Sigma(S.covfix) = S.Sigma(S.covfix);
    L = shock_factor (S, Sigma);
  end
  Hvar = S.Hvar;
  Hvar(S.ih) = theta(S.th) .^ 2;
  m = assemble (S, g1, ys, L, Hvar);
end

function g1 = jacobian (S, ys, params)
% The Jacobian of Dynare's dynamic model at the steady state ys.
  [~, g1] = feval (S.dynamic, ys(S.ylist), S.x, params, ys, S.it);
  g1 = full (g1);
  if (~ isequal (size (g1), [S.n, S.ndyn + S.k]))
    error ('ratexmex:ratex_from_dynare:unsupported', ...
           'ratex_from_dynare: the Jacobian of %s.dynamic is %d by %d, not %d by %d', S.fname, ...
           size (g1, 1), size (g1, 2), S.n, S.ndyn + S.k);
  end
  if (~ all (isfinite (g1(:))))
    [i, j] = find (~ isfinite (g1), 1);
    if (j <= S.ndyn)
      what = S.var_names{S.ylist(j)};
    else
      what = S.exo_names{j - S.ndyn};
    end
    error ('ratexmex:ratex_from_dynare:nonFinite', ...
           'ratex_from_dynare: the Jacobian of the dynamic model at the steady state is %g in equation %d, for %s', ...
           g1(i, j), i, what);
  end
end

function L = shock_factor (S, Sigma)
% L with L*L' the covariance of the model's shocks: their standard deviations
% when it is diagonal, else its lower Cholesky factor.
  Sk = Sigma(S.keep, S.keep);
  if (~ all (isfinite (Sk(:))))
    error ('ratexmex:ratex_from_dynare:badCovariance', 'ratex_from_dynare: the shock covariance is not finite');
  end
  if (isequal (Sk, diag (diag (Sk))))
    if (any (diag (Sk) < 0))
      error ('ratexmex:ratex_from_dynare:badCovariance', 'ratex_from_dynare: a negative shock variance');
    end
    L = diag (sqrt (diag (Sk)));
    return;
  end
  [R, fail] = chol (Sk);
  if (fail)
    ev = eig ((Sk + Sk') / 2);
    if (min (ev) < -8 * eps * max (abs (ev)) * S.k)
      error ('ratexmex:ratex_from_dynare:badCovariance', ...
             'ratex_from_dynare: the shock covariance is not positive semi-definite (smallest eigenvalue %g)', ...
             min (ev));
    end
    error ('ratexmex:ratex_from_dynare:singularCovariance', ...
           ['ratex_from_dynare: the shock covariance is singular with correlations among %s: the form ' ...
            'needs it factored into independent shocks; drop or combine the perfectly correlated shocks'], ...
           strjoin (S.exo_names(S.keep(any (Sk - diag (diag (Sk)), 2)))', ', '));
  end
  L = R';
end

function m = assemble (S, g1, ys, L, Hvar)
% The model struct from the Jacobian, the shock factor and the measurement
% errors: built by ratex_model the first time, then filled in.
  A = {zeros(S.n), zeros(S.n), zeros(S.n)};      % lag, current, lead
  for j = 1:3
    A{j}(:, S.var{j}) = g1(:, S.col{j});
  end
  if (any (Hvar < 0))
    error ('ratexmex:ratex_from_dynare:badCovariance', 'ratex_from_dynare: a negative measurement-error variance');
  end
  Mx = g1(:, S.exo_col(S.keep)) * L;
  c = ys(S.obs_idx);
  if (~ all (isfinite (c)))
    error ('ratexmex:ratex_from_dynare:noSteadyState', ...
           'ratex_from_dynare: the steady state of the observable %s is not finite', ...
           S.obs_names{find(~isfinite(c), 1)});
  end
  if (isfield (S, 'template'))
    m = S.template;
    m.A1 = A{3};
    m.A2 = A{2};
    m.A3 = A{1};
    m.Mx = Mx;
    m.H = Hvar;
    m.obs_const = c;
    return;
  end
  m = ratex_model (A{3}, A{2}, A{1}, Mx, 'VarNames', S.var_names, 'ShockNames', S.shock_names, ...
                   'Observables', S.obs_names, 'MeasurementError', Hvar, 'ObsConst', c, ...
                   'Name', S.fname);
end

%!function [M, oo, op] = fake_dynare (version)
%!  # the fields the first checks read, of a model with no files behind it
%!  f = {'fname', 'dynare_version', 'lead_lag_incidence', 'endo_names', 'exo_names', 'endo_nbr', ...
%!       'exo_nbr', 'exo_det_nbr', 'params', 'param_names', 'Sigma_e', 'H', 'maximum_lag', ...
%!       'maximum_lead', 'maximum_exo_lag', 'maximum_exo_lead'};
%!  M = cell2struct (repmat ({0}, numel (f), 1), f, 1);
%!  M.fname = 'no_such_model_xyz';
%!  M.dynare_version = version;
%!  M.lead_lag_incidence = [1; 2];
%!  M.maximum_lag = 1;
%!  M.endo_nbr = 1;
%!  oo = struct ('steady_state', 0, 'exo_steady_state', 0);
%!  op = struct ('varobs', {{}}, 'solve_tolf', 1e-6, 'loglinear', 0);
%!endfunction

%!error id=ratexmex:ratex_from_dynare:nargs ratex_from_dynare (struct (), struct ())
%!error id=ratexmex:ratex_from_dynare:nargs [m, b] = ratex_from_dynare (struct (), struct (), struct ())
%!error id=ratexmex:ratex_from_dynare:badInput ratex_from_dynare (1, 2, 3)
%!error id=ratexmex:ratex_from_dynare:badInput ratex_from_dynare (struct (), struct (), struct ())
%!error id=ratexmex:ratex_from_dynare:unsupported [M, oo, op] = fake_dynare ('6.1'); ratex_from_dynare (M, oo, op)
%!error id=ratexmex:ratex_from_dynare:notFound [M, oo, op] = fake_dynare ('5.3'); ratex_from_dynare (M, oo, op)
%!error id=ratexmex:ratex_from_dynare:unsupported [M, oo, op] = fake_dynare ('5.3'); op.loglinear = 1; ratex_from_dynare (M, oo, op)
%!error id=ratexmex:ratex_from_dynare:unsupported [M, oo, op] = fake_dynare ('5.3'); M.exo_det_nbr = 1; ratex_from_dynare (M, oo, op)
