/*
 * Runs both template tabs from one shared class, whose platform_ value picks the list, the server
 * method, the component address and the way a reply is read. Clicks go from HandleEvent to
 * handlers that take the template id from the checked row and read or change
 * g_logistic_printinfo_template through guarded database calls. A preview is asynchronous: the
 * double click sends a sample task, and the answer arrives later as a window message that
 * OnMessage hands to ShowReply, which adds pictures to #pic. OnCreate must have found list_ before
 * a handler can see a selection.
 */
#include "printing/print_component/platform_template_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/ext_command/ext_command.h"
#include "services/pictures/goods_pictures.h"
#include "services/print_component/printer_manager.h"
#include "services/basic_tools/catalog_helpers.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;
using PlatformTemplatePreview::Platform;

// The position in this table is used only inside the open window, as an option value; the database
// keeps the key. Reordering rows therefore leaves stored settings readable, but renaming a key
// makes templates saved with it lose that tick. The loops and the range check below use a literal
// 16, as does the declaration in the header, so a new row means changing them together.
const GoodsDetailField kGoodsDetailFields[16] = {
    {"seq", L"序号"},
    {"spec_no", L"商家编码"},
    {"goods_no", L"货品编号"},
    {"goods_name", L"货品名称"},
    {"short_name", L"货品简称"},
    {"api_goods_name", L"平台货品名称"},
    {"api_spec_name", L"平台规格名称"},
    {"spec_name", L"规格名"},
    {"spec_code", L"规格码"},
    {"num", L"数量"},
    {"unit", L"单位"},
    {"total_amount", L"总价"},
    {"position_no", L"货位"},
    {"default_position_no", L"默认货位"},
    {"class_id", L"分类"},
    {"brand_id", L"品牌"},
};

namespace {

// The columns are read by position, 0 to 3, in OnTemplateRowClick, so their order here must stay
// in step with it.
constexpr char kTplReadSettings[] =
    "select logisticsids,SimpleGoodsDetail,FieldInterval,GoodsInterval from g_logistic_printinfo_template "
    "where templateid=:TemplateID ";
// OnMatchLogistics passes its values without names, in the order of these placeholders, with the
// template id last.
constexpr char kTplStoreSettings[] =
    "update g_logistic_printinfo_template set logisticsids=:logisticsids,SimpleGoodsDetail=:SimpleGoodsDetail,"
    "FieldInterval=:FieldInterval,GoodsInterval=:GoodsInterval where templateid=:templateid ";
// This statement and the next two run through RunOnSelected, which supplies one value, the
// template id; an added placeholder would need a change there.
constexpr char kTplDelete[] = "delete from g_logistic_printinfo_template where templateid=:templateid ";
constexpr char kTplBlock[] = "update g_logistic_printinfo_template set bblockup=1 where templateid=:templateid ";
constexpr char kTplUnblock[] = "update g_logistic_printinfo_template set bblockup=0 where templateid=:templateid ";
// Column order counts here too: standard template address, custom area address, then the JSON list
// of custom fields.
constexpr char kTplReadPreview[] =
    "select userStdTemplateUrl,userStdTemplateCustomUrl,CustomFields from g_logistic_printinfo_template "
    "where templateid=:nTemplateID ";

void TplSay(win::HWND owner, const std::wstring& text) { settings::Warn(owner, text.c_str()); }

// Integer of an option value; texts of digits count, anything else is 0.
int TplIntOf(const json::value& v) {
  if (v.is_int()) return v.get(0);
  if (v.is_string()) {
    const std::wstring& s = v.get_chars();
    // Nine digits are the most that surely fit an int, so stoi cannot throw: "123" gives 123,
    // while "1234567890", "-5" and " 5" give 0.
    if (s.empty() || s.size() > 9) return 0;
    for (wchar_t c : s)
      if (c < L'0' || c > L'9') return 0;
    return std::stoi(s);
  }
  return 0;
}

// A check list value may be an array or a single value; both become a list here, and undefined or
// null becomes an empty one, so callers can test with empty().
std::vector<json::value> TplItems(const json::value& v) {
  std::vector<json::value> out;
  if (v.is_array())
    for (int i = 0; i < v.length(); ++i) out.push_back(v.get_item(i));
  else if (!v.is_undefined() && !v.is_null())
    out.push_back(v);
  return out;
}

// A decimal piece of the stored list; 0 when it does not start with digits.
int TplLeadingInt(const std::wstring& s) {
  int n = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  // The bound on n stops after nine significant digits, before the int can overflow: "1234567890"
  // gives 123456789. Text after the digits is ignored, so "12a" gives 12.
  for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9' && n < 100000000; ++i) n = n * 10 + (s[i] - L'0');
  return n;
}

// Ticks the options of a check list in the given order and writes their texts, in
// that order, as its caption; options the list does not have are left out.
void TplTickInOrder(const element& dd, const std::vector<int>& values) {
  if (!dd) return;
  // Old ticks go first, otherwise those of the previously clicked template would remain next to
  // the new ones.
  htmlayout::dd_checks_behavior::UnselectAll(dd);
  const element list = htmlayout::dd_checks_behavior::InnerList(dd);
  std::wstring caption;
  for (int v : values) {
    const element o = list ? list.find_first((L"option[value=\"" + std::to_wstring(v) + L"\"]").c_str()) : element();
    if (!o) continue;
    o.set_state(htmlayout::STATE_CHECKED);
    caption += o.text() + L",";
  }
  while (!caption.empty() && caption.back() == L',') caption.pop_back();
  if (element c = dd.find_first(L":root > caption")) c.set_text(caption);
}

// The counters are static, so windows of one platform opened one after another go on with the same
// counter instead of starting over, while the two platforms count separately.
PrintComponent::TaskIdCounter& TplSampleCounter(Platform p) {
  static PrintComponent::TaskIdCounter cainiao, pdd;
  return p == Platform::kCainiao ? cainiao : pdd;
}

}  // namespace

const WindowClassRegistration& CCaiNiaoTemplateDownWindow::Registration() {
  static const WindowClassRegistration r{"CaiNiaoTemplateDownWindow", "CCaiNiaoTemplateDownWindow",
                                         L"setting/design_setting/cainiao_template_down.html", L"菜鸟物流单模板下载",
                                         900, 600, 0x12000000, 0x52000000, 0};
  return r;
}

const WindowClassRegistration& CPddTemplateWindow::Registration() {
  static const WindowClassRegistration r{"PddTemplateWindow", "CPddTemplateWindow",
                                         L"setting/design_setting/pdd_template.html", L"拼多多云打印模板", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CPlatformTemplateWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#template_list");
  if (list_)
    list_.xcall("page_bind", {json::value(platform_ == Platform::kCainiao ? "cainiao_logistic_templatelist"
                                                                          : "pdd_logistic_templatelist")});
  if (element options = FindCtrl(this, "#simple_goods_detail widget")) {
    // The option value is the index i. OnMatchLogistics turns it back into a key, and
    // TplTickInOrder finds the option by it.
    for (int i = 0; i < 16; ++i) {
      element o = element::create(*options.document(), L"option", kGoodsDetailFields[i].caption);
      o.set_attribute(L"value", std::to_wstring(i));
      options.append(o);
    }
  }
  // Only this platform delivers previews as files in a local folder. Without the folder the window
  // stays usable, but ShowReply then shows no preview picture.
  if (platform_ == Platform::kPdd) {
    previewFolder_ = PlatformTemplatePreview::PddPreviewFolder();
    if (previewFolder_.empty()) TplSay(hwnd(), L"获取账户名称异常可能影响模板预览，建议重新加载");
  }
}

void CPlatformTemplateWindow::OnDestroy() {
  // The window is taken off the print component's books while hwnd() is still at hand, and the
  // element reference is let go before the base class has its turn.
  PrinterManager::ForgetWindow(hwnd());
  list_ = element();
  CBaseWindow::OnDestroy();
}

bool CPlatformTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPlatformTemplateWindow;
  // The map is static and serves both platforms; the empty entry ends it. An event that no entry
  // handles falls through to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#template_list", TABLE_ROW_CLICK, &W::OnTemplateRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_matchlogistic", BUTTON_CLICK, &W::OnMatchLogistics),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDeleteTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_blockup", BUTTON_CLICK, &W::OnBlockTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel_blockup", BUTTON_CLICK, &W::OnUnblockTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_download", BUTTON_CLICK, &W::OnDownloadTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#template_list", TABLE_ROW_DBL_CLICK, &W::OnTemplateRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

element CPlatformTemplateWindow::SelectedRow() {
  return list_ ? list_.find_first(L":root > tr:checked") : element();
}

int CPlatformTemplateWindow::SelectedTemplateId() {
  const element row = SelectedRow();
  // A row without a rec_id attribute also gives 0, so 0 alone does not tell that no row is
  // checked; handlers that need a row test SelectedRow() as well.
  return row ? TplLeadingInt(row.get_attribute(L"rec_id", L"")) : 0;
}

void CPlatformTemplateWindow::OnTemplateRowClick() {
  const int id = SelectedTemplateId();
  if (!SelectedRow()) {
    TplSay(hwnd(), L"请选择模板!");
    return;
  }
  std::wstring logistics, goods, fieldInterval, goodsInterval;
  const db::GuardedResult read = db::GuardedRead("platform template settings", [&] {
    // Clearing inside the lambda keeps the result right if the read is run again: values from a
    // broken first attempt cannot mix with those of the second.
    logistics.clear(), goods.clear(), fieldInterval.clear(), goodsInterval.clear();
    ForEachServerRow(kTplReadSettings, [&](const soci::row& r) {
      logistics = qv::Utf8ToWide(db::CellText(r, 0));
      goods = qv::Utf8ToWide(db::CellText(r, 1));
      fieldInterval = qv::Utf8ToWide(db::CellText(r, 2));
      goodsInterval = qv::Utf8ToWide(db::CellText(r, 3));
      return false;
    }, {id});
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    // After a failed reconnect no message is shown from here; the fields and ticks on screen stay
    // as they were.
    if (!read.reconnectFailed) TplSay(hwnd(), L"数据库异常");
    return;
  }
  SetCtrlText(this, "[field=FieldInterval]", fieldInterval);
  SetCtrlText(this, "[field=GoodsInterval]", goodsInterval);

  std::vector<int> companies;
  // Splits the stored id list and skips empty pieces: "12,7,,30" gives 12, 7 and 30. The condition
  // allows at == size() for a trailing comma, where substr still returns an empty piece and the
  // loop ends.
  for (std::size_t at = 0; !logistics.empty() && at <= logistics.size();) {
    const std::size_t comma = logistics.find(L',', at);
    const std::wstring piece = logistics.substr(at, comma == std::wstring::npos ? std::wstring::npos : comma - at);
    if (!piece.empty()) companies.push_back(TplLeadingInt(piece));
    if (comma == std::wstring::npos) break;
    at = comma + 1;
  }
  TplTickInOrder(FindCtrl(this, "#logistics"), companies);

  std::vector<int> fields;
  bool ok = false;
  // The stored text is a JSON array of keys: ["goods_name","num"] ticks options 3 and 9, in that
  // order. Text that does not parse leaves nothing ticked, and a key not in the table is passed
  // over.
  const json::value keys = json::value::parse_json(qv::WideToUtf8(goods), &ok);
  if (ok && keys.is_array())
    for (int i = 0; i < keys.length(); ++i) {
      const json::value k = keys.get_item(i);
      if (!k.is_string()) continue;
      for (int f = 0; f < 16; ++f)
        if (k.get_chars() == qv::Utf8ToWide(kGoodsDetailFields[f].key)) fields.push_back(f);
    }
  TplTickInOrder(FindCtrl(this, "#simple_goods_detail"), fields);
}

void CPlatformTemplateWindow::OnMatchLogistics() {
  if (!SelectedRow()) {
    TplSay(hwnd(), L"请选择模板!");
    return;
  }
  const int id = SelectedTemplateId();
  const std::vector<json::value> companies = TplItems(GetCtrlValue(this, "#logistics"));
  const std::vector<json::value> fields = TplItems(GetCtrlValue(this, "#simple_goods_detail"));
  // At least one company is required, whereas an empty goods list is accepted and stored as an
  // empty array.
  if (companies.empty()) {
    TplSay(hwnd(), L"请选择物流！");
    return;
  }
  // Ids are written from integers only: the print windows look them up with FIND_IN_SET.
  std::string ids;
  // Companies 12 and 7 become "12,7", without spaces, since FIND_IN_SET compares whole pieces
  // between commas.
  for (const json::value& c : companies) ids += (ids.empty() ? "" : ",") + std::to_string(TplIntOf(c));
  json::value keys = json::value::make_array();
  for (const json::value& f : fields) {
    const int v = TplIntOf(f);
    if (v >= 0 && v < 16) keys.append(json::value(kGoodsDetailFields[v].key));
  }
  const std::wstring fieldInterval = GetCtrlText(this, "[field=FieldInterval]");
  const std::wstring goodsInterval = GetCtrlText(this, "[field=GoodsInterval]");
  const db::GuardedResult r = db::GuardedChange("platform template match", [&] {
    ExecuteSql(kTplStoreSettings, {qv::Utf8ToWide(ids), keys.to_string(json::CVT_JSON_LITERAL), fieldInterval,
                                goodsInterval, id});
  });
  // An unknown outcome is kept apart from a failure because the update may have reached the table;
  // reporting it as failed would mislead the user.
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      TplSay(hwnd(), L"操作成功！");
      break;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown:
      TplSay(hwnd(), settings::kOutcomeUnknown);
      break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) TplSay(hwnd(), L"物流匹配失败！");
      break;
  }
}

// Shared path of delete, block and unblock. refusedText is shown only when the change definitely
// failed, and ask adds the question box.
void CPlatformTemplateWindow::RunOnSelected(const char* sql, const wchar_t* refusedText, bool ask) {
  if (!SelectedRow()) {
    TplSay(hwnd(), L"请选择模板!");
    return;
  }
  // The id is fixed before the question box opens, because that box runs its own message loop; the
  // answer then applies to the template that was selected when it was asked.
  const int id = SelectedTemplateId();
  // A removed template cannot be had back: the user confirms first.
  if (ask && win::MessageBoxW(hwnd(), L"确定删除该模板？", settings::kBoxCaption,
                              win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
    return;
  const db::GuardedResult r = db::GuardedChange("platform template", [&] { ExecuteSql(sql, {id}); });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    if (!r.reconnectFailed) TplSay(hwnd(), refusedText);
    return;
  }
  // With an unknown outcome the user is warned and the list is still reloaded, so that it shows
  // what the table now holds.
  if (r.outcome != db::GuardedOutcome::kDone) TplSay(hwnd(), settings::kOutcomeUnknown);
  if (list_) list_.xcall("refresh", {});
}

void CPlatformTemplateWindow::OnDeleteTemplate() { RunOnSelected(kTplDelete, L"模板删除失败！", true); }
void CPlatformTemplateWindow::OnBlockTemplate() { RunOnSelected(kTplBlock, L"模板停用失败！", false); }
void CPlatformTemplateWindow::OnUnblockTemplate() { RunOnSelected(kTplUnblock, L"模板取消停用失败！", false); }

void CPlatformTemplateWindow::OnDownloadTemplates() {
  const int shop = TplIntOf(GetCtrlValue(this, "#shoplist"));
  if (shop == 0) {
    TplSay(hwnd(), L"请选择店铺！");
    return;
  }
  // The server method takes two numbers: the shop and, for Cainiao, a constant 1; for PDD the
  // second is replaced by the id of the chosen row.
  int second = 1;
  const char* method = "download_top_logistics_template";
  if (platform_ == Platform::kPdd) {
    // A row counts as chosen when it is either selected or ticked in its check column; the first
    // match in the list is used.
    const element row = list_ ? list_.find_first(L":root > tr:checked, :root > tr[check=\"1\"]") : element();
    if (!row) {
      TplSay(hwnd(), L"请选择要下载的物流对应的模板!");
      return;
    }
    // This id comes from data-RecID, not from the rec_id attribute that the other handlers read
    // through SelectedTemplateId.
    second = TplLeadingInt(row.get_attribute(L"data-RecID", L""));
    method = "download_pdd_logistics_template";
  }
  int failed = 0;
  std::wstring text;
  try {
    // The answers are filled in the order of the Answer calls, the flag before the text, so
    // swapping them would break the reading of the reply.
    ExtCommand("logistics", method).Arg(shop).Arg(second).Answer(failed).Answer(text).Run();
  } catch (const std::exception&) {
    TplSay(hwnd(), L"网络错误，请重试");
    return;
  }
  // Here the command itself went through but the server refused, and its own text gives the
  // reason; an exception above means there was no usable answer.
  if (failed == 1) {
    TplSay(hwnd(), text);
    return;
  }
  TplSay(hwnd(), L"下载成功！");
  if (list_) list_.xcall("refresh", {});
}

void CPlatformTemplateWindow::OnTemplateRowDblClick() {
  const int id = SelectedTemplateId();
  std::wstring stdUrl, customUrl, customFields;
  const db::GuardedResult read = db::GuardedRead("platform template preview", [&] {
    stdUrl.clear(), customUrl.clear(), customFields.clear();
    ForEachServerRow(kTplReadPreview, [&](const soci::row& r) {
      stdUrl = qv::Utf8ToWide(db::CellText(r, 0));
      customUrl = qv::Utf8ToWide(db::CellText(r, 1));
      customFields = qv::Utf8ToWide(db::CellText(r, 2));
      return false;
    }, {id});
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) TplSay(hwnd(), L"模板获取失败！");
    return;
  }
  // Pictures are only ever appended by the replies, so those of the previous preview must go now.
  // Children move up as each is destroyed, hence index 0 every time.
  if (element pic = FindCtrl(this, "#pic"))
    while (pic.children_count() > 0) pic.child(0).destroy();
  // An empty id means the counter could not supply one; nothing is sent then.
  const std::string taskId = TplSampleCounter(platform_).Next();
  if (taskId.empty()) {
    TplSay(hwnd(), kPrintTaskSendFailed);
    return;
  }
  SendSamplePreview(PlatformTemplatePreview::BuildSamplePreviewRequest(platform_, hwnd(), taskId, stdUrl,
                                                                        customUrl, customFields));
}

void CPlatformTemplateWindow::SendSamplePreview(const json::value& task) {
  const bool cainiao = platform_ == Platform::kCainiao;
  const std::string url = cainiao ? PrintComponent::kCainiaoUrl : PrintComponent::kPddUrl;
  // An existing connection is reused and a new one is opened only when needed. Both must be
  // settled before Send, whose nonzero result means the task did not go out.
  if (!PrinterManager::IsConnected(url) && !PrinterManager::Connect(url)) {
    TplSay(hwnd(), cainiao ? L"无法与菜鸟组件建立连接，请检查菜鸟组件是否开启！"
                        : L"无法与拼多多打印组件连接，请检查拼多多打印组件是否开启！");
    return;
  }
  if (PrinterManager::Send(hwnd(), task.to_utf8(json::CVT_JSON_LITERAL)) != 0) TplSay(hwnd(), kPrintTaskSendFailed);
}

bool CPlatformTemplateWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // The message is just a signal; the text is fetched with TakeReply. It counts as handled even
  // when there is no text to fetch.
  if (msg == WM_PRINTCOMPONENT_REPLY) {
    std::wstring text;
    if (PrinterManager::TakeReply(hwnd(), text)) ShowReply(text);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

// local says what src is: true for a file path in the preview folder, false for a web address. It
// decides how GetLocalPicturePath treats src.
void CPlatformTemplateWindow::AppendPicture(const std::wstring& src, bool local) {
  element pic = FindCtrl(this, "#pic");
  if (!pic) return;
  element p = element::create(*pic.document(), L"picture");
  p.set_attribute(L"class", L"bill_pic");
  p.set_attribute(L"nopreview", L"1");
  p.set_attribute(L"address", src);
  pic.append(p);
  // Local files only from the component's folder, addresses only over http(s).
  GetLocalPicturePath(src, p, true, false, false, local);
}

// The platforms answer in different fields: Cainiao in status, msg and previewImage, PDD in
// printStatus, printMsg and previewURL. A failure without a reason text is not reported and falls
// through to the picture step.
void CPlatformTemplateWindow::ShowReply(const std::wstring& text) {
  const PrintComponent::Reply r = PrintComponent::ParseReply(text);
  if (platform_ == Platform::kCainiao) {
    if (r.status == L"failed" && !r.msg.empty()) {
      TplSay(hwnd(), r.msg);
      return;
    }
    for (const std::wstring& image : r.previewImage)
      if (PlatformTemplatePreview::IsWebAddress(image)) AppendPicture(image, false);
    return;
  }
  if (r.printStatus == L"failed" && !r.printMsg.empty()) {
    TplSay(hwnd(), r.printMsg);
    return;
  }
  // For PDD other commands are ignored, and with no preview folder even a web address is not
  // shown.
  if (previewFolder_.empty() || r.cmd != L"PrintResultNotify") return;
  lastPreviewUrl_ = r.previewURL;
  lastPreviewFile_ = PlatformTemplatePreview::PddPreviewLocalFile(previewFolder_, r.previewURL);
  // Both ways are tried, so an address ending in /a.png can add two pictures: a.png from the local
  // folder and the address itself.
  if (!lastPreviewFile_.empty()) AppendPicture(lastPreviewFile_, true);
  if (PlatformTemplatePreview::IsWebAddress(r.previewURL)) AppendPicture(r.previewURL, false);
}

// Only the two concrete classes are registered; their common base has a protected constructor and
// cannot be opened by itself.
QV_REGISTER_WINDOW(CCaiNiaoTemplateDownWindow);
QV_REGISTER_WINDOW(CPddTemplateWindow);
