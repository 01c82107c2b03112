// Makes the half-width picture of a half-width film from a full one, through
// a blend table; or, the other way, enlarges a picture twice through it.
//
// Halving a source of w x h: for each pair of source rows 2k and 2k + 1
// (k < h / 2), column i of target row 2k is entry (s[2i], s[2i - 1]) of
// the table (entry (s[0], s[1]) for i = 0), s being source row 2k, and
// column i of target row 2k + 1 is entry (s[2i + 1], s[2i]) of source row
// 2k + 1, for i < w / 2. Even rows thus blend the pairs shifted one pixel to
// the left against odd rows, as the doubling on the screen alternates its
// phase by row. A last odd source row is not written.
#pragma once

class BlendTable;
class Canvas;

class HalveCanvas {
public:
    HalveCanvas(Canvas* source, Canvas* target, const BlendTable* table);

    // A source narrower than the target is enlarged into it (ScaleCanvas2x);
    // any other is halved into it, no further than the target reaches.
    void Run();

private:
    Canvas* source_;
    Canvas* target_;
    const BlendTable* table_;
};
