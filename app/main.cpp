#include "app/launara_app.h"

#include <clocale>

// The program's one application object.
CLaunaraApp theApp;

int main(int argc, char **argv) {
  // Texts follow the locale's character set, as the ANSI code page follows the system's.
  std::setlocale(LC_ALL, "");
  platform::InitUserInterface(&argc, &argv);
  return LaunaraMain(theApp, argc, argv);
}
