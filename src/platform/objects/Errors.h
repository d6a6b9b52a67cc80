#pragma once
// Errors that end an engine callback. The callback boundary logs them and the frame goes on.

#include <stdexcept>
#include <string>

namespace vantle {

// Dereferencing a Ref whose object was destroyed, or that never held one.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lookup that must find a live instance found none.
class MissingInstanceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dictionary lookup for a key that is not there.
class KeyNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vantle
