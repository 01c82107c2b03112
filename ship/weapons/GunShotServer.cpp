/*
 * Forwards each GunShots call to the server given to SetServer, ignoring the scenario argument and
 * firing with sound flag 1; with none set, Fire, Velocity and Range all give 0.
 */
#include "ship/weapons/GunShotServer.h"

namespace GunShots {

namespace {
Server* g_server = nullptr;
}

void SetServer(Server* server)
{
    g_server = server;
}

std::int32_t Fire(Scenario*, const Vector& start, const Vector& direction, std::int32_t id, ScenarioObject* shooter)
{
    return g_server != nullptr ? g_server->Fire(start, direction, id, shooter, 1) : 0;
}

float Velocity(Scenario*, std::int32_t id)
{
    return g_server != nullptr ? g_server->Velocity(id) : 0.0f;
}

float Range(Scenario*, std::int32_t id)
{
    return g_server != nullptr ? g_server->Range(id) : 0.0f;
}

} // namespace GunShots
