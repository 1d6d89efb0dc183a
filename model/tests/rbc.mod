// A real business-cycle model with capital, labour and government spending:
// log utility in consumption and leisure, Cobb-Douglas production, capital
// accumulation with depreciation. Technology z and government spending gs
// (shares of steady-state output) follow AR(1) processes. The variables are
// logarithms (levels exp(.)); the steady state comes from a
// steady_state_model block, which also sets the spending level gbar from the
// share gshare. Log output and log consumption are observed.

// SPDX-License-Identifier: BSD-3-Clause

var y c k inv l z gs;
varexo e_z e_g;
parameters beta alpha delta psi rho_z rho_g gshare gbar;

beta = 0.99;
alpha = 0.33;
delta = 0.025;
psi = 1.8;
rho_z = 0.95;
rho_g = 0.9;
gshare = 0.2;
gbar = 0.25;     // set by steady_state_model from gshare

model;
exp(-c) = beta * exp(-c(+1)) * (alpha * exp(z(+1) + (alpha - 1) * (k - l(+1))) + 1 - delta);
psi * exp(c) / (1 - exp(l)) = (1 - alpha) * exp(y - l);
exp(y) = exp(z + alpha * k(-1) + (1 - alpha) * l);
exp(y) = exp(c) + exp(inv) + gbar * exp(gs);
exp(k) = (1 - delta) * exp(k(-1)) + exp(inv);
z = rho_z * z(-1) + e_z;
gs = rho_g * gs(-1) + e_g;
end;

steady_state_model;
kl = (alpha / (1 / beta - 1 + delta))^(1 / (1 - alpha));
yl = kl^alpha;
cl = (1 - gshare) * yl - delta * kl;
lss = (1 - alpha) * yl / (psi * cl + (1 - alpha) * yl);
l = log(lss);
k = log(kl * lss);
y = log(yl * lss);
c = log(cl * lss);
inv = log(delta * kl * lss);
gbar = gshare * yl * lss;
z = 0;
gs = 0;
end;

shocks;
var e_z; stderr 0.01;
var e_g; stderr 0.02;
end;

varobs y c;

stoch_simul(order=1, irf=0, noprint, nograph);
