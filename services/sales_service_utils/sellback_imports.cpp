/*
 * Marks checked sellbacks with a record flag and describes the sellback sheet import to the common
 * import run. For the import, SellbackImport fills a member with headings, target table, columns
 * and procedure, and AppendSellbackImportRow turns each sheet row into values for that table. Both
 * take their columns from SellbackColumns, so names and values stay in step. Flagging is separate:
 * it changes one row at a time and repaints it only after the change is stored.
 */
#include "services/sales_service_utils/sellback_imports.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/record_flag.h"
#include "services/list_import/import_entries.h"
#include "services/sales_service_utils/sellback_types.h"

namespace SalesServiceUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// This order is the contract between the column names given to the import and the values appended
// for each row. A column added here is picked up by both, but its sheet heading has to be added in
// SellbackImport.
const std::vector<std::string>& SellbackColumns() {
  // clang-format off
  static const std::vector<std::string> columns = {
      "SellbackNO", "NickName", "OrigTradeNO", "ShopName", "RegOperatorName", "RegTime", "GoodsTotalPay",
      "AllTotalPay", "AccountName", "RcvOperatorName", "RcvTime", "ChargeOperatorName", "ChargeTime",
      "SellbackRemark", "TheCause", "LogisticName", "RcvPostID", "WarehouseName", "SndTo", "Tel", "Province",
      "City", "Town", "Adr", "SpecBarCode", "SellCount", "SellPrice", "SellDis", "GoodsCost", "GoodsRemark"};
  // clang-format on
  return columns;
}

}  // namespace

// Each checked row is its own logged change, and the loop ends at the first one that is not done.
// With three rows checked and the second failing, the first stays flagged and painted and the
// third is not tried.
void SetSellbackFlag(int flagId, win::HWND owner, const htmlayout::dom::element& list) {
  const std::vector<htmlayout::dom::element> rows = list.select_all(L"tr:checked,tr[check=1]");
  if (rows.empty()) {
    ShowMessage(false, L"请选择要标记的记录", owner);
    if (owner) win::SetFocus(owner);
    return;
  }
  // Flag 0 has no record to look up, so its white background and its name are fixed here.
  std::wstring color = L"#ffffff", name = L"无";
  if (flagId != 0) {
    const RecordFlag flag = BasicTools::GetRecordFlag(flagId);
    color = flag.BgColor;
    name = flag.FlagName;
  }
  for (const htmlayout::dom::element& row : rows) {
    const int sellbackId = row.get_attribute_int(L"rec_id", 0);
    std::wstring refused;
    // The flag goes with its log line, which a lost reply is read back from.
    const change_outcome::Told told = change_outcome::RunLoggedChange(
        owner, "sellback flag", "g_sellback_log",
        [&] {
          ExecuteSql("sellback__update_sellbackflag", {flagId, sellbackId});
          // A log line that could not be written is raised as an error, so the change does not
          // count as done without it.
          if (!InsertSellbackLog(sellbackId, L"修改标记为：" + name)) throw std::runtime_error("sellback log");
          change_outcome::NoteLogRow();
          return std::wstring();
        },
        {L"标记已设置", L"网络中断，标记未设置，已重新连接，请重试", L"网络错误，请重试"}, refused);
    // When the outcome is unknown the page cannot tell which flag the row has, so the list is
    // loaded again. The return that follows keeps the loop from touching row elements of the old
    // list.
    if (told == change_outcome::Told::kUnknown) list.xcall("refresh", {});
    if (told != change_outcome::Told::kDone) return;
    row.set_style_attribute(L"background-color", color.c_str());
    row.set_attribute(L"title", std::wstring_view(name));
    row.set_attribute(L"data-FlagID", std::wstring_view(std::to_wstring(flagId)));
  }
}

void AppendSellbackImportRow(ImportRunContext& c, const ImportRow& row) {
  db::SqlValues values;
  values.reserve(SellbackColumns().size());
  for (const std::string& column : SellbackColumns())
    values.emplace_back(Cell(row, qv::Utf8ToWide(column).c_str()));
  // The first argument joins the two key fields: sellback TH01 with code A5 gives "TH01***A5***".
  // They are the same fields, in the same order, as the first two captions in SellbackImport.
  c.Accept(Cell(row, L"SellbackNO") + L"***" + Cell(row, L"SpecBarCode") + L"***", std::move(values));
}

// Sheets may come with either of two heading sets; 退货单号 and 单据编号, for instance, both lead to
// SellbackNO. When two rows hit the same unique key of the import table, counts 2 and 3 leave one
// row with 5, and its other columns keep the first row's values.
ImportMember SellbackImport() {
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(
      L"(SellbackNO,退货单号)(NickName,客户网名)(OrigTradeNO,关联订单编号)(ShopName,店铺名称)(RegOperatorName,登记人)"
      L"(RegTime,登记时间)(AllTotalPay,退款总额)(AccountName,退款账户)(RcvOperatorName,入库人)(RcvTime,入库时间)"
      L"(ChargeOperatorName,结算人)(ChargeTime,结算时间)(SellbackRemark,备注)(TheCause,退货原因)"
      L"(LogisticName,货运公司)(RcvPostID,物流单号)(WarehouseName,仓库)(SndTo,姓名)(Tel,电话)(Province,省)(City,市)"
      L"(Town,县)(Adr,地址)(SpecBarCode,商家编码)(SellCount,数量)(SellPrice,单价)(SellDis,折扣)(GoodsCost,成本)"
      L"(GoodsRemark,货品备注)",
      L"(SellbackNO,单据编号)(NickName,会员名称)(OrigTradeNO,来源单号)(ShopName,店铺名称)(RegOperatorName,业务员)"
      L"(RegTime,业务日期)(AllTotalPay,退款总额)(AccountName,退款账户)(RcvOperatorName,入库人)(RcvTime,入库日期)"
      L"(ChargeOperatorName,结算人)(ChargeTime,结算时间)(SellbackRemark,备注)(TheCause,退货原因)"
      L"(LogisticName,退回物流公司名称)(RcvPostID,退回物流单号)(WarehouseName,仓库)(SndTo,收货人)(Tel,收货手机)"
      L"(Province,省)(City,市)(Town,县)(Adr,地址)(SpecBarCode,商家编码)(SellCount,数量)(SellPrice,实际金额)"
      L"(SellDis,折扣)(GoodsCost,商品成本价)(GoodsRemark,商品备注)");
  m.required = L"SellbackNO,SpecBarCode";
  m.captions = {L"退货单号", L"商家编码", L"错误信息"};
  m.table = "g_temp_import_sellback";
  m.columns = SellbackColumns();
  // A repeated (sellback, merchant code) adds its count to the row already there.
  m.form.suffix = " ON DUPLICATE KEY UPDATE SellCount=SellCount+VALUES(SellCount) ";
  m.appendRow = AppendSellbackImportRow;
  // The procedure hands back its text in the session variable @ErrorMsg, which belongs together
  // with the outputVariable setting.
  m.procedure = "call SP_IMPORT_SELLBACK (@ErrorMsg);";
  m.outputVariable = true;
  m.listReported = false;
  m.closeProgressLast = true;
  return m;
}

void ImportSellbacks(win::HWND owner) {
  ListImport::RunImport(owner, SellbackImport());
}

namespace {
// Registers the import during static initialisation, before any window can ask for it by kind.
const ListImport::ImportEntryRegistration kSellbacks(ListImport::kImportSellbacks, &ImportSellbacks);
}  // namespace

}  // namespace SalesServiceUtils
