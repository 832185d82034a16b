// 新建委外出入库单 on the demo data: the header rules as the types change, the lines
// (scans, picked SKUs, the sample sheet) with the warehouse's cost price, the save of
// new orders, edits with their change log, an order checked meanwhile, and an inbound
// order made from an outbound transfer.
#include <gtest/gtest.h>

#include <deque>

#include "app/common/error_list.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/import_excel.h"
#include "stock/common/stock_lines.h"
#include "outer_stock_order_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;
using stock_lines::CaptionText;

namespace qvtest {
namespace {

constexpr const wchar_t* kOuterTee = L"6900001000010";   // SKU 10, in 24250 at 66.50 (10 in stock)
constexpr const wchar_t* kOuterTeeM = L"6900001000011";  // SKU 11, in 24250 at 68.25 (1 in stock)
constexpr const wchar_t* kOuterTeeL = L"6900001000012";  // SKU 12, no stock row in 24250
constexpr const wchar_t* kOuterPack = L"6900001000069";    // the pack goods 31
// These are warehouse ids. Both numbers also occur below as order ids, and 24250 as a cause id;
// they name different records.
constexpr int kOuterSf2 = 24250, kOuterQimen2 = 24251;

// Cases for new orders find their result through NewOrders, LastOrder and Stored; edits compare
// the lines and the log of an order whose id is known.
class OuterStockOrderEditor : public OuterStockOrdersOnServer {
 protected:
  // A null line gives false before its style is read, and only the exact text pink counts.
  static bool Pink(const element& line) {
    return line && std::wstring(line.get_style_attribute(L"background")) == L"pink";
  }
  // The warehouse type is set before the order types, and each choice goes through its box like a
  // user's, so the header rules run along the way.
  static void Header(htmlayout::CCoolWindow* w, int type, int subType, int warehouseType) {
    ChooseIn(w, L"#sel_warehouse_type", warehouseType);
    ChooseIn(w, L"#sel_order_type", type);
    ChooseIn(w, L"#sel_order_subtype", subType);
  }
  void UseSample(const std::string& sample, std::vector<std::wstring>* report) {
    StandIns().Register("ErrorListWindow", 1, [report](const StandInRun&, void* param) {
      const auto* list = static_cast<const CErrorList*>(param);
      report->push_back(list->Header);
      for (const std::wstring& r : list->Rows) report->push_back(r);
    });
    ListImport::ImportChoices choices;
    choices.selectFile = [sample](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/" + sample);
      *sheet = 0;
      return true;
    };
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(choices);
  }
  void TearDown() override {
    // The choices are held outside the fixture object, so without this reset the next test would
    // still import the sample.
    ListImport::SetImportChoices({});
    OuterStockOrdersOnServer::TearDown();
  }
  // Open parameters are passed by pointer. A deque keeps its elements in place when more are added
  // at the end, so an earlier pointer stays valid where a vector might move them.
  std::deque<json::value> params_;
  // The text becomes the arguments of CONCAT, so callers write SQL expressions with commas and
  // quoted separators. It reads the newest order; a NULL in one column would make the whole result
  // NULL.
  std::string Stored(const std::string& what) {
    return One("SELECT CONCAT(" + what + ") FROM g_outerstock_order WHERE OrderID=" + LastOrder());
  }
};

TEST_F(OuterStockOrderEditor, HeaderRulesFollowTheTypes) {
  struct Case {
    int type, subType, warehouseType;
    bool warehouse2, goodsType;
  };
  // The goods type shows in one row only, 0/0 with warehouse type 9, which in turn has no second
  // warehouse. The other outbound rows show the second warehouse, and the inbound ones show
  // neither.
  const Case cases[] = {
      {0, 0, 3, true, false},  {0, 1, 3, true, false},  {1, 0, 3, false, false}, {1, 1, 3, false, false},
      {0, 0, 9, false, true},  {0, 1, 9, true, false},  {1, 0, 9, false, false}, {1, 1, 9, false, false},
  };
  std::vector<std::string> seen, expected;
  bool priceHidden = false;
  OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Header(w, c.type, c.subType, c.warehouseType);
      // The three numbers lead the text, so a mismatch names its row: 0, 0 and 9 give 009 货品类型.
      const std::string at = std::to_string(c.type) + std::to_string(c.subType) + std::to_string(c.warehouseType);
      seen.push_back(at + (Shown(w, L"#div_warehouse2") ? " 目的仓库" : "") + (Shown(w, L"#sel_goods_type") ? " 货品类型" : ""));
      expected.push_back(at + (c.warehouse2 ? " 目的仓库" : "") + (c.goodsType ? " 货品类型" : ""));
    }
    // Type 9 offers its own warehouses, in both boxes.
    Header(w, 0, 1, 9);
    // ChooseIn fails when the box has no such option, so these two calls are themselves the check.
    ChooseIn(w, L"#sel_warehouse", kOuterQimen2);
    ChooseIn(w, L"#sel_warehouse2", 59);
    const element body = Find(w, L"body");
    priceHidden = body && body.get_attribute(L"saveprice", L"") == L"true";
    CloseThroughFrame(w);
  });
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(priceHidden);
}

TEST_F(OuterStockOrderEditor, SaveStoresTheSecondWarehouseAndGoodsTypeOnlyWhereTheyBelong) {
  // (type, subtype, warehouse type, operating, second, goods type) → the stored
  // "WarehouseID2|bInferior", or the refusal shown.
  struct Case {
    int type, subType, warehouseType, warehouse, warehouse2, inferior;
    std::wstring refusal;
    std::string stored;
  };
  // A row has either a refusal or a stored text. An empty refusal makes the loop expect the
  // success message and one new order to read back.
  const Case cases[] = {
      {0, 1, 3, kOuterSf2, 0, 0, L"请选择仓库!", ""},
      {0, 0, 3, kOuterSf2, 0, 0, L"", "0|0"},
      {0, 0, 3, kOuterSf2, 1, 1, L"", "1|0"},     // any warehouse, the hidden 次品 not stored
      {0, 1, 3, kOuterSf2, 53, 0, L"", "53|0"},
      {0, 1, 3, kOuterSf2, kOuterSf2, 0, L"所选仓库不能相同!", ""},
      {1, 0, 3, kOuterSf2, 53, 0, L"", "0|0"},    // a leftover 目的仓库
      {1, 1, 3, kOuterSf2, 0, 0, L"顺丰仓储不支持手工新建调拨入库，请使用委外出入库查询页面，右键对应的调拨出库单来新建关联单！", ""},
      {0, 0, 9, kOuterQimen2, 0, 1, L"", "0|1"},
      {1, 0, 9, kOuterQimen2, 0, 1, L"", "0|0"},
      {0, 0, 3, 0, 0, 0, L"请选择仓库!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + std::to_string(c.subType) + std::to_string(c.warehouseType) + " " +
                 std::to_string(c.warehouse2));
    // Rows that save add orders, so the count is taken anew each time and a refusal is compared
    // with it rather than with 0.
    const std::string before = NewOrders();
    OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseIn(w, L"#sel_warehouse_type", c.warehouseType);
      // The second warehouse is chosen while its box offers it, then the kind is set.
      ChooseIn(w, L"#sel_order_type", 0);
      // Warehouse 1 is chosen under subtype 0 and the others under subtype 1. For the row 1/0 with
      // 53 this leaves 53 in a box that the inbound type then hides, and 0 has to be stored.
      ChooseIn(w, L"#sel_order_subtype", c.warehouse2 == 1 ? 0 : 1);
      if (c.warehouse2) ChooseIn(w, L"#sel_warehouse2", c.warehouse2);
      ChooseIn(w, L"#sel_order_type", c.type);
      ChooseIn(w, L"#sel_order_subtype", c.subType);
      // A warehouse of 0 leaves the box as it opened, which is how the last row comes to its
      // refusal.
      if (c.warehouse) ChooseIn(w, L"#sel_warehouse", c.warehouse);
      // A hidden goods type keeps whatever it says.
      if (Shown(w, L"#sel_goods_type"))
        ChooseIn(w, L"#sel_goods_type", c.inferior);
      else
        Find(w, L"#sel_goods_type").set_value(json::value(c.inferior));
      // The order needs a line, or the refusal of an empty list could come up in place of the
      // expected text.
      ScanCode(w, kOuterTee);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal.empty() ? std::wstring(L"创建委外出入库单成功") : c.refusal);
      Press(w, L"#btn_save");
      CloseThroughFrame(w);
    });
    if (c.refusal.empty()) {
      EXPECT_EQ(Stored("WarehouseID2, '|', bInferior"), c.stored);
    } else {
      EXPECT_EQ(NewOrders(), before);
    }
  }
}

TEST_F(OuterStockOrderEditor, LinesCountPiecesAndCarryTheWarehouseCostPrice) {
  auto pick = [](int spec, const std::wstring& number, const std::wstring& remark) {
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(spec)));
    row.set_item("Number", json::value(number));
    row.set_item("Remark", json::value(remark));
    return row;
  };
  int source = 0;
  // Stands in for the goods picker: it notes the Price setting it was given and hands back two
  // rows with result 1, as if a user had chosen SKUs 11 and 12.
  StandIns().Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    source = p->Price;
    *p->SpecInfo = {pick(11, L"2", L"补货"), pick(12, L"2", L"")};
  });
  std::vector<std::vector<std::wstring>> steps;
  std::vector<std::wstring> totals;
  OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse", kOuterSf2);
    // The first scan shows the count as 1; adding to it writes two decimals, so after three scans
    // it reads 3.00.
    ScanCode(w, kOuterTee);
    steps.push_back(OrderLines(w));
    ScanCode(w, kOuterTee);
    ScanCode(w, kOuterTee);
    steps.push_back(OrderLines(w));
    // A scan adds one piece to whatever was typed: 2.50 becomes 3.50.
    TypeInto(Lines(w)[0], L"[field=GoodsCount]", L"2.50");
    ScanCode(w, kOuterTee);
    ScanCode(w, kOuterTeeM);
    TypeInto(Lines(w)[1], L"[field=GoodsCount]", L"3.00");
    Press(w, L"#btn_add_spec");  // SKU 11 listed: 3.00 + 2; SKU 12 new, no stock row
    steps.push_back(OrderLines(w));
    // The total is 3.50 + 5.00 + 2.00 = 10.50.
    totals.push_back(GetCtrlText(w, "#goodscount", L""));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"委外出入库不支持组合装");
    ScanCode(w, kOuterPack);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    ScanCode(w, L"NO-SUCH-CODE");
    totals.push_back(GetCtrlText(w, "#edit_barcode", L""));
    // The row a scan selected is the one a delete asks about.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否要清空列表?");
    Press(w, L"#btn_clear");
    totals.push_back(GetCtrlText(w, "#goodscount", L""));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(source, 2);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], (std::vector<std::wstring>{L"10|1|66.5000|"}));
  EXPECT_EQ(steps[1], (std::vector<std::wstring>{L"10|3.00|66.5000|"}));
  // A picked row whose SKU is listed adds to that line and brings its remark, while SKU 12 gets a
  // new line priced 0.0000 for want of a stock row.
  EXPECT_EQ(steps[2], (std::vector<std::wstring>{L"10|3.50|66.5000|", L"11|5.00|68.2500|补货", L"12|2.00|0.0000|"}));
  EXPECT_EQ(totals, (std::vector<std::wstring>{L"10.50", L"NO-SUCH-CODE", L"0.00"}));
}

TEST_F(OuterStockOrderEditor, NewOrderIsWrittenAwaitingItsCheck) {
  std::vector<std::wstring> afterSave;
  bool pink = false;
  std::string refusedWrites, declinedWrites;
  OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    // Messages are expected in the order in which the saves meet them: the empty list, the bad
    // count, the shortage, then success.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货品列表不能为空，请选择货品");
    Press(w, L"#btn_save");
    ChooseIn(w, L"#sel_warehouse", kOuterSf2);
    ChooseIn(w, L"#sel_stockinout_cause", 24252);
    ScanCode(w, kOuterTee);
    ScanCode(w, kOuterTeeM);
    ScanCode(w, kOuterTeeM);  // 2 of SKU 2 where 1 is in stock
    ScanCode(w, kOuterTeeL);  // no stock row: never short
    // The outer blanks are cut off on saving; the quote and the backslash must arrive as typed.
    Find(w, L"#edt_remark").set_value(json::value(L"  a'b\\c  "));
    // Two points make this no number, so the save marks the line pink and writes nothing.
    Put(Lines(w)[0], L"[field=GoodsCount]", L"1.2.3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入数量不合法");
    Press(w, L"#btn_save");
    pink = Pink(Lines(w)[0]);
    refusedWrites = NewOrders();
    Put(Lines(w)[0], L"[field=GoodsCount]", L"2");
    Put(Lines(w)[0], L"[field=Remark]", L"它's");
    // SKU 11 alone causes the question, with 2 wanted and 1 in stock; SKU 10 wants 2 of 10, and
    // SKU 12 has no stock row to compare with.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"系统内库存量不足，是否继续保存?");
    Press(w, L"#btn_save");
    declinedWrites = NewOrders();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"系统内库存量不足，是否继续保存?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建委外出入库单成功");
    Press(w, L"#btn_save");
    // After the save the editor is empty and ready for the next order instead of closing.
    afterSave = {std::to_wstring(Lines(w).size()), GetCtrlText(w, "#edt_remark", L""),
                 GetCtrlText(w, "#goodscount", L""), Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED)
                                                         ? L"disabled" : L"enabled"};
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(pink);
  EXPECT_EQ(refusedWrites, "0");
  EXPECT_EQ(declinedWrites, "0");
  EXPECT_EQ(afterSave, (std::vector<std::wstring>{L"0", L"", L"0.00", L"enabled"}));
  ASSERT_EQ(NewOrders(), "1");
  const std::string id = LastOrder();
  // The empty place between two bars is OuterOrderNO. The order number itself varies, so only its
  // first three characters are compared.
  EXPECT_EQ(Stored("OuterType, '|', OuterSubType, '|', WarehouseType, '|', WarehouseID, '|', OuterStatus, '|', "
                   "StockStatus, '|', OuterOrderNO, '|', Cause, '|', Remark, '|', RegOperatorID, '|', "
                   "CreateTime IS NOT NULL, '|', LEFT(OrderNO, 3)"),
            "0|0|3|24250|0|0||24252|a'b\\c|" + std::to_string(BasicTools::GetCurrentUserId()) + "|1|WWD");
  EXPECT_EQ(StoredOrderLines(id), (std::vector<std::string>{"10|2.0000|66.5000|它's", "11|2.0000|68.2500|",
                                                             "12|1.0000|0.0000|"}));
  EXPECT_EQ(OrderLog(id), (std::vector<std::string>{"新建委外出入库单"}));
}

TEST_F(OuterStockOrderEditor, EditLogsWhatChangedAndNothingWhenNothingDid) {
  // Unchanged: result 1, no log row, the operator kept.
  int unchanged = OpenOrderEditor(&(params_.emplace_back(OrderParam(24250, 0))), [&](htmlayout::CCoolWindow* w) {
    // No message is expected: the save ends the window with result 1, although nothing was
    // written.
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(unchanged, 1);
  EXPECT_TRUE(OrderLog("24250").empty());
  EXPECT_EQ(One("SELECT OperatorID FROM g_outerstock_order WHERE OrderID=24250"), "0");

  bool fixed = false;
  int result = OpenOrderEditor(&(params_.emplace_back(OrderParam(24250, 0))), [&](htmlayout::CCoolWindow* w) {
    fixed = Find(w, L"#sel_warehouse").get_state(htmlayout::STATE_DISABLED) &&
            Find(w, L"#sel_order_type").get_state(htmlayout::STATE_DISABLED);
    Put(Line(w, 11), L"[field=GoodsPrice]", L"70");  // the price alone
    Find(w, L"#edt_remark").set_value(json::value(L"改过"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_save");
  });
  EXPECT_TRUE(fixed);
  EXPECT_EQ(result, 1);
  // The price going from 68.25 to 70 marks the line as changed, but the text names only count and
  // remark, so before and after read alike.
  EXPECT_EQ(OrderLog("24250"),
            (std::vector<std::string>{"备注从\"顺丰出库演示\"修改为\"改过\";  修改货品[商家编码:6900001000011 品名：羽绒背心 "
                                      "规格:中码 数量:1.00 备注:] 为 [数量:1.00 备注:] "}));
  EXPECT_EQ(StoredOrderLines("24250"), (std::vector<std::string>{"10|2.0000|66.5000|整箱", "11|1.0000|70.0000|"}));
  // The operator was 0 before; an edit that changes something enters the current user.
  EXPECT_EQ(One("SELECT OperatorID FROM g_outerstock_order WHERE OrderID=24250"),
            std::to_string(BasicTools::GetCurrentUserId()));
}

TEST_F(OuterStockOrderEditor, AnEditStagesItsLinesAHundredAStatementWithBoundValues) {
  // An inbound order of 250 lines, written here.
  Exec("INSERT INTO g_outerstock_order (OrderID, OrderNO, OuterType, OuterSubType, WarehouseID, WarehouseType) VALUES "
       "(24260, 'WWD-250', 1, 0, 24251, 9)");
  std::string values;
  // SKUs run from 1 to 68 and then start again, so the 250 lines repeat SKUs, and the count at the
  // end shows that the edit does not fold them together.
  for (int i = 0; i < 250; ++i)
    values += std::string(i ? "," : "") + "(24260, " + std::to_string(1 + i % 68) + ", 1, 2, '')";
  Exec("INSERT INTO g_outerstock_orderdetail (OrderID, SpecID, GoodsCount, GoodsPrice, Remark) VALUES " + values);
  json::value p = OrderParam(24260, 0);
  const int result = OpenOrderEditor(&p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Lines(w).size(), 250u);
    // Pasted into the SQL, this remark would end its literal early. The checks below want it
    // absent from the statement text and whole in the table.
    Put(Lines(w)[0], L"[field=Remark]", L"x' OR '1'='1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  std::vector<std::size_t> groups;
  // A line binds four values, so a statement with 400 of them carries 100 lines, and 250 lines
  // make groups of 100, 100 and 50.
  for (const DtiRequest& q : Sent("INSERT INTO tmp_outerstock_order_detail")) {
    groups.push_back(q.uses.size() / 4);
    EXPECT_EQ(q.sql.find("OR '1'"), std::string::npos);
  }
  EXPECT_EQ(groups, (std::vector<std::size_t>{100, 100, 50}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_outerstock_orderdetail WHERE OrderID=24260"), "250");
  EXPECT_EQ(One("SELECT Remark FROM g_outerstock_orderdetail WHERE OrderID=24260 AND Remark<>''"), "x' OR '1'='1");
  EXPECT_EQ(OrderLog("24260").size(), 1u);
}

TEST_F(OuterStockOrderEditor, LongChangeTextsAreLoggedInNumberedRows) {
  // With the 255 characters put into the order remark, the new texts alone come to 2155, before
  // labels and the added line.
  const std::wstring remark(1900, L'长');
  OpenOrderEditor(&(params_.emplace_back(OrderParam(24252, 0))), [&](htmlayout::CCoolWindow* w) {
    Put(Lines(w)[0], L"[field=Remark]", remark);
    Find(w, L"#edt_remark").set_value(json::value(remark.substr(0, 255)));
    ScanCode(w, kOuterTeeM);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_save");
  });
  const auto rows = OrderLog("24252");
  ASSERT_EQ(rows.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix of
  // the second row.
  EXPECT_EQ(rows[1].rfind("续1: ", 0), 0u);
}

TEST_F(OuterStockOrderEditor, AnOrderCheckedMeanwhileIsNotChanged) {
  const auto linesBefore = StoredOrderLines("24251");
  int result = OpenOrderEditor(&(params_.emplace_back(OrderParam(24251, 0))), [&](htmlayout::CCoolWindow* w) {
    // Another session checks the order while it is open here.
    Exec("UPDATE g_outerstock_order SET OuterStatus=1 WHERE OrderID=24251");
    // The editor loaded the order before its status changed, so the save has to find the new
    // status in the database.
    ScanCode(w, kOuterTee);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选单据不为待审核状态");
    Press(w, L"#btn_save");
    // The refusal leaves the save button usable and the window open, so the case closes it and the
    // result is not 1.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    CloseThroughFrame(w);
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(StoredOrderLines("24251"), linesBefore);
  EXPECT_TRUE(OrderLog("24251").empty());
}

// The commit runs on the server and its answer never comes back: the edit reads what
// it left and says so; its log line is stored once.
TEST_F(OuterStockOrderEditor, AnEditWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = OpenOrderEditor(&(params_.emplace_back(OrderParam(24250, 0))), [&](htmlayout::CCoolWindow* w) {
      Put(Line(w, 11), L"[field=GoodsPrice]", L"70");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
      // Armed after the order has been loaded and changed, so the loss hits the commit of this
      // save.
      lost.Arm();
      Press(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredOrderLines("24250"), (std::vector<std::string>{"10|2.0000|66.5000|整箱", "11|1.0000|70.0000|"}));
  EXPECT_EQ(OrderLog("24250").size(), 1u);
}

// Two editors of one order: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(OuterStockOrderEditor, AnOrderSavedElsewhereMeanwhileIsNotOverwritten) {
  int first = 0, second = 0;
  json::value* param = &(params_.emplace_back(OrderParam(24250, 0)));
  first = OpenOrderEditor(param, [&](htmlayout::CCoolWindow* w) {
    {
      // This session is not armed: it only serves the second editor, and is gone before the first
      // one saves.
      LostCommitSession other(&s_);
      second = RunOver("OuterStockOrderNewWindow", param, [&](htmlayout::CCoolWindow* w2) {
        Put(Line(w2, 11), L"[field=GoodsPrice]", L"70");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
        Press(w2, L"#btn_save");
      });
    }
    Put(Line(w, 11), L"[field=GoodsPrice]", L"80");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"委外出入库单已经被系统或者其它人员修改，请重新打开后再修改！");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  // A price of 70 and a single log row show that the 80 of the first editor was not written.
  EXPECT_EQ(StoredOrderLines("24250"), (std::vector<std::string>{"10|2.0000|66.5000|整箱", "11|1.0000|70.0000|"}));
  EXPECT_EQ(OrderLog("24250").size(), 1u);
}

TEST_F(OuterStockOrderEditor, ViewAndBadIdsAndAnInboundOrderFromAnOutboundTransfer) {
  // Expected before the editor opens, because the id 0 is refused on opening; the empty callback
  // has nothing to drive.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的委外出入库单ID!");
  EXPECT_EQ(OpenOrderEditor(&(params_.emplace_back(OrderParam(0, 0))), {}), 2);

  bool viewLocked = false;
  OpenOrderEditor(&(params_.emplace_back(OrderParam(24250, 1))), [&](htmlayout::CCoolWindow* w) {
    viewLocked = Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED) &&
                 Find(w, L"#edt_remark").get_state(htmlayout::STATE_READONLY) && Lines(w).size() == 2;
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(viewLocked);

  std::vector<std::wstring> header;
  // Order 24255 is the source. The editor opens as an inbound order with both warehouses and two
  // lines filled in, and the save makes a new order.
  int result = OpenOrderEditor(&(params_.emplace_back(OrderParam(24255, 1, 1))), [&](htmlayout::CCoolWindow* w) {
    header = {std::to_wstring(GetCtrlInt(w, "#sel_order_type", -1)), std::to_wstring(GetCtrlInt(w, "#sel_warehouse", -1)),
              std::to_wstring(GetCtrlInt(w, "#sel_warehouse2", -1)), std::to_wstring(Lines(w).size())};
    ChooseIn(w, L"#sel_stockinout_cause", 24250);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建委外出入库单成功");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(header, (std::vector<std::wstring>{L"1", L"24250", L"53", L"2"}));
  EXPECT_EQ(result, 1);
  ASSERT_EQ(NewOrders(), "1");
  // 1/1 is the kind that the save refuses when it is entered by hand in the case above; made from
  // a source order it goes through.
  EXPECT_EQ(Stored("OuterType, '|', OuterSubType, '|', WarehouseID, '|', WarehouseID2, '|', Cause"),
            "1|1|24250|53|24250");
  EXPECT_EQ(OrderLog(LastOrder()),
            (std::vector<std::string>{"新建委外出入库单，引用委外调拨出库单：WWD2026121924255"}));
}

TEST_F(OuterStockOrderEditor, APickedCauseIsTheOneSaved) {
  // A cause added in the catalog while the editor is open: the box is bound again.
  Exec("INSERT INTO g_cfg_otherlist (RecID, ListType, ListNO, ListValue, OrderPos) VALUES (24290, 9, '24290', "
       "'新加的出库原因', 90)");
  int page = 0;
  // Stands in for the catalog window: it records the page asked for and returns 24290 through the
  // same JSON value it was given.
  StandIns().Register("OtherConfigWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    page = m->get_item("value").get(0);
    m->set_item("select_value", json::value(24290));
  });
  std::wstring caption;
  OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse", kOuterSf2);
    Press(w, L"#btn_select_type");
    // Read from the box itself, so it shows that the picked cause is listed and selected before
    // the save.
    caption = CaptionText(Find(w, L"#sel_stockinout_cause"));
    ScanCode(w, kOuterTee);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建委外出入库单成功");
    Press(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  // Removed before the checks; the order keeps the id in its own row, so Stored can still read it.
  Exec("DELETE FROM g_cfg_otherlist WHERE RecID=24290");
  EXPECT_EQ(page, 11);
  EXPECT_EQ(caption, L"新加的出库原因");
  EXPECT_EQ(Stored("Cause"), "24290");
}

TEST_F(OuterStockOrderEditor, ASourceWithoutANumberIsNotNamedInTheLog) {
  Exec("UPDATE g_outerstock_order SET OrderNO='' WHERE OrderID=24255");
  json::value p = OrderParam(24255, 1, 1);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"创建委外出入库单成功");
  EXPECT_EQ(OpenOrderEditor(&p, [&](htmlayout::CCoolWindow* w) { Press(w, L"#btn_save"); }), 1);
  // The same text as for an order without a source: the reference is left out, not ended at an
  // empty number.
  EXPECT_EQ(OrderLog(LastOrder()), (std::vector<std::string>{"新建委外出入库单"}));
}

TEST_F(OuterStockOrderEditor, SampleSheetImportsByOrderType) {
  struct Case {
    int type;
    std::vector<std::wstring> lines, report;
  };
  const std::wstring header = L"商家编码***货品名称***规格***错误原因";
  // The types differ on SKU 11: type 0 keeps its line with count 0, type 1 leaves it out and
  // reports the count as invalid. The repeated code and the unknown one are reported for both.
  const Case cases[] = {
      {0,
       {L"10|3|66.5000|", L"13|1.5|0.0000|", L"11|0|68.2500|"},
       {header, L"6900001000010***羽绒背心***小码***导入重复", L"QV-NO-SUCH*** *** ***未找到该商家编码对应的单品"}},
      {1,
       {L"10|3|66.5000|", L"13|1.5|0.0000|"},
       {header, L"6900001000010***羽绒背心***小码***导入重复", L"QV-NO-SUCH*** *** ***未找到该商家编码对应的单品",
        L"6900001000011***羽绒背心***中码***--数量不合法"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<std::wstring> report, lines;
    UseSample("outerstock_lines.csv", &report);
    OpenOrderEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseIn(w, L"#sel_order_type", c.type);
      ChooseIn(w, L"#sel_warehouse", kOuterSf2);
      // This line makes the list non-empty, so the import has to ask; SKU 12 missing from the
      // result shows that the old lines were cleared.
      ScanCode(w, kOuterTeeL);
      boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
      Press(w, L".import");
      lines = OrderLines(w);
      CloseThroughFrame(w);
    });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(report, c.report);
  }
}

}  // namespace
}  // namespace qvtest
