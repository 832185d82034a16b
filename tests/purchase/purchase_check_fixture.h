/*
 * Restores the demo rows, logs in as a fixed user and replaces the sound output with a recorder,
 * so that a case can act on the arrival desk and check what was shown, heard and stored. A case
 * runs OpenDesk, and in its callback picks an order, scans or types counts, and reads cells back
 * through Line and CellOf. Stored results come from SQL that folds each row into one text for easy
 * comparison. The sound service and sound folder are process-wide, so SetUp and TearDown must stay
 * paired.
 */
#pragma once
// The arrival check desk and its order picker on the private MariaDB with the demo
// rows 25500-25699, opened by name and driven as a user would. Every case gets the
// demo rows back as the demo file writes them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "platform/win/sound.h"
#include "services/shipping_desk/desk_sounds.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class PurchaseCheckOnServer : public PickerOnServer {
 protected:
  static constexpr const wchar_t* kRed = L"6925500000011";      // SKU 25501
  static constexpr const wchar_t* kRedOther = L"6925500000012"; // SKU 25501
  static constexpr const wchar_t* kBlue = L"6925500000021";     // SKU 25502
  // Holds a single quote, which would end an SQL string literal if it were joined in unescaped.
  static constexpr const wchar_t* kBlueQuoted = L"QV25501-B'X"; // SKU 25502
  static constexpr const wchar_t* kCoat = L"6925500000031";     // SKU 25503
  static constexpr const wchar_t* kSlipper = L"6925500000041";  // SKU 25504, on no order
  static constexpr const wchar_t* kGift = L"6925500000061";     // pack 25505

  void SetUp() override {
    PickerOnServer::SetUp();
    RestoreDemo();
    std::filesystem::create_directories(sounds_.path());
    for (const char* name : {"success.wav", "fail.wav"}) {
      // A wave told apart by its last byte.
      std::string bytes = "RIFF";
      // The RIFF size field, low byte first: 5 bytes follow, four for WAVE and one for the mark.
      // The braces keep the three zero bytes, where a plain string literal would stop at the
      // first.
      bytes += std::string{5, 0, 0, 0};
      bytes += "WAVE";
      // The mark is the first letter of the file name, s or f, and Sounds reads it back from the
      // end of the played bytes.
      bytes += name[0];
      // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
      // statement, so the file is complete before anything plays it.
      std::ofstream(sounds_.path() / name, std::ios::binary) << bytes;
    }
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(sounds_.path().string()));
    // From here on the global service points into this fixture; the one it replaces is kept for
    // TearDown.
    previousSound_ = win::SetSoundService(&played_);
  }
  void TearDown() override {
    // Done first and outside the try block, so a database error cannot leave the global pointer
    // aimed at a member of a destroyed fixture.
    win::SetSoundService(previousSound_);
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    // A case that lost its session still closes its windows below: views left open at
    // exit outlive the page caches they release into.
    try {
      // This trigger and the renamed field below lie outside the demo id range, so RestoreDemo
      // would not undo them. Both statements do nothing when the case left no such change.
      Exec("DROP TRIGGER IF EXISTS qv_test_tally_refuses");
      Exec("UPDATE g_sys_noplan SET _FieldName='AOrderNO' WHERE _TableName='g_purchase_arrivalorder' AND "
           "_FieldName='AOrderNO_off'");
      // Ends by unblocking the goods, so the update that blocks them again has to come after it.
      RestoreDemo();
      // The demo keeps its goods blocked, away from the goods lists' cases.
      Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (25501, 25502, 25503, 25505)");
    } catch (const std::exception& e) {
      // Recorded as a failure rather than thrown on, so the case turns red while the base teardown
      // below still runs.
      ADD_FAILURE() << "the demo rows were not restored: " << e.what();
    }
    PickerOnServer::TearDown();
  }

  // Takes out what the cases wrote and runs the demo file again.
  void RestoreDemo() {
    // Children go before their parents, since barcode tallies, logs and arrival lines are found
    // through the parent's rows. Settings are deleted by key as well as by id, so a row stored
    // under an id outside the range does not survive next to the demo's own.
    const char* const deletes[] = {
        "DELETE FROM g_purchase_arrivalorder_goodsbarcode WHERE AOrderID IN (SELECT AOrderID FROM "
        "g_purchase_arrivalorder WHERE OrderID BETWEEN 25500 AND 25699)",
        "DELETE FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE SpecID BETWEEN 25500 AND "
        "25699)",
        "DELETE FROM g_goods_sncode WHERE SpecID BETWEEN 25500 AND 25699",
        "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
        "OrderID BETWEEN 25500 AND 25699)",
        "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder "
        "WHERE OrderID BETWEEN 25500 AND 25699)",
        "DELETE FROM g_purchase_arrivalorder WHERE OrderID BETWEEN 25500 AND 25699",
        "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 25500 AND 25699",
        "DELETE FROM g_note_list WHERE NoteType=1 AND TargetID BETWEEN 25500 AND 25699",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 25500 AND 25699 OR OrderID BETWEEN 25500 AND 25699",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 25500 AND 25699",
        "DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 25500 AND 25699",
        "DELETE FROM g_stock_checkspec WHERE StockCheckID BETWEEN 25500 AND 25699",
        "DELETE FROM g_goods_provider WHERE RecID BETWEEN 25500 AND 25699",
        "DELETE FROM g_goods_fitdetail WHERE RecID BETWEEN 25500 AND 25699",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 25500 AND 25699",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 25500 AND 25699",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 25500 AND 25699",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 25500 AND 25699",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 25500 AND 25699",
        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 25500 AND 25699 OR CfgKey IN ('stock_bStockinShowBarcodeInfo', "
        "'trade_bAOrder_cantmorenum')",
    };
    // Runs in array order, and all of it before the demo file, whose inserts need their ids free.
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("677-purchase-arrival-check.sql")) Exec(statement);
    // The goods the desk counts; 25504 stays blocked.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (25501, 25502, 25503, 25505)");
    Relogin();
  }
  // Gives the process a fresh login as user 1. The state is reset before the user is set, so the
  // reset cannot wipe the new user.
  static void Relogin() {
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }
  void Setting(const char* key, const char* value) {
    // Only updates, so the key must already have a row. Key and value are joined into the
    // statement as they are and must not contain a quote. The new login afterwards keeps the case
    // from working with login state from before the change.
    Exec(std::string("UPDATE g_cfg_sys SET CfgValue='") + value + "' WHERE CfgKey='" + key + "'");
    Relogin();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    // Takes the first value of the result, or empty text when no row came back. Callers that turn
    // it into a number therefore use COUNT or IFNULL, which give a row in every case.
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // Purchase order lines as "SpecID:Purchase/Onway/Goods", by SKU.
  std::vector<std::string> OrderLines(int orderId) {
    // The cast to DOUBLE drops trailing zeros, so a stored 5.0000 compares as 5. A line of 5
    // pieces that has fully arrived reads 26501:5/0/5: ordered, still on the way, received.
    return Column("SELECT CONCAT(SpecID, ':', CAST(PurchaseCount AS DOUBLE), '/', CAST(OnwayCount AS DOUBLE), '/', "
                  "CAST(GoodsCount AS DOUBLE)) FROM g_purchase_orderdetail WHERE OrderID=" +
                  std::to_string(orderId) + " ORDER BY SpecID");
  }
  // The newest arrival of the order, 0 when none.
  int NewestArrival(int orderId) {
    // MAX over no rows is NULL, which IFNULL turns into 0 so that stoi does not fail.
    return std::stoi(One("SELECT IFNULL(MAX(AOrderID), 0) FROM g_purchase_arrivalorder WHERE OrderID=" +
                         std::to_string(orderId)));
  }
  // Arrival lines as "SpecID:Goods/Price/PriceDis/Amount|Remark".
  std::vector<std::string> ArrivalLines(int aorderId) {
    // Five pieces at price 10 and discount factor 1 read 26501:5/10/1/50| with nothing after the
    // bar when the remark is empty.
    return Column("SELECT CONCAT(SpecID, ':', CAST(GoodsCount AS DOUBLE), '/', CAST(Price AS DOUBLE), '/', "
                  "CAST(PriceDis AS DOUBLE), '/', CAST(Amount AS DOUBLE), '|', Remark) FROM "
                  "g_purchase_arrivalorderdetail WHERE AOrderID=" + std::to_string(aorderId) + " ORDER BY SpecID");
  }
  std::vector<std::string> Tallies(int aorderId) {
    // Sorted by barcode within the SKU, because one SKU can be counted under several barcodes, as
    // 25501 has two.
    return Column("SELECT CONCAT(SpecID, '|', Barcode, '|', CAST(BarcodeCount AS DOUBLE)) FROM "
                  "g_purchase_arrivalorder_goodsbarcode WHERE AOrderID=" + std::to_string(aorderId) +
                  " ORDER BY SpecID, Barcode");
  }
  std::string OnOrder(int specId) {
    // The count kept on the SKU itself, apart from the order lines. A save has to lower both: in
    // the batch cases SKU 26501 goes from 10 to 5 when its 5 ordered pieces arrive.
    return One("SELECT CAST(PurchaseCount AS DOUBLE) FROM g_goods_goodsspec WHERE SpecID=" + std::to_string(specId));
  }
  std::string OrderState(int orderId) {
    return One("SELECT CurStatus FROM g_purchase_order WHERE OrderID=" + std::to_string(orderId));
  }

  int OpenDesk(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseCheckWindow", nullptr, std::move(act));
  }
  // Picks the order in the real picker as a user: by its number, then a double click.
  static void PickOrder(htmlayout::CCoolWindow* w, int orderId, int warehouse = 25501) {
    // The steps are registered before the click below opens the picker; the id is captured by
    // value.
    InActiveDialog("PurchaseOrderSelectWindow", [orderId](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(htmlayout::input::ChooseOption(Find(d, L"#search_cause"), json::value(6)));
      qvview::Pump();
      // The order number is CG followed by the id, for example CG25501.
      htmlayout::input::TypeText(Find(d, L"#search_item"), L"CG" + std::to_wstring(orderId));
      EXPECT_TRUE(htmlayout::input::Click(Find(d, L"#btn_search")));
      qvview::Pump();
      const htmlayout::dom::element row = Row(Find(d, L"#purchase_order_list"), orderId);
      // ASSERT_TRUE leaves only this lambda, not PickOrder, so the steps after the picker still
      // run.
      ASSERT_TRUE(row) << "order " << orderId << " not listed";
      EXPECT_TRUE(htmlayout::input::DoubleClick(row.child(0)));
      qvview::Pump();
    });
    Click(w, L"#btn_get_order");
    // The warehouse the goods go into, as the user chooses it.
    if (warehouse > 0) {
      EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(warehouse)));
      qvview::Pump();
    }
  }
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edit_barcode");
    // Cleared first because a refused scan can leave its code in the box, and the new code would
    // be added to it.
    SetCtrlText(w, "#edit_barcode", L"");
    // The Enter key below is sent to the document, not to the edit, so the edit needs the focus
    // even when no text is typed.
    edit.set_focus();
    // An empty code sends Enter alone, which is how a case makes an empty scan.
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static htmlayout::dom::element Line(htmlayout::CCoolWindow* w, int spec) {
    // Yields an empty element when the SKU has no line; CellOf accepts that.
    return Find(w, L"#purchase_detail").find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]");
  }
  static std::wstring CellOf(const htmlayout::dom::element& line, const wchar_t* field) {
    const htmlayout::dom::element e = line ? line.find_first((std::wstring(L"[field=") + field + L"]").c_str())
                                           : htmlayout::dom::element();
    // The question mark stands for a missing line or field and so differs from a cell that is
    // present but empty.
    if (!e) return L"?";
    // A plain table cell carries its content as text, whereas an edit inside a cell has to be
    // asked for its value.
    if (e.tag() == L"td") return e.text();
    return ElementValueText(e, L"");
  }
  static std::wstring Count(htmlayout::CCoolWindow* w, int spec) { return CellOf(Line(w, spec), L"GoodsCount"); }
  static void TypeCount(htmlayout::CCoolWindow* w, int spec, const std::wstring& text) {
    const htmlayout::dom::element cell = Line(w, spec).find_first(L"[field=GoodsCount]");
    ASSERT_TRUE(cell);
    // The window takes over a typed count when its edit loses the focus. The cell is therefore
    // focused, filled and then left for the barcode box; setting the text alone would leave the
    // count unspread over the orders.
    cell.set_focus();
    htmlayout::input::SetEditValue(cell, text);
    Find(w, L"#edit_barcode").set_focus();
    qvview::Pump();
  }
  // Rows of the barcode list as "SpecID|barcode|count".
  static std::vector<std::string> BarcodeRows(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    const htmlayout::dom::element list = Find(w, L"#tab_goodsbarcode_list");
    // Starts at 1 to skip the heading row, and gives an empty result when the list is not there.
    for (unsigned i = 1; list && i < list.children_count(); ++i) {
      const htmlayout::dom::element r = list.child(i);
      out.push_back(qv::WideToUtf8(r.get_attribute(L"data-SpecID", L"") + std::wstring(L"|") + CellOf(r, L"BarCode") +
                                   L"|" + CellOf(r, L"CheckCount")));
    }
    return out;
  }
  // The sounds played since the last call, by their mark ('s'uccess or 'f'ail).
  std::string Sounds() {
    std::string out;
    // The last byte of each sound is the mark written in SetUp, so six good scans read ssssss.
    for (const auto& p : played_.played) out += static_cast<char>(p.bytes.back());
    // Emptied on each call, so a check covers only the sounds since the one before.
    played_.played.clear();
    return out;
  }
  void PromptsOn(htmlayout::CCoolWindow* w) {
    // A click toggles the box, so a second call on the same window would turn the prompts off
    // again.
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#chk_balarm_barcode")));
    qvview::Pump();
  }

  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    // Grouped by connection and then in order of arrival, so requests from different connections
    // are not in overall time order. The search for the part is case-sensitive.
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }

  TempDir sounds_;
  // Registered globally by address between SetUp and TearDown, so it has to live as long as the
  // fixture.
  win::RecordingSoundService played_;
  win::SoundService* previousSound_ = nullptr;
};

}  // namespace qvtest
