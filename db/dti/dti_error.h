#pragma once
// Errors raised by the dti backend: a soci_error carrying an integer code.
#include <soci/error.h>

#include <string>

namespace soci {

// Stand-in for the code-carrying soci_error of the database adapter.
class dti_error : public soci_error {
public:
  dti_error(const std::string& message, int code) : soci_error(message), code_(code) {}
  int code() const { return code_; }

private:
  int code_;
};

namespace dti {

[[noreturn]] void Raise(int code, const std::string& message);
// The integer code of an error raised by the backend; -1 for other soci errors.
int ErrorCode(const soci_error& e);

}  // namespace dti
}  // namespace soci
