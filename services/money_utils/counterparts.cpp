#include "services/money_utils/counterparts.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/pickers.h"

using htmlayout::dom::element;

namespace MoneyUtils {

namespace {

struct MoneyCounterpartKind {
  const char* resolveSql;
  const char* idSql;
  const char* optionsSql;
};

const MoneyCounterpartKind* MoneyCounterpartOf(int customerType) {
  static const MoneyCounterpartKind kinds[] = {
      {"SELECT COUNT(*), IFNULL(ProviderID, 0) FROM g_cfg_providerlist WHERE ProviderName=:ProviderName ;",
       "SELECT ProviderID FROM g_cfg_providerlist WHERE ProviderName=:ProviderName ;",
       "SELECT ProviderID,ProviderName from g_cfg_providerlist WHERE bBlockUp=0 order by OrderPos "
       "DESC,ProviderID "
       "asc;"},
      {"SELECT COUNT(*), IFNULL(CustomerID, 0) FROM g_customer_customerlist WHERE NickName=:NickName ;",
       "SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName ;",
       "SELECT CustomerID, NickName FROM g_customer_customerlist ORDER BY customerid DESC LIMIT 0, 20 ;"},
      {"SELECT COUNT(*), IFNULL(LogisticID, 0) FROM g_cfg_logisticlist WHERE LogisticName=:LogisticName ;",
       "SELECT LogisticID FROM g_cfg_logisticlist WHERE LogisticName=:LogisticName ;",
       "SELECT LogisticID, LogisticName FROM g_cfg_logisticlist ORDER BY LogisticID ASC;"},
      {"SELECT COUNT(*), IFNULL(UID, 0) FROM g_sys_userlist WHERE UserName=:UserName ;",
       "SELECT UID FROM g_sys_userlist WHERE UserName=:UserName ;",
       "SELECT UID, UserName FROM g_sys_userlist where bBlockup=0 ORDER BY UID ASC;"},
      {"SELECT COUNT(*), IFNULL(UnitID, 0) FROM g_cfg_otherunits WHERE UnitName=:UnitName ;",
       "SELECT UnitID FROM g_cfg_otherunits WHERE UnitName=:UnitName ;",
       "SELECT UnitID, UnitName FROM g_cfg_otherunits WHERE bBlockUp=0 ORDER BY UnitID ASC;"},
  };
  if (customerType < 1 || customerType > 5) return nullptr;
  return &kinds[customerType - 1];
}

std::wstring MoneyCounterpartNameQuery(const char* sql, int id) {
  std::wstring name;
  db::GuardedRead("counterpart name", [&] {
    ForEachRow(sql, *CreateDbConnection(),
               [&](const soci::row& r) {
                 name = qv::Utf8ToWide(db::CellText(r, 0));
                 return false;
               },
               {id});
  });
  return name;
}

const char kCounterpartBalanceSql[] =
    "SELECT CASE :CustomerType  WHEN 1 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_providerlist WHERE "
    "ProviderID=:CustomerID)  WHEN 2 THEN (SELECT IFNULL(Balance, 0) FROM g_customer_customerlist cc WHERE "
    ":CustomerID=cc.CustomerID)  WHEN 3 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_logisticlist WHERE "
    "LogisticID=:CustomerID)  WHEN 4 THEN (SELECT IFNULL(Balance, 0) FROM g_sys_userlist WHERE "
    "UID=:CustomerID) "
    " WHEN 5 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_otherunits WHERE UnitID=:CustomerID)  ELSE 0 END";

}  // namespace

MoneyResult ResolveCounterpart(const std::wstring& name, int customerType) {
  const MoneyCounterpartKind* kind = MoneyCounterpartOf(customerType);
  if (!kind) return MakeMoneyResult(-1, L"无效的对象类别!");
  if (Trim(name).empty()) return MakeMoneyResult(-2, L"对象名称为空!");
  long long count = 0;
  int id = 0;
  // A press right after the connection dropped reopens it: a read may run again.
  const db::GuardedResult read = db::GuardedRead("counterpart", [&] {
    count = 0;
    id = 0;
    ForEachRow(kind->resolveSql, *CreateDbConnection(),
               [&](const soci::row& r) {
                 count = db::CellInt(r, 0);
                 id = static_cast<int>(db::CellInt(r, 1));
                 return false;
               },
               {name});
  });
  if (read.outcome != db::GuardedOutcome::kDone) return MakeMoneyResult(-4, L"网络错误，请重试");
  if (count <= 0) return MakeMoneyResult(-3, L"不存在该对象名称!");
  MoneyResult r = json::value::make_map();
  r.set_item("customertype", json::value(customerType));
  r.set_item("customerid", json::value(id));
  r.set_item("code", json::value(0));
  r.set_item("msg", json::value(L"有效的对象名称!"));
  return r;
}

int GetCounterpartId(int customerType, const std::wstring& name) {
  const MoneyCounterpartKind* kind = MoneyCounterpartOf(customerType);
  if (!kind) return 0;
  int id = 0;
  db::GuardedRead("counterpart id", [&] {
    id = 0;
    ForEachRow(kind->idSql, *CreateDbConnection(),
               [&](const soci::row& r) {
                 id = static_cast<int>(db::CellInt(r, 0));
                 return false;
               },
               {name});
  });
  return id;
}

bool LoadCounterpartOptions(const element& dropdown, int customerType) {
  const MoneyCounterpartKind* kind = MoneyCounterpartOf(customerType);
  if (!dropdown || !kind) return false;
  try {
    if (!dropdown.has_attribute(L"loaded_opt") && !dropdown.find_first(L"optgroup")) {
      element popup = dropdown.find_first(L"popup");
      if (popup && popup.document()) popup.append(element::create(*popup.document(), L"optgroup"));
      dropdown.set_attribute(L"class", L"dd_search");
      dropdown.set_attribute(L"loaded_opt", L"");
      dropdown.set_attribute(L"fixedrows", L"0");
    }
    dropdown.xcall("bind_select", {json::value(kind->optionsSql)});
    SetElemText(dropdown, "caption", L" ");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool PickCounterpartName(win::HWND owner, int customerType, int& id, std::wstring& name) {
  if (customerType == kCustomerCustomer) {
    BasicTools::CustomerPickParams pick;
    pick.CustomerID = id;
    if (RunWindowModalByName("CrmCustomerListWindow", owner, &pick, nullptr) != 1) return false;
    id = pick.CustomerID;
    if (id <= 0) return false;
    name = MoneyCounterpartNameQuery(
        "SELECT NickName FROM g_customer_customerlist WHERE CustomerID=:CustomerID", id);
    return true;
  }
  if (customerType == kCustomerOtherUnit) {
    id = BasicTools::SelectOtherConfigValue(5, owner);
    if (id <= 0) return false;
    name = MoneyCounterpartNameQuery("SELECT UnitName FROM g_cfg_otherunits WHERE UnitID=:UnitID;", id);
    return true;
  }
  return false;
}

bool GetCounterpartBalance(int customerType, int id, decimal& balance) {
  if (id <= 0 || !MoneyCounterpartOf(customerType)) return false;
  bool found = false;
  decimal value;
  const db::GuardedResult read = db::GuardedRead("counterpart balance", [&] {
    soci::session& s = *CreateDbConnection();
    int type = customerType, counterpart = id;
    soci::indicator ind = soci::i_null;
    // The id stands five times: both values go by name.
    RunSql(s, kCounterpartBalanceSql), soci::use(type, "CustomerType"), soci::use(counterpart, "CustomerID"),
        soci::into(value, ind);
    found = s.got_data() && ind == soci::i_ok;
  });
  if (read.outcome != db::GuardedOutcome::kDone || !found) return false;
  balance = value;
  return true;
}

bool IsProviderBalanceEnough(const decimal& amount, int providerId) {
  if (providerId <= 0) return false;
  decimal balance;
  if (!GetCounterpartBalance(kCustomerProvider, providerId, balance)) return false;
  if (balance.IsZero()) return false;
  const decimal sum = balance + amount;
  return balance > decimal(0) ? sum >= decimal(0) : sum < decimal(0);
}

MoneyResult ShowPrepayBalance(int customerType, int id, int direction, const element& container) {
  if (id < 1) return MakeMoneyResult(-3, L"无效的客户");
  const element box = container ? container.find_first(L"widget[balance]") : element();
  const element text = container ? container.find_first(L"span[balance]") : element();
  if (!box || !text) return MakeMoneyResult(-2, L"加载客户预存款信息失败:界面异常!");
  try {
    decimal balance(0);
    GetCounterpartBalance(customerType, id, balance);
    if (balance.IsZero()) {
      container.set_style_attribute(L"display", L"none");
      box.set_value(json::value(0));
      text.set_text(L"0.0000");
    } else {
      const bool negative = balance < decimal(0);
      container.set_style_attribute(L"display", L"block");
      box.set_value(json::value(0));
      const bool blocked = (direction == 0 && negative) || (direction == 1 && !negative);
      std::wstring label = negative ? L"预付款" : L"预收款";
      if (blocked) {
        box.set_state(htmlayout::STATE_DISABLED);
      } else {
        box.set_state(0, htmlayout::STATE_DISABLED);
        label += L" ";
      }
      const std::wstring amount = balance.Abs().ToWString(4);
      text.set_text(label + amount);
      container.set_attribute(L"prein", negative ? L"0" : L"1");
      container.set_attribute(L"balance", amount);
    }
    return MakeMoneyResult(0, L"");
  } catch (const std::exception& e) {
    return MakeMoneyResult(-2, L"加载客户预存款信息失败:" + db::ErrorMessageW(e));
  }
}

}  // namespace MoneyUtils
