#include "mission/shared/HandOverText.h"

#include <charconv>
#include <cstdio>
#include <system_error>

void HandOverText::End()
{
    text_ += '\n';
}

void HandOverText::Section(const char* name)
{
    text_ += '[';
    text_ += name;
    text_ += ']';
    End();
}

void HandOverText::AppendDecimal(std::int32_t n)
{
    char digits[12];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, n);
    text_.append(digits, written.ptr);
}

void HandOverText::Line(const char* key, std::int32_t value)
{
    text_ += key;
    text_ += " = ";
    AppendDecimal(value);
    End();
}

void HandOverText::Line(const char* key, const char* value)
{
    text_ += key;
    text_ += " = ";
    text_ += value;
    End();
}

void HandOverText::LineFixed(const char* key, double value)
{
    // "%f": six digits after the point, correctly rounded. to_chars gives
    // the same characters (both round the exact binary value to nearest,
    // ties to even) without the run-time's format machinery; a value it
    // cannot write (none fits 400 characters) falls back to the format.
    char digits[400];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, 6);
    if (written.ec == std::errc()) {
        *written.ptr = '\0';
    } else {
        std::snprintf(digits, sizeof digits, "%f", value);
    }
    Line(key, digits);
}

void HandOverText::NumberedLine(const char* stem, std::int32_t n, std::int32_t value)
{
    text_ += stem;
    AppendDecimal(n);
    text_ += " = ";
    AppendDecimal(value);
    End();
}

void HandOverText::NumberedLine(const char* stem, std::int32_t n, const char* value)
{
    text_ += stem;
    AppendDecimal(n);
    text_ += " = ";
    text_ += value;
    End();
}

void HandOverText::Blank()
{
    End();
}
