// The New Keynesian model of the worked example dynare_example.m: an IS curve,
// a Phillips curve and a Taylor rule with interest smoothing; demand and
// cost-push shocks follow AR(1) processes, the policy shock is i.i.d. The
// output gap, inflation and the interest rate are observed (as many
// observables as shocks, as the likelihood under learning needs). Linear, in
// deviations from a zero steady state; quarterly, rates in percent.

// SPDX-License-Identifier: BSD-3-Clause

var y pi i g u;
varexo e_g e_u e_i;
parameters beta sigma kappa phi_pi phi_y rho_i rho_g rho_u;

beta = 0.99;
sigma = 1;
kappa = 0.1;
phi_pi = 1.5;
phi_y = 0.125;
rho_i = 0.6;
rho_g = 0.8;
rho_u = 0.5;

model(linear);
y = y(+1) - (i - pi(+1)) / sigma + g;
pi = beta * pi(+1) + kappa * y + u;
i = rho_i * i(-1) + (1 - rho_i) * (phi_pi * pi + phi_y * y) + e_i;
g = rho_g * g(-1) + e_g;
u = rho_u * u(-1) + e_u;
end;

shocks;
var e_g; stderr 0.5;
var e_u; stderr 0.25;
var e_i; stderr 0.1;
end;

varobs y pi i;

stoch_simul(order=1, irf=0, noprint, nograph);
