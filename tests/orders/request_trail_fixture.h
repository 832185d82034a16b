#pragma once
// Order windows over the dti test peer, with readers of the requests sent from a
// mark on: how many held a text, the last of them, and their bound values.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/services/export_fixture.h"

namespace qvtest {

class RequestTrailTest : public ServicesWindowTest {
 protected:
  std::size_t SentSince(std::size_t from, const std::string& part) const {
    const std::vector<DtiRequest> all = Requests();
    std::size_t n = 0;
    for (std::size_t i = from; i < all.size(); ++i) n += all[i].sql.find(part) != std::string::npos;
    return n;
  }
  // The last request since `from` whose text holds `part`; empty sql when none.
  DtiRequest LastSince(std::size_t from, const std::string& part) const {
    const std::vector<DtiRequest> all = Requests();
    DtiRequest last;
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find(part) != std::string::npos) last = all[i];
    return last;
  }
  // Bound values as "name=value" (positional ones with an empty name).
  static std::vector<std::string> Values(const DtiRequest& r) {
    std::vector<std::string> out;
    for (const std::string& u : r.UseTexts()) {
      const std::size_t eq = u.find('=');
      const std::size_t colon = u.find(':', eq);
      out.push_back(u.substr(0, eq + 1) + u.substr(colon + 1));
    }
    return out;
  }
};

}  // namespace qvtest
