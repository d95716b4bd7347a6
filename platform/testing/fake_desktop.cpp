/*
 * Stands in for the desktop's modal windows without a user. A box or dialog is recorded first,
 * then the test's callback runs once inside a NestedLoop, as the time the window is open, and the
 * call returns. When the loop is ended from outside, endedModals goes up and a chooser answers as
 * cancelled.
 */
#include "platform/testing/fake_desktop.h"

#include "platform/os/nested_loop.h"
#include "platform/testing/journal.h"

namespace platform::testing {

FakeDesktop::FakeDesktop() {
  InstallDesktop(this);
}

FakeDesktop::~FakeDesktop() {
  InstallDesktop(nullptr);
}

int FakeDesktop::MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type) {
  TheJournal().Add("MessageBoxA " + caption + ": " + text);
  ShownMessageBox box{owner, text, caption, type};
  messageBoxes.push_back(box);
  // An owner that is already disabled, say by an outer box, is left alone and so stays disabled
  // afterwards.
  const bool disables = owner && owner->IsEnabled();
  if (disables)
    owner->SetEnabled(false);
  {
    NestedLoop loop([this] { ++endedModals; });
    // The callback is skipped when the loop has already ended.
    if (whileMessageBoxOpen && !loop.Ended())
      whileMessageBoxOpen(box);
  }
  if (disables)
    owner->SetEnabled(true);
  return IDOK;
}

bool FakeDesktop::RunDialog() {
  NestedLoop loop([this] { ++endedModals; });
  if (whileDialogOpen && !loop.Ended())
    whileDialogOpen();
  return !loop.Ended();
}

bool FakeDesktop::OpenUri(const std::string &uri) {
  TheJournal().Add("OpenUri " + uri);
  openedUris.push_back(uri);
  return openSucceeds;
}

std::optional<std::string> FakeDesktop::ChooseFileToOpen(HWND) {
  TheJournal().Add("ChooseFileToOpen");
  return RunDialog() ? fileToOpen : std::nullopt;
}

std::optional<std::string> FakeDesktop::ChooseFileToSave(HWND, const std::string &suggestedName) {
  TheJournal().Add("ChooseFileToSave " + suggestedName);
  return RunDialog() ? fileToSave : std::nullopt;
}

void FakeDesktop::ShowDialog(HWND, const DialogContent &content) {
  TheJournal().Add("ShowDialog " + content.caption);
  dialogs.push_back(content);
  RunDialog();
}

} // namespace platform::testing
