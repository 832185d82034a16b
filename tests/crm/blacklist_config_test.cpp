// The buyer blacklist window over the dti test peer: the two searches bind their
// pattern, the delete takes the ticked rows' integer ids, and the order check's field
// is stored as an integer, 0 included.
#include <string>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Each step starts from what the one before left in the window and the table, so the order of the
// steps matters.
class BlacklistConfigTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The seed rows are picked for the searches: ids 1 and 3 differ in one character after the a,
    // and ids 2 and 4 carry a quote, one in each searched column.
    db_.Exec(R"(
      drop table if exists g_customer_blacklist;
      create table g_customer_blacklist(RecID INTEGER PRIMARY KEY, Adr VARCHAR(255) DEFAULT '',
        NickName VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', SendToName VARCHAR(255) DEFAULT '',
        Tel VARCHAR(255) DEFAULT '', UNIQUE(NickName));
      insert into g_customer_blacklist(RecID, NickName, SendToName) values
        (1, 'a_buyer', '张三'), (2, 'O''Neil', '李四'), (3, 'abuyer', '老张'), (4, 'c_buyer', 'O''Brien');
      insert into g_cfg_sys(CfgKey, CfgValue) values ('trade_CheckTypeBlacklistNotCRM', '2');
    )");
    LogIn(3);
  }
  // Reads the ids from the rendered rows in document order, so a comparison checks the sort as
  // well as which rows are there.
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#black_list").select_all(L"tr[rec_id]"))
      out += (out.empty() ? L"" : L",") + row.get_attribute(L"rec_id", L"");
    return out;
  }
  // Joins statement text alone; bound values are not part of it.
  std::string SqlSince(size_t from) const {
    std::string all;
    const std::vector<DtiRequest> r = Requests();
    for (size_t i = from; i < r.size(); ++i) all += r[i].sql + "\n";
    return all;
  }
};

TEST_F(BlacklistConfigTest, SearchesDeleteAndTheCheckField) {
  Run("BlacklistConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Byte order puts the capital O first, then the underscore before b: O'Neil, a_buyer, abuyer,
    // c_buyer.
    EXPECT_EQ(Ids(w), L"2,1,3,4");  // by net name
    EXPECT_EQ(GetCtrlInt(w, "#check_type", -1), 2);
    struct Case {
      int field;
      const wchar_t* text;
      const wchar_t* ids;
    } cases[] = {
        {2, L"张", L"1,3"},
        {1, L"O'Neil", L"2"},
        {2, L"O'Brien", L"4"},
        {1, L"a_", L"1,3"},  // typed wildcards act
    };
    // Field 1 matches NickName and 2 SendToName, anywhere in the value: 张 finds both 张三 and 老张.
    // With a_ the underscore stands for one character, so abuyer matches too; taken literally it
    // would find id 1 alone.
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      const size_t from = RequestCount();
      in::ChooseOption(Find(w, L"#sel_search_type"), json::value(c.field));
      SetCtrlText(w, "#edt_keyword", c.text);
      in::Click(Find(w, L"#btn_search"));
      EXPECT_EQ(Ids(w), c.ids);
      // A keyword found in the SQL text would mean it was pasted in rather than bound.
      EXPECT_EQ(SqlSince(from).find(qv::WideToUtf8(c.text)), std::string::npos);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键词");
    // Two spaces count as no keyword: the user is told, and the list keeps the last case's rows.
    SetCtrlText(w, "#edt_keyword", L"  ");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Ids(w), L"1,3");

    // The list still shows 1 and 3 here; ids 2 and 4 must be back before they can be ticked below.
    in::Click(Find(w, L"#btn_search_cancel"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的项!");
    in::Click(Find(w, L"#btn_delete"));
    for (const wchar_t* id : {L"2", L"4"})
      Find(w, (std::wstring(L"#black_list tr[rec_id='") + id + L"']").c_str())
          .set_state(htmlayout::STATE_CHECKED);
    // Answering No deletes nothing and keeps the ticks, which the next click relies on.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确认要删除!");
    in::Click(Find(w, L"#btn_delete"));
    EXPECT_EQ(Query("select count(*) from g_customer_blacklist"), "4");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认要删除!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(Find(w, L"#btn_delete"));
    EXPECT_EQ(Query("select group_concat(RecID, ',') from g_customer_blacklist"), "1,3");

    // The stored value starts at 2, so both choices are real changes, and 0 has to arrive as the
    // text 0, not as an empty value.
    for (const int type : {0, 3}) {
      in::ChooseOption(Find(w, L"#check_type"), json::value(type));
      qvview::Pump();
      EXPECT_EQ(Query("select CfgValue from g_cfg_sys where CfgKey='trade_CheckTypeBlacklistNotCRM'"),
                std::to_string(type));
    }
  });
}

}  // namespace
}  // namespace qvtest
