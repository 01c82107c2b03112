// The catalogue's classes of the item families. Each constructor sets the
// thing's data from the item table when the code has a row of its family
// there; given any other code it sets nothing but the code (the catalogue
// builds the two symbol items so and then sets their data itself).
//
//   Thing_Torpedo    family 0        Thing_Armour     family 5 (armour, NR skin)
//   Thing_Magazine   family 1, 8193  Thing_Sonar      family 6
//   Thing_Gun        family 3        Thing_Software   family 7, 8194
//   Thing_Engine     family 4        Thing_Equipment  family 9 (buzzer, repair unit)
//
// Magazines and guns keep a capacity: the torpedoes a magazine holds, 10
// for every gun. A family thing gives its picture back to the image
// library when it is destroyed.
#pragma once

#include "trade/items/Thing.h"

#include <cstdint>

// What the family classes share: reading and writing do nothing, the
// destructor gives the picture back.
class ThingFamily : public Thing {
public:
    ~ThingFamily() override;

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

protected:
    explicit ThingFamily(std::int32_t code) : Thing(code) {}
};

// A family thing with a capacity.
class ThingWithCapacity : public ThingFamily {
public:
    std::int32_t Capacity() const { return capacity_; }
    void SetCapacity(std::int32_t capacity) { capacity_ = capacity; }

protected:
    ThingWithCapacity(std::int32_t code, std::int32_t family);

private:
    std::int32_t capacity_ = 0;
};

class Thing_Torpedo : public ThingFamily {
public:
    explicit Thing_Torpedo(std::int32_t code);
};

class Thing_Magazine : public ThingWithCapacity {
public:
    explicit Thing_Magazine(std::int32_t code);
};

class Thing_Gun : public ThingWithCapacity {
public:
    explicit Thing_Gun(std::int32_t code);
};

class Thing_Engine : public ThingFamily {
public:
    explicit Thing_Engine(std::int32_t code);
};

class Thing_Armour : public ThingFamily {
public:
    explicit Thing_Armour(std::int32_t code);
};

class Thing_Sonar : public ThingFamily {
public:
    explicit Thing_Sonar(std::int32_t code);
};

class Thing_Software : public ThingFamily {
public:
    explicit Thing_Software(std::int32_t code);
};

class Thing_Equipment : public ThingFamily {
public:
    explicit Thing_Equipment(std::int32_t code);
};
