// The auto-review conditions dialog over the workstation's local configuration, with
// the order flags of the demo data (4, 5): the first start's defaults, the weight
// range check, and every condition stored under its key and shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "widgets/checklists/check_lists.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens the conditions dialog modally, works its controls from a script and compares what it shows
// with the rows of the local session's config table. Stored reads a key's rows back and Press
// saves through a click, so the cases cover both directions: controls to table and table to
// controls. The script runs while the dialog is open; the table is checked after Run has returned.
// One case takes the defaults and the weight check, the other saves a full set of conditions and
// opens the dialog a second time.
class AutoCheckConfigOnServer : public PickerOnServer {
 protected:
  // Gives one entry per row found: a key never saved yields an empty vector, and a key stored
  // twice would show as two entries. The comma expression pushes the value and then yields true.
  std::vector<std::string> Stored(const std::string& key) {
    std::vector<std::string> out;
    ForEachRow("select value from config where key=?", LocalConfigSession(),
               [&](const soci::row& r) { return out.push_back(db::CellText(r, 0)), true; }, {key});
    return out;
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
};

TEST_F(AutoCheckConfigOnServer, FirstStartShowsDefaultsAndTheWeightRangeIsChecked) {
  Run("TradeAutoCheckConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const element& box : Find(w, L"body").select_all(L"input[type=checkbox]"))
      EXPECT_FALSE(box.get_state(htmlayout::STATE_CHECKED)) << qv::WideToUtf8(box.get_attribute(L"id", L""));
    EXPECT_EQ(GetCtrlText(w, "#es_weight_min"), L"0.0000");
    EXPECT_EQ(GetCtrlText(w, "#es_weight_max"), L"0.0000");
    EXPECT_EQ(GetCtrlText(w, "#start_date"), GetTodayText());
    EXPECT_EQ(GetCtrlText(w, "#end_date"), GetTodayText());
    EXPECT_EQ(GetCtrlText(w, "#start_time"), L"00:00:00");
    EXPECT_EQ(GetCtrlText(w, "#end_time"), L"23:59:59");
  });
  EXPECT_TRUE(Stored("autocheck_NoRemark").empty());  // closed without saving

  struct Case {
    const wchar_t *min, *max;
    // Reads as minimum, maximum, accepted. A maximum of 0 sets no upper limit, so 5/0 passes while
    // 5/3 is refused.
    bool accepted;
  } cases[] = {{L"5", L"0", true}, {L"5", L"3", false}, {L"0", L"0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.min) + L"/" + c.max));
    // Starts each pass without stored conditions, so that the row count below speaks for this
    // pass's save alone.
    ExecuteWithValues(LocalConfigSession(), "delete from config where key like 'autocheck_%'");
    // Has to be registered before Run, because the box comes up while the dialog is still open
    // inside it.
    if (!c.accepted) boxes_.ExpectMessageBox(win::IDOK).Text(L"填写重量区间有误!");
    const int result = Run("TradeAutoCheckConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::SetEditValue(Find(w, L"#es_weight_min"), c.min);
      in::SetEditValue(Find(w, L"#es_weight_max"), c.max);
      Press(w, L".btn_save");
    });
    EXPECT_EQ(result == 1, c.accepted);
    EXPECT_EQ(Stored("autocheck_EsWeightMin").size(), c.accepted ? 1u : 0u);
  }
  // The last pass saved 0/0: the typed 0 is stored with four decimals, and a zero weight still
  // gets its row.
  EXPECT_EQ(Stored("autocheck_EsWeightMin"), (std::vector<std::string>{"0.0000"}));
}

TEST_F(AutoCheckConfigOnServer, ConditionsAreStoredUnderTheirKeysAndShownAgain) {
  Run("TradeAutoCheckConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Check(Find(w, L"#cb_no_remark"), true);
    in::Check(Find(w, L"#cb_flag_red"), true);
    in::Check(Find(w, L"#cb_no_gift"), true);  // hidden: stored nowhere
    in::Check(Find(w, L"#qvx_b_trade_flag"), true);
    EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#qvx_trade_flag"), json::value(L"4,5")));
    SetCtrlText(w, "#start_date", L"2026-12-01");
    SetCtrlText(w, "#start_time", L"08:30:00");
    in::SetEditValue(Find(w, L"#es_weight_min"), L"1.5");
    Press(w, L".btn_save");
  });
  EXPECT_EQ(Stored("autocheck_TradeFlag"), (std::vector<std::string>{"[4,5]"}));
  EXPECT_EQ(Stored("autocheck_NoRemark"), (std::vector<std::string>{"1"}));
  // A box left unchecked is stored as 0 rather than left out.
  EXPECT_EQ(Stored("autocheck_NoCustomerRemark"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Stored("autocheck_CheckTradeFlag"), (std::vector<std::string>{"1"}));
  // Date and time are two controls but share one key, joined by a space.
  EXPECT_EQ(Stored("autocheck_StartTime"), (std::vector<std::string>{"2026-12-01 08:30:00"}));
  EXPECT_EQ(Stored("autocheck_EsWeightMin"), (std::vector<std::string>{"1.5000"}));
  std::vector<std::string> keys;
  ForEachRow("select key from config where key like 'autocheck_%'", LocalConfigSession(),
             [&](const soci::row& r) { return keys.push_back(db::CellText(r, 0)), true; });
  // Counts the whole set, touched or not; a key for the hidden gift box would make it 19.
  EXPECT_EQ(keys.size(), 18u);

  Run("TradeAutoCheckConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#cb_no_remark").get_state(htmlayout::STATE_CHECKED));
    EXPECT_TRUE(Find(w, L"#cb_flag_red").get_state(htmlayout::STATE_CHECKED));
    EXPECT_FALSE(Find(w, L"#cb_no_invoice").get_state(htmlayout::STATE_CHECKED));
    // Both sides pass through the same serializer, so spacing or number format cannot make equal
    // lists differ.
    EXPECT_EQ(htmlayout::dd_checks_behavior::GetValue(Find(w, L"#qvx_trade_flag")).to_string(
                  json::CVT_JSON_LITERAL),
              json::value::parse_json("[4,5]").to_string(json::CVT_JSON_LITERAL));
    EXPECT_EQ(GetCtrlText(w, "#start_date"), L"2026-12-01");
    EXPECT_EQ(GetCtrlText(w, "#start_time"), L"08:30:00");
    EXPECT_EQ(GetCtrlText(w, "#es_weight_min"), L"1.5000");
  });
}

}  // namespace
}  // namespace qvtest
