// The page's list texts (cameras, their networks, wireless networks): entries end or begin with ';' and
// their fields are split by ','.
#pragma once

#include <string>
#include <string_view>

// field as a list text carries it: ',' and ';' become '?', as a character the text cannot carry does, so
// that no field a camera or an access point names can split its entry or add one. field is text in the
// thread's code page; no trail byte of a double-byte code page is ',' or ';'.
std::string ListTextField(std::string_view field);
