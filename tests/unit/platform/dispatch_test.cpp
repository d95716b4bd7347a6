/*
 * Drives a dispatch object the way an Automation caller does: look up a method's number by name,
 * then invoke that number with packed arguments. The object forwards to a small target whose map
 * pairs names with member functions, and the target records each call and the values it received.
 * The tests then compare those records and the returned codes, including for calls that must be
 * refused before the target is reached.
 */
#include "platform/automation/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target with three methods of zero, one and two parameters, recording what they receive.
class Target : public platform::DispatchTarget {
public:
  void Nothing() { calls.push_back("Nothing"); }
  void One(const VARIANT &a) {
    calls.push_back("One");
    received = {a};
  }
  void Two(const VARIANT &a, const VARIANT &b) {
    calls.push_back("Two");
    received = {a, b};
    // A first argument of 13 makes the method fail after it has recorded the call, so a test can
    // tell a failure inside the method from a refusal before it.
    if (a.vt == VT_I4 && a.lVal == 13)
      AfxThrowOleException(E_OUTOFMEMORY);
  }
  std::span<const platform::DispatchMethod> GetDispatchMap() const override { return kMap; }

  std::vector<std::string> calls;
  std::vector<VARIANT> received;

  static const platform::DispatchMethod kMap[3];
};

// The order sets the numbers: the first entry is method 1 and the last is method 3. Moving an
// entry changes the ids that the tests use.
const platform::DispatchMethod Target::kMap[3] = {
    platform::DispMethod<&Target::Nothing>("CB_Nothing"),
    platform::DispMethod<&Target::One>("CB_One"),
    platform::DispMethod<&Target::Two>("CB_Two"),
};

class DispatchTest : public ::testing::Test {
protected:
  // The object refers to target, and this body runs before the members are destroyed, so target
  // still exists during the release.
  ~DispatchTest() override { object->Release(); }

  // Calls method id with arguments in parameter order.
  HRESULT Call(DISPID id, std::vector<VARIANT> args, std::vector<DISPID> named = {}) {
    DISPPARAMS params;
    // Automation passes arguments last first, so the list is reversed: (1, "b") is stored as "b",
    // 1.
    params.rgvarg.assign(args.rbegin(), args.rend());
    params.rgdispidNamedArgs = std::move(named);
    // The result starts as an integer so that finding it empty after success proves that Invoke
    // cleared it.
    VARIANT result = VariantFromInt(1);
    const HRESULT hr = object->Invoke(id, 0, DISPATCH_METHOD, params, &result, &excepInfo, nullptr);
    if (hr == S_OK) {
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
    return hr;
  }

  Target target;
  platform::DispatchObject *object = platform::DispatchObject::Create(target);
  EXCEPINFO excepInfo;
};

TEST_F(DispatchTest, NamesMatchWithoutRegardToCaseAndNumberFromOne) {
  struct {
    std::u16string name;
    HRESULT result;
    DISPID id;
  } const cases[] = {
      {u"CB_Nothing", S_OK, 1},
      {u"cb_one", S_OK, 2},
      {u"CB_TWO", S_OK, 3},
      {u"CB_Thre", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
      {u"CB_On", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
      {u"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
  };
  for (const auto &c : cases) {
    // Starting from 99 shows that a failed lookup also writes the id, as DISPID_UNKNOWN.
    DISPID id = 99;
    EXPECT_EQ(object->GetIDsOfNames(c.name, LOCALE_USER_DEFAULT, &id), c.result);
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(DispatchTest, ArgumentsArriveInParameterOrder) {
  ASSERT_EQ(Call(3, {VariantFromInt(1), VariantFromString(u"b")}), S_OK);
  ASSERT_EQ(target.received.size(), 2u);
  EXPECT_EQ(target.received[0].lVal, 1);
  EXPECT_EQ(target.received[1].bstrVal.value(), u"b");
}

TEST_F(DispatchTest, MissingTrailingArgumentsArriveAsParamNotFound) {
  // Too few arguments are not an error: the method still runs and sees a marker value in each
  // place left out.
  ASSERT_EQ(Call(3, {VariantFromInt(1)}), S_OK);
  ASSERT_EQ(target.received.size(), 2u);
  EXPECT_EQ(target.received[0].vt, VT_I4);
  EXPECT_EQ(target.received[1].vt, VT_ERROR);
  EXPECT_EQ(target.received[1].scode, DISP_E_PARAMNOTFOUND);

  ASSERT_EQ(Call(2, {}), S_OK);
  EXPECT_EQ(target.received.at(0).scode, DISP_E_PARAMNOTFOUND);
}

TEST_F(DispatchTest, SurplusAndNamedArgumentsAreRefusedBeforeTheMethodRuns) {
  EXPECT_EQ(Call(1, {VariantFromInt(1)}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Call(2, {VariantFromInt(1), VariantFromInt(2)}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Call(2, {VariantFromInt(1)}, {0}), DISP_E_NONAMEDARGS);
  // Valid ids run from 1 to 3, so 0 and 4 test both edges.
  EXPECT_EQ(Call(0, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call(4, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_TRUE(target.calls.empty());
}

TEST_F(DispatchTest, AMethodsErrorReachesTheCallerAsItsException) {
  EXPECT_EQ(Call(3, {VariantFromInt(13), VariantFromInt(0)}), DISP_E_EXCEPTION);
  EXPECT_EQ(excepInfo.scode, E_OUTOFMEMORY);
  EXPECT_EQ(target.calls, std::vector<std::string>{"Two"});
}

TEST_F(DispatchTest, DetachedObjectCallsNothing) {
  object->Detach();
  DISPID id = 0;
  // After Detach even a name in the map is not looked up; both entry points return E_FAIL.
  EXPECT_EQ(object->GetIDsOfNames(u"CB_One", 0, &id), E_FAIL);
  EXPECT_EQ(Call(1, {}), E_FAIL);
  EXPECT_TRUE(target.calls.empty());
}

// Case is ignored for accented letters too, while a trailing space makes the names differ.
TEST(NamesMatch, UsEnglishCaseRules) {
  EXPECT_TRUE(platform::NamesMatch(u"cb_exit", u"CB_EXIT"));
  EXPECT_TRUE(platform::NamesMatch(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
  EXPECT_FALSE(platform::NamesMatch(u"CB_Exit", u"CB_Exit "));
}

} // namespace
