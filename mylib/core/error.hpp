// The toolkit's error type. Routines throw it; the MEX gateway turns the message
// into a MATLAB/Octave error once every work array has been released.
#pragma once

#include <stdexcept>
#include <string>

namespace tk {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tk
