// The new-return window: the summary and amount rules on their own, then the window on
// the private MariaDB with the demo returns, opened by name and driven as a user would:
// the form from an order, the goods lists and totals, the save's refusals, the stored
// return, the import and a reply lost after the commit.
#include <gtest/gtest.h>

#include <fstream>

#include "aftersales/sellback_new/sellback_new_window.h"
#include "aftersales/sellback_new_fixture.h"
#include "app/common/error_list.h"
#include "server/lost_commit_session.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "services/sales_service_utils/sellback_types.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using WStrings = std::vector<std::wstring>;
using Strings = std::vector<std::string>;

// A user choosing the file at `sheet` (as it is when the import asks), its first sheet,
// and the columns the headings name.
ListImport::ImportChoices SheetChoices(const std::filesystem::path& sheet) {
  ListImport::ImportChoices c;
  // Captures the path by reference, so the path must outlive the choices, and a case can assign
  // another file to it between two imports.
  c.selectFile = [&sheet](win::HWND, const std::wstring&, std::wstring* path, int* s) {
    *path = qv::Utf8ToWide(sheet.string());
    *s = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    // The headings that were not found are dropped and the mapping is accepted, which lets sheets
    // with just a code and a count go through.
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return true;
  };
  return c;
}

// Names are joined with a slash after each, the last one included. The length already reached
// decides whether the next name is written out or replaced by dots.
TEST(SellbackNewRules, TheGoodsSummaryKeepsItsShortStartAndNeverOutgrowsItsColumn) {
  using sellback_new::GoodsListText;
  EXPECT_EQ(GoodsListText({}), L"");
  EXPECT_EQ(GoodsListText({L"帽子", L"袜子"}), L"帽子/袜子/");
  // Past 40 characters each further line adds "...".
  const std::wstring name20(20, L'衣');
  // One name with its slash is 21 characters, so the second is still written out and makes 42.
  // That is past 40, so the two remaining names become "..." each, six dots together.
  EXPECT_EQ(GoodsListText({name20, name20, L"帽子", L"袜子"}), name20 + L"/" + name20 + L"/" + L"......");
  // A long return stops at the column's 255 characters instead of failing.
  const std::vector<std::wstring> many(120, L"退换演示帽子");
  const std::wstring text = GoodsListText(many);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 14), L"退换演示帽子/退换演示帽子/");
}

// Halves go up at the third decimal: 12.345 becomes 12.35 while 12.344 stays at 12.34. Text that
// is no number gives 0.00 here instead of an error; refusing such input is left to the checks made
// before a save.
TEST(SellbackNewRules, AmountsAreRoundedHalfUpEachByItself) {
  const struct {
    const wchar_t* typed;
    const char* stored;
  } cases[] = {{L"12.345", "12.35"}, {L"12.344", "12.34"}, {L"-12.5", "-12.50"}, {L"", "0.00"},
               {L"abc", "0.00"},     {L"0.005", "0.01"},   {L"389", "389.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    EXPECT_EQ(sellback_new::StoredAmount(c.typed).ToString(2), c.stored);
  }
  // A code without a text gives an empty string and not a null pointer, which EXPECT_STREQ would
  // tell apart.
  EXPECT_STREQ(SellbackStatusText(4), L"退换单待审核");
  EXPECT_STREQ(SellbackStatusText(11), L"已中止");
  EXPECT_STREQ(SellbackStatusText(12), L"");
}

// Adds nothing to the fixture; it gives the window cases their own suite name.
class SellbackNew : public SellbackNewOnServer {};

// The figures follow from the four lines: 2 x 50 + 1 x 100 x 0.9 + 0 + 199 = 389, and 2 + 1 + 1 +
// 1 = 5 pieces. With no exchange and no postage the refund equals the goods total.
TEST_F(SellbackNew, AnOrderFillsTheFormItsGoodsTotalsAndTheExchangeAddress) {
  WStrings lines, fields;
  // Texts are copied out before CloseThroughFrame, because nothing can be read from the window
  // after it has closed.
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    lines = Lines(Back(w));
    for (const char* sel : {"#edt_tradeno", "#edt_nickname", "#edt_customername", "#histradecount", "#goodstotal_pay",
                            "#alltotal_pay", "#goods_num", "#rcv_name", "#rcv_tel", "#rcv_province", "#rcv_adr"})
      fields.push_back(Text(w, sel));
    fields.push_back(std::to_wstring(GetCtrlInt(w, "#shop", 0)) + L"/" + std::to_wstring(GetCtrlInt(w, "#warehouse", 0)));
    // The warehouse choice for outside receivers stays hidden for a return to the own warehouse.
    fields.push_back(Find(w, L"#sel_out_warehouse").get_style_attribute(L"display"));
    CloseThroughFrame(w);
  });
  // 1 is the result of a completed save; closing through the frame must not look like one to the
  // caller.
  EXPECT_NE(result, 1);
  // The discounted line keeps its discount as a factor; the gift at price 0 has none.
  EXPECT_EQ(lines, (WStrings{L"TH28101-RM|2.0000|50.0000|1.0000|100.0000|否|否",
                             L"TH28102|1.0000|100.0000|0.9000|90.0000|否|否", L"TH28103|1.0000|0.0000||0.0000|否|是",
                             L"TH28104|1.0000|199.0000|1.0000|199.0000|否|否"}));
  EXPECT_EQ(fields, (WStrings{L"QT2026128101", L"退换演示客户", L"林晓", L"3", L"389.0000", L"389.0000", L"5.0000",
                              L"林晓", L"13928100001", L"浙江省", L"文三路281号", L"1/1", L"none"}));
}

TEST_F(SellbackNew, ACustomerWithoutNickNameLeavesTheExchangeAddressEmptyAndNoOrderLeavesAnEmptyForm) {
  struct Case {
    const char* name;
    json::value param;
    std::wstring tradeNo, rows, rcvName;
  };
  // A map without the key and a map with tradeid 0 are separate cases: both must open the plain
  // empty form, without a message about an order not found.
  json::value none = json::value::make_map();
  json::value zero = json::value::make_map();
  zero.set_item("tradeid", json::value(0));
  json::value transit = json::value::make_map();
  transit.set_item("tradeid", json::value(kOrderInTransit));
  // The order in transit fills its single line like a completed one. The receiver stays empty
  // because the customer has no nick name to find an address by.
  Case cases[] = {{"in transit, no nick name", transit, L"QT2026128102", L"1", L""},
                  {"tradeid 0", zero, L"", L"0", L""},
                  {"no tradeid", none, L"", L"0", L""}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring tradeNo, rows, rcvName;
    Open(&c.param, [&](htmlayout::CCoolWindow* w) {
      tradeNo = Text(w, "#edt_tradeno");
      rows = std::to_wstring(RowsOf(Back(w)).size());
      rcvName = Text(w, "#rcv_name");
      CloseThroughFrame(w);
    });
    EXPECT_EQ(tradeNo, c.tradeNo);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(rcvName, c.rcvName);
  }
}

// The lookup runs on Enter in the number field. A refused number leaves the list empty, while the
// order in transit counts as shipped and brings its one line.
TEST_F(SellbackNew, TheOrderNumberLookupRefusesWhatIsNotShipped) {
  const struct {
    const wchar_t* number;
    const wchar_t* message;  // empty: filled
  } cases[] = {{L"QT-NONE", L"已填订单号无效!"}, {L"QT2026128103", L"只允许关联已发货的订单!"}, {L"QT2026128102", L""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.number));
    // The answer must be queued before the window opens, since the box appears in the middle of
    // the key handling.
    if (*c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // 99 is neither expected count, so a callback that never ran cannot pass for an empty list.
    std::size_t rows = 99;
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      TypeField(w, L"#edt_tradeno", c.number);
      // The key goes to the document and reaches the number field because TypeField left the focus
      // there.
      EXPECT_TRUE(in::Key(*Find(w, L"#edt_tradeno").document(), htmlayout::VK_RETURN, 0, L'\r'));
      qvview::Pump();
      rows = RowsOf(Back(w)).size();
      CloseThroughFrame(w);
    });
    EXPECT_EQ(rows, *c.message ? 0u : 1u);
  }
}

// Follows the running totals through repeated picks, a copy between the lists, a parcel taken over
// and a deletion. The same choice made twice behaves in two ways: a SKU row is overwritten, a pack
// row has its count raised.
TEST_F(SellbackNew, TheListsAddOverwriteRaiseCopyAndTakeOverAParcel) {
  // The SKU picker chooses 红色M twice over (count 3, then 5 at 45 with 0.9).
  int specPicks = 0;
  standIns_.Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(kRedM)));
    row.set_item("Number", json::value(specPicks == 0 ? L"3" : L"5"));
    row.set_item("Price", json::value(L"45"));
    row.set_item("SellDis", json::value(L"0.9"));
    row.set_item("SellTotal", json::value(specPicks == 0 ? L"121.5" : L"202.5"));
    row.set_item("Remark", json::value(specPicks == 0 ? L"" : L"换大码"));
    p->SpecInfo->assign({row});
    ++specPicks;
  });
  standIns_.Register("GoodsFitSelectWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<GoodsFitPickParams*>(param)->result->push_back(kSet);
  });
  // The dialog returns the chosen parcel's id by writing through an int pointer.
  standIns_.Register("BackGoodsDetailWindow", 1, [&](const StandInRun&, void* param) { *static_cast<int*>(param) = 28101; });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除?");
  WStrings send, back, afterDelete, money, parcel;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // The exchange list ends with two SKU picks, two pack picks and a copy of the returned pack:
    // pack count 1 + 1 + 1 = 3, or 597 at 199 apiece.
    Click(w, L"#btn_select_sendback_goods");
    Click(w, L"#btn_select_sendback_goods");
    Click(w, L"#btn_select_sendback_goodsfit");
    Click(w, L"#btn_select_sendback_goodsfit");
    Click(w, L"#btn_select_back_goodsfit");
    Click(w, L"#btn_copy_back_goods");
    // Read before the parcel import, which replaces the returned goods and with them the totals.
    send = Lines(Send(w));
    money = {Text(w, "#goodstotal_pay"), Text(w, "#goodstotal_rcv"), Text(w, "#alltotal_pay"), Text(w, "#goods_num_send")};
    // The parcel replaces the returned goods, its pack as a pack with its counts.
    Click(w, L"#btn_import_history");
    back = Lines(Back(w));
    parcel = {Text(w, "#edt_rcvpostid"), Text(w, "#edt_remark"), std::to_wstring(GetCtrlInt(w, "#logistic", 0))};
    // Double-clicking a row deletes what is checked, after asking.
    in::Click(Find(w, L"#goods_tab [panel='sendback']"));
    qvview::Pump();
    // The click with Ctrl checks this row, and the double click then deletes what is checked. The
    // pack stays unchecked and must survive.
    in::Click(RowOf(Send(w), kRedM), htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
    EXPECT_TRUE(in::DoubleClick(RowOf(Send(w), kRedM)));
    qvview::Pump();
    afterDelete = Lines(Send(w));
    afterDelete.push_back(Text(w, "#goodstotal_rcv"));
    CloseThroughFrame(w);
  });
  // 红色M overwritten by the second pick; the pack twice is 2, one more from the copy.
  EXPECT_EQ(send, (WStrings{L"TH28101-RM|5|45|0.9|202.5|否|否", L"TH28104|3.0000|199.0000|1.0000|597.0000|是|否"}));
  // Returned 199, exchanged 202.5 + 597 = 799.5, so the refund is 199 - 799.5 = -600.5: the
  // customer owes money. Pieces going out are 5 + 3 = 8.
  EXPECT_EQ(money, (WStrings{L"199.0000", L"799.5000", L"-600.5000", L"8.0000"}));
  EXPECT_EQ(back, (WStrings{L"TH28104|2|199.0000|1.0000|398.0000|是|否", L"TH28101-RM|1|50.0000|1.0000|50.0000|否|否"}));
  EXPECT_EQ(parcel, (WStrings{L"SF2810100009", L"先到的退货包裹", L"1"}));
  // The total is counted again after the deletion: 799.5 - 202.5 = 597.
  EXPECT_EQ(afterDelete, (WStrings{L"TH28104|3.0000|199.0000|1.0000|597.0000|是|否", L"597.0000"}));
}

// The field follows the lists until something is typed into it. A typed number stays exactly as
// entered, even a negative one; a text that is no number brings a message and the calculated
// amount back.
TEST_F(SellbackNew, TheRefundTotalFollowsTheAmountsAndAcceptsOnlyANumberTyped) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退款总额输入的数值有误,变更为自动计算的数值");
  WStrings seen;
  OpenForOrder(28104, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_copy_back_goods");
    // Changing the exchange price and the postage must each move the refund: the 60 below is the
    // returned amount less 30 for the hat less 10 postage.
    TypeInto(RowOf(Send(w), kHat), L"SellPrice", L"30");
    TypeField(w, L"#sellbackpostage", L"10");
    seen.push_back(Text(w, "#alltotal_pay"));
    // The last key of each text raises the change, as typing it would.
    Put(w, L"#alltotal_pay", L"-12.");
    // Together with the prepared text this key makes "-12.5", which is kept without being padded
    // to four decimals.
    in::TypeText(Find(w, L"#alltotal_pay"), L"5");
    qvview::Pump();
    seen.push_back(Text(w, "#alltotal_pay"));
    // a text no number (a program's, since typing keeps letters out) is set back
    Put(w, L"#alltotal_pay", L"ab");
    // Completes "ab5", which cannot be read as a number, so the queued message appears and 60.0000
    // returns.
    in::TypeText(Find(w, L"#alltotal_pay"), L"5");
    qvview::Pump();
    seen.push_back(Text(w, "#alltotal_pay"));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(seen, (WStrings{L"60.0000", L"-12.5", L"60.0000"}));
}

// One refusal of the save: what the case changes in a form filled from order 28101
// (reason chosen), the boxes it meets in order (a question answered No).
struct SellbackRefusal {
  // Shown in the failure trace. One case is also recognised by this text in the loop below, so
  // renaming it changes how its first question is answered.
  const char* name;
  // Runs after the reason and the receiver type are set, right before the save is clicked.
  std::function<void(SellbackNewOnServer*, htmlayout::CCoolWindow*)> change;
  // Full texts in the order the save shows them. A question mark in the text, half or full width,
  // marks a question.
  std::vector<std::wstring> boxes;
};

// Each case breaks one thing in a form that is otherwise ready to save, so the box it meets
// belongs to that one check. When several checks could apply, the expected boxes also fix their
// order.
TEST_F(SellbackNew, EveryRefusalOfTheSaveLeavesTheFormAndSendsNoInsert) {
  const auto exchange = [](htmlayout::CCoolWindow* w) { Click(w, L"#btn_copy_back_goods"); };
  // Works on the vector RowsOf returned, so destroying rows does not disturb the loop over them.
  const auto onlyLine = [](int spec) {
    return [spec](SellbackNewOnServer*, htmlayout::CCoolWindow* w) {
      for (const element& r : RowsOf(Back(w)))
        if (r.get_attribute_int(L"data-SpecID", 0) != spec) r.destroy();
    };
  };
  // The SKU picker gives 蓝色L, which warehouse 1 has no stock row of; a stock case that
  // counted every SKU of the warehouse may have left one behind.
  Exec("DELETE FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=28112 AND RecID NOT BETWEEN 28101 AND 28104");
  // Feeds the case about a missing stock row: the warehouse knows nothing of this SKU, which is
  // reported differently from a SKU that is known but short.
  standIns_.Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(kBlueL)));
    for (const char* k : {"Number", "SellDis"}) row.set_item(k, json::value(L"1"));
    for (const char* k : {"Price", "SellTotal"}) row.set_item(k, json::value(L"55"));
    static_cast<SpecInfoPickParams*>(param)->SpecInfo->assign({row});
  });
  const std::vector<SellbackRefusal> cases = {
      {"no shop", [](auto*, auto* w) { Find(w, L"#shop").xcall("clear_all", {}); }, {L"获取店铺信息有误，请检查后重试！"}},
      {"no reason", [](auto*, auto* w) { Find(w, L"#sel_thecause caption").set_text(L""); }, {L"退换原因为空!"}},
      {"no returned goods", [](auto*, auto* w) { ClearListElement(Back(w), true); }, {L"退回货品为空!"}},
      {"Kejie without warehouse",
       [](auto*, auto* w) {
         // The type goes first because it decides which warehouses are offered; clearing the
         // choice before would be undone by it.
         ChooseType(w, 1);
         Find(w, L"#sel_out_warehouse").xcall("clear_all", {});
       },
       {L"外部科捷仓收货，强选择收货仓库!"}},
      {"a count that is no number",
       [](auto*, auto* w) { CellAt(RowsOf(Back(w))[1], L"SellCount").set_value(json::value(L"1,5")); },
       {L"输入不是有效的数字!"}},
      {"a count of 0", [](auto*, auto* w) { CellAt(RowsOf(Back(w))[0], L"SellCount").set_value(json::value(L"0")); },
       {L"货品数量不能为0"}},
      {"postage with letters", [](auto*, auto* w) { Put(w, L"#sellbackpostage", L"1O"); },
       {L"应收邮资不是有效的数值,请重新输入."}},
      {"exchange without receiver",
       [exchange](auto*, auto* w) {
         // The receiver is checked when goods go out, so the exchange list has to be filled before
         // the phone number is emptied.
         exchange(w);
         Put(w, L"#rcv_tel", L"");
       },
       {L"换货列表中的收货人姓名或者电话为空,确认继续?"}},
      {"no nick name", [](auto*, auto* w) { Put(w, L"#edt_nickname", L""); }, {L"客户ID为空,确定继续保存该退换单?"}},
      {"SF pickup without order",
       [](auto*, auto* w) {
         ChooseType(w, -1);
         // For this receiver type an empty order number is refused outright, where other types
         // only ask whether to go on.
         Put(w, L"#edt_tradeno", L"");
       },
       {L"顺丰取货类型,退换必须选择关联订单!"}},
      {"SF pickup by another carrier",
       [](auto*, auto* w) {
         ChooseType(w, -1);
         // Set after the type, so the pickup rule meets a carrier it does not accept.
         Find(w, L"#logistic").set_value(json::value(1));
       },
       {L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!"}},
      {"no order", [](auto*, auto* w) { Put(w, L"#edt_tradeno", L" "); }, {L"关联订单号为空,是否继续?"}},
      {"unknown order", [](auto*, auto* w) { Put(w, L"#edt_tradeno", L"QT-NONE"); }, {L"已填订单号无效!"}},
      {"order in transit", [](auto*, auto* w) { Put(w, L"#edt_tradeno", L"QT2026128102"); },
       {L"只允许关联已发货的订单!"}},
      {"order with a return", [](auto*, auto* w) { Put(w, L"#edt_tradeno", L"QT2026128104"); },
       {L"该订单下已存在退换单,确定要继续创建？"}},
      {"waybill of another return", [](auto*, auto* w) { Put(w, L"#edt_rcvpostid", L"SF2810100001"); },
       {L"物流单号已被其他退换单使用,确定要继续创建？"}},
      {"waybill of a registered parcel", [](auto*, auto* w) { Put(w, L"#edt_rcvpostid", L"SF2810100009"); },
       {L"物流单号已被预入库单使用且没有被引用,确定要继续创建？"}},
      {"exchange SKU without stock row",
       [](auto*, auto* w) { Click(w, L"#btn_select_sendback_goods"); },
       {L"指定仓库不存在该货品 \n 货品名称: 退换演示T恤 \n 规格: 蓝色L \n 仓库: 杭州主仓"}},
      {"exchange short of stock",
       [exchange, onlyLine](auto* self, auto* w) {
         // The other lines go before the copy, which leaves the hat alone in both lists. Asking
         // for 2 with 1.00 in stock then gives a message about one product.
         onlyLine(kHat)(self, w);
         exchange(w);
         CellAt(RowOf(Send(w), kHat), L"SellCount").set_value(json::value(L"2"));
       },
       {L"换出货品列表库存异常:\n可发货库存不足 \n货品名称: 退换演示帽子 \n 规格: 标准 \n 仓库: 杭州主仓 \n当前库存:1.00\n\n"
        L"是否继续创建该退换单？"}},
      {"Qimen without order",
       [](auto*, auto* w) {
         // Two checks are met here: the general question about the missing order, answered Yes,
         // then this type's own rule, which does not allow it.
         ChooseType(w, 9);
         Put(w, L"#edt_tradeno", L"");
       },
       {L"关联订单号为空,是否继续?", L"奇门仓储收货时必须关联对应的订单!"}},
      {"outer type without warehouse",
       [](auto*, auto* w) {
         ChooseType(w, 5);
         // Emptied after the type was chosen, for the list is filled again by that choice.
         Find(w, L"#sel_out_warehouse").xcall("clear_all", {});
       },
       {L"选择委外退货类型但未选择收货仓库!"}},
  };
  for (const SellbackRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      // Questions get No, so a refusal can come from the user's answer as well as from the check
      // itself; notices just get OK.
      const bool question = c.boxes[i].find(L'?') != std::wstring::npos || c.boxes[i].find(L'？') != std::wstring::npos;
      // The Qimen case answers its first question Yes to reach the type's own check.
      const bool yes = std::string(c.name) == "Qimen without order" && i == 0;
      boxes_.ExpectMessageBox(question ? (yes ? win::IDYES : win::IDNO) : win::IDOK).Text(c.boxes[i]);
    }
    // Counted before the window opens and in both spellings, so the comparison below covers
    // everything sent from opening to closing.
    const std::size_t inserts = Sent("INSERT").size() + Sent("insert").size();
    bool enabled = false;
    std::wstring caption;
    const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
      // Comes before the change, so a case can empty the reason again.
      ChooseReason(w);
      // The workstation keeps the last type: each case starts from the own warehouse.
      ChooseType(w, 0);
      c.change(this, w);
      qvview::Pump();
      Click(w, L"#btn_save");
      // After a refusal the button must be usable and carry its normal caption again, or the user
      // could not correct the form and retry.
      enabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
      caption = Find(w, L"#btn_save").text();
      CloseThroughFrame(w);
    });
    EXPECT_NE(result, 1);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, L"保存");
    EXPECT_EQ(Sent("INSERT").size() + Sent("insert").size(), inserts);
    EXPECT_EQ(NewReturns(), "0");
    // Nothing left in the queue proves that each expected box really came up.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

// Follows one save into four tables: the return, its returned lines, its exchange lines and its
// log.
TEST_F(SellbackNew, AReturnWithAnExchangeIsStoredInOneGoInStatusFour) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    ChooseReason(w);
    // The exchange: one 红色M of the copied goods.
    Click(w, L"#btn_copy_back_goods");
    // The copy brought the whole order; only the shirt is kept, to show that the exchange lines
    // are stored apart from the returned ones.
    for (const element& r : RowsOf(Send(w)))
      if (r.get_attribute_int(L"data-SpecID", 0) != kRedM) r.destroy();
    TypeInto(RowOf(Send(w), kRedM), L"SellCount", L"1");
    // Has a third decimal on purpose, so the rounding of the stored amounts can be seen.
    TypeField(w, L"#sellbackpostage", L"12.345");
    TypeField(w, L"#edt_rcvpostid", L"SF2810100077");
    // The quotes and the closing backslash would break or change a statement built by joining
    // texts.
    TypeField(w, L"#edt_remark", L"客户说'尺码'偏小\\");
    Find(w, L"#sel_flag").set_value(json::value(28101));
    // A blank after the number: the order the checks accepted is the one linked.
    Put(w, L"#edt_tradeno", L"QT2026128101 ");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  const std::string id = LastReturn();
  // The refund is rounded from the full figures: 389 - 50 - 12.345 = 326.655 gives 326.66. Taking
  // the already rounded postage of 12.35 off would give 326.65, a cent less. OrigTradeID shows
  // that the number with the blank still found its order.
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', LEFT(SellBackNO, 2), '|', OrigTradeID, '|', CustomerID, '|', "
                "CAST(GoodsTotalPay AS CHAR), '|', CAST(GoodsTotalRcv AS CHAR), '|', CAST(PostageTotal AS CHAR), '|', "
                "CAST(AllTotalPay AS CHAR), '|', RcvPostID, '|', FlagID, '|', ShopID, '|', WarehouseID, '|', SndTo, '|', "
                "Province, '|', GoodsList, '|', Remark) FROM g_sellback_list WHERE SellbackID=" + id),
            "4|RB|28101|28101|389.0000|50.0000|12.3500|326.6600|SF2810100077|28101|1|1|林晓|浙江省|"
            "退换演示T恤/退换演示帽子/退换演示袜子/退换演示套装/|客户说'尺码'偏小\\");
  // The pack is stored under its own SKU, as the exchange lines store packs.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', SpecID, ':', CAST(SellCount AS CHAR), ':', CAST(SellDis AS CHAR)) FROM "
                   "g_sellback_goodslist WHERE SellbackID=" + id + " ORDER BY RecID"),
            (Strings{"28101:28111:2.0000:1.0000", "28102:28113:1.0000:0.9000", "28103:28114:1.0000:0.0000",
                     "28104:28115:1.0000:1.0000"}));
  // One shirt, not the two of the returned line: the count typed into the exchange list is what is
  // stored.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', SpecID, ':', CAST(SellCount AS CHAR)) FROM g_sellback_goodslist_out "
                   "WHERE SellbackID=" + id),
            (Strings{"28101:28111:1.0000"}));
  // A single entry, written for the user with UID 1 whom the fixture signed in.
  EXPECT_EQ(Column("SELECT CONCAT(operator, '|', LogDetail) FROM g_sellback_log WHERE SellbackID=" + id),
            (Strings{"1|新建退换单"}));
  // What the user typed travels as bound values, never as statement text.
  std::vector<std::string> uses;
  // Looks through the recorded connections for the insert of the return itself: its statement text
  // must not hold the remark, and its execution must carry it as a value.
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded)
      if (q.sql.find("INSERT INTO g_sellback_list") != std::string::npos) {
        EXPECT_EQ(q.sql.find("尺码"), std::string::npos);
        uses = q.UseTexts();
      }
  // Also fails when no such insert was recorded, since uses is then empty.
  bool remarkBound = false;
  for (const std::string& u : uses) remarkBound = remarkBound || u.find("客户说'尺码'偏小") != std::string::npos;
  EXPECT_TRUE(remarkBound);
}

// The save has to write a customer, the return and a first line before the second line fails.
// Undoing must reach back to the customer, and the form must stay filled so the user loses
// nothing.
TEST_F(SellbackNew, AFailingLaterLineKeepsTheFormOpenAndTakesTheNewCustomerBack) {
  standIns_.Register("GoodsFitSelectWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<GoodsFitPickParams*>(param)->result->push_back(kSet);
  });
  // The second line, a pack, meets the pack's SKU gone from the server meanwhile.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该订单下已存在退换单,确定要继续创建？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不存在");
  // Counted before the form opens, because a new nick name makes the save add a customer.
  const std::string customers = One("SELECT COUNT(*) FROM g_customer_customerlist");
  bool open = false, enabled = false;
  std::size_t rows = 0;
  const int result = OpenForOrder(28104, [&](htmlayout::CCoolWindow* w) {
    ChooseReason(w);
    TypeField(w, L"#edt_nickname", L"退换新客户");
    Click(w, L"#btn_select_back_goodsfit");
    // Done after the pack is in the list but before the save, so the window could not have noticed
    // earlier. Running the demo file again in TearDown brings the SKU back.
    Exec("DELETE FROM g_goods_goodsspec WHERE SpecID=28115");
    Click(w, L"#btn_save");
    // Checked inside the callback, while a window that stayed open still has no modal result; -1
    // means none was set.
    open = win::IsWindow(w->hwnd()) && w->ModalResult == -1;
    enabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    rows = RowsOf(Back(w)).size();
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(enabled);
  // The order's own line and the picked pack are both still there.
  EXPECT_EQ(rows, 2u);
  EXPECT_NE(result, 1);
  EXPECT_EQ(NewReturns(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_customer_customerlist"), customers);
}

// The picker and the list know the pack by goods id 28104, but a stored line needs a SKU, so the
// save has to turn it into 28115.
TEST_F(SellbackNew, APackPickedAsAGoodsIsStoredUnderItsOwnSku) {
  standIns_.Register("GoodsFitSelectWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<GoodsFitPickParams*>(param)->result->push_back(kSet);
  });
  // The demo data already hold a return for this order, hence the question before the save goes
  // on.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该订单下已存在退换单,确定要继续创建？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(OpenForOrder(28104,
                         [&](htmlayout::CCoolWindow* w) {
                           ChooseReason(w);
                           Click(w, L"#btn_select_back_goodsfit");
                           Click(w, L"#btn_save");
                         }),
            1);
  // Ordering by RecID gives the lines in the order they were written: the order's own line first,
  // then the pack.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', SpecID) FROM g_sellback_goodslist WHERE SellbackID=" + LastReturn() +
                   " ORDER BY RecID"),
            (Strings{"28102:28113", "28104:28115"}));
}

TEST_F(SellbackNew, ANumberThatCannotBeMadeStopsTheSaveWithNothingWritten) {
  // Without its plan row no return number can be made. The demo file puts the row back for the
  // next case.
  Exec("DELETE FROM g_sys_noplan WHERE _TableName='g_sellback_list' AND _FieldName='SellBackNO'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
  const std::string customers = One("SELECT COUNT(*) FROM g_customer_customerlist");
  bool enabled = false;
  std::wstring caption;
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    ChooseReason(w);
    // A nick name not yet known would make the save add a customer, so the unchanged count below
    // shows that none is left behind.
    TypeField(w, L"#edt_nickname", L"退换新客户");
    Click(w, L"#btn_save");
    enabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    caption = Find(w, L"#btn_save").text();
    CloseThroughFrame(w);
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(caption, L"保存");
  EXPECT_EQ(NewReturns(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_customer_customerlist"), customers);
}

// Opened without an order, the window stays after a save and the save button turns into one that
// starts a new return.
TEST_F(SellbackNew, SavedModeLocksTheFormUntilNewClearsIt) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  WStrings seen;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    TypeField(w, L"#edt_tradeno", L"QT2026128101");
    EXPECT_TRUE(in::Key(*Find(w, L"#edt_tradeno").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    ChooseReason(w);
    Click(w, L"#btn_save");
    // The caption tells the saved mode and the reset button shows the lock.
    seen.push_back(Find(w, L"#btn_save").text() + L"|" + (Find(w, L"#btn_reset").get_state(htmlayout::STATE_DISABLED) ? L"locked" : L"open"));
    // The same button now clears the form. No further box is queued, so a second save would fail
    // the case, and the count at the end shows one return.
    Click(w, L"#btn_save");
    seen.push_back(Find(w, L"#btn_save").text() + L"|" + std::to_wstring(RowsOf(Back(w)).size()) + L"|" + Text(w, "#edt_tradeno"));
    CloseThroughFrame(w);
  });
  // The menu's window stays open after a save; the second click only clears.
  EXPECT_EQ(seen, (WStrings{L"新建|locked", L"保存|0|"}));
  EXPECT_EQ(NewReturns(), "1");
}

// Good and bad rows are mixed: the bad ones go to the error list while the good ones replace what
// the order had filled in.
TEST_F(SellbackNew, ASheetReplacesTheReturnedGoodsAndListsItsRefusals) {
  const std::filesystem::path sheet = root.path() / "sellback.csv";
  {
    std::ofstream out(sheet, std::ios::binary);
    // Covers an unknown code, a negative count, a count with a comma, "3." which is read as 3, a
    // row without price and discount, a pack and a price that is no number.
    out << "商家编码,数量,价格,折扣,备注\n"
           "TH-NONE,1,1,1,\n"
           "TH28101-RM,-1,50,1,\n"
           "TH28101-RM,\"1,5\",50,1,\n"
           "TH28101-RM,3.,50,0.5,大码\n"
           "TH28102,2,,,\n"
           "TH28104,1,199,1,整套\n"
           "TH28103,1,abc,1,\n";
  }
  const ListImport::ImportChoices c = SheetChoices(sheet);
  std::vector<std::wstring> refused;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    if (auto* list = static_cast<CErrorList*>(param)) refused.insert(refused.end(), list->Rows.begin(), list->Rows.end());
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
  WStrings lines, fits, totals;
  OpenForOrder(28104, [&](htmlayout::CCoolWindow* w) {
    ListImport::InstallListImport();
    ListImport::SetImportChoices(c);
    Click(w, L"#btn_import");
    lines = Lines(Back(w));
    for (const element& r : RowsOf(Back(w))) fits.push_back(r.get_attribute(L"data-SpecID", L"") + L":" + r.get_attribute(L"data-bFit", L""));
    totals = {Text(w, "#goodstotal_pay"), Text(w, "#goods_num")};
    for (const StandInRun& r : standIns_.Runs())
      if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
    CloseThroughFrame(w);
  });
  // The choices refer to this case's path, so they are taken back before that path goes out of
  // scope.
  ListImport::SetImportChoices({});
  EXPECT_EQ(lines, (WStrings{L"TH28101-RM|3.|50|0.5|75.0000|否|否", L"TH28102|2|0.0000|1.0000|0.0000|否|否",
                             L"TH28104|1|199|1|199.0000|是|否"}));
  // A pack is known by its goods id, as the pickers give it.
  EXPECT_EQ(fits, (WStrings{L"28111:0", L"28113:0", L"28104:1"}));
  // 3 x 50 x 0.5 = 75, a hat without a price counts 0 and the pack 199, which makes 274; the
  // pieces are 3 + 2 + 1 = 6. A missing price becomes 0 and a missing discount 1.
  EXPECT_EQ(totals, (WStrings{L"274.0000", L"6.0000"}));
  EXPECT_EQ(refused, (WStrings{L"TH-NONE*** *** ***未找到该商家编码对应的单品",
                               L"TH28101-RM***退换演示T恤***红色M***-1--货品数量不合法",
                               L"TH28101-RM***退换演示T恤***红色M***1,5--货品数量不合法",
                               L"TH28103***退换演示袜子***标准***abc--货品价格价格不合法"}));
}

// A sheet's codes go to the server a hundred to a statement, compared there as one code
// was; refusals and lines keep the sheet's order.
TEST_F(SellbackNew, ASheetsCodesAreLookedUpAHundredToAStatementInRowOrder) {
  const std::filesystem::path sheet = root.path() / "many.csv";
  {
    std::ofstream out(sheet, std::ios::binary);
    out << "商家编码,数量\n";
    for (int i = 0; i < 250; ++i) {
      out << "TH-UNKNOWN-" << i << ",1\n";
      // The two good rows sit between unknown codes 120 and 121, in the second hundred, so the
      // order has to survive the split into statements.
      if (i == 120) out << "TH28102,2\nth28102,1\n";
    }
  }
  const ListImport::ImportChoices c = SheetChoices(sheet);
  std::vector<std::wstring> refused;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    if (auto* list = static_cast<CErrorList*>(param)) refused.insert(refused.end(), list->Rows.begin(), list->Rows.end());
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
  WStrings lines;
  // Taken as a difference, since the recorded statements reach back before this import.
  const size_t before = Sent("AS Code").size();
  OpenForOrder(28104, [&](htmlayout::CCoolWindow* w) {
    ListImport::InstallListImport();
    ListImport::SetImportChoices(c);
    Click(w, L"#btn_import");
    lines = Lines(Back(w));
    for (const StandInRun& r : standIns_.Runs())
      if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
    CloseThroughFrame(w);
  });
  ListImport::SetImportChoices({});
  // 250 unknown codes and two spellings of one known code make 252, sent as 100, 100 and 52. The
  // two spellings count as separate codes here although the server matches both to one SKU.
  EXPECT_EQ(Sent("AS Code").size() - before, 3u) << "252 distinct codes";
  EXPECT_EQ(lines, (WStrings{L"TH28102|2|0.0000|1.0000|0.0000|否|否", L"th28102|1|0.0000|1.0000|0.0000|否|否"}))
      << "the server's collation matches the code typed in another case, as before";
  ASSERT_EQ(refused.size(), 250u);
  EXPECT_EQ(refused.front(), L"TH-UNKNOWN-0*** *** ***未找到该商家编码对应的单品");
  // Index 121 is still unknown code 121: the two accepted rows take no place among the refusals.
  EXPECT_EQ(refused[121], L"TH-UNKNOWN-121*** *** ***未找到该商家编码对应的单品");
  EXPECT_EQ(refused.back(), L"TH-UNKNOWN-249*** *** ***未找到该商家编码对应的单品");
}

// Joins the import with the save for a list far longer than a typical order, where both the
// summary's length and the merging of equal SKUs matter.
TEST_F(SellbackNew, SixtyLinesFromASheetAreSavedWithASummaryWithinItsColumn) {
  const std::filesystem::path sheet = root.path() / "sixty.csv";
  {
    std::ofstream out(sheet, std::ios::binary);
    out << "商家编码,数量\n";
    for (int i = 0; i < 30; ++i) out << "TH28101-RM,1\nTH28113X,1\n";
  }
  // 30 of them name a second SKU through its own merchant code.
  Exec("UPDATE g_goods_goodsspec SET SpecBarcode='TH28113X' WHERE SpecID=28113");
  // A longer name makes the summary pass its written-out start after fewer lines. The demo file
  // restores the name afterwards.
  Exec("UPDATE g_goods_goodslist SET GoodsName='退换演示帽子加长加长加长加长加长加长加长加长加长加长' WHERE GoodsID=28102");
  const ListImport::ImportChoices c = SheetChoices(sheet);
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
  // With no row refused the import ends in this message and not in the error list.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导入成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::size_t rows = 0;
  EXPECT_EQ(OpenForOrder(kOrderDone,
                         [&](htmlayout::CCoolWindow* w) {
                           ListImport::InstallListImport();
                           ListImport::SetImportChoices(c);
                           ChooseReason(w);
                           Click(w, L"#btn_import");
                           rows = RowsOf(Back(w)).size();
                           Click(w, L"#btn_save");
                         }),
            1);
  ListImport::SetImportChoices({});
  EXPECT_EQ(rows, 60u);
  const std::string id = LastReturn();
  // CHAR_LENGTH counts characters, not bytes, as the column's limit does.
  EXPECT_LE(std::stoi(One("SELECT CHAR_LENGTH(GoodsList) FROM g_sellback_list WHERE SellbackID=" + id)), 255);
  // A SKU on several lines is one stored line with the counts added.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(SellCount AS CHAR)) FROM g_sellback_goodslist WHERE SellbackID=" +
                   id + " ORDER BY SpecID"),
            (Strings{"28111:30.0000", "28113:30.0000"}));
}

// Imported lines whose cells wait end as lines written at once: every line's html, the
// totals after each step, the refusals and the stored rows are the same both ways, and
// the window itself reads no waiting line (only the one read back and the one edited
// are made before the save).
TEST_F(SellbackNew, ImportedLinesThatWaitEndAsLinesWrittenAtOnce) {
  const auto write = [&](const char* name, const char* rows) {
    const std::filesystem::path path = root.path() / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << "商家编码,数量,价格,折扣,备注\n" << rows;
    return path;
  };
  const std::filesystem::path send = write("send.csv", "TH28101-RM,1,50,1,\n");
  const std::filesystem::path first = write("first.csv", "TH28103,4,10,1,\nTH28102,1,,,\n");
  const std::filesystem::path second = write("second.csv",
                                             "TH28101-RM,3.,50,0.5,大码\n"
                                             "TH-NONE,1,1,1,\n"
                                             "TH28102,2,,,\n"
                                             "TH28104,1,199,1,整套\n"
                                             "TH28103,1,abc,1,\n"
                                             "TH28103,2,10,0.9,\n");
  // Empty for now; the choices look at this variable when an import asks, so assigning it selects
  // the next sheet.
  std::filesystem::path sheet;
  const ListImport::ImportChoices c = SheetChoices(sheet);
  std::vector<std::wstring> refused;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    if (auto* list = static_cast<CErrorList*>(param)) refused.insert(refused.end(), list->Rows.begin(), list->Rows.end());
  });
  // What one run leaves behind, collected in the same form for both runs so that they can be
  // compared field by field.
  struct Seen {
    WStrings totals, html, refused;
    std::vector<std::size_t> made;  // lines of both lists whose cells were made, after each step
    bool untouched = false;
    Strings stored;
  };
  // Returned lines first, then exchange lines; the counts and the html below rely on this order
  // being the same in both runs.
  const auto lines = [](htmlayout::CCoolWindow* w) {
    std::vector<element> all = RowsOf(Back(w));
    for (const element& r : RowsOf(Send(w))) all.push_back(r);
    return all;
  };
  // Runs the whole scenario once. wait selects how the import writes its lines; again says that an
  // earlier run already stored a return for the order, which adds a question before the save.
  const auto run = [&](bool wait, bool again) {
    sellback_new::SetImportLinesWaitForTest(wait);
    refused.clear();
    Seen seen;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"导入成功");
    // The first import asks nothing because the exchange list is empty. The other two ask before
    // clearing, and the last one ends in the error list instead of a success message, having
    // refused rows.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"导入成功");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    if (again) boxes_.ExpectMessageBox(win::IDYES).Text(L"该订单下已存在退换单,确定要继续创建？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
      ListImport::InstallListImport();
      ListImport::SetImportChoices(c);
      // Reads the five totals first and counts afterwards, so a total that forced waiting lines to
      // be made would show in the count.
      const auto step = [&] {
        seen.totals.push_back(Text(w, "#goodstotal_pay") + L"|" + Text(w, "#goodstotal_rcv") + L"|" +
                              Text(w, "#alltotal_pay") + L"|" + Text(w, "#goods_num") + L"|" +
                              Text(w, "#goods_num_send"));
        std::size_t made = 0;
        // A line whose children are still pending has no cells yet and is not counted.
        for (const element& r : lines(w)) made += r.kids_pending() ? 0 : 1;
        seen.made.push_back(made);
      };
      ChooseReason(w);
      sheet = send;
      Click(w, L"#btn_import_sendback");
      step();
      // the order's lines give way to the sheet's, then those to a second sheet's
      sheet = first;
      Click(w, L"#btn_import");
      step();
      sheet = second;
      Click(w, L"#btn_import");
      step();
      // Reading one cell back makes that line; the pack shows that a line made late still has its
      // full content.
      EXPECT_EQ(CellOf(RowOf(Back(w), kSet, 1), L"GoodsName"), L"退换演示套装");
      // The edit has to work on a waiting line and still give totals that cover the lines not yet
      // made.
      TypeInto(RowOf(Back(w), kRedM), L"SellCount", L"5");
      step();
      // the line after the one read back and the exchange line: the edit's totals
      // took what the import wrote into them
      seen.untouched = RowOf(Back(w), kSocks).kids_pending() && RowsOf(Send(w)).at(0).kids_pending();
      // Taken after the last count and the pending check, so reading the html cannot influence
      // either.
      for (const element& r : lines(w)) seen.html.push_back(r.html());
      for (const StandInRun& r : standIns_.Runs())
        if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
      Click(w, L"#btn_save");
    });
    EXPECT_EQ(result, 1);
    const std::string id = LastReturn();
    // The header comes first, then the lines of both tables, each marked with its table so that a
    // line stored in the wrong one is noticed.
    seen.stored.push_back(One("SELECT CONCAT_WS('|', CAST(GoodsTotalPay AS CHAR), CAST(GoodsTotalRcv AS CHAR), "
                              "CAST(AllTotalPay AS CHAR), GoodsList) FROM g_sellback_list WHERE SellbackID=" + id));
    for (const char* table : {"g_sellback_goodslist", "g_sellback_goodslist_out"})
      for (const std::string& row :
           Column(std::string("SELECT CONCAT_WS(':', GoodsID, SpecID, CAST(SellCount AS CHAR), CAST(SellPrice AS CHAR), "
                              "CAST(SellDis AS CHAR), Remark) FROM ") +
                  table + " WHERE SellbackID=" + id + " ORDER BY RecID"))
        seen.stored.push_back(std::string(table) + "|" + row);
    seen.refused = refused;
    return seen;
  };
  // The eager run goes first, and its stored return is the reason the second run has to expect one
  // more question.
  const Seen eager = run(false, false);
  const Seen waiting = run(true, true);
  // Leaves the switch at waiting for the cases that follow.
  sellback_new::SetImportLinesWaitForTest(true);
  ListImport::SetImportChoices({});

  // First sheet: 4 x 10 = 40, less 50 for the exchange, is -10. Second sheet: 75 + 0 + 199 + 2 x
  // 10 x 0.9 = 292. Raising the shirt from 3 to 5 turns its 75 into 125, so 342.
  EXPECT_EQ(eager.totals, (WStrings{L"389.0000|50.0000|339.0000|5.0000|1.0000",
                                    L"40.0000|50.0000|-10.0000|5.0000|1.0000",
                                    L"292.0000|50.0000|242.0000|8.0000|1.0000",
                                    L"342.0000|50.0000|292.0000|10.0000|1.0000"}));
  EXPECT_EQ(waiting.totals, eager.totals);
  EXPECT_EQ(waiting.html, eager.html);
  // Four returned lines and one exchange line; without this an empty list on both sides would
  // count as equal.
  ASSERT_EQ(eager.html.size(), 5u);
  EXPECT_EQ(waiting.refused, eager.refused);
  EXPECT_EQ(eager.refused, (WStrings{L"TH-NONE*** *** ***未找到该商家编码对应的单品",
                                     L"TH28103***退换演示袜子***标准***abc--货品价格价格不合法"}));
  EXPECT_EQ(waiting.stored, eager.stored);
  // One header, four returned lines and one exchange line.
  EXPECT_EQ(eager.stored.size(), 6u);
  // Eagerly written lines are made at once: 4 + 1, then 2 + 1, then 4 + 1. In the waiting run the
  // order's four lines are the only ones made at first and disappear with the next import; the
  // count after the edit is compared with itself and so left open.
  EXPECT_EQ(eager.made, (std::vector<std::size_t>{5, 3, 5, 5}));
  // the order's own lines, then none: the imports and their totals read no line
  EXPECT_EQ(waiting.made, (std::vector<std::size_t>{4, 0, 0, waiting.made.back()}));
  EXPECT_TRUE(waiting.untouched);
  // The counterpart shows that the check can tell the two modes apart.
  EXPECT_FALSE(eager.untouched);
}

// The commit succeeds but its answer does not arrive. The window must find out by reading whether
// the return exists, because sending it again would store it twice.
TEST_F(SellbackNew, AReplyLostAfterTheCommitIsReadBackAndNeverSentTwice) {
  int result = 0;
  {
    // Wraps the fixture's session for this block only; the checks afterwards query through the
    // session without it.
    LostCommitSession lost(&s_);
    lost.Arm();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
    result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
      ChooseReason(w);
      Click(w, L"#btn_save");
    });
    // Proves that the reply really was lost; otherwise an ordinary save could pass this case.
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(NewReturns(), "1");
  // A second sending would show as a second log entry as well.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + LastReturn()), "1");
}

TEST_F(SellbackNew, ThePickersAndSmallDialogsFillTheFormAndUnbuiltOnesSaySo) {
  // The order and the SKU are written into the map the window passed under "tradeinfo". The SKU
  // narrows the result to that one line of the order.
  standIns_.Register("TradeSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<TradeSelectParams*>(param);
    auto* info = static_cast<json::value*>(p->at("tradeinfo"));
    *info = json::value::make_map();
    info->set_item("TradeID", json::value(kOrderDone));
    info->set_item("SpecID", json::value(kHat));
  });
  standIns_.Register("CrmCustomerListWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 28102;
  });
  std::wstring history;
  standIns_.Register("MoneyCommonDetailWindow", 2, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<json::value*>(param);
    history = m->get_item("sqlname").to_string() + L"|" + m->get_item("sqlwhere").to_string() + L"|" +
              m->get_item("title").to_string();
  });
  // With no window registered under these names, the two buttons must answer with the notice and
  // leave the form working.
  standIns_.Unregister("FlagWindow");
  standIns_.Unregister("BackGoodsDetailWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无法根据客户网名查到该客户信息,无法应用客户地址!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"尚未关联到客户,自动使用发起人姓名与电话");
  WStrings picked, customer, addresses, types;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // One line of an order picked: that line alone, the order's shop and warehouse.
    Click(w, L"#btn_sel_tradeno");
    picked = Lines(Back(w));
    picked.push_back(Text(w, "#edt_tradeno") + L"|" + Text(w, "#goodstotal_pay") + L"|" + Text(w, "#rcv_name"));
    Click(w, L"#btn_show_histrade");
    Click(w, L"#btn_add_flag");
    Click(w, L"#btn_import_history");
    // A customer chosen keeps the typed order number and the customer remark.
    TypeField(w, L"#edt_tradeno", L"QT2026128104");
    // The chosen customer has no nick name, so that field ends empty while the name, phone, order
    // count and remark are filled from the customer.
    Click(w, L"#btn_sel_customername");
    customer = {Text(w, "#edt_tradeno"), Text(w, "#edt_nickname"), Text(w, "#edt_customername"),
                Text(w, "#edt_customertel"), Text(w, "#histradecount"), Text(w, "#edt_customerremark")};
    // The customer's address needs a nick name that names a customer.
    TypeField(w, L"#edt_nickname", L"无此客户");
    Click(w, L"#btn_apply_adr");
    // Without a nick name there is no customer to look up, so the receiver gets the name and phone
    // standing in the form, after a notice.
    TypeField(w, L"#edt_nickname", L"");
    TypeField(w, L"#edt_customername", L"陈默");
    Click(w, L"#btn_apply_adr");
    addresses.push_back(Text(w, "#rcv_name") + L"|" + Text(w, "#rcv_tel"));
    TypeField(w, L"#edt_nickname", L"退换演示客户");
    Click(w, L"#btn_apply_adr");
    addresses.push_back(Text(w, "#rcv_name") + L"|" + Text(w, "#rcv_tel") + L"|" + Text(w, "#rcv_adr") + L"|" +
                        Text(w, "#rcv_province"));
    // The receiver type decides the warehouses offered.
    const auto offered = [&] {
      // Joins the visibility and the option values into one text, so a list that is filled but
      // hidden differs from one that is shown.
      std::wstring out = Find(w, L"#sel_out_warehouse").get_style_attribute(L"display");
      for (const element& o : Find(w, L"#sel_out_warehouse").select_all(L"option"))
        out += L" " + o.get_attribute(L"value", L"");
      return out;
    };
    // Ends on the own warehouse, which shows that the choice is hidden again after two types that
    // displayed it.
    for (int type : {1, -1, 0}) {
      ChooseType(w, type);
      types.push_back(offered());
    }
    CloseThroughFrame(w);
  });
  EXPECT_EQ(picked, (WStrings{L"TH28102|1.0000|100.0000|0.9000|90.0000|否|否", L"QT2026128101|389.0000|林晓"}));
  EXPECT_EQ(history, L"sellback_new__tradecount_detail_nickname|退换演示客户|客户历史交易信息");
  EXPECT_EQ(customer, (WStrings{L"QT2026128104", L"", L"陈默", L"13928100002", L"1", L"衣服要大一号"}));
  EXPECT_EQ(addresses, (WStrings{L"陈默|13928100002", L"林晓|13928100001|文三路281号|浙江省"}));
  ASSERT_EQ(types.size(), 3u);
  // Compares only the start of the text, since more warehouses may follow the expected ones.
  EXPECT_EQ(types[0].substr(0, 15), L"inline-block 51");
  EXPECT_EQ(types[1].substr(0, 17), L"inline-block 1 2 ");
  EXPECT_EQ(types[2].substr(0, 4), L"none");
}

// The order number typed before the picker opens goes with it; an empty field asks for
// no search. A cancelled pick leaves the form as it was.
TEST_F(SellbackNew, ThePickerGetsTheTypedOrderNumber) {
  WStrings handed;
  standIns_.Register("TradeSelectWindow", 2, [&](const StandInRun&, void* param) {
    auto* p = static_cast<TradeSelectParams*>(param);
    const auto it = p->find("tradeno");
    // The marker keeps a key that was not passed apart from one passed with an empty text. The
    // value is copied here, while the window's string is still in use.
    handed.push_back(it == p->end() ? L"<none>" : *static_cast<const std::wstring*>(it->second));
  });
  std::wstring after;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_sel_tradeno");
    TypeField(w, L"#edt_tradeno", L"QT2026128104");
    Click(w, L"#btn_sel_tradeno");
    after = Text(w, "#edt_tradeno");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(handed, (WStrings{L"<none>", L"QT2026128104"}));
  EXPECT_EQ(after, L"QT2026128104");
}

// The first window is closed without a save, so the type must be kept when it is chosen and not
// when a return is stored.
TEST_F(SellbackNew, TheWorkstationKeepsTheLastReceiverTypeForTheNextWindow) {
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseType(w, 9);
    CloseThroughFrame(w);
  });
  std::wstring type, shown;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // The fallback of -100 is not one of the types, so a field that gives no number cannot look
    // like a remembered one.
    type = std::to_wstring(GetCtrlInt(w, "#sel_sellback_type", -100));
    // Restoring the type must also offer its warehouses, as choosing it by hand does.
    shown = std::wstring(Find(w, L"#sel_out_warehouse").get_style_attribute(L"display")) + L" " +
            Find(w, L"#sel_out_warehouse option").get_attribute(L"value", L"");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(type, L"9");
  EXPECT_EQ(shown, L"inline-block 59");
}

TEST_F(SellbackNew, TheReasonsButtonOpensTheReasonListAndTheChoiceShowsWhatWasAddedThere) {
  // Removes a row that an interrupted run may have left, since the fixture does not watch this
  // table.
  Exec("DELETE FROM g_cfg_otherlist WHERE ListType=1 AND ListValue='测试新增原因'");
  json::value handed;
  standIns_.Register("OtherConfigWindow", 1, [&](const StandInRun&, void* param) {
    handed = *static_cast<json::value*>(param);
    // Adds the reason while the dialog counts as open, so the window can show it only by loading
    // the list again after the dialog returns.
    Exec("INSERT INTO g_cfg_otherlist (ListType, ListValue, OrderPos) VALUES (1, '测试新增原因', 0)");
  });
  std::vector<std::wstring> before, after;
  const auto reasons = [](htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& o : Find(w, L"#sel_thecause").select_all(L"option")) out.push_back(o.text());
    return out;
  };
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    before = reasons(w);
    Click(w, L"#add_sellback_reason");
    after = reasons(w);
    CloseThroughFrame(w);
  });
  // Runs before the checks, so a failing one does not leave the reason behind for other cases.
  Exec("DELETE FROM g_cfg_otherlist WHERE ListType=1 AND ListValue='测试新增原因'");
  EXPECT_EQ(handed.get_item("value").get(0), 1);  // the list of return reasons
  EXPECT_EQ(handed.get_item("dbl_type").get(0), 1);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(std::find(before.begin(), before.end(), L"测试新增原因"), before.end());
  EXPECT_NE(std::find(after.begin(), after.end(), L"测试新增原因"), after.end());
  // Exactly one more: the reload must replace the old options, not append a second set to them.
  EXPECT_EQ(after.size(), before.size() + 1);
}

TEST_F(SellbackNew, AnAutomaticReviewThatFailsKeepsTheStoredReturnAndSaysSo) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='other_bSellbackCheckAutoCheck'");
  // The review's status change is refused by the server.
  Exec("DROP TRIGGER IF EXISTS qv_test_sellback_review_fails");
  // Refuses just the step from status 4 to 0, so the insert and other updates of the return still
  // work. SQLSTATE 45000 is the general code for an error raised by a user's own SQL.
  Exec("CREATE TRIGGER qv_test_sellback_review_fails BEFORE UPDATE ON g_sellback_list FOR EACH ROW BEGIN IF "
       "OLD.TradeStatus=4 AND NEW.TradeStatus=0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='review refused'; END IF; "
       "END");
  // One message has to say both things: the return exists, and its review did not go through.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单创建成功但是自动审核失败:退换单审核失败!");
  const int result = OpenForOrder(kOrderDone, [&](htmlayout::CCoolWindow* w) {
    ChooseReason(w);
    Click(w, L"#btn_save");
  });
  // Dropped as soon as the window is closed, before the checks, so it cannot refuse reviews in
  // later cases.
  Exec("DROP TRIGGER IF EXISTS qv_test_sellback_review_fails");
  EXPECT_EQ(result, 1);  // the return is stored
  // Still waiting for review and without an exchange order, so nothing of the failed review was
  // kept.
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID) FROM g_sellback_list WHERE SellbackID=" + LastReturn()),
            "4|0");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + LastReturn() + " ORDER BY RecID"),
            (Strings{"新建退换单"}));
}

TEST_F(SellbackNew, WithTheAutomaticReviewAnOwnWarehouseReturnIsReviewedButNeverSubmitted) {
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='other_bSellbackCheckAutoCheck'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  // Compared as a count from before the window, so only commands caused by this save matter.
  const std::size_t commands = Sent("sys_ext").size();
  EXPECT_EQ(OpenForOrder(kOrderDone,
                         [&](htmlayout::CCoolWindow* w) {
                           ChooseReason(w);
                           Click(w, L"#btn_save");
                         }),
            1);
  // Status 0 is the reviewed state, reached from 4; no exchange order is made because nothing goes
  // out.
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID) FROM g_sellback_list WHERE SellbackID=" + LastReturn()),
            "0|0");
  EXPECT_EQ(Sent("sys_ext").size(), commands);
  // The review adds its own entry after the creation, which the failing case above must not have.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + LastReturn() + " ORDER BY RecID"),
            (Strings{"新建退换单", "退换单审核通过"}));
}

}  // namespace
}  // namespace qvtest
