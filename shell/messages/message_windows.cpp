/*
 * Fills and drives three windows: the pop-up for a pushed announcement, the list of the current
 * user's messages, and the form that writes an announcement. An announcement travels as a json map
 * from ShowAnnouncement through a timer into the pop-up's OnCreate, and a click there either opens
 * its web link or leads on to the message list. The list and the form's receivers are read from
 * the server each time they are filled, while sending goes through
 * MessageUtils::WriteAnnouncement. Text from the server or from other users is put in as element
 * text or attributes, not as markup.
 */
#include "shell/messages/message_windows.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/headless.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"
#include "shell/main/main_window.h"
#include "services/message_utils/message_utils.h"

using htmlayout::dom::element;

namespace {

// A member that is missing or is not a string gives an empty text, so a map with MsgTitle alone
// still makes a pop-up.
std::wstring MemberText(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  return v.is_string() ? v.get_chars() : std::wstring();
}

std::wstring Trim(const std::wstring& s) {
  const auto first = s.find_first_not_of(L" \t\r\n");
  // Text made of blanks alone must return here, because substr throws when its start is npos. For
  // "  ab " first is 2 and the last kept position is 3, so two characters are taken from position
  // 2.
  if (first == std::wstring::npos) return L"";
  return s.substr(first, s.find_last_not_of(L" \t\r\n") - first + 1);
}

// A cell that shows the text as text: titles and bodies come from other users and
// the server, and must never become page markup.
element TextCell(htmlayout::Document& doc, const std::wstring& text) {
  element td = element::create(doc, L"td");
  td.set_text(text);
  return td;
}

}  // namespace

// ---- announcement pop-up ----

const WindowClassRegistration& CSystemAnnouncementWindow::Registration() {
  // The title is left empty because OnCreate sets it from the announcement.
  static const WindowClassRegistration r{kSystemAnnouncementName,
                                         "CSystemAnnouncementWindow",
                                         L"help/system_announcement.html",
                                         L"",
                                         260,
                                         220,
                                         0x92880000,
                                         0x92880000,
                                         0};
  return r;
}

std::wstring CSystemAnnouncementWindow::ShortBody(const std::wstring& body) {
  // Lengths count wchar_t units. A body of 60 stays whole; one of 61 becomes its first 57 plus
  // three dots, so the result never exceeds 60.
  if (body.size() <= 60) return body;
  return body.substr(0, 57) + L"...";
}

void CSystemAnnouncementWindow::OnCreate(void* param) {
  // The parameter is untyped: whoever opens this window must pass a json::value or null, since any
  // other object would be read as one.
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map()) {
    CloseWithResult(this, 2);
    return;
  }
  announcement_ = *map;
  const std::wstring title = MemberText(announcement_, "MsgTitle");
  const std::wstring body = MemberText(announcement_, "MsgBody");
  const std::wstring url = MemberText(announcement_, "MsgUrl");
  const std::wstring windowTitle = MemberText(announcement_, "WindowTitle");
  element header = root().find_first(L".header");
  element text = root().find_first(L".text");
  // The page may lack either element. Both get the link, because OnLink reads it from the element
  // it is given, and the title attribute below keeps the whole body that ShortBody may have cut.
  if (header) {
    header.set_text(title);
    header.set_attribute(L"linkurl", url);
  }
  if (text) {
    text.set_text(ShortBody(body));
    text.set_attribute(L"linkurl", url);
    text.set_attribute(L"title", body);
  }
  SetTitle((windowTitle.empty() ? title : windowTitle).c_str());
  if (CMainWindow::Instance()) {
    // Lower right of the work area, above everything, without taking the focus.
    const win::RECT work = win::GetDisplayConfig().workArea;
    win::RECT rc{};
    win::GetWindowRect(hwnd(), &rc);
    const int width = rc.right - rc.left;
    // Keeps the created width but forces the height to 220, leaving 4 to the right and 26 below.
    // With a work area ending at 1920 by 1040 and a width of 260, the pop-up starts at 1656, 794
    // and ends at 1916, 1014. Without a main window it stays where it was created.
    win::SetWindowPos(hwnd(), win::HWND_TOPMOST, work.right - width - 4, work.bottom - 246, width, 220,
                      win::SWP_NOACTIVATE);
  }
}

bool CSystemAnnouncementWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".header", BUTTON_CLICK, &CSystemAnnouncementWindow::OnLink),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".text", BUTTON_CLICK, &CSystemAnnouncementWindow::OnLink),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".more", BUTTON_CLICK, &CSystemAnnouncementWindow::OnMore),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSystemAnnouncementWindow::OnLink(const element& he) {
  // OnCreate stored the address here. A blank one makes the click act like ".more", while an
  // address that is not a web link leaves the pop-up open and does nothing.
  const std::wstring url = Trim(he.get_attribute(L"linkurl", L""));
  if (url.empty()) {
    OnMore();
    return;
  }
  // Only web addresses go to the browser; anything else (a file, a program, a
  // command-line option) from a pushed message is not opened at all.
  if (MessageUtils::IsWebLink(url)) win::ShellOpen(url);
}

void CSystemAnnouncementWindow::OnMore() {
  CMainWindow* main = CMainWindow::Instance();
  // The parent is the main window and not this pop-up, because the pop-up closes right after.
  MessageUtils::OpenMessageSortWindow(main ? main->hwnd() : nullptr);
  CloseWithResult(this, 1);
}

// ---- message window ----

const WindowClassRegistration& CMessageSortWindow::Registration() {
  static const WindowClassRegistration r{kMessageSortName,
                                         "CMessageSortWindow",
                                         L"msg/message_sort.html",
                                         L"消息",
                                         640,
                                         420,
                                         0x92880000,
                                         0x92880000,
                                         0};
  return r;
}

void CMessageSortWindow::OnCreate(void*) {
  Refresh();
}

bool CMessageSortWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &CMessageSortWindow::Refresh),
      QV_EVENT(HANDLE_MOUSE, "#msg_list tr", MOUSE_DOWN, &CMessageSortWindow::OnRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CMessageSortWindow::Refresh() {
  element list = root().find_first(L"#msg_list");
  if (!list) return;
  // Rows without msgid, such as a heading in the page, stay. The old rows and the shown body go
  // before the query, so after a failure the list holds just the rows read up to then and no stale
  // ones.
  for (const element& row : list.select_all(L"tr[msgid]")) row.destroy();
  SetCtrlText(this, "#msg_body", L"");
  htmlayout::Document* doc = list.document();
  try {
    // Columns are taken by position: 0 is the id, 3 the body, and 2, 4 and 5 become the visible
    // cells in that order. A change in the server's column order has to be matched here.
    ForEachServerRow("msg_common_user_system_msg_all",
                     [&](const soci::row& r) {
                       element tr = element::create(*doc, L"tr");
                       tr.set_attribute(L"msgid", std::to_wstring(db::CellInt(r, 0)));
                       // The body travels with its row, so OnRowClick can show it without asking
                       // the server again.
                       tr.set_attribute(L"body", qv::Utf8ToWide(db::CellText(r, 3)));
                       tr.append(TextCell(*doc, qv::Utf8ToWide(db::CellText(r, 2))));
                       tr.append(TextCell(*doc, qv::Utf8ToWide(db::CellText(r, 4))));
                       tr.append(TextCell(*doc, qv::Utf8ToWide(db::CellText(r, 5))));
                       list.append(tr);
                       return true;
                     },
                     {db::SqlValue(BasicTools::GetCurrentUserId())});
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", hwnd());
  }
}

bool CMessageSortWindow::OnRowClick(const element& he, void*) {
  // The event may concern a cell, so the walk goes up to the enclosing row. A row without msgid
  // holds no message and leaves the shown body as it is.
  element row = he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row || !row.get_attribute(L"msgid")) return false;
  SetCtrlText(this, "#msg_body", row.get_attribute(L"body", L""));
  return true;
}

// ---- announcement editor ----

const WindowClassRegistration& CAnnouncementEditWindow::Registration() {
  static const WindowClassRegistration r{kAnnouncementEditName,
                                         "CAnnouncementEditWindow",
                                         L"msg/announcement_edit.html",
                                         L"发布公告",
                                         520,
                                         420,
                                         0x92880000,
                                         0x92880000,
                                         0};
  return r;
}

void CAnnouncementEditWindow::OnCreate(void*) {
  element receiver = root().find_first(L"#sel_receiver");
  if (!receiver) return;
  htmlayout::Document* doc = receiver.document();
  try {
    // Column 0 becomes the option's value, which OnSend reads back as the receiver's id, and
    // column 1 its label. Options are appended behind those the page already has, and ones added
    // before a failure remain.
    ForEachServerRow("msg_common_msgto_userlist", [&](const soci::row& r) {
      element option = element::create(*doc, L"option");
      option.set_attribute(L"value", std::to_wstring(db::CellInt(r, 0)));
      option.set_text(qv::Utf8ToWide(db::CellText(r, 1)));
      receiver.append(option);
      return true;
    });
  } catch (const std::exception&) {
    // Without the list the announcement still goes to everyone.
  }
}

bool CAnnouncementEditWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_send", BUTTON_CLICK, &CAnnouncementEditWindow::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CAnnouncementEditWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CAnnouncementEditWindow::OnSend() {
  const std::wstring title = Trim(GetCtrlText(this, "#txt_title"));
  const std::wstring body = GetCtrlText(this, "#txt_body");
  // The last arguments are fallbacks: type 300, the lowest WriteAnnouncement accepts, receiver 0
  // for everyone, and pushing switched on.
  const int type = GetCtrlInt(this, "#sel_msgtype", 300);
  const int receiver = GetCtrlInt(this, "#sel_receiver", 0);
  const bool push = GetCtrlBool(this, "#chk_push", true);
  json::value result;
  try {
    // A body of blanks is passed as empty so that it is refused as such; any other body keeps its
    // leading and trailing blanks and line breaks.
    result = MessageUtils::WriteAnnouncement(title, Trim(body).empty() ? std::wstring() : body, type,
                                             receiver, push);
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", hwnd());
    return;
  }
  // A result without a usable code reads as -1 and therefore counts as a failure. The form stays
  // open after an error, so the typed text can be corrected and sent again.
  if (result.get_item("code").get(-1) != 0) {
    ShowMessage(true, result.get_item("msg").to_string(), hwnd());
    return;
  }
  ShowMessage(false, L"发布成功", hwnd());
  CloseWithResult(this, 1);
}

void CAnnouncementEditWindow::OnCancel() {
  CloseWithResult(this, 0);
}

QV_REGISTER_WINDOW(CSystemAnnouncementWindow);
QV_REGISTER_WINDOW(CMessageSortWindow);
QV_REGISTER_WINDOW(CAnnouncementEditWindow);

namespace MessageUtils {

void ShowAnnouncement(const json::value& announcement) {
  if (htmlayout::CCoolWindow* open = FindOpenWindow(kSystemAnnouncementName, false))
    if (open->hwnd() && win::IsWindow(open->hwnd())) win::DestroyWindow(open->hwnd());
  // The window copies the map while it is created; this copy lives until then.
  SetTimeout(200, [copy = announcement]() mutable {
    OpenWindowByName(nullptr, kSystemAnnouncementName, kSystemAnnouncementName, &copy, false, nullptr);
  });
}

void OpenMessageSortWindow(win::HWND parent) {
  // The cast gives null both when no such window is open and when the found object has another
  // type; in either case a new one is opened. An open window is refreshed in place and parent is
  // then ignored.
  if (auto* open = dynamic_cast<CMessageSortWindow*>(FindOpenWindow(kMessageSortName, true))) {
    open->Refresh();
    return;
  }
  OpenWindowByName(parent, kMessageSortName, kMessageSortName, nullptr, true, nullptr);
}

}  // namespace MessageUtils
