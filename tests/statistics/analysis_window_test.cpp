// The analysis windows on the demo data: the default package count per logistics
// company against SQL with its total row, saved groups kept per window and user, and
// restored tiles that stay in the page's own areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/picker_params.h"
#include "sta_test_helpers.h"
#include "statistics/common/analysis_window.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Fixture for the analysis window tests. Its static helpers read an open page as plain strings
// (tiles of an area, tag names, cells of a list), so a test compares whole areas or columns at
// once. A test that stops halfway leaves traces on the server, which TearDown removes before the
// base fixture's own.
class AnalysisOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // Deletes by name, whoever the owner. A group left behind by a test that stopped before
    // deleting it would make the next save of that name a duplicate.
    s_ << "delete from g_cfg_filter where Name='我的 分析'";
    // The away name exists here when a test stopped between its two renames. Without the rename
    // back, later tests would find no g_goods_goodsspec.
    if (!Column("SHOW TABLES LIKE 'g_goods_goodsspec_away'").empty())
      s_ << "RENAME TABLE g_goods_goodsspec_away TO g_goods_goodsspec";
    PickerOnServer::TearDown();
  }
  // Joins the field attributes in document order, each followed by a semicolon: tiles LogisticID
  // and SndDate give "LogisticID;SndDate;", an empty area gives "". Comparing the string therefore
  // checks order as well as membership.
  static std::wstring Fields(htmlayout::CCoolWindow* w, const wchar_t* area) {
    std::wstring out;
    for (const element& t : Find(w, area).select_all(L"[field]")) out += t.get_attribute(L"field", L"") + L";";
    return out;
  }
  static std::vector<std::wstring> Tags(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& s : Find(w, L"#div_filter").select_all(L"span[filter]")) out.push_back(s.text());
    return out;
  }
  // Matches the whole text exactly, so finding a tag by its trimmed name also shows that the name
  // was trimmed. Without a match the result is an empty element, which tests as false.
  static element Tag(htmlayout::CCoolWindow* w, const std::wstring& name) {
    for (const element& s : Find(w, L"#div_filter").select_all(L"span[filter]"))
      if (s.text() == name) return s;
    return {};
  }
  // The dialog handler is set up before the click that opens the dialog, and it holds its own copy
  // of the name. A caller that expects a message box must announce it before calling this.
  void SaveAs(htmlayout::CCoolWindow* w, const std::wstring& name) {
    InActiveDialog("FeedBackWindow", [name](htmlayout::CCoolWindow* p) {
      in::SetEditValue(Find(p, L"#input_text"), name);
      in::Click(Find(p, L"#btn_save"));
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save_filter")));
    qvview::Pump();
  }
  // Data rows' cells of a column, the total row aside.
  static std::vector<std::wstring> Cells(const element& list, unsigned col, std::wstring* total) {
    std::vector<std::wstring> out;
    // Child 0 is the column header, so the rows start at 1. The total row is recognised by the
    // text of its first cell, not by its position.
    for (unsigned i = 1; i < list.children_count(); ++i) {
      const element row = list.child(i);
      if (row.child(0).text() == L"合计") {
        // The total goes out through the pointer, which may be null when the caller has no use for
        // it. Without a total row the caller's string stays as it was.
        if (total) *total = row.child(col).text();
        continue;
      }
      out.push_back(row.child(col).text());
    }
    return out;
  }
};

TEST_F(AnalysisOnServer, TheDefaultQueryCountsTodaysPackagesPerLogisticsCompanyWithATotal) {
  std::vector<std::wstring> counts;
  std::wstring total;
  Run("SendPackageStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The page's own end time is read before the query, so that the SQL below counts up to the
    // same moment as the window.
    const std::wstring end = Find(w, L"#send_time_end").get_value().to_string();
    ASSERT_TRUE(in::Click(Find(w, L"#btn_query")));
    qvview::Pump();
    counts = Cells(Find(w, L"#trade_list"), 1, &total);
    EXPECT_EQ(Find(w, L"#trade_list > tr.header").child(0).text(), L"物流公司");
    // The condition on tl.SndTime drops the rows that the right joins fill with nulls, so a shop
    // or warehouse without packages adds no group. The bound end is today's date plus the part of
    // the page's value after its last space: "2024-05-06 23:59:59" gives "23:59:59". With no
    // space, rfind gives npos, npos + 1 is 0, and the whole value is taken.
    const std::vector<std::string> expected = Column(
        "SELECT COUNT(1) FROM g_trade_tradelist tl RIGHT JOIN V_ShopList vs ON vs.ShopID=tl.ShopID RIGHT JOIN "
        "V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID WHERE tl.SndTime>=CURDATE() AND tl.SndTime<=:e "
        "GROUP BY tl.LogisticID",
        {db::SqlValue(qv::WideToUtf8(GetDateText(0)) + " " + qv::WideToUtf8(end).substr(qv::WideToUtf8(end).rfind(' ') + 1))});
    std::vector<std::wstring> want;
    int sum = 0;
    // The comma keeps both steps in the loop body: each count is kept as text for the comparison
    // and added to the sum that the total row must show.
    for (const std::string& c : expected) want.push_back(qv::Utf8ToWide(c)), sum += std::stoi(c);
    // The SQL has no ORDER BY, so both sides are sorted and the comparison covers the counts, not
    // the order of the companies.
    std::sort(counts.begin(), counts.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(counts, want);
    EXPECT_GE(sum, 10);  // the demo's ten of today
    EXPECT_EQ(total, std::to_wstring(sum));
  });
}

TEST_F(AnalysisOnServer, OnlyOneEndOfARangeIsRefusedAndTheTableKeepsItsRows) {
  Run("SendPackageStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#btn_query")));
    qvview::Pump();
    // Counts all children of the list, header and total row included. That is enough here, because
    // the refused query must leave the table as it stands.
    const unsigned rows = Find(w, L"#trade_list").children_count();
    // Clears the beginning and leaves the end as it is, so the range has one end. The message box
    // has to be expected before the click that raises it.
    Find(w, L"#send_date_begin").set_value(json::value());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发货日期、交易日期、审核日期、付款日期，至少要设置一个起止时间");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_query")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_list").children_count(), rows);
  });
}

TEST_F(AnalysisOnServer, StoredTilesGoOnlyToTheAreasAndUnknownOnesStayPut) {
  Run("SendPackageStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const std::vector<std::wstring> tags = Tags(w);
    EXPECT_NE(std::find(tags.begin(), tags.end(), L"按物流店铺"), tags.end());
    EXPECT_EQ(std::find(tags.begin(), tags.end(), L"按拣货员品牌"), tags.end());  // type 9
    ASSERT_TRUE(in::Click(Tag(w, L"外部位置")));
    qvview::Pump();
    // ShopID is checked in the ungrouped area as well, so the next restore is known to start with
    // it outside the grouping area.
    EXPECT_EQ(Fields(w, L"#field_group"), L"LogisticID;SndDate;");
    EXPECT_NE(Fields(w, L"#field_ungroup").find(L"ShopID;"), std::wstring::npos);
    // Starting from "LogisticID;SndDate;", ShopID goes to the end first and LogisticID after it,
    // which gives "SndDate;ShopID;LogisticID;". SndDate is not moved and comes first because the
    // other two went behind it.
    ASSERT_TRUE(in::Click(Tag(w, L"按物流店铺")));
    qvview::Pump();
    // Each tile in document order goes to the end of its stored area.
    EXPECT_EQ(Fields(w, L"#field_group"), L"SndDate;ShopID;LogisticID;");
    EXPECT_EQ(Fields(w, L"#field_data"), L"Weight;Num;");
    EXPECT_NE(Fields(w, L"#field_undata").find(L"AllTotal;"), std::wstring::npos);
  });
}

TEST_F(AnalysisOnServer, AGroupIsSavedTrimmedRefusedTwiceRestoredAndDeleted) {
  Run("TradeStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The page's defaults add no state, box or list condition.
    auto* base = dynamic_cast<CBaseWindow*>(w);
    // An assertion, not an expectation, because ReadFilter is given this pointer several times
    // below.
    ASSERT_NE(base, nullptr);
    const sta_analysis::FilterInput defaults = sta_analysis::ReadFilter(base, sta_analysis::Form::Trade);
    // -1 means that no state is chosen. The boxes use an empty optional for the same purpose, so
    // "no condition" stays distinct from a box that asks for false.
    EXPECT_EQ(defaults.tradeStatus, -1);
    for (const auto* box : {&defaults.cod, &defaults.exchange, &defaults.invoice, &defaults.weighed})
      EXPECT_FALSE(box->has_value());
    // Third state, then checked, then cleared: the box's own cycle.
    in::Click(Find(w, L"#trade_cod"));
    // The box goes from null to true with the first click and to false with the second. A third
    // click further down brings it back to null.
    in::Click(Find(w, L"#trade_cod"));
    in::ChooseOption(Find(w, L"#trade_status"), json::value(L"8"));
    const sta_analysis::FilterInput chosen = sta_analysis::ReadFilter(base, sta_analysis::Form::Trade);
    // Compared with an optional holding false: an empty optional would not be equal, so this tells
    // a cleared box from an untouched one.
    EXPECT_EQ(chosen.cod, std::optional<bool>(false));
    EXPECT_EQ(chosen.tradeStatus, 8);
    const std::vector<std::wstring> tags = Tags(w);
    EXPECT_EQ(std::find(tags.begin(), tags.end(), L"按物流店铺"), tags.end());  // type 8
    // Move 品牌 into the grouping area as a drop would, then save.
    Find(w, L"#field_group").append(Find(w, L"#filed_ungroup > [field=BrandID]"));
    in::SetEditValue(Find(w, L"#edt_tradeno"), L"PA35500");
    SaveAs(w, L"  我的 分析 ");
    // The lookup uses the trimmed name although the dialog was given spaces on both sides. The
    // one-element vector also shows that exactly one row was stored for user 1.
    EXPECT_EQ(Column("select Type from g_cfg_filter where Uid=1 and Name='我的 分析'"), std::vector<std::string>{"9"});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"名称不能重复");
    // Differs from the stored name by a trailing tab alone, so the refusal shows that trimming
    // comes before the check for duplicates. The three spaces further down trim to nothing and get
    // the message for an empty name.
    SaveAs(w, L"我的 分析\t");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"名称不能为空");
    SaveAs(w, L"   ");

    // The tile, the edit and the box are all moved away from what was saved. Otherwise the checks
    // after the restore would pass without the restore doing anything.
    Find(w, L"#filed_ungroup").append(Find(w, L"#field_group > [field=BrandID]"));
    in::SetEditValue(Find(w, L"#edt_tradeno"), L"");
    in::Click(Find(w, L"#trade_cod"));
    ASSERT_TRUE(Find(w, L"#trade_cod").get_value().is_null());
    ASSERT_TRUE(in::Click(Tag(w, L"我的 分析")));
    qvview::Pump();
    // The drop had put BrandID last, yet it comes first now: it enters from the other area first,
    // then PickerName is moved to the end behind it.
    EXPECT_EQ(Fields(w, L"#field_group"), L"BrandID;PickerName;");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"PA35500");
    const sta_analysis::FilterInput restored = sta_analysis::ReadFilter(base, sta_analysis::Form::Trade);
    EXPECT_EQ(restored.cod, std::optional<bool>(false));
    EXPECT_FALSE(restored.exchange.has_value());

    // A context click is no click: the tag restores nothing and its "x" deletes nothing.
    in::SetEditValue(Find(w, L"#edt_tradeno"), L"");
    ASSERT_TRUE(in::RightClick(Tag(w, L"我的 分析")));
    ASSERT_TRUE(in::RightClick(Tag(w, L"我的 分析").parent().find_first(L"[filter_del]")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"");
    EXPECT_TRUE(Tag(w, L"我的 分析"));
    EXPECT_EQ(Column("select Type from g_cfg_filter where Name='我的 分析'"), std::vector<std::string>{"9"});

    // The delete mark is looked up in the tag's parent, since it is not inside the span itself. A
    // plain click on it must remove both the tag on the page and the row in the table.
    ASSERT_TRUE(in::Click(Tag(w, L"我的 分析").parent().find_first(L"[filter_del]")));
    qvview::Pump();
    EXPECT_FALSE(Tag(w, L"我的 分析"));
    EXPECT_TRUE(Column("select Type from g_cfg_filter where Name='我的 分析'").empty());
  });
}

TEST_F(AnalysisOnServer, AFailedBarcodeReadKeepsTheOldSkusWithTheirText) {
  StandInWindows standIns;
  std::vector<int> next, handed;
  standIns.Register("WarehouseSpecSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* params = static_cast<WarehouseSpecPickParams*>(p);
    // Copied before the next line overwrites the same vector; afterwards the incoming list would
    // be gone.
    handed = *params->SpecIds;
    *params->SpecIds = next;
  });
  // Read while the table is still under its own name, as the text to expect both before and after
  // the failed read.
  const std::string barcodes =
      Column("SELECT GROUP_CONCAT(SpecBarcode) FROM g_goods_goodsspec WHERE SpecID IN (1,2)").at(0);
  Run("TradeStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    next = {1, 2};
    ASSERT_TRUE(in::Click(Find(w, L"#btn_inc_goods")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_inc_goodsspec"), qv::Utf8ToWide(barcodes));

    // With the table renamed, the window's read of the barcodes fails while the pick itself
    // succeeds. If an assertion stops the test before the rename back, TearDown does it.
    s_ << "RENAME TABLE g_goods_goodsspec TO g_goods_goodsspec_away";
    next = {3};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_inc_goods")));
    qvview::Pump();
    s_ << "RENAME TABLE g_goods_goodsspec_away TO g_goods_goodsspec";
    EXPECT_EQ(GetCtrlText(w, "#edt_inc_goodsspec"), qv::Utf8ToWide(barcodes));

    // The next pick starts from the kept list; an empty choice empties the edit.
    next = {};
    ASSERT_TRUE(in::Click(Find(w, L"#btn_inc_goods")));
    qvview::Pump();
    // The failed pick of 3 must not linger in the list behind the edit: the picker is handed 1 and
    // 2, in agreement with the text still shown.
    EXPECT_EQ(handed, (std::vector<int>{1, 2}));
    EXPECT_EQ(GetCtrlText(w, "#edt_inc_goodsspec"), L"");
  });
}

TEST_F(AnalysisOnServer, TheTrackingTileFollowsTheSettingOfTheLoginAndTheCsvBoxSwitchesTheExport) {
  const std::string before = Column("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='logistic_post_usekdn'").at(0);
  // Writes the setting and drops the cached settings, without a new login. The check after
  // setTracking("1") depends on that: the tile must still follow the value read under the current
  // login.
  const auto setTracking = [&](const std::string& v) {
    s_ << "UPDATE g_cfg_sys SET CfgValue='" + v + "' WHERE CfgKey='logistic_post_usekdn'";
    BasicTools::ForgetSysConfig();
  };
  // The old login state is reset before the user is set again, so the next window reads the
  // tracking setting afresh.
  const auto login = [] {
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  };
  const auto tileShown = [&] {
    bool shown = false;
    Run("SendPackageStatWindow", nullptr,
        [&](htmlayout::CCoolWindow* w) { shown = Find(w, L"#field_ungroup > [field=PostStatus]").is_visible(); });
    return shown;
  };
  // The login comes before the first value is set, so no reading from an earlier test decides
  // whether the tile is shown.
  login();
  setTracking("0");
  EXPECT_FALSE(tileShown());
  setTracking("1");
  EXPECT_FALSE(tileShown()) << "the setting is read once per login";
  login();
  EXPECT_TRUE(tileShown());
  setTracking(before);

  TempDir dir;
  const std::filesystem::path file = dir.path() / "packages.csv";
  size_t shownRows = 0;
  Run("SendPackageStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#btn_query")));
    qvview::Pump();
    // The header is taken off and the total row stays in the count, as the file is expected to
    // contain it too.
    shownRows = Find(w, L"#trade_list").children_count() - 1;
    EXPECT_TRUE(Find(w, L"#btn_export").is_visible());
    EXPECT_FALSE(Find(w, L"#btn_export_optional").is_visible());
    ASSERT_TRUE(in::Click(Find(w, L"#export_permit_csv")));
    EXPECT_FALSE(Find(w, L"#btn_export").is_visible());
    ASSERT_TRUE(Find(w, L"#btn_export_optional").is_visible());
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* f) {
      in::ChooseOption(Find(f, L"#file_kind"), json::value(L"csv"));
      in::Click(Find(f, L"#btn_ok"));
    });
    // Saving asks for the file first and then whether to open it. Answering no keeps the test from
    // starting another program.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, file.wstring());
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_export_optional")));
    qvview::Pump();
  });
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string csv = text.str();
  // A line per row shown, the total row among them, below the column line.
  EXPECT_EQ(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')), shownRows + 1) << csv;
  EXPECT_NE(csv.find("合计"), std::string::npos);
}

// The header each query shows is the one its columns build: a width dragged lasts until
// the next query, another choice of tiles gets its own columns, and the same choice again
// shows what it showed.
TEST_F(AnalysisOnServer, EachQueryShowsItsColumnsAsBuiltAndADraggedWidthGoes) {
  Run("SendPackageStatWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_list");
    // Both handles are taken once and used for all queries below, so a query has to refill this
    // very header for the later comparisons to see its columns.
    const element header = Find(w, L"#trade_list > tr.header");
    // A failed ASSERT inside this lambda leaves the lambda, not the test, which then goes on to
    // the comparisons.
    auto query = [&] {
      ASSERT_TRUE(in::Click(Find(w, L"#btn_query")));
      qvview::Pump();
    };
    auto captions = [&] {
      std::wstring out;
      for (unsigned i = 0; i < header.children_count(); ++i)
        out += header.child(i).text() + L"=" + header.child(i).get_attribute(L"hf", L"") + L";";
      return out;
    };
    query();
    // The markup includes inline styles and attributes, so comparing it later reveals a leftover
    // width as well as a wrong caption.
    const std::wstring shown = header.html();
    const int width = header.child(1).get_location().width();
    std::wstring total;
    const std::vector<std::wstring> counts = Cells(list, 1, &total);
    ASSERT_FALSE(counts.empty());
    // as the column resizer leaves a cell dragged wider
    header.child(1).set_style_attribute(L"width", L"260px");
    // Makes sure the dragged width took effect; if it had not, the check that the old width
    // returns would prove nothing.
    ASSERT_NE(header.child(1).get_location().width(), width);
    query();
    EXPECT_EQ(header.child(1).get_style_attribute(L"width"), L"");
    EXPECT_EQ(header.child(1).get_location().width(), width);
    EXPECT_EQ(header.html(), shown);
    std::wstring again;
    EXPECT_EQ(Cells(list, 1, &again), counts);
    EXPECT_EQ(again, total);

    // a tile dropped into the grouping area
    Find(w, L"#field_group").append(Find(w, L"#field_ungroup > [field=ShopID]"));
    query();
    // Each entry is the caption and its hf attribute. The new grouping column stands behind the
    // existing one and before the data columns.
    EXPECT_EQ(captions(), L"物流公司=LogisticID;店铺=ShopID;包裹数量=Num;应收合计=AllTotal;");
    const std::wstring four = header.html();
    ASSERT_GT(list.children_count(), 2u);
    EXPECT_EQ(list.child(1).children_count(), 4u);
    std::wstring fourTotal;
    // The counts are now in column 2, because ShopID has taken column 1. Splitting the groups by
    // shop changes the rows but not the sum, so the total must equal the earlier one.
    const std::vector<std::wstring> fourCounts = Cells(list, 2, &fourTotal);
    EXPECT_EQ(fourTotal, total);
    query();
    EXPECT_EQ(header.html(), four);
    EXPECT_EQ(Cells(list, 2, nullptr), fourCounts);

    // and one taken back out: the columns of the first query again
    Find(w, L"#field_ungroup").append(Find(w, L"#field_group > [field=ShopID]"));
    query();
    EXPECT_EQ(header.html(), shown);
    EXPECT_EQ(Cells(list, 1, nullptr), counts);
  });
}

}  // namespace
}  // namespace qvtest
