#include "app/launara_app.h"

#include <clocale>
#include <new>

namespace {
// The application object is never destroyed: CB_Exit ends the process through exit(), and the view's
// teardown (which stops both libraries) must not run then.
alignas(CLaunaraApp) unsigned char appStorage[sizeof(CLaunaraApp)];
} // namespace

// The program's one application object.
CLaunaraApp &theApp = *new (appStorage) CLaunaraApp;

int main(int argc, char **argv) {
  // Texts follow the locale's character set, as the ANSI code page follows the system's.
  std::setlocale(LC_ALL, "");
  platform::InitUserInterface(&argc, &argv);
  return LaunaraMain(theApp, argc, argv);
}
