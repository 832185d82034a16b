/*
 * Plays the user for code that opens message boxes and file dialogs. A test queues steps; each
 * request is recorded, paired with the front step, compared with what that step states and
 * answered from it. The object is the installed responder for as long as it lives. A mismatch is a
 * test failure and not an exception, so the calling code still gets an answer and carries on.
 */
#include "support/win_responder.h"

#include <gtest/gtest.h>

#include "platform/base/textconv.h"

namespace qvtest {
namespace {

std::string U8(const std::wstring& w) { return qv::WideToUtf8(w); }

std::string Describe(const win::MessageBoxRequest& r) {
  char buf[64];
  // Only the two numbers go through the buffer, at most 8 + 8 + 7 + 18 = 41 characters with 64-bit
  // pointers; caption and text may be of any length and are joined as strings.
  std::snprintf(buf, sizeof buf, " type=0x%X owner=%p", r.type, static_cast<void*>(r.owner));
  return "message box caption=\"" + U8(r.caption) + "\" text=\"" + U8(r.text) + "\"" + buf;
}

const char* KindName(win::FileDialogKind k) {
  switch (k) {
    case win::FileDialogKind::Open:
      return "open-file dialog";
    case win::FileDialogKind::Save:
      return "save-file dialog";
    default:
      return "folder dialog";
  }
}

}  // namespace

ScriptedResponder::ScriptedResponder() : previous_(win::SetResponder(this)) {}

ScriptedResponder::~ScriptedResponder() {
  // The earlier responder comes back, so nested ones must end in the reverse order of their
  // creation.
  win::SetResponder(previous_);
  for (auto& s : steps_) {
    ADD_FAILURE() << "expected " << (s.fileDialog ? KindName(s.kind) : "message box") << " never came"
                  << (s.text ? " (text \"" + U8(*s.text) + "\")" : std::string());
  }
}

ScriptedResponder::Step& ScriptedResponder::ExpectMessageBox(int answer) {
  std::lock_guard<std::mutex> lk(mu_);
  Step s;
  s.answer = answer;
  steps_.push_back(std::move(s));
  // Adding steps to a deque's end leaves this reference valid; it dies when the step is taken, so
  // conditions must be set before the box can open.
  return steps_.back();
}

ScriptedResponder::Step& ScriptedResponder::ExpectFileDialog(win::FileDialogKind kind, std::wstring path) {
  std::lock_guard<std::mutex> lk(mu_);
  Step s;
  s.fileDialog = true;
  s.kind = kind;
  s.path = std::move(path);
  steps_.push_back(std::move(s));
  return steps_.back();
}

std::vector<win::MessageBoxRequest> ScriptedResponder::Boxes() const {
  std::lock_guard<std::mutex> lk(mu_);
  return boxes_;
}

std::vector<win::FileDialogRequest> ScriptedResponder::FileDialogs() const {
  std::lock_guard<std::mutex> lk(mu_);
  return files_;
}

std::size_t ScriptedResponder::PendingSteps() const {
  std::lock_guard<std::mutex> lk(mu_);
  return steps_.size();
}

std::optional<ScriptedResponder::Step> ScriptedResponder::Next(bool fileDialog, const std::wstring& what) {
  std::lock_guard<std::mutex> lk(mu_);
  // A step of the other kind stays at the front: with a file dialog queued, a message box fails
  // here, and the dialog still waits for its own request.
  if (steps_.empty() || steps_.front().fileDialog != fileDialog) {
    ADD_FAILURE() << "unexpected " << U8(what)
                  << (steps_.empty() ? "" : steps_.front().fileDialog ? " (a file dialog was expected)"
                                                                       : " (a message box was expected)");
    return std::nullopt;
  }
  Step s = std::move(steps_.front());
  steps_.pop_front();
  return s;
}

int ScriptedResponder::OnMessageBox(const win::MessageBoxRequest& r) {
  {
    // This lock must end before Next, which takes the same mutex.
    std::lock_guard<std::mutex> lk(mu_);
    boxes_.push_back(r);
  }
  auto step = Next(false, qv::Utf8ToWide(Describe(r)));
  if (!step) return win::DeclineAnswer(r.type);
  if (step->caption) {
    EXPECT_EQ(U8(r.caption), U8(*step->caption)) << Describe(r);
  }
  if (step->text) {
    EXPECT_EQ(U8(r.text), U8(*step->text)) << Describe(r);
  }
  if (step->icon) {
    EXPECT_EQ(r.Icon(), *step->icon) << Describe(r);
  }
  if (step->buttons) {
    EXPECT_EQ(r.Buttons(), *step->buttons) << Describe(r);
  }
  if (step->owner) {
    EXPECT_EQ(r.owner, *step->owner) << Describe(r);
  }
  EXPECT_TRUE(win::IsAllowedAnswer(r.type, step->answer))
      << "scripted answer " << step->answer << " is not one of the box's buttons: " << Describe(r);
  // The step is already off the queue and no lock is held, so a box opened from inside this action
  // is paired with the step after it.
  if (step->before) step->before();
  return step->answer;
}

bool ScriptedResponder::OnFileDialog(const win::FileDialogRequest& r, std::wstring* path) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    files_.push_back(r);
  }
  auto step = Next(true, qv::Utf8ToWide(KindName(r.kind)));
  if (!step) return false;
  // One side is a std::string so that the texts are compared; two char pointers would be compared
  // by address.
  EXPECT_EQ(KindName(r.kind), std::string(KindName(step->kind)));
  if (step->owner) {
    EXPECT_EQ(r.owner, *step->owner);
  }
  if (step->check) step->check(r);
  if (step->before) step->before();
  // A cancelled dialog leaves *path untouched.
  if (step->path.empty()) return false;
  *path = step->path;
  return true;
}

}  // namespace qvtest
