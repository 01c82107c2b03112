// An invisible rectangle that records the raw mouse events it receives, each
// as {code, x, y} (widget-relative), and reports itself for every one. The
// owner takes the records with GetEvent until it answers 0.
//
// Codes: 1 MouseEnter, 2 MouseMove, 3 MouseLeave, 4 LeftUp, 5 LeftDown,
// 6 MiddleUp, 7 MiddleDown, 8 RightUp, 9 RightDown (LeftRepeat records
// nothing). With 64 records waiting an event is neither recorded nor
// reported.
#pragma once

#include "display/windows/Widget.h"

#include <array>

class MouseArea : public Widget {
public:
    static constexpr std::uint32_t Capacity = 64;
    enum Code : std::int32_t {
        Enter = 1,
        Move = 2,
        Leave = 3,
        LeftUpCode = 4,
        LeftDownCode = 5,
        MiddleUpCode = 6,
        MiddleDownCode = 7,
        RightUpCode = 8,
        RightDownCode = 9,
    };

    MouseArea(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    void Draw() override {}
    void Update() override {}

    // The oldest record's code (it becomes the current record), or 0 when
    // none waits (the current record stays).
    std::int32_t GetEvent();
    std::int32_t GetX() const { return currentX_; }
    std::int32_t GetY() const { return currentY_; }
    std::uint32_t Waiting() const { return count_; }

    void MouseEnter(std::int32_t x, std::int32_t y) override { Record(Enter, x, y); }
    void MouseMove(std::int32_t x, std::int32_t y) override { Record(Move, x, y); }
    int MouseLeave(std::int32_t x, std::int32_t y) override
    {
        Record(Leave, x, y);
        return 1;
    }
    void LeftUp(std::int32_t x, std::int32_t y) override { Record(LeftUpCode, x, y); }
    void LeftDown(std::int32_t x, std::int32_t y) override { Record(LeftDownCode, x, y); }
    void MiddleUp(std::int32_t x, std::int32_t y) override { Record(MiddleUpCode, x, y); }
    void MiddleDown(std::int32_t x, std::int32_t y) override { Record(MiddleDownCode, x, y); }
    void RightUp(std::int32_t x, std::int32_t y) override { Record(RightUpCode, x, y); }
    void RightDown(std::int32_t x, std::int32_t y) override { Record(RightDownCode, x, y); }

private:
    struct AreaRecord {
        std::int32_t code = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    void Record(std::int32_t code, std::int32_t x, std::int32_t y);

    std::uint32_t count_ = 0;
    std::uint32_t read_ = 0;
    std::uint32_t write_ = 0;
    std::array<AreaRecord, Capacity> items_{};
    std::int32_t currentCode_ = 0;
    std::int32_t currentX_ = 0;
    std::int32_t currentY_ = 0;
};
