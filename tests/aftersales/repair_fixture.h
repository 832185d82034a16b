/*
 * Notes the highest ids of the tables that repair tests write to before a test, and deletes the
 * rows above those marks when it ends. This holds only while new rows get higher ids and nobody
 * else writes to the database meanwhile. Stock is changed in place, so it is kept as a value and
 * written back. Fixtures built on this one must call its SetUp before taking marks of their own
 * and its TearDown after their own cleanup.
 */
#pragma once
// Repair orders on the private MariaDB with the demo repair orders (30101-30112), as
// admin: what a case writes (orders, logs, SMS, notes, stock-outs, command answers)
// is taken out again afterwards.
#include <string>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"

namespace qvtest {

class RepairOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // IFNULL gives 0 for an empty table; otherwise the mark would be missing and the "RepairID>"
    // condition in TearDown would have no number to compare with.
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
    // No row and an empty value both come back as an empty text.
    return c.empty() ? std::string() : c[0];
  }
  // A copy of a demo order, to change without touching the demo.
  std::string CopyOf(int demoId) {
    // The row passes through a temporary table because its id has to change before it can go back
    // into g_repair_list beside the original.
    Exec("CREATE TEMPORARY TABLE tmp_repair_copy AS SELECT * FROM g_repair_list WHERE RepairID=" +
         std::to_string(demoId));
    Exec("UPDATE tmp_repair_copy SET RepairID=0");  // 0 takes the next id
    Exec("INSERT INTO g_repair_list SELECT * FROM tmp_repair_copy");
    Exec("DROP TEMPORARY TABLE tmp_repair_copy");
    // The copy has just received the next id, so it is the highest.
    return One("SELECT MAX(RepairID) FROM g_repair_list");
  }
  std::string State(const std::string& id) {
    return One("SELECT CONCAT(RepairStatus, '|', bSFManual, '|', FromName) FROM g_repair_list WHERE RepairID=" + id);
  }

  static json::value Params(int mode, int repairId, int tradeId = 0, int specId = 0) {
    json::value m = json::value::make_map();
    m.set_item("open_mode", json::value(mode));
    // A zero id is left out of the map, so the dialog finds no such key instead of a key holding
    // 0.
    if (repairId) m.set_item("repair_id", json::value(repairId));
    if (tradeId) m.set_item("trade_id", json::value(tradeId));
    if (specId) m.set_item("spec_id", json::value(specId));
    return m;
  }
  static void TypeFault(htmlayout::CCoolWindow* w, const std::wstring& text) {
    const htmlayout::dom::element e = Find(w, L"[field=ErrorDescription]");
    ASSERT_TRUE(e);
    // Cleared first, so that the field ends up with the given text alone; an empty text just
    // leaves it cleared.
    e.set_value(json::value(L""));
    e.set_focus();
    if (!text.empty()) htmlayout::input::TypeText(e, text);
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }

  std::string lastRepair_, lastLog_, lastSms_, lastStockout_, lastNote_, lastCmd_, stock_;
};

}  // namespace qvtest
