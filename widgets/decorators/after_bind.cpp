/*
 * Colours and titles list rows and cells once they are bound. The handlers take the row as a void
 * pointer, look at its columns or the element's own attributes, and return untouched when the row
 * is null. Many go through Marker, whose colours users can change, or Mark, whose colours are
 * fixed. Marker colours and the weight alarm are cached in variables here, loaded on first need
 * and dropped by ClearDecoratorCaches. RegisterAfterBindHandlers makes the handlers known by name
 * at start-up.
 */
#include "widgets/decorators/after_bind.h"

#include <cstdlib>
#include <cwchar>

#include "app/core/named_objects.h"
#include "app/entry/startup_steps.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "widgets/decorators/decorator_services.h"
#include "widgets/rows/transform_row.h"

using htmlayout::dom::element;

namespace {

// Serves until real services are installed. It leaves GetSysConfigs at the base's false, so
// LoadWeightAlarm asks the server itself.
class NoServices : public DecoratorServices {
 public:
  RecordFlagColour GetRecordFlag(int) override { return {}; }
  int CurrentUserId() override { return -1; }
};

NoServices g_noServices;
// Never null: SetDecoratorServices swaps a null for g_noServices, so the handlers use it
// unchecked.
DecoratorServices* g_services = &g_noServices;

// Empty means not loaded yet; LoadMarkerColours relies on that.
std::map<std::wstring, std::wstring> g_markerColours;

// Weight alarm: -1 until the server settings have been read.
int g_weightAlarmFlag = -1;
decimal g_alarmWeight;

// The cast is unchecked: a handler must be called with a TransformRowRecord or null.
TransformRowRecord* Record(void* row) {
  return static_cast<TransformRowRecord*>(row);
}

// Appends to the title with "、", or starts it.
void AddTitle(const element& he, const std::wstring& text) {
  const wchar_t* old = he.get_attribute(L"title");
  he.set_attribute(L"title", old ? std::wstring(old) + L"、" + text : text);
}

// The built-in yellow of row text: pure yellow on the lists' white rows cannot be read,
// a dark gold still tells the same mark.
constexpr const wchar_t* kYellowText = L"#b8860b";

// The marker text is both lookup key and title, so changing a text cuts it off from the flag users
// named after it. The first call may query the server and raise.
void Marker(const element& he, const std::wstring& marker, const wchar_t* builtIn) {
  LoadMarkerColours();
  auto it = g_markerColours.find(marker);
  // A flag with an empty colour counts as none, and the built-in one applies.
  const std::wstring colour = it != g_markerColours.end() && !it->second.empty() ? it->second : builtIn;
  he.set_style_attribute(L"color", colour.c_str());
  AddTitle(he, marker);
}

// For marks users cannot recolour. `replace` drops the titles earlier handlers left; false adds to
// them.
void Mark(const element& he, const wchar_t* property, const wchar_t* colour, const wchar_t* title,
          bool replace) {
  he.set_style_attribute(property, colour);
  if (replace) {
    he.set_attribute(L"title", title);
  } else {
    AddTitle(he, title);
  }
}

// Reads the flag and the weight limit once. The flag is set last on both paths, so an exception
// leaves it at -1, color_weight marks nothing and the next row tries again.
void LoadWeightAlarm() {
  if (g_weightAlarmFlag != -1) return;
  try {
    std::map<std::string, std::string> copy;
    if (g_services->GetSysConfigs({"trade_bAlarmWeightColor", "trade_AlarmWeight"}, copy)) {
      const auto weight = copy.find("trade_AlarmWeight");
      const auto flag = copy.find("trade_bAlarmWeightColor");
      g_alarmWeight = weight == copy.end() ? decimal() : decimal(weight->second);
      // A missing row or a text without a leading number gives 0, alarm off.
      g_weightAlarmFlag = flag == copy.end() ? 0 : std::atoi(flag->second.c_str());
      return;
    }
    soci::session* s = CreateDbConnection();
    std::string flag, weight;
    soci::indicator ind = soci::i_ok;
    bool found = false;
    {
      // The block ends this statement before the next query runs on the same session.
      soci::statement st =
          (PrepareSql(*s, "select CfgValue from g_cfg_sys where CfgKey='trade_bAlarmWeightColor'"),
           soci::into(flag, ind));
      found = st.execute(true) && ind != soci::i_null;
    }
    soci::indicator wind = soci::i_ok;
    RunSql(*s, "select CfgValue from g_cfg_sys where CfgKey='trade_AlarmWeight'"), soci::into(weight, wind);
    // Both settings or neither: a flag set while the weight failed would mark
    // every order against a weight of 0 for the rest of the run.
    g_alarmWeight = wind == soci::i_null ? decimal() : decimal(weight);
    g_weightAlarmFlag = found ? std::atoi(flag.c_str()) : 0;
  } catch (const std::exception&) {
  }
}

}  // namespace

void SetDecoratorServices(DecoratorServices* services) {
  g_services = services ? services : &g_noServices;
}
DecoratorServices& GetDecoratorServices() {
  return *g_services;
}

std::map<std::wstring, std::wstring>& MarkerColourTable() {
  return g_markerColours;
}

void LoadMarkerColours() {
  if (!g_markerColours.empty()) return;
  soci::session* s = CreateDbConnection();
  // Filled aside and moved in at the end, so a query failing halfway leaves the cache empty and
  // the next call starts over.
  std::map<std::wstring, std::wstring> table;
  // soci::use binds by reference, so this variable must outlive the query.
  const int flagType = 13;
  soci::rowset<soci::row> rows =
      (PrepareSql(*s, "SELECT FlagName,BgColor FROM g_cfg_recordflag where FlagType=:FlagType"),
       soci::use(flagType, "FlagType"));
  for (const soci::row& r : rows) table[r.get<std::wstring>(0)] = r.get<std::wstring>(1);
  table[L"1"] = L"1";  // never empty once loaded
  g_markerColours = std::move(table);
}

void ClearDecoratorCaches() {
  g_markerColours.clear();
  g_weightAlarmFlag = -1;
  g_alarmWeight = decimal();
}

void color_flag(const element& he, const std::string&, void* row) {
  if (!row || !he.document()) return;
  // The flag id comes from the element's own value attribute, 0 when it has none; the row is only
  // checked for null.
  const int id = he.get_attribute_int(L"value", 0);
  const RecordFlagColour flag = g_services->GetRecordFlag(id);
  element div = element::create(*he.document(), L"div");
  he.insert(div, 0);
  div.set_style_attribute(L"background-color", flag.BgColor.c_str());
}

// The style -bgcolor-field names the id column, so one handler serves lists with different
// columns; without that style nothing happens.
void bgcolor(const element& he, const std::string&, void* row) {
  if (!row) return;
  const std::wstring column = he.get_style_attribute(L"-bgcolor-field");
  if (column.empty()) return;
  const int id = GetTransformRowInt(qv::WideToUtf8(column).c_str(), Record(row));
  if (id < 1) return;
  const RecordFlagColour flag = g_services->GetRecordFlag(id);
  he.set_style_attribute(L"background-color", flag.BgColor.c_str());
  AddTitle(he, flag.FlagName);
}

// With user 7 logged in, operator 0 removes the attribute, 7 gives "1" (own checkout) and 9 gives
// "2" (someone else's).
void checkio_status(const element& he, const std::string&, void* row) {
  if (!row) return;
  const int op = GetTransformRowInt("CheckoutOperatorID", Record(row));
  if (op == 0) {
    he.remove_attribute(L"checkio");
  } else {
    he.set_attribute(L"checkio", op == g_services->CurrentUserId() ? L"1" : L"2");
  }
}

void invoice_bgcolor(const element& he, const std::string&, void* row) {
  if (!row) return;
  if (GetTransformRowInt("bInvoice", Record(row)) == 1) Marker(he, L"需要开具发票", L"orange");
}

void refund_status(const element& he, const std::string&, void* row) {
  if (!row) return;
  LoadMarkerColours();
  switch (GetTransformRowInt("RefundStatus", Record(row))) {
    case 1:
      Marker(he, L"买家申请退款，客服还未同意", kYellowText);
      break;
    case 2:
      Marker(he, L"订单部分商品已退款，请与客服确认", L"pink");
      break;
    case 3:
      Marker(he, L"订单已退款", L"red");
      break;
    default:
      break;
  }
}

// The order table keeps `TradeFrom` as text: a strict integer read raised bad-cast and
// took the whole order list down with it. Integer columns still read as before.
template <typename Row>
static bool TextTradeFrom(const Row& r, int& code) {
  const std::size_t pos = db::ColumnIndex(r, "TradeFrom");
  if (db::ColumnType(r, pos) != db::dt_string) return false;
  code = 0;
  if (r.get_indicator(pos) == soci::i_null) return true;
  const std::wstring text = r.template get<std::wstring>(pos);
  // Takes the leading number: "5" gives 5, and a text that starts with none gives 0 instead of
  // raising.
  code = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
  return true;
}

// The cursor goes first when the record has one, then the row. A record with neither, or with a
// column that is not text, falls to GetTransformRowInt.
static int TradeFromCode(const TransformRowRecord* rec) {
  int code = 0;
  if (rec->cursor ? TextTradeFrom(*rec->cursor, code) : rec->row && TextTradeFrom(*rec->row, code))
    return code;
  return GetTransformRowInt("TradeFrom", rec);
}

void trade_tradefrom(const element& he, const std::string&, void* row) {
  if (!row) return;
  const int from = TradeFromCode(Record(row));
  if (from == 2) Marker(he, L"手工新建订单", L"Blue");
  if (from == 5) Marker(he, L"售后换货订单", L"LightBlue");
}

void trade_bcodtrade(const element& he, const std::string&, void* row) {
  if (!row) return;
  if (GetTransformRowInt("ChargeType", Record(row)) == 4) Marker(he, L"货到付款单", L"#f70cdf");
}

void trade_bfreezed(const element& he, const std::string&, void* row) {
  if (!row) return;
  if (GetTransformRowInt("bFreezed", Record(row)) > 0)
    Mark(he, L"background-color", L"pink", L"冻结订单", false);
}

void goods_bgift(const element& he, const std::string&, void* row) {
  if (!row) return;
  if (GetTransformRowInt("bGift", Record(row)) > 0) Mark(he, L"background-color", L"#98F898", L"赠品", false);
}

void goods_binvalid(const element& he, const std::string&, void* row) {
  if (!row) return;
  if (GetTransformRowInt("GoodsID", Record(row)) < 1)
    Mark(he, L"background-color", L"#D3D3D3", L"无效货品", false);
}

void logistic_post_error(const element& he, const std::string&, void* row) {
  if (!row) return;
  long long status = 0;
  try {
    status = GetTransformRowInt("PostStatus", Record(row));
  } catch (...) {
    // Some statements return the status as a 64-bit integer.
    status = GetTransformRowInt64("PostStatus", Record(row));
  }
  if (status == 4) Marker(he, L"物流包裹问题件", L"#990000");
}

void color_enough(const element& he, const std::string&, void* row) {
  // A goods list whose statement gives no stock (the review desk's goods tab) is not
  // short of it: its lines stay as they are, and the fill goes on to the next line.
  if (!row || !HasTransformRowColumn("EnoughStock", Record(row))) return;
  if (GetTransformRowDecimal("EnoughStock", Record(row)) <= decimal(0))
    Mark(he, L"color", L"red", L"库存不足", true);
}

// The first hit ends the handler, in this order: the row's own flag, no stock, below the alarm
// count, above capacity.
void color_alarm(const element& he, const std::string&, void* row) {
  if (!row) return;
  TransformRowRecord* r = Record(row);
  const std::wstring flagName = GetTransformRowText("FlagName", r);
  if (!flagName.empty()) {
    he.set_style_attribute(L"background", GetTransformRowText("BgColor", r).c_str());
    he.set_attribute(L"title", flagName);
    return;
  }
  // The stock lists deliver the stock, stock minus alarm count and stock minus
  // capacity under these names.
  const decimal stock = GetTransformRowDecimal("MinStock", r);
  if (stock <= decimal(0)) return Mark(he, L"color", L"red", L"库存不足", true);
  // With 5 in stock and an alarm count of 8 the column holds -3 and the row is marked; a stock of
  // exactly 8 gives 0 and is not.
  if (GetTransformRowDecimal("MinAlarmCount", r) < decimal(0))
    return Mark(he, L"color", L"#2d13ac", L"低于警戒库存", true);
  const decimal overCapacity = GetTransformRowDecimal("MaxCapacitycount", r);
  // Stock minus this column gives the capacity back. 120 in stock with capacity 100 gives 20, and
  // 120 - 20 = 100, so the row is marked. With capacity 0 the column is 120 and the difference 0,
  // which counts as no limit.
  if (overCapacity > decimal(0) && !(stock - overCapacity).IsZero())
    Mark(he, L"color", kYellowText, L"高于容量库存", true);
}

void color_weight(const element& he, const std::string&, void* row) {
  if (!row) return;
  LoadWeightAlarm();
  // -1 here means the load has just failed: the row stays unmarked rather than compared with an
  // unread limit.
  if (g_weightAlarmFlag == 0 || g_weightAlarmFlag == -1) return;
  if (GetTransformRowDecimal("EstimateWeight", Record(row)) >= g_alarmWeight)
    Marker(he, L"重量超出指定范围", L"green");
}

// These names are what the style "-after-bind" refers to, so renaming an entry needs the same
// change there.
void RegisterAfterBindHandlers() {
  static const std::pair<const char*, AfterBindHandlerFn> kHandlers[] = {
      {"color_flag", &color_flag},
      {"bgcolor", &bgcolor},
      {"checkio_status", &checkio_status},
      {"invoice_bgcolor", &invoice_bgcolor},
      {"refund_status", &refund_status},
      {"trade_tradefrom", &trade_tradefrom},
      {"trade_bcodtrade", &trade_bcodtrade},
      {"trade_bfreezed", &trade_bfreezed},
      {"goods_bgift", &goods_bgift},
      {"goods_binvalid", &goods_binvalid},
      {"logistic_post_error", &logistic_post_error},
      {"color_enough", &color_enough},
      {"color_alarm", &color_alarm},
      {"color_weight", &color_weight},
  };
  for (const auto& [name, fn] : kHandlers) RegisterNamedFunction(name, fn);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "after-bind decorators", &RegisterAfterBindHandlers);
