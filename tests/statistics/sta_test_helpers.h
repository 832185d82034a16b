#pragma once
// Steps the statistics windows' tests share.
#include <initializer_list>
#include <string>

#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/sys_config.h"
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
      if (o.get_attribute(L"value", L"") == std::to_wstring(v)) {
        EXPECT_TRUE(in::Click(o));
      }
  in::Key(*dropdown.document(), htmlayout::VK_ESCAPE, 0, 0);
  qvview::Pump();
}

// A setting for this database session only, so cases running beside it on the same
// server never see it: a temporary g_cfg_sys hides the shared one until the session ends.
inline void SessionSetting(soci::session& s, const std::string& key, const std::string& value) {
  ExecuteWithValues(s, "CREATE TEMPORARY TABLE IF NOT EXISTS g_cfg_sys AS SELECT * FROM quorv.g_cfg_sys");
  ExecuteWithValues(s, "DELETE FROM g_cfg_sys WHERE CfgKey=:k", {key});
  ExecuteWithValues(s, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES (:k, :v)", {key, value});
  BasicTools::ForgetSysConfig();
}

}  // namespace qvtest
