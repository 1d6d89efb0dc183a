// The test program's own XERBLA: it stands in for LAPACK's error handler and counts
// the invalid-argument reports, so a test can assert that none was raised.
#pragma once

#include <string>

namespace spy {

int xerbla_calls();
std::string last_xerbla();  // "ZTGEXC 12": routine name and argument position
void reset_xerbla();

}  // namespace spy
