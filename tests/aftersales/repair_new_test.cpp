// The repair registration window and the repair operations on the private MariaDB
// with the demo repair orders (30101-30112), as admin: a registration through the
// window reviewed and sent back, the save checks, a change refused after a review
// meanwhile, notes of another user, the ship-out with its checked stock-out, and the
// waybill printing's choice of orders.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "services/bill_printer/waybill_params.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/repair_utils/repair_batch.h"
#include "services/repair_utils/repair_notes.h"
#include "services/repair_utils/repair_openers.h"
#include "services/repair_utils/repair_ops.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class RepairOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    lastRepair_ = One("SELECT IFNULL(MAX(RepairID), 0) FROM g_repair_list");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_repair_log");
    lastSms_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sms_send");
    lastStockout_ = One("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout");
    lastNote_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    stock_ = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=6");
  }
  void TearDown() override {
    Exec("DELETE FROM g_stock_stockoutdetail WHERE StockoutID>" + lastStockout_);
    Exec("DELETE FROM g_stockout_log WHERE StockID>" + lastStockout_);
    Exec("DELETE FROM g_stock_stockout WHERE StockoutID>" + lastStockout_);
    Exec("UPDATE g_stock_spec SET Stock=" + stock_ + " WHERE WarehouseID=1 AND SpecID=6");
    Exec("DELETE FROM g_stock_positions WHERE SpecID=6 AND WarehouseID=1 AND Stock<0");
    Exec("DELETE FROM g_sms_send WHERE RecID>" + lastSms_);
    Exec("DELETE FROM g_repair_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_note_list WHERE RecID>" + lastNote_);
    Exec("DELETE FROM g_repair_list WHERE RepairID>" + lastRepair_);
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='logisticprint'");
    Exec("DELETE FROM g_cfg_otherlist WHERE RecID=30199");
    PickerOnServer::TearDown();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // A copy of a demo order, to change without touching the demo.
  std::string CopyOf(int demoId) {
    Exec("CREATE TEMPORARY TABLE tmp_repair_copy AS SELECT * FROM g_repair_list WHERE RepairID=" +
         std::to_string(demoId));
    Exec("UPDATE tmp_repair_copy SET RepairID=0");  // 0 takes the next id
    Exec("INSERT INTO g_repair_list SELECT * FROM tmp_repair_copy");
    Exec("DROP TEMPORARY TABLE tmp_repair_copy");
    return One("SELECT MAX(RepairID) FROM g_repair_list");
  }
  std::string State(const std::string& id) {
    return One("SELECT CONCAT(RepairStatus, '|', bSFManual, '|', FromName) FROM g_repair_list WHERE RepairID=" + id);
  }

  static json::value Params(int mode, int repairId, int tradeId = 0, int specId = 0) {
    json::value m = json::value::make_map();
    m.set_item("open_mode", json::value(mode));
    if (repairId) m.set_item("repair_id", json::value(repairId));
    if (tradeId) m.set_item("trade_id", json::value(tradeId));
    if (specId) m.set_item("spec_id", json::value(specId));
    return m;
  }
  static void TypeFault(htmlayout::CCoolWindow* w, const std::wstring& text) {
    const element e = Find(w, L"[field=ErrorDescription]");
    ASSERT_TRUE(e);
    e.set_value(json::value(L""));
    e.set_focus();
    if (!text.empty()) in::TypeText(e, text);
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }

  std::string lastRepair_, lastLog_, lastSms_, lastStockout_, lastNote_, lastCmd_, stock_;
};

TEST_F(RepairOnServer, AnOrderRegisteredForASaleIsReviewedAndSentBack) {
  json::value params = Params(99, 0, 1, 6);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = Run("RepairNewWindow", &params, [](htmlayout::CCoolWindow* w) {
    // Filled from order 1: its buyer, shop and goods; the buyer's courier starts at none.
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"QT2026120001");
    EXPECT_EQ(GetCtrlText(w, "[field=FromName]"), L"陈娟");
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarCode]"), L"6900001000006");
    EXPECT_EQ(GetCtrlInt(w, "[field=FromLogisticID]", -1), 0);
    EXPECT_EQ(GetCtrlText(w, "#sp_from_tip"), L"买家寄件信息");
    TypeFault(w, L"屏幕闪烁");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  const std::string id = One("SELECT MAX(RepairID) FROM g_repair_list");
  ASSERT_NE(id, lastRepair_) << "nothing was inserted";
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', TradeID, '|', FromSpecID, '|', FromGoodsCount, '|', ShopID, '|', "
                "ErrorDescription, '|', CreateOperatorID, '|', LEFT(RepairNO, 2), '|', ToName, '|', ToAdr) FROM "
                "g_repair_list WHERE RepairID=" + id),
            "0|1|6|1|2|屏幕闪烁|1|BX|陈娟|北京市北京市朝阳区幸福路4号")
      << "the same-address box fills the return address";
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_repair_log WHERE RepairID=" + id),
            (std::vector<std::string>{"1:创建保修单"}));

  // Reviewed: the review SMS waits; sent back: it is withdrawn and the order waits again.
  EXPECT_EQ(ServiceOpCode(RepairUtils::CheckRepair(std::stoi(id))), 0);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', CheckOperatorID) FROM g_repair_list WHERE RepairID=" + id), "1|1");
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"12:2"}));
  EXPECT_EQ(ServiceOpCode(RepairUtils::RejectRepairCheck(std::stoi(id), L"资料不全")), 0);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', CheckOperatorID, '|', CAST(CheckTime AS CHAR)) FROM g_repair_list "
                "WHERE RepairID=" + id),
            "0|0|0000-00-00 00:00:00");
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"12:5"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RepairID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"创建保修单", "审核保修单", "保修单驳回审核:资料不全"}));
}

TEST_F(RepairOnServer, TheMenuTabSavesARunOfOrdersPickedFromAnOrderAndGoods) {
  StandInWindows standIns;
  // The user picks order 1 as a whole, then SKU 17 of it.
  standIns.Register("TradeSelectWindow", 1, [](const StandInRun&, void* param) {
    auto& params = *static_cast<TradeSelectParams*>(param);
    auto* info = static_cast<json::value*>(params["tradeinfo"]);
    *info = json::value::make_map();
    info->set_item("TradeID", json::value(1));
    info->set_item("SpecID", json::value(-1));
  });
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(17);
  });
  // The repair-type list gets a type added in its own window, which then is chosen.
  standIns.Register("OtherConfigWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    EXPECT_EQ(map->get_item("value").get(0), 15);
    Exec("INSERT INTO g_cfg_otherlist (RecID, ListType, ListNO, ListValue, OrderPos) VALUES (30199, 15, '30199', "
         "'主板维修', 9)");
    map->set_item("select_value", json::value(30199));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  Run("RepairNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_repair_type")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlInt(w, "[field=RepairType]", -1), 30199);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field='FromType']"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=bInWarranty]"), json::value(1)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_trade")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarCode]"), L"") << "a whole order brings no goods";
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "[field=SpecBarCode]"), L"6900001000017");
    TypeFault(w, L"拉链坏了");
    Save(w);
    const element save = Find(w, L"#btn_save");
    EXPECT_EQ(save.text(), L"新建");
    EXPECT_TRUE(Find(w, L"#main_div").get_state(htmlayout::STATE_DISABLED)) << "the saved entry is locked";
    // 新建 clears the entry and keeps the choices that carry over to the next one.
    Save(w);
    EXPECT_EQ(save.text(), L"保存");
    EXPECT_FALSE(Find(w, L"#main_div").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"");
    EXPECT_EQ(GetCtrlText(w, "[field=FromSpecID]"), L"");
    EXPECT_EQ(GetCtrlText(w, "[field=ErrorDescription]"), L"");
    EXPECT_EQ(GetCtrlInt(w, "[field='FromType']", -1), 1);
    EXPECT_EQ(GetCtrlInt(w, "[field=bInWarranty]", -1), 1);
  });
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, '|', FromSpecID, '|', FromType, '|', bInWarranty, '|', RepairType, '|', "
                   "ErrorDescription) FROM g_repair_list WHERE RepairID>" + lastRepair_),
            (std::vector<std::string>{"1|17|1|1|30199|拉链坏了"}));
}

TEST_F(RepairOnServer, SaveChecksRefuseInTheirOrderAndSaveNothing) {
  struct Case {
    const char* name;
    int tradeId, specId;
    std::function<void(htmlayout::CCoolWindow*)> edit;
    std::vector<std::pair<int, std::wstring>> boxes;
  };
  const Case cases[] = {
      {"no order, the user stops", 0, 0, [](htmlayout::CCoolWindow* w) { TypeFault(w, L"坏了"); },
       {{win::IDNO, L"未选择关联的订单!"}}},
      {"no order, then no goods", 0, 0, [](htmlayout::CCoolWindow* w) { TypeFault(w, L"坏了"); },
       {{win::IDYES, L"未选择关联的订单!"}, {win::IDOK, L"未选择保修的货品!"}}},
      {"a count of 0", 1, 6,
       [](htmlayout::CCoolWindow* w) {
         TypeFault(w, L"坏了");
         Type(w, L"[field=FromGoodsCount]", L"0");
       },
       {{win::IDOK, L"保修货品的数量无效!"}}},
      {"an empty count", 1, 6,
       [](htmlayout::CCoolWindow* w) {
         TypeFault(w, L"坏了");
         Type(w, L"[field=FromGoodsCount]", L"");
       },
       {{win::IDOK, L"保修货品的数量无效!"}}},
      {"a fault of blanks and line breaks", 1, 6, [](htmlayout::CCoolWindow* w) { TypeFault(w, L" \t\r\n "); },
       {{win::IDOK, L"请输入故障描述!"}}},
      {"goods not in the order, the user stops", 1, 20, [](htmlayout::CCoolWindow* w) { TypeFault(w, L"坏了"); },
       {{win::IDNO, L"选择的货品不存在于关联订单中,确认继续保存!"}}},
      {"an SF pickup without SF-RM", 1, 6,
       [](htmlayout::CCoolWindow* w) {
         TypeFault(w, L"坏了");
         EXPECT_TRUE(in::ChooseOption(Find(w, L"[field='FromType']"), json::value(2)));
         EXPECT_TRUE(in::ChooseOption(Find(w, L"[field=FromLogisticID]"), json::value(2)));
         qvview::Pump();
         EXPECT_EQ(GetCtrlText(w, "#sp_from_tip"), L"顺丰取件地址");
       },
       {{win::IDOK, L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value params = c.tradeId ? Params(99, 0, c.tradeId, c.specId) : Params(1, 0);
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    std::wstring after;
    Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
      // The workstation keeps the last pickup way; each case starts from a mailed item.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"[field='FromType']"), json::value(0)));
      c.edit(w);
      Save(w);
      after = GetCtrlText(w, "[field=ErrorDescription]");
      EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED)) << "the save button is back";
    });
    EXPECT_EQ(One("SELECT MAX(RepairID) FROM g_repair_list"), lastRepair_);
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_FALSE(after.empty()) << "the form keeps what was typed";
  }
}

TEST_F(RepairOnServer, AChangeIsRefusedOnceTheOrderWasReviewedMeanwhile) {
  const std::string id = CopyOf(30101);
  json::value params = Params(2, std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单状态发生变更!");
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=FromName]"), L"陈娟");
    EXPECT_FALSE(GetCtrlBool(w, "#chk_buse_fromadr")) << "a change shows the return address apart";
    Type(w, L"[field=FromName]", L"陈小娟");
    // Another user reviews it while the window is open.
    Exec("UPDATE g_repair_list SET RepairStatus=1 WHERE RepairID=" + id);
    Save(w);
  });
  EXPECT_EQ(State(id), "1|0|陈娟");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RepairID=" + id), "0");

  // Still awaiting review: saved with its log line, and the dialog says so.
  Exec("UPDATE g_repair_list SET RepairStatus=0 WHERE RepairID=" + id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("RepairNewWindow", &params,
                [&](htmlayout::CCoolWindow* w) {
                  Type(w, L"[field=FromName]", L"陈小娟");
                  Save(w);
                }),
            1);
  EXPECT_EQ(State(id), "0|0|陈小娟");
  EXPECT_EQ(One("SELECT CONCAT(RepairNO, '|', CreateOperatorID) FROM g_repair_list WHERE RepairID=" + id),
            "BX202612010001|1")
      << "number and creator stay";
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RepairID=" + id), (std::vector<std::string>{"修改保修单"}));

  // Screened by SF meanwhile.
  Exec("UPDATE g_repair_list SET bSFManual=1 WHERE RepairID=" + id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"不能修改该保修单:处于顺丰人工筛单确认中!");
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) { Save(w); });
  EXPECT_EQ(State(id), "0|1|陈小娟");
}

TEST_F(RepairOnServer, TheViewShowsHandlingNotesAndLogAndOnlyTheWriterChangesANote) {
  json::value params = Params(3, 30105);
  params.set_item("caption", json::value(L"保修单明细"));
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=ErrorDescription]"), L"屏幕划痕");
    EXPECT_TRUE(Find(w, L"[field=FromName]").has_attribute(L"readonly"));
    EXPECT_TRUE(Find(w, L"[field=ShopID]").get_state(htmlayout::STATE_DISABLED));
    const element handling = Find(w, L"#handle_his");
    EXPECT_EQ(Ids(handling), (std::vector<int>{30102, 30101})) << "newest first";
    // The record with parts shows them; the one without empties the parts list.
    EXPECT_TRUE(in::Click(Row(handling, 30102)));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#handle_detail")).size(), 1u);
    EXPECT_TRUE(in::Click(Row(handling, 30101)));
    qvview::Pump();
    EXPECT_TRUE(Ids(Find(w, L"#handle_detail")).empty());
  });

  params = Params(3, 30101);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"[panel=notes]")));
    qvview::Pump();
    const element notes = Find(w, L"#repair_notelist");
    EXPECT_EQ(Ids(notes), (std::vector<int>{30102, 30101}));
    EXPECT_TRUE(in::Click(Row(notes, 30102)));  // zhangmin's
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
  });
  // The statement itself keeps another user's note, whatever a page claims.
  EXPECT_FALSE(RepairUtils::ChangeRepairNote(30102, 30101, L"已电话确认地址", L"改掉"));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=30102"), "已电话确认地址");
  EXPECT_TRUE(RepairUtils::ChangeRepairNote(30101, 30101, L"客户要求优先处理", L"客户要求加急"));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=30101"), "客户要求加急");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RecID>" + lastLog_),
            (std::vector<std::string>{"修改便签:由客户要求优先处理改为客户要求加急"}));
  Exec("UPDATE g_note_list SET NoteInfo='客户要求优先处理' WHERE NoteID=30101");

  // A new note is the session user's, with a NoteID of its own and its log line.
  RepairUtils::AddRepairNote(30104, L"已联系快递");
  EXPECT_EQ(Column("SELECT CONCAT(NoteType, '|', TargetID, '|', RegOperator, '|', NoteID=RecID, '|', NoteInfo) FROM "
                   "g_note_list WHERE RecID>" + lastNote_),
            (std::vector<std::string>{"9|30104|1|1|已联系快递"}));
  EXPECT_EQ(One("SELECT LogDetail FROM g_repair_log WHERE RepairID=30104 AND RecID>" + lastLog_), "添加便签：已联系快递");
}

TEST_F(RepairOnServer, ShippingMakesACheckedRepairStockoutAndARefusedCheckLeavesNone) {
  const std::string id = CopyOf(30108);  // SF-RM return: the courier is asked too
  EXPECT_EQ(ServiceOpCode(RepairUtils::StockoutRepair(std::stoi(id))), 0);
  const std::string stockout = One("SELECT StockoutID FROM g_repair_list WHERE RepairID=" + id);
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', StockoutOperatorID) FROM g_repair_list WHERE RepairID=" + id), "4|1");
  EXPECT_EQ(One("SELECT CONCAT(OperationType, '|', Status, '|', BillID, '|', WarehouseID, '|', TheCause, '|', Remark) "
                "FROM g_stock_stockout WHERE StockoutID=" + stockout),
            "7|1|" + id + "|1|保修出库|保修出库:BX202612010008");
  EXPECT_EQ(One("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS SIGNED)) FROM g_stock_stockoutdetail WHERE StockoutID=" +
                stockout),
            "6|1");
  EXPECT_EQ(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=6"), std::to_string(std::stoi(stock_) - 1));
  EXPECT_EQ(Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=" + id),
            (std::vector<std::string>{"14:2"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE RecID>" + lastCmd_ + " AND Method='deal_repair'"), "1");

  // More than the warehouse holds: the check refuses and the document goes with the rest.
  const std::string big = CopyOf(30109);
  Exec("UPDATE g_repair_list SET FromGoodsCount=100000 WHERE RepairID=" + big);
  const std::string before = One("SELECT MAX(StockoutID) FROM g_stock_stockout");
  const ServiceOpResult r = RepairUtils::StockoutRepair(std::stoi(big));
  EXPECT_EQ(ServiceOpCode(r), -10);
  EXPECT_EQ(ServiceOpMsg(r).rfind(L"保修发货出库失败:库存不足", 0), 0u) << qv::WideToUtf8(ServiceOpMsg(r));
  EXPECT_EQ(One("SELECT MAX(StockoutID) FROM g_stock_stockout"), before);
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=" + big), "3");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE TargetID=" + big), "0");
}

TEST_F(RepairOnServer, WaybillsGoToThePrintWindowForTheFirstCompanyMet) {
  StandInWindows standIns;
  WaybillPrintParams seen;
  standIns.Register("TradeExpressWindow", 1, [&](const StandInRun&, void* param) {
    seen = *static_cast<WaybillPrintParams*>(param);
  });
  std::vector<std::wstring> refusals;
  standIns.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* list = static_cast<CErrorList*>(param);
    EXPECT_EQ(list->Title, L"保修单打印错误列表");
    refusals = list->Rows;
  });
  // 30102 frozen, 30108 SF-RM without waybill (pushed, first company), 30109 中通.
  EXPECT_TRUE(RepairUtils::PrintRepairWaybills({30109, 30108, 30102}, nullptr));
  EXPECT_EQ(seen.LogisticID, 6701);
  EXPECT_EQ(seen.TradeIDs, (std::vector<int>{30108}));
  EXPECT_EQ(seen.source, WaybillPrintSource::RepairStockOuts);
  EXPECT_EQ(refusals, (std::vector<std::wstring>{L"BX202612010002***该保修单已冻结:等待客户补充购买凭证",
                                                 L"BX202612010009***打印的非同一物流订单"}));
  EXPECT_EQ(Column("SELECT Method FROM dev_ext_cmd_log WHERE RecID>" + lastCmd_),
            (std::vector<std::string>{"deal_repair"}))
      << "only the SF-RM order without waybill asks the courier";

  // The courier refuses 30108: nothing is printable and the print window stays shut.
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES ('logisticprint', "
       "'deal_repair', '30108', 1, '面单余额不足')");
  seen = WaybillPrintParams();
  refusals.clear();
  EXPECT_FALSE(RepairUtils::PrintRepairWaybills({30108, 30111}, nullptr));
  EXPECT_TRUE(seen.TradeIDs.empty());
  EXPECT_EQ(refusals, (std::vector<std::wstring>{L"BX202612010008***获取热敏打印信息失败:面单余额不足",
                                                 L"BX202612010011***该保修单物流为空!"}));
}

}  // namespace
}  // namespace qvtest
