function chain = dynare_rwm_chain (c)
%DYNARE_RWM_CHAIN  One random-walk Metropolis chain of dynare_example, under learning.
%   chain = dynare_rwm_chain (c)
%
%   The sampler of dynare_example: the parameters c.names(c.sampled) of the
%   model that the builder c.build makes (ratex_from_dynare) and the
%   constant learning gain, with flat priors on the box c.lo <= (parameters,
%   gain) <= c.hi, the other parameters at c.theta. The likelihood is that of
%   the data c.data under learning (ratex_loglik with the learning set-up
%   c.learning, kalman_learning_loop inside). Proposals are normal steps of
%   standard deviations c.step; the draws come from randn and rand (parcases
%   seeds them for every chain). A point where the model has no unique stable
%   solution, or no steady state, has posterior density zero.
%
%   It is a function of its own, on the workers' path, so that parcases can
%   run one chain per case; everything it needs travels in c:
%     build     the builder (ratex_from_dynare), theta -> model
%     theta     the full parameter vector (the fixed parameters' values)
%     sampled   the positions in theta of the sampled parameters
%     learning  the learning set-up (ratex_learning)
%     data      the data, one column per observable
%     start     the first point: the sampled parameters, then the gain
%     step, lo, hi, ndraws   as above
%
%   Output chain, a struct: draws (ndraws by numel (start): the sampled
%   parameters and the gain, one draw a row), accepted (the share of
%   proposals accepted), nll (the negative log-likelihood of every draw).
%
%   Errors (identifiers ratexmex:dynare_rwm_chain:<kind>):
%     badStart   the start lies outside the box or has likelihood zero
%
%   Example (a chain of 20 draws of an AR(1) model's rho and the gain; any
%   builder of ratex_from_dynare's kind serves):
%     build = @(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th(1) 0; 0 0], ...
%                                [-0.5; 0], 'VarNames', {'a', 'c'}, 'ShockNames', {'ea'}, ...
%                                'Observables', {'c'});
%     lrn = ratex_learning (build (0.8), 'Learned', {'c'}, 'Regressors', {'a'});
%     sim = ratex_simulate (build (0.8), 100);
%     c = struct ('build', build, 'theta', 0.8, 'sampled', 1, 'learning', lrn, ...
%                 'data', sim.y, 'start', [0.8; 0.01], 'step', [0.02; 0.005], ...
%                 'lo', [0; 0], 'hi', [0.99; 0.2], 'ndraws', 20);
%     chain = dynare_rwm_chain (c);
%     size (chain.draws)                   % 20 by 2
%
%   See also dynare_example, ratex_loglik, parcases.

% SPDX-License-Identifier: BSD-3-Clause

  f = ratex_loglik (c.build, c.theta, c.data, 'Learning', c.learning);
  x = c.start(:);
  d = numel (x);
  [lp, nll] = log_post (f, x, c);
  if (~ isfinite (lp))
    error ('ratexmex:dynare_rwm_chain:badStart', ...
           'dynare_rwm_chain: the start %s lies outside the prior box or has likelihood zero', mat2str (x', 4));
  end
  draws = zeros (c.ndraws, d);
  nlls = zeros (c.ndraws, 1);
  accepted = 0;
  for i = 1:c.ndraws
    prop = x + c.step(:) .* randn (d, 1);
    [lq, nq] = log_post (f, prop, c);
    if (log (rand ()) < lq - lp)
      x = prop;
      lp = lq;
      nll = nq;
      accepted = accepted + 1;
    end
    draws(i, :) = x';
    nlls(i) = nll;
  end
  chain = struct ('draws', draws, 'accepted', accepted / c.ndraws, 'nll', nlls);
end

function [lp, nll] = log_post (f, x, c)
% Flat prior on the box; minus the negative log-likelihood inside it.
  nll = Inf;
  lp = -Inf;
  if (any (x < c.lo(:)) || any (x > c.hi(:)))
    return;
  end
  theta = c.theta;
  theta(c.sampled) = x(1:end-1);
  nll = f (theta, x(end));      % Inf where the model has no steady state or no stable solution
  lp = -nll;
end

%!shared c
%! build = @(th) ratex_model ([0 0; 0 -0.5], [1 0; -1 1], [-th(1) 0; 0 0], [-0.5; 0], ...
%!                            'VarNames', {'a', 'c'}, 'ShockNames', {'ea'}, 'Observables', {'c'});
%! lrn = ratex_learning (build (0.8), 'Learned', {'c'}, 'Regressors', {'a'});
%! randn ('state', 3);
%! sim = ratex_simulate (build (0.8), 200);
%! c = struct ('build', build, 'theta', 0.8, 'sampled', 1, 'learning', lrn, 'data', sim.y, ...
%!             'start', [0.8; 0.01], 'step', [0.02; 0.005], 'lo', [0; 0], 'hi', [0.99; 0.2], ...
%!             'ndraws', 200);

%!test  # the chain stays in the box, and its likelihoods are those of its draws
%! randn ('state', 1);  rand ('state', 1);
%! chain = dynare_rwm_chain (c);
%! assert (size (chain.draws), [200 2]);
%! assert (all (chain.draws(:) >= 0) && all (chain.draws(:, 1) <= 0.99) && all (chain.draws(:, 2) <= 0.2));
%! assert (chain.accepted > 0 && chain.accepted < 1);
%! f = ratex_loglik (c.build, c.theta, c.data, 'Learning', c.learning);
%! for i = [1 100 200]
%!   assert (chain.nll(i), f (chain.draws(i, 1), chain.draws(i, 2)), 1e-10);
%! endfor

%!error id=ratexmex:dynare_rwm_chain:badStart dynare_rwm_chain (setfield (c, 'start', [0.8; 0.5]))
