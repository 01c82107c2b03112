#include "mission/shared/HandOverText.h"

#include <cstdio>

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

void HandOverText::Line(const char* key, std::int32_t value)
{
    Line(key, std::to_string(value).c_str());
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
    char digits[400];
    std::snprintf(digits, sizeof digits, "%f", value);
    Line(key, digits);
}

void HandOverText::NumberedLine(const char* stem, std::int32_t n, std::int32_t value)
{
    NumberedLine(stem, n, std::to_string(value).c_str());
}

void HandOverText::NumberedLine(const char* stem, std::int32_t n, const char* value)
{
    const std::string key = std::string(stem) + std::to_string(n);
    Line(key.c_str(), value);
}

void HandOverText::Blank()
{
    End();
}
