// Message boxes and file choosers as GTK dialogs. They run modal to their owner in
// a loop that keeps the window system's messages flowing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/display/gtk_internal.h"
#include "platform/win/clipboard.h"
#include "platform/win/waiter.h"
#include "platform/win/win.h"

namespace qvdisplay::gtk {
namespace {

struct Answer {
  bool done = false;
  bool destroyed = false;
  int response = GTK_RESPONSE_NONE;
};

void OnResponse(GtkDialog*, int response, gpointer data) {
  auto* a = static_cast<Answer*>(data);
  a->response = response;
  a->done = true;
  win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_NULL, 0, 0);  // ends the wait below
}

// Waits for the dialog's answer while messages of the window system are still
// dispatched (timers, posted work, other windows' updates).
void OnDialogDestroyed(GtkWidget*, gpointer data) {
  auto* a = static_cast<Answer*>(data);
  a->destroyed = true;
  if (!a->done) OnResponse(nullptr, GTK_RESPONSE_DELETE_EVENT, data);
}

// The caller destroys the dialog afterwards unless it went meanwhile (Answer::destroyed).
int RunDialog(GtkWidget* dialog, Answer& answer) {
  g_object_ref(dialog);  // stays a valid instance even if destroyed while it runs
  gulong id = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &answer);
  gulong gone = g_signal_connect(dialog, "destroy", G_CALLBACK(OnDialogDestroyed), &answer);
  answer.done = false;
  gtk_window_present(GTK_WINDOW(dialog));
  bool quit = false;
  int quitCode = 0;
  while (!answer.done) {
    win::MSG m;
    while (!answer.done && win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
      if (m.message == win::WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(m.wParam);
        answer.done = true;
        break;
      }
      win::DrainTasks();
      win::DispatchMessageW(&m);
    }
    if (answer.done) break;
    win::WaitMessage();
  }
  // a destroyed dialog has dropped its handlers already
  if (!answer.destroyed) {
    g_signal_handler_disconnect(dialog, id);
    g_signal_handler_disconnect(dialog, gone);
  }
  g_object_unref(dialog);
  if (quit) win::PostQuitMessage(quitCode);
  return quit ? GTK_RESPONSE_DELETE_EVENT : answer.response;
}

// Closing a box or a chooser gives the keyboard back to its owner, as the window
// system does: without a window manager the keyboard would be left with no window of
// the program at all, and the next keys typed would be lost.
void GiveBackFocus(win::HWND owner) {
  GtkWindow* w = owner ? WindowOf(owner) : nullptr;
  if (w && gtk_widget_get_visible(GTK_WIDGET(w))) gtk_window_present_with_time(w, gtk_get_current_event_time());
}

struct Button {
  const char* text;
  int id;
};

std::vector<Button> ButtonsOf(win::UINT type) {
  switch (type & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL:
      return {{"确定", win::IDOK}, {"取消", win::IDCANCEL}};
    case win::MB_ABORTRETRYIGNORE:
      return {{"中止", win::IDABORT}, {"重试", win::IDRETRY}, {"忽略", win::IDIGNORE}};
    case win::MB_YESNOCANCEL:
      return {{"是", win::IDYES}, {"否", win::IDNO}, {"取消", win::IDCANCEL}};
    case win::MB_YESNO:
      return {{"是", win::IDYES}, {"否", win::IDNO}};
    case win::MB_RETRYCANCEL:
      return {{"重试", win::IDRETRY}, {"取消", win::IDCANCEL}};
    case win::MB_CANCELTRYCONTINUE:
      return {{"取消", win::IDCANCEL}, {"重试", win::IDTRYAGAIN}, {"继续", win::IDCONTINUE}};
    default:
      return {{"确定", win::IDOK}};
  }
}

GtkMessageType IconOf(win::UINT type) {
  switch (type & win::MB_ICONMASK) {
    case win::MB_ICONERROR:
      return GTK_MESSAGE_ERROR;
    case win::MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case win::MB_ICONWARNING:
      return GTK_MESSAGE_WARNING;
    case win::MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

std::vector<std::string> Patterns(const std::wstring& p) {
  std::vector<std::string> out;
  std::string s = qv::WideToUtf8(p);
  size_t start = 0;
  while (start <= s.size()) {
    size_t semi = s.find(';', start);
    std::string one = s.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!one.empty()) out.push_back(one);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

// A box is as wide as the window manager's title bar needs for its whole title beside
// its buttons: a short text would otherwise cut the title to its first character.
void FitTitle(GtkWidget* dialog, const std::string& title) {
  if (title.empty()) return;
  PangoLayout* layout = gtk_widget_create_pango_layout(dialog, title.c_str());
  PangoFontDescription* bold = pango_font_description_from_string("Sans Bold 10");
  pango_layout_set_font_description(layout, bold);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  pango_font_description_free(bold);
  g_object_unref(layout);
  const int need = std::min(w + 160, 1200);  // the frame's buttons, icon and margins
  gtk_widget_set_size_request(dialog, need, -1);
}

// The first box a process shows costs the toolkit some 10 ms more than every later one
// (the dialog's styles, the fonts of its texts and title): paid once while the program
// is idle, on a box that is measured and never shown.
gboolean OnWarmBoxes(gpointer data) {
  *static_cast<guint*>(data) = 0;
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s",
                                        "此功能暂不可用");
  gtk_window_set_title(GTK_WINDOW(d), "提示");
  FitTitle(d, "提示");
  gtk_dialog_add_button(GTK_DIALOG(d), "确定", win::IDOK);
  gtk_widget_realize(d);
  gtk_widget_destroy(d);
  return G_SOURCE_REMOVE;
}

// The caption of a window, or of the top-level window it is part of when it has none.
std::wstring CaptionOf(win::HWND owner) {
  if (!owner) return {};
  std::wstring text = win::GetWindowTextW(owner);
  if (text.empty())
    if (win::HWND top = win::GetAncestor(owner, win::GA_ROOT); top && top != owner) text = win::GetWindowTextW(top);
  return text;
}

GtkWidget* MappedLocationEntry(GtkWidget* w) {
  if (!w || !gtk_widget_get_mapped(w)) return nullptr;
  if (GTK_IS_ENTRY(w) && std::string_view(G_OBJECT_TYPE_NAME(w)) == "GtkFileChooserEntry") return w;
  GtkWidget* found = nullptr;
  if (GTK_IS_CONTAINER(w)) {
    GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* k = kids; k && !found; k = k->next) found = MappedLocationEntry(GTK_WIDGET(k->data));
    g_list_free(kids);
  }
  return found;
}

// The path typed into the chooser's location field, when it names another file than the
// one chosen in its list: the toolkit answers with the list's choice (a highlighted file
// of the recent ones) even while the field shows a path typed over it. Empty when the
// field is hidden or empty, or names the listed choice or, for a file, a folder; and
// for a save, whose name field the toolkit reads itself.
std::string TypedPath(GtkFileChooser* fc, win::FileDialogKind kind) {
  if (kind == win::FileDialogKind::Save) return {};  // its name field is the answer already
  GtkWidget* entry = MappedLocationEntry(GTK_WIDGET(fc));
  const std::string text = entry ? gtk_entry_get_text(GTK_ENTRY(entry)) : "";
  if (text.empty()) return {};
  std::string path;
  if (text[0] == '/') {
    path = text;
  } else if (text[0] == '~' && (text.size() == 1 || text[1] == '/')) {
    path = std::string(g_get_home_dir()) + text.substr(1);
  } else {
    char* folder = gtk_file_chooser_get_current_folder(fc);
    if (!folder) return {};
    path = std::string(folder) + "/" + text;
    g_free(folder);
  }
  char* chosen = gtk_file_chooser_get_filename(fc);
  const std::string listed = chosen ? chosen : "";
  g_free(chosen);
  if (!listed.empty() && (listed == path || (text.find('/') == std::string::npos &&
                                             listed.substr(listed.find_last_of('/') + 1) == text)))
    return {};
  const bool folder = g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
  if (folder != (kind == win::FileDialogKind::Folder)) return {};
  return path;
}

class GtkResponder : public win::Responder {
 public:
  GtkResponder() { warm_ = g_idle_add_full(G_PRIORITY_LOW, &OnWarmBoxes, &warm_, nullptr); }
  ~GtkResponder() override {
    if (warm_) g_source_remove(warm_);
  }

  int OnMessageBox(const win::MessageBoxRequest& r) override {
    GtkWidget* d = gtk_message_dialog_new(WindowOf(r.owner), GTK_DIALOG_MODAL, IconOf(r.type), GTK_BUTTONS_NONE,
                                          "%s", qv::WideToUtf8(r.text).c_str());
    gtk_window_set_title(GTK_WINDOW(d), qv::WideToUtf8(r.caption).c_str());
    FitTitle(d, qv::WideToUtf8(r.caption));
    auto buttons = ButtonsOf(r.type);
    for (auto& b : buttons) gtk_dialog_add_button(GTK_DIALOG(d), b.text, b.id);
    gtk_dialog_set_default_response(GTK_DIALOG(d), buttons.front().id);
    Answer answer;
    int resp = RunDialog(d, answer);
    if (!answer.destroyed) gtk_widget_destroy(d);
    GiveBackFocus(r.owner);
    if (resp <= 0 || !win::IsAllowedAnswer(r.type, resp)) return win::DeclineAnswer(r.type);
    return resp;
  }

  bool OnFileDialog(const win::FileDialogRequest& r, std::wstring* path) override {
    GtkFileChooserAction action = r.kind == win::FileDialogKind::Save     ? GTK_FILE_CHOOSER_ACTION_SAVE
                                  : r.kind == win::FileDialogKind::Folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
    const char* ok = r.kind == win::FileDialogKind::Save ? "保存" : r.kind == win::FileDialogKind::Folder ? "选择" : "打开";
    std::string title = qv::WideToUtf8(r.title);
    // Without an owner the chooser stands over the active window. It is modal as a box is:
    // the toolkit sends input only to the newest modal window, and the dialog that opened
    // the chooser is often modal itself.
    win::HWND owner = r.owner ? r.owner : win::GetActiveWindow();
    // Untitled, it bears the caption of the window that asked, not the program's name.
    if (title.empty()) title = qv::WideToUtf8(CaptionOf(owner));
    GtkWidget* d = gtk_file_chooser_dialog_new(title.empty() ? nullptr : title.c_str(), WindowOf(owner), action,
                                               "取消", GTK_RESPONSE_CANCEL, ok, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(d), TRUE);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(fc, TRUE);
    if (r.kind == win::FileDialogKind::Save)
      gtk_file_chooser_set_do_overwrite_confirmation(fc, (r.flags & win::OFN_OVERWRITEPROMPT) != 0);
    if (!r.initialDir.empty()) gtk_file_chooser_set_current_folder(fc, qv::WideToUtf8(r.initialDir).c_str());
    if (!r.fileName.empty()) {
      std::string name = qv::WideToUtf8(r.fileName);
      if (r.kind == win::FileDialogKind::Save)
        gtk_file_chooser_set_current_name(fc, name.substr(name.find_last_of('/') + 1).c_str());
      else if (name.find('/') != std::string::npos)
        gtk_file_chooser_set_filename(fc, name.c_str());
    }
    std::vector<GtkFileFilter*> filters;
    for (auto& [shown, pattern] : r.filters) {
      GtkFileFilter* f = gtk_file_filter_new();
      gtk_file_filter_set_name(f, qv::WideToUtf8(shown).c_str());
      for (auto& p : Patterns(pattern)) gtk_file_filter_add_pattern(f, p.c_str());
      gtk_file_chooser_add_filter(fc, f);
      filters.push_back(f);
    }
    int index = r.filterIndex >= 1 ? r.filterIndex - 1 : 0;
    if (index < static_cast<int>(filters.size())) gtk_file_chooser_set_filter(fc, filters[index]);
    bool chosen = false;
    Answer answer;
    for (;;) {
      if (RunDialog(d, answer) != GTK_RESPONSE_ACCEPT || answer.destroyed) break;
      std::string f = TypedPath(fc, r.kind);
      if (f.empty()) {
        char* file = gtk_file_chooser_get_filename(fc);
        if (!file) break;
        f = file;
        g_free(file);
      }
      // "must exist" answers are the chooser's own for open; a typed name may not exist
      bool mustExist = r.kind == win::FileDialogKind::Open && (r.flags & win::OFN_FILEMUSTEXIST);
      if (mustExist && !g_file_test(f.c_str(), G_FILE_TEST_EXISTS)) continue;
      if (r.kind == win::FileDialogKind::Save && !r.defExt.empty()) {
        size_t slash = f.find_last_of('/');
        if (f.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
          f += "." + qv::WideToUtf8(r.defExt);
      }
      *path = qv::Utf8ToWide(f);
      chosen = true;
      break;
    }
    if (!answer.destroyed) gtk_widget_destroy(d);
    GiveBackFocus(owner);
    return chosen;
  }

 private:
  guint warm_ = 0;
};

// Only the UI thread talks to the toolkit; other threads keep to the process's board.
class GtkClipboardSync : public win::ClipboardSync {
 public:
  win::DWORD thread = win::GetCurrentThreadId();
  std::string published;
  void Publish(const std::wstring& text) override {
    if (win::GetCurrentThreadId() != thread) return;
    published = qv::WideToUtf8(text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), published.data(),
                           static_cast<gint>(published.size()));
  }
  bool Fetch(std::wstring* text) override {
    if (win::GetCurrentThreadId() != thread) return false;
    GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!gtk_clipboard_wait_is_text_available(cb)) return false;
    gchar* t = gtk_clipboard_wait_for_text(cb);
    if (!t) return false;
    std::string s = t;
    g_free(t);
    if (s == published) return false;
    *text = qv::Utf8ToWide(s);
    published = s;
    return true;
  }
};

std::unique_ptr<GtkClipboardSync> g_clipboard;

}  // namespace

void StartClipboard() {
  g_clipboard = std::make_unique<GtkClipboardSync>();
  win::SetClipboardSync(g_clipboard.get());
}

void StopClipboard() {
  win::SetClipboardSync(nullptr);
  g_clipboard.reset();
}

std::unique_ptr<win::Responder> MakeResponder() {
  return std::make_unique<GtkResponder>();
}

}  // namespace qvdisplay::gtk
