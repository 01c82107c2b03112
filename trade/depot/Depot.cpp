// The depot's stock and prices, and the rules that tell exchanges and
// damaged items.
#include "trade/depot/Depot.h"

#include "base/description/DescriptionReader.h"
#include "base/sound/SoundSample.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Palette.h"
#include "display/windows/Widget.h"
#include "engine3d/math/FloatToInt.h"
#include "trade/depot/TradeGame.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

// The depot holds its user of the desktop's sound effects from Open to
// Close, not for its whole life as the original's constructor took it: it
// plays effects only while its screen is up (inside a station visit, which
// holds a user of its own), and every station of an area makes its depot
// when the area is read, most of them never opened, so the samples would
// otherwise be loaded with the first station and kept for as long as any
// station exists.
Depot::Depot()
    : turnSample_(std::make_unique<SoundSample>()), cashSample_(std::make_unique<SoundSample>()),
      changeSample_(std::make_unique<SoundSample>()), torpedoPalette_(std::make_unique<Palette>()),
      gunPalette_(std::make_unique<Palette>()), specsPalette_(std::make_unique<Palette>())
{
}

Depot::~Depot()
{
    if (IsOpen())
        Close();
}

Thing_Ship* Depot::Ship() const
{
    return game_ != nullptr ? game_->Ship() : nullptr;
}

std::int32_t Depot::Credit() const
{
    return game_ != nullptr ? game_->Credit() : 0;
}

void Depot::AddCredit(std::int64_t amount)
{
    if (game_ != nullptr)
        game_->AddCredit(amount);
}

void Depot::PlaySample(SoundSample& sample, int voice)
{
    if (sample.Size() > 0 && sample.Data() != nullptr)
        sample.Play(voice);
}

void Depot::ParseDescriptin(DescriptionReader& reader)
{
    // The section is not tested: without one the keys are those of the
    // section selected before, as the original read them.
    const bool own = reader.SelectSection("Depot") != 0;
    stock_.SetSeparate(0);
    priceCount_ = 0;
    for (std::int32_t n = 0;; ++n) {
        const TextString key = DescriptionReader::NumberedKey("Entry", n);
        if (!reader.Get(key.CStr(), DescriptionReader::Integer))
            break;
        // The list ends at the first missing number, which a description
        // cut between two entries reads as a shorter list. One cut inside
        // an entry's line lost the item or its price: an empty code
        // (stocked as code 0, which nothing offers), or a code without its
        // price (the original's getter read the last string value read for
        // the factor, a room label's name, which made the first item free,
        // or the entry before's). The program ends naming the key.
        const TextString costKey = key + "Cost";
        if (own)
            reader.RequireKey(key.CStr());
        const std::int32_t id = reader.IntegerValue();
        if (id == EmptySlot)
            continue;
        if (own)
            reader.RequireKey(costKey.CStr());
        // The price table holds 80 entries and the stock 74 codes: what
        // does not fit is neither stocked nor priced (the original wrote
        // past both tables).
        if (priceCount_ >= PriceCapacity || stock_.Add(id, UnitsPerEntry) < 0)
            continue;
        const double value = reader.GetFloat(costKey.CStr(), "Depot::ParseDescriptin cost not found");
        // float32(float32(value) x 0.9), the product in double: a factor
        // of 1 becomes 0.89999998 (float32 of 0.9), not 0.9.
        const float entered = static_cast<float>(value);
        prices_[priceCount_].id = id;
        prices_[priceCount_].factor = static_cast<float>(static_cast<double>(entered) * 0.9);
        ++priceCount_;
    }
}

std::int32_t Depot::GetPrice(const Thing& thing) const
{
    const std::int32_t cost = thing.GetCost();
    for (std::int32_t i = 0; i < priceCount_; ++i) {
        if (prices_[i].id != thing.Id())
            continue;
        // The integer cost times the float32 factor in double precision,
        // truncated toward zero: 1000 x 0.89999998 gives 899. A factor
        // that takes the price out of the 32-bit range gives the x86
        // convert's INT32_MIN, as the original's conversion did.
        const double product = static_cast<double>(cost) * static_cast<double>(prices_[i].factor);
        return TruncateToInt(product);
    }
    return cost;
}

Thing* Depot::FittedOfKind(const Thing& thing) const
{
    const Thing_Ship* ship = Ship();
    if (ship == nullptr)
        return nullptr;
    const std::int32_t id = thing.Id();
    if (itemcode::InRange(id, itemcode::FirstMagazine, itemcode::LastMagazine))
        return ship->GetMagazine();
    if (itemcode::InRange(id, itemcode::FirstGenerator, itemcode::LastGenerator))
        return ship->GetGenerator();
    if (itemcode::InRange(id, itemcode::FirstArmour, itemcode::LastArmour))
        return ship->GetArmour();
    if (itemcode::InRange(id, itemcode::FirstSonar, itemcode::LastSonar))
        return ship->GetSonar();
    return ship->GetGun();
}

bool Depot::IsExchangeKind(const Thing& thing) const
{
    const std::int32_t id = thing.Id();
    return itemcode::InRange(id, itemcode::FirstMagazine, itemcode::LastMagazine) ||
           itemcode::InRange(id, itemcode::FirstGenerator, itemcode::LastGenerator) ||
           itemcode::InRange(id, itemcode::FirstArmour, itemcode::LastArmour) ||
           itemcode::InRange(id, itemcode::FirstSonar, itemcode::LastSonar) ||
           (selectedMounting_ != nullptr && selectedMounting_->GetType() == Mounting::Gun);
}

std::int32_t Depot::GetExchangeDifference(const Thing& thing, std::int32_t& difference) const
{
    if (!IsExchangeKind(thing))
        return 0;
    // Without a fitted item of the kind nothing is taken back: the
    // difference is the full price, which the purchase then charges.
    // The subtraction wraps in 32 bits, as the original's did for prices
    // that a hostile description drives to the ends of the range.
    const Thing* fitted = FittedOfKind(thing);
    const std::int64_t wide = static_cast<std::int64_t>(GetPrice(thing)) - (fitted != nullptr ? GetPrice(*fitted) : 0);
    difference = static_cast<std::int32_t>(wide);
    return 1;
}

void Depot::FillOfferList(std::int32_t mountingType)
{
    if (mountingType == offerType_)
        return;
    offers_.Clear();
    const std::int32_t* families = nullptr;
    // The depot's order of families differs from the mountings' sort
    // order: magazines before torpedoes, software before guns.
    static const std::int32_t kMagazine[] = {1, 0};
    static const std::int32_t kGun[] = {3};
    static const std::int32_t kTurret[] = {7, 3};
    static const std::int32_t kHull[] = {5, 6, 9};
    static const std::int32_t kGenerator[] = {4};
    int count = 0;
    switch (mountingType) {
    case Mounting::TorpedoMagazine: families = kMagazine, count = 2; break;
    case Mounting::Gun: families = kGun, count = 1; break;
    case Mounting::Turret: families = kTurret, count = 2; break;
    case Mounting::Hull: families = kHull, count = 3; break;
    case Mounting::Generator: families = kGenerator, count = 1; break;
    default: break;
    }
    for (int i = 0; i < count; ++i)
        offers_.AppendFamily(stock_, itemcode::FamilyCode(families[i]));
    offerFirst_ = 0;
    offerType_ = mountingType;
}

std::int32_t Depot::IsDefective(const Thing& thing) const
{
    const Thing_Ship* ship = Ship();
    if (selectedMounting_ == nullptr || ship == nullptr)
        return 0;
    const std::int32_t id = thing.Id();
    switch (selectedMounting_->GetType()) {
    case Mounting::TorpedoMagazine:
        return itemcode::InRange(id, 1024, 1033) && ship->GetCondition(Thing_Ship::ToMa) != 1.0f ? 1 : 0;
    case Mounting::Gun:
        return itemcode::InRange(id, 3072, 3084) && ship->GetCondition(Thing_Ship::Gun) != 1.0f ? 1 : 0;
    case Mounting::Turret: {
        const int which = selectedMounting_ == const_cast<Thing_Ship*>(ship)->GetTurret1Mounting() ? Thing_Ship::Tur1
                                                                                                  : Thing_Ship::Tur2;
        return itemcode::InRange(id, 3072, 3084) && ship->GetCondition(which) != 1.0f ? 1 : 0;
    }
    case Mounting::Hull:
        return itemcode::InRange(id, 5120, 5125) && (ship->GetCondition(Thing_Ship::LArm) != 1.0f ||
                                      ship->GetCondition(Thing_Ship::RArm) != 1.0f ||
                                      ship->GetCondition(Thing_Ship::FArm) != 1.0f ||
                                      ship->GetCondition(Thing_Ship::BArm) != 1.0f)
                   ? 1
                   : 0;
    default:
        return 0;
    }
}
