function chain = rwm_chain (y, start, ndraws, step)
  % rwm_chain: one chain of a random-walk Metropolis sampler for the AR(1) model
  % observed with noise, x(t+1) = a x(t) + e, e ~ N(0, q), y(t) = x(t) + u,
  % u ~ N(0, 0.5), the likelihood from kalman_filter (started at the
  % unconditional variance).
  %
  %   chain = rwm_chain (y, start, ndraws, step)
  %
  % Inputs: data y (T by 1); start [a, log q]; ndraws; step, the standard
  % deviations of the normal proposal for [a, log q]. Flat priors on a in (-1, 1)
  % and on log q. The draws come from rand and randn: seed them (parcases does)
  % for a reproducible chain.
  % Output: struct with draws (ndraws by 2: a, q) and accepted (the share of
  % proposals accepted).
  %
  % Example (a chain of 2000 draws on simulated data):
  %     randn ("state", 1);  y = filter (1, [1 -0.8], randn (200, 1)) + sqrt (0.5) * randn (200, 1);
  %     c = rwm_chain (y, [0; 0], 2000, [0.05 0.2]);
  %     c.accepted, mean (c.draws(1001:end, :))

  % SPDX-License-Identifier: BSD-3-Clause

  theta = start(:)';
  lp = log_post (y, theta);
  draws = zeros (ndraws, 2);
  accepted = 0;
  for i = 1:ndraws
    prop = theta + step(:)' .* randn (1, 2);
    lq = log_post (y, prop);
    if (log (rand ()) < lq - lp)
      theta = prop; lp = lq; accepted += 1;
    endif
    draws(i,:) = [theta(1), exp(theta(2))];
  endfor
  chain = struct ("draws", draws, "accepted", accepted / ndraws);
endfunction

function lp = log_post (y, theta)
  % log posterior up to a constant: minus kalman_filter's negative log-likelihood
  a = theta(1); q = exp (theta(2));
  if (abs (a) >= 1)
    lp = -Inf;
    return;
  endif
  lp = -kalman_filter (y, a, 1, 1, q, 0.5, 0, 0, 1);
endfunction

%!test  # the draws follow the generators' states; a and q stay in their ranges
%! y = sin ((1:100)');
%! rand ("state", 1);  randn ("state", 1);
%! c = rwm_chain (y, [0; 0], 300, [0.05 0.2]);
%! rand ("state", 1);  randn ("state", 1);
%! assert (isequal (rwm_chain (y, [0; 0], 300, [0.05 0.2]), c));
%! assert (size (c.draws), [300 2]);
%! assert (all (abs (c.draws(:, 1)) < 1) && all (c.draws(:, 2) > 0));
%! assert (c.accepted > 0 && c.accepted < 1);
