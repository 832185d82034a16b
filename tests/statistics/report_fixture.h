#pragma once
// The shipment and returns reports on the private MariaDB with the demo data: the
// statement a drill-down was handed, run on the test's own session.
#include <soci/soci.h>

#include <string>
#include <vector>

#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/value.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class ReportOnServer : public PickerOnServer {
 protected:
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // The first column of the statement (catalog key) with the values a list would bind.
  std::vector<int> Listed(const std::string& key, const json::value& filter) {
    const db::ListStatement ls = db::BuildStatementText(key, {db::SqlValue(filter)}, false);
    EXPECT_EQ(ls.error, "");
    std::vector<int> ids;
    CAnyTypeHolderList holders;
    soci::row r;
    soci::statement st(s_);
    db::BindListValues(st, holders, ls);
    st.exchange(soci::into(r));
    st.alloc();
    st.prepare(ls.sql);
    st.define_and_bind();
    for (bool got = st.execute(true); got; got = st.fetch())
      ids.push_back(r.get_indicator(0) == soci::i_null ? 0 : std::stoi(db::CellText(r, 0)));
    return ids;
  }
  // What each run of MoneyCommonDetailWindow was handed: the statement and the filter.
  struct Drill {
    std::string key;
    json::value filter;
    std::wstring title;
  };
  void CaptureDrills() {
    standIns_.Register("MoneyCommonDetailWindow", 1, [this](const StandInRun&, void* p) {
      const auto* m = static_cast<const json::value*>(p);
      drills_.push_back({qv::WideToUtf8(m->get_item("sqlname").get(L"")), m->get_item("sqlwhere"),
                         m->get_item("title").get(L"")});
    });
  }
  // Ids of the data rows between lo and hi.
  static std::vector<int> Within(const std::vector<int>& ids, int lo, int hi) {
    std::vector<int> out;
    for (int id : ids)
      if (id >= lo && id <= hi) out.push_back(id);
    return out;
  }

  StandInWindows standIns_;
  std::vector<Drill> drills_;
};

}  // namespace qvtest
