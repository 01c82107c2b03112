// The weapon and armour status monitor (sections [SlaveMonitor0] and, when
// present, [SlaveMonitor1]). Pages: 0 the weapon table, 1 the gun, 2 the
// magazine, 3 and 4 the turrets, 5 the armour of the four hull zones as
// pictures with percentages, 6 the ship's systems with condition bars and
// the repair unit's marks. In the follow view of the own ship the first
// slave monitor draws the weapon table and the systems page into two side
// panels of the picture instead.
//
// Commands (refused outside the cockpit view): 1-4 toggle between the
// weapon table and pages 1-4 (F1-F4); 23 alternates the armour and the
// systems page, and opens the armour page from any other (i).
//
// Mended: a condition above 1 drew the bar's filled columns beyond its
// length; they stop at the length. A negative one drew the thin rest
// columns left of the bar; it draws only the rest. An ArmorImagePrefix
// that is there but empty named pictures of no name ("cockpit\1f.img"),
// none of which were found, and the armour page went without them: the
// program ends with the message naming the description, the section and
// the key (without the key the monitor has no armour pictures, as it
// always had).
#pragma once

#include "cockpit/monitors/CPIT_Monitor.h"

#include <array>
#include <cstdint>
#include <memory>

class Image;
class PersistentObject;

class CPIT_SlaveMonitor : public CPIT_Monitor {
public:
    enum SlavePage : std::int32_t {
        PageWeapons = 0,
        PageGun = 1,
        PageMagazine = 2,
        PageTurret1 = 3,
        PageTurret2 = 4,
        PageArmour = 5,
        PageSystems = 6
    };
    // The side panels of the follow view: 96 x 96 at y 72, 8 pixels from
    // the picture's left and right edges.
    static constexpr std::int32_t SideSide = 96;
    static constexpr std::int32_t SideY = 72;
    static constexpr std::int32_t SideMargin = 8;
    static constexpr std::int32_t BarLength = 30;

    explicit CPIT_SlaveMonitor(Cockpit* cockpit);
    ~CPIT_SlaveMonitor() override;

    int ParseDescription(DescriptionReader& reader) override;
    void Draw() override;
    int HandleCommand(std::int32_t command) override;

    void DrawWeaponTable(Canvas& canvas);
    void DrawArmourPage(Canvas& canvas);
    void DrawSystemsPage(Canvas& canvas);
    // Columns two pixels apart from (x, y): the filled ones (trunc(length x
    // fraction) / 2 of them, at most length / 2) 6 pixels high in the fill
    // colour, the rest 2 pixels high (rows y + 2, y + 3) in the rest colour.
    static void DrawBar(Canvas& canvas, std::int32_t x, std::int32_t y, float length, float fraction,
                        std::int32_t restColour, std::int32_t fillColour);
    // The armour level of a zone ratio: 1 above 75 %, 2 above 50 %, 3 above
    // 25 %, else 4.
    static std::int32_t ArmourLevel(float ratio);

    std::int32_t PicturesLoaded() const { return picturesLoaded_; }
    // The picture of level 1-4 and slot 0-3 (f, l, r, b); null when missing.
    Image* ArmourPicture(std::int32_t level, std::int32_t slot) const;
    Canvas* LeftPanel() const { return leftPanel_.get(); }
    Canvas* RightPanel() const { return rightPanel_.get(); }
    std::int32_t TableY() const { return topLeftY_; }
    // Whether the last redraw showed its page (a damaged display drops it).
    std::int32_t ContentShown() const { return contentShown_; }
    std::int32_t Redraws() const { return redraws_; }

private:
    bool IsFirst() const;
    void DrawPageContent(Canvas& canvas);
    void UseFont(Canvas& canvas, int index) const;

    std::array<PersistentObject*, 16> pictures_{};
    std::int32_t picturesLoaded_ = 0;
    std::int32_t topLeftX_ = 0;
    std::int32_t topLeftY_ = 0;
    std::int32_t nameX_ = 0;
    std::int32_t ammoX_ = 0;
    std::int32_t statusX_ = 0;
    std::int32_t spacingY_ = 0;
    std::unique_ptr<Canvas> leftPanel_;
    std::unique_ptr<Canvas> rightPanel_;
    std::int32_t contentShown_ = 0;
    std::int32_t redraws_ = 0;
};
