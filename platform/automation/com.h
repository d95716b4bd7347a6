// The automation object model that the page bridge speaks: result codes, reference-counted objects
// and the error that an external method raises.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001U);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003U);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005U);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000EU);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057U);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003U);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004U);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005U);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006U);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007U);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009U);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000AU);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000EU);

constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

// An object shared by reference count; the last Release destroys it.
class IUnknown {
public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  virtual ~IUnknown() = default;
};

// The reference count of an object made with one reference for its creator; the last Release deletes it.
template <class Interface> class RefCounted : public Interface {
public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0)
      delete this;
    return left;
  }

protected:
  ~RefCounted() override = default;

private:
  ULONG references_ = 1;
};

// Holds one reference to an object and gives it back on every path.
template <class T> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to object.
  explicit ComPtr(T *object) : object_(object) {
    if (object_)
      object_->AddRef();
  }
  ComPtr(const ComPtr &other) : ComPtr(other.object_) {}
  ComPtr(ComPtr &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr &operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Adopts a reference that the caller already owns (an out argument filled with one added).
  static ComPtr Attach(T *object) {
    ComPtr result;
    result.object_ = object;
    return result;
  }
  // Hands the reference to the caller, who then owns it.
  T *Detach() { return std::exchange(object_, nullptr); }
  void Reset() {
    if (auto *object = std::exchange(object_, nullptr))
      object->Release();
  }
  T *Get() const { return object_; }
  T *operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const ComPtr &other) const { return object_ == other.object_; }

private:
  T *object_ = nullptr;
};

// The error an external method ends with; the dispatcher hands its code to the page's script.
class ComError : public std::exception {
public:
  explicit ComError(HRESULT code) : code_(code) {}
  HRESULT Code() const { return code_; }
  const char *what() const noexcept override { return "automation error"; }

private:
  HRESULT code_;
};

// Ends the running external method with code.
[[noreturn]] inline void AfxThrowOleException(HRESULT code) {
  throw ComError(code);
}
