// A desktop that records message boxes, dialogs and opened URIs, and answers the file choosers as scripted.
#pragma once

#include "platform/os/desktop.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

struct ShownMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

class FakeDesktop : public Desktop {
public:
  // Installs itself; the destructor restores the previous desktop.
  FakeDesktop();
  ~FakeDesktop() override;

  std::vector<ShownMessageBox> messageBoxes;
  std::vector<std::string> openedUris;
  std::vector<DialogContent> dialogs;
  // Run while a box, or a chooser or dialog, is open, as the user-interface loop would go on meanwhile.
  std::function<void(const ShownMessageBox &box)> whileMessageBoxOpen;
  std::function<void()> whileDialogOpen;
  // How many boxes, choosers and dialogs a termination request ended (as if OK, or cancelled).
  int endedModals = 0;
  bool openSucceeds = true;
  std::optional<std::string> fileToOpen;
  std::optional<std::string> fileToSave;

  int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type) override;
  bool OpenUri(const std::string &uri) override;
  std::optional<std::string> ChooseFileToOpen(HWND owner) override;
  std::optional<std::string> ChooseFileToSave(HWND owner, const std::string &suggestedName) override;
  void ShowDialog(HWND owner, const DialogContent &content) override;

private:
  // Opens a modal loop around whileDialogOpen; false when it was ended (the chooser then cancels).
  bool RunDialog();
};

} // namespace platform::testing
