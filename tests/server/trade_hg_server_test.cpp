// Customs filings and consumer identities on the private MariaDB with the demo data:
// the two lists opened by name and from the menu, typed searches taken literally, the
// search kinds kept per window, the filing editor and binding window, the consumer
// editor with its view log, the consumer picker and the extraction rules. Rows a case
// adds are removed and demo rows it changes are put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "app/common/list_io.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "services/trade_hg_utils/customs_commands.h"
#include "support/stand_in_windows.h"
#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Filings and consumers a case writes use ids 82900 and up, or these marks.
constexpr const char* kCleanFilings =
    "DELETE FROM g_hg_specmatch WHERE RecID>=82900 OR ProductID LIKE 'QVT-%'";
// The second mark catches rows that a window inserted, whose RecID is given by the database and
// may lie below 82900. In LIKE the underscore stands for one character, so an account needs at
// least one more character after "qvt".
constexpr const char* kCleanConsumers =
    "DELETE FROM g_hg_customer WHERE RecID>=82900 OR Account LIKE 'qvt_%'";

// Cases write filings, consumers, rules and view log lines to a shared database. Nothing is rolled
// back; TearDown removes or resets the rows by id and mark, so a case that changes a further demo
// row or column has to be matched there.
class HgOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Lines above this id were written during the case. IFNULL turns an empty log into 0, so the
    // comparisons still have a number.
    lastViewLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_seetellog").at(0);
  }
  // Runs after failed cases too, so it does not depend on how far a case got: the deletes and the
  // trigger drop have nothing to do when there is nothing to remove.
  void TearDown() override {
    // The registered windows end first, while the base fixture is still up.
    standIns_.reset();
    SetExportFixedRowsFunction(nullptr);
    // If the trigger stayed, later inserts into the view log would fail and the consumer windows
    // would refuse to open in the cases that follow.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_seetellog_fails");
    ExecuteWithValues(s_, kCleanFilings);
    ExecuteWithValues(s_, kCleanConsumers);
    // The id was read from the database as a number, so it can be joined into the statement as it
    // is.
    ExecuteWithValues(s_, "DELETE FROM g_sys_seetellog WHERE RecID>" + lastViewLog_);
    // Puts back the bindings and rates of the five demo filings: 82001 gets SpecID 1, 82002 gets
    // 69, 82004 gets 2, and 82003 and 82005 become unbound. The rate is 0.28 for 82003 and 0.119
    // for the rest.
    ExecuteWithValues(
        s_,
        "UPDATE g_hg_specmatch SET SpecID=CASE RecID WHEN 82001 THEN 1 WHEN 82002 THEN 69 WHEN 82004 "
        "THEN 2 ELSE 0 END, Tax=IF(RecID=82003, 0.28, 0.119) WHERE RecID BETWEEN 82001 AND 82005");
    ExecuteWithValues(s_, "UPDATE g_hg_customer SET CustomerID=1, Name='王晓' WHERE RecID=82001");
    // The nine rules are removed before they are written again, because the rule window may have
    // replaced them and the inserts use fixed ids.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey LIKE 'trade-hg-remark-customer-%'");
    ExecuteWithValues(s_,
                      "INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue) VALUES "
                      "(82001, 'trade-hg-remark-customer-bUseAccount', '1'), "
                      "(82002, 'trade-hg-remark-customer-AccountPre', '【'), "
                      "(82003, 'trade-hg-remark-customer-AccountTail', '+'), "
                      "(82004, 'trade-hg-remark-customer-bAutoAccount', '0'), "
                      "(82005, 'trade-hg-remark-customer-bUseIDNum', '1'), "
                      "(82006, 'trade-hg-remark-customer-NamePre', ''), "
                      "(82007, 'trade-hg-remark-customer-NameTail', '+'), "
                      "(82008, 'trade-hg-remark-customer-IDNumPre', ''), "
                      "(82009, 'trade-hg-remark-customer-IDNumTail', '】')");
    PickerOnServer::TearDown();
  }

  StandInWindows& StandIns() {
    if (!standIns_) standIns_ = std::make_unique<StandInWindows>();
    return *standIns_;
  }
  std::string One(const std::string& sql, const db::SqlValues& values = {}) {
    const auto c = Column(sql, values);
    return c.empty() ? std::string("<none>") : c[0];
  }
  // Counts the lines this case added, whatever the log held before.
  int ViewLogLines() {
    return std::stoi(One("SELECT COUNT(*) FROM g_sys_seetellog WHERE RecID>" + lastViewLog_));
  }
  // An error raised in a BEFORE INSERT trigger aborts the insert. This imitates a log that cannot
  // be written, without touching the table itself; TearDown drops the trigger.
  void FailViewLog() {
    ExecuteWithValues(s_,
                      "CREATE TRIGGER qv_test_seetellog_fails BEFORE INSERT ON g_sys_seetellog FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='log refused'");
  }
  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
  // rec_ids of the demo range and of the rows a case added.
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> ids = Ids(list);
    std::erase_if(ids, [](int id) { return id < 82000 || id > 82999; });
    return ids;
  }
  // The kind is chosen by option value. The list may be read as soon as this returns, since the
  // pump lets the search finish.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // A missing row or column gives "<no cell>", which keeps it apart from a cell that is there but
  // empty.
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element td = row ? row.find_first(std::wstring(L"td[field='") + field + L"']") : element();
    return td ? td.text() : L"<no cell>";
  }

 private:
  std::string lastViewLog_;
  std::unique_ptr<StandInWindows> standIns_;
};

// --- Lists ------------------------------------------------------------------------------

TEST_F(HgOnServer, FilingSearchesTakeTheTypedTextLiterally) {
  // The rows come in pairs that a wildcard would confuse: "QVT-5%" with "QVT-55", "a_b" with
  // "axb", "100%" with "1000". The doubled quote stores one quote, and the four backslashes in the
  // source become two in the statement and one in the table.
  ExecuteWithValues(
      s_,
      "INSERT INTO g_hg_specmatch (RecID, OrgID, ProductID, HgGoodsName, HgGoodsEnName, HgBrand) VALUES "
      "(82901, 82001, 'QVT-a''b', 'QVT 100% 纯棉', '', 'x'), (82902, 82001, 'QVT-a\\\\b', "
      "'QVT 1000 纯棉', '', 'y'), (82903, 82001, 'QVT-5%', 'QVT a_b', '', 'z'), "
      "(82904, 82001, 'QVT-55', 'QVT axb', 'Cotton QVT', 'z')");
  // The ids are listed in the order the window shows them, the newest first. The search for "QVT
  // 纯棉" has two words and finds both filings, although other text stands between the words.
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> shown;
  } cases[] = {
      {1, L"QVT-a'b", {82901}},
      {1, L"QVT-a\\b", {82902}},
      {1, L"QVT-5%", {82903}},  // not QVT-55
      {1, L"QVT-5", {}},        // whole numbers only
      {1, L"x' OR '1'='1", {}},
      {2, L"6900001000069", {82002}},  // the pack's barcode
      {3, L"100%", {82901}},           // "%" is no wildcard
      {3, L"a_b", {82903}},            // nor "_"
      {3, L"QVT 纯棉", {82902, 82901}},
      {3, L"cotton", {82904}},  // the English name too
      {6, L"z", {82904, 82903}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // The impossible id tells a search that found nothing from a callback that never ran, which
    // matters for the cases expecting an empty list.
    std::vector<int> shown = {-1};
    Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Search(w, c.kind, c.text);
      shown = OwnIds(Find(w, L"#tb_list"));
    });
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(HgOnServer, FilingPanelFiltersAndRefusesHalfARange) {
  // The value -1 leaves a filter open. The first two cases split the five demo filings into three
  // bound and two unbound ones.
  struct Case {
    std::wstring begin, end;
    int status, lock, bound;
    std::vector<int> shown;
  } cases[] = {
      {L"", L"", -1, -1, 1, {82004, 82002, 82001}},
      {L"", L"", -1, -1, 0, {82005, 82003}},
      {L"", L"", 9, 1, -1, {82004}},
      {L"2026-12-05", L"2026-12-06", -1, -1, -1, {82004, 82003}},  // the end day counts whole
  };
  for (const Case& c : cases) {
    std::vector<int> shown;
    Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The dates stay untouched when a case has none, because a range with one end is refused.
      if (!c.begin.empty()) {
        Find(w, L"#date_reg_begin").set_value(json::value(c.begin));
        Find(w, L"#date_reg_end").set_value(json::value(c.end));
      }
      in::ChooseOption(Find(w, L"#sel_hgstatus"), json::value(c.status));
      in::ChooseOption(Find(w, L"#sel_gjlock_flag"), json::value(c.lock));
      in::ChooseOption(Find(w, L"#sel_bind_status"), json::value(c.bound));
      in::Click(Find(w, L"#btn_filter"));
      qvview::Pump();
      shown = OwnIds(Find(w, L"#tb_list"));
    });
    EXPECT_EQ(shown, c.shown) << qv::WideToUtf8(c.begin);
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"选择的时间段不完整");
  std::vector<int> kept;
  Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Only the end date is set, so the filter is refused and the five rows loaded at the start
    // must still be there.
    Find(w, L"#date_reg_end").set_value(json::value(L"2026-12-06"));
    in::Click(Find(w, L"#btn_filter"));
    kept = OwnIds(Find(w, L"#tb_list"));
  });
  EXPECT_EQ(kept, (std::vector<int>{82005, 82004, 82003, 82002, 82001}));
}

TEST_F(HgOnServer, ListUnbindsAndDeletesTheCheckedFilingsWhateverTheirState) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定对选中的 2 个取消绑定?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消绑定成功!");
  Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_list");
    // Two rows are ticked but the menu is opened on one of them; the action must take the ticked
    // rows, as the number in the question shows.
    Tick(list, {82004, 82001});
    Menu(w, Row(list, 82004), L"#cmd_cancel_bind");
  });
  // Unbinding clears the time as well: the zero date is expected, and a NULL would show as "null".
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(RecID, ':', SpecID, ':', IFNULL(BindTime, 'null')) ORDER BY "
                "RecID) FROM "
                "g_hg_specmatch WHERE RecID IN (82001, 82004)"),
            "82001:0:0000-00-00 00:00:00,82004:0:0000-00-00 00:00:00");
  // Both filings have to go in one statement, not in one for each row.
  EXPECT_EQ(Sent("UPDATE g_hg_specmatch SET SpecID=0").size(), 1u);

  // The deletion gets rows of its own, because TearDown only updates the demo filings and could
  // not bring a deleted one back.
  ExecuteWithValues(
      s_, "INSERT INTO g_hg_specmatch (RecID, ProductID) VALUES (82901, 'QVT-1'), (82902, 'QVT-2')");
  // The same question is answered no and then yes. The first answer must leave both rows, and the
  // ticks must last for the second try.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定对选中的 2 个删除映射?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定对选中的 2 个删除映射?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除映射成功!");
  Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_list");
    Tick(list, {82901, 82902});
    Menu(w, Row(list, 82901), L"#cmd_cancel_del");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_hg_specmatch WHERE RecID>=82900"), "2");  // declined
    Menu(w, Row(list, 82901), L"#cmd_cancel_del");
    // The list has to drop the deleted rows by itself; the case does not search again.
    EXPECT_EQ(OwnIds(list), (std::vector<int>{82005, 82004, 82003, 82002, 82001}));
  });
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_hg_specmatch WHERE RecID>=82900"), "0");
}

TEST_F(HgOnServer, ConsumerListMasksNumbersAndSearchesWholeStoredValues) {
  // The nickname is read from the database, so the case does not depend on the demo customer's
  // actual name.
  const std::wstring nick =
      qv::Utf8ToWide(One("SELECT NickName FROM g_customer_customerlist WHERE CustomerID=1"));
  // The injected condition and the first ten digits of an ID number must both find nothing, while
  // the full stored value finds its consumer even though the list shows it masked.
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> shown;
  } cases[] = {
      {2, L"330106199001011234", {82001}},
      {2, L"3301061990", {}},  // whole values only
      {4, L"13800082003", {82003}},
      {1, L"tb_kj_buyer02", {82002}},
      {1, L"x' OR '1'='1", {}},
      {3, L"吴迪", {82005}},
      {5, nick, {82001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    std::vector<int> shown = {-1};
    Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Search(w, c.kind, c.text);
      shown = OwnIds(Find(w, L"#tb_list"));
    });
    EXPECT_EQ(shown, c.shown);
  }
  std::wstring idNum, phone, site, state;
  Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(Find(w, L"#tb_list"), 82003);
    idNum = Cell(row, L"IDNum");
    phone = Cell(row, L"Phone");
    site = Cell(row, L"OrderFrom");
    state = Cell(row, L"RegStatus");
    // The text of the entire list is searched, so the digits may not turn up in another cell
    // either.
    EXPECT_EQ(Find(w, L"#tb_list").text().find(L"330106199203"), std::wstring::npos);
  });
  // The first three and the last four characters remain, and the stars keep the length of the
  // number.
  EXPECT_EQ(idNum, L"330***********345X");
  EXPECT_EQ(phone, L"138****2003");
  EXPECT_EQ(site, L"天猫");
  EXPECT_EQ(state, L"认证通过");
}

// The consumer list and the picker get ID numbers and phones masked by the server, by the
// same rule the screen used; short and missing values included. Searches by whole
// numbers are covered above.
TEST_F(HgOnServer, ConsumerListsReceiveOnlyMaskedNumbers) {
  // The two added rows bring the edge cases: a number of seven characters, one of eight, a NULL
  // phone and an empty phone.
  ExecuteWithValues(
      s_,
      "INSERT INTO g_hg_customer(RecID, Account, Name, IDNum, Phone) VALUES "
      "(82900, 'qvt_short', '短号', 'A123456', NULL), (82901, 'qvt_eight', '八位', '12345678', '')");
  // Limits the three queries to the demo and test rows; hc is the alias the statements use for the
  // consumer table.
  const std::string own = " AND hc.RecID BETWEEN 82001 AND 82999";
  // The row the list reads again after its editor closes is masked too.
  for (const char* key :
       {"trade_hg_customer_query", "trade_hg_customer_select", "trade_hg_customer_query_row"}) {
    SCOPED_TRACE(key);
    std::string sql = GetCatalogSql(key);
    // A list statement takes the range at its $WHERE$ mark, which is 7 characters long. The
    // statement for a single row has its 6-character :RecID parameter replaced by the column, so
    // it runs over the same range. A statement with neither mark would make replace throw.
    if (const auto at = sql.find("$WHERE$"); at != std::string::npos)
      sql.replace(at, 7, own);
    else
      sql.replace(sql.find(":RecID"), 6, "hc.RecID" + own);
    int seen = 0;
    ForEachRow(sql, s_, [&](const soci::row& r) {
      const std::string recId = db::CellDecimal(r, db::ColumnIndex(r, "RecID")).ToString(0);
      SCOPED_TRACE(recId);
      for (const char* column : {"IDNum", "Phone"}) {
        // The stored value is read separately for comparison. A NULL becomes "<null>", so that it
        // cannot be mistaken for empty text.
        const std::string whole = One(std::string("SELECT IFNULL(") + column +
                                      ", '<null>') FROM g_hg_customer WHERE RecID=" + recId);
        std::size_t at = 0;
        // A column missing from the result is reported without ending the loop, so the other
        // columns and rows are still checked.
        if (!db::FindColumn(r, column, at)) {
          ADD_FAILURE() << column << " not returned";
          continue;
        }
        const std::string got = r.get_indicator(at) == soci::i_null ? "<null>" : db::CellText(r, at);
        if (whole == "<null>") {
          // A missing number must arrive as NULL, not as an empty or starred text.
          EXPECT_EQ(got, "<null>");
        } else {
          // The mask made by the server is held against the function of the program, so a change
          // to one of the two rules fails here.
          EXPECT_EQ(got, qv::WideToUtf8(BasicTools::MaskPersonal(qv::Utf8ToWide(whole)))) << column;
          // Whatever the mask does with short text, a value that is not empty may not come through
          // whole. Empty text has nothing to hide and is left out.
          if (whole.size() > 0) {
            EXPECT_NE(got, whole) << column;
          }
        }
      }
      ++seen;
      return true;
    });
    // Six demo consumers and the two added ones. Without the count, a query returning no rows
    // would pass.
    EXPECT_EQ(seen, 8);
  }
}

// Both windows once shared one remembered kind; a kind stored by one no longer moves the
// other, and a stored kind that names no option falls back to the first.
TEST_F(HgOnServer, SearchKindsAreRememberedPerWindow) {
  // Nothing is searched here: choosing the kind and leaving the window must be enough to remember
  // it.
  Run("TradeHgSpecMatchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(7)));
  });
  int consumerKind = 0, filingKind = 0;
  Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    consumerKind = ValueToInt(Find(w, L"#search_style").get_value(), 0);
  });
  Run("TradeHgSpecMatchWindow", nullptr,
      [&](htmlayout::CCoolWindow* w) { filingKind = ValueToInt(Find(w, L"#search_style").get_value(), 0); });
  // The consumer window shows its first kind, untouched by the 7 chosen for filings, while the
  // filing window has kept it.
  EXPECT_EQ(consumerKind, 1);
  EXPECT_EQ(filingKind, 7);

  // Writes the remembered kind directly, since the window itself offers no option 7 to choose.
  LocalConfigSession() << "insert or replace into config(key, value) values('hg_customer_search_type', '7')";
  Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    consumerKind = ValueToInt(Find(w, L"#search_style").get_value(), 0);
  });
  EXPECT_EQ(consumerKind, 1);
}

// --- Filing editor and binding window -----------------------------------------------------

TEST_F(HgOnServer, NewFilingBoundToASkuIsStoredWithItsTimes) {
  // Plays the user picking SKU 1: the window reads the choice from the vector behind its
  // parameter.
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(1);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = Run("TradeHgSpecNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=ProductID]", L"QVT-NEW");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=OrgID]"), json::value(82001)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=HgStatus]"), json::value(2)));
    Type(w, L"[field=Tax]", L"0.119");
    Type(w, L"[field=NetWeight]", L"1.5");
    in::Click(Find(w, L"#btn_bindspec"));
    qvview::Pump();
    // The barcode is compared with the goods table, so it must have been looked up from the picked
    // SKU before anything is saved.
    EXPECT_EQ(GetCtrlText(w, "#ft_bindinfo [field=SpecBarCode]", L""),
              qv::Utf8ToWide(One("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=1")));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // The last two fields are 1 when the times are set. The rate and the weight come back with four
  // decimals, so 0.119 reads 0.1190.
  EXPECT_EQ(
      One("SELECT CONCAT_WS('|', OrgID, SpecID, HgStatus, bGjLock, Tax, NetWeight, BindTime IS NOT NULL, "
          "CreateTime IS NOT NULL) FROM g_hg_specmatch WHERE ProductID='QVT-NEW'"),
      "82001|1|2|0|0.1190|1.5000|1|1");
}

TEST_F(HgOnServer, EditorNamesABadRateAndTellsOfAFilingDeletedMeanwhile) {
  ExecuteWithValues(s_,
                    "INSERT INTO g_hg_specmatch (RecID, OrgID, ProductID, SpecID, HgStatus) VALUES "
                    "(82901, 82001, 'QVT-OLD', 1, 3)");
  int recId = 82901;
  // One box for each of the three saves, in the order of the clicks below.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"税率不是有效的数字!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"净重(千克)不是有效的数字!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败，映射不存在");
  // Starts at -2, because -1 is the value that means the window is still open.
  int open = -2, status = -1;
  const int result = Run("TradeHgSpecNewWindow", &recId, [&](htmlayout::CCoolWindow* w) {
    status = ValueToInt(Find(w, L"[field=HgStatus]").get_value(), -1);
    SetCtrlText(w, "[field=Tax]", L"abc");
    in::Click(Find(w, L"#btn_save"));
    SetCtrlText(w, "[field=Tax]", L"0.1");
    // The text starts like a number, so a parser that stops at the second point would accept 1.2;
    // the whole text has to be valid.
    SetCtrlText(w, "[field=NetWeight]", L"1.2.3");
    in::Click(Find(w, L"#btn_save"));
    SetCtrlText(w, "[field=NetWeight]", L"");
    // Deleted behind the editor's back. The save must notice that no filing was there to change,
    // and may not insert it anew.
    ExecuteWithValues(s_, "DELETE FROM g_hg_specmatch WHERE RecID=82901");
    in::Click(Find(w, L"#btn_save"));
    open = w->ModalResult;
  });
  EXPECT_EQ(status, 3);  // the code restored over the loaded text
  EXPECT_EQ(open, -1);   // still open with the input
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_hg_specmatch WHERE RecID=82901"), "0");
}

TEST_F(HgOnServer, BindingWindowBindsSkusAndPacksRemovesAndSavesTheRate) {
  StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(2);
  });
  // Pack 31 has to be translated: the filing stores SpecID 69 for it, as the table below expects.
  StandIns().Register("GoodsFitSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<GoodsFitPickParams*>(param)->result->push_back(31);
  });
  // The result tells whether the window ended as saved. Saving the rate alone leaves it open, so
  // that case closes it through the frame and expects no saved result.
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> act;
    int result;
    std::string stored;  // SpecID|Tax of filing 82003 afterwards
  } cases[] = {
      {"sku",
       [](htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_bindspec"));
         in::Click(Find(w, L"#btn_save"));
       },
       1, "2|0.2800"},
      {"pack",
       [](htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_bindfit"));
         EXPECT_EQ(GetCtrlText(w, "#ft_bindinfo [field=bFit]", L""), L"是");
         in::Click(Find(w, L"#btn_save"));
       },
       1, "69|0.2800"},
      {"remove",
       [](htmlayout::CCoolWindow* w) {
         in::Click(Find(w, L"#btn_cancelbind"));
         in::Click(Find(w, L"#btn_save"));
       },
       1, "0|0.2800"},
      {"rate only",
       [](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "[field=Tax]", L"0.3");
         in::Click(Find(w, L"#btn_save_tax"));
         CloseThroughFrame(w);
       },
       0, "1|0.3000"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from "1|0.2800", so "1|0.3000" after the rate was saved proves that the
    // binding was left alone.
    ExecuteWithValues(s_, "UPDATE g_hg_specmatch SET SpecID=1, Tax=0.28 WHERE RecID=82003");
    // Saving without a binding asks first; this box must be queued before the success message
    // added further down.
    if (std::string(c.name) == "remove") {
      boxes_.ExpectMessageBox(win::IDYES).Text(L"当前绑定货品信息为空,确定保存?");
    }
    if (std::string(c.name) == "rate only") {
      boxes_.ExpectMessageBox(win::IDYES).Text(L"保存当前税率?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    } else {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    }
    int recId = 82003;
    const int result = Run("TradeHgSpecBindWindow", &recId, c.act);
    // Only saved or not saved is compared, since the exact code after a close through the frame
    // does not matter here.
    EXPECT_EQ(result == 1, c.result == 1) << result;
    EXPECT_EQ(One("SELECT CONCAT(SpecID, '|', Tax) FROM g_hg_specmatch WHERE RecID=82003"), c.stored);
  }
  // Without a filing to bind, the window tells the user and ends with 2.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的关联ID,请重新打开该界面!");
  EXPECT_EQ(Run("TradeHgSpecBindWindow", nullptr), 2);
}

// --- Consumers ----------------------------------------------------------------------------

TEST_F(HgOnServer, OpeningAConsumerLogsTheViewBeforeTheNumberShows) {
  std::wstring shown;
  // Preset to -1, so a dialog that never opened cannot look like a missing log line.
  int linesWhenShown = -1;
  Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_list");
    Tick(list, {82001});
    // The steps for the dialog are arranged before the menu click, because the click does not
    // return until the dialog is closed.
    InActiveDialog("TradeHgCustomerDetailWindow", [&](htmlayout::CCoolWindow* d) {
      shown = GetCtrlText(d, "[field=IDNum]", L"");
      // Counted while the dialog is open. One line at this point shows that the view was logged by
      // the time the number was on the screen, not when the dialog closed.
      linesWhenShown = ViewLogLines();
    });
    Menu(w, Row(list, 82001), L"#cmd_customer_detail");
  });
  EXPECT_EQ(shown, L"330106199001011234");
  EXPECT_EQ(linesWhenShown, 1);
  // The log itself may not become a second place where the full ID number can be read.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sys_seetellog WHERE Tel LIKE '%330106%'"), "0");

  FailViewLog();
  boxes_.ExpectMessageBox(win::IDOK);
  int recId = 82001;
  // With the log refusing, the editor reports the error and ends with 2, without showing the
  // consumer.
  EXPECT_EQ(Run("TradeHgCustomerDetailWindow", &recId), 2);
  boxes_.ExpectMessageBox(win::IDOK);
  Run("TradeHgCustomerWindow", nullptr,
      [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_export")); });
  // The count is still the one from the first opening, so neither refused attempt left a line.
  EXPECT_EQ(ViewLogLines(), 1);
  // This is the statement the export uses to read whole numbers; it must not be sent before the
  // log line has been stored.
  EXPECT_TRUE(Sent("SELECT IDNum, Phone FROM g_hg_customer").empty());
}

// The file gets the whole numbers and the sites' texts, after one log line.
TEST_F(HgOnServer, ExportWritesWholeNumbersAfterOneLogLine) {
  ListExport::InstallListExport();
  TempDir dir;
  const std::filesystem::path file = dir.path() / "consumers.xlsx";
  Run("TradeHgCustomerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Accepts the field dialog with the fields it offers. It is arranged before the export click,
    // which waits for it.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answering no keeps the test from starting a spreadsheet program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    in::Click(Find(w, L"#btn_export"));
    qvview::Pump();
  });
  // One line covers the export as a whole, not one line for each consumer.
  EXPECT_EQ(ViewLogLines(), 1);
  EXPECT_FALSE(Sent("SELECT IDNum, Phone FROM g_hg_customer").empty());
  ListImport::Sheet sheet;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  // The cells are joined with a separator, so a number can only be found within one cell and never
  // across two neighbours. The checks thus do not depend on the column order.
  std::wstring all;
  for (int r = 0; r < sheet.RowCount(); ++r)
    for (int c = 0; c < 16; ++c) all += BasicTools::GetExcelCellText(sheet, r, c) + L"|";
  EXPECT_NE(all.find(L"330106199001011234"), std::wstring::npos);
  EXPECT_NE(all.find(L"13800082003"), std::wstring::npos);
  EXPECT_NE(all.find(L"京东国际"), std::wstring::npos);
  EXPECT_NE(all.find(L"认证未通过"), std::wstring::npos);
  // No masked form may appear either, which would mean that the list's own cells had been written.
  EXPECT_EQ(all.find(L"330***"), std::wstring::npos);
  EXPECT_EQ(all.find(L"138****"), std::wstring::npos);
}

TEST_F(HgOnServer, ConsumerEditorSavesAndCreatesWithItsCrmCustomer) {
  // Plays the choice of customer 3 and serves both the changed and the newly created consumer
  // below.
  StandIns().Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 3;
  });
  // A verified consumer's texts are read-only, its customer can still be changed.
  int recId = 82001;
  bool readOnly = false;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("TradeHgCustomerDetailWindow", &recId,
                [&](htmlayout::CCoolWindow* w) {
                  readOnly = Find(w, L"[field=Name]").has_attribute(L"readonly");
                  in::Click(Find(w, L"#btn_bind_customer"));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_TRUE(readOnly);
  // The customer went from 1 to 3 and the name stayed as it was.
  EXPECT_EQ(One("SELECT CONCAT(CustomerID, '|', Name) FROM g_hg_customer WHERE RecID=82001"), "3|王晓");

  // A consumer deleted while its editor was open is not reported saved.
  ExecuteWithValues(s_,
                    "INSERT INTO g_hg_customer (RecID, OrderFrom, Account, Name, IDNum) VALUES "
                    "(82901, 1, 'qvt_gone', '甲', '1')");
  recId = 82901;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败!");
  int stillOpen = 0;
  // The consumer is deleted after the editor has loaded it, so the save finds no row and must not
  // end with 1.
  EXPECT_NE(Run("TradeHgCustomerDetailWindow", &recId,
                [&](htmlayout::CCoolWindow* w) {
                  ExecuteWithValues(s_, "DELETE FROM g_hg_customer WHERE RecID=82901");
                  in::Click(Find(w, L"#btn_save"));
                  stillOpen = w->ModalResult;
                }),
            1);
  EXPECT_EQ(stillOpen, -1);

  // The first four are refused for what was typed. The last one has valid fields, but its account
  // already exists on site 1.
  struct Case {
    int site;
    std::wstring account, name, idNum, told;
  } refusals[] = {
      {3, L"qvt_a", L"甲", L"1", L"该网站类型不需要创建消费者信息!"},
      {2, L"  ", L"甲", L"1", L"网站账号不能为空!"},
      {2, L"qvt_a", L"", L"1", L"姓名不能为空!"},
      {2, L"qvt_a", L"甲", L"", L"身份证号不能为空!"},
      {1, L"tb_kj_buyer01", L"甲", L"1", L"该网站账号已存在!"},
  };
  for (const Case& c : refusals) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    // Opened without a RecID, the window creates a consumer. No pick of a customer is needed to
    // reach these refusals.
    Run("TradeHgCustomerDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=OrderFrom]"), json::value(c.site)));
      Type(w, L"[field=Account]", c.account);
      Type(w, L"[field=Name]", c.name);
      Type(w, L"[field=IDNum]", c.idNum);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  // The same account on another site is a new consumer.
  const int created = Run("TradeHgCustomerDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=OrderFrom]"), json::value(2)));
    // The blanks must be trimmed before storing. The prefix makes sure that TearDown finds the
    // row, whatever id it got.
    Type(w, L"[field=Account]", L" qvt_tb_kj_buyer01 ");
    Type(w, L"[field=Name]", L"钱程");
    Type(w, L"[field=IDNum]", L"330106199607077890");
    in::Click(Find(w, L"#btn_bind_customer"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(created, 1);
  // A new consumer starts with RegStatus 0 and carries the picked customer 3.
  EXPECT_EQ(
      One("SELECT CONCAT_WS('|', OrderFrom, Account, Name, IDNum, RegStatus, CustomerID) FROM g_hg_customer "
          "WHERE Account LIKE 'qvt_%'"),
      "2|qvt_tb_kj_buyer01|钱程|330106199607077890|0|3");
}

TEST_F(HgOnServer, PickerStaysWithinTheSiteAndReturnsThePickedRecId) {
  std::vector<int> listed, searchedOtherSite;
  // Arranged first, because SelectHgCustomer below runs the window and returns only when it has
  // closed.
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    listed = OwnIds(Find(w, L"#customer_list"));
    Search(w, 1, L"tb_kj_buyer01");  // a consumer of another site
    searchedOtherSite = OwnIds(Find(w, L"#customer_list"));
    // Ending the search restores the site's consumers; after the empty result there would be no
    // row to double-click.
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    DoubleClick(Row(Find(w, L"#customer_list"), 82005));
  });
  // The second argument is the site: 18 has the consumers 82006 and 82005, and the double-clicked
  // RecID is the return value.
  EXPECT_EQ(TradeHgUtils::SelectHgCustomer(nullptr, 18), 82005);
  EXPECT_EQ(listed, (std::vector<int>{82006, 82005}));
  EXPECT_EQ(searchedOtherSite, std::vector<int>{});

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  EXPECT_EQ(Run("TradeHgCustomerSelectWindow", nullptr), 2);
  // Closed through the frame: no pick.
  InModalLoop([](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); });
  // No pick gives 0, which is no RecID of a consumer.
  EXPECT_EQ(TradeHgUtils::SelectHgCustomer(nullptr, -1), 0);
}

TEST_F(HgOnServer, RulesRoundTripQuotesInOneBoundStatement) {
  std::wstring loaded;
  const int result = Run("TradeHgRemarkCustomerkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    loaded = GetCtrlText(w, "[field=AccountPre]", L"");
    // A quote and a backslash both have a meaning inside an SQL literal, so the text survives only
    // if it is bound or properly escaped.
    SetCtrlText(w, "[field=AccountPre]", L"a'b\\c");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(loaded, L"【");
  EXPECT_EQ(One("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade-hg-remark-customer-AccountPre'"),
            "a'b\\c");
  const auto sent = Sent("REPLACE INTO g_cfg_sys");
  ASSERT_EQ(sent.size(), 1u);
  // The typed text may not be part of the statement, which shows that it was bound and not
  // escaped.
  EXPECT_EQ(sent[0].sql.find("a'b"), std::string::npos);
  // Still nine rules: saving replaced the rows and did not add to them.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sys WHERE CfgKey LIKE 'trade-hg-remark-customer-%'"), "9");

  // A new window has to read the same text back, so loading treats the characters as plain text
  // too.
  std::wstring reloaded;
  Run("TradeHgRemarkCustomerkWindow", nullptr,
      [&](htmlayout::CCoolWindow* w) { reloaded = GetCtrlText(w, "[field=AccountPre]", L""); });
  EXPECT_EQ(reloaded, L"a'b\\c");

  // Each case spoils one field of rules that are otherwise complete. Switching the account off is
  // refused because the name prefix is empty, which is accepted only while the account is
  // extracted. The last case uses 101 characters to exceed the length allowed.
  struct Case {
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::wstring told;
  } refusals[] = {
      {[](htmlayout::CCoolWindow* w) { SetCtrlText(w, "[field=AccountTail]", L""); },
       L"账号提取的前后缀不能为空!"},
      {[](htmlayout::CCoolWindow* w) { SetCtrlText(w, "[field=IDNumTail]", L""); },
       L"姓名和身份证提取后缀不能为空!"},
      {[](htmlayout::CCoolWindow* w) { SetCtrlBool(w, "[field=bUseAccount]", false); },
       L"未提取账号前提下,姓名提取前缀不能为空!"},
      {[](htmlayout::CCoolWindow* w) { SetCtrlText(w, "[field=NamePre]", std::wstring(101, L'名')); },
       L"提取设置的前后缀字符串过长!"},
  };
  for (const Case& c : refusals) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    Run("TradeHgRemarkCustomerkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      c.set(w);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  // The count is still the one from the successful save, so no refused form wrote a rule.
  EXPECT_EQ(Sent("REPLACE INTO g_cfg_sys").size(), 1u);
}

}  // namespace
}  // namespace qvtest
