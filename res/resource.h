// Resource numbers of the program.
#pragma once

#include "platform/framework/commands.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDP_OLE_INIT_FAILED = 100;
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT VS_VERSION_INFO = 1;
