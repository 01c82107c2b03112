// Test texts written in UTF-8 turned into the code page 866 bytes the
// programs keep (the Russian edition's texts).
#pragma once

#include <string>

namespace testsupport {

// ASCII as it stands, А-П to 80h.., Р-Я to 90h.., а-п to A0h.., р-я to
// E0h..; any other character becomes '?'.
std::string Cp866(const std::string& utf8);

} // namespace testsupport
