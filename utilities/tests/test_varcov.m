% varcov: covariance of Pi*s over a horizon against the sum written out in Octave.

% SPDX-License-Identifier: BSD-3-Clause

%!function V = varcov_sum (PHI, Pi, MSH, Sigma, h)
%!  Q = MSH * Sigma * MSH';  V = zeros (rows (PHI));  P = eye (rows (PHI));
%!  for j = 1:h
%!    V += P * Q * P';  P = PHI * P;
%!  endfor
%!  V = Pi * V * Pi';
%!endfunction

%!test
%! randn ("seed", 3);
%! for s = [1 1 1; 3 2 2; 6 4 3; 10 10 10]'
%!   m = s(1); k = s(2); q = s(3);
%!   PHI = 0.5 * randn (m) / sqrt (m);  Pi = randn (k, m);  MSH = randn (m, q);
%!   L = randn (q);  Sigma = L * L';
%!   for h = [1 2 7]
%!     V = varcov (PHI, Pi, MSH, Sigma, h);
%!     R = varcov_sum (PHI, Pi, MSH, Sigma, h);
%!     assert (size (V), [k k]);
%!     assert (V, R, 1e-12 * norm (R, 1));
%!   endfor
%! endfor

%!test  # horizon: truncated toward zero, nothing below 1; the scalar case
%! PHI = [0.5 0.1; 0 0.3];  Pi = [1 2];  MSH = [1; 1];  Sigma = 2;
%! assert (varcov (PHI, Pi, MSH, Sigma, 2.7), varcov (PHI, Pi, MSH, Sigma, 2));
%! assert (varcov (PHI, Pi, MSH, Sigma, 1), Pi * MSH * Sigma * MSH' * Pi', 1e-14);
%! assert (varcov (PHI, Pi, MSH, Sigma, 0), 0);
%! assert (varcov (PHI, Pi, MSH, Sigma, 0.5), 0);
%! assert (varcov (PHI, Pi, MSH, Sigma, -1), 0);
%! assert (varcov (0.5, 1, 1, 1, 2), 1.25);
%! assert (varcov (zeros (0), zeros (2, 0), zeros (0, 1), 1, 3), zeros (2));

%!test  # a stable law of motion: the unconditional covariance for a long horizon
%! PHI = [0.5 0.2; -0.1 0.4];  MSH = eye (2);  Sigma = [1 0.3; 0.3 2];
%! V = varcov (PHI, eye (2), MSH, Sigma, 400);
%! assert (V - PHI * V * PHI', Sigma, 1e-12);

%!test  # messages
%! assert (tk_errmsg (@() varcov (1, 1, 1, 1)), "Wrong number of inputs. Need 5 (PHI,Pi,MSH,Sigma,horizon)");
%! assert (tk_errmsg (@() varcov (1, 1, 1, 1, 1, 1)), "Wrong number of inputs. Need 5 (PHI,Pi,MSH,Sigma,horizon)");
%! assert (tk_errmsg (@() tk_call (2, @varcov, 1, 1, 1, 1, 1)), "Wrong number of outputs: returning varcov matrix");
%! assert (tk_errmsg (@() varcov (eye (3), ones (1, 3), ones (3, 2), ones (2, 3), 1)), "Covariance matrix must be square");

%!test  # shapes that do not conform are refused, naming the input
%! I3 = eye (3);
%! assert (tk_errmsg (@() varcov (ones (3, 2), ones (1, 3), ones (3, 2), eye (2), 1)), "input 1 (PHI) must be 3 by 3 (it is 3 by 2)");
%! assert (tk_errmsg (@() varcov (I3, ones (2, 4), ones (3, 2), eye (2), 1)), "input 2 (Pi) must be 2 by 3 (it is 2 by 4)");
%! assert (tk_errmsg (@() varcov (I3, ones (2, 3), ones (3, 3), eye (2), 1)), "input 3 (MSH) must be 3 by 2 (it is 3 by 3)");
%! assert (tk_errmsg (@() varcov (I3, ones (2, 3), ones (2, 2), eye (2), 1)), "input 3 (MSH) must be 3 by 2 (it is 2 by 2)");
%! assert (tk_errmsg (@() varcov (I3, ones (2, 3), ones (3, 2), eye (2), [])), "input 5 (horizon) must not be empty");
%! for h = [NaN Inf 2^31 1e300]
%!   assert (tk_errmsg (@() varcov (I3, ones (2, 3), ones (3, 2), eye (2), h)), "input 5 (horizon) must be a number below 2^31");
%! endfor
%! assert (varcov (I3, ones (2, 3), ones (3, 2), eye (2), -Inf), zeros (2));

%!test  # malformed inputs: an error naming the input, or a result; never a crash
%! p = tk_malformed (@varcov, {[0.5 0; 0 0.2], [1 1], [1; 2], 2, 3}, 1);
%! assert (isempty (p), strjoin (p, "\n"));
