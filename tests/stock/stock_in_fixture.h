#pragma once
// The stock-in editor on the private MariaDB with the demo data, opened by name and
// driven as a user would; what a case writes is taken out again afterwards.
#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class StockInOnServer : public PickerOnServer {
 protected:
  static constexpr int kWarehouse = 41002;       // plain warehouse of the demo
  static constexpr int kOuterWarehouse = 41001;  // outsourced (type 1)
  static constexpr const wchar_t* kShirtA = L"6941000000001";  // SKU 41001, stocked at 12.5
  static constexpr const wchar_t* kShirtB = L"6941000000002";  // SKU 41002, no stock row
  static constexpr const wchar_t* kEarphone = L"6941000000003";  // SKU 41003, SN goods
  static constexpr const wchar_t* kPack = L"6941000000004";  // pack 41003 (SKU 41004)

  void SetUp() override {
    PickerOnServer::SetUp();
    // The demo keeps its stock-in goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 41001 AND 41003");
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    lastSn_ = One("SELECT IFNULL(MAX(SNID), 0) FROM g_goods_sncode");
  }
  void TearDown() override {
    const std::string newer = " WHERE StockinID>" + lastStockin_;
    Exec("DELETE FROM g_goods_snlog WHERE SNID>" + lastSn_);
    Exec("DELETE FROM g_goods_sncode WHERE SNID>" + lastSn_);
    Exec("DELETE FROM g_stockin_log WHERE StockID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockindetail" + newer);
    Exec("DELETE FROM g_stock_stockin" + newer);
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID IN (41001, 41002) AND RecID<>41001");
    Exec("UPDATE g_stock_spec SET Stock=5 WHERE RecID=41001");
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID IN (41001, 41002) AND RecID NOT IN (41001, 41002)");
    Exec("UPDATE g_stock_positions SET Stock=IF(RecID=41001, 5, 0) WHERE RecID IN (41001, 41002)");
    Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='stock_bStockinOtherAutoCheck'");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND FirstArg='41001'");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 41001 AND 41003");
    PickerOnServer::TearDown();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  std::string NewStockins() { return One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_); }
  std::string LastNewStockin() { return One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin"); }

  // Runs the editor modally (`param` null: a new document); `act` runs once it is open.
  int OpenEditor(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("StockInWindow", param, std::move(act));
  }

  static void ChooseWarehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(id)));
    qvview::Pump();
  }
  // Typed, then Enter: the scan field's default button is hidden.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edt_barcode");
    SetCtrlText(w, "#edt_barcode", L"");
    edit.set_focus();
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static std::vector<htmlayout::dom::element> Lines(htmlayout::CCoolWindow* w) {
    std::vector<htmlayout::dom::element> out;
    const htmlayout::dom::element list = Find(w, L"#spec_list");
    for (unsigned i = 1; list && i < list.children_count(); ++i) out.push_back(list.child(i));
    return out;
  }
  static htmlayout::dom::element Line(htmlayout::CCoolWindow* w, int spec) {
    return Row(Find(w, L"#spec_list"), spec);
  }
  static htmlayout::dom::element LineCell(const htmlayout::dom::element& line, const wchar_t* selector) {
    return line ? line.find_first(selector) : htmlayout::dom::element();
  }
  static std::wstring CellOf(const htmlayout::dom::element& line, const wchar_t* selector) {
    const htmlayout::dom::element e = LineCell(line, selector);
    if (!e) return L"?";
    if (e.tag() == L"td") return e.text();
    return ElementValueText(e, L"");
  }
  // A value put into a line's edit as a paste would, past its key filter.
  static void Put(const htmlayout::dom::element& line, const wchar_t* selector, const std::wstring& text) {
    const htmlayout::dom::element e = LineCell(line, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(text));
  }
  // Types into a line's edit after emptying it.
  static void TypeInto(const htmlayout::dom::element& line, const wchar_t* selector, const std::wstring& text) {
    const htmlayout::dom::element e = LineCell(line, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(L""));
    e.set_focus();
    htmlayout::input::TypeText(e, text);
    qvview::Pump();
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    return GetCtrlText(w, qv::WideToUtf8(selector).c_str(), L"?");
  }

  // Requests whose statement holds `part`, as the server got them since MarkSent().
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    const auto connections = peer_->Connections();
    for (std::size_t i = 0; i < connections.size(); ++i) {
      const auto& decoded = connections[i].decoded;
      for (std::size_t k = i < sentBefore_.size() ? sentBefore_[i] : 0; k < decoded.size(); ++k)
        if (decoded[k].sql.find(part) != std::string::npos) out.push_back(decoded[k]);
    }
    return out;
  }
  // What a fixture sent to set the case up is not the case's.
  void MarkSent() {
    sentBefore_.clear();
    for (const auto& c : peer_->Connections()) sentBefore_.push_back(c.decoded.size());
  }
  std::vector<std::size_t> sentBefore_;

  // Windows the editor runs by name, answered by the case.
  StandInWindows& StandIns() { return standIns_; }

  std::string lastStockin_, lastSn_;

 private:
  StandInWindows standIns_;
};

}  // namespace qvtest
