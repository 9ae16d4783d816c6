// What the program entry calls of the network layer: Winsock start-up and clean-up.
// Defined by the network layer; until it is built, app/NetStandIn.cpp gives stand-ins.
#pragma once

bool InitWinsock();
void ShutdownWinsock();
