// SPDX-License-Identifier: BSD-3-Clause
#include "utilities/lstmp2.hpp"

namespace tk {

void lstmp2(const double*, const double*, MatrixView<double> x) { set_zero(x); }

}  // namespace tk
