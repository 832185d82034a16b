// 平台货品管理's download bar (the goods download command and its pushed answer), the
// download result with its counts, exports and import of new goods, and the unmatched
// goods, on MariaDB with the demo shop 73001 and its platform items 73001-73010.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "api_goods_match_fixture.h"
#include "app/common/error_list.h"
#include "services/list_export/export_field_window.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "shell/push/push_service.h"
#include "stock/api_download_result/api_download_result_window.h"
#include "stock/api_goods_import/api_goods_import_window.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using M = CApiGoodsMatchSearchWindow;

// The current time is passed in, so expected starts can be worked out exactly: seven days is 7 ×
// 86400 = 604800 seconds before it.
TEST(GoodsDownloadRequest, ValuesInOrderAndDaysReadStrictly) {
  const long long now = 1797000000;  // the bar's times are 64-bit: this one is past 2026
  struct Case {
    const char* what;
    // In order: shop, goods type, title box ticked, days box ticked, title text, days text. A text
    // counts only when its own box is ticked, so "abc" as days passes while the days box is off.
    M::GoodsDownloadInput in;
    // Null means the input is accepted. Title and start are compared only for accepted rows.
    const wchar_t* refusal;
    std::wstring title;
    long long start;
  };
  // Blanks are treated differently in the two texts: days " 0 " is read as 0, while the title
  // keeps its outer and inner blanks. 99999999999 is above the int maximum of 2147483647 and must
  // be refused, not wrapped to some other day count.
  const Case cases[] = {
      {"no box ticked", {73001, 2, false, false, L"围巾", L"7"}, nullptr, L"", 0},
      {"seven days", {73001, 1, false, true, L"", L"7"}, nullptr, L"", now - 604800},
      {"zero days", {73001, 1, false, true, L"", L" 0 "}, nullptr, L"", now},
      {"title ticked, typed as is", {73001, 3, true, false, L" 羊毛 围巾 ", L""}, nullptr, L" 羊毛 围巾 ", 0},
      {"no shop", {0, 1, false, false, L"", L""}, L"请选择店铺", L"", 0},
      {"no goods type", {73001, 0, false, false, L"", L""}, L"请先选择货品类型", L"", 0},
      {"negative days", {73001, 1, false, true, L"", L"-3"}, L"请输入正确的天数", L"", 0},
      {"days not a number", {73001, 1, false, true, L"", L"七"}, L"请输入正确的天数", L"", 0},
      {"no days", {73001, 1, false, true, L"", L""}, L"请输入正确的天数", L"", 0},
      {"days beyond int", {73001, 1, false, true, L"", L"99999999999"}, L"请输入正确的天数", L"", 0},
      {"days ignored without the box", {73001, 1, false, false, L"", L"abc"}, nullptr, L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const M::GoodsDownload d = M::BuildGoodsDownload(c.in, now);
    // A refused row ends here, since nothing is promised about the other values of a refused
    // download. The ASSERT checks leave the whole test, so the rows after a failing one are not
    // run.
    if (c.refusal) {
      ASSERT_NE(d.refusal, nullptr);
      EXPECT_STREQ(d.refusal, c.refusal);
      continue;
    }
    ASSERT_EQ(d.refusal, nullptr);
    EXPECT_EQ(d.shop, c.in.shop);
    EXPECT_EQ(d.goodsType, c.in.goodsType);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.start, c.start);
    EXPECT_EQ(d.end, now);
  }
}

// The demo's platform items and SKUs as the demo file writes them.
void ReloadDemoDownloads(soci::session& s) {
  // Both tables are emptied for the shop before the inserts, so rows that a test changed cannot
  // remain beside the fresh ones.
  ExecuteWithValues(s, "DELETE FROM g_api_goodslist WHERE ShopID=73001");
  ExecuteWithValues(s, "DELETE FROM g_api_goodsspec WHERE ShopID=73001");
  // The rows are taken from the demo file in the source tree, so test and demo cannot drift apart.
  // A file that cannot be opened gives an empty text, which the search for the INSERT below then
  // reports.
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/780-platform-downloads.sql");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  for (const char* table : {"INSERT INTO `g_api_goodslist`", "INSERT INTO `g_api_goodsspec`"}) {
    const std::size_t at = all.find(table);
    // This leaves only this function. The SetUp or TearDown that called it carries on, with the
    // failure recorded.
    ASSERT_NE(at, std::string::npos) << table;
    // The statement runs from its INSERT up to the first semicolon at a line end, without that
    // semicolon. So only the first INSERT per table is run, and no value in it may contain a
    // semicolon followed by a line break.
    ExecuteWithValues(s, all.substr(at, all.find(";\n", at) - at));
  }
}

// Rewrites the demo shop's platform rows before and after each test, so a test may change their
// match state or run the import without affecting the next one.
class DownloadResult : public MatchesOnServer {
 protected:
  void SetUp() override {
    MatchesOnServer::SetUp();
    ReloadDemoDownloads(s_);
    // Kept as text because it is pasted into a later query. IFNULL turns the NULL of an empty log
    // into 0, so the comparison with RecID still works.
    logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    // Takes the place of the report window. The rows are copied out of the caller's list, so a
    // test can look at them after the windows are gone.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(static_cast<const CErrorList*>(param)->Rows);
    });
  }
  void TearDown() override {
    // A test may leave windows open. They go one at a time, with the messages handled in between,
    // before the rows below are removed.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Goods the import made from the demo's merchant codes.
    Exec("DELETE s FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID WHERE g.GoodsNO LIKE 'DL73%'");
    // The goods go after their SKUs: the statement above finds the SKUs through the goods' GoodsNO
    // and would match nothing once the goods were deleted.
    Exec("DELETE FROM g_goods_goodslist WHERE GoodsNO LIKE 'DL73%'");
    Exec("DELETE FROM g_temp_api_goods_match WHERE NumIID LIKE 'qv-other%'");
    // This row belongs to shop 1, so reloading shop 73001 would leave it behind.
    Exec("DELETE FROM g_api_goodslist WHERE NumIID LIKE 'qv-other%'");
    // The demo shop has no matches of its own: those are the import's (also of a run
    // that ended early).
    Exec("DELETE FROM qv_keep_g_api_specmatch WHERE ShopID=73001");
    ReloadDemoDownloads(s_);
    // The base is torn down last because the clean-up above still runs statements on its session.
    MatchesOnServer::TearDown();
  }
  static std::wstring Shown(htmlayout::CCoolWindow* w, const char* id) { return GetCtrlText(w, id); }
  // Puts a slash after each count, in the order downloaded, succeeded, failed, fully matched,
  // partly matched, unmatched. In "10/8/2/3/2/3/" the 8 and 2 add up to the 10, and the 3, 2 and 3
  // add up to the 8.
  static std::wstring Counts(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const char* id : {"#t_download_all", "#t_download_succ", "#t_download_fail", "#t_goods_matched_full",
                           "#t_goods_matched_part", "#t_goods_matched_no"})
      out += Shown(w, id) + L"/";
    return out;
  }
  // The presence of the attribute decides, whatever its value. A button that is not found gives
  // false, the same as an enabled one.
  static bool Disabled(htmlayout::CCoolWindow* w, const wchar_t* id) {
    const element b = Find(w, id);
    return b && b.get_attribute(L"disabled") != nullptr;
  }
  // Pumps after the click so that what the click sets off has run before the next check.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    in::Click(Find(w, button));
    qvview::Pump();
  }

  std::string logFrom_;
  // One entry for each report opened, holding that report's rows.
  std::vector<std::vector<std::wstring>> reports_;
  // A member because the windows receive its address as their parameter, so it has to live as long
  // as they do.
  int shop_ = 73001;
};

TEST_F(DownloadResult, CountsByStateAndOpensTheUnmatchedOnlyWhenThereAreSome) {
  std::vector<int> opened;  // the shop each unmatched goods window was run for
  win::HWND owner = nullptr;
  standIns_.Register("ApiGoodsImportWindow", 1, [&](const StandInRun& run, void* p) {
    opened.push_back(p ? *static_cast<int*>(p) : -1);
    owner = run.parent;
  });
  Run("ApiDownloadResultWindow", &shop_, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w, "#t_shopname"), L"雀洛下载演示店");
    EXPECT_EQ(Counts(w), L"10/8/2/3/2/3/");
    EXPECT_FALSE(Disabled(w, L"#btn_goto_import"));
    // The page starts with the button disabled: the refresh must make it take clicks.
    Press(w, L"#btn_goto_import");
    EXPECT_EQ(opened, std::vector<int>{73001});
    EXPECT_EQ(owner, w->hwnd());  // the result waits for it
    // Every downloaded item matched: nothing left to look at.
    Exec("UPDATE g_api_goodslist SET MatchStatus=2 WHERE ShopID=73001");
    // The statement above changed the table behind the window's back, so the counts are read again
    // only through this button.
    Press(w, L"#btn_refresh");
    // All ten rows now have MatchStatus 2, yet only 8 count as matched: the two failed downloads
    // belong to no match group.
    EXPECT_EQ(Counts(w), L"10/8/2/8/0/0/");
    EXPECT_TRUE(Disabled(w, L"#btn_goto_import"));
    Press(w, L"#btn_goto_import");
    // Still the one run from before: the click on the disabled button opened nothing.
    EXPECT_EQ(opened.size(), 1u);
  });
  // Without a shop the window has nothing to show and answers with this message. The box is
  // announced before the run that raises it.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"参数有误");
  Run("ApiDownloadResultWindow", nullptr);
}

TEST_F(DownloadResult, GroupExportsWriteOneRowPerSkuForTheBoundShop) {
  // Another shop's item of the same state must stay out of the file.
  Exec("INSERT INTO g_api_goodslist (NumIID, ShopID, OuterID, Title, Price, Num, DownloadStatus, MatchStatus) "
       "VALUES ('qv-other-1', 1, 'OTHER1', '别家店的货品', 1, 1, 1, 2)");
  struct Case {
    const wchar_t* button;
    std::vector<std::wstring> codes;  // 商家编码|规格码 of the rows in order
  };
  // An item without SKUs gives one row with an empty second code, such as "DL73004|". The partly
  // matched group lists all SKUs of its items, including DL73005-L, which the import test does not
  // need to create.
  const Case cases[] = {
      {L"#btn_export_matched_full",
       {L"DL73003|DL73003-W", L"DL73003|DL73003-B", L"DL73003|DL73003-G", L"DL73004|", L"DL73010|"}},
      {L"#btn_export_download_fail", {L"DL73001|DL73001-R", L"DL73002|"}},
      {L"#btn_export_matched_part", {L"DL73005|DL73005-L", L"DL73005|DL73005-XL", L"DL73006|DL73006-B", L"DL73006|DL73006-G"}},
  };
  TempDir dir;
  // Answers the field choice by setting only the file kind, so the fields stay as the export
  // offered them.
  standIns_.Register("ExportFieldWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
  });
  Run("ApiDownloadResultWindow", &shop_, [&](htmlayout::CCoolWindow* w) {
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.button));
      // n is raised here, so it is already 1 while the first group is checked and 3 for the third.
      // The checks at the end of the loop depend on this and on the order of the cases.
      const std::filesystem::path file = dir / ("group" + std::to_string(n++) + ".csv");
      boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
      // Answering No keeps the test from opening the written file in another program.
      boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
      Press(w, c.button);
      ListImport::Sheet sheet;
      ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
      // The extra row is the heading: five codes in the first group make six rows.
      ASSERT_EQ(sheet.RowCount(), static_cast<int>(c.codes.size()) + 1);
      std::vector<std::wstring> got;
      for (int r = 1; r < sheet.RowCount(); ++r)
        got.push_back(BasicTools::GetExcelCellText(sheet, r, 0) + L"|" + BasicTools::GetExcelCellText(sheet, r, 2));
      EXPECT_EQ(got, c.codes);
      if (n == 1) {
        // An item without SKUs: its own price and quantity.
        EXPECT_EQ(BasicTools::GetExcelCellText(sheet, 0, 5), L"价格");
        // Row 4 is DL73004, after the heading and the three SKU rows of DL73003.
        EXPECT_EQ(BasicTools::GetExcelCellText(sheet, 4, 1), L"不锈钢保温杯");
        // Compared as a number, so 79 and 79.00 are equally good.
        EXPECT_EQ(std::stod(BasicTools::GetExcelCellText(sheet, 4, 5)), 79.0);
        EXPECT_EQ(std::stod(BasicTools::GetExcelCellText(sheet, 4, 6)), 12.0);
        EXPECT_EQ(BasicTools::GetExcelCellText(sheet, 1, 4), L"雀洛下载演示店");
      }
      // Column 4 differs between the groups: the fully matched file has the shop name there, the
      // partly matched one has whether the row is matched.
      if (n == 3) {
        EXPECT_EQ(BasicTools::GetExcelCellText(sheet, 0, 4), L"是否匹配");
      }
    }
  });
  // The shop goes to the server as a bound value.
  for (const DtiRequest& q : Sent("FROM g_api_goodslist pg"))
    EXPECT_NE(q.sql.find("pg.ShopID=:ShopID"), std::string::npos) << q.sql;
}

TEST_F(DownloadResult, ImportMakesGoodsOfUnmatchedItemsReportsTheRefusedAndKeepsOtherStaging) {
  // Another workstation's import in progress.
  Exec("INSERT INTO g_temp_api_goods_match (ConnID, NumIID, SkuID) VALUES (CONNECTION_ID() + 100000, 'qv-other-2', '1')");
  Run("ApiDownloadResultWindow", &shop_, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_import_new");
    // From 3/2/3 to 7/0/1: both partly matched items and two of the three unmatched ones became
    // full, 3 + 2 + 2 = 7. Item 73009 has no merchant code and stays unmatched.
    EXPECT_EQ(Counts(w), L"10/8/2/7/0/1/");
    // The report stays open beside it.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_EQ(reports_.size(), 1u);
  // A report row is the reason, twelve asterisks, the item's title, six asterisks and the platform
  // item number.
  EXPECT_EQ(reports_[0], (std::vector<std::wstring>{L"货品商家编码为空，无法导入" + std::wstring(12, L'*') + L"没有商家编码的抱枕******73009"}));
  // The import removes its own staging rows but must leave those of another connection, which is
  // also why no TRUNCATE may be sent.
  EXPECT_EQ(Column("SELECT NumIID FROM g_temp_api_goods_match ORDER BY RecID"), (std::vector<std::string>{"qv-other-2"}));
  // Each formerly unmatched SKU is a SKU of the goods its item's merchant code names.
  EXPECT_EQ(Column("SELECT CONCAT(g.GoodsNO, ':', s.SpecBarcode) FROM g_goods_goodsspec s JOIN g_goods_goodslist g "
                   "ON g.GoodsID=s.GoodsID WHERE g.GoodsNO LIKE 'DL73%' ORDER BY s.SpecBarcode"),
            (std::vector<std::string>{"DL73005:DL73005-XL", "DL73006:DL73006-G", "DL73007:DL73007", "DL73008:DL73008-L",
                                      "DL73008:DL73008-M"}));
  // One match for each of the five SKUs listed above. DL73007 has no SKUs, so its item code serves
  // as the barcode.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_api_specmatch WHERE ShopID=73001"), "5");
  // The stock rules are recalculated once for the whole import, not once per SKU.
  EXPECT_EQ(Sent("SP_CALC_STOCKSYN_RULE_ALL").size(), 1u);
  EXPECT_TRUE(Sent("TRUNCATE").empty());
}

TEST_F(DownloadResult, UnmatchedGoodsOfTheLockedShopSearchedWithWildcardsAndTheirSkus) {
  std::vector<std::string> rows, found, skus;
  Run("ApiGoodsImportWindow", &shop_, [&](htmlayout::CCoolWindow* w) {
    const element shops = Find(w, L"#sel_shoplist");
    EXPECT_EQ(GetCtrlInt(w, "#sel_shoplist"), 73001);
    // The shop comes from the caller and cannot be changed in this window.
    EXPECT_TRUE(shops.get_attribute(L"disabled") != nullptr);
    const element list = Find(w, L"#goods_list");
    // Reads the rows afresh on each call, so it can be used before and after a search. Returning
    // false lets the selection go on to the next row.
    auto numIids = [&] {
      std::vector<std::string> out;
      list.select(L":root > tr[data-NumIID]", [&](const element& r) {
        out.push_back(qv::WideToUtf8(r.get_attribute(L"data-NumIID", L"")));
        return false;
      });
      return out;
    };
    rows = numIids();
    // A typed "%" stays a wildcard.
    Type(w, L"#edit_keyword", L"卫衣%两码");
    Press(w, L"#btn_search");
    found = numIids();
    // Blanks alone count as no keyword and bring up this message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索关键词");
    Type(w, L"#edit_keyword", L"  ");
    Press(w, L"#btn_search");
    Press(w, L"#btn_search_cancel");
    // Cancelling the search brings back the full list, not the last result.
    EXPECT_EQ(numIids(), rows);
    in::Click(list.find_first(L":root > tr[data-NumIID=\"73008\"]"));
    qvview::Pump();
    Find(w, L"#spec_list").select(L":root > tr", [&](const element& r) {
      const element c = r.find_first(L"td[field=SkuOuterID]");
      // Rows without this cell are passed over.
      if (c) skus.push_back(qv::WideToUtf8(c.text()));
      return false;
    });
    Press(w, L"#btn_goto_result");
  });
  // The two partly matched and the three unmatched items; fully matched items and failed downloads
  // are not listed.
  EXPECT_EQ(rows, (std::vector<std::string>{"73005", "73006", "73007", "73008", "73009"}));
  EXPECT_EQ(found, (std::vector<std::string>{"73005"}));
  EXPECT_EQ(skus, (std::vector<std::string>{"DL73008-L", "DL73008-M"}));
}

class GoodsDownloadBar : public DownloadResult {
 protected:
  // Gives each command as "9|[73001,...]". Only log rows written after SetUp are read, so commands
  // of earlier tests do not count.
  std::vector<std::string> Commands() {
    return Column("SELECT CONCAT(PushType, '|', Args) FROM dev_ext_cmd_log WHERE RecID>" + logFrom_ +
                  " AND Method='sync_goods' ORDER BY RecID");
  }
  static void ChooseDownShop(htmlayout::CCoolWindow* w, int shop) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shoplist_down"), json::value(shop)));
    qvview::Pump();
  }
};

TEST_F(GoodsDownloadBar, SendsTheDownloadAfterTheQuestionAndShowsItsAnswer) {
  long long before = 0, after = 0;
  int results = 0;
  standIns_.Register("ApiDownloadResultWindow", 1, [&](const StandInRun&, void* p) {
    results = *static_cast<int*>(p);
  });
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Nothing chosen: the result does not open.
    Press(w, L"#btn_show_result");
    ChooseDownShop(w, 73001);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_goodstype"), json::value(2)));
    Type(w, L"#edt_search_title", L"围巾");  // not ticked: not sent
    // Answered No, so this press must send nothing.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"本次下载将会覆盖该店铺之前下载的记录,是否继续？");
    Press(w, L"#btn_download");
    // Together with the time taken after the last press, this encloses the send times, which the
    // test cannot know exactly.
    before = static_cast<long long>(std::time(nullptr));
    boxes_.ExpectMessageBox(win::IDYES);
    Press(w, L"#btn_download");
    in::Click(Find(w, L"#cb_search_day"));
    Type(w, L"#edt_search_day", L"7");
    boxes_.ExpectMessageBox(win::IDYES);
    Press(w, L"#btn_download");
    Type(w, L"#edt_search_day", L"");  // emptied (the field takes digits only)
    // Wrong days are refused before the overwrite question, so this is the only box for this
    // press.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的天数");
    Press(w, L"#btn_download");
    after = static_cast<long long>(std::time(nullptr));
    Press(w, L"#btn_show_result");

    // The answers: each shown with the window as owner; an order answer is not ours.
    auto raise = [](const char* text) {
      // Raises the event directly, as if the answer had just been pushed.
      GetPushService().OnJsonMessage.Raise(json::value::parse_json(text));
      qvview::Pump();
    };
    raise(R"({"type":7,"new":3,"chg":0})");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"货品下载成功：共下载 120 个货品");
    raise(R"({"type":9,"total":120})");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品下载失败，错误原因： 店铺授权已过期");
    // The error decides: the answer counts as failed although it also carries a total of 5.
    raise(R"({"type":9,"error":"店铺授权已过期","total":5})");
  });
  EXPECT_EQ(results, 73001);
  const std::vector<std::string> sent = Commands();
  // Four presses give two commands: the first was answered No and the last was refused for its
  // empty days.
  ASSERT_EQ(sent.size(), 2u);
  // (9, "goods", "sync_goods", shop, 2, "", 0, now) and then 7 days back.
  long long now1 = 0, now2 = 0, start2 = 0;
  // sscanf returns how many numbers it read. A different shop, type or title stops it before the
  // first one, so the fixed part is checked too.
  ASSERT_EQ(std::sscanf(sent[0].c_str(), "9|[73001,2,\"\",0,%lld]", &now1), 1) << sent[0];
  ASSERT_EQ(std::sscanf(sent[1].c_str(), "9|[73001,2,\"\",%lld,%lld]", &start2, &now2), 2) << sent[1];
  EXPECT_GE(now1, before - 1);
  EXPECT_LE(now2, after);
  // Exact, because start and end of one command come from the same reading of the clock.
  EXPECT_EQ(start2, now2 - 604800);
}

}  // namespace
}  // namespace qvtest
