/*
 * Fills a Kinematics from the reader's current section. Each of the 16 limits is read with the
 * float getter in the struct's field order and narrowed to float, and each key's message goes
 * along to the getter. Thrust is reset to 0 between the retardation and velocity keys.
 */
#include "mission/objects/Kinematics.h"

#include "base/description/DescriptionReader.h"

namespace {

float Read(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

} // namespace

void Kinematics::ParseLimits(Kinematics& k, DescriptionReader& reader)
{
    // Indices 0, 1 and 2 of each array take the A, B and C keys, which the header calls heading,
    // pitch and roll.
    k.maxAngleAccel[0] = Read(reader, "MaxAngleAccelerationA", "Kinematics::no maxangleaccelerationa");
    k.maxAngleAccel[1] = Read(reader, "MaxAngleAccelerationB", "Kinematics::no maxangleaccelerationb");
    k.maxAngleAccel[2] = Read(reader, "MaxAngleAccelerationC", "Kinematics::no maxangleaccelerationc");
    k.maxAngleVel[0] = Read(reader, "MaxAngleVelocityA", "Kinematics::no maxanglevelocitya");
    k.maxAngleVel[1] = Read(reader, "MaxAngleVelocityB", "Kinematics::no maxanglevelocityb");
    k.maxAngleVel[2] = Read(reader, "MaxAngleVelocityC", "Kinematics::no maxanglevelocityc");
    k.angleFriction[0] = Read(reader, "AngleFrictionA", "Kinematics::no anglefrictiona");
    k.angleFriction[1] = Read(reader, "AngleFrictionB", "Kinematics::no anglefrictionb");
    k.angleFriction[2] = Read(reader, "AngleFrictionC", "Kinematics::no anglefrictionc");
    k.maxAccel = Read(reader, "MaxOrientationAcceleration", "Kinematics::no maxorientationacceleration");
    k.maxRetard = Read(reader, "MaxOrientationRetardation", "Kinematics::no maxorientationretardation");
    // Thrust is running state, not a limit: zeroing it here means a freshly parsed kinematics
    // starts without thrust, whatever values it overwrote.
    k.thrust = 0.0f;
    k.maxVelocity = Read(reader, "MaxVelocity", "Kinematics::no MaxVelocity");
    k.minVelocity = Read(reader, "MinVelocity", "Kinematics::no MinVelocity");
    k.friction[0] = Read(reader, "OrientationFrictionX", "Kinematics::no orientationfrictionx");
    k.friction[1] = Read(reader, "OrientationFrictionY", "Kinematics::no orientationfrictiony");
    k.friction[2] = Read(reader, "OrientationFrictionZ", "Kinematics::no orientationfrictionz");
}
