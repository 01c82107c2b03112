// Buying, selling and exchanging at the depot: what may be fitted on which
// mounting, what is taken back, what is refused, how the credit changes.
#include "trade/depot/Depot.h"

#include "base/sound/SoundSample.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"
#include "trade/items/ThingFamilies.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

namespace {

constexpr int kChangeVoice = 3;


std::int32_t CapacityOf(std::int32_t code)
{
    const auto* magazine = dynamic_cast<const ThingWithCapacity*>(ItemCatalogue::Find(code));
    return magazine != nullptr ? magazine->Capacity() : 0;
}

} // namespace

std::int32_t Depot::FirstHeld(const Mounting& mounting, std::int32_t first, std::int32_t last)
{
    for (std::int32_t code = first; code <= last; ++code)
        if (mounting.CountItem(code) > 0)
            return code;
    return 0;
}

void Depot::ShowRefusal(const char* text)
{
    lastRefusal_ = text;
    if (messageWindow_ != nullptr) {
        WindowCanvas& canvas = messageWindow_->Content();
        canvas.Clear(0);
        canvas.SetCursor(0, 0);
        canvas.PrintText(text);
    }
    SoundEffects::Play(SoundEffects::Error);
    DiscardEvents();
}

void Depot::Install(Mounting& mounting, const Thing& offer)
{
    mounting.Add(offer.Id(), 1);
    offers_.Remove(offer.Id(), 1);
    mounting.Sort();
    DrawMountingStrip(0.0f, -1);
    UpdateMountingArrows();
    AddCredit(-static_cast<std::int64_t>(GetPrice(offer)));
    DrawCredit(1, 1, 1);
    PlaySample(*changeSample_, kChangeVoice);
}

void Depot::TradeIn(Mounting& mounting, std::int32_t code)
{
    // The full depot price, whatever the item's condition.
    if (const Thing* fitted = ItemCatalogue::Find(code))
        AddCredit(GetPrice(*fitted));
    mounting.Remove(code, 1);
}

void Depot::Buy()
{
    if (repairPanel_)
        HideRepairPanel();
    Mounting* mounting = selectedMounting_;
    const Thing* offer = selectedOffer_;
    if (mounting == nullptr || offer == nullptr)
        return;
    std::int32_t cost = 0;
    if (!GetExchangeDifference(*offer, cost))
        cost = GetPrice(*offer);
    // When the purchase takes nothing back it charges the full price, and
    // the test takes that: a hull without armour is reported as holding the
    // steel armour, whose difference would let the credit fall below 0.
    if (itemcode::InRange(offer->Id(), itemcode::FirstArmour, itemcode::LastArmour) &&
        mounting->GetType() == Mounting::Hull && FirstHeld(*mounting, itemcode::FirstArmour, itemcode::LastArmour) == 0)
        cost = GetPrice(*offer);
    if (cost > Credit()) {
        ShowRefusal(TooExpensive);
        return;
    }
    const std::int32_t id = offer->Id();
    const std::int32_t family = itemcode::FamilyOf(id);
    switch (mounting->GetType()) {
    case Mounting::TorpedoMagazine: BuyOnMagazine(*mounting, *offer); break;
    case Mounting::Gun:
        if (const ItemList::Entry* gun = mounting->FirstOfFamily(itemcode::FamilyCode(3)))
            TradeIn(*mounting, gun->code);
        Install(*mounting, *offer);
        break;
    case Mounting::Turret:
        if (family == 3) {
            if (mounting->CountFamily(itemcode::FamilyCode(3)) > 0)
                ShowRefusal(OneGun);
            else
                Install(*mounting, *offer);
        } else if (mounting->CountFamily(itemcode::FamilyCode(7)) > 0) {
            ShowRefusal(OneSoftware);
        } else {
            Install(*mounting, *offer);
        }
        break;
    case Mounting::Hull: BuyOnHull(*mounting, *offer); break;
    case Mounting::Generator: BuyOnGenerator(*mounting, *offer); break;
    default: break;
    }
    // The purchase of an offer's last unit (an item sold here before, which
    // the stock does not hold) removes its entry and moves the later ones up
    // a cell. The original kept the selection on the index, whose frame then
    // stood on the next offer (or past the last) while the panel showed the
    // item bought, and kept selling the item no longer offered. The
    // selection ends with the entry: nothing is selected, the strip is drawn
    // anew without it.
    if (selectedOffer_ != nullptr && offers_.CountItem(id) == 0)
        DropSelectedOffer();
}

void Depot::DropSelectedOffer()
{
    selectedOffer_ = nullptr;
    offerSelected_ = -1;
    const auto count = static_cast<std::int32_t>(offers_.Count());
    if (offerFirst_ > count - StripCells)
        offerFirst_ = count > StripCells ? count - StripCells : 0;
    DisableButton(infoWindow_, BuyId);
    DisableButton(infoWindow_, SellId);
    DisableButton(infoWindow_, TextId);
    ShowInfoItem(nullptr);
    DrawOfferStrip(offerFirst_, -1, 0.0f);
    UpdateOfferArrows();
    selectionMode_ = NothingSelected;
}

void Depot::BuyOnMagazine(Mounting& mounting, const Thing& offer)
{
    const std::int32_t family = itemcode::FamilyOf(offer.Id());
    const std::int32_t torpedoes = mounting.CountFamily(itemcode::FamilyCode(0));
    if (mounting.CountFamily(itemcode::FamilyCode(1)) > 0) {
        mounting.ResetCursor();
        const ItemList::Entry* magazine = mounting.FindNextFamily(itemcode::FamilyCode(1));
        if (family == 0) {
            if (torpedoes < CapacityOf(magazine->code)) {
                // Appended unsorted, as the original did.
                mounting.Add(offer.Id(), 1);
                offers_.Remove(offer.Id(), 1);
                DrawMountingStrip(0.0f, -1);
                UpdateMountingArrows();
                AddCredit(-static_cast<std::int64_t>(GetPrice(offer)));
                DrawCredit(1, 1, 1);
                PlaySample(*changeSample_, kChangeVoice);
            } else {
                ShowRefusal(MagazineFull);
            }
        } else if (family == 1) {
            if (selectedItem_ != nullptr && IsDefective(*selectedItem_)) {
                ShowRefusal(Defective);
            } else if (torpedoes > CapacityOf(offer.Id())) {
                ShowRefusal(MagazineTooSmall);
            } else {
                TradeIn(mounting, magazine->code);
                for (std::int32_t code = itemcode::FirstMagazine; code <= itemcode::LastMagazine; ++code)
                    mounting.Remove(code, 9999);
                Install(mounting, offer);
            }
        }
    } else if (family == 1) {
        Install(mounting, offer);
    } else if (family == 0) {
        ShowRefusal(NoMagazine);
    }
}

void Depot::BuyOnHull(Mounting& mounting, const Thing& offer)
{
    const std::int32_t id = offer.Id();
    switch (itemcode::FamilyOf(id)) {
    case 5:
        if (id == itemcode::NrSkin) {
            if (mounting.CountItem(itemcode::NrSkin) > 0)
                ShowRefusal(OneNrSkin);
            else
                Install(mounting, offer);
        } else if (itemcode::InRange(id, itemcode::FirstArmour, itemcode::LastArmour)) {
            if (selectedItem_ != nullptr && IsDefective(*selectedItem_)) {
                ShowRefusal(Defective);
                return;
            }
            if (const std::int32_t held = FirstHeld(mounting, itemcode::FirstArmour, itemcode::LastArmour))
                TradeIn(mounting, held);
            Install(mounting, offer);
        }
        break;
    case 6:
        if (const std::int32_t held = FirstHeld(mounting, itemcode::FirstSonar, itemcode::LastSonar))
            TradeIn(mounting, held);
        Install(mounting, offer);
        break;
    case 9:
        if (id == itemcode::RepairUnit && mounting.CountItem(itemcode::RepairUnit) > 0)
            ShowRefusal(OneFixer);
        else if (id == itemcode::Buzzer && Ship() != nullptr &&
                 mounting.CountItem(itemcode::Buzzer) == Ship()->BuzzerCapacity())
            ShowRefusal(TooManyBuzzers);
        else
            Install(mounting, offer);
        break;
    default: break;
    }
}

void Depot::BuyOnGenerator(Mounting& mounting, const Thing& offer)
{
    const std::int32_t id = offer.Id();
    if (itemcode::InRange(id, itemcode::FirstGenerator, itemcode::LastGenerator)) {
        // The original tested the defect here as for armour; on a generator
        // mounting it never holds.
        if (const std::int32_t held = FirstHeld(mounting, itemcode::FirstGenerator, itemcode::LastGenerator))
            TradeIn(mounting, held);
        Install(mounting, offer);
    } else if (id == itemcode::Booster) {
        if (mounting.CountItem(itemcode::Booster) > 0)
            ShowRefusal(OneBooster);
        else
            Install(mounting, offer);
    } else if (id == itemcode::Silator) {
        if (mounting.CountItem(itemcode::Silator) > 0)
            ShowRefusal(OneSilator);
        else
            Install(mounting, offer);
    }
}

void Depot::Sell()
{
    if (repairPanel_)
        HideRepairPanel();
    Mounting* mounting = selectedMounting_;
    Thing* item = selectedItem_;
    if (mounting == nullptr || item == nullptr)
        return;
    if (mounting->GetType() <= Mounting::Hull && IsDefective(*item)) {
        ShowRefusal(Defective);
        return;
    }
    const std::int32_t id = item->Id();
    mounting->Remove(id, 1);
    // A full offer list takes nothing: the item is paid, not offered again.
    offers_.Add(id, 1);
    AddCredit(GetPrice(*item));
    DrawCredit(1, 1, 1);
    mounting->Sort();
    // The strip keeps its first visible entry while it stays full: it moves
    // back only as far as the last entry needs, so that the last cell is
    // never left empty, and to 0 once fewer than 9 entries remain (the
    // original set 0 below 8 entries only, and only after the reselection
    // had drawn the strip from the old entry). The reselected entry (the
    // next one, or the last) takes the sold entry's place: in sight when the
    // sold entry was. The strip does not follow the selection: when the
    // player had scrolled the sold entry out of the strip, the strip stays
    // as scrolled (moved back only as above), and the reselected entry, shown
    // in the info window, has its frame drawn only once the strip is
    // scrolled back to it.
    const auto count = static_cast<std::int32_t>(mounting->Count());
    if (mountingFirst_ > count - StripCells)
        mountingFirst_ = count > StripCells ? count - StripCells : 0;
    ReselectMountingItem();
    DrawMountingStrip(0.0f, itemSelected_);
    UpdateMountingArrows();
    PlaySample(*changeSample_, kChangeVoice);
}
