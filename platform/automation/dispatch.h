// Calls by name into automation objects: the IDispatch interface, and an object built from a method table
// (the dispatch map) that the page reaches as window.external.
#pragma once

#include "platform/automation/com.h"
#include "platform/automation/variant.h"
#include "platform/os/win_types.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using DISPID = std::int32_t;
using LCID = std::uint32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// Arguments of a call, from the last to the first, as the automation call expects them.
struct DISPPARAMS {
  std::vector<VARIANT> rgvarg;
  std::vector<DISPID> rgdispidNamedArgs;
};

// What a failed call tells about its error.
struct EXCEPINFO {
  WORD wCode = 0;
  BSTR bstrSource;
  BSTR bstrDescription;
  HRESULT scode = S_OK;
};

class IDispatch : public IUnknown {
public:
  // The number of the member called name; DISP_E_UNKNOWNNAME when there is none.
  virtual HRESULT GetIDsOfNames(const std::u16string &name, LCID lcid, DISPID *id) = 0;
  // Calls member id; a failure raised by the member is DISP_E_EXCEPTION with excepInfo->scode set.
  virtual HRESULT Invoke(DISPID id, LCID lcid, WORD flags, DISPPARAMS &params, VARIANT *result,
                         EXCEPINFO *excepInfo, UINT *argErr) = 0;
};

namespace platform {

// Compares two member names as the US English locale does, without regard to letter case.
bool NamesMatch(std::u16string_view a, std::u16string_view b);

class DispatchTarget;

// One method of a dispatch map: its name, its number of parameters and how to call it on its owner.
struct DispatchMethod {
  const char *name;
  std::size_t paramCount;
  void (*call)(DispatchTarget &owner, std::span<const VARIANT *const> args);
};

// What a dispatch map belongs to: the object whose methods the map calls.
class DispatchTarget {
public:
  virtual ~DispatchTarget() = default;
  // The methods in map order; a method's DISPID is its position counted from 1.
  virtual std::span<const DispatchMethod> GetDispatchMap() const = 0;
};

namespace detail {
template <class Method> struct MethodTraits;
template <class Owner, class... Params> struct MethodTraits<void (Owner::*)(Params...)> {
  using OwnerType = Owner;
  static constexpr std::size_t arity = sizeof...(Params);
};
template <auto Method, std::size_t... I>
void CallWithArgs(DispatchTarget &target, [[maybe_unused]] std::span<const VARIANT *const> args,
                  std::index_sequence<I...>) {
  using Owner = typename MethodTraits<decltype(Method)>::OwnerType;
  (static_cast<Owner &>(target).*Method)(*args[I]...);
}
} // namespace detail

// A dispatch-map entry for a method whose parameters are all const VARIANT&.
template <auto Method> constexpr DispatchMethod DispMethod(const char *name) {
  constexpr std::size_t arity = detail::MethodTraits<decltype(Method)>::arity;
  return {name, arity, [](DispatchTarget &target, std::span<const VARIANT *const> args) {
            detail::CallWithArgs<Method>(target, args, std::make_index_sequence<arity>{});
          }};
}

// The automation object of a dispatch map, reference-counted on its own so that the browser may hold it
// past its owner: once the owner detaches, every call fails with E_FAIL.
// Dispatch rules: names match case-insensitively (US English); a missing trailing argument arrives as
// VT_ERROR with DISP_E_PARAMNOTFOUND; surplus arguments give DISP_E_BADPARAMCOUNT and named ones
// DISP_E_NONAMEDARGS before the method runs; a ComError or exhausted memory raised by the method comes
// back as DISP_E_EXCEPTION with its code in excepInfo->scode.
class DispatchObject final : public IDispatch {
public:
  // A new object for target, with one reference for the caller.
  static DispatchObject *Create(DispatchTarget &target);
  // Cuts the object off from its owner (the owner is being destroyed).
  void Detach();

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetIDsOfNames(const std::u16string &name, LCID lcid, DISPID *id) override;
  HRESULT Invoke(DISPID id, LCID lcid, WORD flags, DISPPARAMS &params, VARIANT *result, EXCEPINFO *excepInfo,
                 UINT *argErr) override;

private:
  explicit DispatchObject(DispatchTarget &target) : target_(&target) {}
  ~DispatchObject() override = default;
  std::atomic<ULONG> references_{1};
  DispatchTarget *target_;
};

} // namespace platform
