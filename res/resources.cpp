/*
 * Keeps the program's strings, keys, About box and version in static tables. LaunaraResources
 * gathers all but the version into one ResourceTable, which it fills at run time because the
 * icon's path depends on programDir.
 */
#include "res/resources.h"

#include "res/resource.h"

namespace res {

namespace {

constexpr platform::ResourceString kStrings[] = {
    {IDP_OLE_INIT_FAILED,
     "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {IDR_MAINFRAME, "Launara\n\nLaunara\n\n\nLaunara.Document\nLaunara.Document"},
    {AFX_IDS_APP_TITLE, "Launara"},
};

// Accelerator table 128: the framework's default keys.
constexpr platform::Accelerator kAccelerators[] = {
    {"<Control>n", ID_FILE_NEW},    {"<Control>o", ID_FILE_OPEN},     {"<Control>s", ID_FILE_SAVE},
    {"<Control>z", ID_EDIT_UNDO},   {"<Alt>BackSpace", ID_EDIT_UNDO}, {"<Control>x", ID_EDIT_CUT},
    {"<Shift>Delete", ID_EDIT_CUT}, {"<Control>c", ID_EDIT_COPY},     {"<Control>Insert", ID_EDIT_COPY},
    {"<Control>v", ID_EDIT_PASTE},  {"<Shift>Insert", ID_EDIT_PASTE}, {"F6", ID_NEXT_PANE},
    {"<Shift>F6", ID_PREV_PANE},
};

// IDD_ABOUTBOX and IDP_OLE_INIT_FAILED are both 100; they do not clash because dialogs and strings
// are separate tables.
const platform::DialogResource kDialogs[] = {
    {IDD_ABOUTBOX, "About Launara", IDR_MAINFRAME, {"Launara, Version 1.0", "Copyright (C) 2026"}, "OK"},
};

constexpr VersionBlock kVersionBlock{kVersion,   kVersion,      "Kestrova",   "Kestrova",
                                     "Kestrova", "Launara.exe", "Launara.exe"};

} // namespace

const VersionBlock &Version() {
  return kVersionBlock;
}

const platform::ResourceTable &LaunaraResources(const std::string &programDir) {
  // One table serves all callers: a call with another programDir also changes the icon path seen
  // through references returned earlier.
  static platform::ResourceTable table;
  table.strings = kStrings;
  table.accelerators = kAccelerators;
  table.acceleratorId = IDR_MAINFRAME;
  table.dialogs = kDialogs;
  // No separator is added: "/opt/launara/" gives "/opt/launara/res/launara.png".
  table.iconFile = programDir + "res/launara.png";
  return table;
}

} // namespace res
