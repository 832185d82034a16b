#pragma once
// Lists bound over the dti test peer: the UI thread's main session logged in to a
// peer that runs the statements on SQLite tables with the reference schema's
// columns, records every statement and can drop the connection on chosen ones.
// Pages load the shared listview style sheet, so the real rule attaches db-list.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/named_objects.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/list_sql.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/db_list/db_list.h"

namespace qvtest {

// The goods list's catalogue key: a list statement without a count statement.
inline constexpr char kGoodsKey[] = "goods_mgr__all_goodslist";

// The reference schema's columns that the goods and stock-out lists read.
inline const char* kListTables = R"(
create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT DEFAULT 0, ClassName VARCHAR(255) DEFAULT '');
create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT DEFAULT 0, Brand VARCHAR(255) DEFAULT '');
create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY AUTOINCREMENT, BrandID INT DEFAULT 0, ClassID INT DEFAULT 0,
  FlagID INT DEFAULT 0, bBlockUp TINYINT DEFAULT 0, bFit TINYINT DEFAULT 0, bMultiSpec TINYINT DEFAULT 0,
  GoodsName VARCHAR(255) DEFAULT '', GoodsName2 VARCHAR(255) DEFAULT '', GoodsNO VARCHAR(255) DEFAULT '',
  GWIDList VARCHAR(255) DEFAULT '', NewTime DATETIME DEFAULT NULL, Origin VARCHAR(255) DEFAULT '',
  PriceBottom DECIMAL DEFAULT 0, PriceDetail DECIMAL DEFAULT 0, PriceMember DECIMAL DEFAULT 0,
  PricePurchase DECIMAL DEFAULT 0, PriceWholesale DECIMAL DEFAULT 0, Remark VARCHAR(255) DEFAULT '',
  Weight DECIMAL DEFAULT 0);
create table g_stock_stockout(StockoutID INTEGER PRIMARY KEY AUTOINCREMENT, CHKOperatorID INT DEFAULT 0,
  OperatorID INT DEFAULT 0, WarehouseID INT DEFAULT 0, CreateTime DATETIME DEFAULT NULL, OperationType INT DEFAULT 0,
  Remark VARCHAR(255) DEFAULT '', Status INT DEFAULT 0, StockoutNO VARCHAR(255) DEFAULT '',
  TheCause VARCHAR(255) DEFAULT '');
create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));
create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0, UserID INT DEFAULT 0,
  LayoutName VARCHAR(255), LayoutData VARCHAR(4000));
insert into g_goods_goodsclass values(1, 0, '服装'), (2, 0, '鞋');
insert into g_goods_goodsbrand values(1, 0, '品牌A');
)";

class DbListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSqlCatalog();
    soci::dti::SetSettings(DtiTestSettings());
    db_.Exec(kListTables);
    DtiPeer::Options o;
    o.on_request = [this](const DtiBytes& body) {
      DtiRequest q;
      try {
        q = DecodeDtiRequest(body);
      } catch (const std::exception&) {
      }
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (!q.sql.empty()) requests_.push_back(q);
        if (!q.sql.empty() && drop_ && drop_(q.sql)) throw DtiDropConnection();
      }
      return db_.Serve(body);
    };
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb("dti://" + peer_->Parameters());
    htmlayout::db_list_behavior::ResetExportPageSizeForTest();
    ClearTimedObjects();
  }
  void TearDown() override {
    ClearTimedObjects();
    CloseDbConnection();
    soci::dti::SetSettings(soci::dti::Settings());
  }

  // Loads a page with the shared listview sheet.
  // `loader` reads what the page links or imports
  void Load(const std::string& html, htmlayout::LoadCallback loader = {}) {
    doc_ = std::make_unique<htmlayout::Document>(std::move(loader));
    doc_->LoadHtml(html);
    doc_->AppendStyleSheet(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc_->UpdateBehaviors();
  }
  htmlayout::dom::element E(const char* selector) const {
    std::string s(selector);
    return doc_->root().find_first(std::wstring(s.begin(), s.end()));
  }
  json::value Call(const char* selector, const char* method, std::vector<json::value> args = {}) {
    json::value r;
    handled_ = E(selector).xcall(method, args, &r);
    return r;
  }

  // Goods rows: name "货品<i>", number "G<i>", class 1.
  void AddGoods(int count, int from = 1) {
    std::string sql =
        "insert into g_goods_goodslist(GoodsNO, GoodsName, ClassID, BrandID, PriceDetail, NewTime) values";
    for (int i = from; i < from + count; ++i) {
      sql += (i > from ? "," : "") + std::string("('G") + std::to_string(i) + "', '货品" + std::to_string(i) +
             "', 1, 1, " + std::to_string(i) + ".5, '2026-01-02 03:04:05')";
    }
    db_.Exec(sql);
  }

  std::vector<std::string> Sql() {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::string> out;
    // Layout reads are the layout cache's business, and name lookups the cell
    // transforms' (once registered), not the list's statements.
    for (const auto& q : requests_) {
      if (q.sql.find("g_cfg_ui_layout") == std::string::npos && !IsNameMapLoad(q.sql)) out.push_back(q.sql);
    }
    return out;
  }
  std::vector<DtiRequest> Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(mu_);
    requests_.clear();
  }
  // Drops the connection instead of answering statements the predicate picks.
  void DropWhen(std::function<bool(const std::string&)> pred) {
    std::lock_guard<std::mutex> lock(mu_);
    drop_ = std::move(pred);
  }

  static bool IsNameMapLoad(const std::string& sql) {
    for (const char* key : {"common__get_warehousename_noblockup", "common__get_userlist_alluser",
                            "common__get_shopname_noblockup", "common__get_logisticname_noblockup",
                            "common__get_classlist", "common__get_brandlist", "cfg_member_level_name"}) {
      const SqlCatalogRecord* r = FindCatalogRecord(key);
      if (r && sql == r->Sql) return true;
    }
    return false;
  }

  DtiSqliteExecutor db_;
  std::unique_ptr<DtiPeer> peer_;
  std::unique_ptr<htmlayout::Document> doc_;
  bool handled_ = false;

 private:
  std::mutex mu_;
  std::vector<DtiRequest> requests_;
  std::function<bool(const std::string&)> drop_;
};

// Texts shown by the status elements and the disabled buttons, for one assertion.
inline std::string Texts(const htmlayout::dom::element& root, std::initializer_list<const wchar_t*> ids) {
  std::string out;
  for (const wchar_t* id : ids) {
    htmlayout::dom::element e = root.find_first(std::wstring(L"#") + id);
    std::wstring t = e ? e.text() : L"?";
    if (!out.empty()) out += ' ';
    out += std::string(t.begin(), t.end());
  }
  return out;
}

inline std::string Disabled(const htmlayout::dom::element& root) {
  std::string out;
  for (const wchar_t* id : {L"first", L"prev", L"next", L"last", L"all", L"unall"}) {
    htmlayout::dom::element e = root.find_first(std::wstring(L"#") + id);
    if (e && e.get_state(htmlayout::STATE_DISABLED)) {
      if (!out.empty()) out += ',';
      out += std::string(id, id + std::wcslen(id));
    }
  }
  return out;
}

}  // namespace qvtest
