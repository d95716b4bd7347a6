/*
 * Finds a dialog resource by its id and has the desktop show it; once shown, the answer is IDOK
 * however it was closed.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/os/desktop.h"

INT_PTR CDialog::DoModal() {
  const auto *resources = platform::Resources();
  if (!resources)
    return -1;
  for (const auto &dialog : resources->dialogs) {
    if (dialog.id != templateId_)
      continue;
    // With neither a parent nor a main window the dialog has no owner.
    CWnd *owner = parent_ ? parent_ : AfxGetMainWnd();
    platform::DialogContent content{dialog.caption, dialog.icon ? resources->iconFile : std::string(),
                                    dialog.lines, dialog.button};
    platform::CurrentDesktop().ShowDialog(owner ? owner->GetSafeHwnd() : nullptr, content);
    return IDOK;
  }
  return -1;
}
