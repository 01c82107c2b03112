// The depot's repair panel: the ship's components with their condition and
// the cost of restoring each to 1.0, and the repairs, partial when the
// credit does not cover them.
#include "trade/depot/Depot.h"

#include "base/devices/GameClock.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Font.h"
#include "engine3d/math/FloatToInt.h"
#include "display/windows/PushButton.h"
#include "mission/shared/DesktopText.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

#include <initializer_list>
#include <string>

namespace {

// The cost factors: the share of the item's price that restores it fully.
constexpr double kGunFactor = 0.025;
constexpr double kMagazineFactor = 0.055;
constexpr double kArmourFactor = 0.125;

// Indices into DesktopText. kTitleText is printed as the panel's title, and it is also the caption
// of every repair button, so each button is as wide as that text.
constexpr std::int32_t kTitleText = 119;
// Column headings, printed at x 26, 82 and 146. These are the same three columns that
// DrawRepairRow uses for the label, the percentage and the cost.
constexpr std::int32_t kHeadingTexts[3] = {120, 121, 122};

// The armour's mean condition: (LArm + RArm + FArm + BArm) x 0.25, in
// float32 as the ship keeps its values.
float ArmourMean(const Thing_Ship& ship)
{
    // The mean stands for the four armour sides in the cost and in the panel's row. The repair
    // itself still moves each side's value separately.
    return (ship.GetCondition(Thing_Ship::LArm) + ship.GetCondition(Thing_Ship::RArm) +
            ship.GetCondition(Thing_Ship::FArm) + ship.GetCondition(Thing_Ship::BArm)) *
           0.25f;
}

} // namespace

// Every component's cost comes through here. A condition of exactly 1.0 gives 0, and a zero cost
// disables the row's button and makes RepairComponent return at once.
std::int32_t Depot::RepairCost(const Thing* fitted, double condition, double factor) const
{
    // A component without fitted item has no price to take a share of: it
    // costs 0 (its button stays disabled).
    if (fitted == nullptr)
        return 0;
    // trunc(P x (1 - c) x k) in double: a gun priced 10000 at 0.5 costs
    // trunc(10000 x 0.5 x 0.025) = 125.
    const double product = static_cast<double>(GetPrice(*fitted)) * (1.0 - condition) * factor;
    // Truncation lets light wear cost nothing. A gun priced 100 at 0.99 gives 100 x 0.01 x 0.025 =
    // 0.025, which truncates to 0, so its row shows $0 and its button is disabled.
    return TruncateToInt(product);
}

// Each per-component cost is 0 without a ship, so the total, the panel and the repair methods all
// treat a missing ship as nothing to repair.
std::int32_t Depot::GunRepairCost() const
{
    const Thing_Ship* ship = Ship();
    return ship != nullptr ? RepairCost(ship->GetGun(), ship->GetCondition(Thing_Ship::Gun), kGunFactor) : 0;
}

std::int32_t Depot::MagazineRepairCost() const
{
    const Thing_Ship* ship = Ship();
    // The magazine's condition is kept in the ToMa slot and is priced from the fitted magazine
    // item.
    return ship != nullptr ? RepairCost(ship->GetMagazine(), ship->GetCondition(Thing_Ship::ToMa), kMagazineFactor)
                           : 0;
}

std::int32_t Depot::ArmourRepairCost() const
{
    const Thing_Ship* ship = Ship();
    // The armour is priced once, from the fitted armour item and the mean of its four sides. It is
    // not priced side by side.
    return ship != nullptr ? RepairCost(ship->GetArmour(), ArmourMean(*ship), kArmourFactor) : 0;
}

std::int32_t Depot::Turret1RepairCost() const
{
    Thing_Ship* ship = Ship();
    // A turret counts only when TurretCount reaches its number. With fewer turrets the cost is 0
    // and the panel draws no row for it.
    if (ship == nullptr || ship->TurretCount() < 1)
        return 0;
    return RepairCost(ship->GetTurret1Gun(), ship->GetCondition(Thing_Ship::Tur1), kGunFactor);
}

std::int32_t Depot::Turret2RepairCost() const
{
    Thing_Ship* ship = Ship();
    if (ship == nullptr || ship->TurretCount() < 2)
        return 0;
    return RepairCost(ship->GetTurret2Gun(), ship->GetCondition(Thing_Ship::Tur2), kGunFactor);
}

std::int32_t Depot::TotalRepairCost() const
{
    // Summed in 64 bits and wrapped to 32, as the original's sum wrapped.
    const std::int64_t sum = static_cast<std::int64_t>(GunRepairCost()) + MagazineRepairCost() + ArmourRepairCost() +
                             Turret1RepairCost() + Turret2RepairCost();
    return static_cast<std::int32_t>(sum);
}

// This does one repair. The cost must already be computed from the current conditions, and the
// list names the condition slots that the cost covers. playSound only decides the error sound when
// there is no credit. redraw refreshes the credit and redraws the panel without creating buttons
// again.
void Depot::RepairComponent(std::int32_t cost, std::initializer_list<int> conditions, std::int32_t playSound,
                            std::int32_t redraw)
{
    SoundEffects user;
    Thing_Ship* ship = Ship();
    // Nothing to repair, or no ship: the method returns without sound, credit change or redraw.
    if (cost == 0 || ship == nullptr)
        return;
    const std::int32_t credit = Credit();
    if (credit <= 0) {
        // No money, no repair: the proportional rule below would lower the
        // condition at a credit below 0 and lift the credit to 0.
        if (playSound)
            SoundEffects::Play(SoundEffects::Error);
    } else if (cost <= credit) {
        // Full repair. With credit 500 and cost 125 the credit drops to 375, and every listed slot
        // is set to 1.0, whatever its value was.
        AddCredit(-static_cast<std::int64_t>(cost));
        for (const int which : conditions)
            ship->SetCondition(which, 1.0f);
    } else {
        // Partial: each value moves by the share of the cost the credit
        // pays, c + r x (1 - c) in double, stored as float32 (the armour's
        // four values each from its own).
        const double r = static_cast<double>(credit) / static_cast<double>(cost);
        for (const int which : conditions) {
            const double c = ship->GetCondition(which);
            ship->SetCondition(which, static_cast<float>(c + r * (1.0 - c)));
        }
        // A partial repair always spends the whole credit and leaves it at 0.
        AddCredit(-static_cast<std::int64_t>(credit));
    }
    // Redrawing with ShowRepairPanel(0) recomputes every cost, so a button whose cost reached 0 is
    // disabled.
    if (redraw) {
        DrawCredit(0, 0, 1);
        ShowRepairPanel(0);
    }
}

void Depot::RepairGun(std::int32_t playSound, std::int32_t redraw)
{
    // Each RepairX method pairs one component's cost with the condition slots that the cost was
    // computed from.
    RepairComponent(GunRepairCost(), {Thing_Ship::Gun}, playSound, redraw);
}

void Depot::RepairMagazine(std::int32_t playSound, std::int32_t redraw)
{
    RepairComponent(MagazineRepairCost(), {Thing_Ship::ToMa}, playSound, redraw);
}

void Depot::RepairArmour(std::int32_t playSound, std::int32_t redraw)
{
    // A full repair sets all four sides to 1.0. A partial one moves each side by the same share r,
    // so sides in worse condition gain more.
    RepairComponent(ArmourRepairCost(), {Thing_Ship::FArm, Thing_Ship::LArm, Thing_Ship::RArm, Thing_Ship::BArm},
                    playSound, redraw);
}

void Depot::RepairTurret1(std::int32_t playSound, std::int32_t redraw)
{
    RepairComponent(Turret1RepairCost(), {Thing_Ship::Tur1}, playSound, redraw);
}

void Depot::RepairTurret2(std::int32_t playSound, std::int32_t redraw)
{
    RepairComponent(Turret2RepairCost(), {Thing_Ship::Tur2}, playSound, redraw);
}

// Repairs the components in a fixed order: gun, magazine, armour, turret 1, turret 2. The calls
// pass no sound and no redraw, so when the credit runs out midway, the later components get a
// partial repair or nothing, silently.
void Depot::RepairAll(std::int32_t playSound, std::int32_t redraw)
{
    // Nothing to repair: no sound, even when playSound asks for one, and no redraw.
    if (TotalRepairCost() == 0)
        return;
    RepairGun(0, 0);
    RepairMagazine(0, 0);
    RepairArmour(0, 0);
    RepairTurret1(0, 0);
    RepairTurret2(0, 0);
    // A total still above 0 after the pass means the credit did not cover everything. Only then
    // does the error sound play, once, for the whole pass.
    if (TotalRepairCost() != 0 && playSound)
        SoundEffects::Play(SoundEffects::Error);
    if (redraw) {
        DrawCredit(0, 0, 1);
        ShowRepairPanel(0);
    }
}

// Draws one panel row at the current y and moves y down 16 for the next row. The shown cost is
// added to the 64-bit total that ShowRepairPanel prints under the rows.
void Depot::DrawRepairRow(std::int32_t& y, const char* label, float condition, std::int32_t cost, std::int32_t id,
                          std::int32_t createButtons, std::int64_t& total)
{
    WindowCanvas& canvas = *shipCanvas_;
    canvas.SetCursor(26, y);
    canvas.PrintText(label);
    canvas.SetCursor(82, y);
    // trunc(c x 100) percent: 0.69999999 shows 69.
    canvas.PrintInt(TruncateToInt(static_cast<double>(condition) * 100.0));
    canvas.PrintText("%");
    canvas.SetCursor(146, y);
    canvas.PrintText("$");
    canvas.PrintInt(cost);
    total += cost;
    // Buttons are created only when asked. Later redraws find the existing buttons by id, and
    // HideRepairPanel removes them and deletes them by id.
    if (createButtons) {
        DesktopText texts;
        const Font* font = canvas.GetFont();
        const TextString& caption = texts[kTitleText];
        // The button is sized to the caption text and to the font's line height, or 0 by 0 when
        // the canvas has no font.
        const std::int32_t width = font != nullptr ? canvas.TextWidth(caption.CStr()) : 0;
        const std::int32_t height = font != nullptr ? font->GetLineHeight() : 0;
        shipWindow_->AddWidget(new TextButton(id, 202, y, width, height, "", "", caption));
    }
    y += 16;
}

// Draws the panel over the ship view. It returns when the depot is not open. With createButtons
// set it also adds a button per row plus the repair-all button; with it clear it only redraws and
// re-enables the buttons already there.
void Depot::ShowRepairPanel(std::int32_t createButtons)
{
    if (!IsOpen())
        return;
    Thing_Ship* ship = Ship();
    DesktopText texts;
    // The mounting labels lie under the panel, so their invisible buttons are disabled. Otherwise
    // clicks on the panel would select mountings. HideRepairPanel enables them again.
    for (std::int32_t i = 0; i < labelCount_; ++i)
        if (labelButtons_[i] != nullptr)
            labelButtons_[i]->Disable();
    WindowCanvas& canvas = *shipCanvas_;
    canvas.Erase();
    canvas.SetFont(DesktopFonts::Name(DesktopFonts::Large));
    canvas.SetCursor(0, 0);
    canvas.Print(texts[kTitleText]);
    canvas.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    DrawCredit(0, 0, 1);
    repairButton_->Draw();
    // The ship cannot turn while the panel is up. HideRepairPanel enables the turn button again.
    turnButton_->Disable();
    turnButton_->Draw();

    canvas.SetCursor(26, 32);
    canvas.Print(texts[kHeadingTexts[0]]);
    canvas.SetCursorX(82);
    canvas.Print(texts[kHeadingTexts[1]]);
    canvas.SetCursorX(146);
    canvas.Print(texts[kHeadingTexts[2]]);
    // The rows start 24 below the headings. With three rows the dashes land at y 104 and the total
    // at 120. With two turrets they land at 136 and 152.
    std::int32_t y = 56;
    std::int64_t wideTotal = 0;
    if (ship != nullptr) {
        DrawRepairRow(y, "\x83\x80\x8d", ship->GetCondition(Thing_Ship::Gun), GunRepairCost(), RepairGunId,
                      createButtons, wideTotal);
        DrawRepairRow(y, "\x92\x8e\x90\x8f", ship->GetCondition(Thing_Ship::ToMa), MagazineRepairCost(),
                      RepairMagazineId, createButtons, wideTotal);
        DrawRepairRow(y, "\x80\x8c\x93\x8d", ArmourMean(*ship), ArmourRepairCost(), RepairArmourId, createButtons,
                      wideTotal);
        // Turret rows are drawn only for turrets the ship has. Their buttons are then never
        // created, and the loop below skips them.
        if (ship->TurretCount() >= 1)
            DrawRepairRow(y, "\x81\x80\x98\x31", ship->GetCondition(Thing_Ship::Tur1), Turret1RepairCost(),
                          RepairTurret1Id, createButtons, wideTotal);
        if (ship->TurretCount() >= 2)
            DrawRepairRow(y, "\x81\x80\x98\x32", ship->GetCondition(Thing_Ship::Tur2), Turret2RepairCost(),
                          RepairTurret2Id, createButtons, wideTotal);
    }
    const auto total = static_cast<std::int32_t>(wideTotal);
    canvas.SetCursor(146, y);
    canvas.PrintText("-----");
    y += 16;
    canvas.SetCursor(146, y);
    canvas.PrintText("$");
    canvas.PrintInt(total);
    if (createButtons) {
        const Font* font = canvas.GetFont();
        const TextString& caption = texts[kTitleText];
        const std::int32_t width = font != nullptr ? canvas.TextWidth(caption.CStr()) : 0;
        const std::int32_t height = font != nullptr ? font->GetLineHeight() : 0;
        shipWindow_->AddWidget(new TextButton(RepairAllId, 202, y, width, height, "", "", caption));
    }
    // Costs are indexed by id - RepairGunId. This requires the repair ids to run consecutively
    // from RepairGunId to RepairAllId in the order gun, magazine, armour, turret 1, turret 2, all.
    const std::int32_t costs[] = {GunRepairCost(), MagazineRepairCost(), ArmourRepairCost(), Turret1RepairCost(),
                                  Turret2RepairCost(), total};
    for (std::int32_t id = RepairGunId; id <= RepairAllId; ++id) {
        Widget* button = shipWindow_->FindWidget(id);
        if (button == nullptr)
            continue;
        // Any button whose cost is 0 is disabled, including repair-all when the total is 0.
        if (costs[id - RepairGunId] != 0)
            button->Enable();
        else
            button->Disable();
        button->Draw();
    }
    canvas.Show();
}

void Depot::HideRepairPanel()
{
    // The flag is cleared before the open check, so the panel counts as hidden even when the
    // window is gone.
    repairPanel_ = 0;
    if (!IsOpen())
        return;
    // The side film is drawn again onto the ship canvas, covering the panel's text.
    if (MiniMovie* film = SideFilm(shownSide_ == 1 ? 1 : 0))
        film->Redraw(*shipCanvas_, 0);
    turnButton_->Enable();
    turnButton_->Draw();
    repairButton_->Draw();
    PrintShipName();
    DrawCredit(0, 0, 0);
    for (std::int32_t i = 0; i < labelCount_; ++i) {
        if (labelButtons_[i] != nullptr) {
            labelButtons_[i]->Enable();
            labelButtons_[i]->Draw();
        }
    }
    // The labels come back at once, each with the cursor effect, without the
    // pause the turn leaves between them.
    if (sideMountings_ != nullptr)
        for (std::int32_t i = 0; i < sideMountings_->Count(); ++i) {
            // There is no Delay between the labels here, unlike in PlaceLabels.
            sideMountings_->At(i).Label().Draw();
            SoundEffects::Play(SoundEffects::Cursor2);
        }
    // The repair buttons are taken out of the ship window and deleted, so the next
    // ShowRepairPanel(1) creates them fresh.
    for (std::int32_t id = RepairGunId; id <= RepairAllId; ++id)
        delete shipWindow_->RemoveWidgetById(id);
    shipCanvas_->Show();
}
