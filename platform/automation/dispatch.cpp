/*
 * Finds a method of a dispatch map by name and runs it by number. GetIDsOfNames returns the
 * position in the target's map plus one, and Invoke checks that number against the map again, puts
 * the arguments in declared order and turns exceptions into result codes. Both depend on target_,
 * which Detach clears: from then on they fail, while the object itself lives until its last
 * Release.
 */
#include "platform/automation/dispatch.h"

#include <glib.h>

#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

// Upper case of one UTF-16 unit as US English rules give it; surrogates stay as they are.
char16_t UpperCase(char16_t unit) {
  if (unit < 0x80)
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
  // Half of a surrogate pair is no character by itself, so it has no upper case to look up.
  if (unit >= 0xD800 && unit <= 0xDFFF)
    return unit;
  const gunichar upper = g_unichar_toupper(unit);
  // The result must fit one unit; an upper case beyond 0xFFFF leaves the unit unchanged.
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

std::u16string Widen(const char *ascii) {
  std::u16string text;
  // The cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xE9 stays
  // 0x00E9 instead of becoming 0xFFE9.
  for (; *ascii; ++ascii)
    text.push_back(static_cast<unsigned char>(*ascii));
  return text;
}

} // namespace

bool NamesMatch(std::u16string_view a, std::u16string_view b) {
  // Case is mapped unit for unit, so names of different length cannot match.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i]))
      return false;
  return true;
}

DispatchObject *DispatchObject::Create(DispatchTarget &target) {
  return new DispatchObject(target);
}

void DispatchObject::Detach() {
  target_ = nullptr;
}

ULONG DispatchObject::AddRef() {
  return ++references_;
}

ULONG DispatchObject::Release() {
  // The count is kept in a local because the object's members are gone after the delete.
  const ULONG left = --references_;
  if (left == 0)
    delete this;
  return left;
}

HRESULT DispatchObject::GetIDsOfNames(const std::u16string &name, LCID, DISPID *id) {
  if (!id)
    return E_POINTER;
  *id = DISPID_UNKNOWN;
  if (!target_)
    return E_FAIL;
  const auto map = target_->GetDispatchMap();
  for (std::size_t i = 0; i < map.size(); ++i) {
    // The first match wins, so of two names that differ only in case the later one cannot be
    // reached by name.
    if (NamesMatch(Widen(map[i].name), name)) {
      *id = static_cast<DISPID>(i + 1);
      return S_OK;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::Invoke(DISPID id, LCID, WORD flags, DISPPARAMS &params, VARIANT *result,
                               EXCEPINFO *excepInfo, UINT *argErr) {
  if (!target_)
    return E_FAIL;
  const auto map = target_->GetDispatchMap();
  // Numbers start at 1, so DISPID_VALUE (0) is refused, and so is a call flagged only as a
  // property read.
  if (id < 1 || static_cast<std::size_t>(id) > map.size() || !(flags & DISPATCH_METHOD))
    return DISP_E_MEMBERNOTFOUND;
  const DispatchMethod &method = map[static_cast<std::size_t>(id) - 1];
  if (!params.rgdispidNamedArgs.empty())
    return DISP_E_NONAMEDARGS;
  if (params.rgvarg.size() > method.paramCount)
    return DISP_E_BADPARAMCOUNT;
  if (argErr)
    *argErr = 0;
  // The keep-alive reference: a method may end the page that holds the last one.
  ComPtr<IDispatch> self(this);
  try {
    // Arguments arrive last first; a missing trailing one is the missing-argument value.
    const std::size_t given = params.rgvarg.size();
    // The subtraction cannot wrap, because surplus arguments were refused above.
    std::vector<VARIANT> missing(method.paramCount - given, VariantFromError(DISP_E_PARAMNOTFOUND));
    // With three parameters and two arguments given, args[0] is rgvarg[1], args[1] is rgvarg[0]
    // and args[2] is missing[0]. The pointers refer into both vectors, so neither may be resized
    // before the call returns.
    std::vector<const VARIANT *> args(method.paramCount);
    for (std::size_t i = 0; i < method.paramCount; ++i)
      args[i] = i < given ? &params.rgvarg[given - 1 - i] : &missing[i - given];
    method.call(*target_, args);
  } catch (const ComError &error) {
    // The caller may pass no excepInfo; otherwise it is reset first, so nothing from an earlier
    // call remains beside the new code.
    if (excepInfo) {
      *excepInfo = EXCEPINFO{};
      excepInfo->scode = error.Code();
    }
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc &) {
    if (excepInfo) {
      *excepInfo = EXCEPINFO{};
      excepInfo->scode = E_OUTOFMEMORY;
    }
    return DISP_E_EXCEPTION;
  } catch (...) {
    // Nothing else may cross into the page bridge.
    if (excepInfo) {
      *excepInfo = EXCEPINFO{};
      excepInfo->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
  }
  // Map methods return nothing, so a successful call yields an empty value; on failure result is
  // left untouched.
  if (result)
    *result = VARIANT{};
  return S_OK;
}

} // namespace platform
