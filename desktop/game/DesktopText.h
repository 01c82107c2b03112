// The desktop's text table: the 191 texts of "txt\vorntext.des", text n
// being key "Text<n>" of section [Text], loaded once per run by the first
// accessor made.
#pragma once

#include "base/strings/TextString.h"

class DesktopText {
public:
    static constexpr int Count = 191;

    DesktopText();
    ~DesktopText();

    // Text n; the empty text for a number outside 0..190.
    const TextString& operator[](int n) const;
};
