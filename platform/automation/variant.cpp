/*
 * Copies, moves and clears tagged values, converts them to text, and builds them from C++ and
 * script values. The tag vt tells which field counts, and each builder sets the tag with the field
 * that belongs to it. pdispVal is a plain pointer that owns one reference, so the copy, move and
 * destroy code must keep AddRef and Release in balance. VariantChangeType converts to VT_BSTR only
 * and assigns dest as its last step, so a failed conversion does not write to it.
 */
#include "platform/automation/variant.h"

#include "platform/automation/dispatch.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

// Widens char by char without decoding, so it suits only ASCII such as the number and date texts
// made here.
std::u16string Widen(const std::string &ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The platform's text of a double: up to 15 significant digits, no trailing zeros.
std::string DoubleText(double value) {
  char buffer[64];
  // The 15 digits hide binary rounding: 0.1 + 0.2 gives 0.3. Large values turn to exponent form,
  // so 1e20 gives 1E+20.
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

// Date and time as the US English locale shows them: "12/18/2026 1:47:49 PM"; a date without time of day
// shows the date only, the time of day of day zero shows the time only.
std::string DateText(DATE date) {
  // NaN and infinity have no calendar day and could not be cast to an integer below, so they are
  // shown as numbers.
  if (!std::isfinite(date))
    return DoubleText(date);
  const double wholeDays = std::trunc(date);
  // The time of day is the size of the fraction, also before day zero: -1.25 is day -1 at 0.25,
  // which is 6:00:00 AM on 12/29/1899.
  double fraction = std::fabs(date - wholeDays);
  long long seconds = std::llround(fraction * 86400.0);
  long long days = static_cast<long long>(wholeDays);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += date < 0 ? -1 : 1;
  }
  // Days since 1899-12-30 to a civil date (Howard Hinnant's days_from_civil, inverted).
  long long z = days - 25569 + 719468; // 1899-12-30 is 25569 days before 1970-01-01
  // Division truncates toward zero, so a negative z is shifted first to round down; this keeps doe
  // within 0 to 146096, the days of one 400-year era.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // The small terms take out leap days before dividing by 365. For day 46374, z is 740273, era 5
  // and doe 9788, so yoe is 26 and the year 2026.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long year = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years are counted from March here, which puts the leap day last. Continuing the example, doy
  // is 292, so mp is 9, the day 18 and the month 12.
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  if (month <= 2)
    ++year;
  char buffer[64];
  std::string text;
  if (days != 0) {
    std::snprintf(buffer, sizeof buffer, "%lld/%lld/%lld", month, day, year);
    text = buffer;
  }
  // Midnight is left out after a date, but day zero at midnight still needs a text and gives
  // 12:00:00 AM.
  if (seconds != 0 || days == 0) {
    const long long hour = seconds / 3600;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const long long hour12 = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld %s", hour12, seconds / 60 % 60, seconds % 60,
                  hour < 12 ? "AM" : "PM");
    if (!text.empty())
      text += ' ';
    text += buffer;
  }
  return text;
}

} // namespace

// Every field is copied whatever vt says. Both values then hold the object, so the copy needs a
// reference of its own.
VARIANT::VARIANT(const VARIANT &other)
    : vt(other.vt), lVal(other.lVal), dblVal(other.dblVal), date(other.date), boolVal(other.boolVal),
      scode(other.scode), bstrVal(other.bstrVal), pdispVal(other.pdispVal) {
  if (pdispVal)
    pdispVal->AddRef();
}

VARIANT &VARIANT::operator=(const VARIANT &other) {
  if (this != &other) {
    // The copy is made before anything here changes, so if it throws, this value keeps its old
    // content.
    VARIANT copy(other);
    *this = std::move(copy);
  }
  return *this;
}

VARIANT::VARIANT(VARIANT &&other) noexcept
    : vt(other.vt), lVal(other.lVal), dblVal(other.dblVal), date(other.date), boolVal(other.boolVal),
      scode(other.scode), bstrVal(std::move(other.bstrVal)), pdispVal(other.pdispVal) {
  // Without this, both destructors would release the one reference that was moved.
  other.pdispVal = nullptr;
  other.vt = VT_EMPTY;
}

VARIANT &VARIANT::operator=(VARIANT &&other) noexcept {
  if (this != &other) {
    // The old object's reference is given back before its pointer is overwritten; the self-check
    // above keeps a value from releasing the object it is about to keep.
    if (pdispVal)
      pdispVal->Release();
    vt = other.vt;
    lVal = other.lVal;
    dblVal = other.dblVal;
    date = other.date;
    boolVal = other.boolVal;
    scode = other.scode;
    bstrVal = std::move(other.bstrVal);
    pdispVal = other.pdispVal;
    other.pdispVal = nullptr;
    other.vt = VT_EMPTY;
  }
  return *this;
}

VARIANT::~VARIANT() {
  // Looks at the pointer and not at vt, so whoever sets pdispVal must also supply a reference.
  if (pdispVal)
    pdispVal->Release();
}

// Assigning an empty value also releases an object that the old value held.
HRESULT VariantClear(VARIANT *value) {
  if (!value)
    return E_INVALIDARG;
  *value = VARIANT{};
  return S_OK;
}

HRESULT VariantCopy(VARIANT *dest, const VARIANT *src) {
  if (!dest || !src)
    return E_INVALIDARG;
  try {
    *dest = *src;
    return S_OK;
  } catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VariantChangeType(VARIANT *dest, const VARIANT *src, std::uint16_t flags, VARTYPE vt) {
  (void)flags;
  if (!dest || !src)
    return E_INVALIDARG;
  // Checked before the source is looked at, so even VT_I4 to VT_I4 is refused.
  if (vt != VT_BSTR)
    return DISP_E_TYPEMISMATCH;
  try {
    BSTR text;
    switch (src->vt) {
    case VT_BSTR:
      text = src->bstrVal;
      break;
    case VT_EMPTY:
      text = std::u16string();
      break;
    case VT_I4:
      text = Widen(std::to_string(src->lVal));
      break;
    case VT_R8:
      text = Widen(DoubleText(src->dblVal));
      break;
    case VT_DATE:
      text = Widen(DateText(src->date));
      break;
    case VT_BOOL:
      // True becomes the text of its numeric value, -1, not a word.
      text = src->boolVal ? u"-1" : u"0";
      break;
    case VT_DISPATCH: {
      // An object's text is that of its value property.
      if (!src->pdispVal)
        return DISP_E_TYPEMISMATCH;
      // The value property is read without arguments. A DispatchObject refuses this call, since it
      // accepts only DISPATCH_METHOD, and so converts to DISP_E_TYPEMISMATCH.
      DISPPARAMS none;
      VARIANT value;
      EXCEPINFO excepInfo;
      UINT argErr = 0;
      HRESULT hr = src->pdispVal->Invoke(DISPID_VALUE, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, none,
                                         &value, &excepInfo, &argErr);
      if (FAILED(hr))
        return DISP_E_TYPEMISMATCH;
      // An object whose value is another object is refused, so the call below goes one level deep
      // and cannot recurse without end.
      if (value.vt == VT_DISPATCH)
        return DISP_E_TYPEMISMATCH;
      return VariantChangeType(dest, &value, flags, vt);
    }
    default: // VT_NULL, VT_ERROR
      return DISP_E_TYPEMISMATCH;
    }
    // The text is complete before dest is touched, so dest and src may be the same value.
    VARIANT result;
    result.vt = VT_BSTR;
    result.bstrVal = std::move(text);
    *dest = std::move(result);
    return S_OK;
  } catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
  }
}

VARIANT VariantFromString(std::u16string text) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = std::move(text);
  return value;
}

// Tagged as text but with bstrVal left at its default, whereas VariantFromString assigns a string
// even when it is empty.
VARIANT VariantFromNullString() {
  VARIANT value;
  value.vt = VT_BSTR;
  return value;
}

VARIANT VariantFromInt(std::int32_t number) {
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

VARIANT VariantFromDouble(double number) {
  VARIANT value;
  value.vt = VT_R8;
  value.dblVal = number;
  return value;
}

VARIANT VariantFromBool(bool flag) {
  VARIANT value;
  value.vt = VT_BOOL;
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

VARIANT VariantFromDate(DATE date) {
  VARIANT value;
  value.vt = VT_DATE;
  value.date = date;
  return value;
}

// Invoke fills missing trailing arguments with such a value, holding DISP_E_PARAMNOTFOUND.
VARIANT VariantFromError(HRESULT code) {
  VARIANT value;
  value.vt = VT_ERROR;
  value.scode = code;
  return value;
}

VARIANT VariantNull() {
  VARIANT value;
  value.vt = VT_NULL;
  return value;
}

// Takes a reference of its own, so the caller keeps and must still release its own. A null object
// is allowed and gives VT_DISPATCH with no object, which VariantChangeType refuses.
VARIANT VariantFromDispatch(IDispatch *object) {
  VARIANT value;
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  if (object)
    object->AddRef();
  return value;
}

VARIANT VariantFromScriptValue(const ScriptValue &script) {
  struct Visitor {
    VARIANT operator()(ScriptUndefined) const { return VARIANT{}; }
    VARIANT operator()(ScriptNull) const { return VariantNull(); }
    VARIANT operator()(bool flag) const { return VariantFromBool(flag); }
    VARIANT operator()(double number) const {
      // Script numbers are doubles; whole ones that fit 32 bits become VT_I4, so 8000 does, while
      // 0.5 and 2147483648 stay VT_R8. The range test must come before the cast, which is
      // undefined for values that do not fit.
      if (std::isfinite(number) && std::trunc(number) == number && number >= -2147483648.0 &&
          number <= 2147483647.0)
        return VariantFromInt(static_cast<std::int32_t>(number));
      return VariantFromDouble(number);
    }
    VARIANT operator()(const std::u16string &text) const { return VariantFromString(text); }
    // Other script values arrive only as their text and are then no different from strings.
    VARIANT operator()(const ScriptOther &other) const { return VariantFromString(other.text); }
  };
  return std::visit(Visitor{}, script);
}
