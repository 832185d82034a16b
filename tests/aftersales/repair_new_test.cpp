// The repair registration window and the repair operations on the private MariaDB
// with the demo repair orders, as admin: the menu tab's run of orders, the save
// checks, a change refused after a review meanwhile, a change whose commit reply is
// lost, the view with its handling
// records and notes of another user, and the waybill printing's choice of orders.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "aftersales/repair_fixture.h"
#include "services/bill_printer/waybill_params.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/repair_utils/repair_batch.h"
#include "services/repair_utils/repair_notes.h"
#include "services/repair_utils/repair_openers.h"
#include "services/repair_utils/repair_ops.h"
#include "db/localconfig/local_config.h"
#include "server/lost_commit_session.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

TEST_F(RepairOnServer, TheMenuTabSavesARunOfOrdersPickedFromAnOrderAndGoods) {
  StandInWindows standIns;
  // The user picks order 1 as a whole, then SKU 17 of it.
  standIns.Register("TradeSelectWindow", 1, [](const StandInRun&, void* param) {
    auto& params = *static_cast<TradeSelectParams*>(param);
    // The parameter entry holds a pointer to a value owned by the opener. The pick is written
    // through it; assigning a new value to the entry itself would leave the opener's variable
    // unchanged.
    auto* info = static_cast<json::value*>(params["tradeinfo"]);
    *info = json::value::make_map();
    info->set_item("TradeID", json::value(1));
    // A SpecID of -1 marks a pick of the order as a whole, which is why the goods barcode is still
    // empty after this window closes and SKU 17 has to come from the second pick.
    info->set_item("SpecID", json::value(-1));
  });
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(17);
  });
  // The repair-type list gets a type added in its own window, which then is chosen.
  standIns.Register("OtherConfigWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    EXPECT_EQ(map->get_item("value").get(0), 15);
    // The row is stored before its RecID goes back as select_value, so a list read afterwards can
    // hold 30199. Its ListType of 15 equals the type the opener asked for.
    Exec("INSERT INTO g_cfg_otherlist (RecID, ListType, ListNO, ListValue, OrderPos) VALUES (30199, 15, '30199', "
         "'主板维修', 9)");
    map->set_item("select_value", json::value(30199));
  });
  // A single box is expected although Save is called twice: the second press meets a button that
  // reads 新建 and clears the entry without a message.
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
    // The element is fetched once and its text read twice, so the checks show one button changing
    // from 保存 to 新建 and back.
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
  // Selecting above lastRepair_ leaves out the orders that stood there before the case. The result
  // must be exactly one row, which also proves that the second press of the button stored nothing.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, '|', FromSpecID, '|', FromType, '|', bInWarranty, '|', RepairType, '|', "
                   "ErrorDescription) FROM g_repair_list WHERE RepairID>" + lastRepair_),
            (std::vector<std::string>{"1|17|1|1|30199|拉链坏了"}));
}

TEST_F(RepairOnServer, AFilledAddressChoosesItsRegionsAgainInBothRows) {
  // Two provinces with a city each and three districts make the lists selective: under province 11
  // and city 1101 the names 上海市 and 浦东新区 must be missing, so a list that ignored its parent would
  // fail.
  auto& config = LocalConfigSession();
  config << "insert into province(SerialID, ProvinceID, ProvinceName) values(1, 11, '北京市'), (2, 31, '上海市')";
  config << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 1101, '北京市', 11), (2, 3101, '上海市', 31)";
  config << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 110101, '东城区', 1101), "
            "(2, 110105, '朝阳区', 1101), (3, 310115, '浦东新区', 3101)";
  // Joins the option texts with a blank after each one, which explains the blank at the end of the
  // expected strings.
  const auto options = [](const element& dropdown) {
    std::wstring out;
    for (const element& o : dropdown.select_all(L"option")) out += o.text() + L" ";
    return out;
  };
  json::value params = Params(99, 0, 1, 6);
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    for (const wchar_t* row : {L"#pcd0", L"#pcd1"}) {
      SCOPED_TRACE(qv::WideToUtf8(row));
      const element r = Find(w, row);
      EXPECT_EQ(options(r.find_first(L"[role=city]")), L"无 北京市 ");
      EXPECT_EQ(options(r.find_first(L"[role=district]")), L"无 东城区 朝阳区 ");
      EXPECT_EQ(r.find_first(L"[role=district] > caption").text(), L"朝阳区");
    }
    TypeFault(w, L"屏幕闪烁");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Save(w);
  });
  // The order keeps the region names, never the ids of the chosen options.
  EXPECT_EQ(One("SELECT CONCAT(FromProvince, '|', FromCity, '|', FromTown, '|', ToProvince, '|', ToCity, '|', ToTown) "
                "FROM g_repair_list WHERE RepairID>" + lastRepair_),
            "北京市|北京市|朝阳区|北京市|北京市|朝阳区");
}

TEST_F(RepairOnServer, SaveChecksRefuseInTheirOrderAndSaveNothing) {
  // One attempt to save: the order and SKU the window opens with, the edit made before saving, and
  // the boxes in the order they must appear, each with the user's answer. The first two cases
  // differ only in the answer: IDNO ends the save, IDYES takes it on to the goods check.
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
    // An order id of 0 stands for a window opened without an order; the other cases open with
    // order and SKU filled.
    json::value params = c.tradeId ? Params(99, 0, c.tradeId, c.specId) : Params(1, 0);
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    std::wstring after;
    Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
      // The workstation keeps the last pickup way; each case starts from a mailed item.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"[field='FromType']"), json::value(0)));
      c.edit(w);
      Save(w);
      // Read while the window is still open. In the case of blanks and line breaks it holds just
      // those, so the later check for non-empty text also shows that the refusal leaves the field
      // untrimmed.
      after = GetCtrlText(w, "[field=ErrorDescription]");
      EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED)) << "the save button is back";
    });
    // The highest RepairID has not moved, so the case stored no order, even where the user
    // answered IDYES to go on.
    EXPECT_EQ(One("SELECT MAX(RepairID) FROM g_repair_list"), lastRepair_);
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_FALSE(after.empty()) << "the form keeps what was typed";
  }
}

TEST_F(RepairOnServer, AChangeIsRefusedOnceTheOrderWasReviewedMeanwhile) {
  // Works on a copy of order 30101, so status and name can be changed here without touching the
  // demo row.
  const std::string id = CopyOf(30101);
  json::value params = Params(2, std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单状态发生变更!");
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=FromName]"), L"陈娟");
    EXPECT_FALSE(GetCtrlBool(w, "#chk_buse_fromadr")) << "a change shows the return address apart";
    Type(w, L"[field=FromName]", L"陈小娟");
    // Another user reviews it while the window is open.
    Exec("UPDATE g_repair_list SET RepairStatus=1 WHERE RepairID=" + id);
    // The window had read the order before its status changed, so the refusal has to come from a
    // look at the stored row during the save.
    Save(w);
  });
  // State gives RepairStatus, bSFManual and the name. 1|0|陈娟 means that the other user's review
  // stands and the typed name was not written.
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

TEST_F(RepairOnServer, AChangeWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  const std::string id = CopyOf(30101);
  json::value params = Params(2, std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
  int result = 0;
  {
    // Kept in a block of its own so that the lossy session is gone before the checks below read
    // the tables; result is declared outside to outlast it.
    LostCommitSession lost(&s_);
    result = Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=FromName]", L"陈小娟");
      // Armed only after the window has loaded and the name is typed, so that the lost reply
      // belongs to the save.
      lost.Arm();
      Save(w);
      // Without this check an ordinary save, with no reply lost at all, could pass the test.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(State(id), "0|0|陈小娟");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RepairID=" + id), (std::vector<std::string>{"修改保修单"}));
}

TEST_F(RepairOnServer, TheViewShowsHandlingNotesAndLogAndOnlyTheWriterChangesANote) {
  json::value params = Params(3, 30105);
  params.set_item("caption", json::value(L"保修单明细"));
  Run("RepairNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=ErrorDescription]"), L"屏幕划痕");
    // The detail statement spells the column BInWarranty; the field takes it all the same.
    EXPECT_EQ(GetCtrlInt(w, "[field=bInWarranty]", -1), 1);
    EXPECT_EQ(GetCtrlText(w, "[field=FromProvince]"), L"北京市");
    EXPECT_EQ(GetCtrlText(w, "[field=ToTown]"), L"朝阳区");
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

  // A fresh parameter value drops the caption set above and opens order 30101, whose notes come
  // from different writers.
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
  // The text before the change goes in along with the new one, and the log line quotes both. That
  // this is the only new log row shows that the refused change of note 30102 left none.
  EXPECT_TRUE(RepairUtils::ChangeRepairNote(30101, 30101, L"客户要求优先处理", L"客户要求加急"));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=30101"), "客户要求加急");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RecID>" + lastLog_),
            (std::vector<std::string>{"修改便签:由客户要求优先处理改为客户要求加急"}));
  // Puts the demo text back, because note 30101 is one of the shared demo rows.
  Exec("UPDATE g_note_list SET NoteInfo='客户要求优先处理' WHERE NoteID=30101");

  // A new note is the session user's, with a NoteID of its own and its log line.
  RepairUtils::AddRepairNote(30104, L"已联系快递");
  // NoteID=RecID is selected as a truth value, so the 1 right before the text means that both
  // columns match; the 1 before that is the operator.
  EXPECT_EQ(Column("SELECT CONCAT(NoteType, '|', TargetID, '|', RegOperator, '|', NoteID=RecID, '|', NoteInfo) FROM "
                   "g_note_list WHERE RecID>" + lastNote_),
            (std::vector<std::string>{"9|30104|1|1|已联系快递"}));
  EXPECT_EQ(One("SELECT LogDetail FROM g_repair_log WHERE RepairID=30104 AND RecID>" + lastLog_), "添加便签：已联系快递");
}

TEST_F(RepairOnServer, WaybillsGoToThePrintWindowForTheFirstCompanyMet) {
  StandInWindows standIns;
  WaybillPrintParams seen;
  standIns.Register("TradeExpressWindow", 1, [&](const StandInRun&, void* param) {
    // Copied, because the checks run after the call that owns the parameters has returned.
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
  // The ids were passed highest first, yet 30108 sets the company and 30102 is reported before
  // 30109, so the order of the arguments does not decide which company is printed.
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
  // Emptied so that values left from the first run cannot be taken for a second opening of the
  // print window.
  seen = WaybillPrintParams();
  refusals.clear();
  // 30108 is turned down by the courier answer inserted above and 30111 has no courier company, so
  // nothing is left to print and the result is false.
  EXPECT_FALSE(RepairUtils::PrintRepairWaybills({30108, 30111}, nullptr));
  EXPECT_TRUE(seen.TradeIDs.empty());
  // Each row joins the repair number, three asterisks and the reason; for 30108 the courier's own
  // message follows the fixed text.
  EXPECT_EQ(refusals, (std::vector<std::wstring>{L"BX202612010008***获取热敏打印信息失败:面单余额不足",
                                                 L"BX202612010011***该保修单物流为空!"}));
}

}  // namespace
}  // namespace qvtest
