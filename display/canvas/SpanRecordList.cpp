/*
 * Turns a mask picture into screen runs and binds them to a display mode. The constructor scans
 * every lineStep-th line, widens each key-colour run to the alignment and merges it into the
 * line's previous record when the gap is under mergeGap. It keeps a pixel-length copy in runs_
 * before adding the terminator. Bind rebuilds records_ from that copy on each call, so it can run
 * again for another mode or placement; it fills source and display addresses and, in banked modes,
 * the list of bank changes.
 */
#include "display/canvas/SpanRecordList.h"

#include "display/canvas/Canvas.h"

SpanRecordList::SpanRecordList(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height, uint8_t key,
                               int32_t mergeGap, int32_t lineStep, int32_t alignment)
{
    if (alignment < 1)
        alignment = 1;
    if (lineStep < 1)
        lineStep = 1;
    if (pixels != nullptr) {
        for (int32_t y = 0; y < height; y += lineStep) {
            const uint8_t* line = pixels + static_cast<ptrdiff_t>(y) * pitch;
            // Set only once this line has pushed a record, so records_.back() below is always a
            // record of the same line.
            bool open = false;  // a record of this line is being extended
            int32_t x = 0;
            while (x < width) {
                if (line[x] != key) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < width && line[end] == key)
                    ++end;
                // Widened to the alignment: the start down, the end up.
                const int32_t alignedStart = x / alignment * alignment;
                // For example, alignment 4 and a run [5, 10) give alignedStart 4 and alignedEnd
                // 12, a record of length 8.
                const int32_t alignedEnd = (end + alignment - 1) / alignment * alignment;
                // With the previous record ending at 12, a next aligned start of 16 is 4 pixels
                // after it and merges when mergeGap is above 4. An aligned start that overlaps the
                // previous end gives a negative gap and always merges.
                if (open && alignedStart - (records_.back().x + records_.back().length) < mergeGap) {
                    records_.back().length = static_cast<int16_t>(alignedEnd - records_.back().x);
                } else {
                    SpanRecord record;
                    record.x = static_cast<uint16_t>(alignedStart);
                    record.y = static_cast<uint16_t>(y);
                    record.length = static_cast<int16_t>(alignedEnd - alignedStart);
                    records_.push_back(record);
                    open = true;
                }
                x = end;
            }
        }
    }
    // Copied before the terminator is appended, so runs_ holds only real runs.
    runs_ = records_;
    SpanRecord terminator;
    terminator.length = kTerminatorLength;
    records_.push_back(terminator);
}

SpanRecordList::SpanRecordList(const Canvas& mask, uint8_t key, int32_t mergeGap, int32_t lineStep,
                               int32_t alignment)
    : SpanRecordList(mask.Origin(), mask.Pitch(), mask.GetWidth(), mask.GetHeight(), key, mergeGap, lineStep,
                     alignment)
{
}

int SpanRecordList::Bind(const Canvas& source, int32_t screenX, int32_t screenY, int32_t lineSpacing,
                         const SpanModeInfo& mode)
{
    return Bind(source.Origin(), source.Pitch(), screenX, screenY, lineSpacing, mode);
}

int SpanRecordList::Bind(const uint8_t* origin, int32_t pitch, int32_t screenX, int32_t screenY,
                         int32_t lineSpacing, const SpanModeInfo& mode)
{
    const bool linear = (mode.modeAttributes & 0x80) != 0;
    if (!linear && (mode.windowSize == 0 || mode.windowGranularity == 0))
        return 0;
    banks_.clear();
    // Binding again starts from the runs as collected (lengths in pixels).
    records_.clear();
    const uint32_t windowBytes = uint32_t{mode.windowSize} * 1024;
    // A 64 KB window with 4 KB granularity gives 16 bank numbers per window step; in a linear mode
    // no bank is used.
    const uint32_t banksPerWindow = linear ? 0 : mode.windowSize / mode.windowGranularity;
    const uint32_t windowBase = uint32_t{mode.windowASegment} * 16;
    // For example, offset 70000 in a 64 KB window is bank 70000 / 65536 × 16 = 16.
    auto bankOf = [&](uint32_t offset) { return offset / windowBytes * banksPerWindow; };
    uint32_t current = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        SpanRecord r = runs_[i];
        // The source is 16-bit, 2 bytes per mask pixel.
        r.source = origin + static_cast<ptrdiff_t>(r.y) * pitch + 2 * static_cast<ptrdiff_t>(r.x);
        const int32_t length = 2 * runs_[i].length;
        r.length = static_cast<int16_t>(length);
        r.destination2 = 0;
        r.length2 = 0;
        // Each mask line takes lineSpacing + 1 screen lines; screenX is already in bytes.
        const uint32_t offset = static_cast<uint32_t>(
            screenX + 2 * r.x + (screenY + (lineSpacing + 1) * static_cast<int32_t>(r.y)) * mode.bytesPerScanLine);
        if (linear) {
            r.destination = mode.linearAddress + offset;
            records_.push_back(r);
            continue;
        }
        // The segment times 16 gives the window's address, plus the offset within the window.
        r.destination = windowBase + offset % windowBytes;
        const uint32_t end = offset + static_cast<uint32_t>(length) - 1;
        // The first run's bank becomes the one selected before any record, so that run needs no
        // negative length.
        if (i == 0) {
            current = bankOf(offset);
            banks_.push_back(static_cast<uint8_t>(current));
        }
        if (bankOf(offset) == bankOf(end)) {
            if (bankOf(offset) != current) {
                r.length = static_cast<int16_t>(-length);
                current = bankOf(offset);
                banks_.push_back(static_cast<uint8_t>(current));
            }
            records_.push_back(r);
            continue;
        }
        // Bytes past the window boundary. For example, offset 65530 and length 20 end at 65549,
        // which is 13 into the next window, so second is 14 and the first part is 6.
        const int32_t second = static_cast<int32_t>(end % windowBytes) + 1;
        if (bankOf(offset) != current) {
            // A run that starts in a bank not selected before it and crosses
            // into the next one. As one cut record its first part would be
            // copied in the bank selected so far, over another part of the
            // screen; it becomes two runs instead, each starting its own
            // bank: the part before the boundary, then the rest.
            SpanRecord rest = r;
            r.length = static_cast<int16_t>(-(length - second));
            current = bankOf(offset);
            banks_.push_back(static_cast<uint8_t>(current));
            records_.push_back(r);
            rest.source = r.source + (length - second);
            rest.destination = windowBase;
            rest.x = static_cast<uint16_t>(r.x + (length - second) / 2);
            rest.length = static_cast<int16_t>(-second);
            current = bankOf(end);
            banks_.push_back(static_cast<uint8_t>(current));
            records_.push_back(rest);
            continue;
        }
        r.length2 = static_cast<int16_t>(second);
        r.length = static_cast<int16_t>(-(length - second));
        r.destination2 = windowBase;
        current = bankOf(end);
        banks_.push_back(static_cast<uint8_t>(current));
        records_.push_back(r);
    }
    // In a linear mode Banks() then holds only this one byte.
    if (linear)
        banks_.push_back(0xFF);
    SpanRecord terminator;
    terminator.length = kTerminatorLength;
    records_.push_back(terminator);
    return 1;
}
