/*
 * Notes the highest sheet and note IDs before a test and afterwards deletes what lies above them,
 * while the fixed demo rows are set back to literal values. Derived fixtures call this SetUp first
 * and this TearDown last, because their own clean-up needs the session and must restore Stock
 * before LastPdCount is copied from it. The helpers click controls in the open window, read list
 * rows and search the requests the server received, so a test can compare screen, tables and SQL.
 */
#pragma once
// The stocktaking windows on the demo warehouse 49001 (600 position rows of SKUs
// 49001-49060 on positions 49001-49010) and the demo sheets 49001-49004; what a case
// writes is put back afterwards.
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class StocktakingOnServer : public PickerOnServer {
 protected:
  static constexpr int kWarehouse = 49001;

  void SetUp() override {
    PickerOnServer::SetUp();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006");
    // Kept as text because it is pasted into the conditions of the deletes and of NewSheets; 0
    // stands for an empty table.
    lastPd_ = One("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
    lastNote_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
  }
  void TearDown() override {
    Exec("DROP TRIGGER IF EXISTS qv_test_pd_fault");
    Exec("DELETE FROM g_stock_pddetail WHERE PdID>" + lastPd_);
    Exec("DELETE FROM g_stock_pd WHERE PdID>" + lastPd_);
    // Sheet 49002 goes back to status 1 and 49003 to -1, while 49001 and 49004 return to 0.
    Exec("UPDATE g_stock_pd SET Status=CASE PdID WHEN 49002 THEN 1 WHEN 49003 THEN -1 ELSE 0 END, FlagID=CASE PdID "
         "WHEN 49001 THEN 49001 WHEN 49003 THEN 49002 ELSE 0 END WHERE PdID BETWEEN 49001 AND 49004");
    Exec("DELETE FROM g_note_list WHERE RecID>" + lastNote_);
    Exec("UPDATE g_note_list SET NoteInfo=IF(RecID=49001, '管理员的盘点便签', '张敏的盘点便签') WHERE RecID IN (49001, "
         "49002)");
    Exec("UPDATE g_stock_positions SET WarehouseID=49001, LastPdCount=Stock, LastPdTime=0, LastStockupTime=0, "
         "LastStockdownTime=0 WHERE RecID BETWEEN 49001 AND 49600");
    Exec("UPDATE g_goods_goodsspec SET bBlockUp=0, CreateTime='2026-06-01 09:00:00' WHERE SpecID BETWEEN 49001 AND "
         "49060");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1, FlagID=0, NewTime='2026-06-01 09:00:00' WHERE GoodsID BETWEEN "
         "49001 AND 49006");
    // Renames the numbering row back if a test stopped while it was renamed; otherwise no row
    // matches.
    Exec("UPDATE g_sys_noplan SET _TableName='g_stock_pd' WHERE _TableName='g_stock_pd_off'");
    PickerOnServer::TearDown();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // Gives an empty string when the query finds no row.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  std::string NewSheets() { return One("SELECT COUNT(*) FROM g_stock_pd WHERE PdID>" + lastPd_); }
  std::string NewLines() {
    return One("SELECT COUNT(*) FROM g_stock_pddetail d JOIN g_stock_pd p ON p.PdID=d.PdID WHERE p.PdID>" + lastPd_);
  }

  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // An entry of the menu of "选择盘点方式".
  static void Mode(htmlayout::CCoolWindow* w, const wchar_t* item) { Click(w, item); }
  static std::vector<htmlayout::dom::element> DataRows(const htmlayout::dom::element& list) {
    std::vector<htmlayout::dom::element> out;
    // Child 0 is skipped as the heading row, and a null list gives no rows instead of being read.
    for (unsigned i = 1; list && i < list.children_count(); ++i)
      if (list.child(i).tag() == L"tr") out.push_back(list.child(i));
    return out;
  }
  // "SpecID/PositionsID" of each candidate row, in list order.
  static std::vector<std::string> Pairs(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    for (const auto& r : DataRows(Find(w, L"#pd_list")))
      out.push_back(std::to_string(r.get_attribute_int(L"data-SpecID", 0)) + "/" +
                    std::to_string(r.get_attribute_int(L"data-PositionsID", 0)));
    return out;
  }
  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    // Collected connection by connection, so with several connections the order is not the order
    // in time.
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }

  StandInWindows& StandIns() { return standIns_; }
  std::string lastPd_, lastNote_;

 private:
  StandInWindows standIns_;
};

}  // namespace qvtest
