// Helpers of the network tests: a temporary start directory for the settings file, the
// network log's lines, a bound port, and polling with a generous limit.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "net/NetSession.h"

// Makes a fresh temporary folder the start directory (the settings file lives there).
std::string UseTempStartDirectory();
// Moves the network log of this program into a fresh temporary folder, once (for tests that
// keep the start directory another helper chose).
void UsePrivateNetLog();
// The settings record written there with the given player name, picture, racket and rank.
void WriteProfileSettings(const char* name, int picture = 2, int raketka = 5, int rang = 3);
// Everything the network log holds so far.
std::string NetLogText();
// The port the session's socket is bound to.
int BoundPort(const NetSession& s);
sockaddr_in LoopbackAddress(const char* dotted, int port);
// Runs step until done returns true or the limit passes; the result of done at the end.
bool PollUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 10.0);
// A valid description of a host.
HostInfo SampleHostInfo(const char* name);
