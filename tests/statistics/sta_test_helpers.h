#pragma once
// Steps the statistics windows' tests share.
#include <initializer_list>
#include <string>

#include "app/framework/view.h"
#include "platform/htmlayout/input.h"
#include "support/win_responder.h"

namespace qvtest {

// Ticks the options of a check drop-down with these values, as a user would.
inline void TickOptions(const htmlayout::dom::element& dropdown, std::initializer_list<int> values) {
  namespace in = htmlayout::input;
  ASSERT_TRUE(dropdown);
  EXPECT_TRUE(in::Click(dropdown));
  qvview::Pump();
  for (const htmlayout::dom::element& o : dropdown.select_all(L"option"))
    for (int v : values)
      if (o.get_attribute(L"value", L"") == std::to_wstring(v)) EXPECT_TRUE(in::Click(o));
  in::Key(*dropdown.document(), htmlayout::VK_ESCAPE, 0, 0);
  qvview::Pump();
}

}  // namespace qvtest
