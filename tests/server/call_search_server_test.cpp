// The call history end to end on the private MariaDB with the demo calls: opened by
// name, filtered by the demo month and a number, and a note appended to a demo call.
#include <gtest/gtest.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class CallSearchOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE NoteType=5 AND TargetID=34705 AND RecID NOT IN (34706, 34707)");
    // The append overwrites the call's own handling text and time, so removing the note alone
    // would leave the demo row changed.
    ExecuteWithValues(s_, "UPDATE g_callcenter_list SET HandleInfo='座机投诉快递丢件', "
                          "LastHandleTime='2026-12-10 13:30:00' WHERE RecID=34705");
    PickerOnServer::TearDown();
  }
  static std::wstring Ids(const element& list) {
    std::wstring out;
    for (const element& row : list.select_all(L"tr[rec_id]")) out += row.get_attribute(L"rec_id", L"") + L" ";
    return out;
  }
  StandInWindows standIns_;
};

TEST_F(CallSearchOnServer, TheDemoCallsAreFilteredAndANoteIsAppended) {
  // Registered before the window runs; the callback plays the user by writing the note text into
  // the JSON value the caller passed in.
  standIns_.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"快递已赔付"));
  });
  Run("HisCallWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element list = FindCtrl(w, "#tb_list");
    SetCtrlText(w, "#call_date_begin", L"2026-12-01");
    SetCtrlText(w, "#call_date_end", L"2026-12-31");
    SetCtrlText(w, "#last_date_begin", L"");
    SetCtrlText(w, "#last_date_end", L"");
    // The trailing quote is deliberate: the filter must still find call 34705 with a quote
    // character in the typed number.
    SetCtrlText(w, "#edt_tel", L"0571-8888'");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"34705 ");
    SetCtrlText(w, "#edt_tel", L"13955500022");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"34710 34706 34701 ") << "newest handling first";

    SetCtrlText(w, "#edt_tel", L"0571");
    in::Click(Find(w, L"#btn_filter"));
    const element row = Find(w, L"#tb_list tr[rec_id='34705']");
    ASSERT_TRUE(row);
    in::Click(row);
    qvview::Pump();
    in::Click(Find(w, L"#detail_tabs > .strip > div[panel='handle']"));
    qvview::Pump();
    // One child more than the two demo notes, 34706 and 34707; the append below makes it four.
    EXPECT_EQ(FindCtrl(w, "#handle_history").children_count(), 3u);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理成功!");
    in::Click(Find(w, L"#btn_append_handle"));
    EXPECT_EQ(FindCtrl(w, "#handle_history").children_count(), 4u);
  });
  EXPECT_EQ(Column("SELECT HandleInfo FROM g_callcenter_list WHERE RecID=34705").at(0), "快递已赔付");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_note_list WHERE NoteType=5 AND TargetID=34705").at(0), "3");
}

}  // namespace
}  // namespace qvtest
