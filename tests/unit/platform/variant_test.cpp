/*
 * Checks how VARIANT values turn into strings, how script values become variants and how copies
 * share objects. The first tests run VariantChangeType, VariantFromScriptValue or VariantCopy on a
 * table or a few single values and compare the type tag and, where it matters, the content. The
 * copy test uses an IDispatch object that counts its own references, so a lost or surplus
 * reference shows up as a wrong number.
 */
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ChangeCase {
  const char *what;
  VARIANT value;
  HRESULT result;
  std::u16string text;
};

TEST(VariantChangeType, ToStringByThePlatformRules) {
  // A date counts days from 30 December 1899 with the time as its fraction, so 2.0 is 1 January
  // 1900 and 46374.5 falls at noon; a whole day prints no time. True prints -1 because that is the
  // value of VARIANT_TRUE.
  const ChangeCase cases[] = {
      {"int", VariantFromInt(42), S_OK, u"42"},
      {"negative int", VariantFromInt(-7), S_OK, u"-7"},
      {"double", VariantFromDouble(3.5), S_OK, u"3.5"},
      {"whole double", VariantFromDouble(1e20), S_OK, u"1E+20"},
      {"a third", VariantFromDouble(1.0 / 3.0), S_OK, u"0.333333333333333"},
      {"true", VariantFromBool(true), S_OK, u"-1"},
      {"false", VariantFromBool(false), S_OK, u"0"},
      {"empty", VARIANT{}, S_OK, u""},
      {"string", VariantFromString(u"abc"), S_OK, u"abc"},
      {"date", VariantFromDate(46374.5), S_OK, u"12/18/2026 12:00:00 PM"},
      {"date only", VariantFromDate(2.0), S_OK, u"1/1/1900"},
      {"null", VariantNull(), DISP_E_TYPEMISMATCH, u""},
      {"error", VariantFromError(DISP_E_PARAMNOTFOUND), DISP_E_TYPEMISMATCH, u""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    VARIANT out;
    ASSERT_EQ(VariantChangeType(&out, &c.value, 0, VT_BSTR), c.result);
    if (c.result == S_OK) {
      ASSERT_EQ(out.vt, VT_BSTR);
      EXPECT_EQ(out.bstrVal.value(), c.text);
    } else {
      // A refused conversion must leave the output empty, not half written.
      EXPECT_EQ(out.vt, VT_EMPTY);
    }
  }
}

TEST(VariantChangeType, InPlaceAndNullStringStaysNull) {
  VARIANT value = VariantFromInt(5);
  // Source and destination are one variable, so the number must be read before the string replaces
  // it.
  ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
  EXPECT_EQ(value.bstrVal.value(), u"5");

  VARIANT nullString = VariantFromNullString();
  VARIANT out;
  ASSERT_EQ(VariantChangeType(&out, &nullString, 0, VT_BSTR), S_OK);
  // A null string is not the same as an empty one, and the conversion must keep them apart.
  EXPECT_FALSE(out.bstrVal.has_value());
}

struct ScriptCase {
  const char *what;
  ScriptValue value;
  VARTYPE vt;
};

TEST(VariantFromScriptValue, JavaScriptTypesBecomeVariants) {
  // Whole numbers become VT_I4 only within 32 signed bits: -2147483648 still fits, 2147483648 is
  // one too many and stays a double.
  const ScriptCase cases[] = {
      {"string", std::u16string(u"x"), VT_BSTR},
      {"whole number", 42.0, VT_I4},
      {"most negative int", -2147483648.0, VT_I4},
      {"beyond 32 bits", 2147483648.0, VT_R8},
      {"fraction", 0.5, VT_R8},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), VT_R8},
      {"boolean", true, VT_BOOL},
      {"null", ScriptNull{}, VT_NULL},
      {"undefined", ScriptUndefined{}, VT_EMPTY},
      {"object", ScriptOther{u"[object Object]"}, VT_BSTR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VariantFromScriptValue(c.value).vt, c.vt);
  }
  EXPECT_EQ(VariantFromScriptValue(42.0).lVal, 42);
  EXPECT_EQ(VariantFromScriptValue(ScriptOther{u"[object Object]"}).bstrVal.value(), u"[object Object]");
  EXPECT_EQ(VariantFromScriptValue(true).boolVal, VARIANT_TRUE);
}

// An object with a value property, counting its references.
class Counted : public IDispatch {
public:
  // Starts at 1 for the test's own hold. Release never deletes, because the object lives on the
  // stack.
  int references = 1;
  ULONG AddRef() override { return static_cast<ULONG>(++references); }
  ULONG Release() override { return static_cast<ULONG>(--references); }
  HRESULT GetIDsOfNames(const std::u16string &, LCID, DISPID *) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID id, LCID, WORD flags, DISPPARAMS &, VARIANT *result, EXCEPINFO *, UINT *) override {
    // Answers only a read of the default property, which is how an object gets its text in the
    // copy test.
    if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET))
      return DISP_E_MEMBERNOTFOUND;
    *result = VariantFromInt(9);
    return S_OK;
  }
};

TEST(VariantCopy, CopiesShareObjectsByReference) {
  Counted object;
  {
    VARIANT value = VariantFromDispatch(&object);
    VARIANT copy;
    ASSERT_EQ(VariantCopy(&copy, &value), S_OK);
    // One reference for the test, one for value and one for copy.
    EXPECT_EQ(object.references, 3);
    VARIANT text;
    ASSERT_EQ(VariantChangeType(&text, &copy, 0, VT_BSTR), S_OK);
    EXPECT_EQ(text.bstrVal.value(), u"9");
  }
  // Leaving the block destroys the variants, which must give back both references.
  EXPECT_EQ(object.references, 1);
}

} // namespace
