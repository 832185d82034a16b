#include "statistics/common/analysis.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "db/decimal.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/clone_match.h"
#include "platform/htmlayout/row_kids.h"
#include "platform/htmlayout/value.h"
#include "statistics/common/sales_scope.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace sta_analysis {

namespace {

// Date tiles group by the day of the time column of the same stem.
const char* const kDateTiles[] = {"SndDate", "TradeDate", "PayDate", "RegDate",
                                  "ChkDate", "PrinterDate", "PickDate", "StockoutDate"};

bool IsDateTile(const std::string& f) {
  return std::any_of(std::begin(kDateTiles), std::end(kDateTiles), [&](const char* d) { return f == d; });
}

bool Known(const std::vector<Tile>& tiles, const std::string& f) {
  return std::any_of(tiles.begin(), tiles.end(), [&](const Tile& t) { return f == t.field; });
}

bool Has(const std::vector<std::string>& names, const char* f) {
  return std::find(names.begin(), names.end(), f) != names.end();
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string JoinInts(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out;
}

// "YYYY-MM-DD[ HH:MM:SS]" of one end, or nothing when its date is empty or no day.
std::optional<std::string> End(const std::wstring& date, const std::wstring& time) {
  const auto day = sta_sales::ValidDate(Trim(date));
  if (!day) return std::nullopt;
  std::wstring t = Trim(time);
  // A time widget's value may carry a date part of its own.
  if (const auto space = t.rfind(L' '); space != std::wstring::npos) t = t.substr(space + 1);
  if (t.empty()) return *day;
  const auto full = ParseFilterDateTime(qv::Utf8ToWide(*day) + L" " + t);
  return full ? full : std::nullopt;
}

bool RangeSet(const Range& r) { return End(r.dateBegin, L"") && End(r.dateEnd, L""); }

void AddRange(db::SqlFilter& f, const Range& r, const char* column, const std::string& name) {
  if (const auto b = End(r.dateBegin, r.timeBegin))
    f.Add(std::string(" AND ") + column + ">=:" + name + "_begin", {{name + "_begin", db::SqlValue(*b)}});
  if (const auto e = End(r.dateEnd, r.timeEnd))
    f.Add(std::string(" AND ") + column + "<=:" + name + "_end", {{name + "_end", db::SqlValue(*e)}});
}

void AddIds(db::SqlFilter& f, const char* column, const std::vector<int>& ids) {
  if (!ids.empty()) f.AddIdList(column, ids);
}

void AddTexts(db::SqlFilter& f, const char* column, const char* name, const std::vector<std::wstring>& texts) {
  if (texts.empty()) return;
  std::string code = std::string(" AND ") + column + " IN (";
  db::SqlValue::Members values;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string n = name + std::to_string(i);
    code += (i ? ",:" : ":") + n;
    values.push_back({n, db::SqlValue(qv::WideToUtf8(texts[i]))});
  }
  f.Add(code + ")", values);
}

void AddText(db::SqlFilter& f, const char* column, const char* name, const std::wstring& text) {
  if (!text.empty()) f.AddEquals(column, name, db::SqlValue(qv::WideToUtf8(text)));
}

void AddBox(db::SqlFilter& f, const std::optional<bool>& box, const char* on, const char* off) {
  if (box) f.Add(*box ? on : off);
}

std::string GroupExpr(Form form, const std::string& n) {
  if (IsDateTile(n)) return "DATE(tl." + n.substr(0, n.size() - 4) + "Time) " + n;
  if (n == "NickName") return "IFNULL(cl.NickName,'') AS NickName ";
  if (form == Form::Package && n == "PostStatus") return "IFNULL(al.PostStatus,-5) AS PostStatus";
  if (form == Form::Trade) {
    if (n == "TradeGoodsNO" || n == "TradeGoodsName" || n == "TradeSpecName") return "gl." + n;
    if (n == "BrandID" || n == "ClassID") return "g." + n;
  }
  return "tl." + n;
}

std::string PackageMeasure(const std::string& n) {
  if (n == "Num") return "count(1) Num";
  if (n == "PickErrorCount" || n == "SellSkuCount") return "CAST(sum(" + n + ")  AS SIGNED) " + n;
  if (n == "GoodsTotal") return "sum(tl." + n + ") " + n;
  return "sum(" + n + ") " + n;
}

std::string TradeMeasure(const std::string& n) {
  if (n == "Num") return "CAST(SUM(gl.SellCount) AS SIGNED) Num";
  if (n == "SellPrice") return "SUM(gl.SellCount*gl.SellPrice-gl.DiscountMoney) SellPrice";
  if (n == "GoodsCost") return "SUM(gl.SellCount*gl.GoodsCost) GoodsCost";
  return "tl." + n;
}

const char kCustomerJoin[] =
    "left join g_customer_customerlist cl FORCE INDEX(IDX_NickName,PRIMARY) ON cl.CustomerID=tl.CustomerID ";
const char kGrantedViews[] =
    " RIGHT JOIN V_ShopList vs ON vs.ShopID=tl.ShopID RIGHT JOIN V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID ";

void AddCommonConditions(db::SqlFilter& f, const FilterInput& in) {
  AddRange(f, in.send, "tl.SndTime", "send");
  AddRange(f, in.trade, "tl.TradeTime", "trade");
  AddRange(f, in.check, "tl.ChkTime", "check");
  AddRange(f, in.pay, "tl.PayTime", "pay");
  AddIds(f, "tl.SalesManID", in.salesmen);
}

Statement PackageStatement(const std::vector<std::string>& groups, const std::vector<std::string>& measures,
                           const FilterInput& in) {
  Statement st;
  AddCommonConditions(st.filter, in);
  AddIds(st.filter, "tl.PackagerID", in.packagers);
  AddIds(st.filter, "tl.ShopID", in.shops);
  AddIds(st.filter, "tl.WarehouseID", in.warehouses);
  AddIds(st.filter, "tl.LogisticID", in.logistics);
  AddTexts(st.filter, "tl.Province", "province", in.provinces);
  const bool goodsForm = !in.goodsNo.empty() || !in.specCode.empty();
  AddText(st.filter, "gl.TradeGoodsNO", "goods_no", in.goodsNo);
  AddText(st.filter, "gl.TradeSpecCode", "spec_code", in.specCode);

  std::vector<std::string> select;
  for (const std::string& g : groups) select.push_back(GroupExpr(Form::Package, g));
  const bool nick = Has(groups, "NickName");
  std::string from = " FROM g_trade_tradelist tl ";
  if (nick) from += kCustomerJoin;
  if (goodsForm) from += "left join g_trade_goodslist gl on gl.TradeID=tl.TradeID ";
  from += kGrantedViews;
  if (Has(groups, "PostStatus"))
    from += "LEFT JOIN g_api_logisticlist al ON tl.LogisticID=al.LogisticID AND tl.PostID=al.PostID ";
  const std::string names = Join(groups, ",");
  if (!goodsForm) {
    for (const std::string& m : measures) select.push_back(PackageMeasure(m));
    st.sql = "SELECT " + Join(select, ",") + from + " WHERE TRUE $WHERE$ group by " + names;
    return st;
  }
  // One inner row per order holding a matching line, so Num counts orders once.
  select.insert(select.begin(), "tl.TradeID");
  std::string outer = "select " + names;
  for (const std::string& m : measures) {
    if (m == "GoodsCost") select.push_back("SUM(gl.SellCount*gl.GoodsCost) AS GoodsCost");
    else if (m != "Num") select.push_back(m);
    if (m == "Num") outer += ",count(1) Num";
    else if (m == "PickErrorCount") outer += ",CAST(sum(" + m + ")  AS SIGNED) " + m;
    else outer += ",sum(" + m + ") " + m;
  }
  const std::string inner =
      "SELECT " + Join(select, ",") + from + " WHERE TRUE $WHERE$ group by tl.TradeID," + names;
  st.sql = outer + " from (" + inner + ") tab group by " + names;
  return st;
}

Statement TradeStatement(const std::vector<std::string>& groups, const std::vector<std::string>& measures,
                         const FilterInput& in) {
  Statement st;
  db::SqlFilter& f = st.filter;
  AddCommonConditions(f, in);
  AddIds(f, "tl.ChkOperatorID", in.checkers);
  AddIds(f, "tl.PackagerID", in.packagers);
  AddIds(f, "tl.ShopID", in.shops);
  AddIds(f, "tl.WarehouseID", in.warehouses);
  AddIds(f, "tl.LogisticID", in.logistics);
  AddTexts(f, "tl.Province", "province", in.provinces);
  AddIds(f, "g.ClassID", in.classes);
  AddIds(f, "g.BrandID", in.brands);
  AddIds(f, "tl.TradeFlagID", in.flags);
  const std::wstring nick = Trim(in.nickname);
  AddText(f, "cl.NickName", "nick_name", nick);
  AddText(f, "gl.TradeGoodsNO", "goods_no", Trim(in.goodsNo));
  AddText(f, "tl.TradeNO", "trade_no", Trim(in.tradeNo));
  AddText(f, "gl.TradeSpecCode", "spec_code", Trim(in.specCode));
  AddIds(f, "gl.SpecID", in.included);
  if (!in.excluded.empty()) f.Add(" AND gl.SpecID NOT IN (" + JoinInts(in.excluded) + ")");
  if (in.tradeStatus >= 0) f.Add(" AND tl.TradeStatus=" + std::to_string(in.tradeStatus));
  AddBox(f, in.cod, " AND tl.ChargeType=4", " AND tl.ChargeType<>4");
  AddBox(f, in.exchange, " AND tl.TradeFrom=4", " AND tl.TradeFrom<>4");
  AddBox(f, in.invoice, " AND tl.bInvoice", " AND tl.bInvoice=0");
  AddBox(f, in.weighed, " AND tl.bWeight", " AND tl.bWeight=0");

  std::vector<std::string> select;
  for (const std::string& g : groups) select.push_back(GroupExpr(Form::Trade, g));
  for (const std::string& m : measures) select.push_back(TradeMeasure(m));
  std::string from = " FROM g_trade_tradelist tl left join g_trade_goodslist gl on gl.TradeID=tl.TradeID ";
  if (Has(groups, "NickName") || !nick.empty()) from += kCustomerJoin;
  if (Has(groups, "BrandID") || Has(groups, "ClassID") || !in.classes.empty() || !in.brands.empty())
    from += "LEFT JOIN g_goods_goodslist g ON gl.GoodsID=g.GoodsID ";
  st.sql = "SELECT " + Join(select, ",") + from + " WHERE TRUE $WHERE$ group by " + Join(groups, ",");
  return st;
}

}  // namespace

const std::vector<Tile>& GroupTiles(Form form) {
  static const std::vector<Tile> package = {
      {"LogisticID", L"物流公司"},   {"SndDate", L"发货日期"},       {"ShopID", L"店铺"},
      {"WarehouseID", L"仓库"},      {"PostID", L"物流单号"},        {"NickName", L"客户网名"},
      {"Tel", L"电话"},              {"SndTo", L"收件人"},           {"Province", L"省份"},
      {"City", L"城市"},             {"Town", L"区县"},              {"SalesManName", L"业务员"},
      {"ChkOperatorName", L"审单员"}, {"ScannerName", L"扫描员"},     {"PickerName", L"拣货员"},
      {"PackagerName", L"打包员"},   {"WatcherName", L"检视员"},     {"ChargeOperatorName", L"结算员"},
      {"SndOperatorName", L"发货员"}, {"TradeType", L"订单类型"},     {"TradeFrom", L"订单来源"},
      {"TradeDate", L"交易日期"},    {"PayDate", L"付款日期"},       {"RegDate", L"登记日期"},
      {"ChkDate", L"审核日期"},      {"PrinterDate", L"打单日期"},   {"PickDate", L"拣货日期"},
      {"StockoutDate", L"出库日期"}, {"TradeNO", L"订单编号"},       {"TradeFlagID", L"标记"},
      {"bWeight", L"是否已称重"},    {"PrintBatchNO", L"打印批次"},  {"bInvoice", L"是否要开发票"},
      {"bPrintInvoice", L"是否已打印发票"}, {"InvoiceTitle", L"发票抬头"}, {"ChargeType", L"结算方式"},
      {"PostStatus", L"物流状态"}};
  static const std::vector<Tile> trade = {
      {"PickerName", L"拣货员"},     {"SndDate", L"发货日期"},       {"ShopID", L"店铺"},
      {"WarehouseID", L"仓库"},      {"LogisticID", L"物流公司"},    {"PostID", L"物流单号"},
      {"NickName", L"客户网名"},     {"Tel", L"电话"},               {"SndTo", L"收件人"},
      {"Province", L"省份"},         {"City", L"城市"},              {"Town", L"区县"},
      {"SalesManName", L"业务员"},   {"ChkOperatorName", L"审单员"}, {"ScannerName", L"扫描员"},
      {"PackagerName", L"打包员"},   {"WatcherName", L"检视员"},     {"ChargeOperatorName", L"结算员"},
      {"SndOperatorName", L"发货员"}, {"TradeType", L"订单类型"},     {"TradeFrom", L"订单来源"},
      {"TradeDate", L"交易日期"},    {"PayDate", L"付款日期"},       {"RegDate", L"登记日期"},
      {"ChkDate", L"审核日期"},      {"PrinterDate", L"打单日期"},   {"PickDate", L"拣货日期"},
      {"StockoutDate", L"出库日期"}, {"TradeNO", L"订单编号"},       {"TradeNO2", L"原始单号"},
      {"bWeight", L"是否已称重"},    {"PrintBatchNO", L"打印批次"},  {"bInvoice", L"是否要开发票"},
      {"bPrintInvoice", L"是否已打印发票"}, {"InvoiceTitle", L"发票抬头"}, {"ChargeType", L"结算方式"},
      {"BrandID", L"品牌"},          {"ClassID", L"类别"},           {"TradeFlagID", L"标记"},
      {"TradeGoodsNO", L"货品编码"}, {"TradeGoodsName", L"货品名称"}, {"TradeSpecName", L"规格名称"}};
  return form == Form::Package ? package : trade;
}

const std::vector<Tile>& MeasureTiles(Form form) {
  static const std::vector<Tile> package = {
      {"Num", L"包裹数量"},         {"AllTotal", L"应收合计"},    {"PackGrades", L"打包积分"},
      {"SellSkuCount", L"货品总数"}, {"GoodsTotal", L"货款合计"}, {"PostageTotal", L"应收邮资"},
      {"PostCost", L"应付邮资"},    {"FavourableTotal", L"优惠金额"}, {"RcvTotal", L"实收金额"},
      {"DrawbackValue", L"补偿退款"}, {"PackageCost", L"打包费用"}, {"CommissionFee", L"佣金成本"},
      {"GoodsCost", L"货品成本"},   {"Weight", L"重量(kg)"},     {"PickErrorCount", L"拣货出错次数"}};
  static const std::vector<Tile> trade = {
      {"Num", L"货品数量"},         {"SellPrice", L"货品销售额"}, {"GoodsCost", L"货品成本"},
      {"AllTotal", L"应收合计"},    {"GoodsTotal", L"货款合计"}, {"PostageTotal", L"应收邮资"},
      {"PostCost", L"应付邮资"},    {"FavourableTotal", L"优惠金额"}, {"RcvTotal", L"实收金额"},
      {"DrawbackValue", L"补偿退款"}, {"PackageCost", L"打包费用"}, {"CommissionFee", L"佣金成本"},
      {"Weight", L"重量(kg)"},      {"PickErrorCount", L"拣货出错次数"}, {"PackGrades", L"打包积分"}};
  return form == Form::Package ? package : trade;
}

const char* Transforms(Form form) {
  return form == Form::Package
             ? "(LogisticID,logistics)(WarehouseID,warehouse)(ShopID,shop)(TradeFlagID,flag)(TradeFrom,tradefrom)"
               "(TradeType,tradetype)(PostStatus,logistic_post_status)(ChargeType,trade_charge_type)"
             : "(LogisticID,logistics)(WarehouseID,warehouse)(ShopID,shop)(TradeFlagID,flag)(BrandID,goods_brand)"
               "(ClassID,goods_class)(TradeFrom,tradefrom)(TradeType,tradetype)";
}

const std::vector<json::value>& BindArgs::For(Form form, const Statement& st) {
  if (form_ == form && last_.sql == st.sql && last_.filter.text() == st.filter.text() &&
      db::SameSqlMembers(last_.filter.values(), st.filter.values()))
    return args_;
  args_ = {json::value(st.sql), json::value(Transforms(form)), st.filter.ToValue()};
  form_ = form;
  last_ = st;
  return args_;
}

std::variant<std::wstring, Statement> Compose(Form form, const std::vector<std::string>& groups,
                                              const std::vector<std::string>& measures, const FilterInput& in) {
  if (!RangeSet(in.send) && !RangeSet(in.trade) && !RangeSet(in.check) && !RangeSet(in.pay))
    return std::wstring(kNoRange);
  if (groups.empty() || measures.empty()) return std::wstring(kNoFields);
  // Tile names come from the page: only the table's own become code.
  for (const std::string& g : groups)
    if (!Known(GroupTiles(form), g)) return std::wstring(kNoFields);
  for (const std::string& m : measures)
    if (!Known(MeasureTiles(form), m)) return std::wstring(kNoFields);
  return form == Form::Package ? PackageStatement(groups, measures, in) : TradeStatement(groups, measures, in);
}

namespace {

// The cells the last query built, as built: the next query of the same columns keeps
// them while they still are what a rebuild would make, but for the marks a bind sets.
struct BuiltCells {
  std::vector<std::string> groups, measures;
  std::vector<std::wstring> captions;
  element templ;                    // the template row they were built in
  element headerModel, templModel;  // free copies of both rows as built
};
const int kBuiltCellsKey = 0;

void DeleteBuiltCells(void* p) { delete static_cast<BuiltCells*>(p); }

// What a bind writes on the header and template cells (the first column's mark, the
// data type and transform marks): left on, since the next bind of the same columns
// marks them alike, and what else a cell holds is compared.
constexpr std::wstring_view kBindMarks[] = {L"first", L"data_type", L"transform"};

// Whether the cells of `row`, but for the bind's marks, are what a clone of the model's
// would be: a width dragged, a state, a handle held or a handler differs. `held`: the
// handles on each cell the list's own rows keep to read it (its template's).
bool KeepsCellsOf(const element& row, const element& model, unsigned held = 0) {
  return htmlayout::dom::kids_same_as_clones_of(row, model, kBindMarks, held);
}

// The elements under `e` naming a field, with the field, in the page's order, as
// `[field]` selects them.
void CollectTiles(const element& e, std::vector<std::pair<element, const wchar_t*>>& out) {
  for (unsigned i = 0, n = e.children_count(); i < n; ++i) {
    element c = e.child(i);
    static const htmlayout::dom::attribute_key kField(L"field");
    if (const wchar_t* field = htmlayout::dom::get_attribute(c, kField)) out.emplace_back(c, field);
    CollectTiles(c, out);
  }
}

// Whether a field named in UTF-8 is the one a tile names, compared whole, case kept.
bool NamesField(const std::string& name, const wchar_t* field) {
  std::size_t i = 0;
  for (; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) return qv::Utf8ToWide(name) == field;
    if (c == 0 || field[i] != static_cast<wchar_t>(c)) return false;  // a NUL names no tile
  }
  return field[i] == L'\0';
}

}  // namespace

void BuildColumns(htmlayout::Document& doc, const element& header, const element& templ,
                  const std::vector<std::string>& groups, const std::vector<std::string>& measures,
                  const element& groupArea, const element& dataArea) {
  // Each area's tiles are walked once, not once per column; a column's caption is its
  // field's first tile's text, or the field's name where no tile names it.
  // (the fields read in place: nothing changes the tiles meanwhile)
  std::vector<std::pair<element, const wchar_t*>> groupTiles, dataTiles;
  if (groupArea) CollectTiles(groupArea, groupTiles);
  if (dataArea) CollectTiles(dataArea, dataTiles);
  auto nameOf = [&](size_t i) -> const std::string& {
    return i < groups.size() ? groups[i] : measures[i - groups.size()];
  };
  auto tileOf = [&](size_t i) -> const element* {
    const std::string& name = nameOf(i);
    const auto& tiles = i < groups.size() ? groupTiles : dataTiles;
    auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return NamesField(name, t.second); });
    return tile != tiles.end() ? &tile->first : nullptr;
  };
  const size_t columns = groups.size() + measures.size();

  // The same columns as the last query, on cells nothing changed since: what a rebuild
  // would show, without the cells made, styled and laid out again.
  // The header is the list's first row: the rows the list's last fill left waiting keep
  // the template's cells to make and measure themselves from, which no rebuild needs.
  auto* kept = static_cast<BuiltCells*>(header.get_expando(&kBuiltCellsKey));
  auto sameCaptions = [&] {
    // each compared where it is, no caption made
    for (size_t i = 0; i < columns; ++i) {
      const std::wstring& had = kept->captions[i];
      const element* tile = tileOf(i);
      if (tile ? !htmlayout::dom::text_is(*tile, had) : !qv::SameAsWideToUtf8(had, nameOf(i))) return false;
    }
    return true;
  };
  if (kept && kept->templ == templ && kept->groups == groups && kept->measures == measures &&
      kept->captions.size() == columns && sameCaptions() && KeepsCellsOf(header, kept->headerModel) &&
      KeepsCellsOf(templ, kept->templModel, htmlayout::db_list_behavior::TemplateCellHolds(header.parent(), templ)))
    return;

  std::vector<std::wstring> captions;
  captions.reserve(columns);
  for (size_t i = 0; i < columns; ++i) {
    const element* tile = tileOf(i);
    captions.push_back(tile ? tile->text() : qv::Utf8ToWide(nameOf(i)));
  }

  for (const element& row : {header, templ})
    while (row.children_count()) row.child(0).destroy();
  // The three names' uses are asked once.
  static const htmlayout::dom::attribute_key kHf(L"hf"), kField(L"field"), kGroupBy(L"group_by");
  htmlayout::dom::name_uses uses(3);
  for (size_t i = 0; i < captions.size(); ++i) {
    const bool group = i < groups.size();
    const std::wstring field = qv::Utf8ToWide(group ? groups[i] : measures[i - groups.size()]);
    element h = element::create(doc, L"td", captions[i]);
    header.append(h);
    htmlayout::dom::append_new_attribute(h, kHf, field, uses, 0);
    element c = element::create(doc, L"td", captions[i]);
    templ.append(c);
    htmlayout::dom::append_new_attribute(c, kField, field, uses, 1);
    if (group) htmlayout::dom::append_new_attribute(c, kGroupBy, L"", uses, 2);
  }
  if (!kept) {
    kept = new BuiltCells();
    header.set_expando(&kBuiltCellsKey, kept, &DeleteBuiltCells);
  }
  kept->groups = groups;
  kept->measures = measures;
  kept->captions = std::move(captions);
  kept->templ = templ;
  kept->headerModel = header.clone();
  kept->templModel = templ.clone();
}

namespace {

// Units of 10^-places as their decimal text ("-0.0012").
std::string UnitsText(long long units, int places) {
  const auto magnitude = static_cast<unsigned long long>(units);
  std::string digits = std::to_string(units < 0 ? 0ULL - magnitude : magnitude);
  if (places > 0) {
    if (digits.size() <= static_cast<std::size_t>(places))
      digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
  }
  return units < 0 ? "-" + digits : digits;
}

}  // namespace

void AppendTotalRow(const element& table, const element& templ, size_t groupCount, size_t columnCount) {
  std::vector<decimal> sums(columnCount > groupCount ? columnCount - groupCount : 0, decimal(0));
  // Whether the text added to the sum: an empty or unreadable cell adds nothing.
  auto add = [](decimal& sum, const std::wstring& text) {
    // A number's text is ASCII: narrowed in place, not through two strings a cell.
    const std::wstring_view t = TrimView(text);
    if (t.empty()) return false;
    char narrow[64];
    bool ascii = t.size() <= sizeof narrow;
    for (std::size_t i = 0; ascii && i < t.size(); ++i) {
      ascii = t[i] > 0 && t[i] < 0x80;
      narrow[i] = static_cast<char>(t[i]);
    }
    try {
      sum += ascii ? decimal::Parse(std::string_view(narrow, t.size())) : decimal::Parse(qv::WideToUtf8(t));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  // The texts from the list's reply where it has them: reading the cells would make
  // every row's, which the view makes only for the rows it shows.
  std::vector<bool> fromCells(sums.size(), false);
  bool anyFromCells = false;
  for (size_t c = groupCount; c < columnCount; ++c) {
    decimal& sum = sums[c - groupCount];
    // A column of doubles hands the units of its cells' texts, added as whole numbers:
    // while every partial sum stays well inside the type's 19 digits each step of adding
    // the texts one by one is exact, and its sum is the units' at their places. Else
    // (a text added among them, a sum that large) the texts are added one by one.
    // (each handler holds one pointer: a handler that holds more is put on the heap)
    struct Column {
      decimal& sum;
      long long units = 0;
      int places = -1;
      bool exact = true, texted = false;
      long long whole = 0;  // the whole numbers handed, while within kBound
      bool wholeSeen = false, wholeExact = true;
    } col{sum};
    static constexpr long long kBound = 1'000'000'000'000'000'000LL;
    auto fixed = [at = &col](long long u, int decimals) {
      if ((at->places >= 0 && at->places != decimals) ||
          (u > 0 ? at->units > kBound - u : at->units < -kBound - u))
        at->exact = false;
      at->units += at->exact ? u : 0;
      at->places = decimals;
    };
    auto text = [at = &col, &add](const std::wstring& t) { at->texted = add(at->sum, t) || at->texted; };
    // A column of whole numbers hands their values, added as such: while every partial
    // sum stays inside kBound, adding them one by one to the sum is exact at each step
    // and gives their sum. Else (a sum that large, a text added among them) the column
    // is added again cell by cell.
    auto number = [at = &col](long long v) {
      at->wholeSeen = true;
      if (v > 0 ? at->whole > kBound - v : at->whole < -kBound - v) at->wholeExact = false;
      if (at->wholeExact) at->whole += v;
    };
    const long long& units = col.units;
    const int& places = col.places;
    const bool &exact = col.exact, &texted = col.texted;
    if (!htmlayout::db_list_behavior::EachFilledText(table, static_cast<unsigned>(c), text, number, fixed)) {
      fromCells[c - groupCount] = anyFromCells = true;
      continue;
    }
    // a column handed whole numbers or units that could not be added exactly as such
    const bool again = col.wholeSeen ? !col.wholeExact || texted : places >= 0 && !(exact && !texted);
    if (again) {
      sum = decimal(0);
      htmlayout::db_list_behavior::EachFilledText(
          table, static_cast<unsigned>(c), [&](const std::wstring& t) { add(sum, t); },
          [&sum](long long v) { sum += decimal(v); });
    } else if (col.wholeSeen) {
      if (col.whole != 0) sum += decimal(col.whole);
    } else if (places >= 0) {
      sum += decimal::Parse(UnitsText(units, places));
    }
  }
  for (unsigned r = 1; anyFromCells && r < table.children_count(); ++r) {
    const element row = table.child(r);
    for (size_t c = groupCount; c < columnCount && c < row.children_count(); ++c)
      if (fromCells[c - groupCount]) add(sums[c - groupCount], row.child(static_cast<unsigned>(c)).text());
  }
  static constexpr wchar_t kTotal[] = L"合计";
  const unsigned cells = templ.children_count();
  // a sum's text, never empty; none where the cell keeps the template's text
  std::vector<std::wstring> sumTexts(sums.size());
  for (size_t c = groupCount; c < columnCount && c < cells; ++c) {
    try {
      sumTexts[c - groupCount] = sums[c - groupCount].ToWString(0);
    } catch (const std::exception&) {
      sumTexts[c - groupCount].clear();
    }
  }
  auto summed = [&](size_t c) { return !sumTexts[c - groupCount].empty(); };
  if (htmlayout::dom::kids_all_elements(templ)) {
    // the row its clone with these texts written is, its cells made with their texts
    std::vector<std::wstring_view> texts(cells);  // no data: the template's text
    if (cells) texts[0] = kTotal;
    for (size_t c = groupCount; c < columnCount && c < cells; ++c)
      if (summed(c)) texts[c] = sumTexts[c - groupCount];
    const element total = templ.clone_without_kids(nullptr);
    htmlayout::dom::append_kid_clones(total, templ, false, texts);
    table.append(total);
    return;
  }
  element total = templ.clone();
  if (total.children_count()) total.child(0).set_text(kTotal);
  for (size_t c = groupCount; c < columnCount && c < total.children_count(); ++c)
    if (summed(c)) total.child(static_cast<unsigned>(c)).set_text(sumTexts[c - groupCount]);
  table.append(total);
}

void RestoreTiles(Form form, const TileAreas& areas, const std::wstring& btnValue) {
  bool ok = false;
  const json::value stored = json::value::from_string(btnValue, json::CVT_JSON_LITERAL, &ok);
  if (!ok || !stored.is_map()) return;
  auto target = [&](const element& tile) -> element {
    const json::value sel = stored.get_item(tile.get_attribute(L"field", L""));
    if (!sel.is_string()) return element();
    // Only the page's four containers: a stored selector is data, not a query.
    for (const element& a : {areas.groupList, areas.measureList, areas.groupArea, areas.dataArea})
      if (a && sel.get_chars() == L"#" + a.get_attribute(L"id", L"")) return a;
    return element();
  };
  auto tiles = [](const element& area) {
    std::vector<element> out;
    if (area)
      for (unsigned i = 0; i < area.children_count(); ++i) out.push_back(area.child(i));
    return out;
  };
  if (form == Form::Package) {
    std::vector<element> all;
    for (const element& a : {areas.groupList, areas.measureList, areas.groupArea, areas.dataArea})
      for (const element& t : tiles(a)) all.push_back(t);
    for (const element& t : all)
      if (const element to = target(t)) to.append(t);
    return;
  }
  for (const element& t : tiles(areas.groupArea)) areas.groupList.append(t);
  for (const element& t : tiles(areas.dataArea)) areas.measureList.append(t);
  std::vector<element> listed = tiles(areas.groupList);
  for (const element& t : tiles(areas.measureList)) listed.push_back(t);
  for (const element& t : listed) {
    const element to = target(t);
    if (to && (to == areas.groupArea || to == areas.dataArea)) to.append(t);
  }
}

}  // namespace sta_analysis
