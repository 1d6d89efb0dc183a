// SPDX-License-Identifier: BSD-3-Clause
// The toolkit's error type. Routines throw it; the MEX gateway turns the message
// into a MATLAB/Octave error once every work array has been released.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tk {

class Error : public std::runtime_error {
 public:
  // `kind` is the last part of the error's identifier, "ratexmex:<module>:<kind>":
  // "badInput" (an input's class, shape or value; the default), "nargs" (the numbers
  // of inputs and outputs), "outOfMemory". It must be a string literal.
  explicit Error(const std::string& what, const char* kind = "badInput") : std::runtime_error(what), kind_(kind) {}
  const char* kind() const noexcept { return kind_; }

 private:
  const char* kind_;
};

// A warning that a routine hands back to its gateway, which raises it once the
// routine has returned: `kind` is the last part of its identifier
// ("ratexmex:<module>:<kind>").
struct Warning {
  std::string kind;
  std::string text;
};
using Warnings = std::vector<Warning>;

}  // namespace tk
