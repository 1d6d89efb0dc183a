// SPDX-License-Identifier: BSD-3-Clause
// Covariance of selected variables of a linear model accumulated over a horizon.
#pragma once

#include "mylib/core/matrix.hpp"

namespace tk {

// The state follows s(t+1) = PHI*s(t) + MSH*e(t+1), e ~ (0, Sigma); the variables
// are Pi*s. With h = horizon truncated toward zero (none when below 1):
//   V = sum_{j=0}^{h-1} PHI^j * Q * (PHI^j)',   Q = (MSH*Sigma)*MSH',
//   result = (Pi*V)*Pi'   (k x k).
// PHI m x m, Pi k x m, MSH m x q, Sigma q x q; result k x k, every element written.
void variance(ConstView<double> phi, ConstView<double> pi, ConstView<double> msh, ConstView<double> sigma,
              double horizon, MatrixView<double> result);

}  // namespace tk
