// Two AR processes a and b with spillovers and a forward-looking y. The
// shocks block sets the covariance of e and u (as Dynare's example1 and
// example3 do) and the correlation of u and w: Dynare's estimation keeps the
// first as a covariance and the second as a correlation when a standard
// deviation is estimated. Linear, in deviations from a zero steady state;
// y and b are observed.

// SPDX-License-Identifier: BSD-3-Clause

var y a b;
varexo e u w;
parameters beta rho tau;

beta = 0.95;
rho = 0.9;
tau = 0.05;

model(linear);
y = beta * y(+1) + a + 0.5 * b + w;
a = rho * a(-1) + tau * b(-1) + e;
b = tau * a(-1) + rho * b(-1) + u;
end;

shocks;
var e; stderr 0.01;
var u; stderr 0.02;
var w; stderr 0.005;
var e, u = 0.00005;
corr u, w = 0.3;
end;

varobs y b;

stoch_simul(order=1, irf=0, noprint, nograph);
