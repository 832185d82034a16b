/*
 * Sends one preview task to the platform's print component while the window is created and shows
 * the pictures that come back. OnParams builds the documents and the task, connects if needed and
 * sends. The answers arrive later as window messages, which OnMessage drains through ShowReply
 * into AppendPicture. Both window classes share this code; platform_ picks the address, the task
 * options and the reply fields that are read.
 */
#include "printing/print_component/component_preview_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/pictures/goods_pictures.h"
#include "services/print_component/component_documents.h"
#include "services/print_component/print_component_task.h"
#include "services/print_component/printer_manager.h"

using htmlayout::dom::element;
using PlatformTemplatePreview::Platform;

namespace {

// One counter for each platform. Being static, they outlive the single window, so a window opened
// later continues the count instead of starting it again.
PrintComponent::TaskIdCounter& PvCounter(Platform p) {
  static PrintComponent::TaskIdCounter cainiao, pdd;
  return p == Platform::kCainiao ? cainiao : pdd;
}

}  // namespace

const WindowClassRegistration& CCainiaoPrintPreviewWindow::Registration() {
  static const WindowClassRegistration r{"CainiaoPrintPreviewWindow", "CCainiaoPrintPreviewWindow",
                                         L"trade/trade_print/trade_cainiao_print_preview.html", L"菜鸟打印预览", 900,
                                         650, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CPddPrintPreviewWindow::Registration() {
  static const WindowClassRegistration r{"PddPrintPreviewWindow", "CPddPrintPreviewWindow",
                                         L"trade/trade_print/trade_pdd_print_preview.html", L"拼多多电子面单打印预览",
                                         900, 650, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CComponentPreviewWindow::OnParams(ComponentPreviewRequest& params) {
  // The members are copies. The print window passes a request that is local to its OnPreview, so
  // later code here should read the members and not the request.
  logisticId_ = params.LogisticID;
  tradeIds_ = params.TradeIDs;
  templateId_ = params.TemplateID;
  const bool pdd = platform_ == Platform::kPdd;
  if (pdd) {
    // The component's picture folder is a workstation setting, not a guess at its
    // user profile.
    previewFolder_ = PlatformTemplatePreview::PddPreviewFolder();
    // A missing folder only brings a warning: the task is still sent, and ShowReply can still
    // report a failure.
    if (previewFolder_.empty()) ShowMessage(false, L"获取账户名称异常可能影响模板预览，建议重新加载", hwnd());
  }
  const std::string taskId = PvCounter(platform_).Next();
  if (taskId.empty()) {
    ShowMessage(false, kPrintTaskSendFailed, hwnd());
    return;
  }
  PrintComponent::DocumentRequest dr;
  dr.LogisticID = logisticId_;
  dr.TradeIDs = tradeIds_;
  dr.TemplateID = templateId_;
  dr.taskId = taskId;
  dr.owner = hwnd();
  dr.variant = pdd ? PrintComponent::DocumentVariant::kPddPreview : PrintComponent::DocumentVariant::kCainiaoPreview;
  const json::value documents = PrintComponent::BuildComponentPrintDocuments(dr);
  PrintComponent::TaskOptions options;
  // The options decide what the answer looks like. Cainiao is asked for images, which ShowReply
  // takes from previewImage; for Pinduoduo both notify options are set and ShowReply waits for
  // PrintResultNotify.
  options.preview = true;
  options.previewTypeImage = !pdd;
  options.notifyTypePrint = pdd;
  options.notifyTypeLast = pdd;
  const json::value task = PrintComponent::BuildTask(hwnd(), taskId, options, documents);
  const std::string url = pdd ? PrintComponent::kPddUrl : PrintComponent::kCainiaoUrl;
  // An open connection is used again; Connect is tried only when there is none.
  if (!PrinterManager::IsConnected(url) && !PrinterManager::Connect(url)) {
    ShowMessage(false,
                pdd ? L"无法与拼多多组件建立连接，请检查拼多多组件是否开启！"
                    : L"无法与菜鸟组件建立连接，请检查菜鸟组件是否开启！",
                hwnd());
    return;
  }
  if (PrinterManager::Send(hwnd(), task.to_utf8(json::CVT_JSON_LITERAL)) != 0)
    ShowMessage(false, kPrintTaskSendFailed, hwnd());
}

// The window signs off while its handle is still at hand, before the base class finishes the
// teardown.
void CComponentPreviewWindow::OnDestroy() {
  PrinterManager::ForgetWindow(hwnd());
  CBaseWindow::OnDestroy();
}

bool CComponentPreviewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CComponentPreviewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CComponentPreviewWindow::OnSave() { CloseWithResult(this, 1); }

bool CComponentPreviewWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == WM_PRINTCOMPONENT_REPLY) {
    std::wstring text;
    while (PrinterManager::TakeReply(hwnd(), text)) ShowReply(text);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

// Appends a picture element to the #pic container, or does nothing if the page has none. The
// element is in the document before its source is resolved. With marked it also gets the bill_pic
// class and the nopreview attribute.
void CComponentPreviewWindow::AppendPicture(const std::wstring& src, bool local, bool marked) {
  element pic = FindCtrl(this, L"#pic");
  if (!pic) return;
  element p = element::create(*pic.document(), L"picture");
  if (marked) {
    p.set_attribute(L"class", L"bill_pic");
    p.set_attribute(L"nopreview", L"1");
  }
  p.set_attribute(L"address", src);
  pic.append(p);
  // Local files only from the component's folder, addresses only over http(s).
  GetLocalPicturePath(src, p, true, false, false, local);
}

// Handles one reply by platform. A failure with a text is shown and ends the handling, so no
// picture is added from such a reply.
void CComponentPreviewWindow::ShowReply(const std::wstring& text) {
  const PrintComponent::Reply r = PrintComponent::ParseReply(text);
  if (platform_ == Platform::kCainiao) {
    if (r.status == L"failed" && !r.msg.empty()) {
      ShowMessage(false, r.msg, hwnd());
      return;
    }
    // A reply can carry several images; entries that are not web addresses are skipped.
    for (const std::wstring& image : r.previewImage)
      if (PlatformTemplatePreview::IsWebAddress(image)) AppendPicture(image, false, true);
    return;
  }
  if (r.printStatus == L"failed" && !r.printMsg.empty()) {
    ShowMessage(false, r.printMsg, hwnd());
    return;
  }
  // Failures were handled above, so they are reported even without a picture folder. From here on
  // only the print result matters.
  if (previewFolder_.empty() || r.cmd != L"PrintResultNotify") return;
  const std::wstring file = PlatformTemplatePreview::PddPreviewLocalFile(previewFolder_, r.previewURL);
  // One previewURL can lead to two pictures: the file in the component's folder, which is marked,
  // and the address itself, which is not.
  if (!file.empty()) AppendPicture(file, true, true);
  if (PlatformTemplatePreview::IsWebAddress(r.previewURL)) AppendPicture(r.previewURL, false, false);
}

QV_REGISTER_WINDOW(CCainiaoPrintPreviewWindow);
QV_REGISTER_WINDOW(CPddPrintPreviewWindow);
