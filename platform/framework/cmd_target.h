// CObject and CCmdTarget: the roots of the framework's classes, with run-time classes for the document
// template, command routing and the automation object of a dispatch map.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/os/win_types.h"

#include <span>

class CObject {
public:
  virtual ~CObject() = default;
};

// How the document template creates the document, frame and view classes it was given.
struct CRuntimeClass {
  const char *m_lpszClassName;
  CObject *(*m_pfnCreateObject)();
  CObject *CreateObject() const { return m_pfnCreateObject(); }

  template <class T> static const CRuntimeClass *Of(const char *name) {
    static const CRuntimeClass runtimeClass{name, []() -> CObject * { return new T; }};
    return &runtimeClass;
  }
};
#define RUNTIME_CLASS(T) (::CRuntimeClass::Of<T>(#T))

class CCmdTarget : public CObject, public platform::DispatchTarget {
public:
  CCmdTarget() = default;
  ~CCmdTarget() override;
  CCmdTarget(const CCmdTarget &) = delete;
  CCmdTarget &operator=(const CCmdTarget &) = delete;

  // Makes the dispatch map a live automation object.
  void EnableAutomation();
  // The automation object, with one reference added for the caller when addRef; null before
  // EnableAutomation.
  IDispatch *GetIDispatch(BOOL addRef);

  // Handles command id; FALSE when this target has no handler for it.
  virtual BOOL OnCmdMsg(UINT id);

  // No methods unless a class has a dispatch map.
  std::span<const platform::DispatchMethod> GetDispatchMap() const override { return {}; }

private:
  platform::DispatchObject *dispatch_ = nullptr;
};
