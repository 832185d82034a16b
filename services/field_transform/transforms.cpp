/*
 * Turns raw cell values of list rows into display text: codes become words from fixed tables, ids
 * become names from the cached maps of map_value.cpp, and counts, money and phone numbers are
 * reformatted or masked. RegisterTransforms hands the functions to the registry under their names,
 * some with a second form that writes into a given string. A transform receives the value, the
 * column name, the row and a state slot that lives through one fill. A call with a null column
 * closes the fill, and whoever keeps something in the slot must release it there.
 */
#include "services/field_transform/transforms.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <span>
#include <string_view>

#include "app/entry/startup_steps.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "services/api_utils/stock_sync_mode.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/record_flag.h"
#include "services/basic_tools/text_tools.h"
#include "services/field_transform/interface_types.h"
#include "services/field_transform/map_value.h"
#include "widgets/rows/transform_row.h"

namespace FieldTransform {

namespace {

// A code's text. A null text marks a code whose meaning is known but whose
// display text was never settled: such cells show their raw value.
struct CodeText {
  int code;
  // An L"" text is not the same as a null one: code 16 of kMoneyOperationType has L"" and shows an
  // empty cell, while a null text would show the stored number.
  const wchar_t* text;
};

// What a code missing from a table shows.
enum class Unknown { kEmpty, kRaw };

// Constructing a std::wstring from a null pointer is undefined, so a null value is turned into an
// empty string first.
std::wstring Raw(const wchar_t* value) {
  return value ? value : L"";
}

// Writer form of Raw. The null check is needed because assign would read through the pointer.
void AssignRaw(const wchar_t* value, std::wstring& out) {
  if (value)
    out.assign(value);
  else
    out.clear();
}

// Searches the table from front to back by code, not by position, so tables may have gaps,
// negative codes and any order; if a code stood twice, the first entry would win. The value goes
// through ReadCellCode, so "5.0" finds code 5, and an empty or non-numeric text finds code 0.
void LookupInto(std::span<const CodeText> table, Unknown unknown, const wchar_t* value, std::wstring& out) {
  const int code = ReadCellCode(value);
  for (const CodeText& e : table) {
    if (e.code == code) {
      if (e.text)
        out.assign(e.text);
      else
        AssignRaw(value, out);
      // A matched code ends the search even when its text is null or empty, so the rule for
      // unknown codes below never applies to a code the table lists.
      return;
    }
  }
  // With kRaw a code outside the table stays visible: shoptype "6" shows "6". With kEmpty it
  // vanishes: trade_status "3" shows an empty cell.
  if (unknown == Unknown::kRaw)
    AssignRaw(value, out);
  else
    out.clear();
}

// By-value form of LookupInto for transforms that choose their table at run time, such as
// OuterTradeStatus and GiftSetting.
std::wstring Lookup(std::span<const CodeText> table, Unknown unknown, const wchar_t* value) {
  std::wstring out;
  LookupInto(table, unknown, value, out);
  return out;
}

// The registered form of a writer: the text as a string of its own.
template <FieldTransformIntoFn Into>
std::wstring ByValue(const wchar_t* value, const char* column, int type, TransformRowRecord* row, int controlKind,
                     wchar_t** state) {
  // The state slot is passed through unchanged, so a transform that keeps a map behaves the same
  // in both forms, including the release when column is null.
  std::wstring out;
  Into(value, column, type, row, controlKind, state, out);
  return out;
}

// One registered function per table: the registry holds plain function pointers.
template <const auto& Table, Unknown U = Unknown::kEmpty>
void TableTransformInto(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**,
                        std::wstring& out) {
  // The closing call with a null column needs no release here, because table transforms put
  // nothing in the state slot; it just leaves the output empty.
  if (!value || !column) {
    out.clear();
    return;
  }
  LookupInto(Table, U, value, out);
}

// Tables whose empty cell stays empty; text that is no number still reads as code 0.
template <const auto& Table>
void TableTransformEmptyKeptInto(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                                 wchar_t**, std::wstring& out) {
  // Without the test for an empty text, "" would read as code 0 and outerstockorder_status would
  // show 待审核 for a cell that holds nothing. In TableTransformInto this is what happens: an empty
  // trade_status cell shows the text of code 0.
  if (!value || !column || !*value) {
    out.clear();
    return;
  }
  LookupInto(Table, Unknown::kEmpty, value, out);
}

// Codes whose texts were never settled: the stored value, so no code is hidden.
std::wstring RawTransform(const wchar_t* value, const char*, int, TransformRowRecord*, int, wchar_t**) {
  return Raw(value);
}

// ---- Code tables ---------------------------------------------------------------

// Shipped (8) and consignment-shipped (9) orders by the names the state filters give them.
constexpr CodeText kTradeStatus[] = {{0, L"已取消"}, {1, L"预订单"},    {2, L"待审核"},
                                     {4, L"待结算"}, {5, L"待发货"},    {8, L"发货在途"},
                                     {9, L"供销"},   {10, L"委外发货"}, {11, L"已完成"}};
constexpr CodeText kTradeType[] = {{1, L"零售业务"}, {2, L"批发业务"}, {3, L"现款销售"}, {4, L"售后换货"}};
constexpr CodeText kTradeFrom[] = {
    {1, L"API抓单"}, {2, L"手工新建"}, {3, L"现款销售"}, {4, L"Excel导入"}, {5, L"售后建单"}};
constexpr CodeText kChargeType[] = {{1, L"担保交易"}, {2, L"银行收款"},   {3, L"现金收款"},
                                    {4, L"货到付款"}, {5, L"欠款记应收"}, {6, L"客户预存款"}};
constexpr CodeText kConfirmStatus[] = {{0, L"未到账"}, {1, L"部分到账"}, {2, L"全部到账"}};
constexpr CodeText kMoneyCustomerType[] = {{1, L"供货商"},   {2, L"客户"},     {3, L"物流公司"},
                                           {4, L"内部员工"}, {5, L"其它单位"}, {6, L"分销商"}};
constexpr CodeText kMoneyOperationType[] = {
    {1, L"销售发货"},      {2, L"采购收货"},          {3, L"销售退货"},      {4, L"采购退货"},
    {5, L"冲销"},          {6, L"内部转账-转出"},     {7, L"期初建帐"},      {8, L"其它收支"},
    {9, L"内部转账-转入"}, {10, L"货运公司邮资结算"}, {11, L"货到付款结算"}, {12, L"原始单对账"},
    {13, L"材料加工"},     {14, L"原始单其它费用"},   {15, L"盘点盈余"},     {16, L""},
    {17, L"分销商充值"},   {18, L"分销商结算"}};
constexpr CodeText kMoneyInOutType[] = {{1, L"收应收款"}, {2, L"收预收款"}, {3, L"其它收入"},
                                        {4, L"付应付款"}, {5, L"付预付款"}, {6, L"其它支出"}};
constexpr CodeText kMoneyCheckStatus[] = {{0, L"待审核"}, {1, L"已审核"}, {2, L"已取消"}, {3, L"已核销"}};
constexpr CodeText kArrivalOrderStatus[] = {{0, L"待审核"}, {1, L"待结算"}, {2, L"已完成"}, {3, L"已取消"}};
constexpr CodeText kSellbackStatus[] = {{0, L"待收货"},         {1, L"待结算"},         {2, L"被取消"},
                                      {3, L"已完成"},         {4, L"退换单待审核"},   {5, L"退货入库待审核"},
                                      {6, L"递交失败"},       {7, L"递交中"},         {8, L"接单失败"},
                                      {9, L"已接单"},         {10, L"部分入库"},      {11, L"已中止"}};
constexpr CodeText kCommentLevel[] = {{1, L"中评"}, {2, L"差评"}};
constexpr CodeText kCommentCaseStatus[] = {{0, L"待处理"}, {1, L"处理中"}, {2, L"修改成功"}, {3, L"修改失败"}};
constexpr CodeText kMoneySettleStatus[] = {{0, L"待结算"}, {1, L"已结算"}, {2, L"已取消"}, {3, L"已核销"}};
constexpr CodeText kMoneyAgentStatus[] = {{0, L"待对账"}, {1, L"已对账"}, {2, L"已取消"}, {3, L"已核销"}};
constexpr CodeText kMoneyBillType[] = {{1, L"担保交易单"}, {2, L"货到付款单"}, {3, L"应收应付单"},
                                       {4, L"往来对冲单"}, {5, L"收支单"},     {6, L"日志"},
                                       {7, L"邮资结算单"}};
constexpr CodeText kMoneyLogResult[] = {{-1, L"未知"}, {0, L"成功"}, {1, L"失败"}};
constexpr CodeText kMoneyStatusAlipay[] = {{0, L"待对账"}, {1, L"对账成功"}, {2, L"对账失败"}};
constexpr CodeText kMoneyPlatformType[] = {{1, L"支付宝"}};
// How a due was settled against: an offset, or advance money used for a receivable or a payable.
constexpr CodeText kMoneyWriteOffType[] = {{1, L"往来对冲"}, {2, L"冲销应收"}, {3, L"冲销应付"}};
// Shared by outersystrade_status, logistic_status and stockin_push, so a changed text shows in the
// columns of all three.
constexpr CodeText kPushStatus[] = {
    {0, L"待推送"}, {1, L"推送失败"}, {2, L"推送成功"}, {3, L"手动设置推送成功"}};
constexpr CodeText kClassCondition[] = {{1, L"并且"}, {2, L"或者"}};
constexpr CodeText kGoodsType[] = {{1, L"相同"}, {2, L"不同"}};
constexpr CodeText kFrequencyType[] = {{0, L"按指定日期发货"}, {1, L"按指定周期发货"}};
constexpr CodeText kPlatformTradeStatus[] = {{0, L"待付款"}, {1, L"已关闭"},     {2, L"待递交"},
                                             {4, L"已递交"}, {5, L"已发货"},     {6, L"已签收"},
                                             {7, L"已完成"}, {10, L"已关闭(10)"}};
// Here 1 is failure and 2 is success, while kInterfaceTradeSynStatus has them the other way round.
// The two tables look alike but must not be merged or swapped.
constexpr CodeText kTradeSynStatus[] = {{0, L"未同步"}, {1, L"同步失败"}, {2, L"同步成功"}};
constexpr CodeText kInterfaceTradeSynStatus[] = {
    {0, L"未同步"}, {1, L"同步成功"}, {2, L"同步失败"}, {3, L"取消同步"}};
constexpr CodeText kTradeDownWay[] = {{1, L"指定原始单号"}, {2, L"指定时间段"}, {3, L"指定用户昵称"}};
constexpr CodeText kTradePayStatus[] = {{0, L"未付款"}, {1, L"已付款"}};
// The single entry is code 0, so an empty or non-numeric cell also shows 订单数据, and a non-zero code
// shows nothing.
constexpr CodeText kHistoryType[] = {{0, L"订单数据"}};
constexpr CodeText kRefundStatus[] = {{0, L"买家申请退款,等待卖家同意"},
                                      {1, L"卖家同意退款,等待买家退货"},
                                      {2, L"买家退货,等待卖家确认收货"},
                                      {3, L"卖家拒绝退款"},
                                      {4, L"退款关闭"},
                                      {5, L"退款成功"}};
constexpr CodeText kRefundTradeStatus[] = {
    {0, L"未创建支付宝交易"}, {1, L"等待买家付款"}, {2, L"等待卖家发货"}, {3, L"等待买家确认收货"},
    {4, L"买家已签收"},       {5, L"交易成功"},     {6, L"交易关闭"},     {7, L"未付款"}};
constexpr CodeText kRefundGoodsStatus[] = {{0, L"买家未收到货"}, {1, L"买家已收到货"}, {2, L"买家已退货"}};
// Codes 1 and 2 have the same text, so the shown word cannot be turned back into one stored code.
constexpr CodeText kLogisticsNoStatus[] = {{0, L"待使用"},   {1, L"已使用"},     {2, L"已使用"},
                                           {3, L"使用异常"}, {4, L"回收失败"},   {5, L"待回收"},
                                           {6, L"已回收"},   {7, L"发货后取消"}, {8, L"手工作废"}};
constexpr CodeText kLogisticPostStatus[] = {{0, L"待查询"}, {1, L"已取件"}, {2, L"在途中"},
                                            {3, L"已签收"}, {4, L"问题件"}, {5, L"待取件"},
                                            {6, L"待派件"}, {7, L"已处理"}, {99, L"推送失败"}};
// Only these platforms' names are settled; the other ShopType codes show as stored.
constexpr CodeText kShopType[] = {{1, L"淘宝网"}, {2, L"淘宝分销"}, {3, L"京东商城"}, {4, L"拍拍网"},
                                  {5, L"亚马逊"}, {7, L"当当网"},   {15, L"易迅"},    {39, L"拼多多"},
                                  {71, L"贝壳优品"}};
constexpr CodeText kGoodsValidStatus[] = {{0, L"无效"}, {1, L"部分有效"}, {2, L"有效"}};
constexpr CodeText kSpecValidStatus[] = {{0, L"无效"}, {1, L"有效"}};
constexpr CodeText kUcodeStatus[] = {
    {0, L"已作废"}, {1, L"待打印"}, {2, L"待验货"}, {3, L"待发货"}, {4, L"已发货"}};
constexpr CodeText kUcodeArriveStatus[] = {{0, L"未登记"}, {1, L"已登记"}};
constexpr CodeText kOuterTradeType[] = {{0, L"物流宝"}, {1, L"科捷"},     {2, L"物流宝"}, {3, L"顺丰"},
                                        {4, L"FBP"},    {5, L"京东仓储"}, {6, L""},       {7, L"GSM仓储"},
                                        {8, L""},       {9, L"奇门仓储"}};
constexpr CodeText kHgOrderStatus[] = {{0, L"待认证确认"},   {1, L"认证失败"},     {2, L"订单待推送"},
                                       {3, L"订单推送失败"}, {4, L"支付单待推送"}, {5, L"支付单推送失败"},
                                       {6, L"运单待推送"},   {7, L"运单推送失败"}, {8, L"推送成功"},
                                       {9, L"海关验证失败"}, {10, L"已关闭"}};
constexpr CodeText kHgSpecMatchStatus[] = {
    {0, L"未申报"}, {1, L"待审批"}, {2, L"审批通过"}, {3, L"审批不通过"}, {9, L"已锁定"}};
constexpr CodeText kHgOrderFrom[] = {
    {0, L"自建网站"},    {1, L"淘宝"},      {2, L"天猫"},      {3, L"天猫国际"},    {4, L"善融商务"},
    {5, L"1号店"},       {6, L"苏宁易购"},  {7, L"宁波保税"},  {8, L"洋码头"},      {9, L"顺丰嘿客"},
    {12, L"唯品会平台"}, {18, L"京东国际"}, {1003, L"贝贝网"}, {1050, L"蜜芽宝贝"}, {1134, L"拼多多"}};
constexpr CodeText kHgRegStatus[] = {{0, L"未认证"}, {1, L"认证通过"}, {2, L"认证未通过"}};
constexpr CodeText kSnStatus[] = {{0, L"未使用"}, {1, L"已使用"}};
constexpr CodeText kOuterSnStatus[] = {
    {0, L"采购待入库"}, {1, L"待使用"}, {2, L"销售待出库"}, {3, L"退货待入库"}, {4, L"已发货"},
    {5, L"已破损"},     {6, L"已返厂"}, {7, L"已丢失"},     {8, L"已取消"},     {9, L"待处理"}};
constexpr CodeText kOuterSnType[] = {{1, L"采购单"}, {2, L"订单"}, {3, L"退货单"}, {4, L"返厂丢失单"}};
// No and yes are 1 and 2 here, unlike kPurchaseReturnFlag, where they are 0 and 1. An empty cell
// reads as 0 and so stays empty.
constexpr CodeText kBarcodeType[] = {{1, L"否"}, {2, L"是"}};
constexpr CodeText kWhAlarm[] = {
    {0, L"不刷新警戒库存"}, {1, L"按最近销售增长率刷新"}, {2, L"按去年同期销售增长率刷新"}};
constexpr CodeText kStockinStatus[] = {{-1, L"已取消"}, {0, L"未审核"},   {1, L"已审核"},  {2, L"已推送"},
                                       {3, L"已接单"},  {4, L"推送失败"}, {5, L"接单失败"}};
constexpr CodeText kStockoutStatus[] = {{-1, L"已取消"},  {0, L"未审核"}, {1, L"已审核"},
                                        {2, L"已推送"},   {3, L"已接单"}, {4, L"推送失败"},
                                        {5, L"接单失败"}, {6, L"待推送"}, {7, L"已中止"}};
constexpr CodeText kStockinOperType[] = {{0, L"其它入库"},     {1, L"采购入库"}, {2, L"调拨入库"},
                                         {3, L"退换入库"},     {4, L"加工入库"}, {5, L"盘点入库"},
                                         {6, L"外部接口推送"}, {7, L"保修入库"}};
// The numbering does not mirror kStockinOperType: processing is 4 for goods coming in but 5 for
// goods going out, and 3 has no outgoing entry. The direction must be known before a code is
// looked up.
constexpr CodeText kStockoutOperType[] = {{0, L"其它出库"},     {1, L"销售出库"}, {2, L"调拨出库"},
                                          {4, L"采购退货出库"}, {5, L"加工出库"}, {6, L"外部接口推送"},
                                          {7, L"保修出库"},     {8, L"返厂"},     {9, L"丢失"}};
constexpr CodeText kPdStatus[] = {{-1, L"已取消"}, {0, L"未盘点"}, {1, L"已盘点"}};
constexpr CodeText kTransferStatus[] = {{-1, L"已取消"},  {0, L"待审核"},   {1, L"待出库"},   {2, L"待入库"},
                                        {3, L"已完成"},   {4, L"正在递交"}, {5, L"接单失败"}, {6, L"已接单"},
                                        {7, L"过账完成"}, {8, L"部分入库"}};
constexpr CodeText kPurchaseOrderStatus[] = {
    {0, L"待审核"}, {1, L"执行中"},   {2, L"被取消"},   {3, L"部分到货"}, {4, L"已到货"}, {5, L"已完成"},
    {6, L"被中止"}, {7, L"递交失败"}, {8, L"接单失败"}, {9, L"已接单"},   {10, L"递交中"}};
constexpr CodeText kPurchaseStockinStatus[] = {{0, L"未入库"}, {1, L"部分入库"}, {2, L"已入库"}};
constexpr CodeText kPurchaseReturnStatus[] = {{0, L"待执行"}, {1, L"被取消"}, {2, L"已完成"}};
constexpr CodeText kPurchaseReturnFlag[] = {{0, L"否"}, {1, L"是"}};
// Close to kOuterTradeType but not interchangeable: code 0 is an ordinary warehouse here and 物流宝
// there, and -1, 8 and 10 have texts only in this table.
constexpr CodeText kWarehouseType[] = {{-1, L"残次品库"},        {0, L"普通仓库"}, {1, L"科捷仓库"},
                                       {2, L"物流宝仓库"},       {3, L"顺丰仓库"}, {4, L"FBP仓库"},
                                       {5, L"京东仓储"},         {6, L""},         {7, L"GSM仓储"},
                                       {8, L"跨境购仓库(宁波)"}, {9, L"奇门仓储"}, {10, L"期货仓库"}};
// Registered through CodeEmptyKept, as are the four outer stock tables that follow, because each
// gives code 0 a real text that an empty cell must not show.
constexpr CodeText kOuterStockOrderStatus[] = {
    {0, L"待审核"}, {1, L"待递交"}, {2, L"已递交"},   {3, L"递交失败"}, {4, L"取消失败"},
    {5, L"打印"},   {6, L"拣货"},   {7, L"复核"},     {8, L"打包"},     {9, L"称重"},
    {10, L"提货"},  {11, L"其他状态"}, {12, L"已取消"}, {13, L"已完成"}, {14, L"部分执行"}};
constexpr CodeText kOuterStockOrderType[] = {{0, L"出库"}, {1, L"入库"}};
constexpr CodeText kOuterStockOrderSubType[] = {{0, L"其他"}, {1, L"调拨"}};
constexpr CodeText kOuterStockOrderStockStatus[] = {{0, L"未完成"}, {1, L"部分执行"}, {2, L"已完成"}};
constexpr CodeText kOuterStockInferior[] = {{0, L"正品"}, {1, L"次品"}};
constexpr CodeText kFaultSource[] = {
    {0, L"销售订单"}, {1, L"采购订单"}, {2, L"售后事务"}, {3, L"售后退换"}, {4, L"盘点单"}};
constexpr CodeText kRepairStatus[] = {{0, L"待审核"}, {1, L"待入库"}, {2, L"待处理"},
                                     {3, L"待发货"}, {4, L"已完成"}, {5, L"已取消"}};
constexpr CodeText kRepairFromType[] = {{0, L"用户邮寄"}, {1, L"用户送修"}, {2, L"顺丰取货"}};
constexpr CodeText kRepairHandleStatus[] = {{0, L"正常"}, {1, L"已撤销"}};
constexpr CodeText kServicesCaseStatus[] = {{0, L"处理中"}, {1, L"待关闭"}, {2, L"已完成"}, {3, L"被取消"}};
constexpr CodeText kDistriBalanceStatus[] = {{0, L"未结算"}, {1, L"已结算"}};
// There is no entry for 0, so a stored 0 shows an empty cell, whereas kDistriBalanceStatus shows
// 未结算 for it.
constexpr CodeText kDistriBalanceOrderStatus[] = {{-1, L"已取消"}, {1, L"已结算"}};
constexpr CodeText kDistriBalanceIoType[] = {{0, L"减少"}, {1, L"增加"}};
constexpr CodeText kBlackStatus[] = {{0, L"正常客户"}, {1, L"可疑客户"}, {2, L"黑名单客户"}};
constexpr CodeText kStockLock[] = {{0, L"未锁定"}, {1, L"已锁定"}};
constexpr CodeText kBProduct[] = {{0, L"原料"}, {1, L"成品"}};
// The texts of CrmUtils::SmsTypeText.
constexpr CodeText kSmsType[] = {
    {1, L"新建订单"},   {2, L"订单审核"},   {3, L"订单发货出库"}, {4, L"退货入库"},   {5, L"换货订单发货"},
    {6, L"营销任务"},   {7, L"联系客户"},   {8, L"登录短信验证"}, {9, L"订单通知"},   {10, L"Excel导入"},
    {11, L"催未付款"},  {12, L"保修单审核"}, {13, L"保修单入库"},  {14, L"保修单发货"}, {15, L"退换单审核"},
    {16, L"通知推送"},  {17, L"快递在途"},   {18, L"快递签收"},    {19, L"快递问题件"}};
constexpr CodeText kMarketingType[] = {{1, L"邮件营销"}, {2, L"短信营销"}};
// Codes 1 to 4 name outer systems whose names were never settled.
std::wstring InterfaceTypeTransform(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                                   wchar_t**) {
  if (!value || !column) return {};
  return interface_types::Caption(ReadCellCode(value));
}

// One line of the registry. A null into means that the transform has just its by-value form, and
// RegisterTransforms then registers no writer for it.
struct Registration {
  const char* name;
  FieldTransformFn fn;
  FieldTransformIntoFn into = nullptr;  // its writer into a list's buffer
};

// A code table's transform: its writer and the writer's by-value form.
template <const auto& Table, Unknown U = Unknown::kEmpty>
constexpr Registration Code(const char* name) {
  // Both pointers are built from the same Table and U, so the two forms cannot give different
  // texts for one cell. The table is a template argument by reference, which is why the tables
  // have to be constants with static storage.
  return {name, &ByValue<&TableTransformInto<Table, U>>, &TableTransformInto<Table, U>};
}
template <const auto& Table>
constexpr Registration CodeEmptyKept(const char* name) {
  // Same pairing as Code, but with the writer that leaves empty cells empty. There is no Unknown
  // parameter: codes missing from these tables show empty.
  return {name, &ByValue<&TableTransformEmptyKeptInto<Table>>, &TableTransformEmptyKeptInto<Table>};
}

// Every code-to-text transform. Names the stored records use are spelt as stored.
constexpr Registration kCodeTransforms[] = {
    Code<kTradeStatus>("trade_status"),
    // The order lists' state column: the same names.
    Code<kTradeStatus>("trade_status2"),
    Code<kTradeType>("tradetype"),
    Code<kTradeFrom>("tradefrom"),
    Code<kChargeType>("trade_charge_type"),
    Code<kConfirmStatus>("trade_confirm_status"),
    Code<kMoneyCustomerType>("money_customertype"),
    Code<kMoneyOperationType>("money_operationtype"),
    Code<kMoneyInOutType>("money_inouttype"),
    Code<kMoneyCheckStatus>("money_curstatus_chk"),
    Code<kMoneySettleStatus>("money_curstatus_settle"),
    Code<kMoneyAgentStatus>("money_curstatus_alipay"),
    Code<kMoneyBillType>("money_log_billtype"),
    Code<kMoneyLogResult>("money_log_result"),
    Code<kMoneyStatusAlipay>("money_status_alipay"),
    Code<kMoneyPlatformType>("money_platform_type"),
    Code<kMoneyWriteOffType>("money_writeoff_type"),
    Code<kPushStatus>("outersystrade_status"),
    Code<kPushStatus>("logistic_status"),
    Code<kPushStatus>("stockin_push"),
    Code<kClassCondition>("classcondition"),
    Code<kGoodsType>("goodstype"),
    Code<kFrequencyType>("frequencytype"),
    Code<kPlatformTradeStatus>("trade_curstatus"),
    Code<kTradeSynStatus>("trade_synstatus"),
    Code<kInterfaceTradeSynStatus>("interface_trade_synstatus"),
    Code<kTradePayStatus>("trade_paystatus"),
    Code<kTradeDownWay>("TradeDown_way"),
    Code<kHistoryType>("history_type"),
    Code<kRefundStatus>("traderefund_status"),
    Code<kRefundTradeStatus>("traderefund_tradestatus"),
    Code<kRefundGoodsStatus>("traderefund_goodsstatus"),
    Code<kLogisticsNoStatus>("logisticsno_status"),
    Code<kLogisticPostStatus>("logistic_post_status"),
    Code<kShopType, Unknown::kRaw>("shoptype"),
    Code<kGoodsValidStatus>("goods_valid_status"),
    Code<kSpecValidStatus>("spec_valid_status"),
    Code<kUcodeStatus>("ucode_status"),
    Code<kUcodeArriveStatus>("ucode_arrive_status"),
    Code<kOuterTradeType>("outertrade_type"),
    Code<kHgOrderStatus>("trade_hg_orderstatus"),
    Code<kHgSpecMatchStatus>("trade_hg_specmatch_status"),
    Code<kHgOrderFrom>("trade_hg_orderfrom"),
    Code<kHgRegStatus>("trade_hg_customer_regstatus"),
    Code<kSnStatus>("sn_status"),
    Code<kOuterSnStatus>("outersn_status"),
    Code<kOuterSnType>("outersn_type"),
    Code<kBarcodeType>("barcode_type"),
    Code<kWhAlarm>("wh_alarm"),
    Code<kStockinStatus>("stockin_status"),
    Code<kStockoutStatus>("stockout_status"),
    Code<kStockinOperType>("stockin_opertype"),
    Code<kStockoutOperType>("stockout_opertype"),
    Code<kPdStatus>("pd_status"),
    Code<kTransferStatus>("transfer_status"),
    Code<kPurchaseOrderStatus>("pur_curstatus"),
    Code<kPurchaseStockinStatus>("pur_stockinstatus"),
    Code<kArrivalOrderStatus>("pur_aorder_curstatus"),
    Code<kSellbackStatus>("sellback_status"),
    Code<kCommentLevel>("comment_Level"),
    Code<kCommentCaseStatus>("CommentCase_Status"),
    Code<kPurchaseReturnStatus>("pur_return_curstatus"),
    Code<kPurchaseReturnFlag>("pur_return_flag"),
    Code<kWarehouseType>("warehouse_type"),
    Code<kFaultSource>("fault_source"),
    Code<kServicesCaseStatus>("servicescase_curstatus"),
    Code<kRepairStatus>("repair_status"),
    Code<kRepairFromType>("repair_fromtype"),
    Code<kRepairHandleStatus>("repair_handlestatus"),
    Code<kDistriBalanceStatus>("distri_balance_status"),
    Code<kDistriBalanceOrderStatus>("distri_balance_order_status"),
    Code<kDistriBalanceIoType>("distribalanceiotype"),
    Code<kBlackStatus>("bBlack_Status"),
    Code<kStockLock>("stock_lock"),
    {"interface_type", &InterfaceTypeTransform},
    Code<kBProduct>("bproduct"),
    Code<kSmsType>("sms_type"),
    Code<kMarketingType>("crm_marketingtype"),
    CodeEmptyKept<kOuterStockOrderStatus>("outerstockorder_status"),
    CodeEmptyKept<kOuterStockOrderType>("outerstockorder_type"),
    CodeEmptyKept<kOuterStockOrderSubType>("outerstockorder_subtype"),
    CodeEmptyKept<kOuterStockOrderStockStatus>("outerstockorder_stockstatus"),
    CodeEmptyKept<kOuterStockInferior>("outerstock_binferior"),
};

// Names whose display texts were never settled: they show the stored value.
constexpr const char* kRawTransforms[] = {
    "format_float2",
    "concat_day",
    "logistic_check",
    "customer_class",
    "trade_remarkflag",
    "gift_unuse_type",
    "trade_confirm_status",
    "processlog_status",
    "sms_status",
    "orig_trade_goodstype",
    "orig_trade_refundstatus",
    "orig_trade_goods_refundstatus",
};

// ---- Id-to-name transforms -----------------------------------------------------

struct MapSource {
  // GetMapValue finds a kept map by this name alone and uses the key just when it has to load. Two
  // sources with one mapName but different keys would therefore share whichever map was loaded
  // first, so each name must belong to one key.
  std::string_view mapName;  // measured once, not at every fill
  std::string_view key;
};

// Blocked entries stay in every map: old documents still name them.
constexpr MapSource kShops{"transform_common__get_shopname", "common__get_shopname_noblockup"};
constexpr MapSource kUsers{"transform_common__get_username", "common__get_userlist_alluser"};
constexpr MapSource kWarehouses{"transform_common__get_warehousename", "common__get_warehousename_noblockup"};
constexpr MapSource kLogistics{"transform_common__get_logisticname", "common__get_logisticname_noblockup"};
constexpr MapSource kGoodsClasses{"transform_common__get_classlist", "common__get_classlist"};
constexpr MapSource kGoodsBrands{"transform_common__get_brandlist", "common__get_brandlist"};
// Blocked accounts too: settled returns keep naming theirs.
constexpr MapSource kMoneyAccounts{"transform_common__get_accountname", "common__get_accountname_noblockup"};
constexpr MapSource kMemberLevels{"transform_cfg_member_level_name", "cfg_member_level_name"};

// Releases a slot made with new wchar_t[], as FlagTransform makes it. Setting the pointer back to
// null lets a repeated closing call do nothing and the next fill start fresh. A slot holding a
// MapSlot must go through FreeMapSlot instead.
void FreeSlot(wchar_t** state) {
  if (state && *state) {
    delete[] * state;
    *state = nullptr;
  }
}

// What an id column's slot keeps through one fill: the map its first cell took, or
// none when it could not be read. Cells ask the kept map, not the cache (a lock and
// a freshness check each); the closing call lets go of it, so the next fill sees a
// map refreshed or dropped meanwhile. A failed load is asked once per fill, not once
// per cell of a server that does not answer.
struct MapSlot {
  std::shared_ptr<const CMapValue> map;
};

// The slot is typed wchar_t* but really points to a MapSlot, so it is cast back before the delete;
// otherwise the shared_ptr inside would not be destroyed and its share of the map would never be
// given up.
void FreeMapSlot(wchar_t** state) {
  if (state && *state) {
    delete reinterpret_cast<MapSlot*>(*state);
    *state = nullptr;
  }
}

// The map of the fill, or null when it cannot be loaded. Without a slot (a single
// text) the cache is asked each time.
const CMapValue* LoadMap(const MapSource& source, wchar_t** state, std::shared_ptr<const CMapValue>& held) {
  // A filled slot answers at once, even when its map is null, and that null is how a failed load
  // is remembered. The source is not compared with the slot, so one slot must serve one source for
  // the whole fill.
  if (state && *state) return reinterpret_cast<MapSlot*>(*state)->map.get();
  std::shared_ptr<const CMapValue> map;
  try {
    // A load can raise, for instance when the database does not answer. The exception stops here
    // and map stays null, so the cells fall back to the stored ids instead of breaking the fill.
    map = GetMapValue(source.mapName, source.key);
  } catch (const std::exception&) {
  }
  // Without a slot nothing else owns the map, so it is moved to the caller's held. The returned
  // pointer is valid only while held lives, so the caller must declare held in a scope that covers
  // its use of the map.
  if (!state) {
    held = std::move(map);
    return held.get();
  }
  // The slot takes over the share of the map, and the state pointer owns the slot until
  // FreeMapSlot runs. A cache cleared in the meantime does not invalidate the map, since the slot
  // still holds it.
  auto* slot = new MapSlot{std::move(map)};
  *state = reinterpret_cast<wchar_t*>(slot);
  return slot->map.get();
}

// Tells a piece with an id from one without. ReadCellCode gives 0 for a text without digits, so in
// "5,,7" the empty middle piece would otherwise be looked up as id 0 and could add a name nobody
// stored.
bool HasDigit(std::wstring_view text) {
  for (wchar_t c : text)
    if (c >= L'0' && c <= L'9') return true;
  return false;
}

// "3,1,9" -> the names of 3 and 1 when 9 is unknown, joined by ","; pieces
// without digits and unknown ids are left out, so no comma leads or trails.
void NameListInto(const CMapValue& map, const wchar_t* value, std::wstring& out) {
  // The output is emptied before the value is read, so value must not point into out.
  out.clear();
  std::wstring_view rest(value);
  while (true) {
    const std::size_t comma = rest.find(L',');
    // read in place: the code stops at the comma, a piece copied per id cost a list's cells
    if (HasDigit(rest.substr(0, comma))) {
      // rest.data() is not cut at the comma, but ReadCellCode stops at the first character that is
      // no digit, and the text behind the view ends with a zero. For "3,1" it reads 3 at the first
      // step and 1 at the second.
      const std::wstring& name = map.GetValue(ReadCellCode(rest.data()));
      if (!name.empty()) {
        // The comma is added when a name is already there, not when a piece was read. With 3
        // unknown, "3,1" gives just the name of 1, without a leading comma.
        if (!out.empty()) out += L',';
        out += name;
      }
    }
    if (comma == std::wstring_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

// By-value form for GiftSetting and WarehouseNames, which have no buffer to write into. The value
// must not be null, because NameListInto builds a view from it.
std::wstring NameList(const CMapValue& map, const wchar_t* value) {
  std::wstring out;
  NameListInto(map, value, out);
  return out;
}

// An id to its name; an unknown id shows empty, an unreadable map the id itself.
template <const MapSource& S>
void IdTransformInto(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t** state,
                     std::wstring& out) {
  // The closing call is tested before the value, so the slot is released even if the value is null
  // as well. Testing the value first would return early and leave the MapSlot allocated.
  if (!column) {
    FreeMapSlot(state);
    out.clear();
    return;
  }
  if (!value) {
    out.clear();
    return;
  }
  // Declared outside LoadMap so that the map survives until the name has been copied into out when
  // there is no slot to hold it.
  std::shared_ptr<const CMapValue> held;
  const CMapValue* map = LoadMap(S, state, held);
  if (map)
    out.assign(map->GetValue(ReadCellCode(value)));
  else
    out.assign(value);
}

template <const MapSource& S>
void IdListTransformInto(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t** state,
                         std::wstring& out) {
  // Differs from IdTransformInto in the lookup alone: the value may be several ids separated by
  // commas. A single id works too, but an empty text gives an empty cell here, while
  // IdTransformInto looks it up as id 0.
  if (!column) {
    FreeMapSlot(state);
    out.clear();
    return;
  }
  if (!value) {
    out.clear();
    return;
  }
  std::shared_ptr<const CMapValue> held;
  const CMapValue* map = LoadMap(S, state, held);
  if (map)
    NameListInto(*map, value, out);
  else
    out.assign(value);
}

// Instantiated once for each source, so every id column gets a plain function pointer of its own
// without the source being passed at run time.
template <const MapSource& S>
constexpr FieldTransformFn IdTransform = &ByValue<&IdTransformInto<S>>;
template <const MapSource& S>
constexpr FieldTransformFn IdListTransform = &ByValue<&IdListTransformInto<S>>;

// An order's flag id to the flag's name: 0 and unknown ids show empty, as a flag set
// on the list does. Flags that cannot be read show the id, asked once per bind.
std::wstring FlagTransform(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                           wchar_t** state) {
  if (!column) {
    // This slot is the one-character array made below, not a MapSlot, hence FreeSlot.
    FreeSlot(state);
    return {};
  }
  if (!value) return {};
  const int id = ReadCellCode(value);
  // Checked before the failure mark, so rows without a flag stay empty even during a fill whose
  // flags cannot be read.
  if (id == 0) return {};
  // A filled slot means that an earlier cell of this fill failed to read the flags, so the id is
  // shown without asking again.
  if (state && *state) return Raw(value);
  try {
    return BasicTools::GetRecordFlag(id).FlagName;
  } catch (const std::exception&) {
    // The array's content is never read; a non-null pointer is the whole message. Successful
    // lookups leave the slot null, and without a slot the next cell asks again.
    if (state) *state = new wchar_t[1]{};
    return Raw(value);
  }
}

constexpr Registration kMapTransforms[] = {
    {"flag", &FlagTransform},
    {"shop", IdTransform<kShops>, &IdTransformInto<kShops>},
    {"users", IdTransform<kUsers>, &IdTransformInto<kUsers>},
    {"warehouse", IdListTransform<kWarehouses>, &IdListTransformInto<kWarehouses>},
    {"logistics", IdTransform<kLogistics>, &IdTransformInto<kLogistics>},
    {"goods_class", IdTransform<kGoodsClasses>, &IdTransformInto<kGoodsClasses>},
    {"goods_brand", IdTransform<kGoodsBrands>, &IdTransformInto<kGoodsBrands>},
    {"member_level", IdTransform<kMemberLevels>, &IdTransformInto<kMemberLevels>},
    {"moneyaccount", IdTransform<kMoneyAccounts>, &IdTransformInto<kMoneyAccounts>},
};

// ---- Transforms that read the row, the settings or the user ---------------------

// Another column of the row as a number, whatever type the statement gave it;
// 0 when it is missing, null or no number.
long long RowNumber(const char* name, const TransformRowRecord* row) {
  // The readers are tried in turn, and one that raises passes the column on to the next. The text
  // attempt goes through ReadCellCode, so a text such as "abc" ends there with 0 and never reaches
  // the decimal attempt. A decimal is rounded down: 2.7 gives 2.
  if (!row) return 0;
  try {
    return GetTransformRowInt(name, row);
  } catch (...) {
  }
  try {
    return GetTransformRowInt64(name, row);
  } catch (...) {
  }
  try {
    return ReadCellCode(GetTransformRowText(name, row).c_str());
  } catch (...) {
  }
  try {
    return GetTransformRowDecimal(name, row).Floor().ToInt();
  } catch (...) {
  }
  return 0;
}

// Counterpart of RowNumber for columns put into a sentence. The text is tried first so that a
// stored string is kept as written, then the numeric types. A column that none of them can read
// gives an empty string.
std::wstring RowText(const char* name, const TransformRowRecord* row) {
  if (!row) return {};
  try {
    return GetTransformRowText(name, row);
  } catch (...) {
  }
  try {
    return std::to_wstring(GetTransformRowInt(name, row));
  } catch (...) {
  }
  try {
    return std::to_wstring(GetTransformRowInt64(name, row));
  } catch (...) {
  }
  try {
    return GetTransformRowDecimal(name, row).ToWString(0);
  } catch (...) {
  }
  return {};
}

std::wstring TrimCount(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column || !*value) return {};
  return BasicTools::FormatGoodsCount(value);
}

// "12.500" -> "12.5", "3.000" -> "3"; texts without a point stay as they are.
std::wstring FormatFloat(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column) return {};
  std::wstring text(value);
  // The point must be there before zeros are removed, or "100" would shrink to "1". With a point,
  // "100.00" loses its two zeros and then the point, and the loop stops there, leaving "100".
  if (text.find(L'.') == std::wstring::npos) return text;
  while (!text.empty() && text.back() == L'0') text.pop_back();
  if (!text.empty() && text.back() == L'.') text.pop_back();
  return text;
}

std::wstring ToBigMoney(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column) return {};
  std::string narrow;
  for (const wchar_t* p = value; *p; ++p) {
    // Money is parsed from narrow text, and a character above 0x7f would be damaged by the cast to
    // char. Such a value, full-width digits for example, gives an empty cell instead of a wrong
    // amount.
    if (*p > 0x7f) return {};
    narrow += static_cast<char>(*p);
  }
  const std::size_t first = narrow.find_first_not_of(" \t\r\n");
  // A blank text must leave here: substr with npos as its start would raise, and this happens
  // outside the try block below.
  if (first == std::string::npos) return {};
  // The length is last minus first plus one: in " 12.50 " the first kept character is at 1 and the
  // last at 5, so five characters remain, "12.50".
  narrow = narrow.substr(first, narrow.find_last_not_of(" \t\r\n") - first + 1);
  try {
    return BasicTools::ToChineseMoney(decimal::Parse(narrow));
  } catch (...) {
    return {};
  }
}

std::wstring SendFrequency(const wchar_t* value, const char* column, int, TransformRowRecord* row, int,
                           wchar_t**) {
  // Without a row the rule cannot be put together, so the cell's own value is shown. With a row
  // the value is ignored and the text comes from the other columns.
  if (!column || !row) return value ? value : L"";
  // FrequencyType 1 with Frequency 7 gives 每7天; FrequencyType 0 with SendDate 15 gives 每月15日.
  // RowNumber returns 0 for a missing or unreadable type, so such a row takes the monthly form.
  if (RowNumber("FrequencyType", row) != 0) return L"每" + RowText("Frequency", row) + L"天";
  return L"每月" + RowText("SendDate", row) + L"日";
}

std::wstring SynMode(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column) return {};
  const int mode = ReadCellCode(value);
  // Modes outside 1 to 5 show empty and never reach GetStockSyncModeName. This includes 0, which
  // an empty or non-numeric cell reads as.
  return mode >= 1 && mode <= 5 ? ApiUtils::GetStockSyncModeName(mode) : std::wstring();
}

// The outer state's names depend on the kind of outer system in the row.
constexpr CodeText kOuterWlb[] = {{0, L"待递交"},   {1, L"递交失败"},         {2, L"撤销成功"},
                                  {3, L"撤销失败"}, {4, L"待发货"},           {5, L"发货失败"},
                                  {6, L"已发货"},   {7, L"获取物流单号成功"}, {8, L"获取物流单号失败"},
                                  {9, L""},         {10, L"等待发货"}};
constexpr CodeText kOuterSf[] = {{0, L"待递交"},    {1, L"生效"},      {2, L"待确认"},   {3, L"已确认"},
                                 {4, L"已下发"},    {5, L"拣货完成"},  {6, L"包装完成"}, {7, L"装车完成"},
                                 {8, L"封车完成"},  {9, L"发货确认"},  {10, L"待发货"},  {11, L"取消中"},
                                 {12, L"递交失败"}, {13, L"取消失败"}, {14, L"已取消"}};
constexpr CodeText kOuterFbp[] = {{10, L"等待发货"}};
constexpr CodeText kOuterJd[] = {{0, L"待递交"},   {1, L"递交失败"}, {2, L"订单初始化"}, {3, L"任务已分配"},
                                 {4, L"拣货下架"}, {5, L"扫描确认"}, {6, L"货品已打包"}, {7, L"交接发货"}};
constexpr CodeText kOuterGsm[] = {{0, L"待递交"}, {1, L"待发货"}};
constexpr CodeText kOuterQimen[] = {{0, L"待递交"},   {1, L"已接单"}, {2, L"拒绝接单"}, {3, L"取消成功"},
                                    {4, L"取消失败"}, {5, L"异常"},   {6, L"完成"},     {7, L"打印"},
                                    {8, L"拣货"},     {9, L"复核"},   {10, L"打包"},    {11, L"称重"},
                                    {12, L"其他状态"}};
constexpr CodeText kOuterFutures[] = {{0, L"待验货"}, {1, L""}, {2, L"待发货"}, {3, L""}};
// Every other kind (科捷 among them) shares one list of states.
constexpr CodeText kOuterOther[] = {{-1, L"正在递交"}, {0, L"待递交"}, {1, L"已递交"}, {2, L"已打印"},
                                    {3, L"已拣货"},    {4, L"已复核"}, {5, L"已开发票"}, {6, L"已扫描"},
                                    {7, L"已打包"},    {8, L"已发货"}, {9, L"递交失败"}, {10, L"待发货"}};

std::wstring OuterTradeStatus(const wchar_t* value, const char* column, int, TransformRowRecord* row, int,
                              wchar_t**) {
  if (!value || !column) return {};
  std::span<const CodeText> table;
  // The same state number means different things for each kind: 4 is 待发货 for kind 2, 已下发 for kind
  // 3 and 取消失败 for kind 9. A new kind with its own states needs a case here, or it will show the
  // shared list.
  switch (RowNumber("OuterTradeType", row)) {
    case 2:
      table = kOuterWlb;
      break;
    case 3:
      table = kOuterSf;
      break;
    case 4:
      table = kOuterFbp;
      break;
    case 5:
      table = kOuterJd;
      break;
    case 7:
      table = kOuterGsm;
      break;
    case 9:
      table = kOuterQimen;
      break;
    case 10:
      table = kOuterFutures;
      break;
    // RowNumber gives 0 when the row or the column is missing, so those cells are read with the
    // shared list as well.
    default:
      table = kOuterOther;
      break;
  }
  return Lookup(table, Unknown::kEmpty, value);
}

constexpr CodeText kGiftTimeClass[] = {{0, L"付款时间"}, {1, L"拍单时间"}, {2, L"登记时间"}};
constexpr CodeText kGiftMoneyType[] = {
    {1, L"货款总额"}, {2, L"实收合计（包含邮费）"}, {3, L"实收合计（去除邮费）"}, {4, L"按分类"},
    {5, L"按品牌"},   {6, L"按分类(拆分前)"},       {7, L"按品牌(拆分前)"}};
constexpr CodeText kGiftCountType[] = {{1, L"订单货品总数"},         {2, L"指定货品数量"},
                                       {3, L"指定分类数量"},         {4, L"指定品牌数量"},
                                       {5, L"指定分类数量(拆分前)"}, {6, L"指定品牌数量(拆分前)"},
                                       {7, L"指定平台货品编号"},     {8, L"指定平台货品ID"}};
constexpr CodeText kGiftPriority[] = {{0, L"零级"}, {1, L"一级"}, {2, L"二级"}, {3, L"三级"}, {4, L"四级"}};

// Compares without regard to ASCII case. The loop stops at the end of the shorter name, and the
// last comparison is true only if both ended there: "Time" against "TimeClass" compares the zero
// with 'C' and fails. The casts to unsigned char are needed because tolower is undefined for
// negative values other than EOF.
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// One transform for every column of a gift rule: it tells them apart by name.
std::wstring GiftSetting(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                         wchar_t** state) {
  if (!column) {
    FreeMapSlot(state);  // only the shops' column keeps a slot
    return {};
  }
  if (!value) return {};
  if (SameName(column, "TimeClass")) return Lookup(kGiftTimeClass, Unknown::kEmpty, value);
  if (SameName(column, "MoneyType")) return Lookup(kGiftMoneyType, Unknown::kEmpty, value);
  if (SameName(column, "CountType")) return Lookup(kGiftCountType, Unknown::kEmpty, value);
  if (SameName(column, "Priority")) return Lookup(kGiftPriority, Unknown::kEmpty, value);
  if (SameName(column, "ShopIDList")) {
    std::shared_ptr<const CMapValue> held;
    const CMapValue* map = LoadMap(kShops, state, held);
    // The map comes from LoadMap and may be null after a failed load; then the id list itself is
    // shown, as in the shop column of other lists.
    return map ? NameList(*map, value) : Raw(value);
  }
  const std::wstring text(value);
  // The special words apply to the exact texts "0" and "-1" in the columns not handled above. A
  // value such as "0.00" is not matched and is shown as stored.
  if (text == L"0") return L"不限";
  if (text == L"-1") return L"全部";
  return text;
}

// Whether the operator may see whole phone numbers: read once per login, since
// the right belongs to the user logged in (-1: not read yet).
std::atomic<int> g_showTel{-1};
void ForgetTelRight() {
  g_showTel = -1;
}
// Same mechanism as kClearAtLogout in map_value.cpp: the remembered right must not pass from one
// user to the next.
const BasicTools::LoginStateReset kForgetTelRight(&ForgetTelRight);

bool ShowWholeTel() {
  // The value is copied once, so the test and the result work on one number even if another thread
  // resets g_showTel in between. Two threads that both find -1 simply both ask for the current
  // user.
  int v = g_showTel.load();
  if (v < 0) {
    const CurrentUserRecord user = BasicTools::GetCurrentUser();
    v = user.bDispayTel ? 1 : 0;
    // Before the login nothing is kept: the user's right is not known yet.
    if (user.UID != -1) g_showTel = v;
  }
  return v == 1;
}

std::wstring TelTransform(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                          wchar_t**) {
  if (!value || !column) return {};
  // The null test has to come first, because ShownTel takes a std::wstring and the conversion from
  // a null pointer is undefined.
  return ShownTel(value);
}

// Waybill fields meant to be hidden on the parcel: masked whatever the user may see.
std::wstring TelPrintTransform(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column) return {};
  return BasicTools::MaskPhone(value);
}
std::wstring SndToPrintTransform(const wchar_t* value, const char* column, int, TransformRowRecord*, int,
                                 wchar_t**) {
  if (!value || !column) return {};
  return BasicTools::MaskName(value);
}

// Consumer identity numbers and phones: never shown whole in a list.
std::wstring PersonalMask(const wchar_t* value, const char* column, int, TransformRowRecord*, int, wchar_t**) {
  if (!value || !column) return {};
  return BasicTools::MaskPersonal(value);
}

constexpr Registration kOtherTransforms[] = {
    {"trim_count", &TrimCount},     {"format_float", &FormatFloat},
    {"float_format", &FormatFloat},
    {"to_bigmoney", &ToBigMoney},   {"send_frequency", &SendFrequency},
    {"syn_mode", &SynMode},         {"outertrade_status", &OuterTradeStatus},
    {"gift_setting", &GiftSetting}, {"tel_transform", &TelTransform},
    {"tel_print_transform", &TelPrintTransform}, {"sndto_print_transform", &SndToPrintTransform},
    {"personal_mask", &PersonalMask},
};

}  // namespace

// Reads a leading integer and ignores what follows: " 12.7" gives 12, "-5" gives -5, and null, ""
// or "abc" give 0. Stopping at the first non-digit is something NameListInto relies on to read an
// id in front of a comma.
int ReadCellCode(const wchar_t* text) {
  if (!text) return 0;
  const wchar_t* p = text;
  while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n') ++p;
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    v = v * 10 + (*p - L'0');
    // Holding v at INT_MAX + 1 keeps the next multiplication far inside long long, however many
    // digits follow. That one value serves both signs: positive it is cut to INT_MAX below,
    // negative it is exactly INT_MIN.
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;  // clamps below
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Walks the same four tables as RegisterTransforms. A new table has to be added to both functions,
// or the reported names and the registered ones drift apart.
std::vector<std::string> RegisteredTransformNames() {
  std::vector<std::string> names;
  for (const Registration& r : kCodeTransforms) names.push_back(r.name);
  for (const char* n : kRawTransforms) names.push_back(n);
  for (const Registration& r : kMapTransforms) names.push_back(r.name);
  for (const Registration& r : kOtherTransforms) names.push_back(r.name);
  return names;
}

void RegisterTransforms() {
  auto add = [](const Registration& r) {
    RegisterFieldTransform(r.name, r.fn);
    // The writer is registered against the function, not the name. trade_status and trade_status2
    // share one table and thus one function, so both pass the same pair, which does no harm.
    if (r.into) RegisterFieldTransformInto(r.fn, r.into);
  };
  for (const Registration& r : kCodeTransforms) add(r);
  for (const char* n : kRawTransforms) RegisterFieldTransform(n, &RawTransform);
  for (const Registration& r : kMapTransforms) add(r);
  for (const Registration& r : kOtherTransforms) add(r);
}

std::wstring ShownTel(const std::wstring& tel) { return ShowWholeTel() ? tel : BasicTools::MaskPhone(tel); }

std::wstring WarehouseNames(const std::wstring& idList) {
  // The shared_ptr returned by GetMapValue lives until the end of this expression, which keeps the
  // map alive while NameList reads it. Unlike the cell transforms, nothing is caught here: a
  // failed load raises to the caller instead of giving back the ids.
  return NameList(*GetMapValue(kWarehouses.mapName, kWarehouses.key), idList.c_str());
}

QV_STARTUP_STEP(qv::kStartupCellTransforms, "field transforms", &RegisterTransforms);

}  // namespace FieldTransform
