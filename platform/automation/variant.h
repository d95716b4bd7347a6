// VARIANT values as the page's external methods receive them, and the platform's conversions of them.
#pragma once

#include "platform/automation/com.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
// A UTF-16 string; nullopt is the null string.
using BSTR = std::optional<std::u16string>;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT;
// Releases whatever the value holds and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT *value);
// Makes dest an independent copy of src; E_OUTOFMEMORY when memory runs out.
HRESULT VariantCopy(VARIANT *dest, const VARIANT *src);
// Converts src into type vt in dest (dest may be src). Only VT_BSTR is supported as a target:
// numbers and booleans get their text form, VT_EMPTY the empty string; VT_NULL and VT_ERROR fail with
// DISP_E_TYPEMISMATCH, VT_DISPATCH converts its value property.
HRESULT VariantChangeType(VARIANT *dest, const VARIANT *src, std::uint16_t flags, VARTYPE vt);

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  std::int32_t lVal = 0;         // VT_I4
  double dblVal = 0;             // VT_R8
  DATE date = 0;                 // VT_DATE: days since 30 December 1899
  VARIANT_BOOL boolVal = 0;      // VT_BOOL
  HRESULT scode = 0;             // VT_ERROR
  BSTR bstrVal;                  // VT_BSTR
  IDispatch *pdispVal = nullptr; // VT_DISPATCH, one reference owned by the value

  VARIANT() = default;
  VARIANT(const VARIANT &other);
  VARIANT &operator=(const VARIANT &other);
  VARIANT(VARIANT &&other) noexcept;
  VARIANT &operator=(VARIANT &&other) noexcept;
  ~VARIANT();
};

VARIANT VariantFromString(std::u16string text);
VARIANT VariantFromNullString();
VARIANT VariantFromInt(std::int32_t value);
VARIANT VariantFromDouble(double value);
VARIANT VariantFromBool(bool value);
VARIANT VariantFromDate(DATE value);
VARIANT VariantFromError(HRESULT code);
VARIANT VariantNull();
// Takes a new reference to object.
VARIANT VariantFromDispatch(IDispatch *object);

// A JavaScript value as the page bridge carries it: undefined, null, a boolean, a number, a string, or
// the string form of anything else.
struct ScriptUndefined {};
struct ScriptNull {};
struct ScriptOther {
  std::u16string text;
};
using ScriptValue = std::variant<ScriptUndefined, ScriptNull, bool, double, std::u16string, ScriptOther>;

// string → VT_BSTR, a whole number within 32 bits → VT_I4, any other number → VT_R8, boolean → VT_BOOL,
// null → VT_NULL, undefined → VT_EMPTY, anything else → its string form as VT_BSTR.
VARIANT VariantFromScriptValue(const ScriptValue &value);
