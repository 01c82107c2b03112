/*
 * Shows the player ship's weapons, one weapon's own information, the armour zones or the
 * conditions of the systems, the page being chosen by page_, which HandleCommand sets.
 * ParseDescription reads the text layout and, when a prefix is given, loads sixteen armour
 * pictures (four damage levels by four slots), which the destructor then releases. In the cockpit
 * view Draw redraws on the refresh timer: it copies the background, draws the page unless damage
 * drops it at random, then blits. In the follow view of the own ship the first slave monitor
 * instead draws the weapon table and the systems page onto two side panels on every call.
 */
#include "cockpit/monitors/CPIT_SlaveMonitor.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/RepairUnit.h"
#include "ship/player/SOB_Player.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"

#include <algorithm>
#include <string>

namespace {

// Labels in code page 866.
constexpr const char* HeaderName = "\x88\x8c\x9f ";              // ИМЯ
constexpr const char* HeaderAmmo = "\x8f\x80\x92\x90";           // ПАТР
constexpr const char* HeaderState = "\x91\x8e\x91\x92";          // СОСТ
constexpr const char* ArmourTitle = "\xe1\xae\xe1\xe2. \xa1\xe0\xae\xad\xa8";       // сост. брони
constexpr const char* SystemsTitle = "\xe1\xae\xe1\xe2. \xe1\xa8\xe1\xe2\xa5\xac"; // сост. систем
constexpr const char* LabelHull = "\x81\x90\x8e\x8d ";           // БРОН
constexpr const char* LabelGun = "\x8f\x93\x98  ";               // ПУШ
constexpr const char* LabelMagazine = "\x92\x8e\x90\x8f ";       // ТОРП
constexpr const char* LabelTurret1 = "\x8f\x93\x8b" "1 ";        // ПУЛ1
constexpr const char* LabelTurret2 = "\x8f\x93\x8b" "2 ";        // ПУЛ2
constexpr const char* LabelAutomatic = "\xa0\xa2\xe2\xae\xac\xa0\xe2  "; // автомат
// The width sample of a systems label.
constexpr const char* LabelSample = "xxx: ";

// Zones in memory order front, left, back, right; the picture letters of
// the slots f, l, r, b.
constexpr std::int32_t ZoneFront = 0, ZoneLeft = 1, ZoneBack = 2, ZoneRight = 3;
// Both tables are indexed by slot: slot 2 is picture letter 'r' with the right zone, slot 3 letter
// 'b' with the back zone, so level 2 slot 1 loads prefix plus "2l.img".
constexpr char SlotLetters[4] = {'f', 'l', 'r', 'b'};
constexpr std::int32_t SlotZones[4] = {ZoneFront, ZoneLeft, ZoneRight, ZoneBack};
// The armour pictures are centred on the canvas as squares of this side.
constexpr std::int32_t ArmourPictureSide = 64;

// The styles of a condition: fill and rest colours and the font.
struct BarStyle {
    std::int32_t fill, rest;
    int font; // -1 the current one
};
// A font of -1 keeps the canvas's current font; the other styles switch to the cockpit's font 2 or
// 1 and the row then returns to font 0.
constexpr BarStyle StyleGood{0x46A7, 0x4407, -1};
constexpr BarStyle StyleLow{0xEEA0, 0xAC20, 2};
constexpr BarStyle StyleCritical{0xF900, 0xA060, 1};

// The tests are strict: 0.6 gives the good style, 0.5 and 0.3 the low one, 0.25 and below (and
// NaN) the critical one.
BarStyle StyleOf(float value)
{
    if (value > 0.5f)
        return StyleGood;
    if (value > 0.25f)
        return StyleLow;
    return StyleCritical;
}

std::int32_t LineHeight(const Canvas& canvas)
{
    const Font* font = canvas.GetFont();
    // Without a font the rows fall back to 8 pixels.
    return font != nullptr ? font->GetLineHeight() : 8;
}

} // namespace

CPIT_SlaveMonitor::CPIT_SlaveMonitor(Cockpit* cockpit) : CPIT_Monitor(cockpit)
{
    kind_ = KindSlave;
}

CPIT_SlaveMonitor::~CPIT_SlaveMonitor()
{
    // Pictures are released only after a prefix was read, and each slot is left null.
    if (picturesLoaded_)
        for (PersistentObject*& picture : pictures_) {
            if (picture != nullptr)
                ImageLibrary().Release(picture);
            picture = nullptr;
        }
}

bool CPIT_SlaveMonitor::IsFirst() const
{
    // The test is by pointer against the cockpit's slave monitor 0.
    return cockpit_->SlaveMonitor(0) == this;
}

int CPIT_SlaveMonitor::ParseDescription(DescriptionReader& reader)
{
    CPIT_Monitor::ParseDescription(reader);
    // The text places held within the pixel range (ClampToPixels): the rows
    // are the top plus multiples of the spacing, which the original's sums
    // wrapped for values near the 32-bit extremes.
    topLeftX_ = ClampToPixels(reader.GetInt("WS_TopLeftX", "CPIT_SlaveMonitor::ParseDescription no ws_topleftx"));
    topLeftY_ = ClampToPixels(reader.GetInt("WS_TopLeftY", "CPIT_SlaveMonitor::ParseDescription no ws_toplefty"));
    nameX_ = ClampToPixels(reader.GetInt("WS_NameX", "CPIT_SlaveMonitor::ParseDescription no ws_namex"));
    ammoX_ = ClampToPixels(reader.GetInt("WS_AmmoX", "CPIT_SlaveMonitor::ParseDescription no ws_ammox"));
    statusX_ = ClampToPixels(reader.GetInt("WS_StatusX", "CPIT_SlaveMonitor::ParseDescription no ws_statusx"));
    spacingY_ = ClampToPixels(reader.GetInt("WS_SpacingY", "CPIT_SlaveMonitor::ParseDescription no ws_spacingy"));
    // The key is optional; without it picturesLoaded_ stays 0 and the loop below does not run.
    if (reader.Get("ArmorImagePrefix", DescriptionReader::String)) {
        const std::string prefix = std::string("cockpit\\") + reader.StringValue().CStr();
        // The prefix names the pictures' files: an empty one names none of
        // the description's (a missing picture is no picture, drawn as
        // none), so it goes through the reader's check of the names a
        // description gives, with the first picture's file.
        std::string first = ImageLibrary().Directory().CStr();
        first += prefix;
        first += "1f.img";
        reader.RequireFileName("ArmorImagePrefix", first.c_str());
        for (int level = 1; level <= 4; ++level)
            for (int slot = 0; slot < 4; ++slot) {
                const std::string name = prefix + std::to_string(level) + SlotLetters[slot] + ".img";
                PersistentObject* picture = ImageLibrary().Get(name.c_str());
                // The index is 4 * (level - 1) + slot, so level 3 slot 2 ("3r.img") lands at 10,
                // the same layout ArmourPicture reads.
                pictures_[static_cast<std::size_t>(4 * (level - 1) + slot)] = picture;
                // In colour mode 1, pictures that are Image_Rle16 are converted to 15-bit; other
                // image types are kept as loaded.
                if (RenderContext().colourMode == 1)
                    if (auto* rle = dynamic_cast<Image_Rle16*>(picture))
                        rle->ConvertTo15();
            }
        picturesLoaded_ = 1;
    } else {
        picturesLoaded_ = 0;
    }
    if (IsFirst()) {
        const std::int32_t width = cockpit_->PictureWidthPixels();
        const std::int32_t height = cockpit_->PictureHeightPixels();
        // Kept inside the picture (the small cockpit's is smaller).
        auto panel = [&](std::int32_t x) {
            const std::int32_t cx = std::clamp<std::int32_t>(x, 0, width);
            const std::int32_t cy = std::min(SideY, height);
            auto canvas = std::make_unique<Canvas>(cockpit_->Picture(), cx, cy, std::min(SideSide, width - cx),
                                                   std::min(SideSide, height - cy));
            canvas->SetBackground(Cockpit::NoBackground);
            canvas->SetFont(cockpit_->FontName(0).CStr());
            return canvas;
        };
        leftPanel_ = panel(SideMargin);
        // The right panel is mirrored from the right edge with the same margin.
        rightPanel_ = panel(width - SideMargin - SideSide);
    }
    return 1;
}

Image* CPIT_SlaveMonitor::ArmourPicture(std::int32_t level, std::int32_t slot) const
{
    // Out-of-range levels or slots give null, which DrawArmourPage treats as no picture.
    if (level < 1 || level > 4 || slot < 0 || slot > 3)
        return nullptr;
    // The cast gives null when the loaded object is not an Image.
    return dynamic_cast<Image*>(pictures_[static_cast<std::size_t>(4 * (level - 1) + slot)]);
}

void CPIT_SlaveMonitor::UseFont(Canvas& canvas, int index) const
{
    canvas.SetFont(cockpit_->FontName(index).CStr());
}

// --- commands ------------------------------------------------------------------------

int CPIT_SlaveMonitor::HandleCommand(std::int32_t command)
{
    if (cockpit_->CameraMode() != 0)
        return 0;
    if (command >= 1 && command <= 4) {
        // The command number itself becomes page_; repeating the command of the page already shown
        // returns to the weapon table.
        page_ = page_ == command ? PageWeapons : command;
        return 1;
    }
    if (command == 23) {
        // Command 23 switches between the armour and systems pages and goes to the armour page
        // from any other page.
        page_ = page_ == PageArmour ? PageSystems : PageArmour;
        return 1;
    }
    return 0;
}

// --- drawing -------------------------------------------------------------------------

void CPIT_SlaveMonitor::Draw()
{
    if (cockpit_->CameraMode() != 0) {
        // The follow view of the own ship: both side panels, every frame.
        if (cockpit_->CameraMode() == 1 && IsFirst() && scenario_->Ship() != nullptr &&
            cockpit_->CameraTarget() == scenario_->Ship() && leftPanel_ && rightPanel_) {
            DrawWeaponTable(*leftPanel_);
            DrawSystemsPage(*rightPanel_);
        }
        return;
    }
    if (!RefreshDue())
        return;
    // redraws_ counts only the redraws that passed RefreshDue.
    ++redraws_;
    PrepareBackground();
    // The test is the inverse of IsDisturbed's, and its result is kept in contentShown_.
    contentShown_ = static_cast<float>(Rand()) / 32768.0f <= pictureProbability_ ? 1 : 0;
    if (contentShown_)
        DrawPageContent(*canvas_);
    Blit();
}

void CPIT_SlaveMonitor::DrawPageContent(Canvas& canvas)
{
    const SOB_Player* ship = scenario_->Ship();
    // Without a ship only the background is blitted.
    if (ship == nullptr)
        return;
    switch (page_) {
    case PageWeapons:
        DrawWeaponTable(canvas);
        break;
    case PageGun:
        if (Weapon_Gun* gun = ship->Gun())
            gun->DrawInfo(canvas);
        break;
    case PageMagazine:
        if (Weapon_TorpedoMagazine* magazine = ship->Magazine())
            magazine->DrawInfo(&canvas);
        break;
    case PageTurret1:
    case PageTurret2:
        // page_ - PageTurret1 picks turret 0 or 1.
        if (Weapon_Turret* turret = ship->Turret(page_ - PageTurret1))
            turret->DrawInfo(canvas);
        break;
    case PageArmour:
        DrawArmourPage(canvas);
        break;
    case PageSystems:
        DrawSystemsPage(canvas);
        break;
    default:
        break;
    }
}

void CPIT_SlaveMonitor::DrawWeaponTable(Canvas& canvas)
{
    const SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    canvas.SetCursor(nameX_, topLeftY_);
    canvas.PrintText(HeaderName);
    canvas.SetCursor(ammoX_, topLeftY_);
    canvas.PrintText(HeaderAmmo);
    canvas.SetCursor(statusX_, topLeftY_);
    canvas.PrintText(HeaderState);
    // With a top of 10 and a spacing of 12 the headers sit at 10, the gun at 24, the magazine at
    // 36 and the turrets at 48 and 60; a missing weapon leaves its row empty.
    auto rowY = [this](std::int32_t k) { return topLeftY_ + k * spacingY_ + 2; };
    if (Weapon_Gun* gun = ship->Gun()) {
        canvas.SetCursor(nameX_, rowY(1));
        gun->DrawShortName(canvas);
        canvas.SetCursor(ammoX_, rowY(1));
        gun->DrawAmmo(canvas);
        canvas.SetCursor(statusX_, rowY(1));
        gun->DrawStateShort(canvas);
    }
    if (Weapon_TorpedoMagazine* magazine = ship->Magazine()) {
        canvas.SetCursor(nameX_, rowY(2));
        magazine->DrawShortName(canvas);
        canvas.SetCursor(ammoX_, rowY(2));
        magazine->DrawTorpedoShortName(canvas);
        canvas.SetCursor(statusX_, rowY(2));
        magazine->DrawStateShort(canvas);
    }
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        Weapon_Turret* turret = ship->Turret(slot);
        if (turret == nullptr)
            continue;
        const std::int32_t y = rowY(3 + slot);
        canvas.SetCursor(nameX_, y);
        turret->DrawShortName(canvas);
        canvas.SetCursor(ammoX_, y);
        turret->DrawAmmo(canvas);
        canvas.SetCursor(statusX_, y);
        turret->DrawStateShort(canvas);
    }
}

std::int32_t CPIT_SlaveMonitor::ArmourLevel(float ratio)
{
    // A ratio of 0.8 gives level 1, 0.6 level 2, 0.3 level 3, and 0.25 or less level 4, the
    // picture set used for that zone.
    if (ratio > 0.75f)
        return 1;
    if (ratio > 0.5f)
        return 2;
    if (ratio > 0.25f)
        return 3;
    return 4;
}

void CPIT_SlaveMonitor::DrawArmourPage(Canvas& canvas)
{
    const SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    const std::int32_t width = canvas.GetWidth();
    const std::int32_t height = canvas.GetHeight();
    // The four zones' pictures one over the other, in the order front,
    // left, right, back.
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        // All four pictures are drawn at the same centred place, so the slots' pictures lie over
        // one another.
        const float ratio = SOB_Player::Ratio(ship->Zone(SlotZones[slot]));
        if (Image* picture = ArmourPicture(ArmourLevel(ratio), slot))
            picture->Draw(canvas, (width - ArmourPictureSide) / 2, (height - ArmourPictureSide) / 2);
    }
    canvas.CentreCursor(0, canvas.TextWidth(ArmourTitle));
    canvas.PrintText(ArmourTitle);
    canvas.MoveCursor(0, 3);
    const std::int32_t fontHeight = LineHeight(canvas);
    auto percent = [&](std::int32_t zone) {
        // Negative ratios show as 0%, and the percentage is truncated, so 0.456 gives "45%".
        const float ratio = std::max(SOB_Player::Ratio(ship->Zone(zone)), 0.0f);
        return std::to_string(TruncateToInt(100.0f * ratio)) + "%";
    };
    auto boxed = [&](std::int32_t x, std::int32_t y, const std::string& text, std::int32_t textWidth) {
        // The text is drawn on a dimmed box as wide as the text and one line high.
        canvas.DimRect16(x, y, textWidth, fontHeight, 1);
        canvas.SetCursor(x, y);
        canvas.PrintText(text.c_str());
    };
    const std::string front = percent(ZoneFront);
    std::int32_t tw = canvas.TextWidth(front.c_str());
    boxed((width - tw) / 2, 12, front, tw);
    const std::int32_t sideY = height / 2 - fontHeight / 2;
    const std::string left = percent(ZoneLeft);
    tw = canvas.TextWidth(left.c_str());
    // The side values sit at the vertical middle, each moved width / 8 outward: at width 128 with
    // text 24 wide, the left starts at 4 and the right at 100.
    boxed(((width / 2 - tw) / 2) - width / 8, sideY, left, tw);
    const std::string right = percent(ZoneRight);
    tw = canvas.TextWidth(right.c_str());
    boxed(width / 2 + ((width / 2 - tw) / 2) + width / 8, sideY, right, tw);
    const std::string back = percent(ZoneBack);
    tw = canvas.TextWidth(back.c_str());
    boxed((width - tw) / 2, height - 12, back, tw);
}

void CPIT_SlaveMonitor::DrawSystemsPage(Canvas& canvas)
{
    const SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    // x0 centres the width of a sample label plus the bar, so that every row starts at the same
    // column.
    const std::int32_t x0 = (canvas.GetWidth() - (canvas.TextWidth(LabelSample) + BarLength)) / 2;
    const std::int32_t lineHeight = LineHeight(canvas);
    canvas.CentreCursor(0, canvas.TextWidth(SystemsTitle));
    canvas.PrintText(SystemsTitle);
    canvas.MoveCursor(0, 3);
    std::int32_t y = canvas.GetCursorY();
    // A row: a line feed, the left edge, 2 pixels down.
    auto nextRow = [&]() {
        y += lineHeight + 2;
        canvas.SetCursor(x0, y);
    };
    auto row = [&](const char* label, float value, bool byLevel) {
        nextRow();
        const BarStyle style = byLevel ? StyleOf(value) : StyleGood;
        if (style.font >= 0)
            UseFont(canvas, style.font);
        canvas.PrintText(label);
        // The bar starts where the label's text ended, and the font goes back to font 0 only when
        // the style changed it.
        DrawBar(canvas, canvas.GetCursorX(), y, static_cast<float>(BarLength), value, style.rest, style.fill);
        if (style.font >= 0)
            UseFont(canvas, 0);
    };
    const RepairUnit* repair = ship->GetRepairUnit();
    // The repair unit's marks on the row of part k: the part it works on
    // and the part chosen (part 5 at its own places).
    auto marks = [&](std::int32_t part) {
        if (repair == nullptr)
            return;
        // The part under repair is marked at x0 - 8 and the chosen part at x0 - 16 in font 2; part
        // 5 uses x0 - 10 and x0 - 8. The marks take the current y, so with a turret row missing
        // its marks land on the row above.
        const std::int32_t currentX = part == 5 ? x0 - 10 : x0 - 8;
        const std::int32_t chosenX = part == 5 ? x0 - 8 : x0 - 16;
        if (repair->CurrentPart() == part) {
            canvas.SetCursor(currentX, y);
            canvas.PrintText("*");
        }
        if (repair->ChosenPart() == part) {
            UseFont(canvas, 2);
            canvas.SetCursor(chosenX, y);
            canvas.PrintText("*");
            UseFont(canvas, 0);
        }
    };
    // The hull row shows the lowest ratio of all hull zones.
    float hull = SOB_Player::Ratio(ship->Zone(0));
    for (std::int32_t zone = 1; zone < SOB_Player::HullZones; ++zone)
        hull = std::min(hull, SOB_Player::Ratio(ship->Zone(zone)));
    row(LabelHull, hull, true);
    marks(1);
    row(LabelGun, ship->Gun() != nullptr ? ship->Gun()->condition : 0.0f, true);
    marks(2);
    row(LabelMagazine, ship->Magazine() != nullptr ? ship->Magazine()->condition : 0.0f, true);
    marks(3);
    // The turret rows show the back zone's ratio, as they always have.
    const float back = SOB_Player::Ratio(ship->Zone(ZoneBack));
    // The turret rows always use the good style, whatever the value.
    if (ship->Turret(0) != nullptr)
        row(LabelTurret1, back, false);
    marks(4);
    if (ship->Turret(1) != nullptr)
        row(LabelTurret2, back, false);
    marks(5);
    // Without a repair unit the automatic row is left out.
    if (repair == nullptr)
        return;
    nextRow();
    canvas.CentreCursor(y, canvas.TextWidth(LabelAutomatic));
    canvas.PrintText(LabelAutomatic);
    // Chosen part 0 puts its mark on the automatic row.
    if (repair->ChosenPart() == 0) {
        UseFont(canvas, 2);
        canvas.SetCursor(x0 - 16, y);
        canvas.PrintText("*");
        UseFont(canvas, 0);
    }
}

void CPIT_SlaveMonitor::DrawBar(Canvas& canvas, std::int32_t x, std::int32_t y, float length, float fraction,
                                std::int32_t restColour, std::int32_t fillColour)
{
    // The bar uses every other column: b columns in all and a filled. With length 40 and fraction
    // 0.55, a = 22 / 2 = 11 and b = 20, so 11 columns are filled six rows high and the other 9 get
    // only rows 2 and 3. Fractions above 1 fill all b columns; negative ones fill none.
    const std::int32_t b = TruncateToInt(length) / 2;
    // Mended: the filled columns stay within the length, and none lie
    // left of the bar.
    const std::int32_t a = std::clamp<std::int32_t>(TruncateToInt(length * fraction) / 2, 0, b);
    for (std::int32_t i = 0; i < a; ++i)
        for (std::int32_t row = 0; row < 6; ++row)
            CPIT_Monitor::PutPixel16(canvas, x + 2 * i, y + row, fillColour);
    for (std::int32_t i = a; i < b; ++i) {
        CPIT_Monitor::PutPixel16(canvas, x + 2 * i, y + 2, restColour);
        CPIT_Monitor::PutPixel16(canvas, x + 2 * i, y + 3, restColour);
    }
}
