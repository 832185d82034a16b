#pragma once
// Objects that pages and scripts may call by name: a per-class table from method
// names to ids and member functions, looked up and invoked by id. The table is built
// at the first call and dropped by an exit callback the class registers once, so a
// reloaded library starts without one. No code is generated at run time.
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "platform/htmlayout/value.h"

namespace qvscript {

using DISPID = long;
using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003L);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003L);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006L);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000EL);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000BL);
constexpr DISPID DISPID_UNKNOWN = -1;

// What a caller of a script object sees.
class IDispatchObject {
 public:
  virtual unsigned long AddRef() = 0;
  virtual unsigned long Release() = 0;
  virtual HRESULT GetTypeInfoCount(unsigned* count) = 0;
  // Only index 0 exists; the caller shares the class's method table.
  virtual HRESULT GetTypeInfo(unsigned index, std::shared_ptr<const void>* info) = 0;
  // Names compared ignoring the case of Latin letters; unknown names get DISPID_UNKNOWN.
  virtual HRESULT GetIDsOfNames(const std::wstring* names, unsigned count, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, const std::vector<json::value>& args, json::value* result) = 0;

 protected:
  virtual ~IDispatchObject() = default;
};

// Counting of an object whose owner keeps it alive (a window's member): AddRef and
// Release always answer 1 and never delete.
class CNoRefUnknown {
 public:
  unsigned long AddRef() { return 1; }
  unsigned long Release() { return 1; }
};

// Counting of an object that lives on the heap: the count starts at 1 and the
// release that brings it to 0 deletes the object.
class CRefCounted {
 public:
  unsigned long AddRef() { return ++refs_; }
  template <class Self>
  unsigned long ReleaseAndDelete(Self* self) {
    const unsigned long left = --refs_;
    if (left == 0) delete self;
    return left;
  }

 private:
  unsigned long refs_ = 1;
};

bool SameNameIgnoringCase(const std::wstring& a, const wchar_t* b);

// T lists its methods in `static const MethodEntry kMethods[]` ending with a null
// name. Counting = CRefCounted (heap objects) or CNoRefUnknown (members).
template <class T, class Counting = CRefCounted>
class CSimpleDispatchT : public IDispatchObject, protected Counting {
 public:
  using Method = json::value (T::*)(const std::vector<json::value>& args);
  struct MethodEntry {
    const wchar_t* name;
    DISPID id;
    int argc;  // exact number of arguments; -1 any
    Method fn;
  };
  struct TypeInfo {
    std::vector<MethodEntry> methods;
  };

  unsigned long AddRef() override { return Counting::AddRef(); }
  unsigned long Release() override {
    if constexpr (std::is_same_v<Counting, CRefCounted>)
      return Counting::ReleaseAndDelete(static_cast<T*>(this));
    else
      return Counting::Release();
  }

  HRESULT GetTypeInfoCount(unsigned* count) override {
    if (!count) return E_POINTER;
    *count = Table() ? 1 : 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(unsigned index, std::shared_ptr<const void>* info) override {
    if (!info) return E_POINTER;
    if (index != 0) return DISP_E_BADINDEX;
    *info = Table();
    return S_OK;
  }
  HRESULT GetIDsOfNames(const std::wstring* names, unsigned count, DISPID* ids) override {
    if ((!names || !ids) && count) return E_POINTER;
    const auto table = Table();
    HRESULT hr = S_OK;
    for (unsigned i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (const MethodEntry& m : table->methods)
        if (SameNameIgnoringCase(names[i], m.name)) ids[i] = m.id;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, const std::vector<json::value>& args, json::value* result) override {
    const auto table = Table();
    for (const MethodEntry& m : table->methods) {
      if (m.id != id) continue;
      if (m.argc >= 0 && static_cast<int>(args.size()) != m.argc) return DISP_E_BADPARAMCOUNT;
      json::value r = (static_cast<T*>(this)->*m.fn)(args);
      if (result) *result = std::move(r);
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // How often the class's table was built and dropped (tests of the exit path).
  static int TableBuilds() { return State().builds; }
  static int TableDrops() { return State().drops; }

 protected:
  CSimpleDispatchT() = default;
  ~CSimpleDispatchT() override = default;

 private:
  struct ClassState {
    std::shared_ptr<const TypeInfo> table;
    bool exitRegistered = false;
    int builds = 0, drops = 0;
  };
  static ClassState& State() {
    static ClassState s;
    return s;
  }
  static void DropTable() {
    ClassState& s = State();
    s.table.reset();
    s.exitRegistered = false;
    ++s.drops;
  }
  static std::shared_ptr<const TypeInfo> Table() {
    ClassState& s = State();
    if (!s.table) {
      auto info = std::make_shared<TypeInfo>();
      for (const MethodEntry* m = T::kMethods; m->name; ++m) info->methods.push_back(*m);
      s.table = std::move(info);
      ++s.builds;
      if (!s.exitRegistered) {
        RegisterExitCallback(&CSimpleDispatchT::DropTable);
        s.exitRegistered = true;
      }
    }
    return s.table;
  }
};

// The process's one script site. No page runs the built-in script, so it never
// starts an engine; Close is what the unload path calls.
class CScriptSiteImpl {
 public:
  static CScriptSiteImpl& Instance();
  void Close();
  bool EngineRunning() const { return engineRunning_; }
  bool Closed() const { return closed_; }

 private:
  CScriptSiteImpl() = default;
  ~CScriptSiteImpl();
  bool engineRunning_ = false;
  bool closed_ = false;
};

}  // namespace qvscript
