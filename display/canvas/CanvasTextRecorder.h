// A record of the texts the canvases print, for tests that read a program's
// screen as its user does: each text with the place it was printed at.
// Nothing is recorded unless a test sets a recorder; the programs never do.
#pragma once

#include <cstdint>

class CanvasTextRecorder {
public:
    virtual ~CanvasTextRecorder() = default;
    // A text printed from (x, y) of the canvas's buffer (its first
    // character's top left), the control codes left out.
    virtual void Printed(std::int32_t x, std::int32_t y, const char* text) = 0;

    // The recorder the canvases report to; null (the default) for none.
    static void Set(CanvasTextRecorder* recorder);
    static CanvasTextRecorder* Current();
};
