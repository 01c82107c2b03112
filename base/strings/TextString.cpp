#include "base/strings/TextString.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The blanks the C library skips before a number.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDecimal(char c)
{
    return c >= '0' && c <= '9';
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// The integer scan shared by the signed and the unsigned conversion, as the
// C library's strtol and strtoul make it with 32-bit longs: blanks, a sign,
// the radix prefix ('0x' or '0X' for 16; with radix 0 also a leading '0' for
// octal), then the digits of the radix; the magnitude saturates at 2^32 - 1.
struct IntegerScan {
    bool valid = true;     // the radix was acceptable
    bool negative = false;
    bool overflow = false; // the magnitude exceeds 32 bits
    std::uint32_t magnitude = 0;
};

IntegerScan ScanInteger(const char* s, int radix)
{
    IntegerScan scan;
    if (radix != 0 && (radix < 2 || radix > 36)) {
        scan.valid = false;
        return scan;
    }
    while (IsBlank(*s))
        ++s;
    if (*s == '+' || *s == '-') {
        scan.negative = *s == '-';
        ++s;
    }
    const bool hexPrefix = s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && DigitValue(s[2]) < 16;
    if (radix == 0) {
        if (hexPrefix) {
            radix = 16;
            s += 2;
        } else if (s[0] == '0') {
            radix = 8;
        } else {
            radix = 10;
        }
    } else if (radix == 16 && hexPrefix) {
        s += 2;
    }
    for (; DigitValue(*s) < radix; ++s) {
        const std::uint64_t next = static_cast<std::uint64_t>(scan.magnitude) * static_cast<unsigned>(radix)
                                   + static_cast<unsigned>(DigitValue(*s));
        if (next > 0xFFFFFFFFu) {
            scan.overflow = true;
            scan.magnitude = 0xFFFFFFFFu;
        } else if (!scan.overflow) {
            scan.magnitude = static_cast<std::uint32_t>(next);
        }
    }
    return scan;
}

// A double stored as float the way the FPU rounds it: values beyond the
// float range become the largest float or infinity by round-to-nearest,
// never by a conversion whose result the language leaves undefined.
float DoubleToFloat(double d)
{
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    // Halfway between FLT_MAX and the next step (2^128) rounds to infinity.
    const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (d >= overflow)
        return std::numeric_limits<float>::infinity();
    if (d <= -overflow)
        return -std::numeric_limits<float>::infinity();
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

// A counted scratch block released on every way out of the scope.
struct Scratch {
    char* data;
    explicit Scratch(std::size_t size)
        : data(static_cast<char*>(MemoryManager::Instance().AllocFilled(size, 0)))
    {
    }
    ~Scratch() { MemoryManager::Release(data); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

} // namespace

int Compare(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n > 0) {
        const int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

TextString::TextString() = default;

TextString::TextString(std::string text) : text_(std::move(text)) {}

TextString::TextString(const char* chars, std::int32_t length)
{
    if (chars == nullptr)
        return;
    if (length < 0)
        text_.assign(chars);
    else
        text_.assign(chars, static_cast<std::size_t>(length));
}

TextString::TextString(const TextString& other, std::int32_t start, std::int32_t length)
{
    if (start < 0 || start >= other.Length())
        return;
    const std::size_t count = length < 0 ? std::string::npos : static_cast<std::size_t>(length);
    text_ = other.text_.substr(static_cast<std::size_t>(start), count);
}

TextString::TextString(char c, std::int32_t count)
{
    if (count > 0)
        text_.assign(static_cast<std::size_t>(count), c);
}

TextString::TextString(const TextString& other) : TaggedObject(), text_(other.text_), cursor_(other.cursor_) {}

TextString::~TextString() = default;

TextString& TextString::operator=(const TextString& other)
{
    if (this != &other) {
        text_ = other.text_;
        cursor_ = other.cursor_;
    }
    return *this;
}

TextString& TextString::operator=(const char* chars)
{
    if (chars == nullptr)
        text_.clear();
    else
        text_.assign(chars);
    cursor_ = 0;
    return *this;
}

void TextString::Clear()
{
    text_.clear();
}

TextString& TextString::operator+=(const TextString& other)
{
    text_ += other.text_;
    return *this;
}

TextString& TextString::operator+=(const char* chars)
{
    if (chars != nullptr)
        text_ += chars;
    return *this;
}

const char* TextString::CStr() const
{
    cstr_.reset(new char[text_.size() + 1]);
    if (!text_.empty())
        std::memcpy(cstr_.get(), text_.data(), text_.size());
    cstr_[text_.size()] = '\0';
    return cstr_.get();
}

char& TextString::CharAt(std::int32_t index)
{
    if (index < 0 || index >= Length()) {
        scratch_ = 0;
        return scratch_;
    }
    return text_[static_cast<std::size_t>(index)];
}

char TextString::FirstChar() const
{
    return text_.empty() ? '\0' : text_[0];
}

void TextString::SetChar(std::int32_t index, char c)
{
    if (index < 0 || index > Length())
        return;
    if (index == Length())
        text_ += c;
    else
        text_[static_cast<std::size_t>(index)] = c;
}

TextString TextString::Substring(std::int32_t start, std::int32_t count) const
{
    if (start < 0 || start >= Length() || count == 0)
        return TextString();
    return TextString(*this, start, count);
}

std::int32_t TextString::FirstDifference(const TextString& other) const
{
    const std::string_view a = text_;
    const std::string_view b = other.text_;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<std::int32_t>(i);
    if (a.size() == b.size())
        return -1;
    return static_cast<std::int32_t>(n);
}

std::int32_t TextString::FirstDifference(const char* chars) const
{
    return FirstDifference(TextString(chars));
}

std::int32_t TextString::Find(const TextString& pattern, std::int32_t start) const
{
    if (start < 0 || start > Length())
        return -1;
    const std::size_t at = std::string_view(text_).find(pattern.text_, static_cast<std::size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<std::int32_t>(at);
}

std::int32_t TextString::Find(const char* pattern, std::int32_t start) const
{
    return Find(TextString(pattern), start);
}

std::int32_t TextString::FindLast(char c) const
{
    const std::size_t at = text_.rfind(c);
    return at == std::string::npos ? -1 : static_cast<std::int32_t>(at);
}

// The conversions follow a 32-bit DOS C library. Two things differ from the
// original code: it converted with the library's strtol and read errno
// afterwards without clearing it first, so that any earlier error failed a
// good conversion; here the result comes from this conversion alone. And the
// conversion is done on 32 bits here, so that overflow clamps at the 32-bit
// extremes with the error result, as it did on the 32-bit machine.
int TextString::ToInt(std::int32_t& value, int radix) const
{
    return ToInt(text_.c_str(), value, radix);
}

int TextString::ToInt(const char* text, std::int32_t& value, int radix)
{
    // A null text is the empty one, as for a TextString made of it.
    const IntegerScan scan = ScanInteger(text != nullptr ? text : "", radix);
    if (!scan.valid) {
        value = 0;
        return 0;
    }
    if (scan.negative) {
        if (scan.overflow || scan.magnitude > 0x80000000u) {
            value = std::numeric_limits<std::int32_t>::min();
            return 0;
        }
        value = static_cast<std::int32_t>(0u - scan.magnitude);
        return 1;
    }
    if (scan.overflow || scan.magnitude > 0x7FFFFFFFu) {
        value = std::numeric_limits<std::int32_t>::max();
        return 0;
    }
    value = static_cast<std::int32_t>(scan.magnitude);
    return 1;
}

int TextString::ToUnsigned(std::uint32_t& value, int radix) const
{
    const IntegerScan scan = ScanInteger(text_.c_str(), radix);
    if (!scan.valid) {
        value = 0;
        return 0;
    }
    if (scan.overflow) {
        value = 0xFFFFFFFFu;
        return 0;
    }
    // A minus sign negates in the unsigned type, as strtoul does.
    value = scan.negative ? 0u - scan.magnitude : scan.magnitude;
    return 1;
}

int TextString::ToFloat(float& value) const
{
    // Only the number forms of the DOS library count: blanks, sign, digits
    // with an optional point, and an exponent. (The host's strtod would also
    // take "inf", "nan" and hexadecimal forms.)
    const char* s = text_.c_str();
    while (IsBlank(*s))
        ++s;
    const char* begin = s;
    if (*s == '+' || *s == '-')
        ++s;
    int digits = 0;
    while (IsDecimal(*s)) {
        ++s;
        ++digits;
    }
    if (*s == '.') {
        ++s;
        while (IsDecimal(*s)) {
            ++s;
            ++digits;
        }
    }
    if (digits == 0) {
        value = 0.0f;
        return 1;
    }
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDecimal(*e)) {
            while (IsDecimal(*e))
                ++e;
            s = e;
        }
    }
    const std::string number(begin, s);
    errno = 0;
    const double d = std::strtod(number.c_str(), nullptr);
    const int result = errno == 0 ? 1 : 0;
    value = DoubleToFloat(d);
    return result;
}

void TextString::FromInt(std::int32_t value, int radix)
{
    text_.clear();
    if (radix < 2 || radix > 36)
        return;
    const bool negative = radix == 10 && value < 0;
    std::uint32_t v = static_cast<std::uint32_t>(value);
    if (negative)
        v = 0u - v;
    char buffer[40];
    int n = 0;
    do {
        buffer[n++] = kDigits[v % static_cast<unsigned>(radix)];
        v /= static_cast<unsigned>(radix);
    } while (v != 0);
    if (negative)
        text_ += '-';
    while (n > 0)
        text_ += buffer[--n];
}

void TextString::FromLong(std::int32_t value, int radix)
{
    FromInt(value, radix);
}

// The shortest form with `digits` significant digits, as the DOS library's
// gcvt writes it: plain decimal when the decimal exponent lies between -4 and
// digits-1, otherwise mantissa, 'E', sign and a three-digit exponent; trailing
// zeros and a trailing point removed.
void TextString::FromFloat(double value, int digits)
{
    if (digits < 1)
        digits = 1;
    if (digits > 40)
        digits = 40;
    char buffer[128];
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%g", value);
        text_ = buffer;
        return;
    }
    // "%.*e" gives the correctly rounded digits and the decimal exponent.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const char* p = buffer;
    std::string out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string mantissa;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    const int exponent = std::atoi(p + 1);

    auto stripZeros = [](std::string& s) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
    };
    if (exponent < -4 || exponent >= digits) {
        std::string fraction = mantissa.substr(1);
        stripZeros(fraction);
        out += mantissa[0];
        if (!fraction.empty()) {
            out += '.';
            out += fraction;
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%03d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += tail;
    } else if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        out += mantissa.substr(0, whole);
        std::string fraction = mantissa.substr(whole);
        stripZeros(fraction);
        if (!fraction.empty()) {
            out += '.';
            out += fraction;
        }
    } else {
        std::string fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        stripZeros(fraction);
        out += '0';
        if (!fraction.empty()) {
            out += '.';
            out += fraction;
        }
    }
    text_ = out;
}

TextString TextString::Upper() const
{
    TextString result(*this);
    result.MakeUpper();
    result.cursor_ = 0;
    return result;
}

TextString TextString::Lower() const
{
    TextString result(*this);
    result.MakeLower();
    result.cursor_ = 0;
    return result;
}

void TextString::MakeUpper()
{
    for (char& c : text_)
        c = UpperAscii(c);
}

void TextString::MakeLower()
{
    for (char& c : text_)
        c = LowerAscii(c);
}

void TextString::CopyUpper(char* buffer, std::int32_t size) const
{
    if (buffer == nullptr || size < 1)
        return;
    std::int32_t n = 0;
    for (; n < size - 1 && n < Length(); ++n)
        buffer[n] = UpperAscii(text_[static_cast<std::size_t>(n)]);
    buffer[n] = '\0';
}

// Cursor editing: the original moved and edited at any position it was given,
// writing outside the text for positions outside 0..length. Here such a
// position changes nothing.
int TextString::CursorLeft()
{
    if (cursor_ <= 0)
        return 0;
    --cursor_;
    return 1;
}

int TextString::CursorRight()
{
    if (cursor_ >= Length())
        return 0;
    ++cursor_;
    return 1;
}

int TextString::CursorHome()
{
    if (cursor_ == 0)
        return 0;
    cursor_ = 0;
    return 1;
}

int TextString::CursorEnd()
{
    if (text_.empty()) {
        cursor_ = 0;
        return 0;
    }
    if (cursor_ == Length())
        return 0;
    cursor_ = Length();
    return 1;
}

int TextString::SetCursor(std::int32_t position)
{
    if (position < 0)
        return 0;
    if (position < Length()) {
        cursor_ = position;
        return 1;
    }
    cursor_ = Length();
    return 0;
}

void TextString::ClampCursor()
{
    if (cursor_ > Length())
        cursor_ = Length();
}

void TextString::InsertChar(std::int32_t position, char c)
{
    if (position < 0 || position > Length())
        return;
    text_.insert(static_cast<std::size_t>(position), 1, c);
}

std::int32_t TextString::DeleteChar(std::int32_t position)
{
    if (position < 0 || position >= Length())
        return Length();
    text_.erase(static_cast<std::size_t>(position), 1);
    if (cursor_ > Length())
        cursor_ = Length();
    return Length();
}

int TextString::Write(File& file)
{
    int ok = file.WriteInt(Length());
    ok &= file.WriteInt(cursor_);
    ok &= file.WriteBlock(text_.data(), text_.size());
    return ok;
}

// The record's length is checked against the data: the original trusted it,
// so that a negative length or one beyond the end of the file made it
// allocate and read past the data. Such a record is rejected (result 0) and
// the string keeps its value.
int TextString::Read(File& file)
{
    std::int32_t length = 0;
    std::int32_t cursor = 0;
    if (!file.ReadInt(length) || !file.ReadInt(cursor))
        return 0;
    if (length < 0 || length > file.Remaining())
        return 0;
    Scratch scratch(static_cast<std::size_t>(length) + 1);
    if (scratch.data == nullptr || !file.ReadBlock(scratch.data, static_cast<std::size_t>(length)))
        return 0;
    // The text runs up to the first zero byte among the characters.
    text_.assign(scratch.data);
    cursor_ = cursor;
    return 1;
}

int TextString::TaggedWrite(File& file)
{
    if (!file.WriteShort(ClassTag))
        return 0;
    return Write(file);
}

int TextString::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

TextString operator+(const TextString& a, const TextString& b)
{
    TextString result(a.View().data(), a.Length());
    result += b;
    return result;
}

TextString operator+(const TextString& a, const char* b)
{
    TextString result(a.View().data(), a.Length());
    result += b;
    return result;
}

TextString operator+(const char* a, const TextString& b)
{
    TextString result(a);
    result += b;
    return result;
}

TextString operator+(const TextString& a, char b)
{
    TextString result(a.View().data(), a.Length());
    result.SetChar(result.Length(), b);
    return result;
}

TextString operator+(char a, const TextString& b)
{
    TextString result(a, 1);
    result += b;
    return result;
}
