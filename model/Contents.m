% ratex-mex model layer: one model form taken to the modules
%
% The model form
%   ratex_model              - Build and check a linear rational-expectations model (the model form)
%
% Rational expectations
%   ratex_solve              - Rational-expectations solution x(t) = T*x(t-1) + R*e(t), by the ordered real QZ (ratex_core)
%   ratex_statespace         - State-space form of a solved model: the inputs of ratex_kalman_filter
%   ratex_loglik             - Negative log-likelihood of a model's parameters, as a function handle
%   ratex_irf                - Impulse responses, under RE or under given beliefs
%   ratex_simulate           - Simulate a model under RE (or under fixed beliefs)
%
% Learning
%   ratex_learning           - Set up least-squares learning: the learning modules' index lists and beliefs
%   ratex_simulate_learning  - Simulate a learning economy (learning_loop) in the model's own variables
%   (ratex_loglik with "Learning": the likelihood under learning, a function of parameters and gain)
%
% Dynare models
%   ratex_from_dynare        - The model form of a Dynare model, and a builder for estimating it
%
% The model is A1*E_t x(t+1) + A2*x(t) + A3*x(t-1) + Mx*e(t) = 0, e ~ N(0, I), observed as
% y(t) = obs_const + Zobs*x(t) + u(t), u ~ N(0, diag(H)). Errors carry the identifiers
% ratexmex:<function>:<kind>. The layer calls the modules (ratex_core, kalman_learning_loop,
% kalman_learning, learning_loop): put the module folder on the path too. The module ratex_core
% does the RE solution, its unconditional covariance and the RE likelihood in one C++ call.

% SPDX-License-Identifier: BSD-3-Clause
