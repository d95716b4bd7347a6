/*
 * Automation stays off until EnableAutomation creates the dispatch object, whose first reference
 * the target holds until its destructor gives it up.
 */
#include "platform/framework/cmd_target.h"

CCmdTarget::~CCmdTarget() {
  if (dispatch_) {
    dispatch_->Detach();
    dispatch_->Release();
  }
}

void CCmdTarget::EnableAutomation() {
  if (!dispatch_)
    dispatch_ = platform::DispatchObject::Create(*this);
}

IDispatch *CCmdTarget::GetIDispatch(BOOL addRef) {
  if (dispatch_ && addRef)
    dispatch_->AddRef();
  return dispatch_;
}

BOOL CCmdTarget::OnCmdMsg(UINT) {
  return FALSE;
}
