/*
 * Holds the fixed registration rows and style groups of the windows, and works out where a new
 * window stands. Both lookups are linear searches by exact, case-sensitive name and are
 * independent of each other: one returns a whole row, the other only the styles of a name. The
 * placement centres a rectangle on the parent, pushes it below the menu bar of the parent's top
 * window, then pulls it into the work area, so each later step can override the one before. The
 * tables are constant, and nothing here changes state that outlives a call.
 */
#include "app/registry/window_classes.h"

#include <algorithm>
#include <optional>

#include <cstring>

namespace {

// The modal and modeless tab styles differ in the single bit 0x40000000. The dialog style is used
// for both kinds of run, so it has no modeless twin.
constexpr win::DWORD kTabModal = 0x12000000, kTabModeless = 0x52000000, kDialog = 0x928C0000;

// The rows whose page, caption, size and style are fixed so far; the other windows
// bring theirs with their classes.
constexpr WindowClassRegistration kRows[] = {
    {"main", "CMainWindow", L"main/main.html", L"雀洛管理系统", 800, 500, 0x13CF0000, 0x13CF0000, 0x40000},
    {"LoginWindow", "CLoginWindow", L"login/login.html", L"登录", 510, 450, 0x12C00000, 0x12C00000, 0xC0000},
    {"TradeCheckWindow", "CTradeCheckWindow", L"trade/trade_check/trade_check.html", L"订单审核", 800, 600,
     kTabModal, kTabModeless, 0},
    {"progress_window", "CProgressWindow", L"common/progress.html", L"进度条", 430, 200, 0x92880000,
     0x92880000, 0x8080080},
    {"TabHeaderConfig", "CTabHeadConfigWindow", L"common/tab-head-config.html", L"选择列", 260, 320,
     0x92C80000, 0x92C80000, 0},
    {"ErrorListWindow", "CErrorListWindow", L"common/error_list.html", L"", 800, 600, 0x92CC0000, 0x92CC0000,
     0},
    {"ExpandEditDisplayWindow", "CExpandEditDisplayWindow", L"common/expand_edit.html", L"文本浏览", 620, 450,
     0x92CC0000, 0x92CC0000, 0},
    {"FeedBackWindow", "CFeedBackWindow", L"common/feedback.html", L"", 400, 300, kDialog, kDialog, 0},
    {"SelectExcelWindow", "CSelectExcelWindow", L"common/select_excel.html", L"选择Excel", 520, 400, kDialog,
     kDialog, 0},
    {"HisCallWindow", "CCallSearchWindow", L"crm/callcenter/crm_call_search.html", L"来电查询", 800, 600,
     kTabModal, kTabModeless, 0},
    {"CBillFieldMapWindow", "CBillFieldMapWindow", L"setting/design_setting/bill_field_map.html", L"数值关联",
     1000, 700, kDialog, kDialog, 0},
    {"day_sell", "CDaySellWindow", L"statistic/sta_sell/day_sell.html", L"销售日统计", 900, 600, kTabModal,
     kTabModeless, 0},
    {"listdesign", "CListDesignWindow", L"/setting/listdesign.html", L"物流单设计", 1000, 700, kDialog,
     kDialog, 0},
    {"StockInWindow", "CStockInWindow", L"Stock/stock_io/stock_in.html", L"新建入库单", 1024, 600, 0x12040000,
     0x52040000, 0},
    {"TradeInputWindow", "CTradeInputWindow", L"trade/common/trade_input.html", L"雀洛管理系统", 450, 300,
     kDialog, kDialog, 0},
};

// One set of styles shared by many names. The names are reached through a pointer, so lists of
// different lengths fit in one table; the length is not stored, and a null entry marks the end.
struct StyleGroup {
  win::DWORD modal, modeless, ex;
  const char* const* names;
};

// Every list must keep nullptr as its last entry, since the search stops at nothing else; new
// names go in front of it.
constexpr const char* kG1[] = {"DistributorTradeQueryWindow",
                               "HistoryConfigWindow",
                               "ImagePreviewWindow",
                               "LogisticsTraceSearchWindow",
                               "LogisticTraceOuterWindow",
                               "OuterStockOrderCheckWindow",
                               "OuterStockOrderQueryWindow",
                               "OuterStockOrderSendWindow",
                               "PurchaseAReviewWindow",
                               "PurchaseAStockWindow",
                               "PurchaseReturnStockWindow",
                               "PurchaseReviewWindow",
                               "PurchaseStockWindow",
                               "SellbackNewWindow",
                               "TradeHistoryWindow",
                               "TradeQueryWindow",
                               "WelcomeWindow",
                               nullptr};
constexpr const char* kG2[] = {"AnnouncementEditWindow",
                               "AssImplementWindow",
                               "InvalidListWindow",
                               "MessageSortWindow",
                               "PurchaseReturnLogisticWindow",
                               "SysConfigWindow",
                               "SystemAnnouncementWindow",
                               "TBAppInputWindow",
                               "TownAliasWindow",
                               nullptr};
// TabHeaderConfig has a row in kRows as well, as do StockInWindow, main, LoginWindow,
// progress_window and ErrorListWindow in later groups. For these six the styles stand in both
// tables with equal values, so a change to one has to be made in the other too.
constexpr const char* kG3[] = {"BarcodeDetailWindow",      "cfg_account_list",
                               "ClientUpdateWindow",       "ExpressTemplateDetailWindow",
                               "PrintSalesBillWindow",     "SendBillTemplateDetailWindow",
                               "SetWareHouseWindow",       "TabHeaderConfig",
                               "WarehouseAuthorizeWindow", nullptr};
constexpr const char* kG4[] = {"DistributorGoodsWindow",   "DistriPriceSearchWindow", "DistriRankPriceWindow",
                               "PackagePerformanceWindow", "PickPerformanceWindow",   "ScanPerformanceWindow",
                               "SchedulesWindow",          "SellPerformanceWindow",   nullptr};
constexpr const char* kG5[] = {
    "ApiGoodsMatchSearchWindow",    "ApiMatchDetailWindow", "ApiTradeDownWindow", "ImportFieldWindow",
    "InterfaceLogisticsPushWindow", "LogisticSynWindow",    "StockSynWindow",     nullptr};
constexpr const char* kG6[] = {
    "GoodsProcessHistoricalWindow", "RepairNewWindow",  "StockInWindow",     "StockOutWindow",
    "TradeDrawbackQueryWindow",     "TransferInWindow", "TransferOutWindow", nullptr};
constexpr const char* kG7[] = {"ApiDownloadResultWindow",      "ApiGoodsImportWindow",
                               "CustomerReCoumputer",          "StockSynSettingWindow",
                               "StockSynSpecialSettingWindow", nullptr};
constexpr const char* kG8[] = {"BrandAlarmWindow", "GoodsCycleDetailWindow", "TradeMergeWindow", nullptr};
constexpr const char* kG9[] = {"DistributorNewTradeWindow", "TradeCycleWindow", "TradeManualWindow", nullptr};
constexpr const char* kG10[] = {"CommonTreeSelectorWindow", "GoodsSncodeBackLoseWindow", "RightDetailWindow",
                                nullptr};
constexpr const char* kG11[] = {"BackGoodsDetailWindow", "BackGoodsRegisteWindow", "PurchaseAOrderWindow",
                                nullptr};
// This list has the same dialog style as kG7 but another extended style. A group stands for the
// full triple of modal, modeless and extended style, so names that differ in one of the three need
// separate lists.
constexpr const char* kG12[] = {"EScaleSettingWindow", "LoginSettingWindow", "select_printer", nullptr};
constexpr const char* kG13[] = {"CaiNiaoPrintWindow", "WritePostIDWindow", nullptr};
constexpr const char* kG14[] = {"CallCenterTrimSettingWindow", "CallHandleWindow", nullptr};
constexpr const char* kG15[] = {"MoneyDueCollectWindow", "TradeDownLogWindow", nullptr};
constexpr const char* kG16[] = {"OtherStockSysWindow", "OtherStockWindow", nullptr};
constexpr const char* kG17[] = {"CrmCustomerInfoModify", nullptr};
constexpr const char* kG18[] = {"StockSynGlobalSettingWindow", nullptr};
// A group of its own because of the modeless value: kG2 shares its modal style 0x92880000 and
// extended style 0, but keeps 0x92880000 for modeless windows where this one has 0xD2880000.
constexpr const char* kG19[] = {"PurchaseReturnWindow", nullptr};
constexpr const char* kG20[] = {"TradeQhUcodeWindow", nullptr};
constexpr const char* kG21[] = {"main", nullptr};
constexpr const char* kG22[] = {"PurchaseOrderWindow", nullptr};
constexpr const char* kG23[] = {"CrmCustomerTradeListWindow", nullptr};
constexpr const char* kG24[] = {"LoginWindow", nullptr};
constexpr const char* kG25[] = {"TradeInfoModifyWindow", nullptr};
constexpr const char* kG26[] = {"progress_window", nullptr};
constexpr const char* kG27[] = {"ErrorListWindow", nullptr};

// Each row reads modal, modeless, extended style, names. Where the first two differ, they differ
// only in the bit 0x40000000, as in 0x120C0000 and 0x520C0000. The search takes the first hit, so
// a name put into two groups would get the styles of the earlier row.
constexpr StyleGroup kGroups[] = {
    {0x120C0000, 0x520C0000, 0, kG1},        {0x92880000, 0x92880000, 0, kG2},
    {0x92C80000, 0x92C80000, 0, kG3},        {0x120B0000, 0x520B0000, 0, kG4},
    {kTabModal, kTabModeless, 0x80000, kG5}, {0x12040000, 0x52040000, 0, kG6},
    {kDialog, kDialog, 0x80000, kG7},        {0x92CF0000, 0x92CF0000, 0, kG8},
    {0x13C40000, 0x53C40000, 0, kG9},        {0x90CF0000, 0x90CF0000, 0, kG10},
    {0x120F0000, 0x520F0000, 0, kG11},       {kDialog, kDialog, 0x80, kG12},
    {0x92880000, 0x92880000, 0x40000, kG13}, {0x928C0000, 0xD28C0000, 0, kG14},
    {0x10CF0000, 0x50CF0000, 0, kG15},       {0x10000000, 0x50000000, 0, kG16},
    {0x90C00000, 0x90C00000, 0, kG17},       {0x92C80000, 0x92C80000, 0x80000, kG18},
    {0x92880000, 0xD2880000, 0, kG19},       {0x92CF0000, 0xD2CF0000, 0, kG20},
    {0x13CF0000, 0x13CF0000, 0x40000, kG21}, {0x12050000, 0x52050000, 0, kG22},
    {0x12C40000, 0x52C40000, 0, kG23},       {0x12C00000, 0x12C00000, 0xC0000, kG24},
    {0x938C0000, 0x938C0000, 0, kG25},       {0x92880000, 0x92880000, 0x8080080, kG26},
    {0x92CC0000, 0x92CC0000, 0, kG27},
};

}  // namespace

// The result points into the constant table: it stays valid for the whole run of the program and
// is not the caller's to delete.
const WindowClassRegistration* FindWindowClassData(const char* name) {
  if (!name) return nullptr;
  for (const WindowClassRegistration& r : kRows)
    if (std::strcmp(r.name, name) == 0) return &r;
  return nullptr;
}

// Either output may be null when the caller does not need it, and both are left untouched when the
// result is false. For "TradeQueryWindow" opened modeless, the first group matches and gives style
// 0x520C0000 with extended style 0.
bool FindWindowClassStyle(const char* name, bool modal, win::DWORD* style, win::DWORD* exStyle) {
  if (!name) return false;
  for (const StyleGroup& g : kGroups) {
    for (const char* const* n = g.names; *n; ++n) {
      if (std::strcmp(*n, name) == 0) {
        if (style) *style = modal ? g.modal : g.modeless;
        if (exStyle) *exStyle = g.ex;
        return true;
      }
    }
  }
  return false;
}

namespace {

// Where the menu bar of the parent's top window ends on the screen; none without one.
std::optional<int> MenuBarBottom(win::HWND parent) {
  if (!parent) return std::nullopt;
  // The parent may be a panel inside a window, while the menu bar belongs to the page of the
  // top-level window, so the search starts from the root ancestor.
  const win::HWND top = win::GetAncestor(parent, win::GA_ROOT);
  // The window's user data is read as its CCoolWindow pointer. Zero there means no page to search,
  // and the caller then places the dialog without regard to a bar.
  auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(top ? top : parent, win::GWLP_USERDATA));
  if (!w || !w->root()) return std::nullopt;
  const htmlayout::dom::element bar = w->root().find_first(L"#menu_bar");
  if (!bar || !bar.is_visible()) return std::nullopt;
  const htmlayout::Rect box = bar.get_box(htmlayout::BORDER_BOX, htmlayout::VIEW_COORDS);
  // A bar without height covers nothing, so there is nothing to keep clear of.
  if (box.bottom <= box.top) return std::nullopt;
  // The box is measured in the view, while windows are placed on the screen. A bar ending at 60 in
  // a client area that starts at screen row 130 gives 190, and a caption height of 25 makes the
  // result 215.
  win::POINT pt{0, box.bottom};
  if (!win::ClientToScreen(top ? top : parent, &pt)) return std::nullopt;
  // windows are placed by their frames, and on a desktop the window manager's title
  // stands above the page of the window below it: the bar ends that much lower
  return static_cast<int>(pt.y) + win::GetSystemMetrics(win::SM_CYCAPTION);
}

}  // namespace

// Take a parent from (100, 50) to (1100, 650) and a size of 800 x 500: centring gives left 200 and
// top 100. A menu bar ending at 120 moves the top to 120. If the work area ends at 600, the top
// goes back to 600 - 500 = 100, so staying on the screen wins over keeping the bar clear.
win::RECT CenteredWindowRect(win::HWND parent, int width, int height) {
  win::RECT p;
  win::GetWindowRect(parent ? parent : win::GetDesktopWindow(), &p);
  win::RECT r;
  r.left = (p.left + p.right - width) / 2;
  r.top = (p.top + p.bottom - height) / 2;
  // centred on the main window a tall dialog would cover its menu bar: it stands below
  // the bar, so the menus stay in reach, where the screen leaves the room
  if (const std::optional<int> bar = MenuBarBottom(parent); bar && r.top < *bar) r.top = *bar;
  // centred on a tall or low parent a dialog could reach below the screen: keep it
  // inside the work area, its top-left edge first when it is larger
  win::RECT wa;
  // When the work area can't be read or is empty, the position found so far stands.
  if (win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &wa, 0) && wa.right > wa.left && wa.bottom > wa.top) {
    // The order of min and max matters for a window larger than the area. With width 1200 in an
    // area from 0 to 1000, min gives at most -200 and max then lifts it to 0, so the left edge
    // stays visible and the right one runs over.
    r.left = std::max(std::min(r.left, wa.right - width), wa.left);
    r.top = std::max(std::min(r.top, wa.bottom - height), wa.top);
  }
  // The far edges are set last, from the final corner, so no move above can change the size.
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}
