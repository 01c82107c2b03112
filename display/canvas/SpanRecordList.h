// The prepared screen runs through which the video driver copies the view
// region from the back buffer to the display: the runs of a mask picture's
// key colour, widened to an alignment and merged across small gaps, with
// their display addresses and bank changes worked out in advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Canvas;

// What the binding needs of the current mode's VESA mode information.
struct SpanModeInfo {
    uint16_t modeAttributes = 0;   // bit 7: linear frame buffer
    uint16_t windowGranularity = 0;  // KB
    uint16_t windowSize = 0;         // KB
    uint16_t windowASegment = 0;
    uint16_t bytesPerScanLine = 0;
    uint32_t linearAddress = 0;      // the frame buffer's linear address
};

// One screen run (the 20-byte record of the presentation loop).
struct SpanRecord {
    const uint8_t* source = nullptr;  // the run's first pixel in the back buffer
    uint32_t destination = 0;         // linear address, or window address when banked
    uint32_t destination2 = 0;        // window address of a crossing run's second part
    int16_t length = 0;               // pixels before Bind, bytes after; negative: see Bind
    int16_t length2 = 0;              // bytes of a crossing run's second part
    uint16_t x = 0;                   // the run's first column in the mask
    uint16_t y = 0;                   // its mask line
};

class SpanRecordList {
public:
    static constexpr int16_t kTerminatorLength = -32768;

    // The runs of pixels equal to key on the mask lines 0, lineStep, ...
    // (pixel (x, y) at pixels[y * pitch + x]); each run widened to the
    // alignment (a power of two, in pixels); a run whose aligned start lies
    // less than mergeGap pixels after the previous aligned end of the same
    // line is merged into its record.
    SpanRecordList(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height, uint8_t key,
                   int32_t mergeGap, int32_t lineStep, int32_t alignment);
    // The same on an 8-bit mask canvas.
    SpanRecordList(const Canvas& mask, uint8_t key, int32_t mergeGap, int32_t lineStep, int32_t alignment);

    int32_t Count() const { return static_cast<int32_t>(records_.size()) - 1; }
    // Count() records and the terminator.
    const std::vector<SpanRecord>& Records() const { return records_; }
    // The bank selected before the first record (0xFF in linear modes), then
    // one byte per bank change in record order.
    const std::vector<uint8_t>& Banks() const { return banks_; }

    // Fills the source and display addresses for a 16-bit back buffer whose
    // first pixel is origin, lines pitch bytes apart, placed at screenX
    // (bytes) and screenY with lineSpacing empty lines between mask lines.
    // In a banked mode a run that needs another bank gets a negative length;
    // one that crosses a window boundary keeps its first part (negative) in
    // length and its second part in length2 and destination2; one that starts
    // in a bank not selected before it and crosses a boundary becomes two
    // records, one per bank. Answers 0 for a banked mode with no window size
    // or granularity, else 1.
    int Bind(const uint8_t* origin, int32_t pitch, int32_t screenX, int32_t screenY, int32_t lineSpacing,
             const SpanModeInfo& mode);
    // The same for a 16-bit source canvas.
    int Bind(const Canvas& source, int32_t screenX, int32_t screenY, int32_t lineSpacing, const SpanModeInfo& mode);

private:
    std::vector<SpanRecord> records_;
    std::vector<uint8_t> banks_;
    // The runs as collected (lengths in pixels), from which Bind makes the
    // records.
    std::vector<SpanRecord> runs_;
};
