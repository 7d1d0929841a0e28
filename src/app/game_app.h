#pragma once
#include "game/game_app.h"
