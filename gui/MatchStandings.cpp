/*
 * Gives the factory pointer its single definition, null at start-up.
 */
#include "gui/MatchStandings.h"

MatchStandings* (*CreateMatchStandings)() = nullptr;
