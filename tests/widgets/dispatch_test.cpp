// Script objects called by name: the per-class method table, invocation by id,
// lifetime by reference count, and the table's release at exit.
#include "widgets/script/dispatch.h"

#include <gtest/gtest.h>

namespace {

using namespace qvscript;

class Calc : public CSimpleDispatchT<Calc> {
 public:
  static const MethodEntry kMethods[];
  static inline int alive = 0;
  Calc() { ++alive; }
  ~Calc() override { --alive; }
  json::value Add(const std::vector<json::value>& a) { return json::value(a[0].get(0) + a[1].get(0)); }
  json::value Name(const std::vector<json::value>&) { return json::value(L"calc"); }
};
const Calc::MethodEntry Calc::kMethods[] = {
    {L"add", 1, 2, &Calc::Add}, {L"Name", 0, 0, &Calc::Name}, {nullptr, 0, 0, nullptr}};

// Lives inside its owner (a window); counting never deletes it.
class External : public CSimpleDispatchT<External, CNoRefUnknown> {
 public:
  static const MethodEntry kMethods[];
  json::value Close(const std::vector<json::value>&) { return json::value(++closed); }
  int closed = 0;
};
const External::MethodEntry External::kMethods[] = {{L"close", 7, -1, &External::Close}, {nullptr, 0, 0, nullptr}};

TEST(ScriptDispatch, NamesMapToIdsAndCallsGoByIdWithTheirArguments) {
  Calc* calc = new Calc;
  const std::wstring names[] = {L"ADD", L"name", L"eval"};
  DISPID ids[3] = {};
  EXPECT_EQ(calc->GetIDsOfNames(names, 3, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
  EXPECT_EQ(calc->GetIDsOfNames(names, 2, ids), S_OK);
  const std::wstring prefix[] = {L"ad", L"names"};
  EXPECT_EQ(calc->GetIDsOfNames(prefix, 2, ids), DISP_E_UNKNOWNNAME) << "names match whole";

  json::value r;
  EXPECT_EQ(calc->Invoke(1, {json::value(2), json::value(40)}, &r), S_OK);
  EXPECT_EQ(r.get(0), 42);
  EXPECT_EQ(calc->Invoke(0, {}, &r), S_OK);
  EXPECT_EQ(r.to_string(), L"calc");
  r = json::value(L"kept");
  EXPECT_EQ(calc->Invoke(1, {json::value(2)}, &r), DISP_E_BADPARAMCOUNT) << "a missing argument never reaches the method";
  EXPECT_EQ(calc->Invoke(5, {}, &r), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(r.to_string(), L"kept");

  unsigned count = 0;
  EXPECT_EQ(calc->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  std::shared_ptr<const void> info, again;
  EXPECT_EQ(calc->GetTypeInfo(0, &info), S_OK);
  EXPECT_NE(info, nullptr);
  EXPECT_EQ(calc->GetTypeInfo(1, &again), DISP_E_BADINDEX);
  EXPECT_EQ(again, nullptr);
  Calc* other = new Calc;
  EXPECT_EQ(other->GetTypeInfo(0, &again), S_OK);
  EXPECT_EQ(info, again) << "one table per class";
  other->Release();
  calc->Release();
}

TEST(ScriptDispatch, TheReleaseThatReachesZeroDeletesOwnedObjectsOnly) {
  const int before = Calc::alive;
  Calc* calc = new Calc;
  EXPECT_EQ(calc->AddRef(), 2u);
  EXPECT_EQ(calc->Release(), 1u);
  EXPECT_EQ(Calc::alive, before + 1);
  EXPECT_EQ(calc->Release(), 0u);
  EXPECT_EQ(Calc::alive, before);

  External ext;
  EXPECT_EQ(ext.AddRef(), 1u);
  EXPECT_EQ(ext.Release(), 1u);
  EXPECT_EQ(ext.Release(), 1u);
  json::value r;
  EXPECT_EQ(ext.Invoke(7, {json::value(1), json::value(2)}, &r), S_OK);
  EXPECT_EQ(ext.closed, 1);
}

TEST(ScriptDispatch, EachClassDropsItsTableOnceAtExitAndBuildsAFreshOneAfter) {
  RunExitCallbacks();  // whatever earlier tests left
  const int calcBuilds = Calc::TableBuilds(), calcDrops = Calc::TableDrops();
  const int extBuilds = External::TableBuilds(), extDrops = External::TableDrops();
  unsigned n = 0;
  Calc* a = new Calc;
  Calc* b = new Calc;
  a->GetTypeInfoCount(&n);
  b->GetTypeInfoCount(&n);
  External ext;
  ext.GetTypeInfoCount(&n);
  EXPECT_EQ(Calc::TableBuilds(), calcBuilds + 1);
  EXPECT_EQ(External::TableBuilds(), extBuilds + 1);

  RunExitCallbacks();
  EXPECT_EQ(Calc::TableDrops(), calcDrops + 1) << "one exit callback per class, not per object";
  EXPECT_EQ(External::TableDrops(), extDrops + 1);

  // Objects still alive after the exit path work on a fresh table, dropped again at
  // the next exit.
  json::value r;
  EXPECT_EQ(a->Invoke(1, {json::value(1), json::value(1)}, &r), S_OK);
  EXPECT_EQ(r.get(0), 2);
  EXPECT_EQ(Calc::TableBuilds(), calcBuilds + 2);
  RunExitCallbacks();
  EXPECT_EQ(Calc::TableDrops(), calcDrops + 2);
  a->Release();
  b->Release();
}

}  // namespace
