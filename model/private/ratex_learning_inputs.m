function in = ratex_learning_inputs (lrn, m, T, R, P0)
%RATEX_LEARNING_INPUTS  The learning modules' inputs of a model, in the modules' state order.
%   in = ratex_learning_inputs (lrn, m, T, R, P0)
%
%   lrn is a set-up of ratex_learning, m a model with its names, T, R its
%   rational-expectations law and P0 the unconditional covariance of x (all in
%   the user's order). The states are taken in the order lrn.order (the
%   learned shock variables first, then the other regressors), in which the
%   modules' rule holds: shock row i is state i and regressor i. in holds A1,
%   A2, A3, Mx (columns reordered; the equations keep their order), Z, T, R,
%   P0, and the initial beliefs PLM0 = T (the RE law) and PLM_R0 = P0 at the
%   regressors (their unconditional second moments).

% SPDX-License-Identifier: BSD-3-Clause

  o = lrn.order;
  nreg = numel (lrn.truenonzero_);
  in.A1 = m.A1(:, o);
  in.A2 = m.A2(:, o);
  in.A3 = m.A3(:, o);
  in.Mx = m.Mx;
  in.Z = m.Zobs(:, o);
  in.T = T(o, o);
  in.R = R(o, :);
  in.P0 = P0(o, o);
  in.PLM0 = in.T;
  in.PLM_R0 = in.P0(1:nreg, 1:nreg);
end
