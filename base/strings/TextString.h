// The program's string: a byte string with an edit cursor.
//
// Characters are bytes (ASCII, German umlauts in code page 437, Russian in
// code page 866); nothing interprets code pages and the case conversions touch
// ASCII letters only. The text may hold any byte value, zero included.
// TextString is persistent (class tag 1032); its record is the 32-bit length,
// the 32-bit cursor and the characters, little-endian, without a terminator.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TextString : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = 1032;

    TextString();
    // length -1: up to the terminating zero byte; null: the empty text.
    TextString(const char* chars, std::int32_t length = -1);
    // The characters of other from start on, at most length of them (-1: to
    // the end); the empty text for a start outside the other's text.
    TextString(const TextString& other, std::int32_t start, std::int32_t length = -1);
    // count copies of the character.
    TextString(char c, std::int32_t count);
    TextString(const TextString& other);
    ~TextString() override;

    TextString& operator=(const TextString& other); // text and cursor
    TextString& operator=(const char* chars);       // cursor becomes 0
    void Clear();                                   // the cursor keeps its value
    TextString& operator+=(const TextString& other);
    TextString& operator+=(const char* chars);

    std::int32_t Length() const { return static_cast<std::int32_t>(text_.size()); }
    // A zero-terminated copy, made anew on every call; valid until the next
    // CStr call on this string or its destruction.
    const char* CStr() const;
    // The bytes of the text (for code that needs them without a copy).
    std::string_view View() const { return text_; }
    // A writable reference to the character; outside 0..length-1 a scratch
    // character that belongs to no string.
    char& CharAt(std::int32_t index);
    char FirstChar() const;
    // Below the length: replaces; at the length: appends; beyond: nothing.
    void SetChar(std::int32_t index, char c);
    TextString Substring(std::int32_t start, std::int32_t count) const;

    // Index of the first difference, the own length when this text is a
    // proper prefix of the other, -1 when both are equal.
    std::int32_t FirstDifference(const TextString& other) const;
    std::int32_t FirstDifference(const char* chars) const;
    // First occurrence at or after start, -1 when none or start is outside
    // 0..length; an empty pattern is found at start.
    std::int32_t Find(const TextString& pattern, std::int32_t start = 0) const;
    std::int32_t Find(const char* pattern, std::int32_t start = 0) const;
    std::int32_t FindLast(char c) const;

    // Number conversions as a 32-bit DOS C library makes them (a long has 32
    // bits). Each answers 1 when the conversion raised no error, 0 when it
    // overflowed (the value is then the extreme of the type) or the radix is
    // invalid. A text without digits converts to 0 with result 1.
    int ToInt(std::int32_t& value, int radix = 10) const;
    // ToInt of a zero-terminated text, without making a TextString of it.
    static int ToInt(const char* text, std::int32_t& value, int radix = 10);
    int ToUnsigned(std::uint32_t& value, int radix = 10) const;
    int ToFloat(float& value) const;
    // Replace the text; radix 2 to 36 (another radix leaves the text empty);
    // only radix 10 writes a sign. The cursor keeps its value.
    void FromInt(std::int32_t value, int radix = 10);
    void FromLong(std::int32_t value, int radix = 10);
    // The shortest form with that many significant digits.
    void FromFloat(double value, int digits);

    TextString Upper() const;
    TextString Lower() const;
    void MakeUpper();
    void MakeLower();
    // At most size-1 characters, upper-cased, and a zero; nothing for size < 1.
    void CopyUpper(char* buffer, std::int32_t size) const;

    // Cursor and editing (input fields).
    std::int32_t Cursor() const { return cursor_; }
    int CursorLeft();
    int CursorRight();
    int CursorHome();
    int CursorEnd();
    int SetCursor(std::int32_t position);
    void ClampCursor();
    void InsertChar(std::int32_t position, char c);
    std::int32_t DeleteChar(std::int32_t position);

    // Persistence.
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

private:
    explicit TextString(std::string text);

    std::string text_;
    std::int32_t cursor_ = 0;
    mutable std::unique_ptr<char[]> cstr_;
    char scratch_ = 0;
};

// Byte-exact, case-sensitive comparison; bytes compare as unsigned values
// and a prefix sorts first. A single character compares as a one-character
// text.
int Compare(std::string_view a, std::string_view b);

#define TEXTSTRING_COMPARISON(op)                                                                 \
    inline bool operator op(const TextString& a, const TextString& b) { return Compare(a.View(), b.View()) op 0; } \
    inline bool operator op(const TextString& a, const char* b) { return Compare(a.View(), b ? b : "") op 0; } \
    inline bool operator op(const char* a, const TextString& b) { return Compare(a ? a : "", b.View()) op 0; } \
    inline bool operator op(const TextString& a, char b) { return Compare(a.View(), std::string_view(&b, 1)) op 0; } \
    inline bool operator op(char a, const TextString& b) { return Compare(std::string_view(&a, 1), b.View()) op 0; }
TEXTSTRING_COMPARISON(==)
TEXTSTRING_COMPARISON(!=)
TEXTSTRING_COMPARISON(<)
TEXTSTRING_COMPARISON(<=)
TEXTSTRING_COMPARISON(>)
TEXTSTRING_COMPARISON(>=)
#undef TEXTSTRING_COMPARISON

// Concatenation: a new string with cursor 0.
TextString operator+(const TextString& a, const TextString& b);
TextString operator+(const TextString& a, const char* b);
TextString operator+(const char* a, const TextString& b);
TextString operator+(const TextString& a, char b);
TextString operator+(char a, const TextString& b);
