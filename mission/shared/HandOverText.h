// The text of a hand-over file as its writer builds it: section heads and
// "key = value" lines, each ended by a line feed. The programs wrote these
// files in text mode ("wt"), so on the disk every line ends in CR LF: the
// caller writes the text through the safe file writer in text mode, which
// does that translation.
#pragma once

#include <cstdint>
#include <string>

class HandOverText {
public:
    // "[name]"
    void Section(const char* name);
    // "key = value": a decimal integer, a text, a float with six decimals
    // ("%f"), or the text as it stands.
    void Line(const char* key, std::int32_t value);
    void Line(const char* key, const char* value);
    void LineFixed(const char* key, double value);
    // "stem<n> = value" with n in decimal.
    void NumberedLine(const char* stem, std::int32_t n, std::int32_t value);
    void NumberedLine(const char* stem, std::int32_t n, const char* value);
    // An empty line.
    void Blank();

    const std::string& Text() const { return text_; }

private:
    void End();
    // The decimal digits of n, with a minus sign when negative.
    void AppendDecimal(std::int32_t n);

    std::string text_;
};
