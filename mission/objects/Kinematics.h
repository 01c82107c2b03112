// The motion limits and frictions of a moving object, read from its
// description (normally the section "Kinematics"): the angular
// accelerations, rate limits and rate dampings of heading, pitch and roll,
// the thrust limits, the current thrust, the speed range of its behaviour
// and the linear dampings along its own axes. 17 floats in this order.
#pragma once

class DescriptionReader;

class Kinematics {
public:
    // Reads the 16 keys from the reader's current section (the caller
    // selects it) with the float getter and sets thrust := 0. A missing key
    // is not detected: it yields what the getter yields for it (the previous
    // string value read as a number).
    static void ParseLimits(Kinematics& kinematics, DescriptionReader& reader);

    // Heading, pitch, roll: the angular acceleration at an error of pi
    // (rad/s^2), the rate limit (rad/s) and the rate damping (1/s).
    float maxAngleAccel[3] = {0.0f, 0.0f, 0.0f};
    float maxAngleVel[3] = {0.0f, 0.0f, 0.0f};
    float angleFriction[3] = {0.0f, 0.0f, 0.0f};
    // The forward thrust limit when speeding up, and the thrust used when
    // slowing down.
    float maxAccel = 0.0f;
    float maxRetard = 0.0f;
    // The current thrust along the forward axis.
    float thrust = 0.0f;
    // The speed range of the kind's behaviour code.
    float maxVelocity = 0.0f;
    float minVelocity = 0.0f;
    // Damping of the velocity along the right, forward and up axes (1/s).
    float friction[3] = {0.0f, 0.0f, 0.0f};
};
