function varargout = tk_learning_fixture (name, varargin)
  % Fixtures that the tests of kalman_learning and kalman_learning_loop share.
  %
  %   [data, fwd, fwds] = tk_learning_fixture ("data", T, R, Z, ntime, sd, nreg)
  %     data (ntime x rows (Z)) of x(t) = T x(t-1) + R e(t) from x(0) = 0, observed
  %     through Z with measurement errors of standard deviation sd (randn, in the
  %     caller's stream); the lists of learned rows of learning on the first nreg
  %     states: rows nreg+1.. jointly (fwd), the first min (nshock, nreg) as shock
  %     rows (fwds), 0 for an empty list.
  %
  %   a = tk_learning_fixture ("guards", lam0, near_r)
  %     the 22 inputs of a model whose learning updates meet both tests: state 1 a
  %     regressor with eigenvalue lam0 that learning moves across the projection
  %     bound, state 2's moment near 1e-14, so that a large regressor 3 makes the
  %     moment matrix ill conditioned. Z is random, or with near_r true R' plus a
  %     tenth of it (the state inferred from the data then forgets its start).
  %
  %   a = tk_learning_fixture ("breakdown")
  %     the 22 inputs of a model whose prediction-error variance of observable 1 is
  %     exactly H(1, 1) = 0 from period 3 on (row 2 of P is zero then), gain 1.

  % SPDX-License-Identifier: BSD-3-Clause

  switch (name)
    case "data"
      [T, R, Z, ntime, sd, nreg] = deal (varargin{:});
      n = rows (T); ns = columns (R);
      x = zeros (n, 1); data = zeros (ntime, rows (Z));
      for t = 1:ntime
        x = T * x + R * randn (ns, 1);
        data(t,:) = (Z * x + sd * randn (rows (Z), 1))';
      endfor
      fwd = (nreg+1:n)'; fwds = (1:min (ns, nreg))';
      if (isempty (fwd)) fwd = 0; endif
      if (isempty (fwds)) fwds = 0; endif
      varargout = {data, fwd, fwds};
    case "guards"
      [lam0, near_r] = deal (varargin{:});
      randn ("seed", 10);
      n = 4; ns = 2; sd = 1.5e-7;
      A1 = zeros (n); A1(1,1) = 0.02; A2 = -eye (n);
      A3 = diag ([lam0 * (1 - 0.02 * lam0) 0 0.5 0.3]); A3(1,3) = 0.02; A3(3,4) = 0.1;
      Mx = randn (n, ns); Mx(1,:) *= 0.05; Mx(2,:) = [sd 0];
      Z = randn (ns, n); Qt = eye (ns); H = 0.1 * eye (ns);
      PLM0 = zeros (n); PLM0(1,1) = lam0; PLM0(3,3) = 0.5;
      M = -(A2 + A1 * PLM0);
      if (near_r)
        Z = (M \ Mx)' + 0.1 * Z;
      endif
      varargout{1} = {randn(60, ns), M \ A3, Z, M \ Mx, Qt, H, zeros(n, 1), eye(n), 1, A1, A2, A3, Mx, ...
                      [1; 2; 3], eye(n)(1:3, :), 0.02, 0, 0, PLM0, diag([1 sd^2 1]), [1; 3], 0};
    case "breakdown"
      T = [0 1 0; 0 0 0; 0 0 0.5]; R = [1 0; 0.7 0; 0 1]; Qt = diag ([0 1]); Z = [1 0 0; 0 0 1];
      randn ("seed", 1);
      varargout{1} = {randn(6, 2), T, Z, R, Qt, diag([0 0.2]), zeros(3, 1), eye(3), 1, zeros(3), -eye(3), T, ...
                      R, [1; 3], eye(3)([1 3], :), 1, 0, 0, T, eye(2), 0, 0};
    otherwise
      error ("tk_learning_fixture: no fixture %s", name);
  endswitch
endfunction
