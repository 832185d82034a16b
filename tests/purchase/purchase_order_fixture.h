#pragma once
// The purchase order editor on the private MariaDB with the demo data, opened by name
// and driven as a user would; what a case writes is taken out again afterwards.
#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

namespace qvtest {

class PurchaseOrderOnServer : public PickerOnServer {
 protected:
  static constexpr int kProvider = 25101;        // prices of SKUs 25101 and 25103
  static constexpr int kOtherProvider = 25102;   // no prices
  static constexpr const wchar_t* kTowelWhite = L"6925100000001";  // SKU 25101
  static constexpr const wchar_t* kTowelBlue = L"6925100000002";   // SKU 25102
  static constexpr const wchar_t* kCup = L"6925100000003";         // SKU 25103
  static constexpr const wchar_t* kGiftBox = L"6925100000005";     // pack 25104 (SKU 25105)

  void SetUp() override {
    PickerOnServer::SetUp();
    // The demo keeps its purchase goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 25101 AND 25104");
    lastOrder_ = One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_order");
    lastProviderRow_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_provider");
    // A saved order writes its prices back as the provider's: every case gets the
    // prices it found, whichever provider it saved for.
    providerPrices_ = Column("SELECT CONCAT(RecID, ' THEN ', CAST(Price AS CHAR)) FROM g_goods_provider");
  }
  void TearDown() override {
    const std::string newer = " WHERE OrderID>" + lastOrder_;
    Exec("DELETE FROM g_purchase_log" + newer);
    Exec("DELETE FROM g_purchase_orderdetail" + newer);
    Exec("DELETE FROM g_purchase_order" + newer);
    Exec("DELETE FROM g_goods_provider WHERE RecID>" + lastProviderRow_);
    if (!providerPrices_.empty()) {
      std::string prices = "UPDATE g_goods_provider SET Price=CASE RecID";
      for (const std::string& p : providerPrices_) prices += " WHEN " + p;
      Exec(prices + " ELSE Price END");
    }
    Exec("UPDATE g_goods_provider SET Price=IF(RecID=25101, 7.5, 14) WHERE RecID IN (25101, 25102)");
    Exec("UPDATE g_stock_spec SET LastPurchaseTime=NULL WHERE RecID BETWEEN 25101 AND 25108");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 25101 AND 25104");
    Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='sys_IntGoodsCount'");
    PickerOnServer::TearDown();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  std::string NewOrders() { return One("SELECT COUNT(*) FROM g_purchase_order WHERE OrderID>" + lastOrder_); }
  std::string LastNewOrder() { return One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_order"); }
  // Lines of an order as "SpecID|count|price|discount|amount|remark", by SKU.
  std::vector<std::string> StoredLines(const std::string& order) {
    return Column("SELECT CONCAT(SpecID, '|', CAST(PurchaseCount AS CHAR), '|', CAST(Price AS CHAR), '|', "
                  "CAST(PriceDis AS CHAR), '|', CAST(Amount AS CHAR), '|', Remark) FROM g_purchase_orderdetail "
                  "WHERE OrderID=" + order + " ORDER BY SpecID");
  }
  // A copy of the awaiting order 25101 with its two lines.
  std::string CopyOfAwaitingOrder() {
    Exec("INSERT INTO g_purchase_order (OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID, FlagID, RcvDate, "
         "GoodsTotal, OtherFee, TotalFee, Remark, RegOperatorID, RegDate) SELECT 'CG-COPY', ProviderID, 0, "
         "WarehouseIDList, PriceID, FlagID, RcvDate, GoodsTotal, OtherFee, TotalFee, Remark, RegOperatorID, RegDate "
         "FROM g_purchase_order WHERE OrderID=25101");
    const std::string id = LastNewOrder();
    Exec("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, Remark) "
         "SELECT " + id + ", SpecID, PurchaseCount, Price, PriceDis, Amount, Remark FROM g_purchase_orderdetail "
         "WHERE OrderID=25101");
    return id;
  }
  // The account's sys_IntGoodsCount, read again as at the next login.
  void SetWholeCounts(bool on) {
    BasicTools::SetSysConfig("sys_IntGoodsCount", on ? "1" : "0");
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }

  int OpenEditor(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseOrderWindow", param, std::move(act));
  }

  static void ChooseProvider(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_provider"), json::value(id)));
    qvview::Pump();
  }
  // Ticks the warehouses in the picker that "..." opens and confirms.
  static void ChooseWarehouses(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    InActiveDialog("PurchaseSelectWarehouseWindow", [ids](htmlayout::CCoolWindow* d) {
      for (int id : ids) {
        const htmlayout::dom::element box =
            Find(d, (L"#div_warelist [field=WarehouseID][value=\"" + std::to_wstring(id) + L"\"]").c_str());
        EXPECT_TRUE(box) << "no warehouse " << id;
        if (box) htmlayout::input::Click(box);
      }
      htmlayout::input::Click(Find(d, L"#btn_save"));
      qvview::Pump();
    });
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#add_ware")));
    qvview::Pump();
  }
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edit_barcode");
    SetCtrlText(w, "#edit_barcode", L"");
    edit.set_focus();
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static htmlayout::dom::element Line(htmlayout::CCoolWindow* w, int spec) {
    return Row(Find(w, L"#purchase_list"), spec);
  }
  static std::vector<int> LineIds(htmlayout::CCoolWindow* w) { return Ids(Find(w, L"#purchase_list")); }
  static std::wstring CellOf(const htmlayout::dom::element& line, const wchar_t* field) {
    const htmlayout::dom::element e = line ? line.find_first((std::wstring(L"[field=") + field + L"]").c_str())
                                           : htmlayout::dom::element();
    if (!e) return L"?";
    if (e.tag() == L"td") return e.text();
    return ElementValueText(e, L"");
  }
  // Types into a line's edit after emptying it, as a user replacing its value.
  static void TypeInto(const htmlayout::dom::element& line, const wchar_t* field, const std::wstring& text) {
    const htmlayout::dom::element e = line.find_first((std::wstring(L"[field=") + field + L"]").c_str());
    ASSERT_TRUE(e) << qv::WideToUtf8(field);
    e.set_value(json::value(L""));
    e.set_focus();
    htmlayout::input::TypeText(e, text);
    qvview::Pump();
  }
  // Puts a value into a line's edit as a paste would, past its key filter.
  static void Put(const htmlayout::dom::element& line, const wchar_t* field, const std::wstring& text) {
    const htmlayout::dom::element e = line.find_first((std::wstring(L"[field=") + field + L"]").c_str());
    ASSERT_TRUE(e) << qv::WideToUtf8(field);
    e.set_value(json::value(text));
  }
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L"?"); }

  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }

  std::string lastOrder_, lastProviderRow_;
  std::vector<std::string> providerPrices_;  // "RecID THEN Price" as the case found them
};

}  // namespace qvtest
