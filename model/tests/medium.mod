// A medium-scale New Keynesian model with capital, in the spirit of Smets and
// Wouters (2007), linearised: habits in consumption, investment adjustment
// costs, sticky prices and wages with indexation, a Taylor rule on average
// annual inflation and on inflation expected two quarters ahead. Seven shocks
// (technology, risk premium, spending, investment, price and wage markups,
// policy); the price-markup shock is an ARMA(1,1), and the demand shocks e_b
// and e_mu are correlated. The lags of inflation beyond one, its lead two
// quarters ahead and the lagged markup innovation make Dynare add auxiliary
// variables. Seven series are observed: the growth rates of output,
// consumption, investment and the real wage, inflation, the interest rate and
// hours, with their means as constants of the observation equations.

// SPDX-License-Identifier: BSD-3-Clause

var c inv q k y l rk w mrs mc pi pia r a b g mu lp lw ms dy dc dinv dw pio ro lo;
varexo e_a e_b e_g e_mu e_lp e_lw e_m;
parameters beta h sigma_c phi_i delta alpha cy iy gy iota_p kappa_p sigma_l
           iota_w kappa_w rho_r phi_pi phi_f phi_y rho_a rho_b rho_g rho_ga
           rho_mu rho_lp ma_lp rho_lw rho_m gbar pibar rbar lbar;

beta = 0.99;
h = 0.7;
sigma_c = 1.5;
phi_i = 5;
delta = 0.025;
alpha = 0.3;
cy = 0.6;
iy = 0.2;
gy = 0.2;
iota_p = 0.25;
kappa_p = 0.05;
sigma_l = 2;
iota_w = 0.5;
kappa_w = 0.05;
rho_r = 0.8;
phi_pi = 1.5;
phi_f = 0.2;
phi_y = 0.1;
rho_a = 0.95;
rho_b = 0.2;
rho_g = 0.9;
rho_ga = 0.5;
rho_mu = 0.7;
rho_lp = 0.8;
ma_lp = 0.5;
rho_lw = 0.6;
rho_m = 0.3;
gbar = 0.4;
pibar = 0.6;
rbar = 1.1;
lbar = 0.5;

model(linear);
c = h / (1 + h) * c(-1) + 1 / (1 + h) * c(+1) - (1 - h) / ((1 + h) * sigma_c) * (r - pi(+1)) + b;
inv = 1 / (1 + beta) * inv(-1) + beta / (1 + beta) * inv(+1) + 1 / ((1 + beta) * phi_i) * q + mu;
q = -(r - pi(+1)) + (1 - (1 - delta) * beta) * rk(+1) + (1 - delta) * beta * q(+1);
k = (1 - delta) * k(-1) + delta * inv;
y = alpha * k(-1) + (1 - alpha) * l + a;
y = cy * c + iy * inv + gy * g;
rk = w + l - k(-1);
mc = alpha * rk + (1 - alpha) * w - a;
pi = beta / (1 + beta * iota_p) * pi(+1) + iota_p / (1 + beta * iota_p) * pi(-1) + kappa_p * mc + lp;
mrs = sigma_l * l + sigma_c / (1 - h) * (c - h * c(-1));
w = 1 / (1 + beta) * w(-1) + beta / (1 + beta) * (w(+1) + pi(+1)) - (1 + beta * iota_w) / (1 + beta) * pi
    + iota_w / (1 + beta) * pi(-1) - kappa_w * (w - mrs) + lw;
pia = (pi + pi(-1) + pi(-2) + pi(-3)) / 4;
r = rho_r * r(-1) + (1 - rho_r) * (phi_pi * pia + phi_f * pi(+2) + phi_y * y) + ms;
a = rho_a * a(-1) + e_a;
b = rho_b * b(-1) + e_b;
g = rho_g * g(-1) + e_g + rho_ga * e_a;
mu = rho_mu * mu(-1) + e_mu;
lp = rho_lp * lp(-1) + e_lp - ma_lp * e_lp(-1);
lw = rho_lw * lw(-1) + e_lw;
ms = rho_m * ms(-1) + e_m;
dy = y - y(-1) + gbar;
dc = c - c(-1) + gbar;
dinv = inv - inv(-1) + gbar;
dw = w - w(-1) + gbar;
pio = pi + pibar;
ro = r + rbar;
lo = l + lbar;
end;

shocks;
var e_a; stderr 0.5;
var e_b; stderr 0.2;
var e_g; stderr 0.5;
var e_mu; stderr 0.4;
var e_lp; stderr 0.15;
var e_lw; stderr 0.25;
var e_m; stderr 0.1;
corr e_b, e_mu = 0.3;
end;

varobs dy dc dinv dw pio ro lo;

steady;
stoch_simul(order=1, irf=0, noprint, nograph);
