/*
 * Base fixture for the counting sheet cases: it notes the highest sheet and log ids before a case,
 * then afterwards deletes what lies above them, empties the demo range and loads it again from the
 * SQL file. In between, static helpers work the controls of an open window and pump messages so
 * that the result can be read at once. Other helpers read the database; those for logs and new
 * sheets start from the noted ids, so SetUp has to run before them.
 */
#pragma once
// Counting sheets on the private MariaDB with the demo sheets 24101-24108: the editor,
// the picker and the search window opened by name and driven as a user would. What a
// case writes is taken out again, and the demo sheets are read back from their file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stock_in_fixture.h"

namespace qvtest {

class CountingSheetsOnServer : public StockInOnServer {
 protected:
  void SetUp() override {
    StockInOnServer::SetUp();
    lastSheet_ = One("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_checkspec_log");
  }
  void TearDown() override {
    // The fault trigger goes first, since one left by a failed case could refuse the deletes
    // below.
    Exec("DROP TRIGGER IF EXISTS qv_test_checkspec_fault");
    Exec("RENAME TABLE IF EXISTS g_cfg_shelflist_away TO g_cfg_shelflist");
    // Only sheets this file or a case made: other demo files keep lines of their own.
    const std::string ours = " WHERE StockCheckID BETWEEN 24101 AND 24199 OR StockCheckID IN (SELECT StockCheckID "
                             "FROM g_stock_checkspec WHERE StockCheckID>" + lastSheet_ + ")";
    // Lines go before their sheets: the subquery looks up the sheets a case made in
    // g_stock_checkspec, so deleting those first would leave their lines behind.
    Exec("DELETE FROM g_stock_checkspec_detail" + ours);
    Exec("DELETE FROM g_stock_checkspec WHERE StockCheckID BETWEEN 24101 AND 24199 OR StockCheckID>" + lastSheet_);
    Exec("DELETE FROM g_stock_checkspec_log WHERE RecID>" + lastLog_);
    RestoreDemoSheets();
    // Puts the StockCheckNO row back only if it is missing, so an existing one is not doubled.
    Exec("INSERT INTO g_sys_noplan (_FieldName, _TableName, PrefixStr) SELECT 'StockCheckNO', 'g_stock_checkspec', "
         "'JS' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM g_sys_noplan WHERE _FieldName='StockCheckNO')");
    Exec("DELETE FROM g_cfg_positionslist WHERE PositionsID=24190");

    StockInOnServer::TearDown();
  }

  // The demo file's sheets and lines, as loaded.
  void RestoreDemoSheets() {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/660-stock-counting-sheets.sql");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    for (const char* table : {"INSERT INTO `g_stock_checkspec` (", "INSERT INTO `g_stock_checkspec_detail` ("}) {
      // Cuts one INSERT out of the file, up to but without the first semicolon that ends a line.
      // If the INSERT is not found the case fails, but only this function is left, so the rest of
      // TearDown still runs.
      const std::size_t at = text.find(table);
      ASSERT_NE(at, std::string::npos) << table;
      Exec(text.substr(at, text.find(";\n", at) - at));
    }
  }

  int OpenSheetEditor(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("StockCheckSpecNewWindow", param, std::move(act));
  }
  static json::value EditParam(int id, bool readOnly) {
    json::value p = json::value::make_map();
    p.set_item("OrderID", json::value(id));
    p.set_item("ReadOnly", json::value(readOnly));
    return p;
  }
  // Empties the box first so that codes do not run together, then ends with Enter. An empty code
  // sends Enter alone.
  static void ScanCode(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edit_barcode");
    SetCtrlText(w, "#edit_barcode", L"");
    edit.set_focus();
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static void ChooseIn(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Toggle(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // "SpecID|count|PositionsID|position|remark" per line, in list order.
  static std::vector<std::wstring> LineTexts(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const htmlayout::dom::element& l : Lines(w))
      out.push_back(l.get_attribute(L"rec_id", L"") + L"|" + CellOf(l, L"[field=GoodsCount]") + L"|" +
                    l.get_attribute(L"data-PositionsID", L"") + L"|" + CellOf(l, L"[field=PositionsName]") + L"|" +
                    CellOf(l, L"[field=Remark]"));
    return out;
  }
  // "SpecID|count|PositionsID|remark" per stored line of the sheet.
  std::vector<std::string> StoredLines(const std::string& id) {
    // Zeros are trimmed before the point, so 5.5000 reads 5.5 and 2.0000 becomes 2. and then 2;
    // the other order would leave the point standing.
    return Column("SELECT CONCAT(SpecID, '|', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM GoodsCount)), '|', "
                  "PositionsID, '|', Remark) FROM g_stock_checkspec_detail WHERE StockCheckID=" + id +
                  " ORDER BY SpecID, PositionsID");
  }
  std::vector<std::string> LogOf(const std::string& id) {
    return Column("SELECT LogDetail FROM g_stock_checkspec_log WHERE StockCheckID=" + id + " AND RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }
  std::string NewSheets() { return One("SELECT COUNT(*) FROM g_stock_checkspec WHERE StockCheckID>" + lastSheet_); }
  std::string LastSheet() { return One("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec"); }

  std::string lastSheet_, lastLog_;
};

}  // namespace qvtest
