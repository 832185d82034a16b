#include "db/dti/dti_error.h"

namespace soci::dti {

void Raise(int code, const std::string& message) { throw dti_error(message, code); }

int ErrorCode(const soci_error& e) {
  if (auto* d = dynamic_cast<const dti_error*>(&e)) return d->code();
  return -1;
}

}  // namespace soci::dti
