// Stands in for the web view until the page host exists: a plain window with the frame's parameters.
#include "platform/browser/browser_control.h"

#include "platform/os/code_page.h"
#include "platform/os/user_interface.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Without a user interface window_ stays null, and each call that needs the window tests for that:
// the caption is still kept and read back, IsEnabled answers true and NativeHandle gives null.
class PlaceholderBrowser : public BrowserControl {
public:
  explicit PlaceholderBrowser(const WindowParameters &parameters) : caption_(parameters.caption) {
    if (!UserInterfaceUp())
      return;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), parameters.width, parameters.height);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    // Called after the window exists, since SetText passes the title on only when window_ is set.
    SetText(caption_);
    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer self) -> gboolean {
                       auto *browser = static_cast<PlaceholderBrowser *>(self);
                       if (browser->host_)
                         browser->host_->OnCloseRequest();
                       // TRUE stops GTK's default handling, which would destroy the window at
                       // once; it lives until Close is called.
                       return TRUE;
                     }),
                     this);
  }
  ~PlaceholderBrowser() override { Close(); }

  // Keeps the caller's bytes for Text and converts only the copy for GTK, which takes titles in
  // UTF-8.
  void SetText(const std::string &text) override {
    caption_ = text;
    if (window_)
      gtk_window_set_title(GTK_WINDOW(window_), ToCodePage(FromCodePage(text), CP_UTF8).c_str());
  }
  std::string Text() const override { return caption_; }
  void SetEnabled(bool enabled) override {
    if (window_)
      gtk_widget_set_sensitive(window_, enabled);
  }
  bool IsEnabled() const override { return !window_ || gtk_widget_get_sensitive(window_); }
  void *NativeHandle() const override { return window_; }
  void SetHost(BrowserHost *host) override { host_ = host; }
  void SetPageFolder(const std::string &) override {}
  void Navigate(const std::string &) override {}
  ComPtr<HtmlDocument> CurrentDocument() override { return nullptr; }
  void ExecuteEditCommand(EditCommand) override {}
  void Show() override {
    if (window_)
      gtk_widget_show_all(window_);
  }
  // The host is dropped first, so a late close request finds none to call. Clearing window_ before
  // the destroy makes a second Close, such as the destructor's after an explicit one, do nothing.
  void Close() override {
    host_ = nullptr;
    if (window_)
      gtk_widget_destroy(std::exchange(window_, nullptr));
  }

private:
  std::string caption_;
  GtkWidget *window_ = nullptr;
  BrowserHost *host_ = nullptr;
};

} // namespace

std::unique_ptr<BrowserControl> CreateBrowserControl(const WindowParameters &parameters) {
  return std::make_unique<PlaceholderBrowser>(parameters);
}

} // namespace platform
