// The program with one key more: F1 sends the About command, which no key of the program's own window
// issues, so that an end-to-end test can open the About box in the real window.
#include "app/launara_app.h"
#include "platform/framework/commands.h"

#include <clocale>
#include <new>
#include <vector>

namespace {

class AboutKeyApp : public CLaunaraApp {
public:
  BOOL InitInstance() override {
    // The frame binds its keys when it is created, from the resources in place now.
    const platform::ResourceTable *resources = platform::Resources();
    if (!resources)
      return FALSE;
    table_ = *resources;
    keys_.assign(table_.accelerators.begin(), table_.accelerators.end());
    keys_.push_back({"F1", ID_APP_ABOUT});
    table_.accelerators = keys_;
    platform::SetResources(&table_);
    return CLaunaraApp::InitInstance();
  }

private:
  platform::ResourceTable table_;
  std::vector<platform::Accelerator> keys_;
};

// Never destroyed, as the program's own application object.
alignas(AboutKeyApp) unsigned char appStorage[sizeof(AboutKeyApp)];

} // namespace

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  auto &app = *new (appStorage) AboutKeyApp;
  platform::InitUserInterface(&argc, &argv);
  return LaunaraMain(app, argc, argv);
}
