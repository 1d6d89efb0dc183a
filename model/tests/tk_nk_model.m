function m = tk_nk_model (phi_pi)
  % The demo's New Keynesian model (nk_model_learning) in the model form, y and pi
  % observed with measurement error, at the policy response phi_pi to inflation.

  % SPDX-License-Identifier: BSD-3-Clause

  par = struct ("beta", 0.99, "sigma", 1, "kappa", 0.1, "phi_pi", phi_pi, "phi_y", 0.125, ...
                "rho_i", 0.6, "rho_g", 0.8, "rho_u", 0.5);
  lm = nk_model_learning (par, [0.5; 0.25]);
  m = ratex_model (lm.A1, lm.A2, lm.A3, lm.Mx, "VarNames", lm.names, "Observables", {"y", "pi"}, ...
                   "MeasurementError", [0.01 0.01]);
end
